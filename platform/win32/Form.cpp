// The form as a control: its window made and taken apart, placed, shown and given a font;
// TForm, and the controls' bounds and visibility on Win32.
#include "platform/NoDisplay.h"
#include "platform/win32/CanvasTarget.h"
#include "platform/win32/FormParts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// The form whose closing ends the message loop. Run sets and clears it, and the form's destructor
// clears it if the form goes first.
TWin32Form* RunningForm = nullptr;

namespace {

// In order of creation; the front one counts as the main form.
std::vector<TWin32Form*> Forms;

} // namespace

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

// Without a display (Wine started without one) no window can be made: one line, and out.
[[noreturn]] void NoWindow() {
    std::fputs(NoDisplayMessage().c_str(), stderr);
    std::fflush(stderr);
    std::exit(1);
}

// ---------------------------------------------------------------------------
// TControl: bounds and visibility go through the widget, which places or repaints itself
// (platform/ControlAccessors.cpp reads them back).

void TControl::SetLeft(int Value) {
    // The widget takes its bounds as a whole, so the three other values are passed back as they
    // are.
    FWidget->SetBounds(Value, FWidget->Top, FWidget->Width, FWidget->Height);
}
void TControl::SetTop(int Value) {
    FWidget->SetBounds(FWidget->Left, Value, FWidget->Width, FWidget->Height);
}
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FWidget->SetBounds(ALeft, ATop, AWidth, AHeight);
}
void TControl::SetVisible(bool Value) {
    FWidget->SetVisible(Value);
}

TWin32Form::TWin32Form(TForm& AOwner) : Owner(AOwner) {
    Visible = false;
    RegisterFormClass();
    // The last argument reaches WM_NCCREATE, where the window procedure stores it. Handle is
    // assigned only when this call returns, so messages sent during creation go to the default
    // procedure.
    Handle =
        CreateWindowExW(FormExStyle, FormClassName, L"", FormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, Instance(), this);
    if (Handle == nullptr) {
        NoWindow();
    }
    Dpi = DpiReader ? DpiReader() : WindowDpi(Handle);
    // Needs Dpi, by which the font's height is scaled.
    FontHandle = MakeFontHandle(Font, Dpi);
    RECT Client{};
    GetClientRect(Handle, &Client);
    // The client size is kept in 96-dpi units, but Left and Top below are the frame's position in
    // screen pixels.
    Width = FromDevice(Client.right);
    Height = FromDevice(Client.bottom);
    RECT Frame{};
    GetWindowRect(Handle, &Frame);
    Left = Frame.left;
    Top = Frame.top;
    Forms.push_back(this);
}

TWin32Form::~TWin32Form() {
    std::erase(Forms, this);
    if (RunningForm == this) {
        RunningForm = nullptr;
    }
    ReleaseAccessibleObject(*this);
    if (IsWindow(Handle)) {
        // No message reaches the owner while it is being taken apart.
        SetWindowLongPtrW(Handle, GWLP_USERDATA, 0);
        DestroyWindow(Handle);
    }
    // Comes after the window and its child buttons are gone, since the buttons draw with this
    // font.
    DeleteFontHandle(FontHandle);
}

// AWidth and AHeight are the client area, without the frame. The size is stored first because
// ApplyClientSize reads it from the fields.
void TWin32Form::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Width = AWidth;
    Height = AHeight;
    ApplyClientSize();
    SetWindowPos(Handle, nullptr, ALeft, ATop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos can send WM_MOVE, whose handler also writes these two; set last, the requested
    // values stand.
    Left = ALeft;
    Top = ATop;
}

void TWin32Form::SetVisible(bool Value) {
    if (Value) {
        // A form already on screen is left alone, so a minimised one is not restored by this call.
        if (!IsWindowVisible(Handle)) {
            Present(SW_SHOWNORMAL);
        }
        return;
    }
    Visible = false;
    ShowWindow(Handle, SW_HIDE);
}

