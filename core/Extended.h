#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

// Several figures (a click's precision, the success rate, the rate per minute)
// are defined by steps computed in the 80-bit extended format: a 64-bit
// significand with an explicit integer bit, a 15-bit exponent, gradual
// underflow, and rounding to nearest with ties to even. Doing them in double
// changes the last digit of some of them (3 hits in 20 show 14 %, not 15).
//
// The type computes exactly what an x87 unit at full precision computes, in
// integer arithmetic, so the figures are the same on every processor: long
// double is that format only on x86, a 128-bit one on arm64 and WebAssembly,
// and a plain double elsewhere; and even on x86 it follows the unit's control
// word, which another thread or library may have lowered.
class Extended {
public:
    constexpr Extended() = default; // +0

    // Exact: every double and every 64-bit integer is representable.
    Extended(double Value);
    template <std::signed_integral T>
    Extended(T Value) : Extended(FromMagnitude(Value < 0, Magnitude(Value))) {}
    template <std::unsigned_integral T> Extended(T Value) : Extended(FromMagnitude(false, Value)) {}
    // A long double would mean a different format on most processors.
    Extended(long double) = delete;

    // Rounded to nearest, ties to even, with the double's range (gradual
    // underflow, overflow to infinity).
    double ToDouble() const;
    // Toward zero; a NaN or a value outside the 64-bit range gives INT64_MIN,
    // as the x87 unit's integer store does.
    std::int64_t Truncate() const;

    // The stored format, sign and biased exponent above the significand.
    static Extended FromBits(std::uint16_t SignExponent, std::uint64_t Significand);
    std::uint16_t SignExponent() const { return FSignExponent; }
    std::uint64_t Significand() const { return FSignificand; }

    bool IsNaN() const;

    friend Extended operator+(Extended A, Extended B);
    friend Extended operator-(Extended A, Extended B);
    friend Extended operator*(Extended A, Extended B);
    friend Extended operator/(Extended A, Extended B);
    friend Extended operator-(Extended A);
    friend Extended Sqrt(Extended A);

    // Partial: a NaN is unordered, and +0 equals -0.
    friend std::partial_ordering operator<=>(Extended A, Extended B);
    friend bool operator==(Extended A, Extended B) { return (A <=> B) == 0; }

private:
    static Extended FromMagnitude(bool Negative, std::uint64_t Value);
    template <std::signed_integral T> static std::uint64_t Magnitude(T Value) {
        // Through the unsigned type, so that the most negative value has one too.
        const auto Wide = static_cast<std::int64_t>(Value);
        return Wide < 0 ? 0 - static_cast<std::uint64_t>(Wide) : static_cast<std::uint64_t>(Wide);
    }

    std::uint64_t FSignificand = 0;
    std::uint16_t FSignExponent = 0;
};
