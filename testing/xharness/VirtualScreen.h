#pragma once

#include "xharness/ChildProcess.h"

#include <memory>
#include <string>

// A private Xvfb on a display number it picks itself, so parallel runs never meet; it is
// killed when this object goes, and with the process that started it if that one dies first.
class VirtualScreen {
public:
    struct Options {
        int Width = 1024;
        int Height = 768;
        int Dpi = 0; // the server's default when 0
    };

    VirtualScreen() : VirtualScreen(Options{}) {}
    explicit VirtualScreen(const Options& O);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // ":N", ready for DISPLAY.
    const std::string& Name() const { return DisplayName; }
    int Width() const { return Size.Width; }
    int Height() const { return Size.Height; }
    pid_t Pid() const { return Server->Pid(); }

private:
    Options Size;
    std::unique_ptr<ChildProcess> Server;
    std::string DisplayName;
};
