/*
 * Holds the 80-bit Extended type to the x87 unit's results, bit for bit. Recorded cases and a
 * table of click scores run on every processor. On x86, random operands also go through both
 * Extended and the processor's own long double, with Hardware and Software carrying values between
 * the two forms. The random run prints its seed, which can be given back to repeat it.
 */
#include "core/Extended.h"
#include "core/Scoring.h"
#include "tests/shared/ExpectedScore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The x87 layout: the sign in the top bit, a 15-bit exponent biased by 0x3FFF, and a significand
// whose leading one is stored. 1.0 is 3FFF:8000000000000000 and -1.0 is BFFF:8000000000000000.
struct TBits {
    std::uint16_t SignExponent;
    std::uint64_t Significand;
};

Extended Of(TBits Bits) {
    return Extended::FromBits(Bits.SignExponent, Bits.Significand);
}

std::string Describe(Extended Value) {
    // Four digits, a colon, sixteen digits and the terminator take 22 bytes.
    char Buffer[40];
    std::snprintf(Buffer, sizeof Buffer, "%04X:%016" PRIX64, Value.SignExponent(),
                  Value.Significand());
    return Buffer;
}

// Comparing bits tells 0.0 from -0.0 and lets a NaN equal itself, neither of which == does.
std::uint64_t DoubleBits(double Value) {
    std::uint64_t Bits = 0;
    std::memcpy(&Bits, &Value, sizeof Bits);
    return Bits;
}

// Results made once by an x87 unit at full precision: the same bits on every processor.
struct TOperationCase {
    const char* Name;
    char Operation; // + - * / s (square root) d (to a double, whose bits Result.Significand holds)
    TBits A;
    // Ignored by the square root and the conversion to double, whose cases leave it zero.
    TBits B;
    TBits Result;
};

