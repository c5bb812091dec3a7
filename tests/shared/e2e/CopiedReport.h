#pragma once

#include <optional>
#include <string>

// The figures of a report as it arrives on the clipboard: 13 lines joined by CR LF, the
// Windows-1252 bytes of the French text.
struct CopiedReport {
    long Worst = 0, Slowest = 0, Best = 0, Fastest = 0, Mean = 0, MeanTime = 0, Success = 0;
    std::string Rate; // as written, with the locale's decimal separator
    double RateValue = 0;
};

// Nothing, and Why filled, when the text is not a well-formed copied report.
std::optional<CopiedReport> ParseCopiedReport(const std::string& Bytes, std::string& Why);

// The same text in UTF-8, as a program asking for UTF8_STRING must get it.
std::string Windows1252ToUtf8(const std::string& Bytes);

// Score of a press at offset (Dx, Dy) from a target's centre: 1,000,000 / (max(d - 2, 0) + 10)^2,
// a hit when d <= 20, as the table made on x86 hardware gives it.
double Precision(int Dx, int Dy);
bool IsHit(int Dx, int Dy);
// The success rate shown for Hits hits out of 20, where the floating-point rule makes a
// few counts show one less than 5 x Hits.
long SuccessShown(int Hits);

// The figures a series of presses at these offsets must report, summed as the program sums
// them: each precision added in the extended format and the sum stored as a double.
struct ExpectedFigures {
    void Add(int Dx, int Dy);
    int Clicks = 0, Hits = 0;
    double Worst = 1e7, Best = 0, Sum = 0;
    // Compares with a report of twenty clicks; empty when all agree.
    std::string Mismatches(const CopiedReport& R) const;
};
