/*
 * Plays a user who types, moves and clicks at random, and checks after every burst that the
 * program still runs, answers and keeps its window in place. RandomUser makes the bursts and lets
 * go of all it holds before the test looks. The test then plays out a series left running, checks
 * the text shown, and copies and parses the report. All random choices come from one generator,
 * whose seed is printed and added to the failure messages.
 */
#include "CopiedReport.h"
#include "PivoletteSession.h"

#include <X11/keysym.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <set>

namespace {
using Clock = std::chrono::steady_clock;

// Keeps a record of the buttons it holds and of Caps Lock, so that presses and releases stay
// paired across actions. It stores references, so the session and the generator must outlive it.
class RandomUser {
public:
    RandomUser(PivoletteSession& Session, std::mt19937& Generator) : S(Session), Rng(Generator) {
        // Shift and Caps Lock are left out because they are sent elsewhere, where their state is
        // followed.
        for (const unsigned long K : TypedKeysyms())
            if (K != XK_Shift_L && K != XK_Caps_Lock)
                Keys.push_back(K);
    }

    void Burst(int Actions) {
        for (int I = 0; I < Actions; ++I) {
            // The case numbers follow the order of the weights, which add up to 99: a random key
            // comes about 30 times in 99 actions, Caps Lock once. The ninth weight belongs to the
            // default case, so a new action needs a weight and a case at the same position.
            switch (Pick({30, 6, 1, 10, 14, 14, 15, 5, 4})) {
            case 0:
                TypeKey(Keys[Below(Keys.size())]);
                break;
            case 1:
                // The start keys get a share of their own, as they would seldom come up among all
                // the keys.
                TypeKey(std::vector<unsigned long>{XK_R, XK_r, XK_A, XK_a}[Below(4)]);
                break;
            case 2:
                S.X().Key(XK_Caps_Lock, true);
                S.X().Key(XK_Caps_Lock, false);
                CapsLock = !CapsLock;
                break;
            case 3:
                MoveSomewhere();
                break;
            case 4:
                Press();
                break;
            case 5:
                Release();
                break;
            case 6:
                MoveSomewhere();
                Click(AnyButton());
                break;
            case 7:
                MoveSomewhere();
                Click(1);
                Click(1);
                break;
            default:
                S.ClickCopyButton();
                break;
            }
        }
    }

    // Leaves no button or modifier down and Caps Lock off, as before the burst.
    void LetGo() {
        for (const unsigned B : Held)
            S.X().Button(B, false);
        Held.clear();
        if (CapsLock) {
            S.X().Key(XK_Caps_Lock, true);
            S.X().Key(XK_Caps_Lock, false);
            CapsLock = false;
        }
    }

private:
    // N must be at least 1, since N - 1 would wrap round for zero.
    std::size_t Below(std::size_t N) {
        return std::uniform_int_distribution<std::size_t>(0, N - 1)(Rng);
    }
    // Returns a position with a chance in proportion to its weight: {3, 1} gives 0 three times in
    // four and 1 once in four.
    std::size_t Pick(std::initializer_list<int> Weights) {
        std::discrete_distribution<std::size_t> D(Weights.begin(), Weights.end());
        return D(Rng);
    }
    unsigned AnyButton() {
        // The weights add up to 90 and match the buttons by position, so the left button comes 50
        // times in 90.
        return std::vector<unsigned>{1, 3, 2, 4, 5, 8, 9}[Pick({50, 20, 10, 3, 3, 2, 2})];
    }

    void TypeKey(unsigned long Keysym) {
        // Shift goes down whenever the keysym needs it, and otherwise one time in four, for
        // unusual combinations.
        const bool Shift = S.X().NeedsShift(Keysym) || Pick({3, 1}) == 1;
        if (Shift)
            S.X().Key(XK_Shift_L, true);
        S.X().Key(Keysym, true);
        S.X().Key(Keysym, false);
        if (Shift)
            S.X().Key(XK_Shift_L, false);
    }
    void MoveSomewhere() {
        // Three moves in four land in the 400 by 400 area of the window, the others anywhere on
        // the screen.
        if (Pick({3, 1}) == 0)
            S.MoveTo(static_cast<int>(Below(400)), static_cast<int>(Below(400)));
        else
            S.X().MoveTo(static_cast<int>(Below(S.Screen().Width())),
                         static_cast<int>(Below(S.Screen().Height())));
    }
    // Leaves the button down, so that the actions that follow happen with it held. A button
    // already down is skipped, as it cannot be pressed twice.
    void Press() {
        const unsigned B = AnyButton();
        if (Held.count(B) != 0)
            return;
        MoveSomewhere();
        S.X().Button(B, true);
        Held.insert(B);
    }
    void Release() {
        if (Held.empty())
            return;
        const unsigned B = *std::next(Held.begin(), static_cast<long>(Below(Held.size())));
        // Half the releases come after a move, which makes drags, some of them ending outside the
        // window.
        if (Pick({1, 1}) == 1)
            MoveSomewhere();
        S.X().Button(B, false);
        Held.erase(B);
    }
    void Click(unsigned B) {
        // Clicking a held button would release it while Held still listed it.
        if (Held.count(B) != 0)
            return;
        S.X().Button(B, true);
        S.X().Button(B, false);
    }

    PivoletteSession& S;
    std::mt19937& Rng;
    std::vector<unsigned long> Keys;
    std::set<unsigned> Held;
    bool CapsLock = false;
};
} // namespace

