// The clipboard's text as a Windows program sees it.
//   clipboard-text           writes its CF_TEXT bytes, up to the closing NUL, to standard
//                            error; exit status 2 when it holds no text, 1 when it cannot
//                            be opened
//   clipboard-text set TEXT  puts TEXT there as CF_TEXT
#include <windows.h>

#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

int main(int Argc, char** Argv) {
    _setmode(_fileno(stderr), _O_BINARY);
    const bool Set = Argc == 3 && std::strcmp(Argv[1], "set") == 0;
    if (Argc != 1 && !Set)
        return 3;
    // Another program may hold it for a moment.
    bool Open = false;
    for (int Attempt = 0; Attempt < 200 && !Open; ++Attempt) {
        Open = OpenClipboard(nullptr) != FALSE;
        if (!Open)
            Sleep(10);
    }
    if (!Open)
        return 1;
    if (Set) {
        const std::size_t Size = std::strlen(Argv[2]) + 1;
        const HGLOBAL Block = GlobalAlloc(GMEM_MOVEABLE, Size);
        std::memcpy(GlobalLock(Block), Argv[2], Size);
        GlobalUnlock(Block);
        EmptyClipboard();
        const bool Placed = SetClipboardData(CF_TEXT, Block) != nullptr;
        CloseClipboard();
        return Placed ? 0 : 1;
    }
    int Status = 2;
    if (const HANDLE Data = GetClipboardData(CF_TEXT)) {
        if (const char* Text = static_cast<const char*>(GlobalLock(Data))) {
            fwrite(Text, 1, strlen(Text), stderr);
            fflush(stderr);
            GlobalUnlock(Data);
            Status = 0;
        }
    }
    CloseClipboard();
    return Status;
}
