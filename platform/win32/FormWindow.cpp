// The form's window: its class, its window procedure and the messages it answers (mouse,
// keys, focus, moves, settings, screen readers, resolution, closing).
#include "platform/win32/FormParts.h"

#include <windowsx.h>

#include <algorithm>
#include <optional>

namespace {

constexpr UINT DpiChanged = 0x02E0; // WM_DPICHANGED, newer than some headers

// The icon group the exe's resource script gives the program; an exe without it (the
// tests') gets nothing here and the system's application icon.
constexpr WORD ProgramIconGroup = 1;

// Both arguments are GetSystemMetrics indices, not sizes. The icon is shared, so the system owns
// it and it must not be destroyed; the result is nullptr when the program has no such icon.
HICON ProgramIcon(int Metric, int MetricY) {
    return static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(ProgramIconGroup), IMAGE_ICON,
                                         GetSystemMetrics(Metric), GetSystemMetrics(MetricY),
                                         LR_DEFAULTCOLOR | LR_SHARED));
}

TShiftState ShiftState(WPARAM Keys) {
    TShiftState Shift = 0;
    if ((Keys & MK_SHIFT) != 0) {
        Shift |= ssShift;
    }
    if ((Keys & MK_CONTROL) != 0) {
        Shift |= ssCtrl;
    }
    // Mouse messages carry Shift, Control and the buttons in their WPARAM but not Alt, so Alt is
    // read from the keyboard state.
    if (GetKeyState(VK_MENU) < 0) {
        Shift |= ssAlt;
    }
    if ((Keys & MK_LBUTTON) != 0) {
        Shift |= ssLeft;
    }
    if ((Keys & MK_RBUTTON) != 0) {
        Shift |= ssRight;
    }
    if ((Keys & MK_MBUTTON) != 0) {
        Shift |= ssMiddle;
    }
    return Shift;
}

struct TMouseMessage {
    TMouseButton Button;
    bool Press;
};

// Sorts out button presses and releases; an empty result sends Dispatch on to its switch.
std::optional<TMouseMessage> MouseMessage(UINT Message) {
    switch (Message) {
    case WM_LBUTTONDOWN:
        return TMouseMessage{mbLeft, true};
    case WM_RBUTTONDOWN:
        return TMouseMessage{mbRight, true};
    case WM_MBUTTONDOWN:
        return TMouseMessage{mbMiddle, true};
    case WM_LBUTTONUP:
        return TMouseMessage{mbLeft, false};
    case WM_RBUTTONUP:
        return TMouseMessage{mbRight, false};
    case WM_MBUTTONUP:
        return TMouseMessage{mbMiddle, false};
    default:
        return std::nullopt;
    }
}

} // namespace

void RegisterFormClass() {
    // The static runs the registration once, for the first form. If it fails, creating the window
    // fails as well, and the form's constructor ends the program there.
    static const bool Registered = [] {
        WNDCLASSEXW Class{};
        Class.cbSize = sizeof(Class);
        // No CS_DBLCLKS: the second press of a double click stays an ordinary press.
        Class.style = 0;
        Class.lpfnWndProc = TWin32Form::WindowProc;
        Class.hInstance = Instance();
        Class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        Class.hIcon = ProgramIcon(SM_CXICON, SM_CYICON);
        Class.hIconSm = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
        if (Class.hIcon == nullptr) {
            Class.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
        }
        // The form paints its whole client area itself.
        Class.hbrBackground = nullptr;
        Class.lpszClassName = FormClassName;
        return RegisterClassExW(&Class) != 0;
    }();
    (void)Registered;
}

void DeliverTypedCharacter(WPARAM Character, const TKeyPressEvent& Handler, TObject* Sender) {
    char Key = 0;
    // WM_CHAR brings a UTF-16 unit while the handler takes one byte: 0x20AC, the euro sign,
    // arrives as 0x80.
    if (Handler && ToCp1252(static_cast<wchar_t>(Character), Key)) {
        Guarded([&] { Handler(Sender, Key); });
    }
}

bool TWin32Form::OverVisibleLabel(int X, int Y) const {
    return std::any_of(Labels.begin(), Labels.end(), [X, Y](const TWin32Label* Label) {
        // Takes 96-dpi units, like the label's bounds. The right and bottom edges lie outside: a
        // label at 10 with a width of 20 covers 10 to 29.
        return Label->Visible && X >= Label->Left && X < Label->Left + Label->Width &&
               Y >= Label->Top && Y < Label->Top + Label->Height;
    });
}

void TWin32Form::MouseDown(TMouseButton Button, WPARAM WParam, LPARAM LParam) {
    // The macros keep the sign: while the mouse is captured, a point left of or above the client
    // area is negative.
    const int X = PointFromDevice(GET_X_LPARAM(LParam));
    const int Y = PointFromDevice(GET_Y_LPARAM(LParam));
    const bool OnLabel = OverVisibleLabel(X, Y);
    if (Button == mbLeft) {
        // The left button's release comes back here wherever the pointer then is.
        SetCapture(Handle);
        // Kept until the release, so that MouseUp can withhold the other half of a press the form
        // never saw.
        LeftPressOnLabel = OnLabel;
    }
    // A press on a label does not reach the form beneath it.
    if (!OnLabel && Owner.OnMouseDown) {
        const TShiftState Shift = ShiftState(WParam);
        Guarded([&] { Owner.OnMouseDown(&Owner, Button, Shift, X, Y); });
    }
}

