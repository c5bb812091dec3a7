// Measures a real binary the way a person meets it: under a private Xvfb, with
// XTest input, reading the screen back with XGetImage. Compares the program
// with the floor (the least program showing the same first screen) and prints a
// Markdown table of medians.
//
//   pivolette_xmeasure --program PATH --floor PATH [--floor-click PATH] [--runs N]
//                      [--series N] [--fidelity-series N] [--idle-seconds S]
//                      [--wine LOADER --watch PID...]
//
// With --wine, PATH are Windows programs started through LOADER on the display in
// DISPLAY, whose persistent wineserver is already up: one screen for every run, as a
// Wine session keeps the display it started with. --watch names the processes that
// run on every click beside the program and the harness (that Xvfb, the wineserver).
#include "bench/xmeasure/Basics.h"
#include "bench/xmeasure/ClickMeasure.h"
#include "bench/xmeasure/OnScreen.h"
#include "bench/xmeasure/Options.h"
#include "bench/xmeasure/ProcessFigures.h"
#include "bench/xmeasure/StartMeasure.h"
#include "bench/xmeasure/Statistics.h"
#include "bench/xmeasure/Table.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    try {
        const Options O = Parse(argc, argv);
        if (!WineLoader.empty()) {
            // The session's desktop process starts with the first program and stays while
            // programs follow each other: started here, it is in neither program's figures.
            for (const std::string& Binary : {O.Program, O.Floor}) {
                OnScreen X(Binary);
                if (!PollUntil([&] { return X.Grab(2, 2, 1, 1).At(0, 0) == White; }, 20s)) {
                    Fail(Binary + ": first screen never shown");
                }
            }
        }
        const std::string LoadBefore = LoadAverage();
        std::vector<StartFigures> P, F;
        for (int Run = 0; Run < O.Runs; ++Run) {
            // Alternate which goes first, so neither always meets a warmer cache.
            const bool ProgramFirst = Run % 2 == 0;
            for (int Turn = 0; Turn < 2; ++Turn) {
                const bool IsProgram = (Turn == 0) == ProgramFirst;
                const StartFigures S = MeasureStart(IsProgram ? O.Program : O.Floor, O.IdleSeconds);
                (IsProgram ? P : F).push_back(S);
                std::fprintf(stderr,
                             "  run %d %-7s start-up %.1f ms (%.1f ms on a CPU), VmHWM %.0f/%.0f "
                             "kB, idle %g ticks (%.2f ms)\n",
                             Run + 1, IsProgram ? "program" : "floor", S.StartupMs, S.StartupCpuMs,
                             S.HwmPaintKb, S.HwmIdleKb, S.IdleTicks, S.IdleCpuMs);
            }
        }
        // Latency: program and its floor alternately, half the series each time.
        ClickFigures C, FloorClicks;
        for (int Round = 0; Round < 2; ++Round) {
            const ClickFigures P1 =
                MeasureClicks(O.Program, O.Series / 2, Round == 0 ? O.FidelitySeries : 0, true);
            C.Latencies.insert(C.Latencies.end(), P1.Latencies.begin(), P1.Latencies.end());
            C.Waits.insert(C.Waits.end(), P1.Waits.begin(), P1.Waits.end());
            C.MeanDiffs.insert(C.MeanDiffs.end(), P1.MeanDiffs.begin(), P1.MeanDiffs.end());
            C.SlowDiffs.insert(C.SlowDiffs.end(), P1.SlowDiffs.begin(), P1.SlowDiffs.end());
            C.FastDiffs.insert(C.FastDiffs.end(), P1.FastDiffs.begin(), P1.FastDiffs.end());
            const ClickFigures F1 = MeasureClicks(O.FloorClick, O.Series / 2, 0, false);
            FloorClicks.Latencies.insert(FloorClicks.Latencies.end(), F1.Latencies.begin(),
                                         F1.Latencies.end());
            FloorClicks.Waits.insert(FloorClicks.Waits.end(), F1.Waits.begin(), F1.Waits.end());
            std::fprintf(stderr,
                         "  latency round %d: program median %.3f ms, floor median %.3f ms\n",
                         Round + 1, Median(P1.Latencies), Median(F1.Latencies));
        }
        if (const char* Dump = std::getenv("PIVOLETTE_BENCH_DUMP")) {
            std::ofstream Out(Dump);
            for (std::size_t I = 0; I < C.Latencies.size(); ++I) {
                Out << C.Latencies[I] << ' ' << C.Waits[I] << '\n';
            }
        }
        PrintTable(O, P, F, C, FloorClicks, LoadBefore);
        return 0;
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "pivolette_xmeasure: %s\n", Error.what());
        return 1;
    }
}
