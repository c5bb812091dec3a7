#pragma once

// The window tests of the web build: TMain in the page, driven through the page's own
// event path (DOM events dispatched where a pointer or a keyboard would send them, so that
// page-input.js's listeners and the layer's handlers run), with the clock and the random source
// injected, and read back from what the page shows.

#include "app/MainUnit.h"
#include "platform/Application.h"
#include "platform/CodePage.h"
#include "platform/Random.h"
#include "platform/Timing.h"
#include "platform/web/Widgets.h"
#include "tests/shared/FakeSources.h"
#include "tests/shared/KeyCases.h"
#include "tests/shared/MouseCases.h"
#include "tests/shared/WindowCases.h"
#include "tests/shared/WorkedExample.h"
#include "tests/shared/WorkedExampleText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// tests/web/window/driver.js
extern "C" {
void pvt_install_clipboard();
void pvt_set_clipboard_mode(int Mode);
int pvt_copied_count();
int pvt_copied_text(int Index, char* Buffer, int Size);
void pvt_mouse(int Down, int Button, int X, int Y, int OnField);
void pvt_key(int CodePoint, int Modifiers, int Id);
void pvt_click(int Id);
void pvt_focus(int Id);
int pvt_focused(int Id);
int pvt_shown(int Id);
void pvt_bounds(int Id, int* Out);
int pvt_text(int Id, char* Buffer, int Size);
int pvt_font(int Id, char* Buffer, int Size, int* Pixels);
int pvt_element_at(int X, int Y);
int pvt_read_field(std::uint8_t* Out, int Width, int Height);
int pvt_error_open();
int pvt_error_text(int Part, char* Buffer, int Size);
int pvt_error_ok_focused();
void pvt_error_ok();
void pvt_forget(int Id);
void pvt_reset_input();
void pvt_set_languages(const char* Languages, int Announce);
void pvt_finished(int Status);
}

// The modifiers pvt_key takes.
enum : int {
    kmShift = 1,
    kmCapsLock = 2,
    kmCtrl = 4,
    kmAlt = 8,
    kmAltGr = 16,
    kmMeta = 32,
};

// A text the page hands over as UTF-8, through one of the driver's copy-out calls.
template <class TCopyOut> std::string PageText(TCopyOut&& CopyOut) {
    const int Length = CopyOut(nullptr, 0);
    std::string Text(static_cast<std::size_t>(Length) + 1, '\0');
    CopyOut(Text.data(), Length + 1);
    Text.resize(static_cast<std::size_t>(Length));
    return Text;
}

// A text of the page (UTF-8) in Windows-1252, a label's LF line breaks back to the CR the
// program holds; '?' for a character the code page lacks.
std::string FromPage(const std::string& Utf8);

// The clipboard stub's modes.
enum TClipboardMode { cmAccepts = 0, cmRefusesAtOnce = 1, cmRefusesLater = 2 };

class WebWindowTest : public testing::Test {
protected:
    // The window tests run at 12:34:56.789 UTC.
    static constexpr std::uint32_t TimeOfDay = 45'296'789;

    void SetUp() override {
        SetTimeOfDaySource([] { return TimeOfDay; });
        SetTimingServices(&Clock);
        SetRandomSource(&Random);
        pvt_install_clipboard();
        // The browser's language decides the decimal separator: pinned, and announced.
        pvt_set_languages("en-US", 1);
        Window = std::make_unique<TMain>();
        Main = Window.get();
        Window->Show();
    }

    void TearDown() override {
        const std::vector<int> Ids{Id(Window->Label1), Id(Window->StatLabel), Id(Window->CopyStats),
                                   Id(*Window)};
        Main = nullptr;
        Window.reset();
        pvt_reset_input();
        for (const int Each : Ids) {
            pvt_forget(Each);
        }
        SetRandomSource(nullptr);
        SetTimingServices(nullptr);
        SetTimeOfDaySource(nullptr);
    }

    static int Id(const TControl& Control) { return Control.Widget().Id; }
    int Button() const { return Id(Window->CopyStats); }

    // The centres the generator will give, in the order targets are placed.
    void QueueTargets(const std::vector<TPoint>& Centres) { Random.QueueCentres(Centres); }

    // A key typed as the browser reports it (Key a Windows-1252 byte), to the focused
    // element, or to the control given (focused first).
    void Type(char Key, int Receiver = -1, int Modifiers = 0) {
        pvt_key(static_cast<int>(Cp1252ToUnicode(Key)), Modifiers, Receiver);
    }
    // A press or release straight on the field's canvas, whatever lies over the point.
    void Press(TPoint At, TPointerButton Which = pbLeft) { Mouse(true, Which, At, true); }
    void Release(TPoint At, TPointerButton Which = pbLeft) { Mouse(false, Which, At, false); }
    // As the user's pointer makes them: on whatever element lies under the point.
    void PressOnScreen(TPoint At) { Mouse(true, pbLeft, At, false); }
    void ReleaseOnScreen(TPoint At) { Mouse(false, pbLeft, At, false); }
    void Mouse(bool Down, TPointerButton Which, TPoint At, bool OnField) {
        pvt_mouse(Down ? 1 : 0, DomButton(Which), At.X, At.Y, OnField ? 1 : 0);
    }
    static int DomButton(TPointerButton Which) {
        switch (Which) {
        case pbLeft:
            return 0;
        case pbMiddle:
            return 1;
        case pbRight:
            return 2;
        case pbOther:
            break;
        }
        return 3;
    }

    // A click Elapsed ms after the previous release (or the key press).
    void ClickAt(TPoint At, std::int64_t Elapsed) {
        Press(At);
        Clock.Now += Elapsed;
        Release(At);
    }

    void PlayWorkedExample(char ModeKey = 'r') {
        ::PlayWorkedExample(
            Random, Clock, ModeKey, [this](char Key) { Type(Key); },
            [this](TPoint At) { Press(At); }, [this](TPoint At) { Release(At); });
    }

    // The copy button clicked as a pointer or the keyboard's activation clicks it.
    void ClickCopy() { pvt_click(Button()); }

    bool Shown(const TControl& Control) const { return pvt_shown(Id(Control)) != 0; }

    TBounds BoundsOf(const TControl& Control) const {
        int Box[4] = {};
        pvt_bounds(Id(Control), Box);
        return {Box[0], Box[1], Box[2], Box[3]};
    }

    // A control's text as the page shows it, back in Windows-1252 with the label's line
    // breaks as CR, as the program holds it.
    std::string ShownText(const TControl& Control) const {
        const int Which = Id(Control);
        return FromPage(PageText([Which](char* B, int S) { return pvt_text(Which, B, S); }));
    }

    // The field as the page shows it, 400 x 400; clBlack-filled and a failure if the canvas
    // has another size.
    std::vector<TColor> ShownField() const;

    std::size_t Samples() const { return Window->Stats ? Window->Stats->size() : 0; }

    TFakeClock Clock;
    TQueuedRandom Random;
    std::unique_ptr<TMain> Window;
};

// The error box as the page shows it.
struct TShownError {
    bool Open;
    std::string Title;
    std::string Message;
};
TShownError ShownError();
