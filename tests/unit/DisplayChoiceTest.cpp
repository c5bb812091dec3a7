/*
 * Checks two decisions around starting a Qt program: which platform plugins to try, given the
 * user's own choice and the names of the X11 and Wayland displays, and what to tell the user when
 * the start fails. The choice is tested from a table. The failure messages are built from lists of
 * Qt's own messages and compared whole, final line feed included.
 */
#include "platform/qt/DisplayChoice.h"
#include "tests/PrintCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::PrintTo;

// Three inputs, then the two expected results. Plugins is a list separated by semicolons, in order
// of preference.
struct TChoiceCase {
    const char* Name;
    const char* QpaPlatform;
    const char* Display;
    const char* WaylandDisplay;
    bool NoDisplay;
    const char* Plugins;
};

class PlatformChoice : public testing::TestWithParam<TChoiceCase> {};

// With both displays named the result is "xcb;wayland", so X11 comes first and Wayland is the
// fallback. A platform chosen by the user leaves Plugins empty and NoDisplay false, even where no
// display is named.
TEST_P(PlatformChoice, PrefersX11WhereItIsThere) {
    const TChoiceCase& Case = GetParam();
    const TPlatformChoice Choice =
        ChoosePlatform(Case.QpaPlatform, Case.Display, Case.WaylandDisplay);
    EXPECT_EQ(Choice.NoDisplay, Case.NoDisplay);
    EXPECT_EQ(Choice.Plugins, Case.Plugins);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformChoice,
    testing::Values(TChoiceCase{"X11Session", "", ":0", "", false, "xcb"},
                    TChoiceCase{"WaylandWithXWayland", "", ":0", "wayland-0", false, "xcb;wayland"},
                    TChoiceCase{"WaylandWithoutXWayland", "", "", "wayland-0", false, "wayland"},
                    TChoiceCase{"NoDisplay", "", "", "", true, ""},
                    TChoiceCase{"UsersChoiceStands", "wayland", ":0", "wayland-0", false, ""},
                    TChoiceCase{"UsersChoiceWithoutADisplay", "offscreen", "", "", false, ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

const std::string NoDisplay = "Pivolette : aucun affichage graphique n'est disponible, lancez le "
                              "programme depuis une session graphique.\n";
// Qt's closing message, passed last in the lists below. It mentions xcb as available, which must
// not be taken for a report that xcb is missing.
const std::string Failed =
    "This application failed to start because no Qt platform plugin could be initialized. "
    "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
    "minimal, offscreen, xcb.";

TEST(StartupFailure, WithoutADisplayItSaysSo) {
    // The same text serves when no display is named and when the plugin was found but could not
    // connect.
    EXPECT_EQ(NoDisplayMessage(), NoDisplay);
    // A display named but not reachable: the plugin was there.
    EXPECT_EQ(
        StartupFailureMessage(
            {"could not connect to display :99",
             "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.",
             Failed}),
        NoDisplay);
}

TEST(StartupFailure, AMissingPluginIsNamedWithItsPackage) {
    EXPECT_EQ(StartupFailureMessage(
                  {"Could not find the Qt platform plugin \"wayland\" in \"\"", Failed}),
              "Pivolette : le module d'affichage \"wayland\" de Qt est introuvable ; installez le "
              "paquet qt6-wayland (apt-get install qt6-wayland).\n");
    // One line for each missing plugin, in the order of the messages, with the package looked up
    // by plugin name.
    EXPECT_EQ(StartupFailureMessage({"Could not find the Qt platform plugin \"xcb\" in \"\"",
                                     "Could not find the Qt platform plugin \"wayland\" in \"\"",
                                     Failed}),
              "Pivolette : le module d'affichage \"xcb\" de Qt est introuvable ; installez le "
              "paquet libqt6gui6 (apt-get install libqt6gui6).\n"
              "Pivolette : le module d'affichage \"wayland\" de Qt est introuvable ; installez le "
              "paquet qt6-wayland (apt-get install qt6-wayland).\n");
}

TEST(StartupFailure, APluginOfNoKnownPackageIsNamedAlone) {
    // Without a known package the line ends after the plugin's name, with no advice to install
    // anything.
    EXPECT_EQ(
        StartupFailureMessage({"Could not find the Qt platform plugin \"bogus\" in \"\"", Failed}),
        "Pivolette : le module d'affichage \"bogus\" de Qt est introuvable.\n");
}

} // namespace
