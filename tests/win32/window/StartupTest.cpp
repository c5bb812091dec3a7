/*
 * Checks the state the main form takes for each show command, what a maximised form paints inside
 * and around its field, and the fonts its labels and button ask for. The two fixtures here clear
 * ShowAtStart, and their tests then call ShowMainForm themselves with the command under test.
 * Colours are judged from TShownPixels snapshots of the real window, so a snapshot has to be taken
 * after the painting it is meant to show.
 */
#include "Fixture.h"
#include "ShownPixels.h"

#include <ostream>

namespace {

struct TShowCase {
    const char* Name;
    int ShowCommand;
    bool Maximised;
    bool Minimised;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TShowCase; failures then print the case's name instead of its raw bytes.
void PrintTo(const TShowCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class Win32StartupTest : public Win32WindowTest, public testing::WithParamInterface<TShowCase> {
protected:
    // GoogleTest runs the constructor before SetUp, so the flag is already false when set-up
    // begins.
    Win32StartupTest() { ShowAtStart = false; }
};

// Asks the system for the colour at run time, so the comparison holds under whatever colour scheme
// the machine uses.
TColor ButtonFace() {
    const COLORREF Face = GetSysColor(COLOR_BTNFACE);
    return RGBColor(GetRValue(Face), GetGValue(Face), GetBValue(Face));
}

} // namespace

TEST_P(Win32StartupTest, TheStartUpShowRequestIsHonouredOnlyForMaximisedAndMinimised) {
    const TShowCase Case = GetParam();
    // Taken before the form is shown, so that the comparison below can tell whether showing it
    // moved the foreground.
    const HWND Before = GetForegroundWindow();
    ShowMainForm(*Window, Case.ShowCommand);
    Pump();
    EXPECT_TRUE(IsWindowVisible(Form()));
    EXPECT_EQ(IsZoomed(Form()) != 0, Case.Maximised);
    EXPECT_EQ(IsIconic(Form()) != 0, Case.Minimised);
    if (Case.Minimised) {
        // Started minimised without being activated.
        EXPECT_EQ(GetForegroundWindow(), Before);
    }
    // A maximised or minimised window has another client size, so the fixed size is checked only
    // for the ordinary state.
    if (!Case.Maximised && !Case.Minimised) {
        RECT Client{};
        GetClientRect(Form(), &Client);
        EXPECT_EQ(Client.right, ClientSize);
        EXPECT_EQ(Client.bottom, ClientSize);
    }
}

// Only SW_SHOWMINNOACTIVE is expected to leave the form minimised. The SW_SHOWMINIMIZED row has
// both flags false, so it expects an ordinary window of the fixed client size.
INSTANTIATE_TEST_SUITE_P(
    Requests, Win32StartupTest,
    testing::Values(TShowCase{"Normal", SW_SHOWNORMAL, false, false},
                    TShowCase{"Default", SW_SHOWDEFAULT, false, false},
                    TShowCase{"Maximised", SW_SHOWMAXIMIZED, true, false},
                    TShowCase{"MinimisedWithoutActivation", SW_SHOWMINNOACTIVE, false, true},
                    TShowCase{"MinimisedAndActivated", SW_SHOWMINIMIZED, false, false},
                    TShowCase{"NotActivated", SW_SHOWNOACTIVATE, false, false}));

class Win32MaximisedTest : public Win32WindowTest {
protected:
    Win32MaximisedTest() { ShowAtStart = false; }
};

TEST_F(Win32MaximisedTest, TheSurfaceFillsTheTopLeftAndTheButtonFaceTheRest) {
    ShowMainForm(*Window, SW_SHOWMAXIMIZED);
    ASSERT_TRUE(IsZoomed(Form()));
    QueueTargets({{374, 374}});
    Type('r');
    Pump();
    const TShownPixels Shown(Form());
    // These stop the test on failure because the reads at column and row ClientSize below need a
    // client area larger than the field.
    ASSERT_GT(Shown.Width, ClientSize);
    ASSERT_GT(Shown.Height, ClientSize);
    EXPECT_EQ(Shown(374, 374), clRed);
    EXPECT_EQ(Shown(ClientSize - 1, 5), clWhite);
    EXPECT_EQ(Shown(5, ClientSize - 1), clWhite);
    // The field covers 0 to ClientSize - 1, so ClientSize is the first column, and below it the
    // first row, outside the field.
    EXPECT_EQ(Shown(ClientSize, 5), ButtonFace());
    EXPECT_EQ(Shown(5, ClientSize), ButtonFace());
    EXPECT_EQ(Shown(Shown.Width - 1, Shown.Height - 1), ButtonFace());
    // A release far out in the grey still scores against the last press.
    ClickAt({Shown.Width - 10, Shown.Height - 10}, 300);
    EXPECT_EQ(Samples(), 1U);

    // Each click paints the whole client area again at once, the grey beyond the field
    // included, whatever the window showed before.
    if (HDC DC = GetDC(Form())) {
        RECT Client{};
        GetClientRect(Form(), &Client);
        // Black is neither the red nor the white expected below, so field pixels the next click
        // left unpainted would show up.
        FillRect(DC, &Client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(Form(), DC);
    }
    QueueTargets({{25, 25}});
    ClickAt({200, 200}, 300);
    ASSERT_EQ(Samples(), 2U);
    const TShownPixels Again(Form());
    EXPECT_EQ(Again(25, 25), clRed);
    EXPECT_EQ(Again(ClientSize - 1, ClientSize - 1), clWhite);
    EXPECT_EQ(Again(ClientSize, 5), ButtonFace());
    EXPECT_EQ(Again(5, ClientSize), ButtonFace());
    EXPECT_EQ(Again(Again.Width - 1, Again.Height - 1), ButtonFace());
}

TEST_F(Win32WindowTest, TheLabelsAndTheButtonAskForTheirFontsFaceAndHeight) {
    for (const TFontCase& Case : FontCases) {
        SCOPED_TRACE(Case.Name);
        // The labels keep their font handles themselves, while the button is a window of its own
        // and has to be asked by message.
        const HFONT Font = Case.Control == fcInstructions ? LabelOf(Window->Label1).FontHandle
                           : Case.Control == fcReport
                               ? LabelOf(Window->StatLabel).FontHandle
                               : reinterpret_cast<HFONT>(SendMessageW(Button(), WM_GETFONT, 0, 0));
        LOGFONTW Asked{};
        // GetObjectW returns the number of bytes it stored, so a full LOGFONTW confirms that the
        // handle is a font's.
        ASSERT_EQ(GetObjectW(Font, sizeof(Asked), &Asked), static_cast<int>(sizeof(Asked)));
        EXPECT_EQ(FromCp1252(Case.Face), std::wstring(Asked.lfFaceName));
        // A negative height asks for the character's height, without the leading.
        EXPECT_EQ(Asked.lfHeight, -Case.Height);
    }
}
