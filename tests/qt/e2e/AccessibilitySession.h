#pragma once

#include "ScreenReaderSteps.h"
#include "xharness/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

// A private D-Bus session, as a desktop session has, with its accessibility bus started as
// at login; gone with this object. Given a display, the session's services see it as a
// desktop session's do: the accessibility registry then hears that display's keyboard.
class AccessibilitySession {
public:
    explicit AccessibilitySession(const std::string& Display = "");

    const std::string& BusAddress() const { return Address; }

    // The reader (tests/qt/e2e/accessible-tree.py), started.
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& Arguments) const;
    // The reader run to its end, bounded.
    TReading Read(const std::vector<std::string>& Arguments) const;

    // What the program needs to be read: the session, and its accessibility always on.
    ChildProcess::Env ProgramEnvironment() const {
        return {{"DBUS_SESSION_BUS_ADDRESS", Address}, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}};
    }

private:
    std::unique_ptr<ChildProcess> Session;
    std::string Address;
};
