// What the Windows side knows of a top-level window, written on standard error.
//   window-probe message-box TITLE  the text of the message box titled TITLE, in the
//                                   Windows-1252 code page; exit status 1 if there is none
//   window-probe state TITLE        "iconic=N zoomed=N foreground=N visible=N" for the
//                                   window titled TITLE that is not a dialog, and
//                                   "face=RRGGBB", the system's button-face colour
//   window-probe close TITLE        asks that window to close, as its close box would
//   window-probe answers TITLE      exit status 0 once that window has handled a message
//                                   sent to it, 1 if it does not within 30 s
#include "FindWindow.h"

#include <windows.h>

#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string>

namespace {
// Every top-level window's title and class, for a failure message.
BOOL CALLBACK List(HWND Window, LPARAM) {
    char Title[256] = {}, Class[256] = {};
    GetWindowTextA(Window, Title, sizeof Title);
    GetClassNameA(Window, Class, sizeof Class);
    fprintf(stderr, "[%s|%s|%d] ", Title, Class, IsWindowVisible(Window) ? 1 : 0);
    return TRUE;
}

} // namespace

int main(int Argc, char** Argv) {
    _setmode(_fileno(stderr), _O_BINARY);
    if (Argc != 3)
        return 2;
    if (std::strcmp(Argv[1], "message-box") == 0) {
        const HWND Box = Find(Argv[2], true);
        if (Box == nullptr)
            return 1;
        // The message text is the dialog's static control 0xFFFF.
        wchar_t Text[1024] = {};
        GetDlgItemTextW(Box, 0xFFFF, Text, 1024);
        char Bytes[2048] = {};
        const int Length =
            WideCharToMultiByte(1252, 0, Text, -1, Bytes, sizeof Bytes, nullptr, nullptr);
        fwrite(Bytes, 1, Length > 0 ? static_cast<size_t>(Length - 1) : 0, stderr);
        return 0;
    }
    if (std::strcmp(Argv[1], "state") == 0) {
        const HWND Window = Find(Argv[2], false);
        if (Window == nullptr) {
            EnumWindows(List, 0);
            return 1;
        }
        const COLORREF Face = GetSysColor(COLOR_BTNFACE);
        fprintf(stderr, "iconic=%d zoomed=%d foreground=%d visible=%d face=%02x%02x%02x",
                IsIconic(Window) ? 1 : 0, IsZoomed(Window) ? 1 : 0,
                GetForegroundWindow() == Window ? 1 : 0, IsWindowVisible(Window) ? 1 : 0,
                GetRValue(Face), GetGValue(Face), GetBValue(Face));
        return 0;
    }
    if (std::strcmp(Argv[1], "close") == 0) {
        const HWND Window = Find(Argv[2], false);
        return Window != nullptr && PostMessageA(Window, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (std::strcmp(Argv[1], "answers") == 0) {
        const HWND Window = Find(Argv[2], false);
        DWORD_PTR Ignored = 0;
        return Window != nullptr &&
                       SendMessageTimeoutA(Window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &Ignored) != 0
                   ? 0
                   : 1;
    }
    return 2;
}
