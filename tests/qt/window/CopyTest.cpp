/*
 * The tests play the worked example, whose end brings up the report and the copy button, then
 * press that button by mouse or key and compare what reached the clipboard. The first uses the
 * system clipboard through Qt; those that need a refusal or a count of placings install
 * TFakeClipboard with SetClipboard. CopyTest catches error messages in Errors in place of a
 * dialog, so a test can check both what was copied and what the user was told.
 */
#include "Fixture.h"
#include "WorkedExample.h"

#include "platform/Clipboard.h"
#include "platform/qt/Cp1252.h"
#include "tests/shared/AccessibleTree.h"
#include "tests/shared/WindowCases.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <stdexcept>

namespace {

const std::string CannotOpen = ClipboardCannotOpen;

// The size is passed along so that a zero byte inside the data is kept. Built from the pointer
// alone, the string would stop at the first one, and the search for '\0' below could not fail.
std::string Bytes(const QByteArray& Data) {
    return {Data.constData(), static_cast<size_t>(Data.size())};
}

// Stands in for the clipboard and can refuse at two points. Each refusal throws before any field
// changes: a failed Open leaves Opened false and Text as it was, a failed SetTextBuf adds nothing
// to Placed.
class TFakeClipboard final : public TClipboard {
public:
    bool FailOpen = false;
    bool FailPlacing = false;
    bool Opened = false;
    int Placed = 0;
    std::string Text;

    void Open() override {
        if (FailOpen) {
            throw EClipboardError(CannotOpen);
        }
        Opened = true;
    }
    void Clear() override { Text.clear(); }
    void SetTextBuf(const std::string& Value) override {
        if (FailPlacing) {
            // E9 is é in Windows-1252; the escape ends there because m is no hex digit. The text
            // has no full stop, unlike the message the user is shown.
            throw std::runtime_error("M\xE9moire insuffisante");
        }
        Text = Value;
        ++Placed;
    }
    // Nothing else sets Opened back to false, so a true value after a copy means the clipboard was
    // left open.
    void Close() override { Opened = false; }
};

class CopyTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Application().ShowError = [this](const std::string& Title, const std::string& Message) {
            Errors.emplace_back(Title, Message);
        };
    }
    void TearDown() override {
        // The fake is a local of the test body and is already destroyed by now, so the pointer to
        // it has to go before the window is torn down. The error handler holds this fixture's
        // address and is dropped for the same reason.
        SetClipboard(nullptr);
        Application().ShowError = nullptr;
        WindowTest::TearDown();
    }

    void ClickCopy() { QTest::mouseClick(Button(), Qt::LeftButton); }

    std::vector<std::pair<std::string, std::string>> Errors;
};

} // namespace

TEST_F(CopyTest, TheButtonPutsTheResultLinesOnTheSystemClipboard) {
    PlayWorkedExample(Random, Clock, *Window);
    auto* Earlier = new QMimeData;
    // A format that the copy does not write. If it were still there after the click, the copy
    // would have added to the old contents instead of replacing them. The clipboard takes
    // ownership of Earlier.
    Earlier->setData(QStringLiteral("application/x-earlier"), QByteArray("old"));
    Earlier->setText(QStringLiteral("old text"));
    QGuiApplication::clipboard()->setMimeData(Earlier);

    ClickCopy();
    ASSERT_TRUE(Errors.empty());
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(Data, nullptr);
    EXPECT_FALSE(Data->hasFormat(QStringLiteral("application/x-earlier")));

    const std::string Windows =
        Bytes(Data->data(QStringLiteral("text/plain;charset=windows-1252")));
    EXPECT_EQ(Windows, WorkedExampleCopy('.'));
    const std::string Utf8 = Data->text().toStdString();
    std::string Expected = WorkedExampleCopy('.');
    std::string Converted;
    for (const char C : Expected) {
        // é is the byte E9 in Windows-1252 and the pair C3 A9 in UTF-8, while ASCII is the same in
        // both. The cast matters where char is signed: there E9 would be -23 and never match.
        if (static_cast<unsigned char>(C) == 0xE9) {
            Converted += "\xC3\xA9";
        } else {
            Converted += C;
        }
    }
    EXPECT_EQ(Utf8, Converted);
    EXPECT_EQ(std::count(Windows.begin(), Windows.end(), '\n'), 12);
    EXPECT_EQ(Windows.find('\0'), std::string::npos);
    for (std::size_t I = 0; I < Windows.size(); ++I) {
        if (Windows[I] == '\r') {
            // Stops the test if the text ends in a carriage return, before the next line reads
            // past the end.
            ASSERT_LT(I + 1, Windows.size());
            EXPECT_EQ(Windows[I + 1], '\n');
        }
    }

    // A second copy gives the same text.
    ClickCopy();
    EXPECT_EQ(Bytes(QGuiApplication::clipboard()->mimeData()->data(
                  QStringLiteral("text/plain;charset=windows-1252"))),
              WorkedExampleCopy('.'));
}