// In the first addition the exponents differ by 0x40, so B is 2^-64, exactly half of A's last bit.
// On such a tie the even significand wins: one ending in 0 stays, one ending in 1 goes up to 2. A
// B just above the half rounds up in either case.
const TOperationCase OperationCases[] = {
    {"AddTieToEvenStays",
     '+',
     {0x3FFF, 0x8000000000000000ULL},
     {0x3FBF, 0x8000000000000000ULL},
     {0x3FFF, 0x8000000000000000ULL}},
    {"AddTieToEvenRoundsUp",
     '+',
     {0x3FFF, 0x8000000000000001ULL},
     {0x3FBF, 0x8000000000000000ULL},
     {0x3FFF, 0x8000000000000002ULL}},
    {"AddJustAboveTie",
     '+',
     {0x3FFF, 0x8000000000000000ULL},
     {0x3FBF, 0x8000000000000001ULL},
     {0x3FFF, 0x8000000000000001ULL}},
    {"SubBorrowsAcrossTheBinade",
     '-',
     {0x3FFF, 0x8000000000000000ULL},
     {0x3FBE, 0x8000000000000001ULL},
     {0x3FFE, 0xFFFFFFFFFFFFFFFFULL}},
    {"SubFarApartKeepsSticky",
     '-',
     {0x3FFF, 0x8000000000000000ULL},
     {0x3F37, 0x8000000000003039ULL},
     {0x3FFF, 0x8000000000000000ULL}},
    {"SubCancelsExactly",
     '-',
     {0x4005, 0x8000000000ABCDEFULL},
     {0x4005, 0x8000000000ABCDEFULL},
     {0x0000, 0x0000000000000000ULL}},
    {"MulTie",
     '*',
     {0x401F, 0x8000000080000000ULL},
     {0x401F, 0x8000000080000000ULL},
     {0x403F, 0x8000000100000000ULL}},
    {"MulOverflows",
     '*',
     {0x7FFE, 0xFFFFFFFFFFFFFFFFULL},
     {0x4000, 0x8000000000000000ULL},
     {0x7FFF, 0x8000000000000000ULL}},
    {"MulUnderflowsToADenormal",
     '*',
     {0x0001, 0x8000000000000007ULL},
     {0x3FFE, 0xAAAAAAAAAAAAAAABULL},
     {0x0000, 0x555555555555555AULL}},
    {"MulDenormalTie",
     '*',
     {0x0001, 0x8000000000000001ULL},
     {0x3FFE, 0x8000000000000000ULL},
     {0x0000, 0x4000000000000000ULL}},
    {"DivOneThird",
     '/',
     {0x3FFF, 0x8000000000000000ULL},
     {0x4000, 0xC000000000000000ULL},
     {0x3FFD, 0xAAAAAAAAAAAAAAABULL}},
    {"DivOneTenth",
     '/',
     {0x3FFF, 0x8000000000000000ULL},
     {0x4002, 0xA000000000000000ULL},
     {0x3FFB, 0xCCCCCCCCCCCCCCCDULL}},
    {"DivLargestBySmallest",
     '/',
     {0x7FFE, 0xFFFFFFFFFFFFFFFFULL},
     {0x0000, 0x0000000000000001ULL},
     {0x7FFF, 0x8000000000000000ULL}},
    {"DivSmallestByLargest",
     '/',
     {0x0000, 0x0000000000000001ULL},
     {0x7FFE, 0xFFFFFFFFFFFFFFFFULL},
     {0x0000, 0x0000000000000000ULL}},
    // The 128-bit quotient ends in exactly half a unit of the last kept bit; only the
    // remainder of the long division shows it lies above the half, so it rounds up.
    {"DivTieDecidedByTheRemainder",
     '/',
     {0x3FFF, 0xEAAAAAAAAAAAAAB0ULL},
     {0x3FFF, 0x8000000000000003ULL},
     {0x3FFF, 0xEAAAAAAAAAAAAAABULL}},
    {"DivTieDecidedByTheRemainderBelowOne",
     '/',
     {0xBFFF, 0xCCF6A3C9363E5A49ULL},
     {0x3FFF, 0xF253EDC618187993ULL},
     {0xBFFE, 0xD88709684D1CB9B3ULL}},
    {"SqrtTwo",
     's',
     {0x4000, 0x8000000000000000ULL},
     {0x0000, 0x0000000000000000ULL},
     {0x3FFF, 0xB504F333F9DE6484ULL}},
    {"SqrtThree",
     's',
     {0x4000, 0xC000000000000000ULL},
     {0x0000, 0x0000000000000000ULL},
     {0x3FFF, 0xDDB3D742C265539EULL}},
    {"SqrtOfADenormal",
     's',
     {0x0000, 0x0000000000000003ULL},
     {0x0000, 0x0000000000000000ULL},
     {0x1FE1, 0x9CC470A0490973E8ULL}},
    {"SqrtJustBelowFour",
     's',
     {0x4000, 0xFFFFFFFFFFFFFFFFULL},
     {0x0000, 0x0000000000000000ULL},
     {0x3FFF, 0xFFFFFFFFFFFFFFFFULL}},
    {"ToDoubleTieToEven",
     'd',
     {0x3FFF, 0x8000000000000400ULL},
     {0x0000, 0x0000000000000000ULL},
     {0, 0x3FF0000000000000ULL}},
    {"ToDoubleTieRoundsUp",
     'd',
     {0x3FFF, 0x8000000000000C00ULL},
     {0x0000, 0x0000000000000000ULL},
     {0, 0x3FF0000000000002ULL}},
    {"ToDoubleCarriesIntoTheExponent",
     'd',
     {0x3FFF, 0xFFFFFFFFFFFFFFFFULL},
     {0x0000, 0x0000000000000000ULL},
     {0, 0x4000000000000000ULL}},
    {"ToDoubleOverflows",
     'd',
     {0x43FF, 0x8000000000000000ULL},
     {0x0000, 0x0000000000000000ULL},
     {0, 0x7FF0000000000000ULL}},
    {"ToDoubleOverflowsWithFractionBits",
     'd',
     {0x43FF, 0xC000000000000000ULL},
     {0x0000, 0x0000000000000000ULL},
     {0, 0x7FF0000000000000ULL}},
    {"ToDoubleNegativeOverflows",
     'd',
     {0xC3FF, 0xFFFFFFFFFFFFFFFFULL},
     {0x0000, 0x0000000000000000ULL},
     {0, 0xFFF0000000000000ULL}},
    {"ToDoubleJustBelowTheTieStaysTheLargestDouble",
     'd',
     {0x43FE, 0xFFFFFFFFFFFFFBFFULL},
     {0x0000, 0x0000000000000000ULL},
     {0, 0x7FEFFFFFFFFFFFFFULL}},
    {"ToDoubleTieAboveTheLargestDoubleOverflows",
     'd',
     {0xC3FE, 0xFFFFFFFFFFFFFC00ULL},
     {0x0000, 0x0000000000000000ULL},
     {0, 0xFFF0000000000000ULL}},
    {"ToDoubleDenormal",
     'd',
     {0x3C00, 0xC000000000000001ULL},
     {0x0000, 0x0000000000000000ULL},
     {0, 0x000C000000000000ULL}},
    {"ToDoubleUnderflowsToZero",
     'd',
     {0x3B00, 0x8000000000000000ULL},
     {0x0000, 0x0000000000000000ULL},
     {0, 0x0000000000000000ULL}},
};

