#include "Fixture.h"

#include "platform/qt/Cp1252.h"
#include "tests/PrintCase.h"
#include "tests/shared/KeyCases.h"
#include "tests/shared/TypedKeyOutcome.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

using ::PrintTo;

Qt::KeyboardModifiers ModifiersOf(unsigned Chord) {
    Qt::KeyboardModifiers Modifiers;
    // Caps Lock is no modifier to Qt: it shows only in the translated text.
    Modifiers.setFlag(Qt::ShiftModifier, (Chord & kcShift) != 0);
    Modifiers.setFlag(Qt::ControlModifier, (Chord & kcCtrl) != 0);
    Modifiers.setFlag(Qt::AltModifier, (Chord & kcAlt) != 0);
    Modifiers.setFlag(Qt::MetaModifier, (Chord & kcSuper) != 0);
    // Under X11 AltGr is the group switch (Mod5), as the xcb plugin reports it.
    Modifiers.setFlag(Qt::GroupSwitchModifier, (Chord & kcAltGr) != 0);
    return Modifiers;
}

class TypedKeyTest : public WindowTest, public testing::WithParamInterface<TTypedKeyCase> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RecordTypedCharacters(*Window, Received);
    }

    void Press(const TTypedKeyCase& Case, QWidget* Receiver) {
        // Qt's codes for letters, digits and the space are their upper-case characters.
        const auto Code =
            static_cast<Qt::Key>(std::toupper(static_cast<unsigned char>(Case.Letter)));
        const QString Text =
            Case.Translated != 0 ? FromCp1252(std::string(1, Case.Translated)) : QString();
        QTest::sendKeyEvent(QTest::Click, Receiver, Code, Text, ModifiersOf(Case.Chord));
    }

    std::string Received;
};

TEST_P(TypedKeyTest, OnlyTypedLettersStartASeries) {
    const TTypedKeyCase& Case = GetParam();
    QueueTargets({{100, 100}, {200, 200}});
    Press(Case, Form());
    ExpectTypedKeyOutcome(*Window, Case, Received);
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedKeyTest, testing::ValuesIn(TypedKeyCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The copy button hands typed characters to the same handler. The space bar is the
// focused button's own key (it clicks it), so its row is left out here.
class TypedKeyOnButtonTest : public TypedKeyTest {};

std::vector<TTypedKeyCase> KeysTypedOnTheButton() {
    std::vector<TTypedKeyCase> Cases;
    for (const TTypedKeyCase& Case : TypedKeyCases) {
        if (Case.Letter != ' ') {
            Cases.push_back(Case);
        }
    }
    return Cases;
}

TEST_P(TypedKeyOnButtonTest, OnTheFocusedCopyButtonToo) {
    const TTypedKeyCase& Case = GetParam();
    Window->CopyStats.Show();
    Button()->setFocus();
    Press(Case, Button());
    EXPECT_EQ(Window->Running, Case.Starts);
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedKeyOnButtonTest, testing::ValuesIn(KeysTypedOnTheButton()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
