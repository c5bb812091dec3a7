/*
 * Drives the form's client-area accessible object as a screen reader would, through IAccessible.
 * The fixture takes that object from the window before each test and releases it afterwards; small
 * helpers turn its calls into values that can be compared. The tests check names, boxes and hit
 * tests against what is drawn, then navigation and refused calls, then the live region that speaks
 * the report. Each child is addressed by number, and the numbers keep their meaning while labels
 * are hidden or shown, so the tests play the worked example and ask for the same numbers again.
 */
#include "Fixture.h"

#include "tests/shared/AccessibleTree.h"
#include "tests/shared/InstructionLines.h"

// Before oleacc.h, so that IID_IAccessible is defined here and not taken for an import.
#include <initguid.h>

#include <oleacc.h>

#include "LiveRegionListener.h"

namespace {

// IAccessible takes a child as a VT_I4 variant. Number 0 is CHILDID_SELF, the object itself; such
// a variant owns nothing, so it needs no VariantClear.
VARIANT Child(LONG Id) {
    VARIANT V;
    VariantInit(&V);
    V.vt = VT_I4;
    V.lVal = Id;
    return V;
}

bool Same(const RECT& A, const RECT& B) {
    return EqualRect(&A, &B) != 0;
}

// The screen box a widget of the form is drawn in.
RECT OnScreen(const TWin32Form& Form, const TWidget& Widget) {
    RECT Box = Form.DeviceBox(Widget);
    // A RECT is passed as its two corner points, hence the count 2; the null target window means
    // screen coordinates, which accLocation and accHitTest use as well.
    MapWindowPoints(Form.Handle, nullptr, reinterpret_cast<POINT*>(&Box), 2);
    return Box;
}

class Win32AccessibilityTest : public Win32WindowTest {
protected:
    void SetUp() override {
        Win32WindowTest::SetUp();
        ASSERT_HRESULT_SUCCEEDED(
            AccessibleObjectFromWindow(Form(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&Client)));
        ASSERT_NE(Client, nullptr);
    }
    void TearDown() override {
        // Null when SetUp failed before the object was obtained: GoogleTest runs TearDown even
        // then.
        if (Client != nullptr) {
            Client->Release();
        }
        Win32WindowTest::TearDown();
    }

    std::wstring Name(LONG Id) {
        BSTR Text = nullptr;
        EXPECT_EQ(Client->get_accName(Child(Id), &Text), S_OK);
        // A BSTR carries its own length, so SysStringLen is used rather than a search for NUL. The
        // caller owns the string and frees it; SysFreeString accepts null.
        std::wstring Out = Text != nullptr ? std::wstring(Text, SysStringLen(Text)) : L"";
        SysFreeString(Text);
        return Out;
    }
    LONG State(LONG Id) {
        VARIANT V;
        VariantInit(&V);
        EXPECT_EQ(Client->get_accState(Child(Id), &V), S_OK);
        return V.lVal;
    }
    RECT Location(LONG Id) {
        LONG Left = 0, Top = 0, Width = 0, Height = 0;
        EXPECT_EQ(Client->accLocation(&Left, &Top, &Width, &Height, Child(Id)), S_OK);
        // accLocation gives a width and a height, a RECT wants edges: left 10 and width 30 become
        // right 40.
        return {Left, Top, Left + Width, Top + Height};
    }
    // The child a reader finds under the centre of Box; -1 for none.
    LONG HitAtCentre(const RECT& Box) {
        VARIANT V;
        VariantInit(&V);
        // Box is in screen coordinates: {10, 20, 40, 60} is probed at (25, 40). A hit on the field
        // itself gives CHILDID_SELF, which is 0, so a miss needs another value.
        if (Client->accHitTest((Box.left + Box.right) / 2, (Box.top + Box.bottom) / 2, &V) !=
                S_OK ||
            V.vt != VT_I4) {
            return -1;
        }
        return V.lVal;
    }

