/*
 * Turns the moments of a series into a lower and an upper bound for each of its 20 intervals, then
 * holds the report's slowest, fastest and mean times and its rate against bounds built from them.
 * Each figure out of range adds its own text to one message, so a single call tells all that
 * disagrees. Summary is written whether or not the figures agree, but stays untouched when the
 * number of moments is wrong.
 */
#include "SeriesTiming.h"

#include <algorithm>
#include <cmath>
#include <sstream>

std::string TimingMismatches(const std::vector<std::chrono::steady_clock::time_point>& Sent,
                             const std::vector<std::chrono::steady_clock::time_point>& Seen,
                             const CopiedReport& Report, int Hits, std::string& Summary) {
    if (Sent.size() != 21 || Seen.size() != 21)
        return "not the moments of a whole series";
    // Interval I runs from moment I - 1 to moment I; the program's clock counts whole
    // milliseconds, which moves each figure by one at most.
    const auto Ms = [](std::chrono::steady_clock::duration D) {
        return std::chrono::duration<double, std::milli>(D).count();
    };
    std::vector<double> Shortest, Longest;
    double Lateness = 0;
    for (std::size_t I = 1; I <= 20; ++I) {
        // With input sent at 0 and 500 ms and seen at 4 and 506 ms, the interval lies between 500
        // - 4 = 496 and 506 - 0 = 506 ms.
        Shortest.push_back(Ms(Sent[I] - Seen[I - 1]));
        Longest.push_back(Ms(Seen[I] - Sent[I - 1]));
    }
    for (std::size_t I = 0; I <= 20; ++I)
        Lateness = std::max(Lateness, Ms(Seen[I] - Sent[I]));
    constexpr double Tick = 1;
    std::ostringstream Why;
    const auto Within = [&](const char* What, double Reported, double Low, double High) {
        if (!(Reported >= Low - Tick && Reported <= High + Tick))
            Why << What << " " << Reported << " ms, expected " << Low << ".." << High
                << " ms (the program handled input up to " << Lateness
                << " ms after it was sent); ";
    };
    // Whichever interval was the slowest, it is no shorter than the largest lower bound and no
    // longer than the largest upper one; the fastest takes the minima likewise.
    Within("slowest", static_cast<double>(Report.Slowest),
           *std::max_element(Shortest.begin(), Shortest.end()),
           *std::max_element(Longest.begin(), Longest.end()));
    Within("fastest", static_cast<double>(Report.Fastest),
           *std::min_element(Shortest.begin(), Shortest.end()),
           *std::min_element(Longest.begin(), Longest.end()));
    // Consecutive intervals share their end moments, so only the outermost ones bound the total:
    // tighter than averaging twenty separate bounds.
    const double TotalLow = Ms(Sent[20] - Seen[0]), TotalHigh = Ms(Seen[20] - Sent[0]);
    Within("mean", static_cast<double>(Report.MeanTime), TotalLow / 20, TotalHigh / 20);
    // Shown with one decimal.
    const double RateLow = 60000.0 * Hits / (TotalHigh + Tick) - 0.1;
    // The shortest total gives the highest rate: 16 hits with TotalLow 9601 allow 960000 / 9600 +
    // 0.1 = 100.1.
    const double RateHigh = 60000.0 * Hits / (TotalLow - Tick) + 0.1;
    if (!(Report.RateValue >= RateLow && Report.RateValue <= RateHigh))
        Why << "rate " << Report.Rate << ", expected " << RateLow << ".." << RateHigh << "; ";

    std::ostringstream Log;
    Log << "intervals between the bounds (ms):";
    for (std::size_t I = 0; I < 20; ++I)
        Log << ' ' << std::lround(Shortest[I]) << ".." << std::lround(Longest[I]);
    Log << "\nlatest handling seen " << Lateness << " ms\nreported: slowest " << Report.Slowest
        << ", fastest " << Report.Fastest << ", mean " << Report.MeanTime << ", rate "
        << Report.Rate << "\n";
    Summary = Log.str();
    return Why.str();
}
