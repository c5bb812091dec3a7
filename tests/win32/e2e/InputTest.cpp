#include "CopiedReport.h"
#include "LabelPress.h"
#include "MouseCases.h"
#include "WineDesktop.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {
unsigned XButton(TPointerButton B) {
    switch (B) {
    case pbLeft:
        return 1;
    case pbRight:
        return 3;
    case pbMiddle:
        return 2;
    default:
        return 8; // the "back" side button
    }
}

} // namespace

// The shared table of presses and releases, then a double click, in one series: a release
// counts only where the table says so, which the click that brings the report proves, and
// the report's figures show where each scored press was made.
TEST(Mouse, EveryButtonReleasedInsideOrOutsideAndADoubleClickAreScoredAsTheWindowTestsSay) {
    WineSession S;
    S.X().Type(XK_r);
    ASSERT_TRUE(S.WaitForTarget().Red) << "r started no series";

    ExpectedFigures Expected;
    int Scored = 0;
    std::optional<Target> Last;
    for (const TReleaseCase& Case : ReleaseCases) {
        const FieldState Now = S.Settle(Last);
        ASSERT_TRUE(Now.Red) << Case.Name;
        const auto [PX, PY] = PivoletteSession::PressPoint(*Now.Red, CasePressX - CaseTargetX,
                                                           CasePressY - CaseTargetY);
        S.MoveTo(PX, PY);
        S.X().Button(XButton(Case.Button), true);
        S.MoveTo(Case.ReleaseX, Case.ReleaseY);
        S.X().Button(XButton(Case.Button), false);
        if (Case.Scored) {
            Expected.Add(CasePressX - CaseTargetX, CasePressY - CaseTargetY);
            ++Scored;
            Last = Now.Red;
        } else {
            // Whatever comes next must not be taken for this target's move.
            Last = std::nullopt;
            const FieldState After = S.Settle();
            EXPECT_EQ(After.Red, Now.Red) << Case.Name << " moved the target";
        }
    }

    // A double click: the first press misses in the corner, the second, 3 px further right,
    // is scored against the next target where it was made.
    FieldState First = S.Settle(Last);
    ASSERT_TRUE(First.Red);
    S.Click(2, 2);
    const FieldState Second = S.Settle(First.Red);
    ASSERT_TRUE(Second.Red);
    S.Click(5, 2);
    Expected.Add(2 - First.Red->X, 2 - First.Red->Y);
    Expected.Add(5 - Second.Red->X, 2 - Second.Red->Y);
    Scored += 2;

    const auto Clicked = HitCentres(S, 20 - Scored - 1, &Expected, Second.Red);
    const FieldState Last19 = S.Settle(Clicked);
    ASSERT_TRUE(Last19.Red) << "the series ended early: some release was scored twice";
    S.Click(Last19.Red->X, Last19.Red->Y);
    Expected.Add(0, 0);
    ASSERT_TRUE(S.ReportShown()) << "no report after the twentieth scored release";

    const auto Copy = S.CopyWithButton();
    ASSERT_TRUE(Copy);
    std::string Why;
    const auto Report = ParseCopiedReport(*Copy, Why);
    ASSERT_TRUE(Report) << Why;
    EXPECT_EQ(Expected.Mismatches(*Report), "");
}

TEST(Mouse, AReleaseAfterThePressedLabelWentScoresNothing) {
    WineSession S;
    PlayLabelPressCases(
        S,
        [&](int Count) {
            const std::optional<Target> Clicked = HitCentres(S, Count);
            // The last one clicked has moved once the next is read.
            S.Settle(Clicked);
        },
        [&] { return S.ReportShown(); });
}

// Alt with a letter starts nothing, which the mode of the series the plain letter then starts
// shows: typed during a series, a letter is ignored.
TEST(Keyboard, RAndAInEitherCaseStartTheirModeAndAltRStartsNothing) {
    WineSession S;
    struct Step {
        unsigned long AltKey, Key;
        bool Anticipation;
    };
    for (const Step& Step : {Step{XK_a, XK_R, false}, Step{XK_r, XK_a, true},
                             Step{XK_A, XK_r, false}, Step{XK_R, XK_A, true}}) {
        S.X().Key(XK_Alt_L, true);
        S.X().Type(Step.AltKey);
        S.X().Key(XK_Alt_L, false);
        for (const unsigned long Other : {XK_x, XK_space, XK_Return, XK_1, XK_F1})
            S.X().Type(Other);
        S.X().Type(Step.Key);
        const FieldState F = S.WaitFor(
            [&](const FieldState& F) { return F.Red && F.Blue.has_value() == Step.Anticipation; },
            10s);
        ASSERT_TRUE(F.Red) << "no series started";
        EXPECT_EQ(F.Blue.has_value(), Step.Anticipation)
            << "the series is in the mode of the key typed with Alt";
        S.X().Type(XK_r);
        S.X().Type(XK_A);
        HitCentres(S, 20);
        ASSERT_TRUE(S.ReportShown());
    }
}

TEST(Keyboard, EnterAndSpaceOnTheFocusedCopyButtonCopy) {
    WineSession S;
    S.X().Type(XK_r);
    HitCentres(S, 20);
    ASSERT_TRUE(S.ReportShown());
    // Clicking the button copies and gives it the focus.
    ASSERT_TRUE(S.CopyWithButton());
    for (const auto& [Key, Name] :
         {std::pair{XK_Return, "Return"}, {XK_space, "space"}, {XK_KP_Enter, "keypad Enter"}}) {
        const auto Copy = S.CopyWith([&, Key = Key] { S.X().Type(Key); });
        ASSERT_TRUE(Copy) << Name << " did not copy";
        std::string Why;
        EXPECT_TRUE(ParseCopiedReport(*Copy, Why)) << Name << ": " << Why;
    }
}
