#include "xharness/ChildProcess.h"
#include "xharness/Poll.h"
#include "PivoletteSession.h"

#include <X11/keysym.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

TEST(Startup, OpensTheCentredFieldWithTheInstructionsAndNoButton) {
    PivoletteSession S;

    EXPECT_EQ(S.X().TitleOf(S.MainWindow()), "Pivolette");
    EXPECT_EQ(S.MessageBoxes().size(), 0u);
    // No window manager: the top-level window is the client area itself.
    const Box Client = S.ClientOnScreen();
    EXPECT_EQ(Client.Width(), 400);
    EXPECT_EQ(Client.Height(), 400);
    EXPECT_EQ(Client.Left, (S.Screen().Width() - 400) / 2);
    EXPECT_EQ(Client.Top, (S.Screen().Height() - 400) / 2);

    Picture Field;
    PollUntil([&] {
        Field = S.Field();
        return PivoletteSession::CheckTextBlock(Field, PivoletteSession::Instructions, 20).empty();
    });
    EXPECT_EQ(PivoletteSession::CheckTextBlock(Field, PivoletteSession::Instructions, 20), "");
    EXPECT_TRUE(PivoletteSession::ButtonArea(Field).Empty())
        << "something is drawn where the copy button goes";
    // The corners of the field are surface, which starts white.
    for (const auto& [X, Y] : {std::pair{0, 0}, {399, 0}, {0, 399}, {399, 399}})
        EXPECT_EQ(Field.At(X, Y), White) << "at " << X << "," << Y;
}

TEST(Startup, NamesItselfForTheTaskBarAndCarriesItsIcon) {
    PivoletteSession S;
    EXPECT_EQ(S.X().ClassOf(S.MainWindow()),
              (std::pair<std::string, std::string>{"pivolette", "Pivolette"}));
    const auto Icons = S.X().IconSizes(S.MainWindow());
    EXPECT_NE(std::find(Icons.begin(), Icons.end(), std::pair<long, long>{32, 32}), Icons.end())
        << "no 32 x 32 picture in the window's icon";
}

namespace {
struct NoDisplayCase {
    const char* Name;
    bool BogusDisplay; // DISPLAY names a server that does not exist; otherwise no DISPLAY at all
};
void PrintTo(const NoDisplayCase& C, std::ostream* Out) {
    *Out << C.Name;
}

std::string UnusedDisplay() {
    for (int N = 917;; ++N) {
        const std::string Socket = "/tmp/.X11-unix/X" + std::to_string(N);
        const std::string Lock = "/tmp/.X" + std::to_string(N) + "-lock";
        if (!std::filesystem::exists(Socket) && !std::filesystem::exists(Lock))
            return ":" + std::to_string(N);
    }
}
} // namespace

