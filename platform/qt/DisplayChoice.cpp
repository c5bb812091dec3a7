#include "platform/qt/DisplayChoice.h"

#include <utility>

namespace {

// Debian 12's packages of Qt 6's platform plugins.
const std::pair<const char*, const char*> PluginPackages[] = {
    {"xcb", "libqt6gui6"},       {"wayland", "qt6-wayland"}, {"wayland-egl", "qt6-wayland"},
    {"offscreen", "libqt6gui6"}, {"vnc", "qt6-qpa-plugins"}, {"eglfs", "libqt6opengl6"},
};

std::string PackageOf(const std::string& Plugin) {
    for (const auto& [Name, Package] : PluginPackages) {
        if (Plugin == Name) {
            return Package;
        }
    }
    return {};
}

} // namespace

TPlatformChoice ChoosePlatform(const std::string& QpaPlatform, const std::string& Display,
                               const std::string& WaylandDisplay) {
    if (!QpaPlatform.empty()) {
        return {false, {}};
    }
    // On a Wayland session the window manager cannot be asked to place a
    // client, and compositors that draw no frame (weston, GNOME) leave Qt to
    // draw one with a maximise button the fixed window cannot honour. XWayland
    // gives the program its X11 behaviour, so it is preferred when it is there;
    // native Wayland only stands in when it is not, or when X11 fails.
    if (!Display.empty()) {
        return {false, WaylandDisplay.empty() ? "xcb" : "xcb;wayland"};
    }
    if (!WaylandDisplay.empty()) {
        return {false, "wayland"};
    }
    return {true, {}};
}

std::string StartupFailureMessage(const std::vector<std::string>& QtMessages) {
    // Qt's own words when a plugin named to it is not installed.
    const std::string NotFound = "Could not find the Qt platform plugin \"";
    std::string Lines;
    for (const std::string& Message : QtMessages) {
        const auto At = Message.find(NotFound);
        if (At == std::string::npos) {
            continue;
        }
        const auto From = At + NotFound.size();
        const auto To = Message.find('"', From);
        const std::string Plugin = Message.substr(From, To == std::string::npos ? To : To - From);
        Lines += "Pivolette : le module d'affichage \"" + Plugin + "\" de Qt est introuvable";
        const std::string Package = PackageOf(Plugin);
        Lines += Package.empty() ? std::string(".\n")
                                 : " ; installez le paquet " + Package + " (apt-get install " +
                                       Package + ").\n";
    }
    return Lines.empty() ? NoDisplayMessage() : Lines;
}
