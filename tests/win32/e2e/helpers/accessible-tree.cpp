// What a screen reader finds in a top-level window's client area, read from outside through
// Active Accessibility, written on standard error in UTF-8 in the form the Linux build's
// AT-SPI reader writes (tests/qt/e2e/accessible-tree.py).
//   accessible-tree tree TITLE          one line for the client area, then one for each of its
//                                       children: ROLE TAB STATES TAB NAME TAB DEFAULT-ACTION,
//                                       with CR, LF, TAB and backslash in texts written as
//                                       \r, \n, \t and \\ (roles and states in words below)
//   accessible-tree press TITLE NAME    does the default action of the push button named NAME
//   accessible-tree events TITLE MS     for MS milliseconds, one line for each show, hide and
//                                       name change of the client area's children, and each
//                                       live region's change (what a reader speaks of it):
//                                       EVENT TAB CHILD TAB NAME, EVENT being show, hide,
//                                       name or live, NAME read through the event's object;
//                                       it ends early when the window goes
// Exit status 1 when the window or the object is not there or a call fails.
#define NOMINMAX
#include <windows.h>

// Before oleacc.h, so that IID_IAccessible is defined here and not taken for an import.
#include <initguid.h>

#include <oleacc.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "FindWindow.h"

namespace {

std::string Escaped(const wchar_t* Text, UINT Length) {
    std::string Out;
    for (UINT I = 0; I < Length; ++I) {
        const wchar_t C = Text[I];
        if (C == L'\r') {
            Out += "\\r";
        } else if (C == L'\n') {
            Out += "\\n";
        } else if (C == L'\t') {
            Out += "\\t";
        } else if (C == L'\\') {
            Out += "\\\\";
        } else {
            char Bytes[4] = {};
            const int Written = WideCharToMultiByte(CP_UTF8, 0, &C, 1, Bytes, 4, nullptr, nullptr);
            Out.append(Bytes, static_cast<std::size_t>(Written > 0 ? Written : 0));
        }
    }
    return Out;
}

// A text property; "-" when the object has none, "!" and the failure's code when the call
// fails.
std::string Text(HRESULT Status, BSTR Value) {
    std::string Out;
    if (FAILED(Status)) {
        char Code[32];
        std::snprintf(Code, sizeof Code, "!%08lx", static_cast<unsigned long>(Status));
        Out = Code;
    } else if (Value == nullptr) {
        Out = "-";
    } else {
        Out = Escaped(Value, SysStringLen(Value));
    }
    SysFreeString(Value);
    return Out;
}

std::string RoleWord(IAccessible* Object, VARIANT Id) {
    VARIANT Role;
    VariantInit(&Role);
    if (FAILED(Object->get_accRole(Id, &Role)) || Role.vt != VT_I4) {
        return "?";
    }
    switch (Role.lVal) {
    case ROLE_SYSTEM_CLIENT:
        return "client";
    case ROLE_SYSTEM_STATICTEXT:
        return "text";
    case ROLE_SYSTEM_PUSHBUTTON:
        return "button";
    case ROLE_SYSTEM_STATUSBAR:
        return "status";
    default:
        return "role" + std::to_string(Role.lVal);
    }
}

std::string StateWords(IAccessible* Object, VARIANT Id) {
    VARIANT State;
    VariantInit(&State);
    if (FAILED(Object->get_accState(Id, &State)) || State.vt != VT_I4) {
        return "?";
    }
    static const struct {
        LONG Bit;
        const char* Word;
    } Words[] = {{STATE_SYSTEM_INVISIBLE, "invisible"},     {STATE_SYSTEM_FOCUSABLE, "focusable"},
                 {STATE_SYSTEM_FOCUSED, "focused"},         {STATE_SYSTEM_READONLY, "readonly"},
                 {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_OFFSCREEN, "offscreen"}};
    std::string Out;
    for (const auto& W : Words) {
        if ((State.lVal & W.Bit) != 0) {
            Out += Out.empty() ? "" : " ";
            Out += W.Word;
        }
    }
    return Out.empty() ? "-" : Out;
}

std::string Line(IAccessible* Object, VARIANT Id) {
    BSTR Name = nullptr, Action = nullptr;
    const HRESULT NameStatus = Object->get_accName(Id, &Name);
    const HRESULT ActionStatus = Object->get_accDefaultAction(Id, &Action);
    return RoleWord(Object, Id) + "\t" + StateWords(Object, Id) + "\t" + Text(NameStatus, Name) +
           "\t" + Text(ActionStatus, Action) + "\n";
}

VARIANT Self() {
    VARIANT Id;
    VariantInit(&Id);
    Id.vt = VT_I4;
    Id.lVal = CHILDID_SELF;
    return Id;
}

IAccessible* ClientObject(HWND Window) {
    IAccessible* Object = nullptr;
    const HRESULT Status =
        AccessibleObjectFromWindow(Window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&Object));
    if (FAILED(Status) || Object == nullptr) {
        std::fprintf(stderr, "AccessibleObjectFromWindow failed: %08lx",
                     static_cast<unsigned long>(Status));
        return nullptr;
    }
    return Object;
}

