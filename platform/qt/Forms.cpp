#include "platform/LabelText.h"
#include "platform/qt/CanvasTarget.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/FrameExtents.h"
#include "platform/qt/Widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

std::optional<TMouseButton> ToMouseButton(Qt::MouseButton Button) {
    switch (Button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return std::nullopt;
    }
}

TShiftState ToShiftState(const QMouseEvent& Event) {
    TShiftState Shift = 0;
    const Qt::KeyboardModifiers Modifiers = Event.modifiers();
    if (Modifiers & Qt::ShiftModifier) {
        Shift |= ssShift;
    }
    if (Modifiers & Qt::AltModifier) {
        Shift |= ssAlt;
    }
    if (Modifiers & Qt::ControlModifier) {
        Shift |= ssCtrl;
    }
    const Qt::MouseButtons Buttons = Event.buttons();
    if (Buttons & Qt::LeftButton) {
        Shift |= ssLeft;
    }
    if (Buttons & Qt::RightButton) {
        Shift |= ssRight;
    }
    if (Buttons & Qt::MiddleButton) {
        Shift |= ssMiddle;
    }
    return Shift;
}

// Screen readers see a label as static text whose name is its text.
class QtLabelAccessible final : public QAccessibleWidget {
public:
    explicit QtLabelAccessible(QWidget* Label)
        : QAccessibleWidget(Label, QAccessible::StaticText) {}

    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name || Kind == QAccessible::Value) {
            return widget()->accessibleName();
        }
        return QAccessibleWidget::text(Kind);
    }
};

// Orca says the description of a window after its title when the window becomes active: here,
// the text the window shows, so that a user coming to it hears the instructions or the report
// without looking for them.
class QtFormAccessible final : public QAccessibleWidget {
public:
    explicit QtFormAccessible(QWidget* Form) : QAccessibleWidget(Form, QAccessible::Window) {}

    QString text(QAccessible::Text Kind) const override {
        if (Kind != QAccessible::Description) {
            return QAccessibleWidget::text(Kind);
        }
        QStringList Shown;
        // QtLabel has no meta-object of its own for findChildren to tell it from other widgets.
        for (const QObject* Child : widget()->children()) {
            const auto* Label = dynamic_cast<const QtLabel*>(Child);
            if (Label != nullptr && Label->isVisibleTo(widget()) &&
                !Label->accessibleName().isEmpty()) {
                Shown.append(Label->accessibleName());
            }
        }
        return Shown.join(QChar(u'\n'));
    }
};

// Never shown: screen readers read its name when it announces itself.
class QtAnnouncer final : public QWidget {
public:
    explicit QtAnnouncer(QWidget* Parent) : QWidget(Parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
        hide();
    }
};

QAccessibleInterface* AccessibleFactory(const QString&, QObject* Object) {
    if (auto* Label = dynamic_cast<QtLabel*>(Object)) {
        return new QtLabelAccessible(Label);
    }
    // A plain top-level widget would be a filler to screen readers, which announce a frame
    // by its title when it becomes active.
    if (auto* Form = dynamic_cast<QtForm*>(Object)) {
        return new QtFormAccessible(Form);
    }
    // Orca drops a static text that appears or changes away from the focus; a notification
    // that shows it says at once, wherever the focus is.
    if (auto* Announcer = dynamic_cast<QtAnnouncer*>(Object)) {
        return new QAccessibleWidget(Announcer, QAccessible::Notification);
    }
    return nullptr;
}

void InstallAccessibleFactory() {
    static const bool Installed = [] {
        QAccessible::installFactory(AccessibleFactory);
        return true;
    }();
    (void)Installed;
}

} // namespace

QStringList ReaderLines(const std::string& Caption) {
    QStringList Lines;
    for (const std::string_view Line : CaptionLines(Caption)) {
        Lines.append(FromCp1252(std::string(Line)));
    }
    return Lines;
}

