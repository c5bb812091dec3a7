#include "bench/xmeasure/ClickMeasure.h"
#include "bench/xmeasure/OnScreen.h"
#include "bench/xmeasure/ProcessFigures.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

double PollPauseUs = 0;

namespace {

struct SeriesResult {
    std::vector<double> Latencies; // release to next target readable, clicks 1..19
    std::vector<double> Waits;     // run-queue wait of program, server and harness during each
    std::vector<double> Intervals; // the harness's own release-to-release intervals
    std::optional<std::string> Copied;
};

// One series of 20 clicks. With Pacing, click i is released Pacing(i) ms after the
// previous release (or after the key that started the series).
SeriesResult RunSeries(OnScreen& X, const std::vector<pid_t>& Watched,
                       const std::function<double(int)>& Pacing, bool Report, bool Copy,
                       bool PressStart = true) {
    constexpr int Clicks = 20;
    constexpr double HoldMs = 25; // how long the button stays down, as in a person's click
    SeriesResult R;
    X.Move(200, 395);
    X.Focus();
    Clock::time_point Previous = Clock::now();
    if (PressStart) {
        Previous = Clock::now();
        X.Key(XK_r, true);
        X.Key(XK_r, false);
    }
    std::optional<std::pair<int, int>> Target;
    if (!PollUntil([&] { return (Target = X.FindRed()).has_value(); }, 5s, 200us)) {
        Fail("no first target after R");
    }
    for (int I = 1; I <= Clicks; ++I) {
        const auto [TX, TY] = *Target;
        if (!X.ProbesAllRed(TX, TY)) {
            Fail("target not where it was found (click " + std::to_string(I) + " at " +
                 std::to_string(TX) + "," + std::to_string(TY) + ")");
        }
        X.Move(TX, TY);
        const double Interval = Pacing ? Pacing(I) : 0;
        if (Pacing) {
            std::this_thread::sleep_until(
                Previous + std::chrono::duration_cast<Clock::duration>(Ms(Interval - HoldMs)));
        }
        X.Button(true);
        if (Pacing) {
            std::this_thread::sleep_until(
                Previous + std::chrono::duration_cast<Clock::duration>(Ms(Interval)));
        } else {
            std::this_thread::sleep_for(Ms(HoldMs));
        }
        const double WaitBefore = RunQueueWaitNs(Watched);
        const Clock::time_point Release = Clock::now();
        X.Button(false);
        R.Intervals.push_back(Ms(Release - Previous).count());
        Previous = Release;
        // The old target's probes stop being all red once the repaint has reached the
        // server; one repaint is one image put, so then the whole window is new.
        bool Changed = PollUntil([&] { return !X.ProbesAllRed(TX, TY); }, 500ms, Us(PollPauseUs));
        const double Latency = Ms(Clock::now() - Release).count();
        const double Wait = (RunQueueWaitNs(Watched) - WaitBefore) / 1e6;
        if (I == Clicks) {
            break;
        }
        Target = X.FindRed();
        if (Changed && Target) {
            R.Latencies.push_back(Latency);
            R.Waits.push_back(Wait);
        } else if (!PollUntil([&] { return (Target = X.FindRed()).has_value(); }, 2s, 200us)) {
            Fail("no next target after click " + std::to_string(I));
        }
        // A new target on the very spot of the old one cannot be told apart: not counted.
    }
    if (!Report) {
        return R;
    }
    // The report and its copy button: the button's face is not white.
    if (!PollUntil([&] { return !(X.Grab(330, 12, 1, 1).At(0, 0) == White) && !X.FindRed(); },
                   3s)) {
        Fail("no report after the series");
    }
    if (Copy) {
        for (int Attempt = 0; Attempt < 5 && !R.Copied; ++Attempt) {
            X.X.TakeClipboard();
            X.Move(320 + 37, 8 + 12);
            X.Button(true);
            std::this_thread::sleep_for(Ms(HoldMs));
            X.Button(false);
            if (PollUntil([&] { return !X.X.OwnsClipboard(); }, 2s)) {
                R.Copied = X.X.ReadClipboard("UTF8_STRING");
            }
        }
    }
    return R;
}

// The three "Vitesse" figures of the report: slowest, fastest, mean.
std::vector<double> ReportedTimes(const std::string& Text) {
    std::vector<double> Times;
    std::istringstream Lines(Text);
    std::string Line;
    while (std::getline(Lines, Line)) {
        const std::size_t At = Line.find("Vitesse: ");
        if (At != std::string::npos) {
            Times.push_back(std::strtod(Line.c_str() + At + 9, nullptr));
        }
    }
    return Times;
}

} // namespace

// Report: the binary is the program, which ends a series with its report;
// otherwise the latency floor, which only ever draws the next target.
ClickFigures MeasureClicks(const std::string& Binary, int LatencySeries, int FidelitySeries,
                           bool Report) {
    OnScreen X(Binary);
    const auto Shown = [&] {
        if (Report) {
            return X.FirstScreenShown();
        }
        return X.Grab(2, 2, 1, 1).At(0, 0) == White;
    };
    if (!PollUntil(Shown, 20s)) {
        Fail(Binary + ": first screen never shown");
    }
    ClickFigures F;
    const std::vector<pid_t> Watched = X.Watched();
    for (int S2 = 0; S2 < LatencySeries; ++S2) {
        // The floor shows its next target at once: only its first series needs the key.
        SeriesResult R = RunSeries(X, Watched, nullptr, Report, false, Report || S2 == 0);
        F.Latencies.insert(F.Latencies.end(), R.Latencies.begin(), R.Latencies.end());
        F.Waits.insert(F.Waits.end(), R.Waits.begin(), R.Waits.end());
    }
    for (int S2 = 0; S2 < FidelitySeries; ++S2) {
        // Intervals from 150 to 427 ms, a different order in every series.
        const auto Pacing = [S2](int I) {
            return 150.0 + static_cast<double>(((I + 7 * S2) * 53) % 280);
        };
        SeriesResult R = RunSeries(X, Watched, Pacing, true, true);
        if (!R.Copied) {
            Fail("the report never reached the clipboard");
        }
        const std::vector<double> Times = ReportedTimes(*R.Copied);
        if (Times.size() != 3) {
            Fail("unexpected clipboard text: " + *R.Copied);
        }
        double Sum = 0;
        for (double V : R.Intervals) {
            Sum += V;
        }
        const double Mean = Sum / static_cast<double>(R.Intervals.size());
        F.SlowDiffs.push_back(Times[0] - *std::max_element(R.Intervals.begin(), R.Intervals.end()));
        F.FastDiffs.push_back(Times[1] - *std::min_element(R.Intervals.begin(), R.Intervals.end()));
        F.MeanDiffs.push_back(Times[2] - Mean);
        std::fprintf(stderr,
                     "  fidelity series %d: reported %g/%g/%g ms, harness %.2f/%.2f/%.2f ms\n",
                     S2 + 1, Times[0], Times[1], Times[2],
                     *std::max_element(R.Intervals.begin(), R.Intervals.end()),
                     *std::min_element(R.Intervals.begin(), R.Intervals.end()), Mean);
    }
    return F;
}
