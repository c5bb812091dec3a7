#pragma once

// A click's precision worked out by the tests themselves, step by step in the
// 80-bit extended format (long double with g++ on x86), for comparison with
// what the program stored. Kept apart from the program's own scoring so that
// a fault there cannot hide in the expected value.

#include <algorithm>
#include <cmath>
#include <cstdlib>

inline double ExpectedPrecision(int Dx, int Dy) {
    const long double A = std::min(std::abs(Dx), std::abs(Dy));
    const long double B = std::max(std::abs(Dx), std::abs(Dy));
    const long double Quotient = A == 0 ? 0.0L : A / B;
    const long double Distance = A == 0 ? B : B * std::sqrt(1.0L + Quotient * Quotient);
    const double D = std::max(0.0, static_cast<double>(Distance - 2.0L));
    const long double Base = static_cast<long double>(D) + 10.0L;
    return static_cast<double>(1'000'000.0L / (Base * Base));
}

inline bool ExpectedHit(int Dx, int Dy) {
    return Dx * Dx + Dy * Dy <= 400;
}
