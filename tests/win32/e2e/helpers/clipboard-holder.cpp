// Another Windows program that keeps the clipboard open.
//   clipboard-holder hold TEXT  puts TEXT on it, opens it again, says "held" on standard
//                               error and keeps it open until released (two minutes at
//                               most), then says "released"
//   clipboard-holder release  lets a holder go
#include <windows.h>

#include <cstring>
#include <stdio.h>

namespace {
const char* const ReleaseEvent = "PivoletteEndToEndReleaseClipboard";
}

int main(int Argc, char** Argv) {
    if (Argc == 2 && std::strcmp(Argv[1], "release") == 0) {
        const HANDLE Release = OpenEventA(EVENT_MODIFY_STATE, FALSE, ReleaseEvent);
        return Release != nullptr && SetEvent(Release) ? 0 : 1;
    }
    if (Argc != 3 || std::strcmp(Argv[1], "hold") != 0)
        return 2;
    const HANDLE Release = CreateEventA(nullptr, TRUE, FALSE, ReleaseEvent);
    if (Release == nullptr || !OpenClipboard(nullptr))
        return 1;
    const std::size_t Size = std::strlen(Argv[2]) + 1;
    const HGLOBAL Block = GlobalAlloc(GMEM_MOVEABLE, Size);
    std::memcpy(GlobalLock(Block), Argv[2], Size);
    GlobalUnlock(Block);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block);
    // Closed once, so that the text is really the clipboard's, then held.
    CloseClipboard();
    if (!OpenClipboard(nullptr))
        return 1;
    fputs("held\n", stderr);
    fflush(stderr);
    WaitForSingleObject(Release, 120000);
    CloseClipboard();
    fputs("released\n", stderr);
    fflush(stderr);
    return 0;
}
