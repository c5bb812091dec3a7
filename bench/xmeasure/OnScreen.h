#pragma once

// The program on its own screen.

#include "bench/xmeasure/Basics.h"

#include "xharness/ChildProcess.h"
#include "xharness/Picture.h"
#include "xharness/Poll.h"
#include "xharness/VirtualScreen.h"
#include "xharness/XDriver.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Set with --wine: the loader that starts the programs, and the shared screen.
extern std::string WineLoader;
extern std::string SharedDisplay;
// Processes busy on every click besides the program, its X server and the harness.
extern std::vector<pid_t> AlsoWatched;

inline constexpr Rgb Red{255, 0, 0};
inline constexpr int Field = 400;

// The shared screen of Wine has refused a new client now and then on this busy machine,
// just after a program ended, while it went on serving the others: asked again for a
// while before giving up.
std::unique_ptr<XDriver> Connect(const std::string& Name);

// A binary started on an X server (a private one, or the shared one of Wine), its window
// with a 400 x 400 client area found, seen and driven in the client area's coordinates.
class OnScreen {
public:
    explicit OnScreen(const std::string& Binary)
        : Screen(SharedDisplay.empty() ? std::make_unique<VirtualScreen>() : nullptr),
          Display(Screen ? Screen->Name() : SharedDisplay),
          Own(Screen ? std::make_unique<XDriver>(Display) : Connect(Display)), X(*Own),
          App(WineLoader.empty() ? Binary : WineLoader,
              WineLoader.empty() ? std::vector<std::string>{} : std::vector<std::string>{Binary},
              ChildProcess::Environment({{"DISPLAY", Display}, {"QT_QPA_PLATFORM", "xcb"}},
                                        {"WAYLAND_DISPLAY"})) {
        // Looked for often: the start-up time runs until the first screen is read, not this.
        // Wine's first program of a session also starts the session's desktop process,
        // which takes tens of seconds on a busy machine.
        if (!PollUntil([&] { return FindWindow(); }, WineLoader.empty() ? 20s : 120s, 50us))
            Fail(Binary + ": no window");
    }

    ~OnScreen() {
        // On a shared screen the next program must not meet this one's window.
        App.Stop();
        if (!Screen)
            PollUntil([&] { return !FindWindow(); }, 5s);
    }

    // The X server and whatever else serves the program on every click, and the harness.
    std::vector<pid_t> Watched() {
        std::vector<pid_t> Pids{App.Pid(), getpid()};
        if (Screen)
            Pids.push_back(Screen->Pid());
        Pids.insert(Pids.end(), AlsoWatched.begin(), AlsoWatched.end());
        return Pids;
    }

    std::unique_ptr<VirtualScreen> Screen;
    std::string Display;
    std::unique_ptr<XDriver> Own;
    XDriver& X;
    ChildProcess App;
    XWindow Window = 0;
    Box Area;

    Picture Grab(int Left, int Top, int Width, int Height) {
        return X.Grab(Box{Area.Left + Left, Area.Top + Top, Area.Left + Left + Width - 1,
                          Area.Top + Top + Height - 1});
    }

    // The first screen: white field in both top corners and dark text in the
    // band of the label's first line.
    bool FirstScreenShown() {
        if (!(Grab(2, 2, 1, 1).At(0, 0) == White) || !(Grab(Field - 3, 2, 1, 1).At(0, 0) == White))
            return false;
        const Picture Band = Grab(0, 78, Field, 44);
        return !Band.BoundingBox([](Rgb P) { return P.R < 96 && P.G < 96 && P.B < 96; }).Empty();
    }

    // The centre of the red blob on the field, if there is one.
    std::optional<std::pair<int, int>> FindRed() {
        const Box Blob = Grab(0, 0, Field, Field).BoundingBox([](Rgb P) { return P == Red; });
        // A whole target, not a sliver: the red interior is about 38 pixels across.
        if (Blob.Width() < 31 || Blob.Height() < 31)
            return std::nullopt;
        return std::make_pair((Blob.Left + Blob.Right + 1) / 2, (Blob.Top + Blob.Bottom + 1) / 2);
    }

    // Five points inside the target at (X, Y): its centre and four at 15 pixels.
    // Read in one request, so that one poll costs one round trip.
    bool ProbesAllRed(int PX, int PY) {
        const Picture B = Grab(PX - 15, PY - 15, 31, 31);
        return B.At(15, 15) == Red && B.At(0, 15) == Red && B.At(30, 15) == Red &&
               B.At(15, 0) == Red && B.At(15, 30) == Red;
    }

    void Focus() { X.Focus(Window); }
    void Move(int PX, int PY) { X.MoveTo(Area.Left + PX, Area.Top + PY); }
    void Button(bool Down) {
        X.Button(1, Down);
        if (Down)
            X.Sync();
    }
    void Key(unsigned long Sym, bool Down) { X.Key(Sym, Down); }

private:
    // Qt's window is its client area; Wine's own frame (no window manager here) has equal
    // borders left, right and below, and the caption above.
    bool FindWindow() {
        for (const XWindow W : X.TopLevels()) {
            const auto Where = X.Geometry(W);
            if (!Where)
                continue;
            const int Border = (Where->Width() - Field) / 2;
            const int Caption = Where->Height() - Field - 2 * Border;
            if (Border >= 0 && Border <= 8 && Where->Width() == Field + 2 * Border &&
                Caption >= 0 && Caption <= 48 && (Border == 0) == (Caption == 0)) {
                Window = W;
                Area = Box{Where->Left + Border, Where->Top + Border + Caption,
                           Where->Left + Border + Field - 1,
                           Where->Top + Border + Caption + Field - 1};
                return true;
            }
        }
        return false;
    }
};
