/*
 * Both functions sort their own copy of the values, so the caller's order is kept.
 */
#include "bench/xmeasure/Statistics.h"

#include <algorithm>
#include <cmath>

double Median(std::vector<double> Values) {
    if (Values.empty()) {
        return NAN;
    }
    std::sort(Values.begin(), Values.end());
    const std::size_t N = Values.size();
    return N % 2 == 1 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

// Nearest-rank percentile.
double Percentile(std::vector<double> Values, double P) {
    if (Values.empty()) {
        return NAN;
    }
    std::sort(Values.begin(), Values.end());
    const auto Rank =
        static_cast<std::size_t>(std::ceil(P / 100.0 * static_cast<double>(Values.size())));
    // For 50 values and P = 99, 49.5 rounds up to rank 50, index 49. The clamp makes P = 0 give
    // the smallest value.
    return Values[std::clamp<std::size_t>(Rank, 1, Values.size()) - 1];
}
