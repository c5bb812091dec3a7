#pragma once

// The top-level window titled Title: a message box (a dialog of the standard class) when
// Dialog, any other window otherwise; nullptr when there is none.
#include <windows.h>

#include <cstring>

namespace {

struct TWindowSearch {
    const char* Title;
    bool Dialog;
    HWND Found;
};

BOOL CALLBACK VisitForTitle(HWND Window, LPARAM Parameter) {
    TWindowSearch& S = *reinterpret_cast<TWindowSearch*>(Parameter);
    char Title[256] = {}, Class[256] = {};
    GetWindowTextA(Window, Title, sizeof Title);
    GetClassNameA(Window, Class, sizeof Class);
    const bool Dialog = std::strcmp(Class, "#32770") == 0;
    if (std::strcmp(Title, S.Title) == 0 && Dialog == S.Dialog) {
        S.Found = Window;
        return FALSE;
    }
    return TRUE;
}

HWND Find(const char* Title, bool Dialog) {
    TWindowSearch S{Title, Dialog, nullptr};
    EnumWindows(VisitForTitle, reinterpret_cast<LPARAM>(&S));
    return S.Found;
}

} // namespace