QColor ToQColor(TColor Color, const QWidget* Context) {
    if ((Color & clSystemColor) == clSystemColor) {
        const QPalette Palette =
            Context != nullptr ? Context->palette() : QGuiApplication::palette();
        switch (Color) {
        case clBtnFace:
            return Palette.color(QPalette::Button);
        case clBtnText:
            return Palette.color(QPalette::ButtonText);
        default:
            return Palette.color(QPalette::WindowText);
        }
    }
    return QColor(static_cast<int>(Color & 0xFFU), static_cast<int>((Color >> 8) & 0xFFU),
                  static_cast<int>((Color >> 16) & 0xFFU));
}

QFont ToQFont(const TFont& Font) {
    QFont Result(QString::fromStdString(Font.Name));
    Result.setStyleHint(QFont::SansSerif);
    Result.setPixelSize(Font.Height);
    return Result;
}

bool TypesCharacters(Qt::KeyboardModifiers Modifiers) {
    // AltGr arrives as the group switch and picks another character of the
    // layout; Alt and Super (Meta) with a letter make a shortcut, which Qt
    // still hands over with the letter's text.
    if (Modifiers & Qt::GroupSwitchModifier) {
        return true;
    }
    return !(Modifiers & (Qt::AltModifier | Qt::MetaModifier));
}

void DeliverTypedCharacters(const QKeyEvent& Event, const TKeyPressEvent& Handler,
                            TObject* Sender) {
    if (TypesCharacters(Event.modifiers())) {
        DeliverTypedCharacters(Event.text(), Handler, Sender);
    }
}

void DeliverTypedCharacters(const QString& Typed, const TKeyPressEvent& Handler, TObject* Sender) {
    if (!Handler) {
        return;
    }
    for (const QChar Character : Typed) {
        if (const std::optional<char> Byte = ToCp1252(Character)) {
            char Key = *Byte;
            Guarded([&] { Handler(Sender, Key); });
        }
    }
}

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(std::unique_ptr<TWidget> AWidget) : FWidget(std::move(AWidget)) {}

TControl::~TControl() = default;

int TControl::Left() const {
    return FWidget->Q->x();
}
int TControl::Top() const {
    return FWidget->Q->y();
}
int TControl::Width() const {
    return FWidget->Q->width();
}
int TControl::Height() const {
    return FWidget->Q->height();
}
void TControl::SetLeft(int Value) {
    FWidget->Q->move(Value, Top());
}
void TControl::SetTop(int Value) {
    FWidget->Q->move(Left(), Value);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FWidget->Q->setGeometry(ALeft, ATop, AWidth, AHeight);
}

bool TControl::Visible() const {
    return FWidget->Q->isVisibleTo(FWidget->Q->parentWidget());
}
void TControl::SetVisible(bool Value) {
    // Qt keeps the focus on a hidden widget when nothing else can take it;
    // the keys must go back to the window.
    if (!Value && FWidget->Q->hasFocus()) {
        FWidget->Q->clearFocus();
    }
    FWidget->Q->setVisible(Value);
}

// ---------------------------------------------------------------------------
// TLabel

QtLabel::QtLabel(QWidget* Parent) : QWidget(Parent) {
    InstallAccessibleFactory();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(ToQFont(FFont));
    AutoSize();
}

void QtLabel::SetCaption(const std::string& Value) {
    FCaption = Value;
    Lines = ReaderLines(Value);
    setAccessibleName(Lines.join(QChar(u'\n')));
    QAccessibleEvent Changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&Changed);
    AutoSize();
    update();
}

void QtLabel::SetFont(const TFont& Value) {
    FFont = Value;
    setFont(ToQFont(Value));
    AutoSize();
    update();
}

void QtLabel::SetColor(TColor Value) {
    Background = Value;
    update();
}

void QtLabel::AutoSize() {
    const QFontMetrics Metrics(font());
    int Width = 0;
    for (const QString& Line : Lines) {
        Width = std::max(Width, Metrics.horizontalAdvance(Line));
    }
    resize(Width, LabelHeight(static_cast<std::size_t>(Lines.size()), FFont.LineHeight));
}

void QtLabel::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.fillRect(rect(), ToQColor(Background, this));
    Painter.setPen(ToQColor(FFont.Color, this));
    const QFontMetrics Metrics(font());
    const int Baseline = (FFont.LineHeight - Metrics.height()) / 2 + Metrics.ascent();
    int Top = 0;
    for (const QString& Line : Lines) {
        Painter.drawText(0, Top + Baseline, Line);
        Top += FFont.LineHeight;
    }
}

