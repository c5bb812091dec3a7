#include "Fixture.h"

#include "tests/PrintCase.h"
#include "tests/shared/KeyCases.h"
#include "tests/shared/TypedKeyOutcome.h"

#include <string>

namespace {

using ::PrintTo;

class Win32TypedKeyTest : public Win32WindowTest,
                          public testing::WithParamInterface<TTypedKeyCase> {
protected:
    void SetUp() override {
        Win32WindowTest::SetUp();
        RecordTypedCharacters(*Window, Received);
    }

    // The messages keyboard translation leaves the window for the chord.
    void Press(const TTypedKeyCase& Case) {
        if ((Case.Chord & kcSuper) != 0) {
            // The shell keeps Windows-key chords: the window sees the key, never a character.
            Post(Form(), WM_KEYDOWN, VK_LWIN, 1);
            Post(Form(), WM_KEYUP, VK_LWIN, 1 | (1U << 30) | (1U << 31));
            return;
        }
        const WPARAM Character = FromCp1252(std::string(1, Case.Translated)).at(0);
        // Alt alone makes a system character; AltGr (Ctrl+Alt) an ordinary one.
        const bool System = (Case.Chord & kcAlt) != 0 && (Case.Chord & kcAltGr) == 0;
        Post(Form(), System ? WM_SYSCHAR : WM_CHAR, Character, System ? 1 | (1 << 29) : 1);
    }

    std::string Received;
};

TEST_P(Win32TypedKeyTest, OnlyTypedLettersStartASeries) {
    const TTypedKeyCase& Case = GetParam();
    QueueTargets({{100, 100}, {200, 200}});
    Press(Case);
    ExpectTypedKeyOutcome(*Window, Case, Received);
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32TypedKeyTest, testing::ValuesIn(TypedKeyCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
