#include "core/Extended.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// __extension__: a 128-bit integer is not standard C++, but every compiler we build with has it.
__extension__ typedef unsigned __int128 U128;

constexpr int Bias = 16383;
constexpr int MaxBiased = 0x7FFF; // infinities and NaNs
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t Half = std::uint64_t{1} << 63;

enum class TKind { Zero, Finite, Infinite, NaN };

// A finite value is Significand * 2^Exponent with the significand's top bit set.
struct TUnpacked {
    bool Negative;
    TKind Kind;
    std::int32_t Exponent;
    std::uint64_t Significand;
};

int LeadingZeros(U128 Value) {
    const auto High = static_cast<std::uint64_t>(Value >> 64);
    if (High != 0) {
        return std::countl_zero(High);
    }
    return 64 + std::countl_zero(static_cast<std::uint64_t>(Value));
}

// Shifts right, folding every bit shifted out into the lowest bit kept, so that a
// rounding after it still sees that the value was inexact.
U128 ShiftRightSticky(U128 Value, std::int64_t Count) {
    if (Count <= 0) {
        return Value;
    }
    if (Count >= 128) {
        return Value != 0 ? 1 : 0;
    }
    const U128 Lost = Value & ((U128{1} << Count) - 1);
    return (Value >> Count) | (Lost != 0 ? 1 : 0);
}

// std::bit_cast, which not every standard library we build with has yet.
double DoubleOfBits(std::uint64_t Bits) {
    double Value = 0;
    std::memcpy(&Value, &Bits, sizeof Value);
    return Value;
}

std::uint64_t BitsOfDouble(double Value) {
    std::uint64_t Bits = 0;
    std::memcpy(&Bits, &Value, sizeof Bits);
    return Bits;
}

bool RoundsUp(std::uint64_t Kept, std::uint64_t Dropped, std::uint64_t HalfWay) {
    return Dropped > HalfWay || (Dropped == HalfWay && (Kept & 1) != 0);
}

} // namespace

Extended Extended::FromBits(std::uint16_t SignExponent, std::uint64_t Significand) {
    Extended Result;
    Result.FSignExponent = SignExponent;
    Result.FSignificand = Significand;
    return Result;
}