void QtLabel::mousePressEvent(QMouseEvent* Event) {
    Event->accept();
}
void QtLabel::mouseReleaseEvent(QMouseEvent* Event) {
    Event->accept();
}
void QtLabel::mouseDoubleClickEvent(QMouseEvent* Event) {
    Event->accept();
}

TLabel::TLabel(TForm& Parent)
    : TControl(std::make_unique<TWidget>(new QtLabel(Parent.Widget().Q))) {}

static QtLabel& LabelOf(const TControl& Control) {
    return *static_cast<QtLabel*>(Control.Widget().Q.data());
}

void TLabel::SetCaption(const std::string& Value) {
    LabelOf(*this).SetCaption(Value);
}
const std::string& TLabel::Caption() const {
    return LabelOf(*this).Caption();
}
void TLabel::SetFont(const TFont& Value) {
    LabelOf(*this).SetFont(Value);
}
void TLabel::SetColor(TColor Value) {
    LabelOf(*this).SetColor(Value);
}

// ---------------------------------------------------------------------------
// TButton

QtButton::QtButton(TButton& AOwner, QWidget* Parent) : QPushButton(Parent), Owner(AOwner) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (Owner.OnClick) {
            Guarded([this] { Owner.OnClick(&Owner); });
        }
    });
}

void QtButton::keyPressEvent(QKeyEvent* Event) {
    const bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers Chords = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (Enter && (Event->modifiers() & Chords) == 0) {
        click();
    } else if (Event->key() == Qt::Key_Space || Event->key() == Qt::Key_Select) {
        QPushButton::keyPressEvent(Event);
    }
    // Typed characters go to the button's own handler, never on to the window.
    DeliverTypedCharacters(*Event, Owner.OnKeyPress, &Owner);
    Event->accept();
}

TButton::TButton(TForm& Parent)
    : TControl(std::make_unique<TWidget>(new QtButton(*this, Parent.Widget().Q))) {}

void TButton::SetCaption(const std::string& Value) {
    auto* Button = static_cast<QtButton*>(Widget().Q.data());
    Button->setText(FromCp1252(Value));
    Button->setAccessibleName(Button->text());
}

bool TButton::Focused() const {
    return Widget().Q->hasFocus();
}

// ---------------------------------------------------------------------------
// TForm

QtForm::QtForm(TForm& AOwner)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      Owner(AOwner) {
    InstallAccessibleFactory();
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The window takes no focus itself: with no focused control, keys reach it anyway.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFont(ToQFont(Font));
}

void QtForm::setVisible(bool Visible) {
    if (Visible && !Placed && !isVisible()) {
        Placed = true;
        // The frame's size, asked before the window is mapped, lets the window
        // manager put it in its final place at once: no visible jump.
        const std::optional<QMargins> Frame = RequestFrameExtents(*this);
        FrameCentred = Frame.has_value();
        if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
            const QMargins Margins = Frame.value_or(QMargins());
            const QPoint At = CentredFramePosition(Screen->geometry(), size().grownBy(Margins));
            // The client area's place: the frame then lies around it.
            setGeometry(QRect(At + QPoint(Margins.left(), Margins.top()), size()));
        }
    }
    QWidget::setVisible(Visible);
}

// Where the frame could not be known in advance, it is centred once, as soon
// as the window manager has put it on and Qt reports it.
void QtForm::CentreFrameOnceKnown() {
    if (!Placed || FrameCentred || !isVisible() || windowHandle() == nullptr ||
        screen() == nullptr) {
        return;
    }
    const QMargins Margins = windowHandle()->frameMargins();
    if (Margins.isNull()) {
        return;
    }
    FrameCentred = true;
    const QRect Frame = geometry().marginsAdded(Margins);
    const QPoint At = CentredFramePosition(screen()->geometry(), Frame.size());
    if ((At - Frame.topLeft()).manhattanLength() > 1) {
        setGeometry(QRect(At + QPoint(Margins.left(), Margins.top()), size()));
    }
}

