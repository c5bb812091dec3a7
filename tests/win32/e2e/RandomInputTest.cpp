#include "WineDesktop.h"

#include <X11/keysym.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <random>

namespace {
// Every key of a US keyboard a person may hit, and the keys the program knows. F10 is left
// out: like Alt+Space, it opens the window menu.
std::vector<unsigned long> AnyKeys() {
    std::vector<unsigned long> Keys;
    for (unsigned long C = 0x20; C <= 0x7E; ++C)
        Keys.push_back(C);
    for (const unsigned long K :
         {XK_Return, XK_KP_Enter, XK_Tab, XK_Escape, XK_BackSpace, XK_Delete, XK_Left, XK_Right,
          XK_Up, XK_Down, XK_Home, XK_F1, XK_F5, XK_F12})
        Keys.push_back(K);
    return Keys;
}

// The window menu belongs to the system, as the title bar's buttons do: after Alt+Space, M
// and a click move the window away from where the test looks, and C ends the program. Space
// drawn with Alt is typed without it.
bool OpensWindowMenu(unsigned long Modifier, unsigned long Key) {
    return Modifier == XK_Alt_L && Key == XK_space;
}
} // namespace

// Keys with and without modifiers, every button pressed and released inside and outside the
// window, double clicks and copy clicks, in bursts; after each the program still answers,
// and at the end it has not crashed.
TEST(RandomInput, NeitherCrashesNorHangs) {
    const std::uint32_t TheSeed = RandomSeed();
    std::cout << "seed " << TheSeed << " (PIVOLETTE_E2E_SEED=" << TheSeed << " repeats this run)\n";
    RecordProperty("Seed", static_cast<int>(TheSeed));
    std::mt19937 Rng(TheSeed);
    const auto Below = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(Rng); };
    // On the field, left, right and below it, but not on the title bar above it: its
    // buttons are the system's, and one of them ends the program.
    const auto Anywhere = [&] { return std::pair{Below(560) - 80, Below(480)}; };
    const std::vector<unsigned long> Keys = AnyKeys();
    const std::vector<unsigned long> Modifiers = {XK_Shift_L, XK_Control_L, XK_Alt_L};
    const std::vector<unsigned> Buttons = {1, 2, 3, 4, 5, 8, 9};

    WineSession S;
    std::vector<unsigned> Held;
    int Boxes = 0;
    for (int Burst = 0; Burst < 12; ++Burst) {
        for (int Action = 0; Action < 25; ++Action) {
            switch (Below(8)) {
            case 0:
            case 1: {
                bool Modified = Below(4) == 0;
                const unsigned long Modifier = Modifiers[static_cast<std::size_t>(Below(3))];
                const unsigned long Key =
                    Keys[static_cast<std::size_t>(Below(static_cast<int>(Keys.size())))];
                Modified = Modified && !OpensWindowMenu(Modifier, Key);
                if (Modified)
                    S.X().Key(Modifier, true);
                S.X().Type(Key);
                if (Modified)
                    S.X().Key(Modifier, false);
                break;
            }
            case 2:
                S.X().Type(std::vector<unsigned long>{XK_r, XK_R, XK_a, XK_A}[Below(4)]);
                break;
            case 3: {
                const auto [X, Y] = Anywhere();
                const unsigned B =
                    Buttons[static_cast<std::size_t>(Below(static_cast<int>(Buttons.size())))];
                S.MoveTo(X, Y);
                S.X().Button(B, true);
                Held.push_back(B);
                break;
            }
            case 4:
                if (!Held.empty()) {
                    const auto [X, Y] = Anywhere();
                    S.MoveTo(X, Y);
                    S.X().Button(Held.back(), false);
                    Held.pop_back();
                }
                break;
            case 5: {
                const auto [X, Y] = Anywhere();
                S.Click(X, Y,
                        Buttons[static_cast<std::size_t>(Below(static_cast<int>(Buttons.size())))]);
                break;
            }
            case 6: {
                const auto [X, Y] = Anywhere();
                S.Click(X, Y);
                S.Click(X, Y);
                break;
            }
            default:
                S.ClickCopyButton();
                break;
            }
        }
        for (const unsigned B : Held)
            S.X().Button(B, false);
        Held.clear();
        ASSERT_TRUE(S.Responsive())
            << "after burst " << Burst << " (seed " << TheSeed << "): " << S.Program().State();
        if (Burst % 4 == 3) {
            ASSERT_TRUE(S.Wine().Answers("Pivolette"))
                << "hung after burst " << Burst << " (seed " << TheSeed << ")";
        }
        // Clicks outside may land on a box the program opened; none is expected, but a
        // person would close it and go on.
        for (int Attempt = 0; Attempt < 5 && !S.MessageBoxes().empty(); ++Attempt) {
            ++Boxes;
            S.X().Focus(S.MessageBoxes().front());
            S.X().Type(XK_Return);
            PollUntil([&] { return S.MessageBoxes().empty(); }, 5s);
        }
        S.X().Focus(S.MainWindow());
    }
    EXPECT_EQ(Boxes, 0) << "message boxes opened (seed " << TheSeed << ")";
    const FieldState End = S.Settle();
    EXPECT_LE(End.RedRegions, 1) << "seed " << TheSeed;
    EXPECT_TRUE(S.Program().Running());
    EXPECT_EQ(S.Program().Stderr().find("Unhandled"), std::string::npos) << S.Program().Stderr();
}