namespace {

TUnpacked Unpack(Extended Value) {
    const bool Negative = (Value.SignExponent() & 0x8000) != 0;
    const int Biased = Value.SignExponent() & 0x7FFF;
    std::uint64_t Significand = Value.Significand();
    if (Biased == MaxBiased) {
        const bool Infinite = (Significand << 1) == 0;
        return {Negative, Infinite ? TKind::Infinite : TKind::NaN, 0, Significand};
    }
    if (Significand == 0) {
        return {Negative, TKind::Zero, 0, 0};
    }
    // A denormal has the smallest normal exponent without the integer bit.
    std::int32_t Exponent = (Biased == 0 ? 1 : Biased) - Bias - 63;
    const int Shift = std::countl_zero(Significand);
    Significand <<= Shift;
    Exponent -= Shift;
    return {Negative, TKind::Finite, Exponent, Significand};
}

Extended Pack(bool Negative, int Biased, std::uint64_t Significand) {
    return Extended::FromBits(static_cast<std::uint16_t>((Negative ? 0x8000 : 0) | Biased),
                              Significand);
}

Extended Zero(bool Negative) {
    return Pack(Negative, 0, 0);
}

Extended Infinity(bool Negative) {
    return Pack(Negative, MaxBiased, IntegerBit);
}

// The x87 unit's default NaN.
Extended NaN() {
    return Pack(true, MaxBiased, IntegerBit | (IntegerBit >> 1));
}

// Rounds Significand * 2^Exponent, plus less than one unit of its last bit when Sticky,
// to the format. Significand is not zero; when Sticky it is at least 2^64, so that the
// sticky unit lies below every bit that decides the rounding.
Extended RoundAndPack(bool Negative, std::int64_t Exponent, U128 Significand, bool Sticky) {
    const int Shift = LeadingZeros(Significand);
    Significand <<= Shift;
    Exponent -= Shift;
    if (Sticky) {
        Significand |= 1;
    }
    // The top 64 bits now hold the significand: value = top * 2^(Exponent + 64).
    const std::int64_t Biased = Exponent + 64 + 63 + Bias;
    if (Biased >= 1) {
        auto Kept = static_cast<std::uint64_t>(Significand >> 64);
        const auto Dropped = static_cast<std::uint64_t>(Significand);
        std::int64_t ResultBiased = Biased;
        if (RoundsUp(Kept, Dropped, Half)) {
            ++Kept;
            if (Kept == 0) {
                Kept = IntegerBit;
                ++ResultBiased;
            }
        }
        if (ResultBiased >= MaxBiased) {
            return Infinity(Negative);
        }
        return Pack(Negative, static_cast<int>(ResultBiased), Kept);
    }
    // Gradual underflow: rounded on the denormals' fixed grid. A denormal that rounds
    // up into the integer bit is the smallest normal number.
    const U128 Denormal = ShiftRightSticky(Significand, 1 - Biased);
    auto Kept = static_cast<std::uint64_t>(Denormal >> 64);
    const auto Dropped = static_cast<std::uint64_t>(Denormal);
    if (RoundsUp(Kept, Dropped, Half)) {
        ++Kept;
    }
    return Pack(Negative, (Kept & IntegerBit) != 0 ? 1 : 0, Kept);
}

Extended Finite(const TUnpacked& Value) {
    return RoundAndPack(Value.Negative, Value.Exponent, Value.Significand, false);
}

Extended Add(TUnpacked A, TUnpacked B) {
    if (A.Kind == TKind::NaN || B.Kind == TKind::NaN) {
        return NaN();
    }
    if (A.Kind == TKind::Infinite || B.Kind == TKind::Infinite) {
        if (A.Kind == TKind::Infinite && B.Kind == TKind::Infinite && A.Negative != B.Negative) {
            return NaN();
        }
        return Infinity(A.Kind == TKind::Infinite ? A.Negative : B.Negative);
    }
    if (A.Kind == TKind::Zero && B.Kind == TKind::Zero) {
        // Rounding to nearest: -0 only when both are -0.
        return Zero(A.Negative && B.Negative);
    }
    if (A.Kind == TKind::Zero) {
        return Finite(B);
    }
    if (B.Kind == TKind::Zero) {
        return Finite(A);
    }
    if (A.Exponent < B.Exponent) {
        std::swap(A, B);
    }
    // 63 spare bits below both significands keep the alignment exact for
    // exponents less than 64 apart; beyond that only the sticky bit matters.
    const std::int64_t Distance = std::int64_t{A.Exponent} - B.Exponent;
    const U128 Larger = U128{A.Significand} << 63;
    const U128 Full = U128{B.Significand} << 63;
    U128 Smaller = 0;
    bool Sticky = false;
    if (Distance >= 128) {
        Sticky = true;
    } else {
        Smaller = Full >> Distance;
        Sticky = Distance > 0 && (Full & ((U128{1} << Distance) - 1)) != 0;
    }
    const std::int64_t Exponent = std::int64_t{A.Exponent} - 63;
    if (A.Negative == B.Negative) {
        return RoundAndPack(A.Negative, Exponent, Larger + Smaller, Sticky);
    }
    if (Larger == Smaller) {
        // Only with equal exponents, so nothing was shifted out: an exact zero.
        return Zero(false);
    }
    if (Larger > Smaller) {
        // The smaller operand's lost bits make it a little larger, the difference a
        // little smaller: one unit less, plus a sticky fraction.
        return RoundAndPack(A.Negative, Exponent, Larger - Smaller - (Sticky ? 1 : 0), Sticky);
    }
    return RoundAndPack(B.Negative, Exponent, Smaller - Larger, false);
}

// The integer square root of a value in [2^126, 2^128).
std::uint64_t IntegerSquareRoot(U128 Value) {
    constexpr std::uint64_t Largest = std::numeric_limits<std::uint64_t>::max();
    // The double's estimate is good to about 50 bits, one Newton step to about
    // 100; the loops below make it exact whatever the estimate was.
    const double Estimate = std::sqrt(static_cast<double>(Value));
    U128 Root = Estimate >= 18446744073709551615.0 ? Largest : static_cast<std::uint64_t>(Estimate);
    if (Root == 0) {
        Root = 1;
    }
    Root = (Root + Value / Root) >> 1;
    if (Root > Largest) {
        Root = Largest;
    }
    while (Root * Root > Value) {
        --Root;
    }
    while (Root < Largest && (Root + 1) * (Root + 1) <= Value) {
        ++Root;
    }
    return static_cast<std::uint64_t>(Root);
}

} // namespace

