/*
 * Sends mouse and key events through an X display and checks which of them the program acts on:
 * the presses that score in a series, the keys that work the copy button and the keys that start a
 * series. Each test opens its own PivoletteSession, so no case inherits the focus, clipboard or
 * series of another. The helpers carry a series from its start key to its report, which comes
 * after twenty scored releases. The program gives no direct count of what it scored, so the
 * gesture test works it out from when the report comes and from the success rate copied from it.
 */
#include "CopiedReport.h"
#include "LabelPress.h"
#include "PivoletteSession.h"

#include <X11/keysym.h>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Never within 20 px of a target centre, which lies in 25..374: presses here always miss.
constexpr int Corner = 2;
// Left of the window, on the bare screen.
constexpr int OutsideX = -60, OutsideY = 200;

// Returns once a target is seen. A failed ASSERT_TRUE leaves only this function, so the calling
// test goes on to its own next check.
void StartSeries(PivoletteSession& S, unsigned long Key = XK_r) {
    S.X().Type(Key);
    ASSERT_TRUE(S.WaitForTarget().Red)
        << "typing the key started no series; the program's stderr: " << S.Program().Stderr();
}

// Takes a fresh look at the window at each poll and gives false after five seconds, leaving the
// failure message to the caller.
bool ReportShown(PivoletteSession& S) {
    return PollUntil([&] { return PivoletteSession::ShowsReport(S.Look()); }, 5s);
}

// Leaves the session idle with the report shown, the state from which the copy button can be
// focused or clicked.
void PlayWholeSeries(PivoletteSession& S, unsigned long Key = XK_r) {
    StartSeries(S, Key);
    HitCentres(S, 20);
    ASSERT_TRUE(ReportShown(S)) << "no report after twenty clicks";
}

// One row of the gesture table. Do runs while a series is under way and must leave no button down,
// since an ordinary click follows it.
struct Gesture {
    const char* Name;
    std::function<void(PivoletteSession&)> Do;
    int Scored; // releases the program must score for it
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
// bytes of the struct.
void PrintTo(const Gesture& G, std::ostream* Out) {
    *Out << G.Name;
}

// Holds the button down during the move, so that the press and the release fall in different
// places.
void PressMoveRelease(PivoletteSession& S, unsigned Button, int FromX, int FromY, int ToX,
                      int ToY) {
    S.MoveTo(FromX, FromY);
    S.X().Button(Button, true);
    S.MoveTo(ToX, ToY);
    S.X().Button(Button, false);
}

// Held goes down inside the window and comes up only after the left click outside, so that click
// happens entirely while the other button is down.
void ClickOutsideWhileHeld(PivoletteSession& S, unsigned Held) {
    S.MoveTo(Corner, Corner);
    S.X().Button(Held, true);
    S.Click(OutsideX, OutsideY, 1);
    S.X().Button(Held, false);
}
} // namespace

TEST(LabelPress, AReleaseAfterTheLabelWentScoresNothing) {
    PivoletteSession S;
    // The cases get this session's way of hitting targets and of waiting for a report through the
    // two callbacks.
    PlayLabelPressCases(
        S, [&](int Count) { HitCentres(S, Count); }, [&] { return ReportShown(S); });
}

class MouseGesture : public testing::TestWithParam<Gesture> {};

// The gesture comes as the last but one click of a series of presses on the centres, and
// its presses always miss: the report must come with the click after it, and its success
// rate tells how many of the twenty samples were the gesture's.
TEST_P(MouseGesture, ScoresAsManyReleasesAsTheProgramSees) {
    const Gesture& G = GetParam();
    PivoletteSession S;
    StartSeries(S);
    // Leaves room for the gesture and one last click. DoubleClick, with 2 scored, gets 17 hits
    // here, then its own 2 releases, then the final click, which makes 20.
    HitCentres(S, 19 - G.Scored);

    const FieldState Before = S.Settle();
    ASSERT_TRUE(Before.Red);
    G.Do(S);
    // The old target is passed only when the gesture should score, because only then is a new
    // target expected in its place.
    const FieldState After = S.Settle(G.Scored > 0 ? Before.Red : std::nullopt);
    ASSERT_TRUE(After.Red) << "the series ended with the gesture: it was scored more often than "
                           << G.Scored;
    // A gesture that scores nothing must leave the very same target in place.
    if (G.Scored == 0) {
        EXPECT_EQ(*After.Red, *Before.Red) << "the target moved";
    }
    // A new target may happen to fall where the old one was, so this is recorded and not counted
    // as a failure.
    if (*After.Red == *Before.Red && G.Scored > 0)
        RecordProperty("SameSpot", 1);

    // This must be the twentieth scored release. Had the gesture scored one less than expected, it
    // would be the nineteenth and no report would come.
    S.Click(After.Red->X, After.Red->Y);
    ASSERT_TRUE(S.Responsive());
    ASSERT_TRUE(ReportShown(S))
        << "no report after the click that follows the gesture: it was scored less often than "
        << G.Scored;
    const auto Report = CopyWithButton(S);
    ASSERT_TRUE(Report) << "the copy button put nothing on the clipboard";
    // Only the gesture's releases miss. For LeftClick that leaves 19 hits out of 20, for
    // DoubleClick 18, and for a gesture that scores nothing all 20.
    EXPECT_EQ(Report->Success, SuccessShown(20 - G.Scored))
        << "the program's stderr: " << S.Program().Stderr();
}

