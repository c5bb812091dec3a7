/*
 * Gives the tests a D-Bus session of their own and runs a Python helper on it that reads
 * accessible content. The constructor keeps a shell alive under dbus-run-session, takes the bus
 * address from its standard error, then has the helper confirm that the bus is ready. Start leaves
 * the running helper to the caller, while Read waits for its end; both depend on the Address found
 * by the constructor.
 */
#include "AccessibilitySession.h"

#include <stdexcept>

namespace {

// Debian's AT-SPI bindings belong to Debian's own Python, whatever else is on PATH.
constexpr char DebianPython[] = "/usr/bin/python3";

} // namespace

AccessibilitySession::AccessibilitySession(const std::string& Display) {
    const auto RunSession = FindProgram("dbus-run-session");
    if (!RunSession)
        throw std::runtime_error("dbus-run-session is not installed");
    const ChildProcess::Env Environment =
        Display.empty()
            ? ChildProcess::Environment({}, {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY"})
            : ChildProcess::Environment({{"DISPLAY", Display}}, {"DBUS_SESSION_BUS_ADDRESS"});
    // The bus lasts as long as the command it was started for, hence the long sleep. The address
    // goes to standard error because that is the stream ChildProcess captures.
    Session = std::make_unique<ChildProcess>(
        *RunSession,
        std::vector<std::string>{"--", "/bin/sh", "-c",
                                 "echo \"bus=$DBUS_SESSION_BUS_ADDRESS\" >&2; exec sleep 3600"},
        Environment);
    if (!PollUntil(
            [&] {
                // The bus daemon may have warned before.
                const std::string Err = Session->Stderr();
                const auto Start = Err.find("bus=");
                const auto End = Err.find('\n', Start);
                // An incomplete line keeps the poll going while the session runs. If the session
                // has ended, true stops the wait early with Address still empty, and that throws
                // below.
                if (Start == std::string::npos || End == std::string::npos)
                    return !Session->Running();
                Address = Err.substr(Start + 4, End - Start - 4);
                return true;
            },
            20s, 10ms) ||
        Address.empty())
        throw std::runtime_error("no D-Bus session: " + Session->State() + " " + Session->Stderr());
    const TReading Ready = Read({"bus"});
    if (Ready.Status != 0 || Ready.Output.find("ready") == std::string::npos)
        throw std::runtime_error("the accessibility bus did not start: " + Ready.Output);
}

std::unique_ptr<ChildProcess>
AccessibilitySession::Start(const std::vector<std::string>& Arguments) const {
    std::vector<std::string> Line{PIVOLETTE_ACCESSIBLE_TREE};
    Line.insert(Line.end(), Arguments.begin(), Arguments.end());
    return std::make_unique<ChildProcess>(
        DebianPython, Line, ChildProcess::Environment({{"DBUS_SESSION_BUS_ADDRESS", Address}}));
}

TReading AccessibilitySession::Read(const std::vector<std::string>& Arguments) const {
    const auto Reader = Start(Arguments);
    const auto Exit = Reader->WaitExit(60s);
    if (!Exit)
        throw std::runtime_error("the AT-SPI reader did not end: " + Reader->Stderr());
    // An exit status lies between 0 and 255, so -1 can only mean a signal.
    return {Exit->Signalled ? -1 : Exit->Status, Reader->Stderr()};
}