// Copies is the number of placings the key must cause; at 0 the text is not compared.
struct TCopyKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Copies;
};

// GoogleTest calls this to name a failing case. Shift with Return prints as "key 1000004 modifiers
// 2000000"; the stream is set back to decimal because std::hex would stay in force for later
// output.
void PrintTo(const TCopyKey& Case, std::ostream* Out) {
    *Out << "key " << std::hex << static_cast<int>(Case.Key) << " modifiers "
         << Case.Modifiers.toInt() << std::dec;
}

class CopyKeyTest : public CopyTest, public testing::WithParamInterface<TCopyKey> {};

TEST_P(CopyKeyTest, EnterAndSpaceOnTheFocusedButtonCopy) {
    TFakeClipboard Fake;
    SetClipboard(&Fake);
    PlayWorkedExample(Random, Clock, *Window);
    Button()->setFocus();
    QTest::keyClick(Button(), GetParam().Key, GetParam().Modifiers);
    EXPECT_EQ(Fake.Placed, GetParam().Copies);
    if (GetParam().Copies > 0) {
        EXPECT_EQ(Fake.Text, WorkedExampleCopy('.'));
    }
    // Whether or not the key copies, it must not start a series.
    EXPECT_FALSE(Window->Running);
}

// Enter on the keypad arrives with KeypadModifier and still has to copy, so a rule of "no
// modifiers at all" would be wrong. Shift or Control with Return must not copy.
INSTANTIATE_TEST_SUITE_P(Keys, CopyKeyTest,
                         testing::Values(TCopyKey{Qt::Key_Return, Qt::NoModifier, 1},
                                         TCopyKey{Qt::Key_Enter, Qt::KeypadModifier, 1},
                                         TCopyKey{Qt::Key_Space, Qt::NoModifier, 1},
                                         TCopyKey{Qt::Key_Return, Qt::ShiftModifier, 0},
                                         TCopyKey{Qt::Key_Return, Qt::ControlModifier, 0},
                                         TCopyKey{Qt::Key_X, Qt::NoModifier, 0}));

TEST_F(CopyTest, RTypedOnTheFocusedButtonStartsASeries) {
    PlayWorkedExample(Random, Clock, *Window);
    Button()->setFocus();
    // The button has the focus and receives the key, yet the letter must still work as a mode key
    // of the window.
    QTest::keyClick(Button(), 'r');
    EXPECT_TRUE(Window->Running);
    EXPECT_EQ(Window->Mode, tmReflex);
    EXPECT_FALSE(Window->CopyStats.Visible());
}

