#include "CopiedReport.h"
#include "WindowCases.h"
#include "WineDesktop.h"

#include <X11/keysym.h>
#include <algorithm>
#include <gtest/gtest.h>

TEST(Startup, OpensTheCentredFieldWithTheInstructionsAndNoButton) {
    WineSession S;

    EXPECT_EQ(S.X().TitleOf(S.MainWindow()), "Pivolette");
    EXPECT_EQ(S.MessageBoxes().size(), 0u);
    // The outer frame is centred on the screen.
    const Box Frame = S.FrameOnScreen();
    XWindow Root = S.X().RootWindow();
    const auto Screen = S.X().Geometry(Root);
    ASSERT_TRUE(Screen);
    EXPECT_EQ(Frame.Left, (Screen->Width() - Frame.Width()) / 2);
    EXPECT_EQ(Frame.Top, (Screen->Height() - Frame.Height()) / 2);

    Picture Field;
    PollUntil(
        [&] {
            Field = S.Field();
            return PivoletteSession::CheckTextBlock(Field, PivoletteSession::Instructions, 20)
                .empty();
        },
        10s);
    EXPECT_EQ(PivoletteSession::CheckTextBlock(Field, PivoletteSession::Instructions, 20), "");
    EXPECT_TRUE(PivoletteSession::ButtonArea(Field).Empty())
        << "something is drawn where the copy button goes";

    // The client area is exactly the white 400 x 400 surface: white to its edges, the frame
    // just beyond them on every side.
    const Box C = S.ClientOnScreen();
    const Picture Around = S.X().Grab(Box{C.Left - 1, C.Top - 1, C.Right + 1, C.Bottom + 1});
    for (int I = 0; I < ClientSize; I += 7) {
        EXPECT_EQ(Around.At(1 + I, 1), White) << "top edge at " << I;
        EXPECT_EQ(Around.At(1 + I, ClientSize), White) << "bottom edge at " << I;
        EXPECT_EQ(Around.At(1, 1 + I), White) << "left edge at " << I;
        EXPECT_EQ(Around.At(ClientSize, 1 + I), White) << "right edge at " << I;
        EXPECT_NE(Around.At(1 + I, 0), White) << "above the top edge at " << I;
        EXPECT_NE(Around.At(1 + I, ClientSize + 1), White) << "below the bottom edge at " << I;
        EXPECT_NE(Around.At(0, 1 + I), White) << "left of the left edge at " << I;
        EXPECT_NE(Around.At(ClientSize + 1, 1 + I), White) << "right of the right edge at " << I;
    }

    // The title bar starts with the program's own small icon, a red target, not the
    // system's application icon.
    const Picture IconCorner = S.X().Grab(Box{Frame.Left, Frame.Top, Frame.Left + 24, C.Top - 1});
    EXPECT_GT(IconCorner.Count(TargetRed), 20) << "no program icon on the title bar";
}

// Without a display no window can be made: one French line on stderr and status 1, as the
// Linux build says it.
TEST(Startup, WithoutADisplaySaysSoInOneFrenchLineAndExitsWithStatus1) {
    const auto App = WineDesktop::Get().StartWithoutDisplay(WineDesktop::ProgramUnderTest());
    const auto Exit = App->WaitExit(120s);
    ASSERT_TRUE(Exit.has_value()) << "still running without a display";
    EXPECT_FALSE(Exit->Signalled) << "killed by signal " << Exit->Status;
    EXPECT_EQ(Exit->Status, 1);
    const std::string Err = App->Stderr();
    ASSERT_FALSE(Err.empty());
    EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << "stderr: " << Err;
    EXPECT_EQ(Err.back(), '\n');
    EXPECT_NE(Err.find("aucun affichage graphique"), std::string::npos) << "stderr: " << Err;
}

// Under a French locale the report's rate is written with a comma, the system's decimal
// separator there (its digit grouping is a space). A whole number of targets a minute shows
// no separator, so series are played until one shows tenths, as nine in ten do.
TEST(Locale, UnderAFrenchLocaleTheRateIsWrittenWithADecimalComma) {
    WineSession S(std::nullopt, "fr_FR.UTF-8");
    std::string Rate;
    for (int Series = 0; Series < 6 && Rate.find_first_of(".,") == std::string::npos; ++Series) {
        S.X().Type(XK_r);
        ASSERT_TRUE(HitCentres(S, 20));
        ASSERT_TRUE(S.ReportShown());
        const auto Copy = S.CopyWithButton();
        ASSERT_TRUE(Copy) << "the copy button put nothing on the clipboard";
        std::string Why;
        const auto Report = ParseCopiedReport(*Copy, Why);
        ASSERT_TRUE(Report) << Why;
        Rate = Report->Rate;
    }
    EXPECT_NE(Rate.find(','), std::string::npos) << "the rate reads " << Rate;
    EXPECT_EQ(Rate.find('.'), std::string::npos) << "the rate reads " << Rate;
}
