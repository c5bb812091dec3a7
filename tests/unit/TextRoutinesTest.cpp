/*
 * Checks three text routines against tables of inputs and expected results. A row's fields go
 * straight into one call, and the suite's lambda uses the row's Name as the test's name, so a
 * failure points at its row. ReplaceAll has two tables, one for calls that return and one for
 * calls that must throw. Rows share no state; a new one needs a Name unused in its suite, made of
 * letters, digits or underscores.
 */
#include "support/TextRoutines.h"
#include "tests/PrintCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using ::PrintTo;

using namespace std::string_literals;

std::string CaseName(const char* Name) {
    return Name;
}

// At these ends of the position type, a length worked out in 32 bits as ToPos - FromPos + 1 would
// overflow.
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Positions count from 1 and both ends are included: 2 to 3 of "abc" is "bc". A range reaching
// outside the text is expected to give nothing, not to be clamped: 3 to 4 gives "", not "c".
struct TCopyRangeCase {
    const char* Name;
    Text S;
    std::int32_t FromPos;
    std::int32_t ToPos;
    Text Expected;
};

class CopyRangeTable : public testing::TestWithParam<TCopyRangeCase> {};

TEST_P(CopyRangeTable, CopiesTheInclusiveRangeOrNothing) {
    const TCopyRangeCase& Case = GetParam();
    EXPECT_EQ(CopyRange(Case.S, Case.FromPos, Case.ToPos), Case.Expected);
}

// The ranges 1 to 0 and 4 to 3 are what a caller gets when it asks for the text before a match at
// the start or after one at the end. The last row needs the s suffix: without it the literal would
// stop at its NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyRangeTable,
    testing::Values(TCopyRangeCase{"Tail", "abc", 2, 3, "bc"},
                    TCopyRangeCase{"OneCharacter", "abc", 3, 3, "c"},
                    TCopyRangeCase{"Whole", "abc", 1, 3, "abc"},
                    TCopyRangeCase{"ToPastTheEnd", "abc", 3, 4, ""},
                    TCopyRangeCase{"FromZero", "abc", 0, 2, ""},
                    TCopyRangeCase{"FromNegative", "abc", -1, 2, ""},
                    TCopyRangeCase{"ToBeforeFrom", "abc", 3, 2, ""},
                    TCopyRangeCase{"AheadOfAMatchAtTheStart", "abc", 1, 0, ""},
                    TCopyRangeCase{"BehindAMatchAtTheEnd", "abc", 4, 3, ""},
                    TCopyRangeCase{"EmptyText", "", 1, 1, ""},
                    TCopyRangeCase{"ExtremePositions", "abc", Int32Min, Int32Max, ""},
                    TCopyRangeCase{"ExtremeFrom", "abc", Int32Max, 3, ""},
                    TCopyRangeCase{"KeepsNulAndHighBytes", "a\0\xE9z"s, 2, 3, "\0\xE9"s}),
    [](const auto& Info) { return CaseName(Info.param.Name); });

struct TReplaceAllCase {
    const char* Name;
    Text S;
    Text Search;
    Text Replacement;
    Text Expected;
};

class ReplaceAllTable : public testing::TestWithParam<TReplaceAllCase> {};

// The result is searched again, seams included: taking "ab" out of "aabb" leaves "ab", which goes
// too, so "" is expected. A single pass from left to right would stop at "ab".
TEST_P(ReplaceAllTable, ReplacesUntilNoOccurrenceIsLeft) {
    const TReplaceAllCase& Case = GetParam();
    EXPECT_EQ(ReplaceAll(Case.S, Case.Search, Case.Replacement), Case.Expected);
}