void QtForm::moveEvent(QMoveEvent* Event) {
    QWidget::moveEvent(Event);
    CentreFrameOnceKnown();
}

void QtForm::paintEvent(QPaintEvent*) {
    CentreFrameOnceKnown();
    QPainter Painter(this);
    ActivePainter = &Painter;
    if (Owner.OnPaint) {
        Guarded([this] { Owner.OnPaint(&Owner); });
    }
    ActivePainter = nullptr;
}

void QtForm::keyPressEvent(QKeyEvent* Event) {
    DeliverTypedCharacters(*Event, Owner.OnKeyPress, &Owner);
}

// While any button is held after a press in the window, the X server (and Qt
// after it) sends every mouse event to the window, wherever the pointer is.
// Only the left button captures the mouse here: with another button held, a
// press or release outside the window is not the window's.
void QtForm::mousePressEvent(QMouseEvent* Event) {
    const std::optional<TMouseButton> Button = ToMouseButton(Event->button());
    const QPoint At = Event->position().toPoint();
    if (!Button || (!LeftCaptured && !rect().contains(At))) {
        return;
    }
    if (*Button == mbLeft) {
        LeftCaptured = true;
    }
    if (Owner.OnMouseDown) {
        const TShiftState Shift = ToShiftState(*Event);
        Guarded([&] { Owner.OnMouseDown(&Owner, *Button, Shift, At.x(), At.y()); });
    }
}

// Qt delivers the second press of a double click only as this event, never as
// a press; for the window it is a press like any other.
void QtForm::mouseDoubleClickEvent(QMouseEvent* Event) {
    mousePressEvent(Event);
}

void QtForm::mouseReleaseEvent(QMouseEvent* Event) {
    const std::optional<TMouseButton> Button = ToMouseButton(Event->button());
    if (!Button) {
        return;
    }
    const QPoint At = Event->position().toPoint();
    // The left button's release is seen wherever it happens while it holds
    // the capture; any other release only over the client area.
    const bool Captured = *Button == mbLeft && LeftCaptured;
    if (*Button == mbLeft) {
        LeftCaptured = false;
    }
    if (!Owner.OnMouseUp || (!Captured && !rect().contains(At))) {
        return;
    }
    const TShiftState Shift = ToShiftState(*Event);
    Guarded([&] { Owner.OnMouseUp(&Owner, *Button, Shift, At.x(), At.y()); });
}

void QtForm::Announce(const QString& Text) {
    // Made at the first announcement, it comes after the window's controls: their places
    // among the window's children, by which readers may know them, stay as they were.
    if (FAnnouncer == nullptr) {
        FAnnouncer = new QtAnnouncer(this);
    }
    FAnnouncer->setAccessibleName(Text);
    QAccessibleEvent Shown(FAnnouncer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&Shown);
}

static QtForm& FormOf(const TControl& Control) {
    return *static_cast<QtForm*>(Control.Widget().Q.data());
}

TForm::TForm()
    : TControl(std::make_unique<TWidget>(new QtForm(*this))),
      FCanvasTarget(std::make_unique<TWindowCanvasTarget>(FormOf(*this))),
      FCanvas(std::make_unique<TCanvas>(*FCanvasTarget)) {}

TForm::~TForm() = default;

void TForm::SetCaption(const std::string& Value) {
    FormOf(*this).setWindowTitle(FromCp1252(Value));
}

void TForm::SetClientSize(int AWidth, int AHeight) {
    FormOf(*this).setFixedSize(AWidth, AHeight);
}

int TForm::ClientWidth() const {
    return FormOf(*this).width();
}
int TForm::ClientHeight() const {
    return FormOf(*this).height();
}

void TForm::SetFont(const TFont& Value) {
    FormOf(*this).Font = Value;
    FormOf(*this).setFont(ToQFont(Value));
}

const TFont& TForm::Font() const {
    return FormOf(*this).Font;
}

TCanvas& TForm::Canvas() {
    return *FCanvas;
}

void TForm::Paint() {
    FormOf(*this).repaint();
}

void TForm::Announce(const std::string& Value) {
    FormOf(*this).Announce(ReaderLines(Value).join(QChar(u'\n')));
}
