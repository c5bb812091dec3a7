#include "platform/Application.h"

#include <gtest/gtest.h>

struct TMessageCase {
    std::string Message;
    std::string Shown;
};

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
