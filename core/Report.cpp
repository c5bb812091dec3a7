#include "core/Report.h"

#include "core/Extended.h"
#include "support/TextRoutines.h"

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// Numbers are written digit by digit from integers: the process locale may
// have been switched by the toolkit, and the report must not follow it.
Text Decimal(std::int64_t Value) {
    return std::to_string(Value);
}

Text Decimal(std::uint32_t Value) {
    return std::to_string(Value);
}

// A precision truncated toward zero, as the report shows it.
Text PrecisionText(double Precision) {
    return Decimal(static_cast<std::int64_t>(Precision));
}

const Text LineBreak = "\r";
const Text ClipboardMarker = "\r\rAppuyez sur R ou A pour";

} // namespace

TReportFigures ComputeFigures(const std::vector<TStat>& Samples) {
    if (Samples.empty()) {
        throw std::invalid_argument("ComputeFigures : aucun \xE9"
                                    "chantillon, les moyennes n'existent pas");
    }
    double Worst = 10'000'000;
    double Best = 0;
    std::uint32_t Slowest = 0;
    std::uint32_t Fastest = 100'000'000;
    double PrecisionSum = 0;
    std::uint32_t TimeSum = 0;
    double Hits = 0;
    for (const TStat& Sample : Samples) {
        if (Sample.Precision < Worst) {
            Worst = Sample.Precision;
        }
        if (Sample.Precision > Best) {
            Best = Sample.Precision;
        }
        if (Sample.Time > Slowest) {
            Slowest = Sample.Time;
        }
        if (Sample.Time < Fastest) {
            Fastest = Sample.Time;
        }
        // Each addition is rounded back to a double, as the mean depends on it.
        PrecisionSum = (Extended(PrecisionSum) + Sample.Precision).ToDouble();
        TimeSum += Sample.Time; // wraps like the 32-bit sum it is
        if (Sample.Hit) {
            Hits += 1;
        }
    }
    const auto Count = static_cast<std::uint32_t>(Samples.size());

    TReportFigures Figures{};
    Figures.WorstPrecision = Worst;
    Figures.BestPrecision = Best;
    Figures.SlowestTime = Slowest;
    Figures.FastestTime = Fastest;
    Figures.MeanPrecision = (Extended(PrecisionSum) / Count).ToDouble();
    Figures.MeanTime = TimeSum / Count;
    Figures.Ratio = (Extended(Hits) / Count).ToDouble();
    // Twenty releases within one millisecond leave no time to divide by; the
    // rate is then shown as 0 rather than an infinite or undefined figure.
    Figures.Rate = TimeSum == 0 ? 0.0 : (60000 * Extended(Hits) / TimeSum).ToDouble();
    return Figures;
}

Text SuccessText(double Ratio) {
    // Exact in the extended format; a double product shows 15 for 3 hits in 20, not 14.
    const Extended Percent = Extended(Ratio) * 100;
    return Decimal(Percent.Truncate());
}

Text RateText(double Rate, char DecimalSeparator) {
    const Extended Tenths = Extended(Rate) * 10;
    const std::int64_t K = Tenths.Truncate();
    Text Result = Decimal(K / 10);
    if (K % 10 != 0) {
        Result += DecimalSeparator;
        Result += static_cast<char>('0' + K % 10);
    }
    return Result;
}

Text FormatReport(const TReportFigures& Figures, char DecimalSeparator) {
    const Text Precision = "   Pr\xE9"
                           "cision: ";
    const Text Speed = "   Vitesse: ";
    const Text OutOf = " / 10000";
    const Text PerClick = " ms/clic";
    const Text Lines[] = {
        "Vos pires perfs",
        Precision + PrecisionText(Figures.WorstPrecision) + OutOf,
        Speed + Decimal(Figures.SlowestTime) + PerClick,
        "Vos meilleurs perfs",
        Precision + PrecisionText(Figures.BestPrecision) + OutOf,
        Speed + Decimal(Figures.FastestTime) + PerClick,
        "",
        "Moyenne",
        Precision + PrecisionText(Figures.MeanPrecision) + OutOf,
        Speed + Decimal(Figures.MeanTime) + PerClick,
        "   R\xE9ussite: " + SuccessText(Figures.Ratio) + "%",
        "",
        "=> Cibles/Minute: " + RateText(Figures.Rate, DecimalSeparator) + " c/m",
        "",
        "Appuyez sur R ou A pour",
        "recommencer dans le mode voulu.",
    };
    Text Report = Lines[0];
    for (std::size_t Index = 1; Index < std::size(Lines); ++Index) {
        Report += LineBreak + Lines[Index];
    }
    return Report;
}

Text ClipboardText(const Text& Report) {
    const Text Results = TextBefore(ClipboardMarker, Report);
    // Straight from CR to CR LF the rescan would find the CR again forever;
    // a one-character placeholder takes two passes instead.
    const Text Placeholder(1, '\0');
    return ReplaceAll(ReplaceAll(Results, LineBreak, Placeholder), Placeholder, "\r\n");
}
