/*
 * Starts an Xvfb server and learns its display number through a pipe. The constructor hands the
 * write end to the server, then waits up to 15 seconds for a line with the number, so a finished
 * object has a display that can be opened.
 */
#include "xharness/VirtualScreen.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

VirtualScreen::VirtualScreen(const Options& O) : Size(O) {
    const auto Xvfb = FindProgram("Xvfb");
    if (!Xvfb)
        throw std::runtime_error("Xvfb is not installed (Debian package xvfb)");
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    std::vector<std::string> Arguments{"-displayfd", std::to_string(Pipe[1]),
                                       "-screen",    "0",
                                       std::to_string(O.Width) + "x" + std::to_string(O.Height) +
                                           "x24",
                                       "-nolisten",  "tcp"};
    if (O.Dpi > 0) {
        Arguments.push_back("-dpi");
        Arguments.push_back(std::to_string(O.Dpi));
    }
    Server = std::make_unique<ChildProcess>(*Xvfb, Arguments, ChildProcess::Environment({}),
                                            std::vector<int>{Pipe[1]});
    // The server must hold the last write end: if it dies, the read below then sees end of file at
    // once instead of waiting out the deadline.
    close(Pipe[1]);

    // Xvfb writes the display number it chose once it accepts connections.
    std::string Number;
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The newline marks the number as complete; without it, a number cut short by a timeout or an
    // exit could pass for a whole one.
    while (Number.empty() || Number.back() != '\n') {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
            Deadline - std::chrono::steady_clock::now());
        pollfd P{Pipe[0], POLLIN, 0};
        if (Left.count() <= 0 || poll(&P, 1, static_cast<int>(Left.count())) <= 0)
            break;
        char C = 0;
        if (read(Pipe[0], &C, 1) != 1)
            break;
        Number += C;
    }
    close(Pipe[0]);
    if (Number.empty() || Number.back() != '\n') {
        const std::string Errors = Server->Stderr();
        Server->Stop();
        throw std::runtime_error("Xvfb did not report a display: " + Errors);
    }
    // "99" and a newline become ":99".
    Number.pop_back();
    DisplayName = ":" + Number;
}

VirtualScreen::~VirtualScreen() {
    Server->Stop();
}
