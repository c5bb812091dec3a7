/*
 * Ties the program's form, labels and buttons to elements of the web page. A control owns a
 * TWidget, which gets its number from pv_create and registers under it; setters such as SetCaption
 * store the value there and pass it on to the page. Events come back with that number, are looked
 * up in the registry and reach the owner's handler through Guarded. What the form draws gathers in
 * its Screen image, and Paint hands the finished picture to the page.
 */
#include "platform/CodePage.h"
#include "platform/LabelText.h"
#include "platform/web/CanvasTarget.h"
#include "platform/web/Page.h"
#include "platform/web/Widgets.h"

#include <emscripten/emscripten.h>

#include <unordered_map>

namespace {

// A local static, so the map exists by the time the first widget registers, even during static
// initialisation. It doesn't own the widgets: they add and remove themselves.
std::unordered_map<int, TWidget*>& Registry() {
    static std::unordered_map<int, TWidget*> Widgets;
    return Widgets;
}

// The page takes a plain 24-bit number, so system colours are resolved first: clBtnFace becomes
// 240, 240, 240, sent as 0xF0F0F0.
int Rgb(TColor Color) {
    return static_cast<int>(PageColor(Color) & 0x00FFFFFFU);
}

// Only the left button captures the mouse; the page tracks that capture and says here
// whether a release is the window's.
std::optional<TMouseButton> ToMouseButton(int Button) {
    switch (Button) {
    case pvLeftButton:
        return mbLeft;
    case pvMiddleButton:
        return mbMiddle;
    case pvRightButton:
        return mbRight;
    default:
        return std::nullopt;
    }
}

} // namespace

// The page's number must exist before the widget can be registered under it. AOwner is only
// stored, since the control is still being constructed here.
TWidget::TWidget(int AKind, TControl* AOwner) : Kind(AKind), Id(pv_create(AKind)), Owner(AOwner) {
    Registry()[Id] = this;
}

// From here on, an event still arriving with this number finds nullptr and is dropped.
TWidget::~TWidget() {
    Registry().erase(Id);
}

void TWidget::PushBounds() const {
    pv_set_bounds(Id, Left, Top, Width, Height);
}

TWidget* WidgetById(int Id) {
    const auto Found = Registry().find(Id);
    return Found != Registry().end() ? Found->second : nullptr;
}

// ---------------------------------------------------------------------------
// The page's events

extern "C" {

EMSCRIPTEN_KEEPALIVE void pv_key(int Id, int CodePoint) {
    TWidget* Widget = WidgetById(Id);
    // A character with no Windows-1252 byte is ignored, because handlers take a single char.
    const std::optional<char> Byte = UnicodeToCp1252(static_cast<char32_t>(CodePoint));
    if (Widget == nullptr || !Byte) {
        return;
    }
    // Stays null for a label, which has no key handler. The casts below rely on Kind matching the
    // owner's real type.
    const TKeyPressEvent* Handler = nullptr;
    if (Widget->Kind == pvButton) {
        Handler = &static_cast<TButton*>(Widget->Owner)->OnKeyPress;
    } else if (Widget->Kind == pvForm) {
        Handler = &static_cast<TForm*>(Widget->Owner)->OnKeyPress;
    }
    if (Handler != nullptr && *Handler) {
        char Key = *Byte;
        Guarded([&] { (*Handler)(Widget->Owner, Key); });
    }
}

EMSCRIPTEN_KEEPALIVE void pv_mouse(int Id, int Down, int Button, int Shift, int X, int Y) {
    TWidget* Widget = WidgetById(Id);
    const std::optional<TMouseButton> Which = ToMouseButton(Button);
    if (Widget == nullptr || Widget->Kind != pvForm || !Which) {
        return;
    }
    auto& Form = *static_cast<TForm*>(Widget->Owner);
    // Any value but pvPress counts as a release.
    const TMouseEvent& Handler = Down == pvPress ? Form.OnMouseDown : Form.OnMouseUp;
    if (Handler) {
        Guarded([&] { Handler(&Form, *Which, static_cast<TShiftState>(Shift), X, Y); });
    }
}

EMSCRIPTEN_KEEPALIVE void pv_click(int Id) {
    TWidget* Widget = WidgetById(Id);
    if (Widget == nullptr || Widget->Kind != pvButton) {
        return;
    }
    auto& Button = *static_cast<TButton*>(Widget->Owner);
    if (Button.OnClick) {
        Guarded([&] { Button.OnClick(&Button); });
    }
}

// The page asks for the window to be drawn again (shown, or a new pixel ratio).
EMSCRIPTEN_KEEPALIVE void pv_paint(int Id) {
    TWidget* Widget = WidgetById(Id);
    if (Widget != nullptr && Widget->Kind == pvForm) {
        static_cast<TForm*>(Widget->Owner)->Paint();
    }
}
}

// ---------------------------------------------------------------------------
// TControl: the page is told of every change (platform/ControlAccessors.cpp reads them back).

void TControl::SetLeft(int Value) {
    FWidget->Left = Value;
    FWidget->PushBounds();
}
void TControl::SetTop(int Value) {
    FWidget->Top = Value;
    FWidget->PushBounds();
}

// Stores the four values before one push, so the page never sees a half-changed rectangle.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FWidget->Left = ALeft;
    FWidget->Top = ATop;
    FWidget->Width = AWidth;
    FWidget->Height = AHeight;
    FWidget->PushBounds();
}

