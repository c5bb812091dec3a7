/*
 * Tests the copy button end to end: a report is produced, the button is clicked or given keys, and
 * the clipboard is read back through the Windows calls. The fixture fixes the decimal separator,
 * collects error messages instead of showing them, and fills the clipboard with an old text and a
 * private format, so that a refused copy can be told from one that replaced everything. Refusals
 * are provoked by holding the clipboard open from another thread or another process, and the
 * holder must be gone before the clipboard is read again.
 */
#include "ClipboardHolder.h"
#include "Fixture.h"
#include "LiveRegionListener.h"
#include "ShownPixels.h"

#include "platform/Clipboard.h"
#include "tests/shared/AccessibleTree.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Reads the clipboard as another program would; "" when the format is absent.
std::string ClipboardBytes(UINT Format) {
    std::string Bytes;
    if (!OpenClipboard(nullptr)) {
        ADD_FAILURE() << "the clipboard cannot be opened";
        return Bytes;
    }
    if (HANDLE Data = GetClipboardData(Format)) {
        if (const auto* Locked = static_cast<const char*>(GlobalLock(Data))) {
            // The block is taken by its size, not up to a NUL, so the closing NUL is part of the
            // result and tests can check for it. The handle stays the clipboard's and is not
            // freed.
            Bytes.assign(Locked, GlobalSize(Data));
            GlobalUnlock(Data);
        }
    }
    CloseClipboard();
    return Bytes;
}

bool ClipboardHas(UINT Format) {
    return IsClipboardFormatAvailable(Format) != 0;
}

// Puts the given blocks on the clipboard, replacing what it held.
void FillClipboard(const std::vector<std::pair<UINT, std::string>>& Blocks) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const auto& [Format, Bytes] : Blocks) {
        HGLOBAL Block = GlobalAlloc(GMEM_MOVEABLE, Bytes.size());
        std::copy(Bytes.begin(), Bytes.end(), static_cast<char*>(GlobalLock(Block)));
        GlobalUnlock(Block);
        // Once this succeeds the system owns the block, so it is not freed here.
        SetClipboardData(Format, Block);
    }
    CloseClipboard();
}

// Eight characters and the closing NUL make 9, the form in which ClipboardBytes returns it.
const std::string OldText("old text", 9);

// Another thread of this process that holds the clipboard open while it lives.
class TThreadHoldingClipboard {
public:
    TThreadHoldingClipboard()
        : Held(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          Release(CreateEventW(nullptr, TRUE, FALSE, nullptr)), Holder([this] {
              // The clipboard must be closed by the thread that opened it, so the whole hold
              // happens here. If opening fails, Held is never set, and Holding gives false after
              // its 60 seconds.
              if (OpenClipboard(nullptr)) {
                  SetEvent(Held);
                  WaitForSingleObject(Release, 60000);
                  CloseClipboard();
              }
          }) {}
    ~TThreadHoldingClipboard() {
        SetEvent(Release);
        // The thread uses both events, so it is joined before their handles are closed.
        Holder.join();
        CloseHandle(Held);
        CloseHandle(Release);
    }
    TThreadHoldingClipboard(const TThreadHoldingClipboard&) = delete;
    TThreadHoldingClipboard& operator=(const TThreadHoldingClipboard&) = delete;

    // Held is a manual-reset event: a successful wait leaves it set, and asking again gives the
    // same answer.
    bool Holding() const { return WaitForSingleObject(Held, 60000) == WAIT_OBJECT_0; }

private:
    // Members are initialised in the order of declaration: the events must stay above the thread,
    // which uses them as soon as it starts.
    HANDLE Held;
    HANDLE Release;
    std::thread Holder;
};

class Win32CopyTest : public Win32WindowTest {
protected:
    void SetUp() override {
        Win32WindowTest::SetUp();
        // Fixed, so that the expected texts do not depend on the machine's regional settings.
        DecimalSeparatorReader = [] { return '.'; };
        ReadDecimalSeparator();
        // The handler captures this fixture, so TearDown must remove it before the fixture is
        // gone.
        Application().ShowError = [this](const std::string& Title, const std::string& Message) {
            Errors.emplace_back(Title, Message);
        };
        PrivateFormat = RegisterClipboardFormatW(L"Pivolette test format");
        // The private format marks the old contents: it goes when the clipboard is emptied, even
        // if no new text follows.
        FillClipboard({{CF_TEXT, OldText}, {PrivateFormat, "private"}});
    }
    void TearDown() override {
        Application().ShowError = nullptr;
        DecimalSeparatorReader = SystemDecimalSeparator;
        ReadDecimalSeparator();
        Win32WindowTest::TearDown();
    }

