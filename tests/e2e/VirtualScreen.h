#pragma once

#include "ChildProcess.h"

#include <memory>
#include <string>

// A private Xvfb on a display number it picks itself, so parallel test runs never meet;
// it is killed when this object goes, and with the test process if that one dies first.
class VirtualScreen {
public:
    static constexpr int Width = 1024;
    static constexpr int Height = 768;

    VirtualScreen();
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // ":N", ready for DISPLAY.
    const std::string& Name() const { return DisplayName; }

private:
    std::unique_ptr<ChildProcess> Server;
    std::string DisplayName;
};