TEST_F(CopyTest, AClipboardThatCannotBeOpenedIsReportedAndTheReportStays) {
    TFakeClipboard Fake;
    Fake.FailOpen = true;
    Fake.Text = "held by another program";
    SetClipboard(&Fake);
    PlayWorkedExample(Random, Clock, *Window);

    ClickCopy();
    ASSERT_EQ(Errors.size(), 1U);
    EXPECT_EQ(Errors[0].first, "Pivolette");
    EXPECT_EQ(Errors[0].second, ClipboardCannotOpenShown);
    // The other program's text is intact, so Clear was not reached: opening comes first.
    EXPECT_EQ(Fake.Text, "held by another program");
    EXPECT_TRUE(Window->StatLabel.Visible());
    EXPECT_TRUE(Window->CopyStats.Visible());

    Fake.FailOpen = false;
    ClickCopy();
    // Still the one error from the first click; the failure does not stop a later copy.
    EXPECT_EQ(Errors.size(), 1U);
    EXPECT_EQ(Fake.Text, WorkedExampleCopy('.'));
}

TEST_F(CopyTest, AFailureAfterOpeningClosesTheClipboardBeforeItIsReported) {
    TFakeClipboard Fake;
    Fake.FailPlacing = true;
    SetClipboard(&Fake);
    PlayWorkedExample(Random, Clock, *Window);

    ClickCopy();
    ASSERT_EQ(Errors.size(), 1U);
    EXPECT_EQ(Errors[0].second, "M\xE9moire insuffisante.");
    EXPECT_FALSE(Fake.Opened);
    EXPECT_TRUE(Window->StatLabel.Visible());

    Fake.FailPlacing = false;
    ClickCopy();
    // One, not two: the first placing threw before the counter moved.
    EXPECT_EQ(Fake.Placed, 1);
    EXPECT_FALSE(Fake.Opened);
}

// Confirmed decides three expectations: no error box, one placing and the copied announcement;
// otherwise one error, no placing and the report still announced.
struct TCopyOutcome {
    const char* Name;
    bool FailOpen;
    bool FailPlacing;
    bool Confirmed;
};

void PrintTo(const TCopyOutcome& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class CopyConfirmationTest : public CopyTest, public testing::WithParamInterface<TCopyOutcome> {};

// A copy made is confirmed to screen readers alone; a refused one keeps its error box and
// says nothing more: the last announcement is still the report.
TEST_P(CopyConfirmationTest, OnlyACopyMadeIsAnnounced) {
    TFakeClipboard Fake;
    Fake.FailOpen = GetParam().FailOpen;
    Fake.FailPlacing = GetParam().FailPlacing;
    SetClipboard(&Fake);
    PlayWorkedExample(Random, Clock, *Window);

    ClickCopy();
    EXPECT_EQ(Errors.size(), GetParam().Confirmed ? 0U : 1U);
    EXPECT_EQ(Fake.Placed, GetParam().Confirmed ? 1 : 0);
    // The report's caption breaks its lines with a carriage return, the announcement with a line
    // feed.
    const QString Expected = GetParam().Confirmed
                                 ? FromCp1252(CopiedAnnouncement)
                                 : FromCp1252(WorkedExampleReport('.')).replace(u'\r', u'\n');
    EXPECT_EQ(Announced(Form()).toStdString(), Expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CopyConfirmationTest,
                         testing::Values(TCopyOutcome{"copied", false, false, true},
                                         TCopyOutcome{"cannot open", true, false, false},
                                         TCopyOutcome{"fails placing", false, true, false}));

TEST_F(CopyTest, TheCopyFollowsTheDecimalSeparatorOfTheReport) {
    TFakeClipboard Fake;
    SetClipboard(&Fake);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QEvent Change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &Change);
    PlayWorkedExample(Random, Clock, *Window);
    // French settings hold only while the example is played. They are put back before the click,
    // so the comma in the copy must come from the report and not from the separator in force when
    // the button is pressed.
    QLocale::setDefault(QLocale::system());
    QCoreApplication::sendEvent(QCoreApplication::instance(), &Change);
    ClickCopy();
    EXPECT_EQ(Fake.Text, WorkedExampleCopy(','));
}
