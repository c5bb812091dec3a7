// Active Accessibility for the form. The form paints its labels itself, so a screen reader
// would find only the caption and the button; the client area therefore answers with an
// object of its own whose children are the labels, as static text named by their lines, and
// the buttons. Children are simple elements, numbered from 1: the labels in creation order,
// then the buttons, then, from the first announcement on, the announcer.
//
// The announcer is never drawn: it carries what the window says to screen readers alone (the
// report when it appears, the copy confirmed) as a polite live region, the way Windows
// exposes a status message: a status bar whose live setting, annotated on the window, the
// UI Automation proxy reads, named with the text, and EVENT_OBJECT_LIVEREGIONCHANGED each
// time it speaks. It is marked invisible, so that a reader walking the window does not read
// an old announcement again.
#include "platform/LabelText.h"
#include "platform/win32/Widgets.h"

// Before oleacc.h, so that IID_IAccessible is defined here: without it mingw-w64 takes the
// name for an import, and every query for the interface fails.
#include <initguid.h>

#include <oleacc.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// Few starts meet a screen reader, so the COM libraries are not imported: they are loaded
// when a reader first asks for the client area, and the object answering exists only after
// that.
struct TOle {
    decltype(&::CreateStdAccessibleObject) CreateStdAccessibleObject = nullptr;
    decltype(&::LresultFromObject) LresultFromObject = nullptr;
    decltype(&::CoInitializeEx) CoInitializeEx = nullptr;
    decltype(&::CoDisconnectObject) CoDisconnectObject = nullptr;
    decltype(&::CoCreateInstance) CoCreateInstance = nullptr;
    decltype(&::SysAllocStringLen) SysAllocStringLen = nullptr;
    decltype(&::VariantInit) VariantInit = nullptr;
};
TOle Ole;

template <typename TEntry> bool Take(HMODULE Library, const char* Name, TEntry& Entry) {
    // Through the generic function pointer type, which converts to any other without a warning.
    Entry = reinterpret_cast<TEntry>(
        reinterpret_cast<void (*)()>(Library != nullptr ? GetProcAddress(Library, Name) : nullptr));
    return Entry != nullptr;
}

