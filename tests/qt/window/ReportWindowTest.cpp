/*
 * Plays the worked example to its end and checks what the window then shows: the report's text and
 * place, the button over it, the white field behind and the decimal separator used. A new series
 * must clear all this away.
 */
#include "Fixture.h"
#include "WorkedExample.h"

#include "platform/Locale.h"
#include "tests/shared/WindowCases.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace {

void AnnounceSettingsChange() {
    QEvent Change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &Change);
}

class ReportTest : public WindowTest {
protected:
    // Resetting the default locale is not enough: the separator is re-read only when the change is
    // announced. Without the second step a comma would carry over into later tests.
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        AnnounceSettingsChange();
        WindowTest::TearDown();
    }
};

} // namespace

TEST_F(ReportTest, TheWorkedExampleGivesTheReportByteForByte) {
    PlayWorkedExample(Random, Clock, *Window);
    ASSERT_FALSE(Window->Running);
    EXPECT_EQ(Window->StatLabel.Caption(), WorkedExampleReport('.'));
    EXPECT_EQ(Window->Stats, nullptr);
}

TEST_F(ReportTest, TheReportIsCentredWithTheButtonOnTop) {
    PlayWorkedExample(Random, Clock, *Window, 'a');
    EXPECT_TRUE(Window->StatLabel.Visible());
    EXPECT_TRUE(Window->CopyStats.Visible());
    EXPECT_FALSE(Window->Label1.Visible());
    EXPECT_EQ(Window->StatLabel.Height(), ReportHeight);
    EXPECT_EQ(Window->StatLabel.Top(), ReportTop);
    // The field is 400 px wide, so its middle is 200. The halving drops a remainder: a width of
    // 251 gives 200 - 125 = 75.
    EXPECT_EQ(Window->StatLabel.Left(), 200 - Window->StatLabel.Width() / 2);
    // Where the label's box meets the button, the button is the one seen and clicked.
    const QPoint Corner(ReportUnderButton.X, ReportUnderButton.Y);
    ASSERT_TRUE(Window->StatLabel.Widget().Q->geometry().contains(Corner));
    EXPECT_EQ(Form()->childAt(Corner), Button());
}

TEST_F(ReportTest, TheFieldIsWhiteBehindTheReport) {
    PlayWorkedExample(Random, Clock, *Window);
    for (int Y = 0; Y < 400; ++Y) {
        for (int X = 0; X < 400; ++X) {
            // ASSERT stops at the first stray pixel; EXPECT could report up to 160,000.
            ASSERT_EQ(Window->Surface->Pixel(X, Y), clWhite) << X << "," << Y;
        }
    }
}

TEST_F(ReportTest, TheDecimalSeparatorIsReReadWhenTheSettingsChange) {
    ASSERT_EQ(DecimalSeparator(), '.');
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Not yet announced: the separator read at start-up stays.
    EXPECT_EQ(DecimalSeparator(), '.');
    AnnounceSettingsChange();
    EXPECT_EQ(DecimalSeparator(), ',');
    PlayWorkedExample(Random, Clock, *Window);
    EXPECT_EQ(Window->StatLabel.Caption(), WorkedExampleReport(','));
}

TEST_F(ReportTest, ANewSeriesHidesTheReport) {
    PlayWorkedExample(Random, Clock, *Window);
    Type('R');
    EXPECT_TRUE(Window->Running);
    EXPECT_FALSE(Window->StatLabel.Visible());
    EXPECT_FALSE(Window->CopyStats.Visible());
    // Needed beside the next line, since Samples() also gives 0 when there is no Stats.
    EXPECT_NE(Window->Stats, nullptr);
    EXPECT_EQ(Samples(), 0U);
}