// An empty search text leaves the text as it is. The last three rows pair with ReplaceAllEndless:
// a replacement holding the search text is accepted as long as the search text does not occur in
// S.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTable,
    testing::Values(TReplaceAllCase{"Absent", "abc", "x", "y", "abc"},
                    TReplaceAllCase{"EverySeparator", "a.b.c", ".", "-", "a-b-c"},
                    TReplaceAllCase{"AtStartAndEnd", ".ab.", ".", "-", "-ab-"},
                    TReplaceAllCase{"WholeText", "ab", "ab", "xyz", "xyz"},
                    TReplaceAllCase{"SeamFormedByRemoval", "aabb", "ab", "", ""},
                    TReplaceAllCase{"SeamFormedByReplacement", "xaab", "ab", "b", "xb"},
                    TReplaceAllCase{"LongerReplacement", "aaa", "a", "bc", "bcbcbc"},
                    TReplaceAllCase{"EmptySearch", "abc", "", "x", "abc"},
                    TReplaceAllCase{"EmptySearchAndReplacementContainingNothing", "abc", "", "",
                                    "abc"},
                    TReplaceAllCase{"EmptyText", "", "a", "b", ""},
                    TReplaceAllCase{"CrToNul", "a\rb\r\rc", "\r", "\0"s, "a\0b\0\0c"s},
                    TReplaceAllCase{"NulToCrLf", "a\0b\0\0c"s, "\0"s, "\r\n", "a\r\nb\r\n\r\nc"},
                    // A replacement holding the search text loops only once it is put in.
                    TReplaceAllCase{"AbsentWithAReplacementHoldingIt", "abc", "x", "xx", "abc"},
                    TReplaceAllCase{"AbsentWithTheSameText", "xyz", "a", "a", "xyz"},
                    TReplaceAllCase{"EmptyTextWithAReplacementHoldingIt", "", "a", "ba", ""}),
    [](const auto& Info) { return CaseName(Info.param.Name); });

// There is no Expected field, as the call must throw. A row belongs here when Search occurs in S
// and also inside Replacement: turning CR into CR LF puts a CR back at each step.
struct TEndlessCase {
    const char* Name;
    Text S;
    Text Search;
    Text Replacement;
};

class ReplaceAllEndless : public testing::TestWithParam<TEndlessCase> {};

TEST_P(ReplaceAllEndless, RefusesACallThatWouldNeverEnd) {
    const TEndlessCase& Case = GetParam();
    // A try block, not EXPECT_THROW, so that the message can be read as well as the type.
    try {
        (void)ReplaceAll(Case.S, Case.Search, Case.Replacement);
        FAIL() << "ReplaceAll returned instead of refusing";
    } catch (const std::invalid_argument& Error) {
        EXPECT_NE(std::string(Error.what()).find("remplacement"), std::string::npos)
            << Error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllEndless,
                         testing::Values(TEndlessCase{"CrToCrLf", "a\rb", "\r", "\r\n"},
                                         TEndlessCase{"SameText", "aaa", "a", "a"},
                                         TEndlessCase{"SearchInsideReplacement", "xabx", "ab",
                                                      "cabc"},
                                         TEndlessCase{"SearchAtTheEndOfTheText", "xyza", "a", "ba"},
                                         TEndlessCase{"WholeTextIsTheSearch", "a", "a", "a"}),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

// Delimiter comes before S, as in TextBefore's parameters. Both are Text, so swapping them in a
// row would still compile.
struct TTextBeforeCase {
    const char* Name;
    Text Delimiter;
    Text S;
    Text Expected;
};

class TextBeforeTable : public testing::TestWithParam<TTextBeforeCase> {};

TEST_P(TextBeforeTable, KeepsWhatStandsBeforeTheFirstDelimiter) {
    const TTextBeforeCase& Case = GetParam();
    EXPECT_EQ(TextBefore(Case.Delimiter, Case.S), Case.Expected);
}

// An absent delimiter and one at the start both give "". In the last row the lone CR after "a"
// must not count as a match: the delimiter begins at the fourth character, which leaves "a\rb".
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBeforeTable,
    testing::Values(TTextBeforeCase{"Found", ":", "key:value", "key"},
                    TTextBeforeCase{"AbsentGivesNothingNotTheWhole", ":", "keyvalue", ""},
                    TTextBeforeCase{"FirstOccurrenceOnly", ":", "a:b:c", "a"},
                    TTextBeforeCase{"AtTheStart", ":", ":value", ""},
                    TTextBeforeCase{"AtTheEnd", ":", "key:", "key"},
                    TTextBeforeCase{"EmptyDelimiter", "", "abc", ""},
                    TTextBeforeCase{"EmptyText", ":", "", ""},
                    TTextBeforeCase{"DelimiterLongerThanText", "abcd", "abc", ""},
                    TTextBeforeCase{"PartialMatchFirst", "\r\rX", "a\rb\r\rXc", "a\rb"}),
    [](const auto& Info) { return CaseName(Info.param.Name); });

} // namespace
