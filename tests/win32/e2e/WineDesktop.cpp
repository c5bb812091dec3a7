#include "WineDesktop.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace {
// Wine starts a program in a few seconds on a busy machine; these bound every wait for one.
constexpr auto ProgramStart = 60s;
} // namespace

WineDesktop& WineDesktop::Get() {
    static WineDesktop Desktop;
    return Desktop;
}

WineDesktop::WineDesktop() : Root(PIVOLETTE_WINE_E2E_ROOT), Script(PIVOLETTE_WINE_ENV) {
    // Idempotent: ctest's fixture has usually brought it up already.
    ChildProcess Up("/bin/bash", {Script, Root, "start"}, ChildProcess::Environment({}));
    const auto Exit = Up.WaitExit(600s);
    if (!Exit || Exit->Signalled || Exit->Status != 0)
        throw std::runtime_error("the Wine environment did not start: " + Up.Stderr());
    std::ifstream In(Root + "/display");
    std::string Number;
    In >> Number;
    if (Number.empty())
        throw std::runtime_error("the Wine environment names no display");
    Display = ":" + Number;
    Driver = std::make_unique<XDriver>(Display);
}

std::string WineDesktop::ProgramUnderTest() {
    return PIVOLETTE_WINDOWS_EXE;
}

std::string WineDesktop::HelperPath(const std::string& Name) {
    return std::string(PIVOLETTE_E2E_HELPERS) + "/" + Name + ".exe";
}

std::string WineDesktop::WindowsPath(const std::string& Path) {
    std::string W = "Z:" + Path;
    for (char& C : W)
        if (C == '/')
            C = '\\';
    return W;
}

std::unique_ptr<ChildProcess> WineDesktop::Start(const std::string& Program,
                                                 const std::vector<std::string>& Arguments,
                                                 const std::string& Locale) {
    std::vector<std::string> Line{Script, Root, "run", Program};
    Line.insert(Line.end(), Arguments.begin(), Arguments.end());
    // By default the locale the Linux build's tests use: the C locale's point.
    return std::make_unique<ChildProcess>(
        "/bin/bash", Line, ChildProcess::Environment({{"LC_ALL", Locale}}, {"LANG", "LANGUAGE"}));
}

std::unique_ptr<ChildProcess> WineDesktop::StartWithoutDisplay(const std::string& Program) {
    // The environment's own settings (its prefix above all), less the display it sets.
    return std::make_unique<ChildProcess>(
        "/bin/bash",
        std::vector<std::string>{Script, Root, "shell", "env", "-u", "DISPLAY", PIVOLETTE_WINE64,
                                 Program},
        ChildProcess::Environment({{"LC_ALL", "C"}}, {"LANG", "LANGUAGE", "WAYLAND_DISPLAY"}));
}

WineDesktop::Result WineDesktop::Run(const std::string& Helper,
                                     const std::vector<std::string>& Arguments) {
    const auto P = Start(HelperPath(Helper), Arguments);
    const auto Exit = P->WaitExit(ProgramStart);
    if (!Exit)
        throw std::runtime_error(Helper + " did not end");
    return {Exit->Signalled ? -1 : Exit->Status, P->Stderr()};
}

std::optional<std::string> WineDesktop::WindowsClipboardText() {
    const Result R = Run("clipboard-text");
    if (R.Status != 0)
        return std::nullopt;
    return R.Output;
}

std::optional<std::string> WineDesktop::MessageBoxText(const std::string& Title) {
    const Result R = Run("window-probe", {"message-box", Title});
    if (R.Status != 0)
        return std::nullopt;
    return R.Output;
}

bool WineDesktop::Answers(const std::string& Title) {
    return Run("window-probe", {"answers", Title}).Status == 0;
}

std::string WineDesktop::WindowState(const std::string& Title) {
    const Result R = Run("window-probe", {"state", Title});
    if (R.Status == 0)
        return R.Output;
    return "no window (window-probe status " + std::to_string(R.Status) + ": " + R.Output + ")";
}

