#pragma once

// NoDisplayMessage, for a session without a display, comes with this header.
#include "platform/NoDisplay.h"

#include <string>
#include <vector>

// Which of Qt's platform plugins the program asks for, from the environment.
struct TPlatformChoice {
    bool NoDisplay = false; // no display is named at all
    // The plugins to try, in order, separated by ';' as Qt takes them; empty
    // when the user chose one through QT_QPA_PLATFORM.
    std::string Plugins;
};

// The values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY (empty when unset).
TPlatformChoice ChoosePlatform(const std::string& QpaPlatform, const std::string& Display,
                               const std::string& WaylandDisplay);

// The lines printed when Qt could not start on the display, from the messages
// Qt wrote while it tried: a platform plugin that is not installed is named
// with the Debian package that provides it; otherwise the display could not be
// opened.
std::string StartupFailureMessage(const std::vector<std::string>& QtMessages);
