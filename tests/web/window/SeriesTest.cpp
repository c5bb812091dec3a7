#include "Fixture.h"

#include "tests/PrintCase.h"
#include "tests/shared/Cp1252Cases.h"
#include "tests/shared/ExpectedScore.h"
// The instruction lines split their literals after each \xE9 escape, which clang flags
// inside an array.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wstring-concatenation"
#include "tests/shared/InstructionLines.h"
#pragma clang diagnostic pop
#include "tests/shared/PixelImageTarget.h"
#include "tests/shared/TargetPixels.h"
#include "tests/shared/TypedKeyOutcome.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ::PrintTo;

const TTargetPicture TargetPicture = PictureRows(PixelImageTargetPicture);

class WebSeriesTest : public WebWindowTest {
protected:
    // The field as the page shows it, compared with the targets drawn on white.
    void ExpectShown(const std::vector<TDrawnTarget>& Targets) {
        const std::vector<TColor> Shown = ShownField();
        ExpectField([&Shown](int X, int Y) { return Shown[static_cast<std::size_t>(Y) * 400 + X]; },
                    TargetPicture, Targets);
    }
    // And as the window drew it, before it went to the page.
    void ExpectSurface(const std::vector<TDrawnTarget>& Targets) {
        const TBitmap& Surface = *Window->Surface;
        ExpectField([&Surface](int X, int Y) { return Surface.Pixel(X, Y); }, TargetPicture,
                    Targets);
    }
};

void ExpectBounds(const TBounds& Shown, const TBounds& Expected) {
    EXPECT_EQ(Shown.Left, Expected.Left);
    EXPECT_EQ(Shown.Top, Expected.Top);
    EXPECT_EQ(Shown.Width, Expected.Width);
    EXPECT_EQ(Shown.Height, Expected.Height);
}

} // namespace

TEST_F(WebSeriesTest, StartsWithTheInstructionsCentredOnAWhiteField) {
    EXPECT_EQ(Window->ClientWidth(), ClientSize);
    EXPECT_EQ(Window->ClientHeight(), ClientSize);
    EXPECT_TRUE(Shown(*Window));
    ExpectBounds(BoundsOf(*Window), {0, 0, ClientSize, ClientSize});

    ASSERT_TRUE(Shown(Window->Label1));
    const TBounds Instructions = BoundsOf(Window->Label1);
    ExpectBounds(Instructions, {Window->Label1.Left(), Window->Label1.Top(), Window->Label1.Width(),
                                Window->Label1.Height()});
    EXPECT_EQ(Instructions.Top, InstructionsTop);
    EXPECT_EQ(Instructions.Height, InstructionsHeight);
    EXPECT_EQ(Instructions.Left, 200 - Instructions.Width / 2);
    EXPECT_GT(Instructions.Width, 250);
    EXPECT_EQ(ShownText(Window->Label1), InstructionText());

    EXPECT_FALSE(Shown(Window->StatLabel));
    EXPECT_FALSE(Shown(Window->CopyStats));
    EXPECT_EQ(ShownText(Window->CopyStats), "Copier stats");
    ExpectBounds({Window->CopyStats.Left(), Window->CopyStats.Top(), Window->CopyStats.Width(),
                  Window->CopyStats.Height()},
                 CopyButtonBounds);

    EXPECT_FALSE(Window->Running);
    ExpectShown({});
}

TEST_F(WebSeriesTest, TheLabelsAndTheButtonShowTheirFontsFaceAndHeight) {
    for (const TFontCase& Case : FontCases) {
        SCOPED_TRACE(Case.Name);
        const int Control = Case.Control == fcInstructions ? Id(Window->Label1)
                            : Case.Control == fcReport     ? Id(Window->StatLabel)
                                                           : Button();
        int Pixels = 0;
        const std::string Face = PageText(
            [Control, &Pixels](char* B, int S) { return pvt_font(Control, B, S, &Pixels); });
        EXPECT_EQ(Face, Case.Face);
        EXPECT_EQ(Pixels, Case.Height);
    }
}

TEST_F(WebSeriesTest, AReflexTargetIsItsPictureInRedOnWhite) {
    QueueTargets({{100, 150}, {300, 300}});
    Type('r');
    ExpectSurface({{{100, 150}, clRed}});
    ExpectShown({{{100, 150}, clRed}});
}

