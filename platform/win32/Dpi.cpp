// The screen's resolution: read from the window (or replaced), the frame around a client
// area at it, fonts at it, and the form following a change of it.
#include "platform/win32/FormParts.h"

std::function<int()> DpiReader;

namespace {

// Functions of newer systems, looked up so that the exe still starts without them.
template <class F> F User32Function(const char* Name) {
    HMODULE User32 = GetModuleHandleW(L"user32.dll");
    return User32 != nullptr
               ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(User32, Name)))
               : nullptr;
}

} // namespace

int WindowDpi(HWND Window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto GetDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (GetDpiForWindow != nullptr) {
        if (const UINT Dpi = GetDpiForWindow(Window); Dpi != 0) {
            return static_cast<int>(Dpi);
        }
    }
    HDC Screen = GetDC(nullptr);
    const int Dpi = Screen != nullptr ? GetDeviceCaps(Screen, LOGPIXELSY) : StandardDpi;
    if (Screen != nullptr) {
        ReleaseDC(nullptr, Screen);
    }
    return Dpi > 0 ? Dpi : StandardDpi;
}

RECT FrameForClient(int Width, int Height, int Dpi) {
    RECT Frame{0, 0, Width, Height};
    using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto AdjustForDpi = User32Function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    if (AdjustForDpi == nullptr ||
        !AdjustForDpi(&Frame, FormStyle, FALSE, FormExStyle, static_cast<UINT>(Dpi))) {
        AdjustWindowRectEx(&Frame, FormStyle, FALSE, FormExStyle);
    }
    return Frame;
}

HFONT MakeFontHandle(const TFont& Font, int Dpi) {
    const std::wstring Face = FromCp1252(Font.Name);
    return CreateFontW(-MulDiv(Font.Height, Dpi, StandardDpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Face.c_str());
}

void DeleteFontHandle(HFONT& Font) {
    if (Font != nullptr) {
        DeleteObject(Font);
        Font = nullptr;
    }
}

void TWin32Form::ChangeDpi(int NewDpi) {
    if (NewDpi <= 0 || NewDpi == Dpi) {
        return;
    }
    Dpi = NewDpi;
    SetFont(Font);
    // A label keeps its left edge and sizes itself to its text in the new font.
    for (TWin32Label* Label : Labels) {
        Label->MakeFont();
        Label->AutoSize();
    }
    for (const TWin32Button* Button : Buttons) {
        PlaceButton(*Button);
    }
    ApplyClientSize();
    InvalidateRect(Handle, nullptr, FALSE);
}
