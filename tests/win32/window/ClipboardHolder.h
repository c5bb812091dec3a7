#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

// Another process, this test program started again, that holds the clipboard
// open until it is stopped.
class TClipboardHolder {
public:
    TClipboardHolder();
    ~TClipboardHolder();
    TClipboardHolder(const TClipboardHolder&) = delete;
    TClipboardHolder& operator=(const TClipboardHolder&) = delete;

    // True once the other process has the clipboard open.
    bool Holding() const { return FHolding; }
    // Lets the other process close the clipboard and waits for its end.
    void Stop();

private:
    HANDLE Held = nullptr;
    HANDLE Release = nullptr;
    PROCESS_INFORMATION Process{};
    bool FHolding = false;
};

// The holder's side, when the program is started with HoldClipboardOption: opens
// the clipboard, signals the first event, waits for the second; the exit status says
// whether the clipboard could be opened.
inline constexpr const char* HoldClipboardOption = "--hold-clipboard";
int HoldClipboard(const std::string& HeldEvent, const std::string& ReleaseEvent);
