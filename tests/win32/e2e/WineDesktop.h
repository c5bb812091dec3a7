#pragma once

#include "PivoletteSession.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The one Wine desktop every test here uses: the shared environment of tests/wine (its own
// Xvfb, prefix and persistent wineserver), brought up on first use, and one X connection
// of ours to its display. Wine programs share a desktop and a clipboard, so these tests run
// one at a time.
class WineDesktop {
public:
    static WineDesktop& Get();

    XDriver& X() { return *Driver; }
    // A Windows program of this build or the one under test, started under Wine in the
    // C locale, or in the one named by Locale (LC_ALL, which Wine reads without the
    // locale being installed for Linux programs).
    std::unique_ptr<ChildProcess> Start(const std::string& Program,
                                        const std::vector<std::string>& Arguments = {},
                                        const std::string& Locale = "C");
    // Program started under Wine in this prefix with no DISPLAY at all.
    std::unique_ptr<ChildProcess> StartWithoutDisplay(const std::string& Program);
    // Runs a helper to its end (bounded); its exit status and what it wrote on stderr.
    struct Result {
        int Status = -1;
        std::string Output;
    };
    Result Run(const std::string& Helper, const std::vector<std::string>& Arguments = {});

    // The clipboard's CF_TEXT bytes as a Windows program reads them; nothing if none.
    std::optional<std::string> WindowsClipboardText();
    // The text of the message box titled Title, as Windows-1252 bytes; nothing if none.
    std::optional<std::string> MessageBoxText(const std::string& Title);
    // "iconic=N zoomed=N foreground=N visible=N face=RRGGBB" for the top-level window
    // titled Title (face: the button-face colour); "no window" and why when none is found.
    std::string WindowState(const std::string& Title);
    // Whether the window titled Title handles a message sent to it within 30 s: not hung.
    bool Answers(const std::string& Title);

    static std::string ProgramUnderTest();
    static std::string HelperPath(const std::string& Name);
    // A Linux path as Windows programs under Wine name it.
    static std::string WindowsPath(const std::string& Path);

private:
    WineDesktop();
    std::string Root, Script, Display;
    std::unique_ptr<XDriver> Driver;
};

// pivolette.exe as a person meets it on the Wine desktop: its window found by title, driven
// and looked at in its client coordinates. The layout and the screen reading are those of
// the Linux build's tests (PivoletteSession's static parts).
class WineSession {
public:
    static constexpr int FieldSize = 400;

    // Started directly, or through the launcher with a start-up show request; in the C
    // locale or in Locale.
    explicit WineSession(std::optional<int> ShowCommand = std::nullopt,
                         const std::string& Locale = "C");
    ~WineSession();
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    XDriver& X() { return Desktop.X(); }
    WineDesktop& Wine() { return Desktop; }
    ChildProcess& Program() { return *App; }
    XWindow MainWindow() const { return Main; }
    // The X window Wine draws the whole window in, frame included, on the screen.
    Box FrameOnScreen() const { return Frame; }
    Box ClientOnScreen() const { return Client; }

    // Finds the window, reads where its client area lies and gives it the focus; false
    // (and Why) if it did not come up. Not done by the constructor for a window that is
    // meant to start minimised.
    bool WaitForWindow(std::string& Why);

    Picture Field() { return X().Grab(Client); }
    Picture FieldArea(const Box& Area) {
        return X().Grab(Box{Client.Left + Area.Left, Client.Top + Area.Top,
                            Client.Left + Area.Right, Client.Top + Area.Bottom});
    }
    FieldState Look();
    // What the field shows once it is fully drawn; when Old is given and still shown, waits
    // a little for it to move (a new target may land on the same spot).
    FieldState Settle(const std::optional<Target>& Old = std::nullopt);
    FieldState WaitForTarget();
    FieldState WaitFor(const std::function<bool(const FieldState&)>& Check,
                       std::chrono::milliseconds Limit = 5s);
    // See PivoletteSession::WaitForChange.
    std::chrono::steady_clock::time_point WaitForChange(const Box& Area, const Picture& Before,
                                                        std::chrono::milliseconds Limit = 3s);

    void MoveTo(int X, int Y) { Desktop.X().MoveTo(Client.Left + X, Client.Top + Y); }
    void Click(int X, int Y, unsigned Button = 1);
    void ClickCopyButton();
    // Running, with its window.
    bool Responsive();

    // Message boxes the program opened: other top-levels titled like the main window.
    std::vector<XWindow> MessageBoxes();

    // What a click on the button, or Gesture, puts on the clipboard, read on the Windows
    // side; what X11 clients then get in XSideText. Nothing if the clipboard did not change.
    std::optional<std::string> CopyWithButton(std::string* XSideText = nullptr);
    std::optional<std::string> CopyWith(const std::function<void()>& Gesture,
                                        std::string* XSideText = nullptr);
    // Whether a report with the button is on the field.
    bool ReportShown(std::chrono::milliseconds Limit = 10s);

private:
    WineDesktop& Desktop;
    std::unique_ptr<ChildProcess> App;
    XWindow Main = 0;
    Box Frame, Client;
};

// Clicks the centre of the current target Count times, each once the target clicked before
// (Clicked, if any) has moved; gives the last one clicked, nothing (and a failure recorded)
// when a target did not come.
std::optional<Target> HitCentres(WineSession& S, int Count, ExpectedFigures* Expected = nullptr,
                                 std::optional<Target> Clicked = std::nullopt);
