#include "core/Series.h"

#include "core/Constants.h"
#include "core/Report.h"
#include "core/Scoring.h"
#include "platform/Clipboard.h"
#include "platform/Locale.h"
#include "platform/Random.h"
#include "support/Clock.h"

void TSeries::FormKeyPress(TObject*, char& Key) {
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
    HideControls();
    Running = true;
    Mode = AMode;
    PlaceNextTarget();
    Stats = std::make_unique<std::vector<TStat>>();
    Stats->reserve(SeriesLength);
    LastTime = ClockMs();
    NextTarget();
}

void TSeries::PlaceNextTarget() {
    NextX = TargetRadius + TargetMargin + Random(TargetPositions);
    NextY = TargetRadius + TargetMargin + Random(TargetPositions);
}

void TSeries::NextTarget() {
    EraseTargets();
    CurX = NextX;
    CurY = NextY;
    PlaceNextTarget();
    DrawTargets();
    PresentSurface();
}

void TSeries::FormMouseDown(TObject*, TMouseButton, TShiftState, std::int32_t X, std::int32_t Y) {
    DownX = X;
    DownY = Y;
}

void TSeries::FormMouseUp(TObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t) {
    if (!Running) {
        return;
    }
    RecordClick(CurX, CurY, DownX, DownY);
    if (Running) {
        NextTarget();
    }
}

void TSeries::RecordClick(std::int32_t TargetX, std::int32_t TargetY, std::int32_t PressX,
                          std::int32_t PressY) {
    const std::uint32_t Time = ClockMs() - LastTime;
    LastTime = ClockMs();
    const TClickScore Score = ScoreClick(TargetX, TargetY, PressX, PressY);
    Stats->emplace_back(Time, Score.Precision, Score.Hit);
    if (Stats->size() >= SeriesLength) {
        ShowStats();
    }
}

void TSeries::ShowStats() {
    Running = false;
    EraseTargets();
    PresentSurface();
    const TReportFigures Figures = ComputeFigures(*Stats);
    ShowReport(FormatReport(Figures, DecimalSeparator()));
    Stats.reset();
}

void TSeries::CopyStatsClick(TObject*) {
    Clipboard().SetAsText(ClipboardText(ReportText()));
}
