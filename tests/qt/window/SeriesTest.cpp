/*
 * Drives the main window through whole series using the fixture's fake clock and queued target
 * centres. A typed r or a starts a series; a scored release adds a sample for the latest press,
 * makes the next target the current one and draws the field; the twentieth ends the series, drops
 * Stats and shows the report. The checks read the window's own fields and the pixels of its
 * Surface. Tests shared through .inc files are compiled here against these fixtures by way of
 * macros.
 */
#include "Fixture.h"
#include "TargetPixels.h"

#include "tests/PrintCase.h"
#include "tests/shared/ExpectedScore.h"
#include "tests/shared/InstructionLines.h"
#include "tests/shared/MouseCases.h"
#include "tests/shared/WindowCases.h"

namespace {

// The square is 40 px a side, with its left and top edges in and its right and bottom edges out:
// around 100 it covers 80 to 119.
bool InSquare(int X, int Y, TPoint Centre) {
    return X >= Centre.X - 20 && X < Centre.X + 20 && Y >= Centre.Y - 20 && Y < Centre.Y + 20;
}

// Every pixel of the field outside the given squares.
void ExpectWhiteOutside(const TBitmap& Surface, const std::vector<TPoint>& Squares) {
    // Strays are counted first so that a bad field gives one failure with a total. With no squares
    // given, the whole surface has to be white.
    int Stray = 0;
    for (int Y = 0; Y < Surface.Height(); ++Y) {
        for (int X = 0; X < Surface.Width(); ++X) {
            bool Inside = false;
            for (const TPoint& Centre : Squares) {
                Inside = Inside || InSquare(X, Y, Centre);
            }
            if (!Inside && Surface.Pixel(X, Y) != clWhite) {
                ++Stray;
            }
        }
    }
    EXPECT_EQ(Stray, 0) << "non-white pixels outside the target squares";
}

// The edges are inclusive. They start inside out, so the first pixel found sets all four; if none
// is found, Right stays at -1.
struct TBox {
    int Left = 1 << 30;
    int Top = 1 << 30;
    int Right = -1;
    int Bottom = -1;
};

// Looks 5 px beyond the target's square on each side, so that an outline drawn too large shows up
// in the box: around 100 it scans 75 to 124. Points off the 400 px field are skipped.
TBox NonWhiteBox(const TBitmap& Surface, TPoint Centre) {
    TBox Box;
    for (int Y = Centre.Y - 25; Y < Centre.Y + 25; ++Y) {
        for (int X = Centre.X - 25; X < Centre.X + 25; ++X) {
            if (X >= 0 && Y >= 0 && X < 400 && Y < 400 && Surface.Pixel(X, Y) != clWhite) {
                Box = {std::min(Box.Left, X), std::min(Box.Top, Y), std::max(Box.Right, X),
                       std::max(Box.Bottom, Y)};
            }
        }
    }
    return Box;
}

int CountColour(const TBitmap& Surface, TColor Colour) {
    int Count = 0;
    for (int Y = 0; Y < Surface.Height(); ++Y) {
        for (int X = 0; X < Surface.Width(); ++X) {
            Count += Surface.Pixel(X, Y) == Colour ? 1 : 0;
        }
    }
    return Count;
}

} // namespace

