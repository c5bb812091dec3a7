// Starts a program with a start-up show request, as a shell link or the Start menu would,
// and waits for its end; its exit status is the program's.
//   launch SHOW-COMMAND PROGRAM   SHOW-COMMAND is the SW_ number, PROGRAM a Windows path
#include <windows.h>

#include <cstdlib>
#include <string>

int main(int Argc, char** Argv) {
    if (Argc != 3)
        return 100;
    STARTUPINFOA Startup{};
    Startup.cb = sizeof Startup;
    Startup.dwFlags = STARTF_USESHOWWINDOW;
    Startup.wShowWindow = static_cast<WORD>(std::atoi(Argv[1]));
    std::string Line = std::string("\"") + Argv[2] + "\"";
    PROCESS_INFORMATION Process{};
    if (!CreateProcessA(Argv[2], Line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &Startup, &Process))
        return 101;
    WaitForSingleObject(Process.hProcess, INFINITE);
    DWORD Status = 102;
    GetExitCodeProcess(Process.hProcess, &Status);
    return static_cast<int>(Status);
}