void TWin32Form::Present(int ShowCommand) {
    // The first showing centres the form on the primary screen, replacing a position set before;
    // later showings leave it where it is. A frame 400 wide on a screen of 1920 goes to 760, and
    // one larger than the screen goes to 0, so that its title bar stays reachable.
    if (!Placed) {
        Placed = true;
        RECT Frame{};
        GetWindowRect(Handle, &Frame);
        const int FrameWidth = Frame.right - Frame.left;
        const int FrameHeight = Frame.bottom - Frame.top;
        const int NewLeft = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - FrameWidth) / 2);
        const int NewTop = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - FrameHeight) / 2);
        SetWindowPos(Handle, nullptr, NewLeft, NewTop, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Visible = true;
    ShowWindow(Handle, ShowCommand);
    // The system may take the first showing as the start-up request, which
    // only the main form's first showing honours.
    if (ShowCommand == SW_SHOWNORMAL && (IsIconic(Handle) || IsZoomed(Handle))) {
        ShowWindow(Handle, SW_RESTORE);
    }
    // Paints now, without waiting for the message loop to get to WM_PAINT.
    UpdateWindow(Handle);
}

void TWin32Form::ApplyClientSize() {
    // The frame's left and top come out negative, so the outer size is a difference: a client of
    // 300 by 200 with borders of 8 and a top of 31 gives -8, -31, 308, 208, thus 316 by 239.
    const RECT Frame = FrameForClient(ToDevice(Width), ToDevice(Height), Dpi);
    SetWindowPos(Handle, nullptr, 0, 0, Frame.right - Frame.left, Frame.bottom - Frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Form::SetFont(const TFont& Value) {
    Font = Value;
    DeleteFontHandle(FontHandle);
    FontHandle = MakeFontHandle(Font, Dpi);
    // A button keeps the handle, not a copy of the font, and the old handle has just been deleted.
    // Labels are not touched here; ChangeDpi renews their fonts itself.
    for (const TWin32Button* Button : Buttons) {
        SendMessageW(Button->Handle, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle), TRUE);
    }
}

void TWin32Form::PlaceButton(const TWin32Button& Button) const {
    const RECT Box = DeviceBox(Button);
    SetWindowPos(Button.Handle, nullptr, Box.left, Box.top, Box.right - Box.left,
                 Box.bottom - Box.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// nullptr when no form exists, which callers must allow for.
TWin32Form* MainFormWindow() {
    return Forms.empty() ? nullptr : Forms.front();
}

TWin32Form& FormOf(const TForm& Form) {
    // The cast holds because TForm's constructor gives its base a TWin32Form.
    return static_cast<TWin32Form&>(Form.Widget());
}

// The order matters: the target needs the widget that the base has just received, and the canvas
// needs the target.
TForm::TForm()
    : TControl(std::make_unique<TWin32Form>(*this)),
      FCanvasTarget(std::make_unique<TWindowCanvasTarget>(FormOf(*this))),
      FCanvas(std::make_unique<TCanvas>(*FCanvasTarget)) {}

TForm::~TForm() = default;

void TForm::SetCaption(const std::string& Value) {
    SetWindowTextW(FormOf(*this).Handle, FromCp1252(Value).c_str());
}

void TForm::SetClientSize(int AWidth, int AHeight) {
    TWin32Form& Form = FormOf(*this);
    Form.Width = AWidth;
    Form.Height = AHeight;
    Form.ApplyClientSize();
}

// The client area in 96-dpi pixels; a minimised window keeps its own size.
static SIZE ClientSizeOf(const TWin32Form& Form) {
    RECT Client{};
    if (IsIconic(Form.Handle) || !GetClientRect(Form.Handle, &Client)) {
        return {Form.Width, Form.Height};
    }
    return {Form.FromDevice(Client.right), Form.FromDevice(Client.bottom)};
}

int TForm::ClientWidth() const {
    return ClientSizeOf(FormOf(*this)).cx;
}

int TForm::ClientHeight() const {
    return ClientSizeOf(FormOf(*this)).cy;
}

void TForm::SetFont(const TFont& Value) {
    FormOf(*this).SetFont(Value);
}

const TFont& TForm::Font() const {
    return FormOf(*this).Font;
}

TCanvas& TForm::Canvas() {
    // The target has a device context only while OnPaint runs; at other times its Begin returns
    // nullptr.
    return *FCanvas;
}