void TWin32Form::MouseUp(TMouseButton Button, WPARAM WParam, LPARAM LParam) {
    const int DeviceX = GET_X_LPARAM(LParam);
    const int DeviceY = GET_Y_LPARAM(LParam);
    const int X = PointFromDevice(DeviceX);
    const int Y = PointFromDevice(DeviceY);
    // A left release follows its press: it is delivered wherever the pointer is, unless the press
    // was on a label. The other buttons take no capture, so their release counts only inside the
    // client area and off the labels.
    bool Deliver = true;
    if (Button == mbLeft) {
        // Read before the capture goes: losing it clears the note at once.
        Deliver = !LeftPressOnLabel;
        LeftPressOnLabel = false;
        // A handler may have moved the capture elsewhere since the press; only the form's own is
        // given up.
        if (GetCapture() == Handle) {
            ReleaseCapture();
        }
    } else {
        RECT Client{};
        GetClientRect(Handle, &Client);
        const POINT At{DeviceX, DeviceY};
        Deliver = PtInRect(&Client, At) != 0 && !OverVisibleLabel(X, Y);
    }
    if (Deliver && Owner.OnMouseUp) {
        const TShiftState Shift = ShiftState(WParam);
        // Runs last, when the capture and the note are already cleared, so the handler may open
        // another window.
        Guarded([&] { Owner.OnMouseUp(&Owner, Button, Shift, X, Y); });
    }
}

LRESULT CALLBACK TWin32Form::WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    if (Message == WM_NCCREATE) {
        const auto* Create = reinterpret_cast<const CREATESTRUCTW*>(LParam);
        SetWindowLongPtrW(Window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(Create->lpCreateParams));
    }
    auto* Self = reinterpret_cast<TWin32Form*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    // Self is null before WM_NCCREATE and again once the destructor has cleared the pointer. The
    // handles differ while the window is still being created. In these cases the form's fields
    // must not be used.
    if (Self == nullptr || Self->Handle != Window) {
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
    return Self->Dispatch(Message, WParam, LParam);
}

LRESULT TWin32Form::Dispatch(UINT Message, WPARAM WParam, LPARAM LParam) {
    // A right release also asks for a context menu, which the form has none of.
    if (const std::optional<TMouseMessage> Mouse = MouseMessage(Message)) {
        if (Mouse->Press) {
            MouseDown(Mouse->Button, WParam, LParam);
        } else {
            MouseUp(Mouse->Button, WParam, LParam);
        }
        return 0;
    }
    switch (Message) {
    case WM_ERASEBKGND:
        // Claims the erasing as done: PaintNow fills the whole client area, and a separate erase
        // would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT Paint{};
        // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming back.
        HDC DC = BeginPaint(Handle, &Paint);
        if (DC != nullptr) {
            PaintNow(DC);
        }
        EndPaint(Handle, &Paint);
        return 0;
    }
    case WM_CHAR:
        DeliverTypedCharacter(WParam, Owner.OnKeyPress, &Owner);
        return 0;
    case WM_KEYDOWN:
        // The button is the only tab stop.
        if (WParam == VK_TAB) {
            for (const TWin32Button* Button : Buttons) {
                if (Button->Visible) {
                    SetFocus(Button->Handle);
                    break;
                }
            }
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // LParam is the window that gains the capture. When the form captures the mouse again
        // itself, the note must survive.
        if (reinterpret_cast<HWND>(LParam) != Handle) {
            LeftPressOnLabel = false;
        }
        break;
    case WM_COMMAND:
        // Clicks arrive here with the button's window in LParam; Enter is handled in the button's
        // own window procedure.
        if (HIWORD(WParam) == BN_CLICKED) {
            for (const TWin32Button* Button : Buttons) {
                if (Button->Handle == reinterpret_cast<HWND>(LParam) && Button->Owner.OnClick) {
                    TButton& Owner = Button->Owner;
                    Guarded([&Owner] { Owner.OnClick(&Owner); });
                    // Leaves the loop straight after the handler, which may have changed the list
                    // being walked.
                    break;
                }
            }
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // Coming back to the window gives the keys back to the button that had them.
        if (LOWORD(WParam) == WA_INACTIVE) {
            const HWND Focus = GetFocus();
            FocusToRestore = nullptr;
            for (const TWin32Button* Button : Buttons) {
                if (Button->Handle == Focus) {
                    FocusToRestore = Focus;
                }
            }
        } else if (FocusToRestore != nullptr && IsWindowVisible(FocusToRestore) &&
                   HIWORD(WParam) == 0) {
            SetFocus(FocusToRestore);
            return 0;
        }
        break;
    case WM_MOVE: {
        RECT Frame{};
        // WM_MOVE itself carries the client area's position, while Left and Top hold the frame's.
        GetWindowRect(Handle, &Frame);
        Left = Frame.left;
        Top = Frame.top;
        break;
    }
    case WM_SETTINGCHANGE:
        // The user may have changed the regional settings, so the kept separator is replaced.
        ReadDecimalSeparator();
        break;
    case WM_GETOBJECT:
        if (LRESULT Answer = 0; AnswerAccessibleObject(*this, WParam, LParam, Answer)) {
            return Answer;
        }
        break;
    case DpiChanged:
        // A replaced resolution stays fixed, so the system's change is ignored. Otherwise only the
        // suggested position is used: ChangeDpi works out the size from the form's own client
        // size, after renewing the fonts and placing the buttons.
        if (!DpiReader) {
            const auto* Suggested = reinterpret_cast<const RECT*>(LParam);
            SetWindowPos(Handle, nullptr, Suggested->left, Suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ChangeDpi(LOWORD(WParam));
        }
        return 0;
    case WM_CLOSE:
        // The default handling would destroy the window; hiding it keeps the handle valid, so the
        // form can be shown again. Closing the running form makes Run return 0, while closing
        // another form leaves the loop going.
        Visible = false;
        ShowWindow(Handle, SW_HIDE);
        if (this == RunningForm) {
            PostQuitMessage(0);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Handle, Message, WParam, LParam);
}