// The rows differ by button when the release falls outside: the left one still scores, the right
// and middle ones do not. GoogleTest needs the names made by the last argument to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, MouseGesture,
    testing::Values(
        Gesture{"LeftClick", [](PivoletteSession& S) { S.Click(Corner, Corner, 1); }, 1},
        Gesture{"RightClick", [](PivoletteSession& S) { S.Click(Corner, Corner, 3); }, 1},
        Gesture{"MiddleClick", [](PivoletteSession& S) { S.Click(Corner, Corner, 2); }, 1},
        Gesture{
            "LeftPressReleasedOutside",
            [](PivoletteSession& S) { PressMoveRelease(S, 1, Corner, Corner, OutsideX, OutsideY); },
            1},
        Gesture{
            "RightPressReleasedOutside",
            [](PivoletteSession& S) { PressMoveRelease(S, 3, Corner, Corner, OutsideX, OutsideY); },
            0},
        Gesture{
            "MiddlePressReleasedOutside",
            [](PivoletteSession& S) { PressMoveRelease(S, 2, Corner, Corner, OutsideX, OutsideY); },
            0},
        Gesture{"ClickOutside", [](PivoletteSession& S) { S.Click(OutsideX, OutsideY, 1); }, 0},
        // A right or middle press does not take the mouse: the left click outside belongs to
        // whatever is there.
        Gesture{"LeftClickOutsideWhileRightHeld",
                [](PivoletteSession& S) { ClickOutsideWhileHeld(S, 3); }, 0},
        Gesture{"LeftClickOutsideWhileMiddleHeld",
                [](PivoletteSession& S) { ClickOutsideWhileHeld(S, 2); }, 0},
        Gesture{"WheelClicks",
                [](PivoletteSession& S) {
                    // X reports each wheel step as a press and release of button 4 or 5, so the
                    // wheel can be sent as clicks.
                    S.Click(Corner, Corner, 4);
                    S.Click(Corner, Corner, 5);
                },
                0},
        Gesture{"BackButtonClick", [](PivoletteSession& S) { S.Click(Corner, Corner, 8); }, 0},
        Gesture{"DoubleClick",
                [](PivoletteSession& S) {
                    // Both clicks fall on the same point with no move between them, and each must
                    // score.
                    S.Click(Corner, Corner, 1);
                    S.Click(Corner, Corner, 1);
                },
                2}),
    [](const auto& Info) { return std::string(Info.param.Name); });

namespace {
// One row of the key table: how the button gets the focus, what is typed on it, and whether a copy
// must follow.
struct ButtonKey {
    const char* Name;
    bool FocusWithTab; // otherwise by clicking the button
    unsigned long Keysym;
    bool WithShift;
    bool Copies;
};
void PrintTo(const ButtonKey& K, std::ostream* Out) {
    *Out << K.Name;
}
} // namespace

class KeyOnCopyButton : public testing::TestWithParam<ButtonKey> {};