Extended::Extended(double Value) {
    const auto Bits = BitsOfDouble(Value);
    const bool Negative = (Bits >> 63) != 0;
    const auto Biased = static_cast<int>((Bits >> 52) & 0x7FF);
    const std::uint64_t Fraction = Bits & ((std::uint64_t{1} << 52) - 1);
    if (Biased == 0x7FF) {
        *this = Fraction == 0
                    ? Infinity(Negative)
                    : Pack(Negative, MaxBiased, IntegerBit | (Fraction << 11) | (IntegerBit >> 1));
        return;
    }
    if (Biased == 0 && Fraction == 0) {
        *this = Zero(Negative);
        return;
    }
    const std::uint64_t Significand = Biased == 0 ? Fraction : Fraction | (std::uint64_t{1} << 52);
    const int Exponent = (Biased == 0 ? 1 : Biased) - 1023 - 52;
    *this = RoundAndPack(Negative, Exponent, Significand, false);
}

Extended Extended::FromMagnitude(bool Negative, std::uint64_t Value) {
    if (Value == 0) {
        return Zero(false);
    }
    return RoundAndPack(Negative, 0, Value, false);
}

bool Extended::IsNaN() const {
    return Unpack(*this).Kind == TKind::NaN;
}

double Extended::ToDouble() const {
    const TUnpacked Value = Unpack(*this);
    const std::uint64_t Sign = Value.Negative ? std::uint64_t{1} << 63 : 0;
    switch (Value.Kind) {
    case TKind::NaN:
        return std::numeric_limits<double>::quiet_NaN();
    case TKind::Infinite:
        return DoubleOfBits(Sign | (std::uint64_t{0x7FF} << 52));
    case TKind::Zero:
        return DoubleOfBits(Sign);
    case TKind::Finite:
        break;
    }
    // The double keeps the top 53 of the 64 bits: value = Kept * 2^(Exponent + 11).
    const std::int64_t Biased = std::int64_t{Value.Exponent} + 63 + 1023;
    if (Biased >= 1) {
        std::uint64_t Kept = Value.Significand >> 11;
        const std::uint64_t Dropped = Value.Significand & 0x7FF;
        std::int64_t ResultBiased = Biased;
        if (RoundsUp(Kept, Dropped, 0x400)) {
            ++Kept;
            if (Kept == std::uint64_t{1} << 53) {
                Kept >>= 1;
                ++ResultBiased;
            }
        }
        if (ResultBiased >= 0x7FF) {
            return DoubleOfBits(Sign | (std::uint64_t{0x7FF} << 52));
        }
        const std::uint64_t Fraction = Kept & ((std::uint64_t{1} << 52) - 1);
        return DoubleOfBits(Sign | (static_cast<std::uint64_t>(ResultBiased) << 52) | Fraction);
    }
    // A denormal double: the grid of 2^-1074. Rounding up into bit 52 gives the
    // smallest normal, whose bits are the same number.
    const U128 Shifted = ShiftRightSticky(U128{Value.Significand} << 64, 11 + (1 - Biased));
    const auto Kept = static_cast<std::uint64_t>(Shifted >> 64);
    const auto Dropped = static_cast<std::uint64_t>(Shifted);
    return DoubleOfBits(Sign | (Kept + (RoundsUp(Kept, Dropped, Half) ? 1 : 0)));
}

std::int64_t Extended::Truncate() const {
    constexpr std::int64_t Indefinite = std::numeric_limits<std::int64_t>::min();
    const TUnpacked Value = Unpack(*this);
    if (Value.Kind == TKind::Zero) {
        return 0;
    }
    if (Value.Kind != TKind::Finite) {
        return Indefinite;
    }
    if (Value.Exponent <= -64) {
        return 0;
    }
    if (Value.Exponent > 0) {
        return Indefinite;
    }
    const std::uint64_t Magnitude = Value.Significand >> -Value.Exponent;
    if (Value.Negative) {
        return Magnitude > (std::uint64_t{1} << 63) ? Indefinite
                                                    : static_cast<std::int64_t>(0 - Magnitude);
    }
    return Magnitude >= (std::uint64_t{1} << 63) ? Indefinite
                                                 : static_cast<std::int64_t>(Magnitude);
}

Extended operator+(Extended A, Extended B) {
    return Add(Unpack(A), Unpack(B));
}

Extended operator-(Extended A, Extended B) {
    TUnpacked Negated = Unpack(B);
    Negated.Negative = !Negated.Negative;
    return Add(Unpack(A), Negated);
}

Extended operator-(Extended A) {
    return Extended::FromBits(static_cast<std::uint16_t>(A.SignExponent() ^ 0x8000),
                              A.Significand());
}

