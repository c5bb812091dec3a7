#include "Fixture.h"

#include "platform/Clipboard.h"

#include <string>
#include <vector>

namespace {

// What the error box showed; it is closed with OK as soon as it is set up.
struct TSeenBox {
    int Count = 0;
    std::wstring Title;
    std::vector<std::wstring> Texts;
    std::vector<HICON> Icons;
    int Buttons = 0;
};

TSeenBox* Seen = nullptr;

BOOL CALLBACK NoteControl(HWND Control, LPARAM) {
    wchar_t Class[32] = {};
    GetClassNameW(Control, Class, 32);
    // The box itself is not shown yet, so its controls' own style says whether they will be.
    if ((GetWindowLongPtrW(Control, GWL_STYLE) & WS_VISIBLE) == 0) {
        return TRUE;
    }
    if (lstrcmpiW(Class, L"Button") == 0) {
        ++Seen->Buttons;
    } else if (lstrcmpiW(Class, L"Static") == 0) {
        if ((GetWindowLongPtrW(Control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            Seen->Icons.push_back(
                reinterpret_cast<HICON>(SendMessageW(Control, STM_GETICON, 0, 0)));
        } else {
            wchar_t Text[256] = {};
            GetWindowTextW(Control, Text, 256);
            Seen->Texts.emplace_back(Text);
        }
    }
    return TRUE;
}

// Sees every message this thread's windows have handled: a dialog that has just been set
// up is the error box.
LRESULT CALLBACK AfterMessage(int Code, WPARAM WParam, LPARAM LParam) {
    const auto* Message = reinterpret_cast<const CWPRETSTRUCT*>(LParam);
    if (Code == HC_ACTION && Message->message == WM_INITDIALOG && Seen != nullptr) {
        ++Seen->Count;
        wchar_t Title[64] = {};
        GetWindowTextW(Message->hwnd, Title, 64);
        Seen->Title = Title;
        EnumChildWindows(Message->hwnd, NoteControl, 0);
        PostMessageW(Message->hwnd, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

class TFailingClipboard final : public TClipboard {
public:
    void Open() override { throw EClipboardError(ClipboardCannotOpen); }
    void Clear() override {}
    void SetTextBuf(const std::string&) override {}
    void Close() override {}
};

class Win32ErrorBoxTest : public Win32WindowTest {
protected:
    void SetUp() override {
        Win32WindowTest::SetUp();
        Seen = &Box;
        Hook = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId());
        ASSERT_NE(Hook, nullptr);
    }
    void TearDown() override {
        UnhookWindowsHookEx(Hook);
        Seen = nullptr;
        SetClipboard(nullptr);
        Win32WindowTest::TearDown();
    }

    TSeenBox Box;
    HHOOK Hook = nullptr;
};

} // namespace

TEST_F(Win32ErrorBoxTest, AnErrorIsShownInAModalBoxWithTheErrorIconAndOneButton) {
    TFailingClipboard Failing;
    SetClipboard(&Failing);
    PlayWorkedExample();
    SendMessageW(Button(), BM_CLICK, 0, 0);
    Pump();
    ASSERT_EQ(Box.Count, 1);
    EXPECT_EQ(Box.Title, L"Pivolette");
    ASSERT_EQ(Box.Texts.size(), 1U);
    EXPECT_EQ(Box.Texts[0], L"Impossible d'ouvrir le Presse-papiers.");
    ASSERT_EQ(Box.Icons.size(), 1U);
    EXPECT_EQ(Box.Icons[0], LoadIconW(nullptr, IDI_ERROR));
    EXPECT_EQ(Box.Buttons, 1);

    // Closed, the box gives the window back: the report stays and the loop goes on.
    EXPECT_TRUE(Window->StatLabel.Visible());
    Type('a');
    EXPECT_TRUE(Window->Running);
}