// Calls Each with the object and child number of every child, as a reader walks them.
template <class F> bool ForEachChild(IAccessible* Parent, F&& Each) {
    LONG Count = 0;
    if (FAILED(Parent->get_accChildCount(&Count))) {
        std::fputs("get_accChildCount failed", stderr);
        return false;
    }
    std::vector<VARIANT> Children(static_cast<std::size_t>(Count));
    LONG Got = 0;
    if (Count > 0 && FAILED(AccessibleChildren(Parent, 0, Count, Children.data(), &Got))) {
        std::fputs("AccessibleChildren failed", stderr);
        return false;
    }
    for (LONG I = 0; I < Got; ++I) {
        VARIANT& Child = Children[static_cast<std::size_t>(I)];
        if (Child.vt == VT_DISPATCH && Child.pdispVal != nullptr) {
            IAccessible* Object = nullptr;
            if (SUCCEEDED(Child.pdispVal->QueryInterface(IID_IAccessible,
                                                         reinterpret_cast<void**>(&Object)))) {
                Each(Object, Self());
                Object->Release();
            }
        } else if (Child.vt == VT_I4) {
            Each(Parent, Child);
        }
        VariantClear(&Child);
    }
    return true;
}

int Tree(HWND Window) {
    IAccessible* Client = ClientObject(Window);
    if (Client == nullptr) {
        return 1;
    }
    std::string Out = Line(Client, Self());
    const bool Walked =
        ForEachChild(Client, [&](IAccessible* Object, VARIANT Id) { Out += Line(Object, Id); });
    Client->Release();
    std::fwrite(Out.data(), 1, Out.size(), stderr);
    return Walked ? 0 : 1;
}

int Press(HWND Window, const char* Name) {
    IAccessible* Client = ClientObject(Window);
    if (Client == nullptr) {
        return 1;
    }
    HRESULT Result = E_FAIL;
    bool Found = false;
    ForEachChild(Client, [&](IAccessible* Object, VARIANT Id) {
        BSTR Text = nullptr;
        const HRESULT Status = Object->get_accName(Id, &Text);
        const std::string Got = Text != nullptr ? Escaped(Text, SysStringLen(Text)) : "";
        SysFreeString(Text);
        if (!Found && SUCCEEDED(Status) && Got == Name && RoleWord(Object, Id) == "button") {
            Found = true;
            Result = Object->accDoDefaultAction(Id);
        }
    });
    Client->Release();
    if (!Found) {
        std::fputs("no such button", stderr);
        return 1;
    }
    if (FAILED(Result)) {
        std::fprintf(stderr, "accDoDefaultAction failed: %08lx",
                     static_cast<unsigned long>(Result));
        return 1;
    }
    return 0;
}

HWND Watched = nullptr;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD Event, HWND Window, LONG Object, LONG Child, DWORD,
                      DWORD) {
    const char* Word = Event == EVENT_OBJECT_SHOW                ? "show"
                       : Event == EVENT_OBJECT_HIDE              ? "hide"
                       : Event == EVENT_OBJECT_NAMECHANGE        ? "name"
                       : Event == EVENT_OBJECT_LIVEREGIONCHANGED ? "live"
                                                                 : nullptr;
    if (Word == nullptr || Window != Watched || Object != OBJID_CLIENT || Child == CHILDID_SELF) {
        return;
    }
    std::string Out = std::string(Word) + "\t" + std::to_string(Child) + "\t";
    IAccessible* Source = nullptr;
    VARIANT Id;
    VariantInit(&Id);
    if (SUCCEEDED(AccessibleObjectFromEvent(Window, static_cast<DWORD>(Object),
                                            static_cast<DWORD>(Child), &Source, &Id))) {
        BSTR Name = nullptr;
        const HRESULT Status = Source->get_accName(Id, &Name);
        Out += Text(Status, Name);
        Source->Release();
    } else {
        Out += "!";
    }
    Out += "\n";
    std::fwrite(Out.data(), 1, Out.size(), stderr);
    std::fflush(stderr);
}

int Events(HWND Window, DWORD Milliseconds) {
    Watched = Window;
    DWORD Process = 0;
    GetWindowThreadProcessId(Window, &Process);
    const HWINEVENTHOOK Hook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_NAMECHANGE, nullptr,
                                               OnEvent, Process, 0, WINEVENT_OUTOFCONTEXT);
    const HWINEVENTHOOK LiveHook =
        SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                        OnEvent, Process, 0, WINEVENT_OUTOFCONTEXT);
    if (Hook == nullptr || LiveHook == nullptr) {
        std::fputs("SetWinEventHook failed", stderr);
        return 1;
    }
    std::fputs("watching\n", stderr);
    std::fflush(stderr);
    const DWORD Start = GetTickCount();
    for (;;) {
        const DWORD Spent = GetTickCount() - Start;
        if (Spent >= Milliseconds || !IsWindow(Window)) {
            break;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(Milliseconds - Spent, 500),
                                  QS_ALLINPUT);
        MSG Message;
        while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&Message);
        }
    }
    UnhookWinEvent(LiveHook);
    UnhookWinEvent(Hook);
    return 0;
}

} // namespace

int main(int Argc, char** Argv) {
    _setmode(_fileno(stderr), _O_BINARY);
    if (Argc < 3) {
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HWND Window = Find(Argv[2], false);
    if (Window == nullptr) {
        std::fputs("no window", stderr);
        return 1;
    }
    const std::string Mode = Argv[1];
    int Status = 2;
    if (Mode == "tree" && Argc == 3) {
        Status = Tree(Window);
    } else if (Mode == "press" && Argc == 4) {
        Status = Press(Window, Argv[3]);
    } else if (Mode == "events" && Argc == 4) {
        Status = Events(Window, static_cast<DWORD>(std::strtoul(Argv[3], nullptr, 10)));
    }
    CoUninitialize();
    return Status;
}