    IAccessible* Client = nullptr;
};

// Children count from 1 because 0 is the object itself. The fourth exists only after a report has
// been announced: the child count is 3 before and 4 after.
constexpr LONG InstructionsChild = 1, ReportChild = 2, ButtonChild = 3, AnnouncerChild = 4;

} // namespace

TEST_F(Win32AccessibilityTest, EachLabelAndTheButtonAreFoundWhereTheyAreDrawn) {
    const TWin32Form& Shown = FormOf(*Window);
    LONG Count = 0;
    ASSERT_EQ(Client->get_accChildCount(&Count), S_OK);
    EXPECT_EQ(Count, 3);
    EXPECT_EQ(Name(InstructionsChild), FromCp1252(LinesForReaders(InstructionText())));
    const RECT Label = OnScreen(Shown, LabelOf(Window->Label1));
    EXPECT_TRUE(Same(Label, Location(InstructionsChild)));
    EXPECT_EQ(HitAtCentre(Label), InstructionsChild);
    // Beside the label: the field itself.
    RECT Field{2, 2, 4, 4};
    // Client coordinates become screen ones; the centre probed is the client point (3, 3).
    MapWindowPoints(Form(), nullptr, reinterpret_cast<POINT*>(&Field), 2);
    EXPECT_EQ(HitAtCentre(Field), CHILDID_SELF);

    PlayWorkedExample();
    // A hidden child stays in the tree under its number and is only marked invisible, so just that
    // bit is tested here.
    EXPECT_NE(State(InstructionsChild) & STATE_SYSTEM_INVISIBLE, 0);
    EXPECT_EQ(State(ReportChild) & STATE_SYSTEM_INVISIBLE, 0);
    EXPECT_EQ(State(ButtonChild) & STATE_SYSTEM_INVISIBLE, 0);
    EXPECT_EQ(Name(ReportChild), FromCp1252(LinesForReaders(WorkedExampleReport('.'))));
    const RECT ReportBox = OnScreen(Shown, LabelOf(Window->StatLabel));
    EXPECT_TRUE(Same(ReportBox, Location(ReportChild)));
    // The hidden instructions lay where the report now is.
    EXPECT_EQ(HitAtCentre(Label), ReportChild);
    // The button lies over the report's box.
    RECT ButtonBox{};
    // The button is a window of its own, so its box comes from the system, already in screen
    // coordinates, without OnScreen.
    GetWindowRect(Button(), &ButtonBox);
    EXPECT_TRUE(Same(ButtonBox, Location(ButtonChild)));
    EXPECT_EQ(HitAtCentre(ButtonBox), ButtonChild);
}

