#pragma once

#include "core/Stat.h"
#include "support/Text.h"

#include <cstdint>
#include <vector>

// The figures a finished series is condensed into.
struct TReportFigures {
    double WorstPrecision;
    double BestPrecision;
    std::uint32_t SlowestTime;
    std::uint32_t FastestTime;
    double MeanPrecision;
    std::uint32_t MeanTime;
    double Ratio; // hits / samples
    double Rate;  // hits per minute
};

// Condenses the samples (never empty) in click order.
TReportFigures ComputeFigures(const std::vector<TStat>& Samples);

// The success percentage S and the rate per minute T as the report writes them.
Text SuccessText(double Ratio);
Text RateText(double Rate, char DecimalSeparator);

// The 16-line report, lines joined by a single CR.
Text FormatReport(const TReportFigures& Figures, char DecimalSeparator);

// The part of the report that goes to the clipboard: lines 1 to 13, CR LF between them.
Text ClipboardText(const Text& Report);