TEST_F(WebSeriesTest, AReleaseIsScoredAgainstTheMostRecentPress) {
    QueueTargets({{100, 60}, {200, 200}, {300, 300}});
    // A press before the series counts for the first release (above the instructions,
    // which would keep it).
    PressOnScreen({105, 60});
    ReleaseOnScreen({105, 60});
    Type('r');
    Release({390, 390});
    ASSERT_EQ(Samples(), 1U);
    EXPECT_EQ((*Window->Stats)[0].Precision, ExpectedPrecision(5, 0));
    EXPECT_TRUE((*Window->Stats)[0].Hit);
    // Of two presses, the later one; the release position never counts.
    Press({10, 10}, pbRight);
    Press({200, 221}, pbMiddle);
    Release({200, 200}, pbMiddle);
    ASSERT_EQ(Samples(), 2U);
    EXPECT_FALSE((*Window->Stats)[1].Hit);
    EXPECT_EQ((*Window->Stats)[1].Precision, ExpectedPrecision(0, 21));
}

namespace {

class WebButtonTest : public WebWindowTest, public testing::WithParamInterface<TReleaseCase> {};

} // namespace

namespace {

class WebHeldButtonTest : public WebWindowTest,
                          public testing::WithParamInterface<THeldButtonCase> {};

} // namespace

TEST_P(WebHeldButtonTest, ALeftClickOutsideTheWindowIsNotTheWindows) {
    const THeldButtonCase& Case = GetParam();
    QueueTargets({{CaseTargetX, CaseTargetY}, {200, 200}});
    Type('r');
    Press({CaseTargetX, CaseTargetY}, Case.Held);
    // The left click lands on the page around the window.
    PressOnScreen({Case.OutsideX, Case.OutsideY});
    ReleaseOnScreen({Case.OutsideX, Case.OutsideY});
    EXPECT_EQ(Samples(), 0U);
    EXPECT_EQ(Window->DownX, CaseTargetX);
    EXPECT_EQ(Window->DownY, CaseTargetY);
    // The held button's own release over the window scores its press.
    Release({150, 150}, Case.Held);
    ASSERT_EQ(Samples(), 1U);
    EXPECT_EQ((*Window->Stats)[0].Precision, 10000.0);
    EXPECT_TRUE((*Window->Stats)[0].Hit);
}

