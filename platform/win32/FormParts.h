#pragma once

// What the form, its labels and its button share inside platform/win32: the form's window
// class and styles, the module, fonts at a resolution and typed characters.

#include "platform/win32/Widgets.h"

inline constexpr wchar_t FormClassName[] = L"PivoletteForm";
inline constexpr DWORD FormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
inline constexpr DWORD FormExStyle = 0;

// The program's module (Form.cpp).
HINSTANCE Instance();
// Without a display (Wine started without one) no window can be made: one line, and out
// (Form.cpp).
[[noreturn]] void NoWindow();

// The form's window class, registered once (FormWindow.cpp).
void RegisterFormClass();
// A typed character, in Windows-1252, to a key press handler; one the code page cannot
// carry is dropped (FormWindow.cpp).
void DeliverTypedCharacter(WPARAM Character, const TKeyPressEvent& Handler, TObject* Sender);

// The window's resolution, the frame around a client area at a resolution, and fonts at
// one (Dpi.cpp).
int WindowDpi(HWND Window);
RECT FrameForClient(int Width, int Height, int Dpi);
HFONT MakeFontHandle(const TFont& Font, int Dpi);
void DeleteFontHandle(HFONT& Font);
