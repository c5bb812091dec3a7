// Measures a real binary the way a person meets it: under a private Xvfb, with
// XTest input, reading the screen back with XGetImage. Compares the program
// with the floor (the least Qt Widgets program showing the same first screen)
// and prints a Markdown table of medians.
//
//   pivolette_xmeasure --program PATH --floor PATH [--runs N] [--series N]
//                      [--fidelity-series N] [--idle-seconds S]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

[[noreturn]] void Fail(const std::string& Message) {
    throw std::runtime_error(Message);
}

// Bounded polling: calls Check until it returns true or Limit passes. Between
// checks it yields for Pause, which is zero where the poll itself is the measurement.
bool PollUntil(const std::function<bool()>& Check, Ms Limit, Ms Pause = Ms(0)) {
    const auto Deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(Limit);
    while (Clock::now() < Deadline) {
        if (Check()) {
            return true;
        }
        if (Pause.count() > 0) {
            std::this_thread::sleep_for(Pause);
        }
    }
    return Check();
}

double Median(std::vector<double> Values) {
    if (Values.empty()) {
        return NAN;
    }
    std::sort(Values.begin(), Values.end());
    const std::size_t N = Values.size();
    return N % 2 == 1 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

// Nearest-rank percentile.
double Percentile(std::vector<double> Values, double P) {
    if (Values.empty()) {
        return NAN;
    }
    std::sort(Values.begin(), Values.end());
    const auto Rank =
        static_cast<std::size_t>(std::ceil(P / 100.0 * static_cast<double>(Values.size())));
    return Values[std::clamp<std::size_t>(Rank, 1, Values.size()) - 1];
}

// ---------------------------------------------------------------------------
// Processes

// A child process, killed and reaped when this object goes; it also dies with us.
class Child {
public:
    Child(const std::vector<std::string>& Argv, const std::vector<std::string>& Env,
          int KeepFd = -1) {
        std::vector<char*> Args;
        for (const std::string& A : Argv) {
            Args.push_back(const_cast<char*>(A.c_str()));
        }
        Args.push_back(nullptr);
        std::vector<char*> Envp;
        for (const std::string& E : Env) {
            Envp.push_back(const_cast<char*>(E.c_str()));
        }
        Envp.push_back(nullptr);
        Started = Clock::now();
        Pid = fork();
        if (Pid < 0) {
            Fail("fork failed");
        }
        if (Pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int Null = open("/dev/null", O_RDWR);
            dup2(Null, 0);
            dup2(Null, 1);
            dup2(Null, 2);
            for (int Fd = 3; Fd < 256; ++Fd) {
                if (Fd != KeepFd) {
                    close(Fd);
                }
            }
            execve(Args[0], Args.data(), Envp.data());
            _exit(127);
        }
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Id() const { return Pid; }
    // Taken just before fork; fork plus execve of a small parent costs well under a millisecond.
    Clock::time_point StartTime() const { return Started; }

    bool Alive() {
        if (Pid <= 0) {
            return false;
        }
        int ExitStatus = 0;
        if (waitpid(Pid, &ExitStatus, WNOHANG) == Pid) {
            Pid = -1;
            return false;
        }
        return true;
    }

    void Stop() {
        if (Pid <= 0) {
            return;
        }
        kill(Pid, SIGTERM);
        int ExitStatus = 0;
        const bool Gone =
            PollUntil([&] { return waitpid(Pid, &ExitStatus, WNOHANG) == Pid; }, Ms(3000), Ms(5));
        if (!Gone) {
            kill(Pid, SIGKILL);
            waitpid(Pid, &ExitStatus, 0);
        }
        Pid = -1;
    }

private:
    pid_t Pid = -1;
    Clock::time_point Started;
};

std::vector<std::string> Environment(const std::string& Display) {
    std::vector<std::string> Env;
    for (char** E = environ; *E != nullptr; ++E) {
        const std::string Entry = *E;
        if (Entry.rfind("DISPLAY=", 0) == 0 || Entry.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            Entry.rfind("WAYLAND_DISPLAY=", 0) == 0) {
            continue;
        }
        Env.push_back(Entry);
    }
    Env.push_back("DISPLAY=" + Display);
    Env.push_back("QT_QPA_PLATFORM=xcb");
    return Env;
}

// A private Xvfb on a display number it picks itself (-displayfd).
class Server {
public:
    Server() {
        int Pipe[2];
        if (pipe(Pipe) != 0) {
            Fail("pipe failed");
        }
        Process = std::make_unique<Child>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(Pipe[1]),
                                     "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-br",
                                     "-noreset"},
            Environment(":0"), Pipe[1]);
        close(Pipe[1]);
        std::string Number;
        pollfd P{Pipe[0], POLLIN, 0};
        const auto Deadline = Clock::now() + std::chrono::seconds(15);
        while (Number.find('\n') == std::string::npos && Clock::now() < Deadline) {
            if (poll(&P, 1, 100) > 0) {
                char Buffer[32];
                const ssize_t N = read(Pipe[0], Buffer, sizeof Buffer);
                if (N <= 0) {
                    break;
                }
                Number.append(Buffer, static_cast<std::size_t>(N));
            }
        }
        close(Pipe[0]);
        if (Number.find('\n') == std::string::npos) {
            Fail("Xvfb did not report a display number");
        }
        Name = std::string(":").append(Number, 0, Number.find('\n'));
    }

    std::string Name;

private:
    std::unique_ptr<Child> Process;

public:
    pid_t Id() const { return Process->Id(); }
};