Extended operator*(Extended A, Extended B) {
    const TUnpacked X = Unpack(A);
    const TUnpacked Y = Unpack(B);
    const bool Negative = X.Negative != Y.Negative;
    if (X.Kind == TKind::NaN || Y.Kind == TKind::NaN) {
        return NaN();
    }
    if (X.Kind == TKind::Infinite || Y.Kind == TKind::Infinite) {
        if (X.Kind == TKind::Zero || Y.Kind == TKind::Zero) {
            return NaN();
        }
        return Infinity(Negative);
    }
    if (X.Kind == TKind::Zero || Y.Kind == TKind::Zero) {
        return Zero(Negative);
    }
    // The 128-bit product is exact.
    return RoundAndPack(Negative, std::int64_t{X.Exponent} + Y.Exponent,
                        U128{X.Significand} * Y.Significand, false);
}

Extended operator/(Extended A, Extended B) {
    const TUnpacked X = Unpack(A);
    const TUnpacked Y = Unpack(B);
    const bool Negative = X.Negative != Y.Negative;
    if (X.Kind == TKind::NaN || Y.Kind == TKind::NaN) {
        return NaN();
    }
    if (X.Kind == TKind::Infinite) {
        return Y.Kind == TKind::Infinite ? NaN() : Infinity(Negative);
    }
    if (Y.Kind == TKind::Infinite) {
        return Zero(Negative);
    }
    if (Y.Kind == TKind::Zero) {
        return X.Kind == TKind::Zero ? NaN() : Infinity(Negative);
    }
    if (X.Kind == TKind::Zero) {
        return Zero(Negative);
    }
    // Two long divisions give a quotient of 127 or 128 bits; the final remainder
    // says whether anything lies below it.
    const U128 Numerator = U128{X.Significand} << 63;
    const U128 High = Numerator / Y.Significand;
    const U128 Rest = ((Numerator % Y.Significand) << 64);
    const U128 Low = Rest / Y.Significand;
    const bool Sticky = Rest % Y.Significand != 0;
    return RoundAndPack(Negative, std::int64_t{X.Exponent} - Y.Exponent - 63 - 64,
                        (High << 64) | Low, Sticky);
}

Extended Sqrt(Extended A) {
    const TUnpacked X = Unpack(A);
    if (X.Kind == TKind::NaN || (X.Negative && X.Kind != TKind::Zero)) {
        return NaN();
    }
    if (X.Kind != TKind::Finite) {
        return A; // a signed zero or +infinity is its own root
    }
    // An even exponent, and a radicand in [2^126, 2^128) whose root fills 64 bits.
    const int Shift = (X.Exponent & 1) != 0 ? 63 : 64;
    const U128 Radicand = U128{X.Significand} << Shift;
    const std::uint64_t Root = IntegerSquareRoot(Radicand);
    const U128 Remainder = Radicand - U128{Root} * Root;
    // The true root lies above Root + 1/2 exactly when the remainder exceeds Root;
    // it never lies on the half, so a marker below or above it decides the rounding.
    std::uint64_t Below = 0;
    if (Remainder > Root) {
        Below = Half | (Half >> 1);
    } else if (Remainder != 0) {
        Below = Half >> 1;
    }
    const std::int64_t Exponent = (std::int64_t{X.Exponent} - Shift) / 2;
    return RoundAndPack(false, Exponent - 64, (U128{Root} << 64) | Below, false);
}

std::partial_ordering operator<=>(Extended A, Extended B) {
    const TUnpacked X = Unpack(A);
    const TUnpacked Y = Unpack(B);
    if (X.Kind == TKind::NaN || Y.Kind == TKind::NaN) {
        return std::partial_ordering::unordered;
    }
    // Magnitudes order as their exponent and significand bits do; zeros are equal.
    const auto Key = [](Extended Value) {
        return (U128{static_cast<std::uint16_t>(Value.SignExponent() & 0x7FFF)} << 64) |
               Value.Significand();
    };
    const auto Signed = [&](const TUnpacked& U, Extended Value) -> std::pair<int, U128> {
        if (U.Kind == TKind::Zero) {
            return {0, 0};
        }
        return {U.Negative ? -1 : 1, Key(Value)};
    };
    const auto [SignA, KeyA] = Signed(X, A);
    const auto [SignB, KeyB] = Signed(Y, B);
    if (SignA != SignB) {
        return SignA <=> SignB;
    }
    if (KeyA == KeyB) {
        return std::partial_ordering::equivalent;
    }
    const bool Greater = SignA > 0 ? KeyA > KeyB : KeyA < KeyB;
    return Greater ? std::partial_ordering::greater : std::partial_ordering::less;
}
