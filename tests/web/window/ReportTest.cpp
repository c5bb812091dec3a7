/*
 * Plays the worked example through the page and checks what follows a finished series: the
 * report's text and place, the field behind it, the clipboard copy, and the error box when the
 * clipboard or a handler fails. Events go in through the page, and results are read both from the
 * page and from the window's own fields, so a test can tell whether the two agree. The fixture
 * builds a new window with a fake clock and queued targets for each test, so what a test changes
 * in the window does not reach the next.
 */
#include "Fixture.h"

#include "platform/Locale.h"
#include "tests/PrintCase.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

using ::PrintTo;

class WebReportTest : public WebWindowTest {
protected:
    // Left in the page's UTF-8 and not passed through FromPage, which would turn LF into CR and
    // hide the copy's line ends. Expected texts therefore go through Cp1252ToUtf8.
    std::string Copied(int Index) const {
        return PageText([Index](char* B, int S) { return pvt_copied_text(Index, B, S); });
    }

    // Compares the page with the label's own caption, so it holds for a report with either decimal
    // separator.
    void ExpectReportStays() {
        EXPECT_TRUE(Shown(Window->StatLabel));
        EXPECT_TRUE(Shown(Window->CopyStats));
        EXPECT_EQ(ShownText(Window->StatLabel), Window->StatLabel.Caption());
    }
};

} // namespace

TEST_F(WebReportTest, TheWorkedExampleGivesTheReportByteForByte) {
    PlayWorkedExample();
    ASSERT_FALSE(Window->Running);
    EXPECT_EQ(Window->StatLabel.Caption(), WorkedExampleReport('.'));
    EXPECT_EQ(ShownText(Window->StatLabel), WorkedExampleReport('.'));
    // The series' samples are gone once the report is made; the fixture's Samples() allows for
    // this null.
    EXPECT_EQ(Window->Stats, nullptr);
}

TEST_F(WebReportTest, TheReportIsCentredWithTheButtonOnTop) {
    PlayWorkedExample('a');
    EXPECT_TRUE(Shown(Window->StatLabel));
    EXPECT_TRUE(Shown(Window->CopyStats));
    EXPECT_FALSE(Shown(Window->Label1));
    const TBounds Report = BoundsOf(Window->StatLabel);
    EXPECT_EQ(Report.Top, ReportTop);
    EXPECT_EQ(Report.Height, ReportHeight);
    // The report is centred on x = 200, the middle of the 400-pixel field. The halving drops a
    // fraction: a width of 301 puts the left edge at 50.
    EXPECT_EQ(Report.Left, 200 - Report.Width / 2);
    EXPECT_EQ(Report.Width, Window->StatLabel.Width());
    const TBounds Copy = BoundsOf(Window->CopyStats);
    EXPECT_EQ(Copy.Left, CopyButtonBounds.Left);
    EXPECT_EQ(Copy.Top, CopyButtonBounds.Top);
    EXPECT_EQ(Copy.Width, CopyButtonBounds.Width);
    EXPECT_EQ(Copy.Height, CopyButtonBounds.Height);
    // Where the label's box meets the button, the button is the one seen and clicked.
    ASSERT_GT(Report.Left + Report.Width, ReportUnderButton.X);
    EXPECT_EQ(pvt_element_at(ReportUnderButton.X, ReportUnderButton.Y), Button());
    // Elsewhere on the report, the report itself.
    EXPECT_EQ(pvt_element_at(200, 200), Id(Window->StatLabel));
}

TEST_F(WebReportTest, TheFieldIsWhiteBehindTheReport) {
    PlayWorkedExample();
    const std::vector<TColor> Field = ShownField();
    EXPECT_EQ(std::count(Field.begin(), Field.end(), clWhite), ClientSize * ClientSize);
    // The count above covers the page's canvas; this covers the window's own surface. ASSERT stops
    // at the first wrong pixel, where EXPECT could report 160,000 of them.
    for (int Y = 0; Y < ClientSize; ++Y) {
        for (int X = 0; X < ClientSize; ++X) {
            ASSERT_EQ(Window->Surface->Pixel(X, Y), clWhite) << X << "," << Y;
        }
    }
}

TEST_F(WebReportTest, TheDecimalSeparatorIsReReadWhenTheLanguagesChange) {
    // SetUp announced en-US, which gives the point this test starts from.
    ASSERT_EQ(DecimalSeparator(), '.');
    pvt_set_languages("fr-FR,fr", 0);
    // Not yet announced: the separator read before stays.
    EXPECT_EQ(DecimalSeparator(), '.');
    pvt_set_languages("fr-FR,fr", 1);
    EXPECT_EQ(DecimalSeparator(), ',');
    PlayWorkedExample();
    EXPECT_EQ(ShownText(Window->StatLabel), WorkedExampleReport(','));
}