struct ProcFigures {
    long HwmKb = -1;
    long Ticks = -1;    // utime + stime, all threads
    double CpuMs = NAN; // time on a CPU from the scheduler, all threads
};

ProcFigures ReadProc(pid_t Pid) {
    ProcFigures F;
    const std::string Dir = "/proc/" + std::to_string(Pid);
    {
        std::ifstream StatusFile(Dir + "/status");
        std::string Line;
        while (std::getline(StatusFile, Line)) {
            if (Line.rfind("VmHWM:", 0) == 0) {
                F.HwmKb = std::strtol(Line.c_str() + 6, nullptr, 10);
            }
        }
    }
    {
        std::ifstream Stat(Dir + "/stat");
        std::string All((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
        const std::size_t Close = All.rfind(')');
        if (Close != std::string::npos) {
            std::istringstream Fields(All.substr(Close + 2));
            std::vector<std::string> Rest;
            std::string Field;
            while (Fields >> Field) {
                Rest.push_back(Field);
            }
            // Fields 14 and 15 of the whole line; Rest starts at field 3.
            if (Rest.size() > 12) {
                F.Ticks = std::stol(Rest[11]) + std::stol(Rest[12]);
            }
        }
    }
    {
        double Ns = 0;
        std::error_code Ignored;
        for (const auto& Task : std::filesystem::directory_iterator(Dir + "/task", Ignored)) {
            std::ifstream S(Task.path() / "schedstat");
            double OnCpu = 0;
            if (S >> OnCpu) {
                Ns += OnCpu;
            }
        }
        F.CpuMs = Ns / 1e6;
    }
    return F;
}

// Time the threads of these processes spent runnable but waiting for a CPU (ns).
double RunQueueWaitNs(const std::vector<pid_t>& Pids) {
    double Total = 0;
    for (const pid_t Pid : Pids) {
        std::error_code Ignored;
        for (const auto& Task : std::filesystem::directory_iterator(
                 "/proc/" + std::to_string(Pid) + "/task", Ignored)) {
            std::ifstream S(Task.path() / "schedstat");
            double OnCpu = 0, Waiting = 0;
            if (S >> OnCpu >> Waiting) {
                Total += Waiting;
            }
        }
    }
    return Total;
}

// ---------------------------------------------------------------------------
// The X side

int XErrors = 0;
int CountError(Display*, XErrorEvent*) {
    ++XErrors;
    return 0;
}

// Pause between two reads of the screen while waiting for a repaint.
double PollPauseUs = 0;

constexpr unsigned long White = 0xFFFFFF;
constexpr unsigned long Red = 0xFF0000;
constexpr int Field = 400;

class XSide {
public:
    explicit XSide(const std::string& Name) {
        Dpy = XOpenDisplay(Name.c_str());
        if (Dpy == nullptr) {
            Fail("cannot open display " + Name);
        }
        XSetErrorHandler(CountError);
        int Event = 0, Error = 0, Major = 0, Minor = 0;
        if (!XTestQueryExtension(Dpy, &Event, &Error, &Major, &Minor)) {
            Fail("no XTest");
        }
        Root = DefaultRootWindow(Dpy);
        Own = XCreateSimpleWindow(Dpy, Root, 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(Dpy, Root, SubstructureNotifyMask);
        XSync(Dpy, False);
    }
    ~XSide() { XCloseDisplay(Dpy); }
    XSide(const XSide&) = delete;
    XSide& operator=(const XSide&) = delete;

    Display* Dpy;
    Window Root;
    Window Own;
    Window Target = None;
    int OriginX = 0;
    int OriginY = 0;

    // Waits for a top-level window of the field's size to be mapped.
    bool WaitForWindow(Ms Limit) {
        return PollUntil(
            [&] {
                while (XPending(Dpy) > 0) {
                    XEvent E;
                    XNextEvent(Dpy, &E);
                    if (E.type == MapNotify && E.xmap.event == Root) {
                        XWindowAttributes A;
                        if (XGetWindowAttributes(Dpy, E.xmap.window, &A) != 0 && A.width == Field &&
                            A.height == Field) {
                            Target = E.xmap.window;
                            Window Under = None;
                            XTranslateCoordinates(Dpy, Target, Root, 0, 0, &OriginX, &OriginY,
                                                  &Under);
                            return true;
                        }
                    }
                }
                return false;
            },
            Limit, Ms(0.05));
    }

    // A block of the window's pixels; empty if the server refused it.
    struct Block {
        XImage* Image = nullptr;
        int X = 0, Y = 0;
        ~Block() {
            if (Image != nullptr) {
                XDestroyImage(Image);
            }
        }
        unsigned long At(int PX, int PY) const {
            return XGetPixel(Image, PX - X, PY - Y) & 0xFFFFFF;
        }
    };

    std::unique_ptr<Block> Grab(int X, int Y, int W, int H) {
        auto B = std::make_unique<Block>();
        B->X = X;
        B->Y = Y;
        B->Image = XGetImage(Dpy, Target, X, Y, static_cast<unsigned>(W), static_cast<unsigned>(H),
                             AllPlanes, ZPixmap);
        if (B->Image == nullptr) {
            return nullptr;
        }
        return B;
    }

    // The first screen: white field in both top corners and dark text in the
    // band of the label's first line.
    bool FirstScreenShown() {
        auto Corner = Grab(2, 2, 1, 1);
        if (!Corner || Corner->At(2, 2) != White) {
            return false;
        }
        auto Far = Grab(Field - 3, 2, 1, 1);
        if (!Far || Far->At(Field - 3, 2) != White) {
            return false;
        }
        auto Band = Grab(0, 78, Field, 44);
        if (!Band) {
            return false;
        }
        for (int Y = 78; Y < 122; ++Y) {
            for (int X = 0; X < Field; ++X) {
                const unsigned long P = Band->At(X, Y);
                if (((P >> 16) & 0xFF) < 96 && ((P >> 8) & 0xFF) < 96 && (P & 0xFF) < 96) {
                    return true;
                }
            }
        }
        return false;
    }

    // The centre of the red blob on the field, if there is one.
    std::optional<std::pair<int, int>> FindRed() {
        auto All = Grab(0, 0, Field, Field);
        if (!All) {
            return std::nullopt;
        }
        int MinX = Field, MinY = Field, MaxX = -1, MaxY = -1;
        for (int Y = 0; Y < Field; ++Y) {
            for (int X = 0; X < Field; ++X) {
                if (All->At(X, Y) == Red) {
                    MinX = std::min(MinX, X);
                    MaxX = std::max(MaxX, X);
                    MinY = std::min(MinY, Y);
                    MaxY = std::max(MaxY, Y);
                }
            }
        }
        // A whole target, not a sliver: the red interior is about 38 pixels across.
        if (MaxX - MinX < 30 || MaxY - MinY < 30) {
            return std::nullopt;
        }
        return std::make_pair((MinX + MaxX + 1) / 2, (MinY + MaxY + 1) / 2);
    }

    // Five points inside the target at (X, Y): its centre and four at 15 pixels.
    // Read in one request, so that one poll costs one round trip.
    bool ProbesAllRed(int X, int Y) {
        auto B = Grab(X - 15, Y - 15, 31, 31);
        if (!B) {
            return false;
        }
        return B->At(X, Y) == Red && B->At(X - 15, Y) == Red && B->At(X + 15, Y) == Red &&
               B->At(X, Y - 15) == Red && B->At(X, Y + 15) == Red;
    }

    void Focus() {
        XSetInputFocus(Dpy, Target, RevertToPointerRoot, CurrentTime);
        XSync(Dpy, False);
    }

    void Move(int X, int Y) {
        XTestFakeMotionEvent(Dpy, -1, OriginX + X, OriginY + Y, CurrentTime);
    }
    void Button(bool Down) {
        XTestFakeButtonEvent(Dpy, 1, Down ? True : False, CurrentTime);
        XFlush(Dpy);
    }
    void Key(KeySym Sym, bool Down) {
        XTestFakeKeyEvent(Dpy, XKeysymToKeycode(Dpy, Sym), Down ? True : False, CurrentTime);
        XFlush(Dpy);
    }

    Atom Intern(const char* Name) { return XInternAtom(Dpy, Name, False); }

    // Takes the clipboard, so that a later owner is known to be new.
    void ClaimClipboard() {
        XSetSelectionOwner(Dpy, Intern("CLIPBOARD"), Own, CurrentTime);
        XSync(Dpy, False);
    }
    bool SomeoneElseOwnsClipboard() { return XGetSelectionOwner(Dpy, Intern("CLIPBOARD")) != Own; }

    std::optional<std::string> ReadClipboard() {
        const Atom Property = Intern("PIVOLETTE_BENCH");
        XSelectInput(Dpy, Own, PropertyChangeMask);
        XConvertSelection(Dpy, Intern("CLIPBOARD"), Intern("UTF8_STRING"), Property, Own,
                          CurrentTime);
        XFlush(Dpy);
        std::optional<Atom> Got;
        PollUntil(
            [&] {
                while (XPending(Dpy) > 0) {
                    XEvent E;
                    XNextEvent(Dpy, &E);
                    if (E.type == SelectionNotify && E.xselection.requestor == Own) {
                        Got = E.xselection.property;
                    }
                }
                return Got.has_value();
            },
            Ms(3000), Ms(1));
        if (!Got || *Got == None) {
            return std::nullopt;
        }
        Atom Type = None;
        int Format = 0;
        unsigned long Items = 0, After = 0;
        unsigned char* Data = nullptr;
        XGetWindowProperty(Dpy, Own, Property, 0, 1 << 16, True, AnyPropertyType, &Type, &Format,
                           &Items, &After, &Data);
        std::string Text;
        if (Data != nullptr) {
            Text.assign(reinterpret_cast<char*>(Data), Items);
            XFree(Data);
        }
        return Text;
    }

    // Drops events we do not read, so the queue stays short.
    void Drain() {
        while (XPending(Dpy) > 0) {
            XEvent E;
            XNextEvent(Dpy, &E);
        }
    }
};

// ---------------------------------------------------------------------------
// Measurements

struct StartFigures {
    double StartupMs = NAN;
    double StartupCpuMs = NAN;
    double HwmPaintKb = NAN;
    double HwmIdleKb = NAN;
    double IdleTicks = NAN;
    double IdleCpuMs = NAN;
};

std::unique_ptr<Child> Launch(const std::string& Display, const std::string& Binary) {
    return std::make_unique<Child>(std::vector<std::string>{Binary}, Environment(Display));
}

// Start-up to the first screen, memory and idle cost of one fresh process.
StartFigures MeasureStart(const std::string& Binary, double IdleSeconds) {
    Server S;
    XSide X(S.Name);
    StartFigures F;
    auto App = Launch(S.Name, Binary);
    if (!X.WaitForWindow(Ms(20000))) {
        Fail(Binary + ": no window");
    }
    if (!PollUntil([&] { return X.FirstScreenShown(); }, Ms(20000))) {
        Fail(Binary + ": first screen never shown");
    }
    F.StartupMs = Ms(Clock::now() - App->StartTime()).count();
    const ProcFigures AtPaint = ReadProc(App->Id());
    F.StartupCpuMs = AtPaint.CpuMs;
    F.HwmPaintKb = static_cast<double>(AtPaint.HwmKb);
    // The idle interval is the measurement itself, not a wait for the program.
    std::this_thread::sleep_for(std::chrono::duration<double>(IdleSeconds));
    const ProcFigures AfterIdle = ReadProc(App->Id());
    F.HwmIdleKb = static_cast<double>(AfterIdle.HwmKb);
    F.IdleTicks = static_cast<double>(AfterIdle.Ticks - AtPaint.Ticks);
    F.IdleCpuMs = AfterIdle.CpuMs - AtPaint.CpuMs;
    if (!App->Alive()) {
        Fail(Binary + ": ended during the idle interval");
    }
    return F;
}

struct SeriesResult {
    std::vector<double> Latencies; // release to next target readable, clicks 1..19
    std::vector<double> Waits;     // run-queue wait of program, server and harness during each
    std::vector<double> Intervals; // the harness's own release-to-release intervals
    std::optional<std::string> Copied;
};

// One series of 20 clicks. With Pacing, click i is released Pacing(i) ms after the
// previous release (or after the key that started the series).
SeriesResult RunSeries(XSide& X, const std::vector<pid_t>& Watched,
                       const std::function<double(int)>& Pacing, bool Report, bool Copy,
                       bool PressStart = true) {
    constexpr int Clicks = 20;
    constexpr double HoldMs = 25; // how long the button stays down, as in a person's click
    SeriesResult R;
    X.Drain();
    X.Move(200, 395);
    X.Focus();
    Clock::time_point Previous = Clock::now();
    if (PressStart) {
        Previous = Clock::now();
        X.Key(XK_r, true);
        X.Key(XK_r, false);
    }
    std::optional<std::pair<int, int>> Target;
    if (!PollUntil([&] { return (Target = X.FindRed()).has_value(); }, Ms(5000), Ms(0.2))) {
        Fail("no first target after R");
    }
    for (int I = 1; I <= Clicks; ++I) {
        const auto [TX, TY] = *Target;
        if (!X.ProbesAllRed(TX, TY)) {
            auto B = X.Grab(TX - 15, TY - 15, 31, 31);
            char Detail[160];
            std::snprintf(
                Detail, sizeof Detail, " (click %d at %d,%d: %06lx %06lx %06lx %06lx %06lx)", I, TX,
                TY, B ? B->At(TX, TY) : 0, B ? B->At(TX - 15, TY) : 0, B ? B->At(TX + 15, TY) : 0,
                B ? B->At(TX, TY - 15) : 0, B ? B->At(TX, TY + 15) : 0);
            Fail(std::string("target not where it was found") + Detail);
        }
        X.Move(TX, TY);
        const double Interval = Pacing ? Pacing(I) : 0;
        if (Pacing) {
            std::this_thread::sleep_until(
                Previous + std::chrono::duration_cast<Clock::duration>(Ms(Interval - HoldMs)));
        }
        X.Button(true);
        XSync(X.Dpy, False);
        if (Pacing) {
            std::this_thread::sleep_until(
                Previous + std::chrono::duration_cast<Clock::duration>(Ms(Interval)));
        } else {
            std::this_thread::sleep_for(Ms(HoldMs));
        }
        const double WaitBefore = RunQueueWaitNs(Watched);
        const Clock::time_point Release = Clock::now();
        X.Button(false);
        R.Intervals.push_back(Ms(Release - Previous).count());
        Previous = Release;
        // The old target's probes stop being all red once the repaint has reached the
        // server; one repaint is one image put, so then the whole window is new.
        bool Changed =
            PollUntil([&] { return !X.ProbesAllRed(TX, TY); }, Ms(500), Ms(PollPauseUs / 1000));
        const double Latency = Ms(Clock::now() - Release).count();
        const double Wait = (RunQueueWaitNs(Watched) - WaitBefore) / 1e6;
        if (I == Clicks) {
            break;
        }
        Target = X.FindRed();
        if (Changed && Target) {
            R.Latencies.push_back(Latency);
            R.Waits.push_back(Wait);
        } else if (!PollUntil([&] { return (Target = X.FindRed()).has_value(); }, Ms(2000),
                              Ms(0.2))) {
            Fail("no next target after click " + std::to_string(I));
        }
        // A new target on the very spot of the old one cannot be told apart: not counted.
    }
    if (!Report) {
        return R;
    }
    // The report and its copy button: the button's face is not white.
    if (!PollUntil(
            [&] {
                auto B = X.Grab(330, 12, 1, 1);
                return B && B->At(330, 12) != White && !X.FindRed();
            },
            Ms(3000), Ms(1))) {
        Fail("no report after the series");
    }
    if (Copy) {
        for (int Attempt = 0; Attempt < 5 && !R.Copied; ++Attempt) {
            X.ClaimClipboard();
            X.Move(320 + 37, 8 + 12);
            X.Button(true);
            XSync(X.Dpy, False);
            std::this_thread::sleep_for(Ms(HoldMs));
            X.Button(false);
            if (PollUntil([&] { return X.SomeoneElseOwnsClipboard(); }, Ms(2000), Ms(1))) {
                R.Copied = X.ReadClipboard();
            }
        }
    }
    return R;
}

// The three "Vitesse" figures of the report: slowest, fastest, mean.
std::vector<double> ReportedTimes(const std::string& Text) {
    std::vector<double> Times;
    std::istringstream Lines(Text);
    std::string Line;
    while (std::getline(Lines, Line)) {
        const std::size_t At = Line.find("Vitesse: ");
        if (At != std::string::npos) {
            Times.push_back(std::strtod(Line.c_str() + At + 9, nullptr));
        }
    }
    return Times;
}

struct ClickFigures {
    std::vector<double> Latencies;
    std::vector<double> Waits;
    std::vector<double> MeanDiffs, SlowDiffs, FastDiffs;
};

// Report: the binary is the program, which ends a series with its report;
// otherwise the latency floor, which only ever draws the next target.
ClickFigures MeasureClicks(const std::string& Binary, int LatencySeries, int FidelitySeries,
                           bool Report) {
    Server S;
    XSide X(S.Name);
    auto App = Launch(S.Name, Binary);
    const auto Shown = [&] {
        if (Report) {
            return X.FirstScreenShown();
        }
        auto Corner = X.Grab(2, 2, 1, 1);
        return Corner && Corner->At(2, 2) == White;
    };
    if (!X.WaitForWindow(Ms(20000)) || !PollUntil(Shown, Ms(20000))) {
        Fail(Binary + ": first screen never shown");
    }
    ClickFigures F;
    const std::vector<pid_t> Watched{App->Id(), S.Id(), getpid()};
    for (int S2 = 0; S2 < LatencySeries; ++S2) {
        // The floor shows its next target at once: only its first series needs the key.
        SeriesResult R = RunSeries(X, Watched, nullptr, Report, false, Report || S2 == 0);
        F.Latencies.insert(F.Latencies.end(), R.Latencies.begin(), R.Latencies.end());
        F.Waits.insert(F.Waits.end(), R.Waits.begin(), R.Waits.end());
    }
    for (int S2 = 0; S2 < FidelitySeries; ++S2) {
        // Intervals from 150 to 427 ms, a different order in every series.
        const auto Pacing = [S2](int I) {
            return 150.0 + static_cast<double>(((I + 7 * S2) * 53) % 280);
        };
        SeriesResult R = RunSeries(X, Watched, Pacing, true, true);
        if (!R.Copied) {
            Fail("the report never reached the clipboard");
        }
        const std::vector<double> Times = ReportedTimes(*R.Copied);
        if (Times.size() != 3) {
            Fail("unexpected clipboard text: " + *R.Copied);
        }
        double Sum = 0;
        for (double V : R.Intervals) {
            Sum += V;
        }
        const double Mean = Sum / static_cast<double>(R.Intervals.size());
        F.SlowDiffs.push_back(Times[0] - *std::max_element(R.Intervals.begin(), R.Intervals.end()));
        F.FastDiffs.push_back(Times[1] - *std::min_element(R.Intervals.begin(), R.Intervals.end()));
        F.MeanDiffs.push_back(Times[2] - Mean);
        std::fprintf(stderr,
                     "  fidelity series %d: reported %g/%g/%g ms, harness %.2f/%.2f/%.2f ms\n",
                     S2 + 1, Times[0], Times[1], Times[2],
                     *std::max_element(R.Intervals.begin(), R.Intervals.end()),
                     *std::min_element(R.Intervals.begin(), R.Intervals.end()), Mean);
    }
    return F;
}

struct Options {
    std::string Program;
    std::string Floor;
    std::string FloorClick;
    int Runs = 7;
    int Series = 16;
    int FidelitySeries = 5;
    double IdleSeconds = 5;
};

Options Parse(int argc, char** argv) {
    Options O;
    for (int I = 1; I + 1 < argc; I += 2) {
        const std::string Name = argv[I];
        const std::string Value = argv[I + 1];
        if (Name == "--program") {
            O.Program = Value;
        } else if (Name == "--floor") {
            O.Floor = Value;
        } else if (Name == "--floor-click") {
            O.FloorClick = Value;
        } else if (Name == "--runs") {
            O.Runs = std::stoi(Value);
        } else if (Name == "--series") {
            O.Series = std::stoi(Value);
        } else if (Name == "--fidelity-series") {
            O.FidelitySeries = std::stoi(Value);
        } else if (Name == "--poll-pause-us") {
            PollPauseUs = std::stod(Value);
        } else if (Name == "--idle-seconds") {
            O.IdleSeconds = std::stod(Value);
        } else {
            Fail("unknown option " + Name);
        }
    }
    if (O.Program.empty() || O.Floor.empty() || O.FloorClick.empty()) {
        Fail("usage: pivolette_xmeasure --program PATH --floor PATH --floor-click PATH [--runs N] "
             "[--series N] "
             "[--fidelity-series N] [--idle-seconds S]");
    }
    return O;
}

// The 1-minute load average: other work on the machine shows up in every figure here.
std::string LoadAverage() {
    std::ifstream In("/proc/loadavg");
    std::string One;
    In >> One;
    return One;
}

std::string Fixed(double V, int Digits) {
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%.*f", Digits, V);
    return Buffer;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options O = Parse(argc, argv);
        const std::string LoadBefore = LoadAverage();
        std::vector<StartFigures> P, F;
        for (int Run = 0; Run < O.Runs; ++Run) {
            // Alternate which goes first, so neither always meets a warmer cache.
            const bool ProgramFirst = Run % 2 == 0;
            for (int Turn = 0; Turn < 2; ++Turn) {
                const bool IsProgram = (Turn == 0) == ProgramFirst;
                const StartFigures S = MeasureStart(IsProgram ? O.Program : O.Floor, O.IdleSeconds);
                (IsProgram ? P : F).push_back(S);
                std::fprintf(stderr,
                             "  run %d %-7s start-up %.1f ms (%.1f ms on a CPU), VmHWM %.0f/%.0f "
                             "kB, idle %g ticks (%.2f ms)\n",
                             Run + 1, IsProgram ? "program" : "floor", S.StartupMs, S.StartupCpuMs,
                             S.HwmPaintKb, S.HwmIdleKb, S.IdleTicks, S.IdleCpuMs);
            }
        }
        // Latency: program and its floor alternately, half the series each time.
        ClickFigures C, FloorClicks;
        for (int Round = 0; Round < 2; ++Round) {
            const ClickFigures P1 =
                MeasureClicks(O.Program, O.Series / 2, Round == 0 ? O.FidelitySeries : 0, true);
            C.Latencies.insert(C.Latencies.end(), P1.Latencies.begin(), P1.Latencies.end());
            C.Waits.insert(C.Waits.end(), P1.Waits.begin(), P1.Waits.end());
            C.MeanDiffs.insert(C.MeanDiffs.end(), P1.MeanDiffs.begin(), P1.MeanDiffs.end());
            C.SlowDiffs.insert(C.SlowDiffs.end(), P1.SlowDiffs.begin(), P1.SlowDiffs.end());
            C.FastDiffs.insert(C.FastDiffs.end(), P1.FastDiffs.begin(), P1.FastDiffs.end());
            const ClickFigures F1 = MeasureClicks(O.FloorClick, O.Series / 2, 0, false);
            FloorClicks.Latencies.insert(FloorClicks.Latencies.end(), F1.Latencies.begin(),
                                         F1.Latencies.end());
            FloorClicks.Waits.insert(FloorClicks.Waits.end(), F1.Waits.begin(), F1.Waits.end());
            std::fprintf(stderr,
                         "  latency round %d: program median %.3f ms, floor median %.3f ms\n",
                         Round + 1, Median(P1.Latencies), Median(F1.Latencies));
        }
        if (const char* Dump = std::getenv("PIVOLETTE_BENCH_DUMP")) {
            std::ofstream Out(Dump);
            for (std::size_t I = 0; I < C.Latencies.size(); ++I) {
                Out << C.Latencies[I] << ' ' << C.Waits[I] << '\n';
            }
        }

        const auto Med = [](const std::vector<StartFigures>& V, double StartFigures::*Field) {
            std::vector<double> Values;
            for (const StartFigures& S : V) {
                Values.push_back(S.*Field);
            }
            return Median(Values);
        };
        const auto MaxAbs = [](const std::vector<double>& V) {
            double M = 0;
            for (double D : V) {
                M = std::max(M, std::fabs(D));
            }
            return M;
        };
        const double PS = Med(P, &StartFigures::StartupMs), FS = Med(F, &StartFigures::StartupMs);
        const double PM = Med(P, &StartFigures::HwmIdleKb) / 1024,
                     FM = Med(F, &StartFigures::HwmIdleKb) / 1024;
        const double PM0 = Med(P, &StartFigures::HwmPaintKb) / 1024,
                     FM0 = Med(F, &StartFigures::HwmPaintKb) / 1024;
        const double PT = Med(P, &StartFigures::IdleTicks), FT = Med(F, &StartFigures::IdleTicks);
        const double PC = Med(P, &StartFigures::IdleCpuMs), FC = Med(F, &StartFigures::IdleCpuMs);
        double MaxTicks = 0;
        for (const StartFigures& S : P) {
            MaxTicks = std::max(MaxTicks, S.IdleTicks);
        }

        std::printf(
            "\nReal binary under Xvfb: %d alternating runs each for start-up, memory and idle "
            "(medians); %zu clicks (floor: %zu) for latency; %zu paced series of 20 for fidelity. "
            "Load average before / after: %s / %s.\n\n",
            O.Runs, C.Latencies.size(), FloorClicks.Latencies.size(), C.MeanDiffs.size(),
            LoadBefore.c_str(), LoadAverage().c_str());
        std::printf("| Measure | Pivolette | Floor | Ratio | Goal |\n|---|---|---|---|---|\n");
        std::printf("| Start-up, exec to first screen readable (ms) | %s | %s | %s | ≤ 1.10 |\n",
                    Fixed(PS, 1).c_str(), Fixed(FS, 1).c_str(), Fixed(PS / FS, 2).c_str());
        std::printf(
            "| CPU time used by then, all threads (ms) | %s | %s | %s | — |\n",
            Fixed(Med(P, &StartFigures::StartupCpuMs), 1).c_str(),
            Fixed(Med(F, &StartFigures::StartupCpuMs), 1).c_str(),
            Fixed(Med(P, &StartFigures::StartupCpuMs) / Med(F, &StartFigures::StartupCpuMs), 2)
                .c_str());
        std::printf("| Peak resident (VmHWM) at first screen (MiB) | %s | %s | %s | ≤ 1.10 |\n",
                    Fixed(PM0, 1).c_str(), Fixed(FM0, 1).c_str(), Fixed(PM0 / FM0, 2).c_str());
        std::printf("| Peak resident (VmHWM) after %g s idle (MiB) | %s | %s | %s | ≤ 1.10 |\n",
                    O.IdleSeconds, Fixed(PM, 1).c_str(), Fixed(FM, 1).c_str(),
                    Fixed(PM / FM, 2).c_str());
        std::printf("| Idle CPU over %g s, utime+stime (ticks; worst run %g) | %g | %g | — | 0 |\n",
                    O.IdleSeconds, MaxTicks, PT, FT);
        std::printf("| Idle CPU over %g s, scheduler run time (ms) | %s | %s | — | — |\n",
                    O.IdleSeconds, Fixed(PC, 2).c_str(), Fixed(FC, 2).c_str());
        const double LM = Median(C.Latencies), FLM = Median(FloorClicks.Latencies);
        const double L99 = Percentile(C.Latencies, 99),
                     FL99 = Percentile(FloorClicks.Latencies, 99);
        std::printf("| Release to next target readable, median (ms) | %s | %s | %s | ≤ 1 |\n",
                    Fixed(LM, 3).c_str(), Fixed(FLM, 3).c_str(), Fixed(LM / FLM, 2).c_str());
        std::printf(
            "| Release to next target readable, 99th percentile (ms) | %s | %s | %s | ≤ 3 |\n",
            Fixed(L99, 3).c_str(), Fixed(FL99, 3).c_str(), Fixed(L99 / FL99, 2).c_str());
        std::printf("| Release to next target readable, max (ms) | %s | %s | — | — |\n",
                    Fixed(Percentile(C.Latencies, 100), 3).c_str(),
                    Fixed(Percentile(FloorClicks.Latencies, 100), 3).c_str());
        std::printf("| Time waiting for a CPU during a click (program, Xvfb, harness), median (ms) "
                    "| %s | %s | — | — |\n",
                    Fixed(Median(C.Waits), 3).c_str(), Fixed(Median(FloorClicks.Waits), 3).c_str());
        std::printf(
            "| Time waiting for a CPU during a click, 99th percentile (ms) | %s | %s | — | — |\n",
            Fixed(Percentile(C.Waits, 99), 3).c_str(),
            Fixed(Percentile(FloorClicks.Waits, 99), 3).c_str());
        std::printf(
            "| Mean time: reported − harness, median over series (ms) | %s | — | — | ≤ 1 |\n",
            Fixed(Median(C.MeanDiffs), 2).c_str());
        std::printf("| Mean time: largest abs difference in a series (ms) | %s | — | — | ≤ 1 |\n",
                    Fixed(MaxAbs(C.MeanDiffs), 2).c_str());
        std::printf(
            "| Slowest / fastest time: largest abs difference (ms) | %s / %s | — | — | — |\n",
            Fixed(MaxAbs(C.SlowDiffs), 2).c_str(), Fixed(MaxAbs(C.FastDiffs), 2).c_str());
        return 0;
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "pivolette_xmeasure: %s\n", Error.what());
        return 1;
    }
}