TEST_F(WindowTest, StartsWithTheInstructionsCentredOnAWhiteField) {
    EXPECT_EQ(Window->ClientWidth(), ClientSize);
    EXPECT_EQ(Window->ClientHeight(), ClientSize);
    EXPECT_EQ(Form()->windowTitle().toStdString(), "Pivolette");
    EXPECT_FALSE(Form()->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Equal limits mean the user cannot resize the window.
    EXPECT_EQ(Form()->minimumSize(), Form()->maximumSize());

    EXPECT_TRUE(Window->Label1.Visible());
    EXPECT_EQ(Window->Label1.Height(), InstructionsHeight);
    EXPECT_EQ(Window->Label1.Top(), InstructionsTop);
    EXPECT_EQ(Window->Label1.Left(), 200 - Window->Label1.Width() / 2);
    EXPECT_GT(Window->Label1.Width(), 250);
    EXPECT_EQ(Window->Label1.Caption(), InstructionText());

    EXPECT_FALSE(Window->StatLabel.Visible());
    EXPECT_FALSE(Window->CopyStats.Visible());
    EXPECT_EQ(Window->CopyStats.Left(), CopyButtonBounds.Left);
    EXPECT_EQ(Window->CopyStats.Top(), CopyButtonBounds.Top);
    EXPECT_EQ(Window->CopyStats.Width(), CopyButtonBounds.Width);
    EXPECT_EQ(Window->CopyStats.Height(), CopyButtonBounds.Height);

    EXPECT_FALSE(Window->Running);
    ExpectWhiteOutside(*Window->Surface, {});
}

TEST_F(WindowTest, TheRealGeneratorPlacesEachTargetXFirst) {
    // Takes away the fixture's queued source before the second window is made, so that its targets
    // come from the real generator.
    SetRandomSource(nullptr);
    TMain Real;
    Real.Show();
    QTest::keyClick(Real.Widget().Q, 'r');
    // The same seed again gives the draws the window had: x, then y, of the
    // first target, then of the following one.
    Randomize();
    std::vector<std::int32_t> Draws;
    for (int I = 0; I < 4; ++I) {
        // The leading :: is needed: inside the test, plain Random is the fixture's queued source.
        // Each centre is 25 plus a draw, so a draw of 0 puts the centre at 25 and the square's
        // edge at 5, still on the field.
        Draws.push_back(::Random(350));
    }
    ASSERT_NE(Draws[0], Draws[1]) << "this seed cannot tell x from y";
    EXPECT_EQ(Real.CurX, 25 + Draws[0]);
    EXPECT_EQ(Real.CurY, 25 + Draws[1]);
    EXPECT_EQ(Real.NextX, 25 + Draws[2]);
    EXPECT_EQ(Real.NextY, 25 + Draws[3]);
}

TEST_F(WindowTest, NonAsciiCharactersAreNotUpperCased) {
    // 0xE0 upper-cases to 0xC0 in Latin-1; neither is a mode key, and nothing may start.
    char Key = static_cast<char>(0xE1);
    // The handler takes the key by reference and upper-cases it in place, so the variable itself
    // shows the outcome: r comes back as R, while E1 comes back as it was.
    Window->FormKeyPress(Window.get(), Key);
    EXPECT_EQ(static_cast<unsigned char>(Key), 0xE1);
    EXPECT_FALSE(Window->Running);
    char Lower = 'r';
    Window->FormKeyPress(Window.get(), Lower);
    EXPECT_EQ(Lower, 'R');
    EXPECT_TRUE(Window->Running);
}

TEST_F(WindowTest, ReflexTargetIsARedDiscWithABlackOutlineInsideItsSquare) {
    QueueTargets({{100, 150}, {300, 300}});
    Type('r');
    const TBitmap& Surface = *Window->Surface;
    ExpectWhiteOutside(Surface, {{100, 150}});
    const TBox Box = NonWhiteBox(Surface, {100, 150});
    // The square around (100, 150) runs from 100 - 20 = 80 to 100 + 19 = 119 across and from 130
    // to 169 down; the disc's outline has to touch all four edges.
    EXPECT_EQ(Box.Left, 80);
    EXPECT_EQ(Box.Top, 130);
    EXPECT_EQ(Box.Right, 119);
    EXPECT_EQ(Box.Bottom, 169);
    EXPECT_EQ(Surface.Pixel(100, 150), clRed);
    EXPECT_EQ(Surface.Pixel(80, 150), clBlack);
    EXPECT_EQ(Surface.Pixel(119, 150), clBlack);
    EXPECT_EQ(Surface.Pixel(100, 130), clBlack);
    EXPECT_EQ(Surface.Pixel(80, 130), clWhite); // the square's corner lies outside the circle
    // The next target is already chosen, at (300, 300), but in this mode it is not shown.
    EXPECT_EQ(CountColour(Surface, LightBlue), 0);
}

TEST_F(WindowTest, EveryReleaseMovesToTheNextTargetAndBlanksTheOldOne) {
    QueueTargets({{100, 100}, {300, 300}, {50, 350}});
    Type('r');
    ClickAt({100, 100}, 400);
    EXPECT_EQ(Samples(), 1U);
    // The queue moves up by one: the second centre is now the current target and the third the
    // next one.
    EXPECT_EQ(Window->CurX, 300);
    EXPECT_EQ(Window->NextX, 50);
    ExpectWhiteOutside(*Window->Surface, {{300, 300}});
    EXPECT_EQ(Window->Surface->Pixel(300, 300), clRed);
}

TEST_F(WindowTest, AReleaseIsScoredAgainstTheMostRecentPress) {
    QueueTargets({{100, 100}, {200, 200}, {300, 300}});
    // A press before the series counts for the first release.
    Press({105, 100});
    Release({105, 100});
    Type('r');
    // No press falls between the r and this release, so the one at (105, 100) is scored, 5 px from
    // the first target. Where the release itself lands makes no difference.
    Release({390, 390});
    ASSERT_EQ(Samples(), 1U);
    EXPECT_EQ((*Window->Stats)[0].Precision, ExpectedPrecision(5, 0));
    EXPECT_TRUE((*Window->Stats)[0].Hit);
    // Of two presses, the later one; the release position never counts.
    Press({10, 10});
    // The second target is at (200, 200), so this press is 21 px below its centre and a miss,
    // though the button is then let go on the centre itself.
    Press({200, 221});
    Release({200, 200});
    EXPECT_FALSE((*Window->Stats)[1].Hit);
    EXPECT_EQ((*Window->Stats)[1].Precision, ExpectedPrecision(0, 21));
}

TEST_F(WindowTest, TheStoredPrecisionIsWorkedOutInTheExtendedFormat) {
    QueueTargets({{200, 200}, {300, 300}});
    Type('r');
    Press({201, 208});
    Release({201, 208});
    ASSERT_EQ(Samples(), 1U);
    // EXPECT_EQ allows no tolerance, unlike EXPECT_DOUBLE_EQ, so a difference in the last bit
    // fails the test. The press is 1 px right of the centre and 8 px below it.
    EXPECT_EQ((*Window->Stats)[0].Precision, ExpectedPrecision(1, 8));
    EXPECT_TRUE((*Window->Stats)[0].Hit);
}

// pbOther leaves the switch and is played by the back button, as one that is none of the three
// named. With no default label, compilers can warn when an enumerator is added and not handled.
Qt::MouseButton QtButtonOf(TPointerButton Button) {
    switch (Button) {
    case pbLeft:
        return Qt::LeftButton;
    case pbRight:
        return Qt::RightButton;
    case pbMiddle:
        return Qt::MiddleButton;
    case pbOther:
        break;
    }
    return Qt::BackButton;
}

// Adds overloads that take the shared tests' own button type. The using lines keep the inherited
// versions in reach, since a function declared here hides every base function of the same name.
class ButtonTest : public WindowTest, public testing::WithParamInterface<TReleaseCase> {
protected:
    using WindowTest::Press;
    using WindowTest::Release;
    void Press(TPoint At, TPointerButton Which) { WindowTest::Press(At, QtButtonOf(Which)); }
    void Release(TPoint At, TPointerButton Which) { WindowTest::Release(At, QtButtonOf(Which)); }
};

// The shared tests name their fixture through this macro. It is removed after the include so that
// it does not reach the code that follows.
#define SHARED_BUTTON_TEST ButtonTest
#include "tests/shared/ButtonWindowTests.inc"
#undef SHARED_BUTTON_TEST

class HeldButtonTest : public WindowTest, public testing::WithParamInterface<THeldButtonCase> {};

TEST_P(HeldButtonTest, ALeftClickOutsideTheWindowIsNotTheWindows) {
    const THeldButtonCase& Case = GetParam();
    QueueTargets({{CaseTargetX, CaseTargetY}, {200, 200}});
    Type('r');
    const Qt::MouseButton Held = QtButtonOf(Case.Held);
    QTest::mousePress(Form(), Held, Qt::NoModifier, QPoint(CaseTargetX, CaseTargetY));
    // The window system hands these to the window, since a button is held.
    const QPoint Outside(Case.OutsideX, Case.OutsideY);
    QTest::mousePress(Form(), Qt::LeftButton, Qt::NoModifier, Outside);
    QTest::mouseRelease(Form(), Qt::LeftButton, Qt::NoModifier, Outside);
    EXPECT_EQ(Samples(), 0U);
    // The outside press has not replaced the held button's press, which is the one to be scored.
    EXPECT_EQ(Window->DownX, CaseTargetX);
    EXPECT_EQ(Window->DownY, CaseTargetY);
    // The held button's own release over the window scores its press.
    QTest::mouseRelease(Form(), Held, Qt::NoModifier, QPoint(150, 150));
    ASSERT_EQ(Samples(), 1U);
    // Full marks although the release is at (150, 150), because the press was on the target's
    // centre.
    EXPECT_EQ((*Window->Stats)[0].Precision, 10000.0);
    EXPECT_TRUE((*Window->Stats)[0].Hit);
}

INSTANTIATE_TEST_SUITE_P(Buttons, HeldButtonTest, testing::ValuesIn(HeldButtonCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(WindowTest, ALeftPressCapturesTheMouseUntilItsRelease) {
    QueueTargets({{CaseTargetX, CaseTargetY}, {200, 200}, {300, 300}});
    Type('r');
    // While the left button is held, a right click outside is the window's.
    Press({CasePressX, CasePressY});
    QTest::mousePress(Form(), Qt::RightButton, Qt::NoModifier, QPoint(430, 60));
    // 430 is beyond the 400 px field; the press is recorded only because the left button holds the
    // capture.
    EXPECT_EQ(Window->DownX, 430);
    // Ends the capture and gives the one sample, even outside the window. The right press at 450
    // that follows therefore leaves DownX at 430.
    Release({420, 420});
    ASSERT_EQ(Samples(), 1U);
    // Once released, the capture is over: a right press outside is not seen.
    QTest::mousePress(Form(), Qt::RightButton, Qt::NoModifier, QPoint(450, 450));
    EXPECT_EQ(Window->DownX, 430);
}

namespace {

// Counts the double-click events the window receives.
class TDoubleClickCounter final : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        Count += Event->type() == QEvent::MouseButtonDblClick ? 1 : 0;
        // False lets the event go on to the window; true would swallow it and change what is being
        // tested.
        return false;
    }
};

} // namespace

TEST_F(WindowTest, TheSecondPressOfADoubleClickIsScoredWhereItWas) {
    // Each press on its own target's centre; the two presses lie 4 px apart,
    // close enough in space and time to make a double click.
    QueueTargets({{100, 104}, {100, 100}, {300, 300}});
    Type('r');
    TDoubleClickCounter DoubleClicks;
    Form()->installEventFilter(&DoubleClicks);
    DoubleClickThroughTheWindowSystem({100, 104}, {100, 100});
    Form()->removeEventFilter(&DoubleClicks);
    // Had the two presses been taken as separate clicks, the checks below could pass without
    // saying anything about a double click.
    ASSERT_EQ(DoubleClicks.Count, 1) << "the window system made no double click of the presses";
    ASSERT_EQ(Samples(), 2U);
    // A lost second press would leave the first one's place, (100, 104), here. Scored against the
    // second target, that is 4 px off and would not give 10000.
    EXPECT_EQ(Window->DownX, 100);
    EXPECT_EQ(Window->DownY, 100);
    for (const TStat& Sample : *Window->Stats) {
        EXPECT_EQ(Sample.Precision, 10000.0);
        EXPECT_TRUE(Sample.Hit);
    }
}

TEST_F(WindowTest, TheLabelsAndTheButtonAskForTheirFontsFaceAndHeight) {
    for (const TFontCase& Case : FontCases) {
        SCOPED_TRACE(Case.Name);
        // The data() calls give plain pointers, so that all the branches have the type that
        // Button() returns.
        const QWidget* Control = Case.Control == fcInstructions ? Window->Label1.Widget().Q.data()
                                 : Case.Control == fcReport ? Window->StatLabel.Widget().Q.data()
                                                            : Button();
        // A widget's font() gives the font asked for, not the one the system found for it, so the
        // test does not need the face to be installed.
        EXPECT_EQ(Control->font().family(), QString::fromLatin1(Case.Face));
        EXPECT_EQ(Control->font().pixelSize(), Case.Height);
    }
}

TEST_F(WindowTest, TheTwentiethReleaseEndsTheSeriesOnAWhiteField) {
    QueueTargets({{100, 100}});
    Type('r');
    for (int Click = 0; Click < 20; ++Click) {
        // Reads the current target afresh on each round, since every release moves it on.
        ClickAt({Window->CurX, Window->CurY}, 250);
    }
    EXPECT_FALSE(Window->Running);
    EXPECT_EQ(Window->Stats, nullptr);
    ExpectWhiteOutside(*Window->Surface, {});
    // A release after the end is not scored, and a new series can start.
    Release({0, 0});
    EXPECT_FALSE(Window->Running);
    // The series after the report runs in the other mode, so neither Mode nor the visible report
    // may be left over from the first.
    Type('a');
    EXPECT_TRUE(Window->Running);
    EXPECT_EQ(Window->Mode, tmAnticipation);
    EXPECT_FALSE(Window->StatLabel.Visible());
    EXPECT_FALSE(Window->CopyStats.Visible());
}

TEST_F(WindowTest, TheWindowShowsTheSurface) {
    QueueTargets({{100, 100}, {300, 300}});
    Type('r');
    const QImage Shown = Painted();
    EXPECT_EQ(QColor(Shown.pixel(100, 100)), QColor(255, 0, 0));
    // A point well away from both queued targets, where the field must be plain white.
    EXPECT_EQ(QColor(Shown.pixel(5, 395)), QColor(255, 255, 255));
}

TEST_F(WindowTest, AHundredSeriesInBothModesEachEndWithAReport) {
    // Under LeakSanitizer this also shows that nothing of a series outlives it.
    for (int Series = 0; Series < 100; ++Series) {
        Type(Series % 2 == 0 ? 'r' : 'a');
        ASSERT_TRUE(Window->Running);
        for (int Click = 0; Click < 20; ++Click) {
            // The places ignore the targets: click 5 of series 1 goes to (37 + 455) % 400 = 92 and
            // (53 + 85) % 400 = 138. The remainder keeps them on the field, and twenty releases
            // end the series whether they hit or miss.
            ClickAt({(Series * 37 + Click * 91) % 400, (Series * 53 + Click * 17) % 400},
                    100 + Click);
        }
        ASSERT_FALSE(Window->Running);
        ASSERT_EQ(Window->Stats, nullptr);
        ASSERT_TRUE(Window->StatLabel.Visible());
        // Counts the line breaks only, because the figures in the report differ from series to
        // series.
        ASSERT_EQ(std::count(Window->StatLabel.Caption().begin(), Window->StatLabel.Caption().end(),
                             '\r'),
                  ReportLineBreaks);
    }
}

#define SHARED_WINDOW_TEST WindowTest
#include "tests/shared/ClockWindowTests.inc"
#include "tests/shared/SeriesWindowTests.inc"
#undef SHARED_WINDOW_TEST

// Not in an unnamed namespace: the tests derive from it.
class FieldTest : public WindowTest {
protected:
    // The field as the window drew it.
    void ExpectShown(const std::vector<TDrawnTarget>& Targets) {
        const TBitmap& Surface = *Window->Surface;
        // ExpectField reads pixels through the function it is given, so the shared comparison need
        // not know TBitmap. The lambda refers to a local and is good only for the length of this
        // call.
        ExpectField([&Surface](int X, int Y) { return Surface.Pixel(X, Y); }, QtTargetPicture,
                    Targets);
    }
};

#define SHARED_FIELD_TEST FieldTest
#include "tests/shared/FieldWindowTests.inc"
#undef SHARED_FIELD_TEST
