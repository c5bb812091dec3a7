/*
 * Checks what a user meets right after launch: the centred window with its instructions, its class
 * and icon, and the message when there is no display. The first two tests look at the window
 * through a PivoletteSession. The parameterised one starts the program directly as a ChildProcess
 * with an edited environment, and judges it by its exit status and standard error.
 */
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
    // On a 1024 x 768 screen this puts the corner at (312, 184).
    EXPECT_EQ(Client.Left, (S.Screen().Width() - 400) / 2);
    EXPECT_EQ(Client.Top, (S.Screen().Height() - 400) / 2);

    Picture Field;
    // The text may not be painted yet when the window appears, so the field is grabbed again until
    // the check has no complaint. The last grab stays in Field, and the checks below say what was
    // wrong with it if time ran out.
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
    // The icon may come in several sizes; one of 32 x 32 is enough.
    EXPECT_NE(std::find(Icons.begin(), Icons.end(), std::pair<long, long>{32, 32}), Icons.end())
        << "no 32 x 32 picture in the window's icon";
}

namespace {
struct NoDisplayCase {
    const char* Name;
    bool BogusDisplay; // DISPLAY names a server that does not exist; otherwise no DISPLAY at all
};
// GoogleTest finds this overload through the argument's namespace and prints the name instead of
// the struct's bytes.
void PrintTo(const NoDisplayCase& C, std::ostream* Out) {
    *Out << C.Name;
}

std::string UnusedDisplay() {
    // Either file marks a number as taken, so the first one from 917 up that has neither is used.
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
    // Removed in both cases: with one of these inherited, Qt could pick a platform other than X
    // and start without the display.
    std::vector<std::string> Unset{"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    if (!GetParam().BogusDisplay)
        Unset.push_back("DISPLAY");
    // A fresh runtime directory holds no Wayland socket to connect to, and the process id keeps
    // parallel runs apart. It is open to its owner alone because Qt can warn about other
    // permissions, which would add to the single line expected below.
    const auto RuntimeDir =
        std::filesystem::temp_directory_path() / ("pivolette-e2e-" + std::to_string(getpid()));
    std::filesystem::create_directories(RuntimeDir);
    std::filesystem::permissions(RuntimeDir, std::filesystem::perms::owner_all);
    Set["XDG_RUNTIME_DIR"] = RuntimeDir.string();

    ChildProcess App(ProgramPath(), {}, ChildProcess::Environment(Set, Unset));
    const auto Exit = App.WaitExit(15s);
    // Removed before the assertion, which leaves the test at once when it fails.
    std::filesystem::remove_all(RuntimeDir);
    ASSERT_TRUE(Exit.has_value()) << "still running without a display";
    EXPECT_FALSE(Exit->Signalled) << "killed by signal " << Exit->Status
                                  << (Exit->CoreDumped ? " (core dumped)" : "");
    EXPECT_EQ(Exit->Status, 1);

    const std::string Err = App.Stderr();
    ASSERT_FALSE(Err.empty());
    // One newline in all, and as the last character: exactly one complete line.
    EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << "stderr: " << Err;
    EXPECT_EQ(Err.back(), '\n');
    // The program's own French words, not the toolkit's English ones.
    const bool AboutTheDisplay = Err.find("affichage") != std::string::npos ||
                                 Err.find("\xC3\xA9"
                                          "cran") != std::string::npos ||
                                 Err.find("DISPLAY") != std::string::npos;
    // The literal above is in two pieces because a hex escape would swallow the c of "cran",
    // itself a hex digit.
    EXPECT_TRUE(AboutTheDisplay) << "stderr: " << Err;
    EXPECT_EQ(Err.find("could not connect"), std::string::npos) << "stderr: " << Err;
}

INSTANTIATE_TEST_SUITE_P(Cases, WithoutDisplay,
                         testing::Values(NoDisplayCase{"NoDisplayVariable", false},
                                         NoDisplayCase{"DisplayThatDoesNotExist", true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