void TControl::SetVisible(bool Value) {
    // Must be set before the Paint call below, which returns at once for a hidden form.
    FWidget->Visible = Value;
    pv_set_visible(FWidget->Id, Value ? 1 : 0);
    if (Value && FWidget->Kind == pvForm) {
        static_cast<TForm*>(this)->Paint();
    }
}

// ---------------------------------------------------------------------------
// TLabel

namespace {

// Fits the label to its caption: the page measures the widest line, and the line count gives the
// height. Left and Top stay as they are. Caption and Font must be stored before the call, since
// both are read from the widget.
void AutoSize(TWidget& Label) {
    const std::string Utf8 = Cp1252ToUtf8(Label.Caption);
    Label.Width = pv_text_width(Utf8.c_str(), Label.Font.Name.c_str(), Label.Font.Height);
    Label.Height = LabelHeight(CaptionLines(Label.Caption).size(), Label.Font.LineHeight);
    Label.PushBounds();
}

} // namespace

TLabel::TLabel(TForm& Parent) : TControl(std::make_unique<TWidget>(pvLabel, this)) {
    (void)Parent;
    Widget().Visible = true;
    pv_set_visible(Widget().Id, 1);
    // Sends the default font to the page and gives the still empty label its first size.
    SetFont(Widget().Font);
}

void TLabel::SetCaption(const std::string& Value) {
    Widget().Caption = Value;
    pv_set_text(Widget().Id, Cp1252ToUtf8(Value).c_str());
    AutoSize(Widget());
}

const std::string& TLabel::Caption() const {
    return Widget().Caption;
}

void TLabel::SetFont(const TFont& Value) {
    Widget().Font = Value;
    pv_set_font(Widget().Id, Value.Name.c_str(), Value.Height, Value.LineHeight, Rgb(Value.Color));
    AutoSize(Widget());
}

// Kept by the page alone; the widget holds no copy to read back.
void TLabel::SetColor(TColor Value) {
    pv_set_background(Widget().Id, Rgb(Value));
}

// ---------------------------------------------------------------------------
// TButton

TButton::TButton(TForm& Parent) : TControl(std::make_unique<TWidget>(pvButton, this)) {
    Widget().Visible = true;
    pv_set_visible(Widget().Id, 1);
    // A push button takes the window's font and draws its caption in the button-text colour.
    const TFont& Font = Parent.Font();
    // The font is read once, here. TForm::SetFont only stores its value, so the form's font has to
    // be set before its buttons are created.
    pv_set_font(Widget().Id, Font.Name.c_str(), Font.Height, Font.LineHeight, Rgb(clBtnText));
}

void TButton::SetCaption(const std::string& Value) {
    Widget().Caption = Value;
    pv_set_text(Widget().Id, Cp1252ToUtf8(Value).c_str());
}

bool TButton::Focused() const {
    return pv_has_focus(Widget().Id) != 0;
}

// ---------------------------------------------------------------------------
// TForm

TForm::TForm()
    : TControl(std::make_unique<TWidget>(pvForm, this)),
      FCanvasTarget(std::make_unique<TImageCanvasTarget>(Widget().Screen)),
      FCanvas(std::make_unique<TCanvas>(*FCanvasTarget)) {
    pv_set_background(Widget().Id, Rgb(clBtnFace));
}

TForm::~TForm() = default;

void TForm::SetCaption(const std::string& Value) {
    Widget().Caption = Value;
    // Takes no number, unlike the texts of labels and buttons: the page has one caption.
    pv_set_caption(Cp1252ToUtf8(Value).c_str());
}

void TForm::SetClientSize(int AWidth, int AHeight) {
    Widget().Width = AWidth;
    Widget().Height = AHeight;
    Widget().PushBounds();
    // Nothing is presented but by Paint, which fills the client area with the background
    // colour first.
    Widget().Screen.Resize(AWidth, AHeight);
}

int TForm::ClientWidth() const {
    return Widget().Width;
}
int TForm::ClientHeight() const {
    return Widget().Height;
}

void TForm::SetFont(const TFont& Value) {
    Widget().Font = Value;
}

const TFont& TForm::Font() const {
    return Widget().Font;
}

// Drawing here changes Screen but shows nothing until Paint, which first wipes it; lasting content
// therefore belongs in OnPaint.
TCanvas& TForm::Canvas() {
    return *FCanvas;
}

void TForm::Paint() {
    TWidget& Form = Widget();
    // Painting stops recursion: if OnPaint leads back here, through SetVisible(true) for instance,
    // the inner call returns and the outer one presents the result.
    if (!Form.Visible || Form.Painting) {
        return;
    }
    Form.Painting = true;
    const TColor Face = PageColor(clBtnFace);
    // Pen and brush share the colour, so the fill has no visible outline.
    DrawRectangle(Form.Screen, 0, 0, Form.Screen.Width, Form.Screen.Height, {Face, Face});
    if (OnPaint) {
        // Guarded catches a std::exception from the handler, so once it has been dealt with the
        // flag is still cleared and the picture presented.
        Guarded([this] { OnPaint(this); });
    }
    Form.Painting = false;
    pv_present(Form.Screen.Pixels.data(), Form.Screen.Width, Form.Screen.Height);
}

void TForm::Announce(const std::string& Value) {
    pv_announce(Cp1252ToUtf8(Value).c_str());
}