    void ClickCopy() {
        // Sent, not posted: the click has been handled when this returns.
        SendMessageW(Button(), BM_CLICK, 0, 0);
        Pump();
    }

    void ExpectReportStays() {
        EXPECT_TRUE(Window->StatLabel.Visible());
        EXPECT_TRUE(IsWindowVisible(Button()));
        // Opens the clipboard itself, so a holder must have let go before this is called.
        EXPECT_EQ(ClipboardBytes(CF_TEXT), OldText);
        EXPECT_TRUE(ClipboardHas(PrivateFormat));
    }

    UINT PrivateFormat = 0;
    std::vector<std::pair<std::string, std::string>> Errors;
};

} // namespace

TEST_F(Win32CopyTest, TheButtonPutsTheResultLinesOnTheClipboardAsWindowsText) {
    PlayWorkedExample();
    ClickCopy();
    ASSERT_TRUE(Errors.empty());

    // The 13 lines, CR LF between them, and the closing NUL, read from the Windows side.
    const std::string Copied = ClipboardBytes(CF_TEXT);
    // The closing NUL is added here because ClipboardBytes returns the whole block.
    EXPECT_EQ(Copied, WorkedExampleCopy('.') + '\0');
    // 13 lines with breaks only between them make 12 line feeds; a break after the last line would
    // make 13.
    EXPECT_EQ(std::count(Copied.begin(), Copied.end(), '\n'), 12);
    EXPECT_EQ(Copied.find('\0'), Copied.size() - 1);
    // E9 is é in Windows-1252. The literal is split because c is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    EXPECT_NE(Copied.find("Pr\xE9"
                          "cision"),
              std::string::npos);
    // Every earlier format is gone.
    EXPECT_FALSE(ClipboardHas(PrivateFormat));

    // A second copy gives the same text.
    FillClipboard({{PrivateFormat, "private"}});
    // The first copy's text was just removed, so what is read next can only come from this click.
    ClickCopy();
    EXPECT_EQ(ClipboardBytes(CF_TEXT), WorkedExampleCopy('.') + '\0');
    EXPECT_FALSE(ClipboardHas(PrivateFormat));
}

TEST_F(Win32CopyTest, AClipboardHeldByAnotherThreadGivesTheFrenchErrorAndKeepsItsText) {
    PlayWorkedExample();
    {
        // The inner block ends the hold before ExpectReportStays opens the clipboard.
        TThreadHoldingClipboard Holder;
        ASSERT_TRUE(Holder.Holding());
        ClickCopy();
    }
    ASSERT_EQ(Errors.size(), 1U);
    EXPECT_EQ(Errors[0].first, "Pivolette");
    EXPECT_EQ(Errors[0].second, ClipboardCannotOpenShown);
    ExpectReportStays();

    // Once the clipboard is free again, the same button copies.
    ClickCopy();
    // Still the one error from the refused click.
    EXPECT_EQ(Errors.size(), 1U);
    EXPECT_EQ(ClipboardBytes(CF_TEXT), WorkedExampleCopy('.') + '\0');
}

