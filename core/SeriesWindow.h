#pragma once

#include "support/Text.h"

#include <cstdint>

// What a series needs from the window it runs in: its field and controls, and the
// system's clock, random numbers, decimal separator and clipboard as the window has them.
class TSeriesWindow {
public:
    virtual ~TSeriesWindow() = default;

    // Milliseconds, as ClockMs gives them.
    virtual std::uint32_t ClockMs() = 0;
    // A uniformly distributed integer in 0..Range-1.
    virtual std::int32_t Random(std::int32_t Range) = 0;
    virtual char DecimalSeparator() = 0;
    // Replaces the whole clipboard content with Text.
    virtual void CopyToClipboard(const Text& Copy) = 0;

    // Drawing on the playing field.
    virtual void EraseTargets() = 0;
    virtual void DrawTargets() = 0;
    virtual void PresentSurface() = 0;

    // Hides the copy button, the instructions and the report, in that order.
    virtual void HideControls() = 0;
    // Puts the report into its label, centres it, shows it and then the copy button.
    virtual void ShowReport(const Text& Report) = 0;
    // The text of the report label.
    virtual Text ReportText() const = 0;
};