class ExtendedOperation : public testing::TestWithParam<TOperationCase> {};

TEST_P(ExtendedOperation, GivesTheBitsOfTheX87Unit) {
    const TOperationCase& Case = GetParam();
    const Extended A = Of(Case.A);
    const Extended B = Of(Case.B);
    // Handled apart because the result is a double. It keeps 53 of the 64 bits, so the low 11 are
    // rounded away and 0x400 is the halfway point: 8000000000000400 falls to the even neighbour,
    // while 8000000000000C00 rises by one unit to the last digit 2.
    if (Case.Operation == 'd') {
        EXPECT_EQ(DoubleBits(A.ToDouble()), Case.Result.Significand);
        return;
    }
    Extended Result;
    switch (Case.Operation) {
    case '+':
        Result = A + B;
        break;
    case '-':
        Result = A - B;
        break;
    case '*':
        Result = A * B;
        break;
    case '/':
        Result = A / B;
        break;
    // Reached for 's'. A new operation letter needs a case of its own, or it would be tested as a
    // square root.
    default:
        Result = Sqrt(A);
        break;
    }
    // Compared as text, so that a failure prints both values in hex and the sign of a zero counts.
    EXPECT_EQ(Describe(Result), Describe(Of(Case.Result)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtendedOperation, testing::ValuesIn(OperationCases),
                         [](const testing::TestParamInfo<TOperationCase>& Info) {
                             return std::string(Info.param.Name);
                         });

TEST(Extended, HoldsEveryDoubleAndEvery64BitIntegerExactly) {
    // A double has at most 53 significant bits and a narrower exponent range, so the way there and
    // back must lose nothing. 1e-310 and 4.9e-324 are denormal as doubles but within the normal
    // range here.
    for (const double Value : {0.15, -0.3, 1e-310, 1.7976931348623157e308, 4.9e-324, 73.73}) {
        EXPECT_EQ(DoubleBits(Extended(Value).ToDouble()), DoubleBits(Value)) << Value;
    }
    EXPECT_EQ(Extended(std::numeric_limits<std::int64_t>::min()).Truncate(),
              std::numeric_limits<std::int64_t>::min());
    // The exponent 0x403E is 63 above the bias, so all 64 bits of the significand stand before the
    // binary point.
    EXPECT_EQ(Describe(Extended(std::numeric_limits<std::uint64_t>::max())),
              "403E:FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Describe(Extended(-1)), "BFFF:8000000000000000");
}

TEST(Extended, TruncatesTowardZeroAndGivesTheIndefiniteIntegerOutsideTheRange) {
    // The double nearest 0.15 lies slightly below it. Times 100, a double would round to 15, but
    // 64 bits keep the product under 15 and truncation gives 14.
    EXPECT_EQ((Extended(0.15) * 100).Truncate(), 14); // just below 15, exactly
    // -3.5 goes to -3, where rounding down would give -4.
    EXPECT_EQ((Extended(-7) / 2).Truncate(), -3);
    EXPECT_EQ(Extended(0.999).Truncate(), 0);
    // The x87 unit answers -2^63 for a NaN, an infinity or a value out of range. It is also the
    // proper result for -2^63 itself, so the number alone does not tell the two apart.
    constexpr std::int64_t Indefinite = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ((Extended(std::numeric_limits<std::uint64_t>::max())).Truncate(), Indefinite);
    EXPECT_EQ((Extended(1) / 0).Truncate(), Indefinite);
    EXPECT_EQ((Extended(0) / 0).Truncate(), Indefinite);
}

// Rounding to nearest, the x87 unit gives +0 for every exact cancellation, whatever the
// signs, zeros included.
TEST(Extended, CancelsExactlyToPositiveZero) {
    const TBits Values[] = {
        {0x0000, 0x0000000000000000ULL}, {0x8000, 0x0000000000000000ULL},
        {0x3FFF, 0x8000000000000000ULL}, {0xBFFB, 0xCCCCCCCCCCCCCCCDULL},
        {0x0000, 0x0000000000000001ULL}, {0x8000, 0x7FFFFFFFFFFFFFFFULL},
        {0x7FFE, 0xFFFFFFFFFFFFFFFFULL}, {0xC005, 0x8000000000ABCDEFULL},
    };
    for (const TBits& Bits : Values) {
        const Extended X = Of(Bits);
        const std::string Zero = "0000:0000000000000000";
        // A negative zero would read 8000:0000000000000000 and fail here, though == calls the two
        // zeros equal.
        EXPECT_EQ(Describe(-X + X), Zero) << Describe(X);
        EXPECT_EQ(Describe(X + -X), Zero) << Describe(X);
        EXPECT_EQ(Describe(X - X), Zero) << Describe(X);
        EXPECT_EQ(Describe(-X - -X), Zero) << Describe(X);
    }
}

TEST(Extended, ComparesZerosAsEqualAndNaNAsUnordered) {
    const Extended NaN = Extended(0) / 0;
    EXPECT_TRUE(NaN.IsNaN());
    EXPECT_FALSE(NaN == NaN);
    EXPECT_FALSE(NaN < 1);
    // A NaN is unordered, so >= cannot be had by negating <, which would give true here.
    EXPECT_FALSE(NaN >= 1);
    EXPECT_TRUE(Extended(0) == -Extended(0));
    EXPECT_TRUE(Extended(-2) < Extended(-1));
    EXPECT_TRUE(Extended(1e-320) > 0);
    EXPECT_TRUE(Sqrt(Extended(-1)).IsNaN());
    // The square root of negative zero is negative zero, the one input with its sign bit set that
    // does not give NaN.
    EXPECT_EQ(Describe(Sqrt(-Extended(0))), "8000:0000000000000000");
}

// Every press offset the field allows scores what the table made on x86 hardware says.
TEST(Extended, ScoresEveryPressOffsetOfTheFieldAsTheTableMadeOnX86) {
    int Mismatches = 0;
    for (int Dx = -400; Dx <= 400; ++Dx) {
        for (int Dy = -400; Dy <= 400; ++Dy) {
            const TClickScore Score = ScoreClick(0, 0, Dx, Dy);
            // Bits are compared rather than values, so a difference in the last place counts as a
            // mismatch.
            if (DoubleBits(Score.Precision) != DoubleBits(ExpectedPrecision(Dx, Dy)) ||
                Score.Hit != ExpectedHit(Dx, Dy)) {
                // Every mismatch is counted but only the first five are printed, as there are 801
                // x 801 offsets.
                if (++Mismatches <= 5) {
                    ADD_FAILURE() << "offset " << Dx << ", " << Dy << ": " << Score.Precision
                                  << " instead of " << ExpectedPrecision(Dx, Dy);
                }
            }
        }
    }
    EXPECT_EQ(Mismatches, 0);
}

#if defined(__x86_64__) || defined(__i386__)
// The comparisons below need long double to be the 80-bit format. With fewer digits the
// processor's results would be rounded elsewhere.
static_assert(std::numeric_limits<long double>::digits == 64);

// On x86 the x87 unit itself is the oracle.
long double Hardware(Extended Value) {
    // A long double takes up more than the ten bytes of its value, and the rest is padding, zeroed
    // here. The significand comes first and the sign and exponent follow at byte 8, in the
    // processor's little-endian order.
    unsigned char Bytes[sizeof(long double)] = {};
    const std::uint64_t Significand = Value.Significand();
    const std::uint16_t SignExponent = Value.SignExponent();
    std::memcpy(Bytes, &Significand, 8);
    std::memcpy(Bytes + 8, &SignExponent, 2);
    long double Result = 0;
    std::memcpy(&Result, Bytes, sizeof Result);
    return Result;
}

// The reverse of Hardware. Only the first ten bytes are read, because the padding may hold
// anything.
Extended Software(long double Value) {
    unsigned char Bytes[sizeof(long double)] = {};
    std::memcpy(Bytes, &Value, sizeof Value);
    std::uint64_t Significand = 0;
    std::uint16_t SignExponent = 0;
    std::memcpy(&Significand, Bytes, 8);
    std::memcpy(&SignExponent, Bytes + 8, 2);
    return Extended::FromBits(SignExponent, Significand);
}

bool Same(Extended Value, long double Expected) {
    // Any NaN matches any other: sign and payload are not compared.
    if (std::isnan(Expected)) {
        return Value.IsNaN();
    }
    const Extended Want = Software(Expected);
    return Value.SignExponent() == Want.SignExponent() && Value.Significand() == Want.Significand();
}

class TOperands {
public:
    // The same seed gives the same sequence, so a draw added or moved below changes the operands
    // an old seed leads to.
    explicit TOperands(std::uint64_t Seed) : Engine(Seed) {}

    // Significands with long runs of zeros or ones at the bottom land on and
    // beside the halfway points that decide a rounding.
    std::uint64_t Significand() {
        // The result may lack its leading one. Near sets that bit, and the denormal case of Any
        // shifts it away.
        std::uint64_t Bits = Engine();
        switch (Engine() % 4) {
        case 0:
            // Clears the low bits: a draw of 4 gives a mask ending in F0. The remainder keeps the
            // shift below 64, beyond which it would be undefined.
            Bits &= ~std::uint64_t{0} << (Engine() % 64);
            break;
        case 1:
            // Sets the low bits instead: a draw of 4 gives the mask 0xF.
            Bits |= ~(~std::uint64_t{0} << (Engine() % 64));
            break;
        case 2:
            // A leading one, a run of zeros, then a few bits: aligned below another
            // operand it falls on or just beside that operand's halfway point.
            Bits = (std::uint64_t{1} << 63) | (Engine() >> (1 + Engine() % 63));
            break;
        default:
            break;
        }
        return Bits;
    }

    // Anything the format holds, over its whole exponent range.
    Extended Any() {
        // Zeros, infinities, denormals and values near the double's denormals each get one draw in
        // 64, since a uniform exponent would rarely or never reach them. No NaN is drawn. NaNs
        // come from the operations, such as infinity minus infinity.
        switch (Engine() % 64) {
        case 0:
            return Extended::FromBits(Sign(), 0);
        case 1:
            return Extended::FromBits(Sign() | 0x7FFF, std::uint64_t{1} << 63);
        case 2:
            return Extended::FromBits(Sign(), Significand() >> 1); // denormal
        case 3:
            // Exponents from 0x3B9A to 0x3C26 reach past both ends of the double's denormals,
            // which run from 0x3BCD to 0x3C00.
            return Near(0x3BE0); // a denormal once rounded to a double
        default:
            return Near(static_cast<int>(Engine() % 0x7FFF));
        }
    }

    // A normal number whose biased exponent lies within 70 of Biased.
    Extended Near(int Biased) {
        // The remainder is 0 to 140, so the shift is -70 to 70.
        int Exponent = Biased + static_cast<int>(Engine() % 141) - 70;
        // Keeps the number normal: exponent 0 is for zeros and denormals, 0x7FFF for infinities
        // and NaNs. Callers may pass a Biased outside the range, even a negative one, and then get
        // the nearest end.
        Exponent = std::clamp(Exponent, 1, 0x7FFE);
        return Extended::FromBits(static_cast<std::uint16_t>(Sign() | Exponent),
                                  Significand() | (std::uint64_t{1} << 63));
    }

    std::uint16_t Sign() { return (Engine() & 1) != 0 ? 0x8000 : 0; }
    std::mt19937_64 Engine;
};

std::uint64_t SeedOfThisRun() {
    const char* Given = std::getenv("PIVOLETTE_EXTENDED_SEED");
    // A set, non-empty variable is read as a decimal number. Otherwise two 32-bit draws are joined
    // into 64 bits.
    const std::uint64_t Seed =
        Given != nullptr && *Given != '\0'
            ? std::strtoull(Given, nullptr, 10)
            : (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    std::printf("differential seed %" PRIu64 " (PIVOLETTE_EXTENDED_SEED replays it)\n", Seed);
    return Seed;
}

constexpr int RandomCases = 400'000;

TEST(ExtendedAgainstTheX87Unit, AgreesOnEveryOperationOverTheWholeRange) {
    TOperands Operands(SeedOfThisRun());
    int Failures = 0;
    const auto Check = [&](bool Agrees, const char* Operation, Extended A, Extended B) {
        // The count goes up only on a disagreement, and reports stop after ten. B is printed for
        // the one-operand operations too, where it plays no part.
        if (!Agrees && ++Failures <= 10) {
            ADD_FAILURE() << Operation << " of " << Describe(A) << " and " << Describe(B);
        }
    };
    for (int Case = 0; Case < RandomCases; ++Case) {
        Extended A = Operands.Any();
        // The second operand is often chosen for where the results fall: of like size,
        // where additions round; or so that a product or a quotient lands about the
        // smallest normal numbers, where rounding moves onto the denormals' grid.
        const int Biased = A.SignExponent() & 0x7FFF;
        Extended B;
        switch (Case % 4) {
        case 0:
            B = Operands.Any();
            break;
        case 1:
            B = Operands.Near(Biased);
            break;
        case 2:
            // A product's exponent is the sum of both less 0x3FFF: here Biased + (0x3FFF - Biased
            // + 10) - 0x3FFF, or 10, give or take 70. That straddles the smallest normal exponent,
            // 1, unless Near had to clamp.
            B = Operands.Near(0x3FFF - Biased + 10);
            break;
        default:
            // A quotient's exponent is the difference plus 0x3FFF, which again comes to about 10.
            B = Operands.Near(Biased + 0x3FFF - 10);
            break;
        }
        // Volatile forces a fresh load at each use, so the operations are carried out at run time.
        const volatile long double X = Hardware(A);
        const volatile long double Y = Hardware(B);
        Check(Same(A + B, X + Y), "+", A, B);
        Check(Same(A - B, X - Y), "-", A, B);
        Check(Same(A * B, X * Y), "*", A, B);
        Check(Same(A / B, X / Y), "/", A, B);
        Check(Same(Sqrt(A), std::sqrt(X)), "sqrt", A, B);
        const double AsDouble = A.ToDouble();
        const double Wanted = static_cast<double>(X);
        Check(std::isnan(Wanted) ? std::isnan(AsDouble)
                                 : DoubleBits(AsDouble) == DoubleBits(Wanted),
              "to double", A, B);
        Check((A < B) == (X < Y) && (A == B) == (X == Y) && (A > B) == (X > Y), "compare", A, B);
        // 9.2e18 is a little under 2^63. Past that the C++ cast is undefined and gives nothing to
        // compare with, so results outside the range are left to the fixed cases.
        if (std::fabs(X) < 9.2e18L) {
            Check(A.Truncate() == static_cast<std::int64_t>(X), "truncate", A, B);
        }
        // Any 64-bit pattern may turn up, so denormals, infinities and NaNs are converted as well.
        std::uint64_t DoubleBitsDrawn = Operands.Engine();
        double D = 0;
        std::memcpy(&D, &DoubleBitsDrawn, sizeof D);
        Check(std::isnan(D) ? Extended(D).IsNaN() : Same(Extended(D), static_cast<long double>(D)),
              "from double", A, B);
        // The random shift spreads the integers over all sizes. Without it nearly all would be
        // close to 2^63.
        const auto Integer =
            static_cast<std::int64_t>(Operands.Engine() >> (Operands.Engine() % 64));
        const std::int64_t Signed = Case % 3 == 0 ? -Integer : Integer;
        Check(Same(Extended(Signed), static_cast<long double>(Signed)), "from integer", A, B);
    }
    EXPECT_EQ(Failures, 0) << "of " << RandomCases << " random cases";
}

TEST(ExtendedAgainstTheX87Unit, AgreesOnTheDistanceOfEveryPressOffset) {
    for (int Dx = -400; Dx <= 400; ++Dx) {
        for (int Dy = -400; Dy <= 400; ++Dy) {
            // The distance is the longer side times the root of 1 + (shorter / longer)^2. For 3
            // and 4 that is a quotient of 0.75, a sum of 1.5625, a root of 1.25 and a distance of
            // 5. Each step rounds, so a formula equal on paper but ordered differently could miss
            // the last bit.
            const long double A = std::min(std::abs(Dx), std::abs(Dy));
            const long double B = std::max(std::abs(Dx), std::abs(Dy));
            // The test for zero also avoids 0 / 0 at the centre, where both sides are zero.
            const volatile long double Quotient = A == 0 ? 0.0L : A / B;
            const volatile long double Sum = 1.0L + Quotient * Quotient;
            const long double Distance = A == 0 ? B : B * std::sqrt(Sum);
            ASSERT_TRUE(Same(ClickDistance(0, 0, Dx, Dy), Distance))
                << "offset " << Dx << ", " << Dy;
        }
    }
}
#endif

} // namespace