TEST_F(WebReportTest, ANewSeriesHidesTheReport) {
    PlayWorkedExample();
    Type('R');
    EXPECT_TRUE(Window->Running);
    EXPECT_FALSE(Shown(Window->StatLabel));
    EXPECT_FALSE(Shown(Window->CopyStats));
    EXPECT_NE(Window->Stats, nullptr);
    // Samples() also gives 0 when Stats is null, so it takes the check above to show that a new,
    // empty series exists.
    EXPECT_EQ(Samples(), 0U);
}

TEST_F(WebReportTest, TheButtonPutsTheResultLinesOnTheClipboard) {
    PlayWorkedExample();
    ClickCopy();
    EXPECT_FALSE(ShownError().Open);
    ASSERT_EQ(pvt_copied_count(), 1);
    const std::string Text = Copied(0);
    EXPECT_EQ(Text, Cp1252ToUtf8(WorkedExampleCopy('.')));
    // 13 lines, CR LF between them, nothing after the last.
    EXPECT_EQ(std::count(Text.begin(), Text.end(), '\n'), 12);
    EXPECT_EQ(std::count(Text.begin(), Text.end(), '\r'), 12);
    // The counts alone would also pass with the pairs reversed. With 12 of each, a LF after each
    // CR leaves no stray LF.
    for (std::size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\r') {
            ASSERT_LT(I + 1, Text.size());
            EXPECT_EQ(Text[I + 1], '\n');
        }
    }
    EXPECT_EQ(Text.find('\0'), std::string::npos);
    ExpectReportStays();

    // A second copy gives the same text.
    ClickCopy();
    ASSERT_EQ(pvt_copied_count(), 2);
    EXPECT_EQ(Copied(1), Text);
}

// The languages change between the report and the click. The copy must keep the comma the report
// was made with, not take the point that holds by then.
TEST_F(WebReportTest, TheCopyFollowsTheDecimalSeparatorOfTheReport) {
    pvt_set_languages("fr-FR", 1);
    PlayWorkedExample();
    pvt_set_languages("en-US", 1);
    ClickCopy();
    ASSERT_EQ(pvt_copied_count(), 1);
    EXPECT_EQ(Copied(0), Cp1252ToUtf8(WorkedExampleCopy(',')));
}

TEST_F(WebReportTest, RTypedOnTheFocusedButtonStartsASeries) {
    PlayWorkedExample();
    // Naming a receiver focuses it first, so the key reaches the window by way of the button.
    Type('r', Button());
    EXPECT_TRUE(Window->Running);
    EXPECT_EQ(Window->Mode, tmReflex);
    EXPECT_FALSE(Shown(Window->CopyStats));
    // The hidden button gave the keys back to the page.
    EXPECT_EQ(pvt_focused(Button()), 0);
    // The key started a series without also setting off the button it was typed on.
    EXPECT_EQ(pvt_copied_count(), 0);
}

