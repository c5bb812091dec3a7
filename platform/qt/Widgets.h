#pragma once

// The Qt widgets behind the platform's controls. Only platform/qt and the
// window tests see this header.

#include "platform/Application.h"
#include "platform/Forms.h"

#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

class QKeyEvent;
class QPainter;

struct TWidget {
    explicit TWidget(QWidget* AWidget) : Q(AWidget) {}
    ~TWidget() { delete Q.data(); }
    QPointer<QWidget> Q;
};

class QtForm final : public QWidget {
public:
    explicit QtForm(TForm& AOwner);

    TFont Font;
    QPainter* ActivePainter = nullptr;

    // Ends the left button's capture: its release outside the window is then not seen.
    void CancelCapture() { LeftCaptured = false; }
    // Shows screen readers a notification of Text; nothing is drawn.
    void Announce(const QString& Text);

protected:
    void setVisible(bool Visible) override;
    void moveEvent(QMoveEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void CentreFrameOnceKnown();

    TForm& Owner;
    // Never shown, it carries the last announcement.
    QWidget* FAnnouncer = nullptr;
    bool Placed = false;
    // The outer frame, not only the client area, is centred on the screen.
    bool FrameCentred = false;
    // A left press in the window captures the mouse until the left button is released.
    bool LeftCaptured = false;
};

class QtLabel final : public QWidget {
public:
    explicit QtLabel(QWidget* Parent);

    void SetCaption(const std::string& Value);
    const std::string& Caption() const { return FCaption; }
    void SetFont(const TFont& Value);
    void SetColor(TColor Value);
    int LineHeight() const { return FFont.LineHeight; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    // A press on a label does not reach the window beneath it.
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    void AutoSize();

    std::string FCaption;
    QStringList Lines;
    TFont FFont;
    TColor Background = clWhite;
};

class QtButton final : public QPushButton {
public:
    QtButton(TButton& AOwner, QWidget* Parent);

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    TButton& Owner;
};

// A caption's lines, as they are drawn and as screen readers get them.
QStringList ReaderLines(const std::string& Caption);

QColor ToQColor(TColor Color, const QWidget* Context = nullptr);
QFont ToQFont(const TFont& Font);

// Runs an event handler; an error that escapes it goes to the application's
// default handler instead of through Qt's event loop.
template <class F> void Guarded(F&& Handler) {
    try {
        Handler();
    } catch (const std::exception& Error) {
        Application().HandleException(Error);
    }
}

// Whether a key pressed with these modifiers types its text: not with Alt or
// Super/Meta, which make shortcuts; AltGr characters are typed.
bool TypesCharacters(Qt::KeyboardModifiers Modifiers);
// Every typed character the code page can carry, in order.
void DeliverTypedCharacters(const QString& Typed, const TKeyPressEvent& Handler, TObject* Sender);
// The characters of a key press, unless its modifiers make it a shortcut.
void DeliverTypedCharacters(const QKeyEvent& Event, const TKeyPressEvent& Handler, TObject* Sender);
