/*
 * Reads a copied report back into numbers and compares its precisions and success rate with those
 * worked out from the offsets of the presses. ParseCopiedReport checks line breaks, then line
 * count, then the wording of each line, and stops at the first failure with the reason in Why.
 * ExpectedFigures is fed one press at a time through Add, and Mismatches is meant to be called
 * once all twenty are in.
 */
#include "CopiedReport.h"

#include "tests/shared/ExpectedScore.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <vector>

namespace {
// A break at the very end yields one more, empty line, and empty input yields a single empty line.
std::vector<std::string> SplitCrLf(const std::string& S) {
    std::vector<std::string> Lines;
    std::size_t Start = 0;
    for (;;) {
        const auto End = S.find("\r\n", Start);
        if (End == std::string::npos) {
            Lines.push_back(S.substr(Start));
            return Lines;
        }
        Lines.push_back(S.substr(Start, End - Start));
        Start = End + 2;
    }
}
} // namespace

std::optional<CopiedReport> ParseCopiedReport(const std::string& Bytes, std::string& Why) {
    // Past this loop each CR and LF belongs to a CR LF pair, so no line split off below contains
    // either.
    for (std::size_t I = 0; I < Bytes.size(); ++I) {
        const bool CrWithoutLf =
            Bytes[I] == '\r' && (I + 1 == Bytes.size() || Bytes[I + 1] != '\n');
        const bool LfWithoutCr = Bytes[I] == '\n' && (I == 0 || Bytes[I - 1] != '\r');
        if (CrWithoutLf || LfWithoutCr || Bytes[I] == '\0') {
            Why = "a lone CR, LF or a NUL at byte " + std::to_string(I);
            return std::nullopt;
        }
    }
    const auto Lines = SplitCrLf(Bytes);
    // Also keeps Lines[I] in range below, where there is one shape per line.
    if (Lines.size() != 13) {
        Why = std::to_string(Lines.size()) + " lines instead of 13";
        return std::nullopt;
    }
    const std::string Number = "(\\d+)";
    const std::string E = "\xE9";
    // The order of the groups fixes the indices read from Captured: eight in all, 0 to 7. The "/
    // 10000" is matched but not captured.
    const std::vector<std::string> Shapes = {
        "Vos pires perfs",
        "   Pr" + E + "cision: " + Number + " / 10000",
        "   Vitesse: " + Number + " ms/clic",
        "Vos meilleurs perfs",
        "   Pr" + E + "cision: " + Number + " / 10000",
        "   Vitesse: " + Number + " ms/clic",
        "",
        "Moyenne",
        "   Pr" + E + "cision: " + Number + " / 10000",
        "   Vitesse: " + Number + " ms/clic",
        "   R" + E + "ussite: " + Number + "%",
        "",
        "=> Cibles/Minute: (\\d+(?:[.,]\\d)?) c/m",
    };
    std::vector<std::string> Captured;
    for (std::size_t I = 0; I < Shapes.size(); ++I) {
        std::smatch M;
        if (!std::regex_match(Lines[I], M, std::regex(Shapes[I]))) {
            Why = "line " + std::to_string(I + 1) + " reads \"" + Lines[I] + "\"";
            return std::nullopt;
        }
        for (std::size_t G = 1; G < M.size(); ++G)
            Captured.push_back(M[G]);
    }
    CopiedReport R;
    R.Worst = std::stol(Captured[0]);
    R.Slowest = std::stol(Captured[1]);
    R.Best = std::stol(Captured[2]);
    R.Fastest = std::stol(Captured[3]);
    R.Mean = std::stol(Captured[4]);
    R.MeanTime = std::stol(Captured[5]);
    R.Success = std::stol(Captured[6]);
    R.Rate = Captured[7];
    // "73,7" becomes "73.7" for stod, while Rate keeps the separator as copied.
    std::string Dotted = R.Rate;
    for (char& C : Dotted)
        if (C == ',')
            C = '.';
    R.RateValue = std::stod(Dotted);
    return R;
}

std::string Windows1252ToUtf8(const std::string& Bytes) {
    std::string Out;
    for (const char C : Bytes) {
        const auto U = static_cast<unsigned char>(C);
        if (U < 0x80) {
            Out += C;
        } else if (U >= 0xA0) { // the report uses no character from the 0x80..0x9F block
            // From 0xA0 up, the byte equals the code point, which takes two bytes in UTF-8: 0xE9
            // gives 0xC3 0xA9.
            Out += static_cast<char>(0xC0 | (U >> 6));
            Out += static_cast<char>(0x80 | (U & 0x3F));
        } else {
            Out += "?";
        }
    }
    return Out;
}

double Precision(int Dx, int Dy) {
    return ExpectedPrecision(Dx, Dy);
}

bool IsHit(int Dx, int Dy) {
    return ExpectedHit(Dx, Dy);
}

long SuccessShown(int Hits) {
    // Hits / 20 held as a double, then times 100 without rounding: the double lies just
    // below the exact ratio for these counts.
    switch (Hits) {
    case 3:
        return 14;
    case 6:
        return 29;
    case 7:
        return 34;
    case 12:
        return 59;
    case 14:
        return 69;
    case 17:
        return 84;
    case 19:
        return 94;
    default:
        // 16 hits give 80.
        return 5L * Hits;
    }
}

void ExpectedFigures::Add(int Dx, int Dy) {
    const double P = Precision(Dx, Dy);
    ++Clicks;
    Hits += IsHit(Dx, Dy);
    // The sum is rounded at each step, so its last bits can depend on the order of the presses.
    Sum = ExpectedSum(Sum, P);
    // Worst starts at 1e7, above the highest precision of 10000, so the first press replaces it.
    Worst = std::min(Worst, P);
    Best = std::max(Best, P);
}

// The times and the rate are left out, since Add receives only offsets.
std::string ExpectedFigures::Mismatches(const CopiedReport& R) const {
    std::string Why;
    const auto Check = [&](const char* Name, long Shown, long Expected) {
        if (Shown != Expected)
            Why += std::string(Name) + " " + std::to_string(Shown) + " instead of " +
                   std::to_string(Expected) + "; ";
    };
    Check("worst precision", R.Worst, static_cast<long>(Worst));
    Check("best precision", R.Best, static_cast<long>(Best));
    // The casts cut the fraction: a mean of 4129.86 is expected as 4129. The divisor is a fixed
    // 20, not Clicks, so fewer presses would lower the mean.
    Check("mean precision", R.Mean, static_cast<long>(Sum / 20));
    Check("success rate", R.Success, SuccessShown(Hits));
    return Why;
}
