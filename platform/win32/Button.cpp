// The push button: a BUTTON child window, subclassed for Enter and typed characters.
#include "platform/win32/FormParts.h"

namespace {

bool ChordHeld() {
    return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

} // namespace

TWin32Button::TWin32Button(TButton& AOwner, TWin32Form& AForm) : Owner(AOwner), Form(AForm) {
    Handle = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                             0, 0, 0, 0, Form.Handle, nullptr, Instance(), nullptr);
    if (Handle == nullptr) {
        NoWindow();
    }
    SetWindowLongPtrW(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ButtonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)));
    SendMessageW(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(Form.FontHandle), FALSE);
    Form.Buttons.push_back(this);
}

TWin32Button::~TWin32Button() {
    std::erase(Form.Buttons, this);
    if (IsWindow(Handle)) {
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc));
        DestroyWindow(Handle);
    }
}

void TWin32Button::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Left = ALeft;
    Top = ATop;
    Width = AWidth;
    Height = AHeight;
    Form.PlaceButton(*this);
}

void TWin32Button::SetVisible(bool Value) {
    Visible = Value;
    // A hidden window would keep the keys: they go back to the form.
    if (!Value && GetFocus() == Handle) {
        SetFocus(Form.Handle);
    }
    ShowWindow(Handle, Value ? SW_SHOWNA : SW_HIDE);
}

LRESULT CALLBACK TWin32Button::WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    auto* Self = reinterpret_cast<TWin32Button*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    switch (Message) {
    case WM_KEYDOWN:
        // Outside a dialog a push button does not click on Enter by itself.
        if (WParam == VK_RETURN && !ChordHeld()) {
            if (Self->Owner.OnClick) {
                Guarded([Self] { Self->Owner.OnClick(&Self->Owner); });
            }
            return 0;
        }
        break;
    case WM_CHAR:
        // Typed characters go to the button's own handler, never on to the form.
        DeliverTypedCharacter(WParam, Self->Owner.OnKeyPress, &Self->Owner);
        return 0;
    default:
        break;
    }
    return CallWindowProcW(Self->ButtonProc, Window, Message, WParam, LParam);
}

TButton::TButton(TForm& Parent) : TControl(std::make_unique<TWin32Button>(*this, FormOf(Parent))) {}

TWin32Button& ButtonOf(const TButton& Button) {
    return static_cast<TWin32Button&>(Button.Widget());
}

void TButton::SetCaption(const std::string& Value) {
    SetWindowTextW(ButtonOf(*this).Handle, FromCp1252(Value).c_str());
}

bool TButton::Focused() const {
    return GetFocus() == ButtonOf(*this).Handle;
}
