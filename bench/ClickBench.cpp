// The per-click path of the real window on the offscreen platform: what one
// mouse release costs (RecordClick, then NextTarget with its drawing and the
// synchronous copy of the surface to the window), and the end of a series
// (ShowStats: the report's figures, its text, the label and the repaint).
#include "app/MainUnit.h"
#include "core/Report.h"
#include "core/Scoring.h"
#include "core/Constants.h"
#include "platform/Application.h"
#include "platform/qt/Widgets.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

TMain& Window() {
    static std::unique_ptr<TMain> Instance = [] {
        // The window needs no display: the offscreen platform paints into memory.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Application().Initialize();
        Application().SetTitle("Pivolette");
        auto Created = std::make_unique<TMain>();
        Main = Created.get();
        Created->Show();
        // Until the platform reports the window exposed, a repaint only marks it dirty
        // and nothing reaches the window.
        QWidget* Q = Created->Widget().Q;
        const QDeadlineTimer Deadline(5000);
        while (!(Q->windowHandle() != nullptr && Q->windowHandle()->isExposed()) &&
               !Deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        if (!Q->windowHandle()->isExposed()) {
            std::fputs("the window was never exposed\n", stderr);
            std::exit(1);
        }
        return Created;
    }();
    return *Instance;
}

// A press a few pixels off the current target, as a person would make it.
void PressNearTarget(TMain& W) {
    W.DownX = W.CurX + 3;
    W.DownY = W.CurY - 2;
}

// A running series with room for at least one more click before its end.
void KeepSeriesOpen(TMain& W) {
    if (!W.Running) {
        W.StartReflex();
    } else if (W.Stats->size() >= static_cast<std::size_t>(SeriesLength - 1)) {
        W.Stats->clear();
    }
}

void BM_Click(benchmark::State& State) {
    TMain& W = Window();
    W.Mode = State.range(0) == 0 ? tmReflex : tmAnticipation;
    for (auto _ : State) {
        State.PauseTiming();
        KeepSeriesOpen(W);
        PressNearTarget(W);
        State.ResumeTiming();
        W.RecordClick(W.CurX, W.CurY, W.DownX, W.DownY);
        W.NextTarget();
    }
}

void BM_NextTarget(benchmark::State& State) {
    TMain& W = Window();
    KeepSeriesOpen(W);
    for (auto _ : State) {
        W.NextTarget();
    }
}

void BM_PresentSurface(benchmark::State& State) {
    TMain& W = Window();
    KeepSeriesOpen(W);
    for (auto _ : State) {
        W.PresentSurface();
    }
}

void BM_ShowStats(benchmark::State& State) {
    TMain& W = Window();
    for (auto _ : State) {
        State.PauseTiming();
        W.StartReflex();
        for (int I = 0; I < SeriesLength; ++I) {
            W.Stats->emplace_back(180U + static_cast<std::uint32_t>(I) * 7U, 10000.0 / (I + 1),
                                  I % 3 != 0);
        }
        State.ResumeTiming();
        W.ShowStats();
    }
}

// The arithmetic of the figures alone, without the window: one click's score, and
// a finished series' figures and report text.
void BM_ScoreClick(benchmark::State& State) {
    std::int32_t Offset = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(ScoreClick(200, 200, 180 + Offset % 41, 190 + Offset % 23));
        ++Offset;
    }
}

void BM_Report(benchmark::State& State) {
    std::vector<TStat> Samples;
    for (int I = 0; I < SeriesLength; ++I) {
        Samples.emplace_back(180U + static_cast<std::uint32_t>(I) * 7U, 10000.0 / (I + 1), I % 3 != 0);
    }
    for (auto _ : State) {
        benchmark::DoNotOptimize(FormatReport(ComputeFigures(Samples), ','));
    }
}

constexpr int Repetitions = 9;

} // namespace

BENCHMARK(BM_Click)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("anticipation")
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextTarget)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentSurface)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowStats)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_ScoreClick)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Report)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