INSTANTIATE_TEST_SUITE_P(Buttons, WebHeldButtonTest, testing::ValuesIn(HeldButtonCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(WebSeriesTest, TheTwentiethReleaseEndsTheSeriesOnAWhiteField) {
    QueueTargets({{100, 100}});
    Type('r');
    for (int Click = 0; Click < 20; ++Click) {
        ClickAt({Window->CurX, Window->CurY}, 250);
    }
    EXPECT_FALSE(Window->Running);
    EXPECT_EQ(Window->Stats, nullptr);
    ExpectShown({});
    // A release after the end is not scored, and a new series can start.
    Release({0, 0});
    EXPECT_FALSE(Window->Running);
    Type('a');
    EXPECT_TRUE(Window->Running);
    EXPECT_EQ(Window->Mode, tmAnticipation);
    EXPECT_FALSE(Shown(Window->StatLabel));
    EXPECT_FALSE(Shown(Window->CopyStats));
}

TEST_F(WebSeriesTest, AHundredSeriesInBothModesEachEndWithAReport) {
    for (int Series = 0; Series < 100; ++Series) {
        Type(Series % 2 == 0 ? 'r' : 'a');
        ASSERT_TRUE(Window->Running);
        for (int Click = 0; Click < 20; ++Click) {
            ClickAt({(Series * 37 + Click * 91) % 400, (Series * 53 + Click * 17) % 400},
                    100 + Click);
        }
        ASSERT_FALSE(Window->Running);
        ASSERT_EQ(Window->Stats, nullptr);
        ASSERT_TRUE(Shown(Window->StatLabel));
        const std::string Report = ShownText(Window->StatLabel);
        ASSERT_EQ(Report, Window->StatLabel.Caption());
        ASSERT_EQ(std::count(Report.begin(), Report.end(), '\r'), ReportLineBreaks);
    }
}

// ---------------------------------------------------------------------------
// Keys

namespace {

// The modifiers the browser reports for a chord. AltGr comes with Ctrl and Alt, as the
// browser reports it on Windows, where it is the harder case to tell from a shortcut.
int ModifiersOf(unsigned Chord) {
    int Modifiers = 0;
    Modifiers |= (Chord & kcShift) != 0 ? kmShift : 0;
    Modifiers |= (Chord & kcCapsLock) != 0 ? kmCapsLock : 0;
    Modifiers |= (Chord & kcCtrl) != 0 ? kmCtrl : 0;
    Modifiers |= (Chord & kcAlt) != 0 ? kmAlt : 0;
    Modifiers |= (Chord & kcAltGr) != 0 ? kmAltGr | kmCtrl | kmAlt : 0;
    Modifiers |= (Chord & kcSuper) != 0 ? kmMeta : 0;
    return Modifiers;
}

// The character the browser names the key by: the layout's, and under Ctrl, Alt or Meta
// the plain key's, since no character is typed.
char KeyOf(const TTypedKeyCase& Case) {
    if (Case.Translated != 0 && (Case.Chord & (kcCtrl | kcAlt | kcSuper)) == 0) {
        return Case.Translated;
    }
    return (Case.Chord & kcShift) != 0 ? static_cast<char>(Case.Letter - 'a' + 'A') : Case.Letter;
}

// What the window must make of it. A browser has no control characters: Ctrl with a
// letter is one of its shortcuts, and nothing is typed.
TTypedKeyCase InTheBrowser(TTypedKeyCase Case) {
    if ((Case.Chord & kcCtrl) != 0) {
        Case.Typed = false;
    }
    return Case;
}

class WebTypedKeyTest : public WebWindowTest, public testing::WithParamInterface<TTypedKeyCase> {
protected:
    void SetUp() override {
        WebWindowTest::SetUp();
        RecordTypedCharacters(*Window, Received);
    }

    void TypeCase(const TTypedKeyCase& Case, int Receiver = -1) {
        Type(KeyOf(Case), Receiver, ModifiersOf(Case.Chord));
    }

    std::string Received;
};

} // namespace

TEST_P(WebTypedKeyTest, OnlyTypedLettersStartASeries) {
    const TTypedKeyCase& Case = GetParam();
    QueueTargets({{100, 100}, {200, 200}});
    TypeCase(Case);
    ExpectTypedKeyOutcome(*Window, InTheBrowser(Case), Received);
    EXPECT_EQ(Shown(Window->Label1), !Case.Starts);
}

INSTANTIATE_TEST_SUITE_P(Keys, WebTypedKeyTest, testing::ValuesIn(TypedKeyCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

namespace {

// The copy button hands typed characters to the same handler. The space bar is the
// focused button's own key (it clicks it), so its row is left out here.
class WebTypedKeyOnButtonTest : public WebTypedKeyTest {};

std::vector<TTypedKeyCase> KeysTypedOnTheButton() {
    std::vector<TTypedKeyCase> Cases;
    for (const TTypedKeyCase& Case : TypedKeyCases) {
        if (Case.Letter != ' ') {
            Cases.push_back(Case);
        }
    }
    return Cases;
}

} // namespace

TEST_P(WebTypedKeyOnButtonTest, OnTheFocusedCopyButtonToo) {
    const TTypedKeyCase& Case = GetParam();
    Window->CopyStats.Show();
    TypeCase(Case, Button());
    EXPECT_EQ(Window->Running, Case.Starts);
    // Hidden by the series, the button no longer holds the focus.
    EXPECT_EQ(pvt_focused(Button()) != 0, !Case.Starts);
}

INSTANTIATE_TEST_SUITE_P(Keys, WebTypedKeyOnButtonTest, testing::ValuesIn(KeysTypedOnTheButton()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

namespace {

class WebTypedCharacterTest : public WebWindowTest, public testing::WithParamInterface<TCodeCase> {
protected:
    void SetUp() override {
        WebWindowTest::SetUp();
        Window->OnKeyPress = [this](TObject*, char& Key) {
            Typed.push_back(static_cast<unsigned char>(Key));
        };
    }
    std::vector<unsigned char> Typed;
};

} // namespace

TEST_P(WebTypedCharacterTest, ATypedCharacterReachesTheHandlerAsItsByte) {
    const TCodeCase Case = GetParam();
    pvt_key(Case.Unicode, 0, -1);
    EXPECT_EQ(Typed, std::vector<unsigned char>{Case.Byte});
}

INSTANTIATE_TEST_SUITE_P(CodePage, WebTypedCharacterTest, testing::ValuesIn(Cp1252Cases));

TEST_F(WebTypedCharacterTest, CharactersOutsideTheCodePageAreNotTyped) {
    for (const char16_t Code : OutsideCp1252) {
        pvt_key(Code, 0, -1);
    }
    // Nor one beyond the first plane, which JavaScript holds as two code units.
    pvt_key(0x1F600, 0, -1);
    EXPECT_TRUE(Typed.empty());
}

#define SHARED_WINDOW_TEST WebWindowTest
#include "tests/shared/ClockWindowTests.inc"
#include "tests/shared/SeriesWindowTests.inc"
#undef SHARED_WINDOW_TEST
// The press on the field's canvas; the release where the pointer is, outside the window on
// the page around it.
#define SHARED_BUTTON_TEST WebButtonTest
#include "tests/shared/ButtonWindowTests.inc"
#undef SHARED_BUTTON_TEST
#define SHARED_FIELD_TEST WebSeriesTest
#include "tests/shared/FieldWindowTests.inc"
#undef SHARED_FIELD_TEST