TEST(RandomInput, NeverCrashesOrHangsAndEveryReportAndCopyIsWellFormed) {
    const std::uint32_t Seed = RandomSeed();
    std::cout << "seed " << Seed << " (set PIVOLETTE_E2E_SEED to replay)" << std::endl;
    RecordProperty("Seed", std::to_string(Seed));
    std::mt19937 Rng(Seed);

    PivoletteSession S;
    RandomUser User(S, Rng);
    // The window's place and size at the start, which no burst may change.
    const Box Client = S.ClientOnScreen();
    int Rounds = 0, SeriesFinished = 0, SeriesInModeA = 0, Reports = 0, Copies = 0, CopyErrors = 0,
        BoxesAfterBursts = 0;
    bool ReportEverShown = false;
    const auto Start = Clock::now();

    // Both limits are tested between rounds only, so the last round runs to its end and may pass
    // them.
    while (S.X().EventsSent() < 15000 && Clock::now() - Start < 60s) {
        ++Rounds;
        User.Burst(std::uniform_int_distribution<int>(20, 150)(Rng));
        User.LetGo();
        ASSERT_TRUE(S.Program().Running())
            << "the program died; seed " << Seed << "; stderr: " << S.Program().Stderr();
        // A program that hangs still counts as running, so it must also answer a ping.
        ASSERT_TRUE(S.X().Ping(S.MainWindow(), 10s))
            << "the program stopped answering (" << S.Program().State() << "); seed " << Seed;
        BoxesAfterBursts += S.DismissMessageBoxes();
        ASSERT_EQ(S.X().Geometry(S.MainWindow()), Client)
            << "the window moved, changed size or went; seed " << Seed;

        // Play out a series the burst left running; it must end within twenty releases.
        std::optional<Target> Last;
        int Clicks = 0;
        bool BlueSeen = false;
        // The burst may have scored part of the series: after 6 releases, 14 clicks are left here.
        // The count is tested before each click, so a target still shown after twenty clicks
        // fails. Each target clicked is passed to Settle, which then looks for what follows it.
        for (FieldState F = S.Settle(); F.Red; F = S.Settle(Last)) {
            BlueSeen = BlueSeen || F.Blue.has_value();
            ASSERT_LT(Clicks, 20) << "a series goes on past twenty releases; seed " << Seed;
            ASSERT_EQ(F.RedRegions, 1) << "seed " << Seed;
            Last = F.Red;
            S.Click(F.Red->X, F.Red->Y);
            ++Clicks;
        }
        // The comparison adds 1 for a round that played out a series and 0 for the others.
        SeriesFinished += Clicks > 0;
        SeriesInModeA += Clicks > 0 && BlueSeen;

        const FieldState Idle = S.Look();
        const std::string ReportProblem =
            PivoletteSession::CheckTextBlock(Idle.Field, PivoletteSession::Report, 24);
        // A burst can finish a series by itself, so the absence of clicks here does not prove that
        // none has ended; a well-formed report then goes on to the checks below. Once a report has
        // been shown, a round without one is a failure.
        if (!ReportEverShown && Clicks == 0 && ReportProblem.empty() == false) {
            // No series has ended yet: the instructions are still there.
            EXPECT_EQ(
                PivoletteSession::CheckTextBlock(Idle.Field, PivoletteSession::Instructions, 20),
                "")
                << "seed " << Seed;
            continue;
        }
        ASSERT_EQ(ReportProblem, "") << "no well-formed report after a series; seed " << Seed;
        ASSERT_EQ(PivoletteSession::ButtonArea(Idle.Field), PivoletteSession::CopyButton)
            << "seed " << Seed;
        ReportEverShown = true;
        ++Reports;

        S.ClearClipboard();
        S.ClickCopyButton();
        std::optional<PivoletteSession::Copied> Copy;
        // Stops at whichever comes first: the program takes the clipboard from the test, or it
        // shows a message box.
        ASSERT_TRUE(
            PollUntil([&] { return !S.X().OwnsClipboard() || !S.MessageBoxes().empty(); }, 3s))
            << "the copy button neither copied nor said why; seed " << Seed;
        if (!S.MessageBoxes().empty()) {
            // The clipboard may be refused right after a burst; the program says so.
            CopyErrors += S.DismissMessageBoxes();
            // A refused copy leaves nothing to parse, so the next round begins.
            continue;
        }
        Copy = S.WaitForCopy();
        ASSERT_TRUE(Copy) << "seed " << Seed;
        std::string Why;
        const auto R = ParseCopiedReport(Copy->Windows1252, Why);
        ASSERT_TRUE(R) << Why << "; seed " << Seed;
        EXPECT_EQ(Copy->Utf8, Windows1252ToUtf8(Copy->Windows1252));
        // More points are better, so Worst is the smallest value; for the times, Fastest is. These
        // checks do not stop the test, so one bad report shows all its faults.
        EXPECT_LE(R->Worst, R->Mean);
        EXPECT_LE(R->Mean, R->Best);
        EXPECT_LE(R->Best, 10000);
        EXPECT_LE(R->Fastest, R->MeanTime);
        EXPECT_LE(R->MeanTime, R->Slowest);
        EXPECT_LE(R->Success, 100);
        ++Copies;
    }

    EXPECT_TRUE(S.Program().Running());
    std::cout << "events sent " << S.X().EventsSent() << ", rounds " << Rounds
              << ", series played out " << SeriesFinished << " (" << SeriesInModeA
              << " of them in mode A), reports checked " << Reports << ", copies checked " << Copies
              << ", copies refused with a message " << CopyErrors
              << ", message boxes closed after bursts " << BoxesAfterBursts << ", "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start).count()
              << " ms" << std::endl;
    RecordProperty("EventsSent", std::to_string(S.X().EventsSent()));
    RecordProperty("CopiesChecked", std::to_string(Copies));
}
