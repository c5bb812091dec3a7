#include "platform/Application.h"
#include "platform/CodePage.h"
#include "platform/Forms.h"
#include "platform/Locale.h"
#include "platform/web/Page.h"

#include <emscripten/emscripten.h>

#include <optional>

namespace {

TApplication TheApplication;
// Read when a report first needs it, not at start-up: the browser's first use of its locale
// data is the longest single step of the page's start (see docs/performance.md), and the
// report is the only place that shows the separator.
std::optional<char> Separator;

char ReadDecimalSeparator() {
    const std::optional<char> First =
        UnicodeToCp1252(static_cast<char32_t>(pv_decimal_separator()));
    return First && *First != '\0' ? *First : '.';
}

} // namespace

extern "C" {

// The browser announces a change of its languages: the next report reads them again.
EMSCRIPTEN_KEEPALIVE void pv_settings_changed() {
    Separator.reset();
}
}

TApplication& Application() {
    return TheApplication;
}

char DecimalSeparator() {
    if (!Separator) {
        Separator = ReadDecimalSeparator();
    }
    return *Separator;
}

// The page is the display: there is always one.
void TApplication::Initialize() {
    pv_page_start();
}

void TApplication::Terminate() {}

void TApplication::SetTitle(const std::string& Value) {
    FTitle = Value;
    pv_set_document_title(Cp1252ToUtf8(Value).c_str());
}

// The page carries the program's icon itself, as its favicon and in its caption.
void TApplication::SetIcon(const char* const*) {}

// The page's own event loop runs the program from here on: main's frame, and the window
// in it, stay where they are, and the browser calls the handlers as events come.
int TApplication::Run(TForm& MainForm) {
    MainForm.Show();
    pv_page_ready();
    emscripten_exit_with_live_runtime();
    return 0;
}

void TApplication::HandleException(const std::exception& Error) {
    pv_cancel_capture();
    const std::string Message = MessageForDisplay(Error.what());
    if (ShowError) {
        ShowError(FTitle, Message);
        return;
    }
    pv_show_error(Cp1252ToUtf8(FTitle).c_str(), Cp1252ToUtf8(Message).c_str());
}
