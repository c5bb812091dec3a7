#pragma once

#include "core/SeriesWindow.h"
#include "core/Stat.h"
#include "core/TestMode.h"
#include "support/Text.h"

#include <cstdint>
#include <memory>
#include <vector>

// The series of clicks: its state and operations, as the main window carries them.
// The window supplies the drawing, the controls and the system's services.
class TSeries {
public:
    explicit TSeries(TSeriesWindow& AWindow) : FWindow(AWindow) {}
    TSeries(const TSeries&) = delete;
    TSeries& operator=(const TSeries&) = delete;

    bool Running = false;
    TTestMode Mode = tmReflex;
    std::int32_t CurX = 0;
    std::int32_t CurY = 0;
    std::int32_t NextX = 0;
    std::int32_t NextY = 0;
    // The samples of the running series; no list outside a series.
    std::unique_ptr<std::vector<TStat>> Stats;
    std::uint32_t LastTime = 0;
    std::int32_t DownX = 0;
    std::int32_t DownY = 0;

    // A typed character; outside a series a letter a to z is handed back upper-cased.
    void KeyPress(char& Key);
    void StartReflex();
    void StartAnticipation();
    void NextTarget();
    // A press of any mouse button.
    void MouseDown(std::int32_t X, std::int32_t Y);
    // A release of any mouse button scores the press before it: its own place does not count.
    void MouseUp(std::int32_t X, std::int32_t Y);
    void RecordClick(std::int32_t TargetX, std::int32_t TargetY, std::int32_t PressX,
                     std::int32_t PressY);
    void ShowStats();
    // Puts the report's first lines on the clipboard.
    void CopyReport();

private:
    void StartSeries(TTestMode AMode);
    void PlaceNextTarget();

    TSeriesWindow& FWindow;
};
