/*
 * Starts, runs and ends the program on Win32, and keeps the process-wide state this needs. Run
 * marks its form as the running one, shows it and dispatches messages until WM_QUIT, which the
 * form's window procedure posts when that form closes. The decimal separator is read once, kept,
 * and read again when the system reports a settings change. Clipboard calls get an owner window
 * from here even before a form exists.
 */
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/Locale.h"
#include "platform/win32/Widgets.h"

#include <optional>

std::function<char()> DecimalSeparatorReader;

namespace {

TApplication TheApplication;
std::optional<char> Separator;
HWND MessageWindow = nullptr;

} // namespace

TApplication& Application() {
    return TheApplication;
}

char SystemDecimalSeparator() {
    wchar_t Setting[8] = {};
    char First = '.';
    // The returned count includes the closing null, so a "," gives 2 and an empty setting gives 1,
    // which falls back to the point. Only the first character is used.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, Setting, 8) > 1 &&
        ToCp1252(Setting[0], First)) {
        return First;
    }
    return '.';
}

void ReadDecimalSeparator() {
    Separator = DecimalSeparatorReader ? DecimalSeparatorReader() : SystemDecimalSeparator();
}

char DecimalSeparator() {
    // Covers a call made before Initialize has filled the value.
    if (!Separator) {
        ReadDecimalSeparator();
    }
    return *Separator;
}

int StartupShowCommand() {
    STARTUPINFOW Startup{};
    Startup.cb = sizeof(Startup);
    GetStartupInfoW(&Startup);
    return (Startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? Startup.wShowWindow : SW_SHOWNORMAL;
}

void ShowMainForm(TForm& Form, int ShowCommand) {
    // Although the user cannot maximise the window, it honours the request.
    const bool Honoured = ShowCommand == SW_SHOWMAXIMIZED || ShowCommand == SW_SHOWMINNOACTIVE;
    FormOf(Form).Present(Honoured ? ShowCommand : SW_SHOWNORMAL);
}

bool ProcessMessages() {
    MSG Message{};
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        // PM_REMOVE has already taken WM_QUIT off the queue, so a caller that gets false must stop
        // by itself.
        if (Message.message == WM_QUIT) {
            return false;
        }
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
    return true;
}

HWND ClipboardOwnerWindow() {
    if (const TWin32Form* Form = MainFormWindow()) {
        return Form->Handle;
    }
    // A message-only window, made on first need and reused until Terminate destroys it.
    if (MessageWindow == nullptr) {
        MessageWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    }
    return MessageWindow;
}

void TApplication::Initialize() {
    ReadDecimalSeparator();
}

void TApplication::Terminate() {
    if (MessageWindow != nullptr) {
        DestroyWindow(MessageWindow);
        MessageWindow = nullptr;
    }
}

void TApplication::SetTitle(const std::string& Value) {
    FTitle = Value;
}

// The exe carries its icons as a resource, which the window class takes.
void TApplication::SetIcon(const char* const*) {}

int TApplication::Run(TForm& MainForm) {
    // Set before the form is shown, so that a close during the first showing already posts the
    // quit message.
    RunningForm = &FormOf(MainForm);
    ShowMainForm(MainForm, StartupShowCommand());
    MSG Message{};
    int Status = 0;
    for (;;) {
        const BOOL Got = GetMessageW(&Message, nullptr, 0, 0);
        if (Got == 0) {
            Status = static_cast<int>(Message.wParam);
            break;
        }
        // GetMessageW reports an error as -1, which a plain test for non-zero would take for a
        // message.
        if (Got == -1) {
            Status = 1;
            break;
        }
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
    RunningForm = nullptr;
    return Status;
}

void TApplication::HandleException(const std::exception& Error) {
    // A handler that failed during a mouse press may have left the form holding the mouse.
    ReleaseCapture();
    const std::string Message = MessageForDisplay(Error.what());
    if (ShowError) {
        ShowError(FTitle, Message);
        return;
    }
    const TWin32Form* Owner = MainFormWindow();
    MessageBoxW(Owner != nullptr ? Owner->Handle : nullptr, FromCp1252(Message).c_str(),
                FromCp1252(FTitle).c_str(), MB_ICONERROR | MB_OK);
}