class WithoutDisplay : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(WithoutDisplay, SaysSoInOneFrenchLineAndExitsWithStatus1) {
    std::map<std::string, std::string> Set;
    if (GetParam().BogusDisplay)
        Set["DISPLAY"] = UnusedDisplay();
    std::vector<std::string> Unset{"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    if (!GetParam().BogusDisplay)
        Unset.push_back("DISPLAY");
    const auto RuntimeDir =
        std::filesystem::temp_directory_path() / ("pivolette-e2e-" + std::to_string(getpid()));
    std::filesystem::create_directories(RuntimeDir);
    std::filesystem::permissions(RuntimeDir, std::filesystem::perms::owner_all);
    Set["XDG_RUNTIME_DIR"] = RuntimeDir.string();

    ChildProcess App(ProgramPath(), {}, ChildProcess::Environment(Set, Unset));
    const auto Exit = App.WaitExit(15s);
    std::filesystem::remove_all(RuntimeDir);
    ASSERT_TRUE(Exit.has_value()) << "still running without a display";
    EXPECT_FALSE(Exit->Signalled) << "killed by signal " << Exit->Status
                                  << (Exit->CoreDumped ? " (core dumped)" : "");
    EXPECT_EQ(Exit->Status, 1);

    const std::string Err = App.Stderr();
    ASSERT_FALSE(Err.empty());
    EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << "stderr: " << Err;
    EXPECT_EQ(Err.back(), '\n');
    if (!GetParam().BogusDisplay) {
        EXPECT_NE(Err.find("aucun affichage graphique"), std::string::npos) << "stderr: " << Err;
    }
    // The program's own French words, not the toolkit's English ones.
    const bool AboutTheDisplay = Err.find("affichage") != std::string::npos ||
                                 Err.find("\xC3\xA9"
                                          "cran") != std::string::npos ||
                                 Err.find("DISPLAY") != std::string::npos;
    EXPECT_TRUE(AboutTheDisplay) << "stderr: " << Err;
    EXPECT_EQ(Err.find("could not connect"), std::string::npos) << "stderr: " << Err;
}

INSTANTIATE_TEST_SUITE_P(Cases, WithoutDisplay,
                         testing::Values(NoDisplayCase{"NoDisplayVariable", false},
                                         NoDisplayCase{"DisplayThatDoesNotExist", true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Two runs seed their targets from the time of day: the first two targets (red and blue in
// mode A) of one run are those of another only by a chance of about one in 10^10.
TEST(Startup, TwoRunsShowDifferentTargets) {
    std::vector<std::pair<Target, Target>> Firsts;
    for (int Run = 0; Run < 2; ++Run) {
        PivoletteSession S;
        S.X().Type(XK_a);
        const FieldState F = S.WaitFor([](const FieldState& F) { return F.Red && F.Blue; });
        ASSERT_TRUE(F.Red && F.Blue) << "typing A showed no red and blue targets";
        Firsts.emplace_back(*F.Red, *F.Blue);
    }
    EXPECT_FALSE(Firsts[0] == Firsts[1])
        << "both runs started with targets at (" << Firsts[0].first.X << ", "
        << Firsts[0].first.Y << ") and (" << Firsts[0].second.X << ", " << Firsts[0].second.Y
        << ")";
}

namespace {
struct ManagerCase {
    const char* Name;
    const char* Program;                // what must be installed
    std::vector<std::string> CommandLine; // how a session starts it
};
void PrintTo(const ManagerCase& C, std::ostream* Out) {
    *Out << C.Name;
}
} // namespace

class UnderWindowManager : public testing::TestWithParam<ManagerCase> {};

// The outer frame, title bar included, is what sits in the middle of the screen.
TEST_P(UnderWindowManager, TheFrameIsCentredOnTheScreen) {
    const ManagerCase& M = GetParam();
    for (const char* Needed : {M.Program, M.CommandLine.front().c_str()})
        if (!FindProgram(Needed))
            GTEST_SKIP() << Needed << " is not installed (tools/deps.sh test installs it)";
    Desktop D;
    D.Screen = {1280, 1024, 0};
    D.WindowManager = M.CommandLine.front();
    D.WindowManagerArguments.assign(M.CommandLine.begin() + 1, M.CommandLine.end());
    PivoletteSession S(D);

    const XWindow Main = S.MainWindow();
    std::optional<std::array<long, 4>> Extents;
    std::optional<Box> Frame, Client;
    const auto Centred = [&] {
        Extents = S.X().FrameExtents(Main);
        Frame = S.X().Geometry(S.X().FrameOf(Main));
        Client = S.X().Geometry(Main);
        return Extents && Frame && Client &&
               std::abs(2 * Frame->Left + Frame->Width() - S.Screen().Width()) <= 1 &&
               std::abs(2 * Frame->Top + Frame->Height() - S.Screen().Height()) <= 1;
    };
    PollUntil(Centred, 5s);
    ASSERT_TRUE(Extents) << "the window manager set no _NET_FRAME_EXTENTS";
    ASSERT_TRUE(Frame && Client);
    const auto [Left, Right, Top, Bottom] = *Extents;
    EXPECT_GT(Top, 0) << "no title bar";
    EXPECT_EQ(Client->Width(), 400);
    EXPECT_EQ(Client->Height(), 400);
    // The frame window holds the client with the extents around it.
    EXPECT_EQ(Frame->Width(), Left + 400 + Right);
    EXPECT_EQ(Frame->Height(), Top + 400 + Bottom);
    EXPECT_EQ(Client->Left - Frame->Left, Left);
    EXPECT_EQ(Client->Top - Frame->Top, Top);
    EXPECT_EQ(Frame->Left, (S.Screen().Width() - Frame->Width()) / 2)
        << "frame at (" << Frame->Left << ", " << Frame->Top << ") size " << Frame->Width() << " x "
        << Frame->Height();
    EXPECT_EQ(Frame->Top, (S.Screen().Height() - Frame->Height()) / 2)
        << "frame at (" << Frame->Left << ", " << Frame->Top << ") size " << Frame->Width() << " x "
        << Frame->Height();
}

INSTANTIATE_TEST_SUITE_P(
    Debian, UnderWindowManager,
    testing::Values(ManagerCase{"Openbox", "openbox", {"openbox", "--sm-disable"}},
                    // Its settings come through D-Bus, as in the desktop it belongs to.
                    ManagerCase{"Xfwm4",
                                "xfwm4",
                                {"dbus-run-session", "--", "xfwm4", "--compositor=off",
                                 "--sm-client-disable"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

namespace {
// A private Wayland display: weston with no screen of its own.
class WaylandDisplay {
public:
    explicit WaylandDisplay(const std::string& RuntimeDir) {
        const auto Weston = FindProgram("weston");
        if (!Weston)
            return;
        Socket = "pivolette-e2e-" + std::to_string(getpid());
        Server = std::make_unique<ChildProcess>(
            *Weston,
            std::vector<std::string>{"--backend=headless-backend.so", "--socket=" + Socket,
                                     "--idle-time=0"},
            ChildProcess::Environment({{"XDG_RUNTIME_DIR", RuntimeDir}},
                                      {"DISPLAY", "WAYLAND_DISPLAY"}));
        const auto Path = std::filesystem::path(RuntimeDir) / Socket;
        if (!PollUntil([&] { return std::filesystem::exists(Path) || !Server->Running(); }, 10s) ||
            !Server->Running())
            throw std::runtime_error("weston did not start: " + Server->Stderr());
    }
    bool Present() const { return Server != nullptr; }
    const std::string& Name() const { return Socket; }

private:
    std::string Socket;
    std::unique_ptr<ChildProcess> Server;
};

// The program copied beside a qt.conf whose plugin directory holds only the platform plugins
// named, as on a system where the others' packages are not installed.
class WithPlatformPlugins {
public:
    explicit WithPlatformPlugins(const std::vector<std::string>& Plugins) {
        std::filesystem::create_directories(Dir.Path + "/plugins/platforms");
        for (const auto& Name : Plugins)
            std::filesystem::create_symlink(std::string(QT_PLATFORM_PLUGINS) + "/" + Name,
                                            Dir.Path + "/plugins/platforms/" + Name);
        std::filesystem::copy_file(ProgramPath(), Binary());
        std::ofstream(Dir.Path + "/qt.conf") << "[Paths]\nPlugins = " << Dir.Path << "/plugins\n";
    }
    std::string Binary() const { return Dir.Path + "/pivolette"; }
    const std::string& RuntimeDir() const { return Dir.Path; }

private:
    PrivateDirectory Dir;
};

struct Outcome {
    ChildProcess::Exit Exit;
    std::string Stderr;
};

std::optional<Outcome> RunUntilExit(const std::string& Binary, const ChildProcess::Env& Env) {
    ChildProcess App(Binary, {}, Env);
    const auto Exit = App.WaitExit(15s);
    if (!Exit)
        return std::nullopt;
    return Outcome{*Exit, App.Stderr()};
}
} // namespace

struct MissingPluginCase {
    const char* Name;
    bool Wayland; // a Wayland session without X; otherwise an X session
    std::vector<std::string> Installed;
    const char* Plugin;
    const char* Package;
};
void PrintTo(const MissingPluginCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class MissingPlugin : public testing::TestWithParam<MissingPluginCase> {};

// A display is there but the toolkit's plugin for it is not: the line names both, so the
// user knows which package to install.
TEST_P(MissingPlugin, NamesThePluginAndItsPackage) {
    const MissingPluginCase& C = GetParam();
    WithPlatformPlugins Program(C.Installed);
    std::optional<WaylandDisplay> Wayland;
    std::optional<VirtualScreen> Screen;
    ChildProcess::Env Env;
    if (C.Wayland) {
        Wayland.emplace(Program.RuntimeDir());
        if (!Wayland->Present())
            GTEST_SKIP() << "weston is not installed (tools/deps.sh test installs it)";
        Env = ChildProcess::Environment({{"WAYLAND_DISPLAY", Wayland->Name()},
                                         {"XDG_SESSION_TYPE", "wayland"},
                                         {"XDG_RUNTIME_DIR", Program.RuntimeDir()}},
                                        {"DISPLAY", "QT_QPA_PLATFORM"});
    } else {
        Screen.emplace();
        Env = ChildProcess::Environment(
            {{"DISPLAY", Screen->Name()}, {"XDG_RUNTIME_DIR", Program.RuntimeDir()}},
            {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"});
    }
    const auto Ran = RunUntilExit(Program.Binary(), Env);
    ASSERT_TRUE(Ran) << "still running without its platform plugin";
    EXPECT_FALSE(Ran->Exit.Signalled) << "killed by signal " << Ran->Exit.Status;
    EXPECT_EQ(Ran->Exit.Status, 1);
    const std::string& Err = Ran->Stderr;
    EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << "stderr: " << Err;
    EXPECT_NE(Err.find(C.Plugin), std::string::npos)
        << "the plugin is not named: " << Err;
    EXPECT_NE(Err.find(C.Package), std::string::npos) << "the package is not named: " << Err;
    EXPECT_EQ(Err.find("aucun affichage"), std::string::npos)
        << "blames a missing display: " << Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingPlugin,
    testing::Values(MissingPluginCase{"WaylandWithoutQtWayland", true, {"libqxcb.so"}, "wayland",
                                      "qt6-wayland"},
                    // Debian ships the X11 plugin with the toolkit's GUI library itself.
                    MissingPluginCase{"X11WithoutXcb", false, {}, "xcb", "libqt6gui6"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// In a Wayland session that also offers X (XWayland), the program goes through X, where it
// can place its window; the Wayland display here is real, so a native start would succeed
// and the window would never show on the X screen.
TEST(Startup, PrefersXWhereWaylandAlsoOffersIt) {
    PrivateDirectory RuntimeDir;
    WaylandDisplay Wayland(RuntimeDir.Path);
    if (!Wayland.Present())
        GTEST_SKIP() << "weston is not installed (tools/deps.sh test installs it)";
    Desktop D;
    D.Environment = {{"WAYLAND_DISPLAY", Wayland.Name()},
                     {"XDG_SESSION_TYPE", "wayland"},
                     {"XDG_RUNTIME_DIR", RuntimeDir.Path}};
    PivoletteSession S(D);
    EXPECT_EQ(S.ClientOnScreen().Width(), 400);
}
