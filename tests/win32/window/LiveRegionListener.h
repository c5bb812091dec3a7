#pragma once

// A screen reader's ear for the window tests: the live-region events of this thread's
// windows, read through their objects.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

// What a screen reader hooked to this thread's live regions hears while it lives: the text
// it reads through each event's object, in order. The events come while the queue is
// pumped, as a reader's would.
class TLiveRegionListener {
public:
    TLiveRegionListener()
        : Hook(SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED,
                               nullptr, &Heard, GetCurrentProcessId(), GetCurrentThreadId(),
                               WINEVENT_OUTOFCONTEXT)) {
        Current = this;
    }
    ~TLiveRegionListener() {
        UnhookWinEvent(Hook);
        Current = nullptr;
    }
    TLiveRegionListener(const TLiveRegionListener&) = delete;
    TLiveRegionListener& operator=(const TLiveRegionListener&) = delete;

    bool Hooked() const { return Hook != nullptr; }

    // "!" for an event whose object could not be read.
    std::vector<std::wstring> Texts;

private:
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND Window, LONG Object, LONG Child, DWORD,
                               DWORD) {
        if (Current == nullptr) {
            return;
        }
        IAccessible* Source = nullptr;
        VARIANT Id;
        VariantInit(&Id);
        BSTR Name = nullptr;
        if (SUCCEEDED(AccessibleObjectFromEvent(Window, static_cast<DWORD>(Object),
                                                static_cast<DWORD>(Child), &Source, &Id))) {
            if (Source->get_accName(Id, &Name) == S_OK && Name != nullptr) {
                Current->Texts.emplace_back(Name, SysStringLen(Name));
            } else {
                Current->Texts.emplace_back(L"!");
            }
            SysFreeString(Name);
            Source->Release();
        } else {
            Current->Texts.emplace_back(L"!");
        }
    }

    HWINEVENTHOOK Hook;
    static inline TLiveRegionListener* Current = nullptr;
};
