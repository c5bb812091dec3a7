/*
 * Runs a series of clicks: a key starts it, each release scores the last press against the current
 * target, and the sample that fills the series ends it with a report. Running gates the input,
 * with keys acting outside a series and releases inside one. Stats is created at the start and
 * dropped once the report is shown.
 */
#include "core/Series.h"

#include "core/Constants.h"
#include "core/Report.h"
#include "core/Scoring.h"

void TSeries::KeyPress(char& Key) {
    if (Running) {
        return;
    }
    if (Key >= 'a' && Key <= 'z') {
        Key = static_cast<char>(Key - 'a' + 'A');
    }
    if (Key == 'A') {
        StartAnticipation();
    } else if (Key == 'R') {
        StartReflex();
    }
}

void TSeries::StartReflex() {
    StartSeries(tmReflex);
}

void TSeries::StartAnticipation() {
    StartSeries(tmAnticipation);
}

void TSeries::StartSeries(TTestMode AMode) {
    FWindow.HideControls();
    Running = true;
    Mode = AMode;
    // NextTarget takes its position from NextX and NextY, so these must be set before it first
    // runs.
    PlaceNextTarget();
    Stats = std::make_unique<std::vector<TStat>>();
    Stats->reserve(SeriesLength);
    LastTime = FWindow.ClockMs();
    NextTarget();
}

void TSeries::PlaceNextTarget() {
    NextX = TargetRadius + TargetMargin + FWindow.Random(TargetPositions);
    NextY = TargetRadius + TargetMargin + FWindow.Random(TargetPositions);
}

void TSeries::NextTarget() {
    FWindow.EraseTargets();
    CurX = NextX;
    CurY = NextY;
    PlaceNextTarget();
    FWindow.DrawTargets();
    FWindow.PresentSurface();
}

void TSeries::MouseDown(std::int32_t X, std::int32_t Y) {
    DownX = X;
    DownY = Y;
}

void TSeries::MouseUp(std::int32_t, std::int32_t) {
    if (!Running) {
        return;
    }
    RecordClick(CurX, CurY, DownX, DownY);
    // RecordClick may have ended the series through ShowStats, and a target drawn now would stay
    // on the cleared field.
    if (Running) {
        NextTarget();
    }
}

void TSeries::RecordClick(std::int32_t TargetX, std::int32_t TargetY, std::int32_t PressX,
                          std::int32_t PressY) {
    // Unsigned subtraction survives a wrap of the millisecond clock: 5 - 0xFFFFFFFB gives 10.
    const std::uint32_t Time = FWindow.ClockMs() - LastTime;
    LastTime = FWindow.ClockMs();
    const TClickScore Score = ScoreClick(TargetX, TargetY, PressX, PressY);
    Stats->emplace_back(Time, Score.Precision, Score.Hit);
    if (Stats->size() >= SeriesLength) {
        ShowStats();
    }
}

void TSeries::ShowStats() {
    Running = false;
    FWindow.EraseTargets();
    FWindow.PresentSurface();
    const TReportFigures Figures = ComputeFigures(*Stats);
    FWindow.ShowReport(FormatReport(Figures, FWindow.DecimalSeparator()));
    Stats.reset();
}

void TSeries::CopyReport() {
    FWindow.CopyToClipboard(ClipboardText(FWindow.ReportText()));
}
