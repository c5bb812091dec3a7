#include "Fixture.h"
#include "ShownPixels.h"
#include "TargetPixels.h"

#include "core/Scoring.h"
#include "tests/shared/ExpectedScore.h"

#include <algorithm>
#include <string>

namespace {

RECT ClientBoundsOf(HWND Child) {
    RECT Bounds{};
    GetWindowRect(Child, &Bounds);
    MapWindowPoints(HWND_DESKTOP, GetParent(Child), reinterpret_cast<POINT*>(&Bounds), 2);
    return Bounds;
}

std::string WindowText(HWND Window) {
    char Text[256] = {};
    GetWindowTextA(Window, Text, sizeof Text);
    return Text;
}

} // namespace

TEST_F(Win32WindowTest, StartsWithTheInstructionsCentredOnAWhiteField) {
    RECT Client{};
    ASSERT_TRUE(GetClientRect(Form(), &Client));
    EXPECT_EQ(Client.right, ClientSize);
    EXPECT_EQ(Client.bottom, ClientSize);
    EXPECT_EQ(WindowText(Form()), "Pivolette");

    const auto Style = static_cast<DWORD>(GetWindowLongPtrW(Form(), GWL_STYLE));
    EXPECT_EQ(Style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(Style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0U);

    // The outer frame centred on the screen.
    RECT Frame{};
    GetWindowRect(Form(), &Frame);
    EXPECT_EQ(Frame.left,
              std::max(0L, (GetSystemMetrics(SM_CXSCREEN) - (Frame.right - Frame.left)) / 2));
    EXPECT_EQ(Frame.top,
              std::max(0L, (GetSystemMetrics(SM_CYSCREEN) - (Frame.bottom - Frame.top)) / 2));

    EXPECT_TRUE(Window->Label1.Visible());
    EXPECT_EQ(Window->Label1.Height(), InstructionsHeight);
    EXPECT_EQ(Window->Label1.Top(), InstructionsTop);
    EXPECT_EQ(Window->Label1.Left(), 200 - Window->Label1.Width() / 2);
    EXPECT_GT(Window->Label1.Width(), 250);
    EXPECT_EQ(std::count(Window->Label1.Caption().begin(), Window->Label1.Caption().end(), '\r'),
              InstructionsLineBreaks);
    EXPECT_FALSE(Window->StatLabel.Visible());

    // The button: a real push button, the only tab stop, hidden until a report is shown.
    char Class[32] = {};
    GetClassNameA(Button(), Class, sizeof Class);
    EXPECT_STREQ(Class, "Button");
    EXPECT_EQ(WindowText(Button()), "Copier stats");
    EXPECT_TRUE(GetWindowLongPtrW(Button(), GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(IsWindowVisible(Button()));
    const RECT Bounds = ClientBoundsOf(Button());
    EXPECT_EQ(Bounds.left, CopyButtonBounds.Left);
    EXPECT_EQ(Bounds.top, CopyButtonBounds.Top);
    EXPECT_EQ(Bounds.right - Bounds.left, CopyButtonBounds.Width);
    EXPECT_EQ(Bounds.bottom - Bounds.top, CopyButtonBounds.Height);

    EXPECT_FALSE(Window->Running);
    const TBitmap& Surface = *Window->Surface;
    ExpectField([&Surface](int X, int Y) { return Surface.Pixel(X, Y); }, GdiTargetPicture, {});
}

TEST_F(Win32WindowTest, TheInstructionsArePaintedOnTheirWhiteLabel) {
    Pump();
    const TShownPixels Shown(Form());
    const int Left = Window->Label1.Left();
    const int Top = Window->Label1.Top();
    int Text = 0;
    for (int Y = Top; Y < Top + InstructionsHeight; ++Y) {
        for (int X = Left; X < Left + Window->Label1.Width(); ++X) {
            Text += Shown(X, Y) != clWhite ? 1 : 0;
        }
    }
    EXPECT_GT(Text, 500) << "no text on the label";
    // Left-aligned: the first line's text starts at the label's left edge.
    bool InkInFirstColumns = false;
    for (int Y = Top; Y < Top + 20; ++Y) {
        for (int X = Left; X < Left + 4; ++X) {
            InkInFirstColumns = InkInFirstColumns || Shown(X, Y) != clWhite;
        }
    }
    EXPECT_TRUE(InkInFirstColumns);
    EXPECT_EQ(Shown(5, 5), clWhite);
}

TEST_F(Win32WindowTest, AKeyPressIsTranslatedIntoItsCharacter) {
    QueueTargets({{100, 100}, {200, 200}});
    // The key A without Shift: keyboard translation gives 'a'.
    Post(Form(), WM_KEYDOWN, 'A', 1);
    Post(Form(), WM_KEYUP, 'A', 1 | (1U << 30) | (1U << 31));
    EXPECT_TRUE(Window->Running);
    EXPECT_EQ(Window->Mode, tmAnticipation);
}

TEST_F(Win32WindowTest, AReleaseIsScoredAgainstTheMostRecentPress) {
    QueueTargets({{100, 60}, {200, 200}, {300, 300}});
    // A press before the series counts for the first release (above the instructions,
    // which would keep it).
    Press({105, 60});
    Release({105, 60});
    Type('r');
    Release({390, 390});
    ASSERT_EQ(Samples(), 1U);
    EXPECT_DOUBLE_EQ((*Window->Stats)[0].Precision, ScoreClick(100, 60, 105, 60).Precision);
    EXPECT_TRUE((*Window->Stats)[0].Hit);
    Press({10, 10}, pbRight);
    Press({200, 221}, pbMiddle);
    Release({200, 200}, pbMiddle);
    ASSERT_EQ(Samples(), 2U);
    EXPECT_FALSE((*Window->Stats)[1].Hit);
    EXPECT_DOUBLE_EQ((*Window->Stats)[1].Precision, ScoreClick(200, 200, 200, 221).Precision);
}

class Win32ButtonTest : public Win32WindowTest, public testing::WithParamInterface<TReleaseCase> {
protected:
    // Whatever the button, no capture outlives its release.
    void TearDown() override {
        EXPECT_EQ(GetCapture(), nullptr);
        Win32WindowTest::TearDown();
    }
};

#define SHARED_BUTTON_TEST Win32ButtonTest
#include "tests/shared/ButtonWindowTests.inc"
#undef SHARED_BUTTON_TEST

class Win32HeldButtonTest : public Win32WindowTest,
                            public testing::WithParamInterface<THeldButtonCase> {};

TEST_P(Win32HeldButtonTest, ALeftClickOutsideTheWindowIsNotTheWindows) {
    const THeldButtonCase& Case = GetParam();
    QueueTargets({{CaseTargetX, CaseTargetY}, {200, 200}});
    Type('r');
    Press({CaseTargetX, CaseTargetY}, Case.Held);
    // Without a capture, the left click at (OutsideX, OutsideY) goes to whatever
    // window lies there, not to this one.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Samples(), 0U);
    // The held button's own release over the window scores its press.
    Release({150, 150}, Case.Held);
    ASSERT_EQ(Samples(), 1U);
    EXPECT_EQ((*Window->Stats)[0].Precision, 10000.0);
    EXPECT_TRUE((*Window->Stats)[0].Hit);
}

INSTANTIATE_TEST_SUITE_P(Buttons, Win32HeldButtonTest, testing::ValuesIn(HeldButtonCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Win32WindowTest, ALeftPressCapturesTheMouseUntilItsRelease) {
    Press({50, 50});
    EXPECT_EQ(GetCapture(), Form());
    Release({450, 50});
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Win32WindowTest, BothClicksOfADoubleClickCount) {
    // No double-click message is ever made for the window: the second press of a
    // double click arrives as an ordinary press.
    EXPECT_EQ(GetClassLongPtrW(Form(), GCL_STYLE) & CS_DBLCLKS, 0U);
    QueueTargets({{100, 100}, {200, 200}, {300, 300}});
    Type('r');
    ClickAt({100, 100}, 90);
    ClickAt({100, 100}, 90);
    EXPECT_EQ(Samples(), 2U);
    EXPECT_EQ(Window->DownX, 100);
}

TEST_F(Win32WindowTest, TheTwentiethReleaseEndsTheSeriesOnAWhiteField) {
    QueueTargets({{100, 100}});
    Type('r');
    for (int Click = 0; Click < 20; ++Click) {
        ClickAt({Window->CurX, Window->CurY}, 250);
    }
    EXPECT_FALSE(Window->Running);
    EXPECT_EQ(Window->Stats, nullptr);
    const TBitmap& Surface = *Window->Surface;
    ExpectField([&Surface](int X, int Y) { return Surface.Pixel(X, Y); }, GdiTargetPicture, {});
    // A release after the end is not scored, and a new series can start.
    Release({0, 0});
    EXPECT_FALSE(Window->Running);
    Type('a');
    EXPECT_TRUE(Window->Running);
    EXPECT_EQ(Window->Mode, tmAnticipation);
    EXPECT_FALSE(Window->StatLabel.Visible());
    EXPECT_FALSE(IsWindowVisible(Button()));
}

#define SHARED_WINDOW_TEST Win32WindowTest
#include "tests/shared/SeriesWindowTests.inc"
#undef SHARED_WINDOW_TEST

// Not in an unnamed namespace: the tests derive from it.
class Win32FieldTest : public Win32WindowTest {
protected:
    // The field as the window drew it.
    void ExpectShown(const std::vector<TDrawnTarget>& Targets) {
        const TBitmap& Surface = *Window->Surface;
        ExpectField([&Surface](int X, int Y) { return Surface.Pixel(X, Y); }, GdiTargetPicture,
                    Targets);
    }
};

#define SHARED_FIELD_TEST Win32FieldTest
#include "tests/shared/FieldWindowTests.inc"
#undef SHARED_FIELD_TEST
