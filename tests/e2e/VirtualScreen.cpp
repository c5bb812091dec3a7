/*
 * Runs an Xvfb for the life of the object and learns its display number through a pipe. The
 * constructor finds the binary, hands it the pipe's write end by number, and reads the answer byte
 * by byte until a newline or the deadline. Without a full line it throws, with the server's
 * standard error in the message.
 */
#include "VirtualScreen.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace {
std::string OnPath(const std::string& Program) {
    const char* Path = std::getenv("PATH");
    const std::string Dirs = Path != nullptr ? Path : "";
    for (std::size_t Start = 0; Start <= Dirs.size();) {
        // The last entry has no colon after it, so min turns npos into the end of the string.
        // Start then becomes size + 1 and the loop ends.
        const auto End = std::min(Dirs.find(':', Start), Dirs.size());
        const std::string Candidate = Dirs.substr(Start, End - Start) + "/" + Program;
        if (access(Candidate.c_str(), X_OK) == 0)
            return Candidate;
        Start = End + 1;
    }
    throw std::runtime_error(Program + " is not installed (Debian package xvfb)");
}
} // namespace

VirtualScreen::VirtualScreen() {
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    const std::string Screen = std::to_string(Width) + "x" + std::to_string(Height) + "x24";
    Server = std::make_unique<ChildProcess>(
        OnPath("Xvfb"),
        std::vector<std::string>{"-displayfd", std::to_string(Pipe[1]), "-screen", "0", Screen,
                                 "-nolisten", "tcp"},
        ChildProcess::Environment({}, {}), std::vector<int>{Pipe[1]});
    // The server has its own copy. With this one closed, the read below returns 0 and the wait
    // ends early if the server dies.
    close(Pipe[1]);

    // Xvfb writes the display number it chose once it accepts connections.
    std::string Number;
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (Number.empty() || Number.back() != '\n') {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
            Deadline - std::chrono::steady_clock::now());
        // Each poll gets only the time left, so the whole answer has to fit in the fifteen
        // seconds.
        pollfd P{Pipe[0], POLLIN, 0};
        if (Left.count() <= 0 || poll(&P, 1, static_cast<int>(Left.count())) <= 0)
            break;
        char C = 0;
        if (read(Pipe[0], &C, 1) != 1)
            break;
        Number += C;
    }
    close(Pipe[0]);
    // Digits without their newline may be cut short: 1 could be the start of 12.
    if (Number.empty() || Number.back() != '\n') {
        const std::string Errors = Server->Stderr();
        Server->Stop();
        throw std::runtime_error("Xvfb did not report a display: " + Errors);
    }
    Number.pop_back();
    DisplayName = ":" + Number;
}

VirtualScreen::~VirtualScreen() {
    Server->Stop();
}
