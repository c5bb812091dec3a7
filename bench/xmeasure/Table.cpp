/*
 * Reduces the collected runs and clicks to medians, percentiles and maxima, and prints them to
 * standard output as Markdown rows, program first and floor second. Start figures are reduced up
 * front, click figures just before their rows. WineLoader selects the wording, the latency goals
 * and whether the exe sizes appear. Each ratio is program divided by floor, taken from unrounded
 * values, so it can differ slightly from the ratio of the printed numbers. Rows must follow the
 * header without a blank line, or Markdown would end the table.
 */
#include "bench/xmeasure/Table.h"
#include "bench/xmeasure/OnScreen.h"
#include "bench/xmeasure/ProcessFigures.h"
#include "bench/xmeasure/Statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// Returns a string because one printf call needs several results at once. NAN comes out as text,
// so a missing figure shows in its cell.
std::string Fixed(double V, int Digits) {
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%.*f", Digits, V);
    return Buffer;
}

} // namespace

void PrintTable(const Options& O, const std::vector<StartFigures>& P,
                const std::vector<StartFigures>& F, const ClickFigures& C,
                const ClickFigures& FloorClicks, const std::string& LoadBefore) {
    // The member pointer picks the field, so each column shares this one reduction. No runs give
    // NAN.
    const auto Med = [](const std::vector<StartFigures>& V, double StartFigures::*Field) {
        std::vector<double> Values;
        for (const StartFigures& S : V) {
            Values.push_back(S.*Field);
        }
        return Median(Values);
    };
    // Differences can have either sign: -0.8 and 0.5 give 0.8. An empty list gives 0.
    const auto MaxAbs = [](const std::vector<double>& V) {
        double M = 0;
        for (double D : V) {
            M = std::max(M, std::fabs(D));
        }
        return M;
    };
    const double PS = Med(P, &StartFigures::StartupMs), FS = Med(F, &StartFigures::StartupMs);
    // The kernel reports KiB, so dividing by 1024 gives MiB.
    const double PM = Med(P, &StartFigures::HwmIdleKb) / 1024,
                 FM = Med(F, &StartFigures::HwmIdleKb) / 1024;
    const double PM0 = Med(P, &StartFigures::HwmPaintKb) / 1024,
                 FM0 = Med(F, &StartFigures::HwmPaintKb) / 1024;
    const double PT = Med(P, &StartFigures::IdleTicks), FT = Med(F, &StartFigures::IdleTicks);
    const double PC = Med(P, &StartFigures::IdleCpuMs), FC = Med(F, &StartFigures::IdleCpuMs);
    // A median can hide a single busy run: ticks of 0, 0 and 3 have median 0 but worst run 3. Only
    // the program's runs are searched.
    double MaxTicks = 0;
    for (const StartFigures& S : P) {
        MaxTicks = std::max(MaxTicks, S.IdleTicks);
    }

    // The load after the measurement is read during this call, so PrintTable belongs after the
    // last run.
    std::printf(
        "\n%s: %d alternating runs each for start-up, memory and idle "
        "(medians); %zu clicks (floor: %zu) for latency; %zu paced series of 20 for fidelity. "
        "Load average before / after: %s / %s.\n\n",
        WineLoader.empty() ? "Real binary under Xvfb" : "Windows build under Wine + Xvfb", O.Runs,
        C.Latencies.size(), FloorClicks.Latencies.size(), C.MeanDiffs.size(), LoadBefore.c_str(),
        LoadAverage().c_str());
    std::printf("| Measure | Pivolette | Floor | Ratio | Goal |\n|---|---|---|---|---|\n");
    std::printf("| Start-up, exec to first screen readable (ms) | %s | %s | %s | ≤ 1.10 |\n",
                Fixed(PS, 1).c_str(), Fixed(FS, 1).c_str(), Fixed(PS / FS, 2).c_str());
    std::printf("| CPU time used by then, all threads (ms) | %s | %s | %s | — |\n",
                Fixed(Med(P, &StartFigures::StartupCpuMs), 1).c_str(),
                Fixed(Med(F, &StartFigures::StartupCpuMs), 1).c_str(),
                Fixed(Med(P, &StartFigures::StartupCpuMs) / Med(F, &StartFigures::StartupCpuMs), 2)
                    .c_str());
    std::printf("| Peak resident (VmHWM) at first screen (MiB) | %s | %s | %s | ≤ 1.10 |\n",
                Fixed(PM0, 1).c_str(), Fixed(FM0, 1).c_str(), Fixed(PM0 / FM0, 2).c_str());
    // This is still a peak since the process started, not the memory in use at the end of the idle
    // interval.
    std::printf("| Peak resident (VmHWM) after %g s idle (MiB) | %s | %s | %s | ≤ 1.10 |\n",
                O.IdleSeconds, Fixed(PM, 1).c_str(), Fixed(FM, 1).c_str(),
                Fixed(PM / FM, 2).c_str());
    // There is no ratio, because a floor that used 0 ticks would make it infinite or NAN.
    std::printf("| Idle CPU over %g s, utime+stime (ticks; worst run %g) | %g | %g | — | 0 |\n",
                O.IdleSeconds, MaxTicks, PT, FT);
    // Scheduler time can show work too short to register as a whole tick.
    std::printf("| Idle CPU over %g s, scheduler run time (ms) | %s | %s | — | — |\n",
                O.IdleSeconds, Fixed(PC, 2).c_str(), Fixed(FC, 2).c_str());
    const double LM = Median(C.Latencies), FLM = Median(FloorClicks.Latencies);
    // With fewer than 100 clicks the nearest rank is the last one, so this equals the maximum: 99
    // values give 98.01, rounded up to rank 99.
    const double L99 = Percentile(C.Latencies, 99), FL99 = Percentile(FloorClicks.Latencies, 99);
    // The Windows build answers to its floor; the Linux one to absolute bounds.
    const bool Wine = !WineLoader.empty();
    std::printf("| Release to next target readable, median (ms) | %s | %s | %s | %s |\n",
                Fixed(LM, 3).c_str(), Fixed(FLM, 3).c_str(), Fixed(LM / FLM, 2).c_str(),
                Wine ? "≤ 1.10" : "≤ 1");
    std::printf("| Release to next target readable, 99th percentile (ms) | %s | %s | %s | %s |\n",
                Fixed(L99, 3).c_str(), Fixed(FL99, 3).c_str(), Fixed(L99 / FL99, 2).c_str(),
                Wine ? "≤ 1.10" : "≤ 3");
    // The 100th percentile is the largest value, and unlike a dereferenced std::max_element it
    // copes with an empty list by giving NAN.
    std::printf("| Release to next target readable, max (ms) | %s | %s | — | — |\n",
                Fixed(Percentile(C.Latencies, 100), 3).c_str(),
                Fixed(Percentile(FloorClicks.Latencies, 100), 3).c_str());
    // The first %s completes the label, naming the wineserver only under Wine; the other two are
    // the figures.
    std::printf("| Time waiting for a CPU during a click (program, Xvfb, %sharness), median "
                "(ms) | %s | %s | — | — |\n",
                Wine ? "wineserver, " : "", Fixed(Median(C.Waits), 3).c_str(),
                Fixed(Median(FloorClicks.Waits), 3).c_str());
    std::printf(
        "| Time waiting for a CPU during a click, 99th percentile (ms) | %s | %s | — | — |\n",
        Fixed(Percentile(C.Waits, 99), 3).c_str(),
        Fixed(Percentile(FloorClicks.Waits, 99), 3).c_str());
    if (!WineLoader.empty()) {
        // The error_code overload keeps a failed size lookup from throwing halfway through the
        // table.
        std::error_code NoSize;
        const auto PB = std::filesystem::file_size(O.Program, NoSize);
        const auto FB = std::filesystem::file_size(O.Floor, NoSize);
        std::printf("| Size of the exe (KiB) | %s | %s | %s | — |\n",
                    Fixed(static_cast<double>(PB) / 1024, 1).c_str(),
                    Fixed(static_cast<double>(FB) / 1024, 1).c_str(),
                    Fixed(static_cast<double>(PB) / static_cast<double>(FB), 2).c_str());
    }
    // Without fidelity series the last rows are left out; MaxAbs would otherwise print 0, which
    // reads as perfect agreement.
    if (C.MeanDiffs.empty()) {
        return;
    }
    // The sign is kept here, so series that differ in opposite directions can cancel out; the next
    // row shows the largest deviation regardless of sign.
    std::printf("| Mean time: reported − harness, median over series (ms) | %s | — | — | ≤ 1 |\n",
                Fixed(Median(C.MeanDiffs), 2).c_str());
    std::printf("| Mean time: largest abs difference in a series (ms) | %s | — | — | ≤ 1 |\n",
                Fixed(MaxAbs(C.MeanDiffs), 2).c_str());
    std::printf("| Slowest / fastest time: largest abs difference (ms) | %s / %s | — | — | — |\n",
                Fixed(MaxAbs(C.SlowDiffs), 2).c_str(), Fixed(MaxAbs(C.FastDiffs), 2).c_str());
}