TEST_F(Win32AccessibilityTest, NavigationActionsAndUnknownChildrenFollowTheChildNumbers) {
    const struct {
        LONG From;
        LONG Direction;
        LONG To; // 0: nowhere
    } Moves[] = {{CHILDID_SELF, NAVDIR_FIRSTCHILD, InstructionsChild},
                 {CHILDID_SELF, NAVDIR_LASTCHILD, ButtonChild},
                 {InstructionsChild, NAVDIR_NEXT, ReportChild},
                 {ReportChild, NAVDIR_PREVIOUS, InstructionsChild},
                 {ButtonChild, NAVDIR_NEXT, 0},
                 {InstructionsChild, NAVDIR_PREVIOUS, 0}};
    for (const auto& Move : Moves) {
        VARIANT End;
        VariantInit(&End);
        const HRESULT Status = Client->accNavigate(Move.Direction, Child(Move.From), &End);
        // At either end of the children the answer is S_FALSE, and End is then not examined.
        if (Move.To == 0) {
            EXPECT_EQ(Status, S_FALSE) << Move.From << " " << Move.Direction;
        } else {
            EXPECT_EQ(Status, S_OK) << Move.From << " " << Move.Direction;
            EXPECT_EQ(End.lVal, Move.To) << Move.From << " " << Move.Direction;
        }
    }

    BSTR Text = nullptr;
    EXPECT_EQ(Client->get_accName(Child(4), &Text), E_INVALIDARG);
    // S_FALSE says there is no default action; the string must stay null, which also means there
    // is nothing to free before Text is used again.
    EXPECT_EQ(Client->get_accDefaultAction(Child(InstructionsChild), &Text), S_FALSE);
    EXPECT_EQ(Text, nullptr);
    ASSERT_EQ(Client->get_accDefaultAction(Child(ButtonChild), &Text), S_OK);
    EXPECT_EQ(std::wstring(Text, SysStringLen(Text)), L"Appuyer");
    SysFreeString(Text);
    EXPECT_EQ(Client->accDoDefaultAction(Child(InstructionsChild)), DISP_E_MEMBERNOTFOUND);
    // Hidden, the button does nothing.
    EXPECT_EQ(Client->accDoDefaultAction(Child(ButtonChild)), E_FAIL);

    // The window gone, a reader that kept the object is told so instead of reading freed
    // memory.
    Main = nullptr;
    // The fixture's reference outlives the window here, and TearDown still releases it.
    Window.reset();
    LONG Count = 0;
    EXPECT_TRUE(FAILED(Client->get_accChildCount(&Count)));
}

TEST_F(Win32AccessibilityTest, TheReportIsSpokenOnceThroughALiveRegionThatIsNeverShown) {
    // Listening starts before the series, so anything spoken during it would be in Texts as well.
    TLiveRegionListener Reader;
    ASSERT_TRUE(Reader.Hooked());
    const std::wstring Report = FromCp1252(LinesForReaders(WorkedExampleReport('.')));

    PlayWorkedExample();
    // Once, when the report appears: nothing was said during the series.
    EXPECT_EQ(Reader.Texts, std::vector<std::wstring>{Report});
    LONG Count = 0;
    ASSERT_EQ(Client->get_accChildCount(&Count), S_OK);
    EXPECT_EQ(Count, AnnouncerChild);
    EXPECT_EQ(Name(AnnouncerChild), Report);
    VARIANT Role;
    VariantInit(&Role);
    ASSERT_EQ(Client->get_accRole(Child(AnnouncerChild), &Role), S_OK);
    EXPECT_EQ(Role.lVal, ROLE_SYSTEM_STATUSBAR);
    // Walking the window, a reader skips it; the labels keep their numbers.
    EXPECT_EQ(State(AnnouncerChild), STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_READONLY);
    EXPECT_EQ(Name(ReportChild), Report);
    const RECT Box = Location(AnnouncerChild);
    EXPECT_TRUE(IsRectEmpty(&Box));
    RECT Field{};
    GetClientRect(Form(), &Field);
    MapWindowPoints(Form(), nullptr, reinterpret_cast<POINT*>(&Field), 2);
    // Every seventh pixel each way is probed. The one-pixel box keeps its centre on the point
    // itself: for X = 100, (100 + 101) / 2 is 100.
    for (LONG X = Field.left; X < Field.right; X += 7) {
        for (LONG Y = Field.top; Y < Field.bottom; Y += 7) {
            ASSERT_NE(HitAtCentre({X, Y, X + 1, Y + 1}), AnnouncerChild) << X << " " << Y;
        }
    }
    VARIANT Last;
    VariantInit(&Last);
    // Navigation does not pass over the invisible announcer: it is the last child, where the
    // button was before any report.
    EXPECT_EQ(Client->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), &Last), S_OK);
    EXPECT_EQ(Last.lVal, AnnouncerChild);
    EXPECT_EQ(Client->accDoDefaultAction(Child(AnnouncerChild)), DISP_E_MEMBERNOTFOUND);

    // A new series says nothing more.
    Type('a');
    EXPECT_TRUE(Window->Running);
    EXPECT_EQ(Reader.Texts.size(), 1U);
}
