#pragma once

// The window tests of the Win32 build: TMain in this process, driven with real
// window messages through its own message queue, with the clock and the random
// source injected.

#include "app/MainUnit.h"
#include "platform/Application.h"
#include "platform/win32/Widgets.h"
#include "tests/shared/FakeSources.h"
#include "tests/shared/MouseCases.h"
#include "tests/shared/WindowCases.h"
#include "tests/shared/WorkedExample.h"
#include "tests/shared/WorkedExampleText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// A point of the field as a mouse message carries it: in device pixels of a window
// scaled for Dpi, 16-bit, signed.
inline LPARAM PointParam(TPoint At, int Dpi = StandardDpi) {
    return MAKELPARAM(static_cast<WORD>(MulDiv(At.X, Dpi, StandardDpi)),
                      static_cast<WORD>(MulDiv(At.Y, Dpi, StandardDpi)));
}

// The messages of a press and of a release of one button, and their wParam.
struct TButtonMessages {
    UINT Down;
    UINT Up;
    WPARAM DownParam;
    WPARAM UpParam;
};

inline TButtonMessages MessagesOf(TPointerButton Button) {
    switch (Button) {
    case pbLeft:
        return {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, 0};
    case pbRight:
        return {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, 0};
    case pbMiddle:
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON, 0};
    case pbOther:
        break;
    }
    return {WM_XBUTTONDOWN, WM_XBUTTONUP, MAKEWPARAM(MK_XBUTTON1, XBUTTON1),
            MAKEWPARAM(0, XBUTTON1)};
}

class Win32WindowTest : public testing::Test {
protected:
    void SetUp() override {
        SetTimingServices(&Clock);
        SetRandomSource(&Random);
        Window = std::make_unique<TMain>();
        Main = Window.get();
        if (ShowAtStart) {
            Window->Show();
        }
        Pump();
    }

    void TearDown() override {
        Main = nullptr;
        Window.reset();
        Pump();
        SetRandomSource(nullptr);
        SetTimingServices(nullptr);
    }

    HWND Form() const { return FormOf(*Window).Handle; }
    HWND Button() const { return ButtonOf(Window->CopyStats).Handle; }

    // Everything waiting in the queue, dispatched as the event loop does.
    static void Pump() { ProcessMessages(); }

    void Post(HWND To, UINT Message, WPARAM WParam, LPARAM LParam) {
        ASSERT_TRUE(PostMessageW(To, Message, WParam, LParam));
        Pump();
    }

    void QueueTargets(const std::vector<TPoint>& Centres) { Random.QueueCentres(Centres); }

    // A character as keyboard translation gives it.
    void Type(char Key, HWND To = nullptr) {
        Post(To != nullptr ? To : Form(), WM_CHAR, static_cast<unsigned char>(Key), 1);
    }

    void Press(TPoint At, TPointerButton Which = pbLeft) {
        const TButtonMessages Messages = MessagesOf(Which);
        Post(Form(), Messages.Down, Messages.DownParam, PointParam(At, Dpi));
    }
    void Release(TPoint At, TPointerButton Which = pbLeft) {
        const TButtonMessages Messages = MessagesOf(Which);
        Post(Form(), Messages.Up, Messages.UpParam, PointParam(At, Dpi));
    }
    // The form's own window takes every mouse message over its client area, labels
    // included (they are painted, not windows): as the system sends them.
    void PressOnScreen(TPoint At) { Press(At); }
    void ReleaseOnScreen(TPoint At) { Release(At); }
    // A click Elapsed ms after the previous release (or the key press).
    void ClickAt(TPoint At, std::int64_t Elapsed) {
        Press(At);
        Clock.Now += Elapsed;
        Release(At);
    }

    void PlayWorkedExample(char ModeKey = 'r');

    std::size_t Samples() const { return Window->Stats ? Window->Stats->size() : 0; }

    TFakeClock Clock;
    TQueuedRandom Random;
    std::unique_ptr<TMain> Window;
    // False for a test that shows the window its own way.
    bool ShowAtStart = true;
    // The resolution the mouse positions of Press and Release are given for.
    int Dpi = StandardDpi;
};

inline void Win32WindowTest::PlayWorkedExample(char ModeKey) {
    ::PlayWorkedExample(
        Random, Clock, ModeKey, [this](char Key) { Type(Key); }, [this](TPoint At) { Press(At); },
        [this](TPoint At) { Release(At); });
}
