#pragma once

#include "app/Instructions.h"
#include "core/Series.h"
#include "core/SeriesWindow.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <memory>

// The one window: the playing field, the instructions, the report and the copy button.
// It runs the series on itself, with the platform's clock, random numbers, decimal
// separator and clipboard.
class TMain final : public TForm, public TSeriesWindow, public TSeries {
public:
    TMain();

    TLabel Label1;
    TLabel StatLabel;
    TButton CopyStats;
    std::unique_ptr<TBitmap> Surface;

    void FormCreate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                       std::int32_t Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X,
                     std::int32_t Y);
    void CopyStatsClick(TObject* Sender);

    void EraseTargets() override;
    void DrawTargets() override;
    void PresentSurface() override;

private:
    std::uint32_t ClockMs() override;
    std::int32_t Random(std::int32_t Range) override;
    char DecimalSeparator() override;
    void CopyToClipboard(const Text& Copy) override;
    void HideControls() override;
    void ShowReport(const Text& Report) override;
    Text ReportText() const override;

    void CentreOnField(TControl& Control);
};

extern TMain* Main;
