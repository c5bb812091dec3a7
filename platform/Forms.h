#pragma once

#include "platform/Graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TObject {
public:
    virtual ~TObject() = default;
};

// Height is the character height in pixels; LineHeight the height of one line of text.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;
    int LineHeight = 13;
    TColor Color = clWindowText;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = unsigned;
constexpr TShiftState ssShift = 1U << 0;
constexpr TShiftState ssAlt = 1U << 1;
constexpr TShiftState ssCtrl = 1U << 2;
constexpr TShiftState ssLeft = 1U << 3;
constexpr TShiftState ssRight = 1U << 4;
constexpr TShiftState ssMiddle = 1U << 5;

using TNotifyEvent = std::function<void(TObject* Sender)>;
// Key is one Windows-1252 character, after keyboard translation.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       std::int32_t X, std::int32_t Y)>;

struct TWidget;
class TForm;

// A window or a control on it; positions are client pixels of the parent.
class TControl : public TObject {
public:
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int Value);
    void SetTop(int Value);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    bool Visible() const;
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    TWidget& Widget() const { return *FWidget; }

protected:
    explicit TControl(std::unique_ptr<TWidget> AWidget);

private:
    std::unique_ptr<TWidget> FWidget;
};

// A text label that sizes itself to its text: lines are broken at CR only.
class TLabel : public TControl {
public:
    explicit TLabel(TForm& Parent);

    void SetCaption(const std::string& Value);
    const std::string& Caption() const;
    void SetFont(const TFont& Value);
    void SetColor(TColor Value);
};

class TButton : public TControl {
public:
    explicit TButton(TForm& Parent);

    void SetCaption(const std::string& Value);
    bool Focused() const;

    TNotifyEvent OnClick;
    TKeyPressEvent OnKeyPress;
};

// A top-level window with a fixed client area.
class TForm : public TControl {
public:
    TForm();
    ~TForm() override;

    void SetCaption(const std::string& Value);
    void SetClientSize(int AWidth, int AHeight);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetFont(const TFont& Value);
    const TFont& Font() const;

    // The window's canvas, valid while OnPaint runs.
    TCanvas& Canvas();
    // Runs the paint routine at once instead of waiting for a repaint request.
    void Paint();
    // Has a screen reader say Value (Windows-1252, lines broken at CR) at once, as text
    // that has just appeared, without anything drawn in the window. Where the platform
    // has no such announcement, nothing happens.
    void Announce(const std::string& Value);

    TNotifyEvent OnPaint;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

private:
    std::unique_ptr<TCanvasTarget> FCanvasTarget;
    std::unique_ptr<TCanvas> FCanvas;
};
