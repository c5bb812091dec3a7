#pragma once

#include "CopiedReport.h"
#include "Field.h"
#include "xharness/ChildProcess.h"
#include "xharness/VirtualScreen.h"
#include "xharness/XDriver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// A directory only we can use, gone with this object.
struct PrivateDirectory {
    PrivateDirectory();
    ~PrivateDirectory();
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    std::string Path;
};

// Where the program runs: the screen, the window manager if any (a program on PATH, such as
// openbox), the resources (as xrdb would load them) and variables added to its environment.
struct Desktop {
    VirtualScreen::Options Screen;
    std::string WindowManager;
    std::vector<std::string> WindowManagerArguments;
    std::string Resources;
    ChildProcess::Env Environment;
    // Runs once the screen is up and before the program starts, given the display: for what
    // must see the screen before the program (a screen reader); what it gives is added to
    // the program's environment.
    std::function<ChildProcess::Env(const std::string& Display)> BeforeProgram;
};

// The program as a person meets it: started on its own X server, its window found by
// title, driven and looked at in the window's client coordinates.
class PivoletteSession {
public:
    static constexpr int FieldSize = 400;
    static constexpr Box CopyButton{320, 8, 320 + 75 - 1, 8 + 25 - 1};
    // The instructions: 12 lines of 20 px centred on (200, 200); the report: 16 lines of 24 px.
    static constexpr Box Instructions{0, 80, FieldSize - 1, 80 + 240 - 1};
    static constexpr Box Report{0, 8, FieldSize - 1, 8 + 384 - 1};

    explicit PivoletteSession(const Desktop& Where = {});
    ~PivoletteSession();

    // The environment the program gets on this display, with Set applied last.
    static ChildProcess::Env ProgramEnvironment(const std::string& Display,
                                                const std::string& RuntimeDir,
                                                const ChildProcess::Env& Set = {});

    XDriver& X() { return *Driver; }
    const VirtualScreen& Screen() const { return *ScreenServer; }
    ChildProcess& Program() { return *App; }
    XWindow MainWindow() const { return Main; }
    Box ClientOnScreen() const { return Client; }

    Picture Field() { return Driver->Grab(Client); }
    void FocusMain() { Driver->Focus(Main); }
    FieldState Look();
    // Once the program has handled the input sent so far, what the field shows; when Old is
    // given and still shown, waits a little for it to move before giving up (a new target
    // may land on the same spot).
    FieldState Settle(const std::optional<Target>& Old = std::nullopt);
    // Once a red target is on the field (bounded), what the field shows when fully drawn.
    FieldState WaitForTarget();
    // The first state that passes Check within Limit, or the last one seen.
    FieldState WaitFor(const std::function<bool(const FieldState&)>& Check,
                       std::chrono::milliseconds Limit = 3s);

    // Once Area of the field (client coordinates) no longer shows Before, when that was first
    // seen: an upper bound on when the program handled what changed it. Where nothing changes
    // within Limit (a new target drawn on the very spot of the old one), the moment the
    // program proves it has handled everything sent so far.
    std::chrono::steady_clock::time_point WaitForChange(const Box& Area, const Picture& Before,
                                                        std::chrono::milliseconds Limit = 2s);
    Picture FieldArea(const Box& Area) {
        return Driver->Grab(Box{Client.Left + Area.Left, Client.Top + Area.Top,
                                Client.Left + Area.Right, Client.Top + Area.Bottom});
    }

    // Input in client coordinates; they may lie outside the window.
    void MoveTo(int X, int Y) { Driver->MoveTo(Client.Left + X, Client.Top + Y); }
    void Click(int X, int Y, unsigned Button = 1);
    void ClickCopyButton() {
        const Box B = Scaled(CopyButton, Scale());
        Click((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
    }

    // Screen pixels per field unit: more than 1 where the toolkit scales the window.
    double Scale() const { return Client.Width() / static_cast<double>(FieldSize); }
    // The screen pixels that show a box of field units, each unit drawn on the pixels whose
    // left or top edge falls inside it.
    static Box Scaled(const Box& B, double Scale);

    // Alive, answering, and done with everything sent so far.
    bool Responsive() { return App->Running() && Driver->Ping(Main); }

    // Where to press for an offset (Dx, Dy) from the target: the offset's signs flip where
    // needed so the point stays on the field, which keeps its distance.
    static std::pair<int, int> PressPoint(const Target& T, int Dx, int Dy);

    // What a copy put on the clipboard, read by another client in both encodings, once the
    // program has taken the clipboard from us; nothing when it did not within the limit.
    struct Copied {
        std::string Windows1252, Utf8;
    };
    // Hand the clipboard to ourselves first, so the next owner can only be the program.
    void ClearClipboard() { Driver->TakeClipboard(); }
    std::optional<Copied> WaitForCopy(std::chrono::milliseconds Limit = 3s);

    // Message boxes the program opened (top-levels titled like the main window).
    std::vector<XWindow> MessageBoxes();
    // Closes them with the keyboard as a user would; how many there were.
    int DismissMessageBoxes();

    // Whether the field shows text inside Area, horizontally centred on x = 200, reaching
    // from within one line of its top to within one line of its bottom; at Scale, all of
    // these in field units.
    static std::string CheckTextBlock(const Picture& Field, const Box& Area, int LineHeight,
                                      double Scale = 1);
    // The copy button at its place: the bounding box of what is not white around it.
    static Box ButtonArea(const Picture& Field, double Scale = 1);
    // The report with the copy button at its place, and no target.
    static bool ShowsReport(const FieldState& F);

private:
    // Declared first so it goes last, after the program that uses it.
    std::unique_ptr<PrivateDirectory> RuntimeDir;
    std::unique_ptr<VirtualScreen> ScreenServer;
    std::unique_ptr<XDriver> Driver;
    std::unique_ptr<ChildProcess> WindowManager;
    std::unique_ptr<ChildProcess> App;
    XWindow Main = 0;
    Box Client;
};

// Clicks the copy button and reads the report it put on the clipboard; nothing when it put
// none there, and a failure recorded when what it put there is not a report.
std::optional<CopiedReport> CopyWithButton(PivoletteSession& S);

// Clicks the centre of the current target Count times, each time once the program has
// handled the click before; a failure recorded when a target does not come.
void HitCentres(PivoletteSession& S, int Count);

// Checks a copy against the report of a series whose Count clicks all hit the centres, as
// HitCentres plays it; a failure recorded otherwise.
void ExpectCentresCopied(const std::string& Windows1252, int Count = 20);

// The program under test: the one built here, or another build named by PIVOLETTE_E2E_PROGRAM.
std::string ProgramPath();

// The seed of a random run: PIVOLETTE_E2E_SEED when set, to replay a run; else a new one.
std::uint32_t RandomSeed();

// Keysyms the tests type, bound before the program starts so it reads them with its keymap.
std::vector<unsigned long> TypedKeysyms();