HMODULE LoadSystemLibrary(const wchar_t* Name) {
    return LoadLibraryExW(Name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// Whether the entry points are there; tried once.
bool LoadOle() {
    static const bool Loaded = [] {
        const HMODULE Acc = LoadSystemLibrary(L"oleacc.dll");
        const HMODULE Com = LoadSystemLibrary(L"ole32.dll");
        const HMODULE Aut = LoadSystemLibrary(L"oleaut32.dll");
        TOle Found;
        if (Take(Acc, "CreateStdAccessibleObject", Found.CreateStdAccessibleObject) &&
            Take(Acc, "LresultFromObject", Found.LresultFromObject) &&
            Take(Com, "CoInitializeEx", Found.CoInitializeEx) &&
            Take(Com, "CoDisconnectObject", Found.CoDisconnectObject) &&
            Take(Com, "CoCreateInstance", Found.CoCreateInstance) &&
            Take(Aut, "SysAllocStringLen", Found.SysAllocStringLen) &&
            Take(Aut, "VariantInit", Found.VariantInit)) {
            Ole = Found;
            return true;
        }
        return false;
    }();
    return Loaded;
}

// A push button's default action, as the system's French push buttons name it.
constexpr wchar_t PressAction[] = L"Appuyer";

// The element that speaks the form's announcements.
struct TAnnouncer {};

using TChild = std::variant<std::monostate, const TWin32Label*, const TWin32Button*, TAnnouncer>;

// What mingw-w64's headers declare without defining or leave out: the annotation service's
// class, UI Automation's live setting as a property to annotate an element with, and its
// polite value (said once the reader has finished speaking).
constexpr CLSID AnnotationServices = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID LiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG PoliteLiveSetting = 1;

HRESULT GiveText(const std::wstring& Value, BSTR* Result) {
    if (Result == nullptr) {
        return E_INVALIDARG;
    }
    *Result = Ole.SysAllocStringLen(Value.data(), static_cast<UINT>(Value.size()));
    return *Result != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT GiveNothing(BSTR* Result) {
    if (Result == nullptr) {
        return E_INVALIDARG;
    }
    *Result = nullptr;
    return S_FALSE;
}

std::wstring WindowText(HWND Window) {
    std::wstring Text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    Text.resize(static_cast<std::size_t>(
        GetWindowTextW(Window, Text.data(), static_cast<int>(Text.size()))));
    return Text;
}

// A reader speaks the lines one after the other.
std::wstring ReaderText(const std::vector<std::wstring>& Lines) {
    std::wstring Name;
    for (const std::wstring& Line : Lines) {
        if (&Line != &Lines.front()) {
            Name += L'\n';
        }
        Name += Line;
    }
    return Name;
}

// The announcer's number: after the labels and the buttons, so that theirs stay as they were.
LONG AnnouncerId(const TWin32Form& Form) {
    return static_cast<LONG>(Form.Labels.size() + Form.Buttons.size() + 1);
}

LONG ChildCount(const TWin32Form& Form) {
    return AnnouncerId(Form) - (Form.Announcement ? 0 : 1);
}

// The number a label or button goes by among the client area's children.
LONG ChildId(const TWin32Form& Form, const TWidget& Widget) {
    LONG Id = 1;
    for (const TWin32Label* Label : Form.Labels) {
        if (Label == &Widget) {
            return Id;
        }
        ++Id;
    }
    for (const TWin32Button* Button : Form.Buttons) {
        if (Button == &Widget) {
            return Id;
        }
        ++Id;
    }
    return CHILDID_SELF;
}

void SetInteger(VARIANT* Result, LONG Id) {
    Ole.VariantInit(Result);
    Result->vt = VT_I4;
    Result->lVal = Id;
}

} // namespace

class TFormAccessible final : public IAccessible {
public:
    explicit TFormAccessible(TWin32Form& AForm) : Form(&AForm) {}
    TFormAccessible(const TFormAccessible&) = delete;
    TFormAccessible& operator=(const TFormAccessible&) = delete;

    // The form is going: readers that still hold the object get "not connected".
    void Detach() {
        if (Annotations != nullptr) {
            if (IsWindow(Form->Handle)) {
                const MSAAPROPID Live = LiveSettingProperty;
                Annotations->ClearHwndProps(Form->Handle, static_cast<DWORD>(OBJID_CLIENT),
                                            AnnotatedChild, &Live, 1);
            }
            Annotations->Release();
            Annotations = nullptr;
        }
        Form = nullptr;
    }

    // The announcer's live setting, annotated on the window, where the UI Automation proxy
    // finds it for this object's children. Without the annotation service (Wine's is a stub)
    // readers still get the event and the text.
    void AnnotateLiveSetting() {
        if (Ole.CoCreateInstance(AnnotationServices, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IAccPropServices,
                                 reinterpret_cast<void**>(&Annotations)) != S_OK ||
            Annotations == nullptr) {
            Annotations = nullptr;
            return;
        }
        // Kept: by the time the form goes, its labels may have gone, and the number with them.
        AnnotatedChild = static_cast<DWORD>(AnnouncerId(*Form));
        VARIANT Polite;
        SetInteger(&Polite, PoliteLiveSetting);
        Annotations->SetHwndProp(Form->Handle, static_cast<DWORD>(OBJID_CLIENT), AnnotatedChild,
                                 LiveSettingProperty, Polite);
    }

    // IUnknown

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override {
        if (Object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(Id, IID_IUnknown) || IsEqualIID(Id, IID_IDispatch) ||
            IsEqualIID(Id, IID_IAccessible)) {
            *Object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&References));
    }

    ULONG STDMETHODCALLTYPE Release() override {
        const LONG Left = InterlockedDecrement(&References);
        if (Left == 0) {
            delete this;
        }
        return static_cast<ULONG>(Left);
    }

    // IDispatch: no type information; readers call IAccessible's methods directly.

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
        if (Count == nullptr) {
            return E_INVALIDARG;
        }
        *Count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** Info) override {
        if (Info != nullptr) {
            *Info = nullptr;
        }
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override {
        if (Parent == nullptr) {
            return E_INVALIDARG;
        }
        *Parent = nullptr;
        if (Form == nullptr) {
            return CO_E_OBJNOTCONNECTED;
        }
        return Ole.CreateStdAccessibleObject(Form->Handle, OBJID_WINDOW, IID_IDispatch,
                                             reinterpret_cast<void**>(Parent));
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* Count) override {
        if (Count == nullptr) {
            return E_INVALIDARG;
        }
        if (Form == nullptr) {
            return CO_E_OBJNOTCONNECTED;
        }
        *Count = ChildCount(*Form);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Id, IDispatch** Child) override {
        if (Child == nullptr) {
            return E_INVALIDARG;
        }
        *Child = nullptr;
        TChild Found;
        if (const HRESULT Status = Find(Id, Found); Status != S_OK) {
            return Status;
        }
        // Simple elements: the reader asks this object about them by number.
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Id, BSTR* Name) override {
        TChild Found;
        if (const HRESULT Status = Find(Id, Found); Status != S_OK) {
            return Status;
        }
        if (const auto* Label = std::get_if<const TWin32Label*>(&Found)) {
            return GiveText(ReaderText((*Label)->Lines), Name);
        }
        if (const auto* Button = std::get_if<const TWin32Button*>(&Found)) {
            return GiveText(WindowText((*Button)->Handle), Name);
        }
        if (std::holds_alternative<TAnnouncer>(Found)) {
            return GiveText(*Form->Announcement, Name);
        }
        return GiveText(WindowText(Form->Handle), Name);
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Id, BSTR* Value) override {
        TChild Found;
        if (const HRESULT Status = Find(Id, Found); Status != S_OK) {
            return Status;
        }
        return GiveNothing(Value);
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Id, BSTR* Description) override {
        return get_accValue(Id, Description);
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Id, VARIANT* Role) override {
        if (Role == nullptr) {
            return E_INVALIDARG;
        }
        TChild Found;
        if (const HRESULT Status = Find(Id, Found); Status != S_OK) {
            return Status;
        }
        LONG Value = ROLE_SYSTEM_CLIENT;
        if (std::holds_alternative<const TWin32Label*>(Found)) {
            Value = ROLE_SYSTEM_STATICTEXT;
        } else if (std::holds_alternative<const TWin32Button*>(Found)) {
            Value = ROLE_SYSTEM_PUSHBUTTON;
        } else if (std::holds_alternative<TAnnouncer>(Found)) {
            Value = ROLE_SYSTEM_STATUSBAR;
        }
        SetInteger(Role, Value);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Id, VARIANT* State) override {
        if (State == nullptr) {
            return E_INVALIDARG;
        }
        TChild Found;
        if (const HRESULT Status = Find(Id, Found); Status != S_OK) {
            return Status;
        }
        LONG Value = 0;
        if (const auto* Label = std::get_if<const TWin32Label*>(&Found)) {
            Value = STATE_SYSTEM_READONLY;
            if (!(*Label)->Visible || !IsWindowVisible(Form->Handle)) {
                Value |= STATE_SYSTEM_INVISIBLE;
            }
        } else if (std::holds_alternative<TAnnouncer>(Found)) {
            Value = STATE_SYSTEM_READONLY | STATE_SYSTEM_INVISIBLE;
        } else {
            const HWND Window = WindowOf(Found);
            Value = STATE_SYSTEM_FOCUSABLE;
            if (GetFocus() == Window) {
                Value |= STATE_SYSTEM_FOCUSED;
            }
            if (!IsWindowVisible(Window)) {
                Value |= STATE_SYSTEM_INVISIBLE;
            }
            if (!IsWindowEnabled(Window)) {
                Value |= STATE_SYSTEM_UNAVAILABLE;
            }
        }
        SetInteger(State, Value);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Id, BSTR* Help) override {
        return get_accValue(Id, Help);
    }

    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT, LONG* Topic) override {
        if (File != nullptr) {
            *File = nullptr;
        }
        if (Topic != nullptr) {
            *Topic = 0;
        }
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Id, BSTR* Shortcut) override {
        return get_accValue(Id, Shortcut);
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Focus) override {
        if (Focus == nullptr) {
            return E_INVALIDARG;
        }
        Ole.VariantInit(Focus);
        if (Form == nullptr) {
            return CO_E_OBJNOTCONNECTED;
        }
        const HWND Focused = GetFocus();
        if (Focused == Form->Handle) {
            SetInteger(Focus, CHILDID_SELF);
            return S_OK;
        }
        for (const TWin32Button* Button : Form->Buttons) {
            if (Button->Handle == Focused) {
                SetInteger(Focus, ChildId(*Form, *Button));
                return S_OK;
            }
        }
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Selection) override {
        if (Selection == nullptr) {
            return E_INVALIDARG;
        }
        Ole.VariantInit(Selection);
        return Form == nullptr ? CO_E_OBJNOTCONNECTED : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Id, BSTR* Action) override {
        TChild Found;
        if (const HRESULT Status = Find(Id, Found); Status != S_OK) {
            return Status;
        }
        if (std::holds_alternative<const TWin32Button*>(Found)) {
            return GiveText(PressAction, Action);
        }
        return GiveNothing(Action);
    }

    HRESULT STDMETHODCALLTYPE accSelect(LONG Flags, VARIANT Id) override {
        TChild Found;
        if (const HRESULT Status = Find(Id, Found); Status != S_OK) {
            return Status;
        }
        if (const auto* Button = std::get_if<const TWin32Button*>(&Found);
            Button != nullptr && Flags == SELFLAG_TAKEFOCUS && (*Button)->Visible) {
            SetFocus((*Button)->Handle);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

    HRESULT STDMETHODCALLTYPE accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height,
                                          VARIANT Id) override {
        if (Left == nullptr || Top == nullptr || Width == nullptr || Height == nullptr) {
            return E_INVALIDARG;
        }
        TChild Found;
        if (const HRESULT Status = Find(Id, Found); Status != S_OK) {
            return Status;
        }
        RECT Box{};
        if (const auto* Label = std::get_if<const TWin32Label*>(&Found)) {
            Box = Form->DeviceBox(**Label);
        } else if (std::holds_alternative<TAnnouncer>(Found)) {
            // Nothing drawn: an empty box at the client area's corner.
        } else {
            const HWND Window = WindowOf(Found);
            GetClientRect(Window, &Box);
            MapWindowPoints(Window, Form->Handle, reinterpret_cast<POINT*>(&Box), 2);
        }
        MapWindowPoints(Form->Handle, nullptr, reinterpret_cast<POINT*>(&Box), 2);
        *Left = Box.left;
        *Top = Box.top;
        *Width = Box.right - Box.left;
        *Height = Box.bottom - Box.top;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accNavigate(LONG Direction, VARIANT Start, VARIANT* End) override {
        if (End == nullptr) {
            return E_INVALIDARG;
        }
        Ole.VariantInit(End);
        TChild Found;
        if (const HRESULT Status = Find(Start, Found); Status != S_OK) {
            return Status;
        }
        LONG Count = 0;
        get_accChildCount(&Count);
        const LONG From = Start.lVal;
        LONG To = 0;
        if (From == CHILDID_SELF) {
            if (Direction == NAVDIR_FIRSTCHILD) {
                To = 1;
            } else if (Direction == NAVDIR_LASTCHILD) {
                To = Count;
            }
        } else if (Direction == NAVDIR_NEXT || Direction == NAVDIR_DOWN) {
            To = From + 1;
        } else if (Direction == NAVDIR_PREVIOUS || Direction == NAVDIR_UP) {
            To = From - 1;
        }
        if (To < 1 || To > Count) {
            return S_FALSE;
        }
        SetInteger(End, To);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accHitTest(LONG X, LONG Y, VARIANT* Hit) override {
        if (Hit == nullptr) {
            return E_INVALIDARG;
        }
        Ole.VariantInit(Hit);
        if (Form == nullptr) {
            return CO_E_OBJNOTCONNECTED;
        }
        POINT At{X, Y};
        ScreenToClient(Form->Handle, &At);
        RECT Client{};
        GetClientRect(Form->Handle, &Client);
        if (PtInRect(&Client, At) == 0) {
            return S_FALSE;
        }
        // The button lies over the labels, and a later label over an earlier one.
        for (const TWin32Button* Button : Form->Buttons) {
            const RECT Box = Form->DeviceBox(*Button);
            if (Button->Visible && PtInRect(&Box, At) != 0) {
                SetInteger(Hit, ChildId(*Form, *Button));
                return S_OK;
            }
        }
        for (auto Label = Form->Labels.rbegin(); Label != Form->Labels.rend(); ++Label) {
            const RECT Box = Form->DeviceBox(**Label);
            if ((*Label)->Visible && PtInRect(&Box, At) != 0) {
                SetInteger(Hit, ChildId(*Form, **Label));
                return S_OK;
            }
        }
        SetInteger(Hit, CHILDID_SELF);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Id) override {
        TChild Found;
        if (const HRESULT Status = Find(Id, Found); Status != S_OK) {
            return Status;
        }
        const auto* Button = std::get_if<const TWin32Button*>(&Found);
        if (Button == nullptr) {
            return DISP_E_MEMBERNOTFOUND;
        }
        if (!(*Button)->Visible) {
            return E_FAIL;
        }
        // Posted, as a click would come: the reader's call returns before the handler runs,
        // which may open a message box.
        PostMessageW(Form->Handle, WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID((*Button)->Handle), BN_CLICKED),
                     reinterpret_cast<LPARAM>((*Button)->Handle));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~TFormAccessible() = default;

    // The window behind the client area or a button.
    HWND WindowOf(const TChild& Found) const {
        const auto* Button = std::get_if<const TWin32Button*>(&Found);
        return Button != nullptr ? (*Button)->Handle : Form->Handle;
    }

    // The object a child number stands for: nothing for the client area itself.
    HRESULT Find(const VARIANT& Id, TChild& Found) const {
        if (Form == nullptr) {
            return CO_E_OBJNOTCONNECTED;
        }
        if (Id.vt != VT_I4) {
            return E_INVALIDARG;
        }
        if (Id.lVal == CHILDID_SELF) {
            Found = std::monostate{};
            return S_OK;
        }
        if (Id.lVal < 1 || Id.lVal > ChildCount(*Form)) {
            return E_INVALIDARG;
        }
        const auto Index = static_cast<std::size_t>(Id.lVal - 1);
        if (Id.lVal == AnnouncerId(*Form)) {
            Found = TAnnouncer{};
        } else if (Index < Form->Labels.size()) {
            Found = Form->Labels[Index];
        } else {
            Found = Form->Buttons[Index - Form->Labels.size()];
        }
        return S_OK;
    }

    LONG References = 1;
    TWin32Form* Form;
    IAccPropServices* Annotations = nullptr;
    DWORD AnnotatedChild = 0;
};

bool AnswerAccessibleObject(TWin32Form& Form, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
    // The object id arrives as a 32-bit value, sign-extended or not.
    if (static_cast<LONG>(static_cast<DWORD>(LParam)) != OBJID_CLIENT) {
        return false;
    }
    if (Form.Accessible == nullptr) {
        if (!LoadOle()) {
            return false;
        }
        // Handing the object to another process goes through COM, in this thread's apartment;
        // the event loop serves the calls that come back.
        static const HRESULT Initialised = Ole.CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        (void)Initialised;
        Form.Accessible = new TFormAccessible(Form);
        Form.Accessible->AnnotateLiveSetting();
    }
    Result = Ole.LresultFromObject(IID_IAccessible, WParam, Form.Accessible);
    return true;
}

void AnnounceLabel(const TWin32Label& Label, DWORD Event) {
    if (Label.Form.Handle != nullptr) {
        NotifyWinEvent(Event, Label.Form.Handle, OBJID_CLIENT, ChildId(Label.Form, Label));
    }
}

void ReleaseAccessibleObject(TWin32Form& Form) {
    if (Form.Accessible != nullptr) {
        Form.Accessible->Detach();
        Ole.CoDisconnectObject(Form.Accessible, 0);
        Form.Accessible->Release();
        Form.Accessible = nullptr;
    }
}

// Spoken, not shown: the announcer takes the text and tells readers, which read it through
// the event's object.
void TForm::Announce(const std::string& Value) {
    TWin32Form& Form = FormOf(*this);
    std::vector<std::wstring> Lines;
    for (const std::string_view Line : CaptionLines(Value)) {
        Lines.push_back(FromCp1252(std::string(Line)));
    }
    Form.Announcement = ReaderText(Lines);
    if (Form.Handle != nullptr) {
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, Form.Handle, OBJID_CLIENT,
                       AnnouncerId(Form));
    }
}