namespace {

struct TRefusalCase {
    const char* Name;
    TClipboardMode Mode;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from WebReportTest.
class WebClipboardRefusalTest : public WebReportTest,
                                public testing::WithParamInterface<TRefusalCase> {};

} // namespace

// Runs once for a refusal made at once and once for one that comes later; the user must see the
// same box either way.
TEST_P(WebClipboardRefusalTest, GivesTheFrenchErrorBoxAndThePageGoesOn) {
    PlayWorkedExample();
    pvt_set_clipboard_mode(GetParam().Mode);
    ClickCopy();
    const TShownError Error = ShownError();
    ASSERT_TRUE(Error.Open);
    EXPECT_EQ(Error.Title, "Pivolette");
    EXPECT_EQ(Error.Message, ClipboardCannotOpenShown);
    EXPECT_EQ(pvt_error_ok_focused(), 1);
    EXPECT_EQ(pvt_copied_count(), 0);
    ExpectReportStays();

    // The box is modal: the keys and the field are not the window's while it is open.
    Type('a');
    Press({100, 100});
    EXPECT_FALSE(Window->Running);
    // DownX takes the x of a press the window receives, so 100 here would mean the press had come
    // through the box.
    EXPECT_NE(Window->DownX, 100);

    // Closed with OK, the box gives the window back; the clipboard free again, the same
    // button copies.
    pvt_error_ok();
    EXPECT_FALSE(ShownError().Open);
    pvt_set_clipboard_mode(cmAccepts);
    ClickCopy();
    EXPECT_FALSE(ShownError().Open);
    ASSERT_EQ(pvt_copied_count(), 1);
    EXPECT_EQ(Copied(0), Cp1252ToUtf8(WorkedExampleCopy('.')));
    // The same key that did nothing under the box now starts a series.
    Type('a');
    EXPECT_TRUE(Window->Running);
}

INSTANTIATE_TEST_SUITE_P(Refusals, WebClipboardRefusalTest,
                         testing::Values(TRefusalCase{"AtOnce", cmRefusesAtOnce},
                                         TRefusalCase{"ThroughThePromise", cmRefusesLater}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(WebReportTest, TheErrorCancelsTheLeftButtonsCapture) {
    PlayWorkedExample();
    int Releases = 0;
    // Counting calls of OnMouseUp shows which releases the window was given.
    Window->OnMouseUp = [&Releases](TObject*, TMouseButton, TShiftState, int, int) { ++Releases; };
    // Held from a press below the report, the left button's release outside the window
    // is the window's.
    Press({5, ClientSize - 4});
    // x = 450 lies outside the 400-pixel field, so the window hears of this release only because
    // it holds the button's capture.
    ReleaseOnScreen({450, 100});
    ASSERT_EQ(Releases, 1);

    // Not once the error box has come up while it was held.
    Press({5, ClientSize - 4});
    pvt_set_clipboard_mode(cmRefusesAtOnce);
    ClickCopy();
    ASSERT_TRUE(ShownError().Open);
    pvt_error_ok();
    ReleaseOnScreen({450, 100});
    // Still 1: the second release, made at the same point, was not passed on after the error box.
    EXPECT_EQ(Releases, 1);
}

TEST_F(WebReportTest, ALeftPressOnTheCopyButtonKeepsItsReleaseFromTheWindow) {
    PlayWorkedExample();
    int Releases = 0;
    Window->OnMouseUp = [&Releases](TObject*, TMouseButton, TShiftState, int, int) { ++Releases; };
    const TPoint BelowTheReport{5, ClientSize - 4};
    ASSERT_EQ(pvt_element_at(ReportUnderButton.X, ReportUnderButton.Y), Button());
    // -1 means that no control lies over the point, so a press made there on screen lands on the
    // field itself.
    ASSERT_EQ(pvt_element_at(BelowTheReport.X, BelowTheReport.Y), -1);
    PressOnScreen(ReportUnderButton);
    ReleaseOnScreen(BelowTheReport);
    EXPECT_EQ(Releases, 0);
    // A press on the field itself: its release is the window's.
    PressOnScreen(BelowTheReport);
    ReleaseOnScreen(BelowTheReport);
    EXPECT_EQ(Releases, 1);
    // Pressing on the button and releasing elsewhere is no click, so nothing was copied.
    EXPECT_EQ(pvt_copied_count(), 0);
}

namespace {

// A handler of the window that fails, and how the user sets it off.
enum TFailingHandler { fhMouseDown, fhKeyPress, fhCopyClick };

struct TFailureCase {
    const char* Name;
    TFailingHandler Handler;
};

class WebHandlerErrorTest : public WebWindowTest,
                            public testing::WithParamInterface<TFailureCase> {};

} // namespace

TEST_P(WebHandlerErrorTest, AnErrorInAHandlerIsShownInTheBoxAndThePageGoesOn) {
    const auto Fail = [] { throw std::runtime_error("M\xE9moire insuffisante"); };
    // Kept so that the window's own handler can be put back after the mouse-down case has replaced
    // it.
    const TMouseEvent MouseDown = Window->OnMouseDown;
    switch (GetParam().Handler) {
    case fhMouseDown:
        Window->OnMouseDown = [Fail](TObject*, TMouseButton, TShiftState, int, int) { Fail(); };
        Press({100, 100});
        break;
    case fhKeyPress:
        Window->OnKeyPress = [Fail](TObject*, char&) { Fail(); };
        Type('x');
        break;
    case fhCopyClick:
        // The series has to finish first, as the copy button is shown with the report.
        PlayWorkedExample();
        Window->CopyStats.OnClick = [Fail](TObject*) { Fail(); };
        ClickCopy();
        break;
    }
    const TShownError Error = ShownError();
    ASSERT_TRUE(Error.Open);
    EXPECT_EQ(Error.Title, "Pivolette");
    // The box ends the message with a full stop that the exception's text does not have.
    EXPECT_EQ(Error.Message, "M\xE9moire insuffisante.");
    pvt_error_ok();
    EXPECT_FALSE(ShownError().Open);

    // The page goes on: the next clicks are the window's.
    Window->OnMouseDown = MouseDown;
    Press({123, 45});
    EXPECT_EQ(Window->DownX, 123);
    EXPECT_EQ(Window->DownY, 45);
}

INSTANTIATE_TEST_SUITE_P(Handlers, WebHandlerErrorTest,
                         testing::Values(TFailureCase{"MouseDown", fhMouseDown},
                                         TFailureCase{"KeyPress", fhKeyPress},
                                         TFailureCase{"CopyClick", fhCopyClick}),
                         [](const auto& Info) { return std::string(Info.param.Name); });
