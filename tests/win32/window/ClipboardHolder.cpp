/*
 * Holds the clipboard open from a second process, started from this same program. The constructor
 * creates two named events and passes their names on the command line; HoldClipboard, run in the
 * new process, signals the first once it has the clipboard and waits for the second. Stop signals
 * that one and waits for the process to end.
 */
#include "ClipboardHolder.h"

#include <string>
#include <vector>

namespace {

// The longest any step may take on a machine busy with other work.
constexpr DWORD Patience = 60000;

std::string EventName(const char* Role) {
    // The process number keeps test runs going on at the same time from sharing events.
    return "PivoletteTestClipboard" + std::string(Role) + std::to_string(GetCurrentProcessId());
}

} // namespace

TClipboardHolder::TClipboardHolder() {
    const std::string HeldName = EventName("Held");
    const std::string ReleaseName = EventName("Release");
    // Both events must exist before the process starts, since it only opens them.
    Held = CreateEventA(nullptr, TRUE, FALSE, HeldName.c_str());
    Release = CreateEventA(nullptr, TRUE, FALSE, ReleaseName.c_str());
    char Program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, Program, MAX_PATH);
    std::string Command = std::string("\"") + Program + "\" " + HoldClipboardOption + " " +
                          HeldName + " " + ReleaseName;
    std::vector<char> Line(Command.begin(), Command.end());
    Line.push_back('\0');
    STARTUPINFOA Startup{};
    Startup.cb = sizeof Startup;
    if (!CreateProcessA(Program, Line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &Startup, &Process)) {
        return;
    }
    // Either the clipboard is held, or the process ended without it.
    const HANDLE Either[] = {Held, Process.hProcess};
    // Index 0 is Held; an early end gives WAIT_OBJECT_0 + 1, so that and a timeout both leave
    // FHolding false.
    FHolding = WaitForMultipleObjects(2, Either, FALSE, Patience) == WAIT_OBJECT_0;
}

void TClipboardHolder::Stop() {
    SetEvent(Release);
    if (Process.hProcess != nullptr) {
        WaitForSingleObject(Process.hProcess, Patience);
        CloseHandle(Process.hProcess);
        CloseHandle(Process.hThread);
        // Cleared so that the destructor's Stop, after an explicit one, does not close the handles
        // twice.
        Process = {};
    }
    FHolding = false;
}

TClipboardHolder::~TClipboardHolder() {
    Stop();
    CloseHandle(Held);
    CloseHandle(Release);
}

int HoldClipboard(const std::string& HeldEvent, const std::string& ReleaseEvent) {
    const HANDLE Held = OpenEventA(EVENT_MODIFY_STATE, FALSE, HeldEvent.c_str());
    const HANDLE Release = OpenEventA(SYNCHRONIZE, FALSE, ReleaseEvent.c_str());
    if (Held == nullptr || Release == nullptr || !OpenClipboard(nullptr)) {
        return 1;
    }
    SetEvent(Held);
    WaitForSingleObject(Release, Patience);
    CloseClipboard();
    return 0;
}