WineSession::WineSession(std::optional<int> ShowCommand, const std::string& Locale)
    : Desktop(WineDesktop::Get()) {
    // Nothing of an earlier test may be taken for this one's window.
    if (!PollUntil([&] { return Desktop.X().TopLevels("Pivolette").empty(); }, 20s))
        throw std::runtime_error("a Pivolette window of an earlier test is still shown");
    if (ShowCommand) {
        App = Desktop.Start(WineDesktop::HelperPath("launch"),
                            {std::to_string(*ShowCommand),
                             WineDesktop::WindowsPath(WineDesktop::ProgramUnderTest())},
                            Locale);
        return;
    }
    App = Desktop.Start(WineDesktop::ProgramUnderTest(), {}, Locale);
    std::string Why;
    if (!WaitForWindow(Why))
        throw std::runtime_error(Why);
}

WineSession::~WineSession() {
    // Closed as a person would; a program killed in the middle of its work can leave the
    // Wine session in a state that the next program started in it inherits.
    if (App->Running() && Desktop.Run("window-probe", {"close", "Pivolette"}).Status == 0)
        App->WaitExit(30s);
    App->Stop();
    // Its windows go with its X connection.
    PollUntil([&] { return Desktop.X().TopLevels("Pivolette").empty(); }, 10s);
}

bool WineSession::WaitForWindow(std::string& Why) {
    std::vector<XWindow> Found;
    if (!PollUntil(
            [&] {
                Found = X().TopLevels("Pivolette");
                return !Found.empty() || !App->Running();
            },
            ProgramStart) ||
        Found.empty()) {
        Why =
            "no window titled Pivolette appeared (" + App->State() + "); stderr: " + App->Stderr();
        return false;
    }
    Main = Found.front();
    // Wine draws the frame itself inside the X window (no window manager): a fixed border
    // of equal width on the left, right and bottom, and the title bar above the client area.
    // Wine maps the window and may place it just after: the place that counts is the one
    // that stays.
    std::optional<Box> Placed, Last;
    PollUntil(
        [&] {
            const auto Now = X().Geometry(Main);
            if (Now && Now == Last)
                Placed = Now;
            Last = Now;
            return Placed.has_value() || !Now;
        },
        20s, 100ms);
    if (!Placed) {
        Why =
            "the window went away or keeps moving (" + App->State() + "); stderr: " + App->Stderr();
        return false;
    }
    Frame = *Placed;
    const int Border = (Frame.Width() - FieldSize) / 2;
    Client = Box{Frame.Left + Border, Frame.Bottom - Border - FieldSize + 1,
                 Frame.Left + Border + FieldSize - 1, Frame.Bottom - Border};
    X().Focus(Main);
    if (!Responsive()) {
        Why = "the program does not answer";
        return false;
    }
    return true;
}

bool WineSession::Responsive() {
    // Wine answers no _NET_WM_PING for a window no window manager manages: what the program
    // has handled shows only on the screen, which the tests poll for.
    X().Sync();
    return App->Running() && X().Exists(Main);
}

FieldState WineSession::Look() {
    return ReadField(Field());
}

FieldState WineSession::Settle(const std::optional<Target>& Old) {
    if (!Responsive())
        throw std::runtime_error("the program stopped answering (" + App->State() + ")");
    FieldState S = Look();
    const auto Unchanged = [&] { return Old && S.Red && *S.Red == *Old; };
    // A change is given time to show.
    if (Unchanged())
        PollUntil(
            [&] {
                S = Look();
                return !Unchanged();
            },
            3s);
    // The screen may be caught between the erasing of the old targets and the drawing of
    // the new ones: what counts is a field that reads the same twice running.
    PollUntil(
        [&] {
            FieldState Again = Look();
            const bool Same = Again.Field == S.Field;
            S = std::move(Again);
            return Same;
        },
        2s, 5ms);
    return S;
}

