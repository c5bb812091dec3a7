#pragma once

// What a click must score, from the table made once on x86 hardware by
// tests/shared/data/make-precision-table.cpp (the x87 unit at full precision,
// step by step), so that no expected figure depends on the processor the tests
// run on, and a fault in the program's own scoring cannot hide in it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

extern const unsigned char PrecisionTable[];
extern const std::size_t PrecisionTableSize;

// The largest offset on either axis the table holds.
constexpr int PrecisionTableReach = 400;

inline double ExpectedPrecision(int Dx, int Dy) {
    int A = std::abs(Dx);
    int B = std::abs(Dy);
    if (A > B) {
        std::swap(A, B);
    }
    if (B > PrecisionTableReach) {
        throw std::out_of_range("no expected precision beyond 400 pixels");
    }
    const std::size_t Index = static_cast<std::size_t>(B) * (B + 1) / 2 + A;
    if (8 * Index + 8 > PrecisionTableSize) {
        throw std::out_of_range("the precision table is short");
    }
    std::uint64_t Bits = 0;
    for (int Byte = 7; Byte >= 0; --Byte) {
        Bits = (Bits << 8) | PrecisionTable[8 * Index + Byte]; // little-endian
    }
    double Precision = 0;
    std::memcpy(&Precision, &Bits, sizeof Precision);
    return Precision;
}

inline bool ExpectedHit(int Dx, int Dy) {
    return Dx * Dx + Dy * Dy <= 400;
}

// Sum + Precision rounded to the 64-bit significand, then to a double, as the
// report adds precisions; worked out on integers for the positive figures a
// series gives (sums below 2^20, precisions above 2^-10).
inline double ExpectedSum(double Sum, double Precision) {
    __extension__ typedef unsigned __int128 U128;
    const auto Split = [](double Value, std::uint64_t& Significand, int& Exponent) {
        std::uint64_t Bits = 0;
        std::memcpy(&Bits, &Value, sizeof Bits);
        const int Biased = static_cast<int>(Bits >> 52) & 0x7FF;
        if (Value < 0 || Biased == 0 || Biased == 0x7FF) {
            throw std::domain_error("ExpectedSum takes positive normal numbers");
        }
        Significand = (Bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        Exponent = Biased - 1075;
    };
    if (Sum == 0) {
        return Precision;
    }
    std::uint64_t SumBits = 0;
    std::uint64_t PrecisionBits = 0;
    int SumExponent = 0;
    int PrecisionExponent = 0;
    Split(Sum, SumBits, SumExponent);
    Split(Precision, PrecisionBits, PrecisionExponent);
    const int Low = SumExponent < PrecisionExponent ? SumExponent : PrecisionExponent;
    if (SumExponent - Low > 60 || PrecisionExponent - Low > 60) {
        throw std::domain_error("ExpectedSum takes figures of like size");
    }
    U128 Exact =
        (U128{SumBits} << (SumExponent - Low)) + (U128{PrecisionBits} << (PrecisionExponent - Low));
    int Exponent = Low;
    // Rounds Exact to Bits significant bits, ties to even.
    const auto Round = [&](int Bits) {
        int Length = 0;
        for (U128 Rest = Exact; Rest != 0; Rest >>= 1) {
            ++Length;
        }
        if (Length <= Bits) {
            return;
        }
        const int Drop = Length - Bits;
        const U128 Dropped = Exact & ((U128{1} << Drop) - 1);
        const U128 Halfway = U128{1} << (Drop - 1);
        Exact >>= Drop;
        Exponent += Drop;
        if (Dropped > Halfway || (Dropped == Halfway && (Exact & 1) != 0)) {
            ++Exact;
        }
    };
    Round(64);
    Round(53);
    double Result = static_cast<double>(static_cast<std::uint64_t>(Exact));
    for (; Exponent > 0; --Exponent) {
        Result *= 2;
    }
    for (; Exponent < 0; ++Exponent) {
        Result /= 2;
    }
    return Result;
}