TEST_P(KeyOnCopyButton, ClicksItLikeAPushButton) {
    const ButtonKey& K = GetParam();
    PivoletteSession S;
    PlayWholeSeries(S);
    if (K.FocusWithTab) {
        S.X().Type(XK_Tab);
    } else {
        // The click gives the button the focus but also copies, which is why the clipboard is
        // cleared before the key is typed.
        ASSERT_TRUE(CopyWithButton(S));
    }

    S.ClearClipboard();
    if (K.WithShift)
        S.X().Key(XK_Shift_L, true);
    S.X().Type(K.Keysym);
    if (K.WithShift)
        S.X().Key(XK_Shift_L, false);
    // The program must answer before the clipboard is judged. Otherwise a key that wrongly copies
    // could pass the check below merely because its copy came late.
    ASSERT_TRUE(S.Responsive());
    if (!K.Copies) {
        // ClearClipboard leaves the clipboard with the test's own X connection, so still owning it
        // means that the program copied nothing.
        EXPECT_TRUE(S.X().OwnsClipboard()) << "the key copied";
        return;
    }
    const auto Copy = S.WaitForCopy();
    ASSERT_TRUE(Copy) << "the key did not copy";
    std::string Why;
    EXPECT_TRUE(ParseCopiedReport(Copy->Windows1252, Why)) << Why;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyOnCopyButton,
    testing::Values(ButtonKey{"ReturnAfterTab", true, XK_Return, false, true},
                    ButtonKey{"SpaceAfterTab", true, XK_space, false, true},
                    ButtonKey{"ReturnAfterClick", false, XK_Return, false, true},
                    ButtonKey{"KeypadEnterAfterClick", false, XK_KP_Enter, false, true},
                    ButtonKey{"SpaceAfterClick", false, XK_space, false, true},
                    ButtonKey{"ShiftReturnAfterClick", false, XK_Return, true, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Each pass plays a series to its end and clicks the button to focus it, then types one start key:
// R for the mode without a blue target, A for the mode with one.
TEST(KeyOnCopyButton, StartKeysTypedWhileItHasTheFocusStartASeries) {
    PivoletteSession S;
    for (const unsigned long Key : {XK_R, XK_a}) {
        PlayWholeSeries(S);
        ASSERT_TRUE(CopyWithButton(S)) << "clicking the button copied nothing";
        S.X().Type(Key);
        // The button goes and the targets come in separate repaints.
        const FieldState F = S.WaitFor([&](const FieldState& F) {
            // Waits for all three signs together. If the wait runs out, the checks below tell
            // which of them was missing.
            return F.Red && PivoletteSession::ButtonArea(F.Field).Empty() &&
                   F.Blue.has_value() == (Key == XK_a);
        });
        ASSERT_TRUE(F.Red)
            << "typing " << static_cast<char>(Key) << " on the focused button started no series";
        const Box Button = PivoletteSession::ButtonArea(F.Field);
        EXPECT_TRUE(Button.Empty()) << "the button stays shown during a series: something at "
                                    << Button.Left << ".." << Button.Right << " x " << Button.Top
                                    << ".." << Button.Bottom;
        EXPECT_EQ(F.Blue.has_value(), Key == XK_a);
        HitCentres(S, 20);
        ASSERT_TRUE(ReportShown(S));
    }
}

// Only R and A, in either case, start a series; everything else typed while idle does nothing.
TEST(Keyboard, OnlyRAndAStartASeries) {
    PivoletteSession S;
    // Several are near misses of A: the accented and joined letters, and the Cyrillic letter that
    // looks the same.
    const std::vector<unsigned long> Ignored = {
        XK_x, XK_q,      XK_Q,      XK_eacute, XK_Eacute, XK_space,    XK_Return,    XK_Escape,
        XK_1, XK_exclam, XK_agrave, XK_ae,     XK_F1,     XK_EuroSign, XK_Cyrillic_a};
    for (const unsigned long Key : {XK_R, XK_r, XK_A, XK_a}) {
        for (const unsigned long Other : Ignored)
            S.X().Type(Other);
        // One look serves for the whole list, since a series started by one of its keys would
        // still be running. The first pass types the list before any series, the later ones with a
        // report shown.
        const FieldState Idle = S.Settle();
        EXPECT_FALSE(Idle.Red) << "a key other than R or A started a series";
        // With a series already running, the start key below would prove nothing.
        if (Idle.Red)
            break;
        S.X().Type(Key);
        const bool ModeA = Key == XK_A || Key == XK_a;
        // Waits for the blue target as well as the red one, since they may not appear in the same
        // repaint.
        const FieldState F = S.WaitFor(
            [&](const FieldState& F) { return F.Red && F.Blue.has_value() == ModeA; });
        ASSERT_TRUE(F.Red) << "typing " << static_cast<char>(Key) << " started no series";
        EXPECT_EQ(F.Blue.has_value(), ModeA);
        // Keys typed during a series do nothing: the same target stays.
        S.X().Type(XK_r);
        S.X().Type(XK_A);
        EXPECT_EQ(S.Settle().Red, F.Red);
        HitCentres(S, 20);
        ASSERT_TRUE(ReportShown(S));
    }
}

namespace {
struct ModifiedKey {
    const char* Name;
    unsigned long Modifier;
};
void PrintTo(const ModifiedKey& K, std::ostream* Out) {
    *Out << K.Name;
}
} // namespace

class ModifiedLetters : public testing::TestWithParam<ModifiedKey> {};

// With Alt, Super or Control held, R and A are shortcuts, not typed letters.
TEST_P(ModifiedLetters, StartNoSeries) {
    const unsigned long Modifier = GetParam().Modifier;
    PivoletteSession S;
    // The four letters are typed before a single check. Nothing is clicked in between, so a series
    // started by one of them would still show its target.
    for (const unsigned long Key : {XK_r, XK_R, XK_a, XK_A}) {
        S.X().Key(Modifier, true);
        S.X().Type(Key);
        S.X().Key(Modifier, false);
    }
    EXPECT_FALSE(S.Settle().Red) << GetParam().Name << " with a letter started a series";
    // The same letters alone still do.
    StartSeries(S, XK_r);
}

INSTANTIATE_TEST_SUITE_P(Table, ModifiedLetters,
                         testing::Values(ModifiedKey{"Alt", XK_Alt_L},
                                         ModifiedKey{"Super", XK_Super_L},
                                         ModifiedKey{"Control", XK_Control_L}),
                         [](const auto& Info) { return std::string(Info.param.Name); });
