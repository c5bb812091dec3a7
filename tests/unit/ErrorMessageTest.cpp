/*
 * Checks from a table which error messages get a full stop appended for display: those whose last
 * character lies above the full stop in byte order. So "chemin/" gains one, as '/' is 0x2F and '.'
 * is 0x2E, while '!', '-' and a space stay as they are, and so does an empty message.
 */
#include "platform/Application.h"

#include <gtest/gtest.h>

struct TMessageCase {
    std::string Message;
    std::string Shown;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of TMessageCase.
void PrintTo(const TMessageCase& Case, std::ostream* Out) {
    *Out << '"';
    for (const char C : Case.Message) {
        // Without the unsigned cast 0xE9 would be negative where char is signed, and pass for
        // ASCII.
        if (static_cast<unsigned char>(C) < 0x80) {
            *Out << C;
        } else {
            *Out << "\\x" << std::hex << int{static_cast<unsigned char>(C)} << std::dec;
        }
    }
    *Out << '"';
}

class ErrorMessageTest : public testing::TestWithParam<TMessageCase> {};

TEST_P(ErrorMessageTest, AFullStopIsAddedAfterCharactersAboveIt) {
    EXPECT_EQ(MessageForDisplay(GetParam().Message), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorMessageTest,
                         testing::Values(TMessageCase{"", ""}, TMessageCase{"Fin.", "Fin."},
                                         TMessageCase{"Attention !", "Attention !"},
                                         TMessageCase{"a-", "a-"}, TMessageCase{"x ", "x "},
                                         TMessageCase{"chemin/", "chemin/."},
                                         TMessageCase{"Impossible d'ouvrir le Presse-papiers",
                                                      "Impossible d'ouvrir le Presse-papiers."},
                                         TMessageCase{"fin 0", "fin 0."},
                                         TMessageCase{"d\xE9j\xE0", "d\xE9j\xE0."}));