FieldState WineSession::WaitForTarget() {
    FieldState S;
    PollUntil([&] { return (S = Look()).Red.has_value() && S.Red->Pixels >= 900; }, 10s);
    return S;
}

FieldState WineSession::WaitFor(const std::function<bool(const FieldState&)>& Check,
                                std::chrono::milliseconds Limit) {
    FieldState S;
    PollUntil([&] { return Check(S = Look()); }, Limit);
    return S;
}

std::chrono::steady_clock::time_point WineSession::WaitForChange(const Box& Area,
                                                                 const Picture& Before,
                                                                 std::chrono::milliseconds Limit) {
    if (const auto Seen = FirstChange([&] { return FieldArea(Area); }, Before, Limit))
        return *Seen;
    if (!Responsive())
        throw std::runtime_error("the program stopped answering (" + App->State() + ")");
    return std::chrono::steady_clock::now();
}

void WineSession::Click(int X, int Y, unsigned Button) {
    MoveTo(X, Y);
    Desktop.X().Button(Button, true);
    Desktop.X().Button(Button, false);
}

void WineSession::ClickCopyButton() {
    const Box B = PivoletteSession::CopyButton;
    Click((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
}

std::vector<XWindow> WineSession::MessageBoxes() {
    std::vector<XWindow> Boxes;
    for (const XWindow W : X().TopLevels("Pivolette"))
        if (W != Main)
            Boxes.push_back(W);
    return Boxes;
}

std::optional<std::string> WineSession::CopyWithButton(std::string* XSideText) {
    return CopyWith([this] { ClickCopyButton(); }, XSideText);
}

std::optional<std::string> WineSession::CopyWith(const std::function<void()>& Gesture,
                                                 std::string* XSideText) {
    // A text of our own first, from the Windows side, and seen on the X side: Wine has then
    // taken the X selection for it, and any change after the gesture is the program's.
    // (Taking the X selection ourselves would race with Wine importing it.)
    static int Copies = 0;
    const std::string Marker = "pas encore copie " + std::to_string(++Copies);
    if (Desktop.Run("clipboard-text", {"set", Marker}).Status != 0)
        throw std::runtime_error("could not put a text on the clipboard");
    if (!PollUntil([&] { return X().ReadClipboard("UTF8_STRING", 2s) == Marker; }, 20s, 20ms))
        throw std::runtime_error("Wine did not offer the clipboard's text to X11 clients");
    Gesture();
    std::optional<std::string> Text;
    if (!PollUntil(
            [&] {
                Text = Desktop.WindowsClipboardText();
                return Text != Marker;
            },
            20s, 20ms))
        return std::nullopt;
    if (XSideText) {
        std::optional<std::string> Seen;
        PollUntil([&] { return (Seen = X().ReadClipboard("UTF8_STRING", 2s)) != Marker; }, 10s,
                  20ms);
        *XSideText = Seen.value_or("(none)");
    }
    return Text;
}

bool WineSession::ReportShown(std::chrono::milliseconds Limit) {
    return PollUntil([&] { return PivoletteSession::ShowsReport(Look()); }, Limit);
}

std::optional<Target> HitCentres(WineSession& S, int Count, ExpectedFigures* Expected,
                                 std::optional<Target> Clicked) {
    for (int I = 0; I < Count; ++I) {
        FieldState Now = S.Settle(Clicked);
        if (!Now.Red)
            Now = S.WaitForTarget();
        EXPECT_TRUE(Now.Red) << "no target for click " << I + 1 << " of " << Count;
        if (!Now.Red)
            return std::nullopt;
        Clicked = Now.Red;
        S.Click(Now.Red->X, Now.Red->Y);
        if (Expected)
            Expected->Add(0, 0);
    }
    return Clicked;
}