TEST_F(Win32CopyTest, TheErrorCancelsTheMouseCaptureBeforeItIsShown) {
    PlayWorkedExample();
    // Starts as the form, not null, so the test also fails if the handler is never called.
    HWND CaptureWhileShown = Form();
    Application().ShowError = [&CaptureWhileShown](const std::string&, const std::string&) {
        CaptureWhileShown = GetCapture();
    };
    // A left press below the report holds the mouse while Enter clicks the button.
    Press({5, ClientSize - 4});
    // Without a capture to begin with, the null seen later would prove nothing.
    ASSERT_EQ(GetCapture(), Form());
    SetFocus(Button());
    TThreadHoldingClipboard Holder;
    ASSERT_TRUE(Holder.Holding());
    Post(Button(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(CaptureWhileShown, nullptr);
}

TEST_F(Win32CopyTest, AClipboardHeldByAnotherProcessGivesTheFrenchErrorAndKeepsItsText) {
    PlayWorkedExample();
    TClipboardHolder Holder;
    ASSERT_TRUE(Holder.Holding()) << "the other process did not take the clipboard";

    ClickCopy();
    // Has to come before ExpectReportStays, which could not open the clipboard while the other
    // process has it.
    Holder.Stop();

    ASSERT_EQ(Errors.size(), 1U);
    EXPECT_EQ(Errors[0].second, ClipboardCannotOpenShown);
    ExpectReportStays();
}

struct TCopyKey {
    const char* Name;
    WORD Key;
    BYTE Modifier; // a key held down with it, or 0
    int Copies;
};

// GoogleTest calls this to print a parameter, which then appears by name.
void PrintTo(const TCopyKey& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class Win32CopyKeyTest : public Win32CopyTest, public testing::WithParamInterface<TCopyKey> {
protected:
    void TearDown() override {
        // The thread's key state outlives a test; left as it was, a held Shift would reach the
        // next one.
        std::array<BYTE, 256> Keys{};
        SetKeyboardState(Keys.data());
        Win32CopyTest::TearDown();
    }
};

TEST_P(Win32CopyKeyTest, EnterAndSpaceOnTheFocusedButtonCopy) {
    const TCopyKey Case = GetParam();
    PlayWorkedExample();
    SetFocus(Button());
    ASSERT_EQ(GetFocus(), Button());
    std::array<BYTE, 256> Keys{};
    if (Case.Modifier != 0) {
        // The high bit of a key's byte means that it is down.
        Keys[Case.Modifier] = 0x80;
    }
    SetKeyboardState(Keys.data());
    Post(Button(), WM_KEYDOWN, Case.Key, 1);
    // As Windows sends a release: repeat count 1, bit 30 for a key that was down before, bit 31
    // for a key going up.
    Post(Button(), WM_KEYUP, Case.Key, 1 | (1U << 30) | (1U << 31));
    if (Case.Copies > 0) {
        EXPECT_EQ(ClipboardBytes(CF_TEXT), WorkedExampleCopy('.') + '\0');
    } else {
        EXPECT_EQ(ClipboardBytes(CF_TEXT), OldText);
    }
    EXPECT_TRUE(Errors.empty());
    // None of these keys starts a series from the button, not even X, which is a letter key.
    EXPECT_FALSE(Window->Running);
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32CopyKeyTest,
                         testing::Values(TCopyKey{"Enter", VK_RETURN, 0, 1},
                                         TCopyKey{"Space", VK_SPACE, 0, 1},
                                         TCopyKey{"ShiftEnter", VK_RETURN, VK_SHIFT, 0},
                                         TCopyKey{"CtrlEnter", VK_RETURN, VK_CONTROL, 0},
                                         TCopyKey{"AltEnter", VK_RETURN, VK_MENU, 0},
                                         TCopyKey{"X", 'X', 0, 0}));

TEST_F(Win32CopyTest, RTypedOnTheFocusedButtonStartsASeries) {
    PlayWorkedExample();
    SetFocus(Button());
    // Typed at the button, which has the focus, not at the form.
    Type('r', Button());
    EXPECT_TRUE(Window->Running);
    EXPECT_EQ(Window->Mode, tmReflex);
    EXPECT_FALSE(IsWindowVisible(Button()));
    // The hidden button gave the keys back to the window.
    EXPECT_EQ(GetFocus(), Form());
}

TEST_F(Win32CopyTest, TheCopyFollowsTheDecimalSeparatorOfTheReport) {
    DecimalSeparatorReader = [] { return ','; };
    // Makes the form read the separator again, now a comma, before the report is made.
    SendMessageW(Form(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    PlayWorkedExample();
    DecimalSeparatorReader = [] { return '.'; };
    SendMessageW(Form(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    // The separator is a point again by now, yet the copy must have the comma the report was made
    // with.
    ClickCopy();
    EXPECT_EQ(ClipboardBytes(CF_TEXT), WorkedExampleCopy(',') + '\0');
}

struct TCopyAnnouncement {
    const char* Name;
    bool Held; // another thread holds the clipboard: the copy is refused
};

void PrintTo(const TCopyAnnouncement& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class Win32CopyAnnouncementTest : public Win32CopyTest,
                                  public testing::WithParamInterface<TCopyAnnouncement> {};

// The window's pixels outside the button, which focus and pressing redraw.
std::vector<TColor> PixelsBesideTheButton(HWND Form, HWND Button) {
    // Pending painting is done first, so that the pixels read are up to date.
    UpdateWindow(Form);
    UpdateWindow(Button);
    RECT Box{};
    GetWindowRect(Button, &Box);
    // From screen to client coordinates, in which the pixels are counted.
    MapWindowPoints(nullptr, Form, reinterpret_cast<POINT*>(&Box), 2);
    const TShownPixels Shown(Form);
    std::vector<TColor> Pixels;
    for (int Y = 0; Y < Shown.Height; ++Y) {
        for (int X = 0; X < Shown.Width; ++X) {
            if (PtInRect(&Box, {X, Y}) == 0) {
                Pixels.push_back(Shown(X, Y));
            }
        }
    }
    return Pixels;
}

// A copy made is confirmed to screen readers alone, with nothing drawn; a refused one keeps
// its error box and says nothing more.
TEST_P(Win32CopyAnnouncementTest, OnlyACopyMadeIsSpokenAndNothingIsDrawnForIt) {
    TLiveRegionListener Reader;
    ASSERT_TRUE(Reader.Hooked());
    PlayWorkedExample();
    // Taken with the report already shown, so that only the click lies between the two pictures.
    const std::vector<TColor> Before = PixelsBesideTheButton(Form(), Button());
    ASSERT_FALSE(Before.empty());
    {
        // Empty unless the case asks for a refusal; the end of the block releases the clipboard in
        // either case.
        std::optional<TThreadHoldingClipboard> Holder;
        if (GetParam().Held) {
            ASSERT_TRUE(Holder.emplace().Holding());
        }
        ClickCopy();
    }
    EXPECT_EQ(Errors.size(), GetParam().Held ? 1U : 0U);
    // The report is heard first in both cases; the confirmation follows only when the copy was
    // made.
    std::vector<std::wstring> Heard{FromCp1252(LinesForReaders(WorkedExampleReport('.')))};
    if (!GetParam().Held) {
        Heard.push_back(FromCp1252(CopiedAnnouncement));
    }
    EXPECT_EQ(Reader.Texts, Heard);
    // Compared inside EXPECT_TRUE, so a difference does not print every pixel.
    EXPECT_TRUE(PixelsBesideTheButton(Form(), Button()) == Before);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Win32CopyAnnouncementTest,
                         testing::Values(TCopyAnnouncement{"Copied", false},
                                         TCopyAnnouncement{"Refused", true}));
