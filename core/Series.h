#pragma once

#include "core/Stat.h"
#include "core/TestMode.h"
#include "platform/Forms.h"
#include "support/Text.h"

#include <cstdint>
#include <memory>
#include <vector>

// The series of clicks: its state and operations, as the main window carries them.
// The window supplies the drawing and the controls through the operations
// declared pure here.
class TSeries {
public:
    virtual ~TSeries() = default;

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

    void FormKeyPress(TObject* Sender, char& Key);
    void StartReflex();
    void StartAnticipation();
    void NextTarget();
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                       std::int32_t Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                     std::int32_t Y);
    void RecordClick(std::int32_t TargetX, std::int32_t TargetY, std::int32_t PressX,
                     std::int32_t PressY);
    void ShowStats();
    void CopyStatsClick(TObject* Sender);

    // Drawing on the playing field.
    virtual void EraseTargets() = 0;
    virtual void DrawTargets() = 0;
    virtual void PresentSurface() = 0;

protected:
    // Hides the copy button, the instructions and the report, in that order.
    virtual void HideControls() = 0;
    // Puts the report into its label, centres it, shows it and then the copy button.
    virtual void ShowReport(const Text& Report) = 0;
    // The text of the report label.
    virtual Text ReportText() const = 0;

private:
    void StartSeries(TTestMode AMode);
    void PlaceNextTarget();
};
