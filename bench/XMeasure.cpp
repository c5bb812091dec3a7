// Measures a real binary the way a person meets it: under a private Xvfb, with
// XTest input, reading the screen back with XGetImage. Compares the program
// with the floor (the least program showing the same first screen) and prints a
// Markdown table of medians.
//
//   pivolette_xmeasure --program PATH --floor PATH [--floor-click PATH] [--runs N]
//                      [--series N] [--fidelity-series N] [--idle-seconds S]
//                      [--wine LOADER --watch PID...]
//
// With --wine, PATH are Windows programs started through LOADER on the display in
// DISPLAY, whose persistent wineserver is already up: one screen for every run, as a
// Wine session keeps the display it started with. --watch names the processes that
// run on every click beside the program and the harness (that Xvfb, the wineserver).
#include "xharness/ChildProcess.h"
#include "xharness/Picture.h"
#include "xharness/Poll.h"
#include "xharness/VirtualScreen.h"
#include "xharness/XDriver.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

[[noreturn]] void Fail(const std::string& Message) {
    throw std::runtime_error(Message);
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
// The program on its own screen

// Pause between two reads of the screen while waiting for a repaint.
double PollPauseUs = 0;

// Set with --wine: the loader that starts the programs, and the shared screen.
std::string WineLoader;
std::string SharedDisplay;
// Processes busy on every click besides the program, its X server and the harness.
std::vector<pid_t> AlsoWatched;

constexpr Rgb Red{255, 0, 0};
constexpr int Field = 400;

std::chrono::microseconds Us(double Value) {
    return std::chrono::microseconds(static_cast<long>(Value));
}

// The shared screen of Wine has refused a new client now and then on this busy machine,
// just after a program ended, while it went on serving the others: asked again for a
// while before giving up.
std::unique_ptr<XDriver> Connect(const std::string& Name) {
    int Refusals = 0;
    std::unique_ptr<XDriver> Driver;
    std::string Error;
    PollUntil(
        [&] {
            try {
                Driver = std::make_unique<XDriver>(Name);
                return true;
            } catch (const std::runtime_error& E) {
                Error = E.what();
                ++Refusals;
                return false;
            }
        },
        30s, 100ms);
    if (!Driver)
        Fail(Error);
    if (Refusals > 0)
        std::fprintf(stderr, "  %s refused %d connection(s), then accepted\n", Name.c_str(),
                     Refusals);
    return Driver;
}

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
        if (!(Grab(2, 2, 1, 1).At(0, 0) == White) ||
            !(Grab(Field - 3, 2, 1, 1).At(0, 0) == White))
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
                           Where->Left + Border + Field - 1, Where->Top + Border + Caption + Field - 1};
                return true;
            }
        }
        return false;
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

// Start-up to the first screen, memory and idle cost of one fresh process.
StartFigures MeasureStart(const std::string& Binary, double IdleSeconds) {
    StartFigures F;
    OnScreen X(Binary);
    if (!PollUntil([&] { return X.FirstScreenShown(); }, 20s, 50us)) {
        Fail(Binary + ": first screen never shown");
    }
    F.StartupMs = Ms(Clock::now() - X.App.Started()).count();
    const ProcFigures AtPaint = ReadProc(X.App.Pid());
    F.StartupCpuMs = AtPaint.CpuMs;
    F.HwmPaintKb = static_cast<double>(AtPaint.HwmKb);
    // The idle interval is the measurement itself, not a wait for the program.
    std::this_thread::sleep_for(std::chrono::duration<double>(IdleSeconds));
    const ProcFigures AfterIdle = ReadProc(X.App.Pid());
    F.HwmIdleKb = static_cast<double>(AfterIdle.HwmKb);
    F.IdleTicks = static_cast<double>(AfterIdle.Ticks - AtPaint.Ticks);
    F.IdleCpuMs = AfterIdle.CpuMs - AtPaint.CpuMs;
    if (!X.App.Running()) {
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
SeriesResult RunSeries(OnScreen& X, const std::vector<pid_t>& Watched,
                       const std::function<double(int)>& Pacing, bool Report, bool Copy,
                       bool PressStart = true) {
    constexpr int Clicks = 20;
    constexpr double HoldMs = 25; // how long the button stays down, as in a person's click
    SeriesResult R;
    X.Move(200, 395);
    X.Focus();
    Clock::time_point Previous = Clock::now();
    if (PressStart) {
        Previous = Clock::now();
        X.Key(XK_r, true);
        X.Key(XK_r, false);
    }
    std::optional<std::pair<int, int>> Target;
    if (!PollUntil([&] { return (Target = X.FindRed()).has_value(); }, 5s, 200us)) {
        Fail("no first target after R");
    }
    for (int I = 1; I <= Clicks; ++I) {
        const auto [TX, TY] = *Target;
        if (!X.ProbesAllRed(TX, TY)) {
            Fail("target not where it was found (click " + std::to_string(I) + " at " +
                 std::to_string(TX) + "," + std::to_string(TY) + ")");
        }
        X.Move(TX, TY);
        const double Interval = Pacing ? Pacing(I) : 0;
        if (Pacing) {
            std::this_thread::sleep_until(
                Previous + std::chrono::duration_cast<Clock::duration>(Ms(Interval - HoldMs)));
        }
        X.Button(true);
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
            PollUntil([&] { return !X.ProbesAllRed(TX, TY); }, 500ms, Us(PollPauseUs));
        const double Latency = Ms(Clock::now() - Release).count();
        const double Wait = (RunQueueWaitNs(Watched) - WaitBefore) / 1e6;
        if (I == Clicks) {
            break;
        }
        Target = X.FindRed();
        if (Changed && Target) {
            R.Latencies.push_back(Latency);
            R.Waits.push_back(Wait);
        } else if (!PollUntil([&] { return (Target = X.FindRed()).has_value(); }, 2s, 200us)) {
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
                return !(X.Grab(330, 12, 1, 1).At(0, 0) == White) && !X.FindRed();
            },
            3s)) {
        Fail("no report after the series");
    }
    if (Copy) {
        for (int Attempt = 0; Attempt < 5 && !R.Copied; ++Attempt) {
            X.X.TakeClipboard();
            X.Move(320 + 37, 8 + 12);
            X.Button(true);
            std::this_thread::sleep_for(Ms(HoldMs));
            X.Button(false);
            if (PollUntil([&] { return !X.X.OwnsClipboard(); }, 2s)) {
                R.Copied = X.X.ReadClipboard("UTF8_STRING");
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
    OnScreen X(Binary);
    const auto Shown = [&] {
        if (Report) {
            return X.FirstScreenShown();
        }
        return X.Grab(2, 2, 1, 1).At(0, 0) == White;
    };
    if (!PollUntil(Shown, 20s)) {
        Fail(Binary + ": first screen never shown");
    }
    ClickFigures F;
    const std::vector<pid_t> Watched = X.Watched();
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
        } else if (Name == "--wine") {
            WineLoader = Value;
        } else if (Name == "--watch") {
            AlsoWatched.push_back(static_cast<pid_t>(std::stol(Value)));
        } else {
            Fail("unknown option " + Name);
        }
    }
    if (O.Program.empty() || O.Floor.empty()) {
        Fail("usage: pivolette_xmeasure --program PATH --floor PATH [--floor-click PATH] "
             "[--runs N] [--series N] [--fidelity-series N] [--idle-seconds S] "
             "[--wine LOADER --watch PID...]");
    }
    if (O.FloorClick.empty()) {
        O.FloorClick = O.Floor;
    }
    if (!WineLoader.empty()) {
        const char* Display = std::getenv("DISPLAY");
        if (Display == nullptr || *Display == '\0') {
            Fail("--wine needs DISPLAY: the screen of the running wineserver");
        }
        SharedDisplay = Display;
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
        if (!WineLoader.empty()) {
            // The session's desktop process starts with the first program and stays while
            // programs follow each other: started here, it is in neither program's figures.
            for (const std::string& Binary : {O.Program, O.Floor}) {
                OnScreen X(Binary);
                if (!PollUntil([&] { return X.Grab(2, 2, 1, 1).At(0, 0) == White; }, 20s)) {
                    Fail(Binary + ": first screen never shown");
                }
            }
        }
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
            "\n%s: %d alternating runs each for start-up, memory and idle "
            "(medians); %zu clicks (floor: %zu) for latency; %zu paced series of 20 for fidelity. "
            "Load average before / after: %s / %s.\n\n",
            WineLoader.empty() ? "Real binary under Xvfb" : "Windows build under Wine + Xvfb",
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
        // The Windows build answers to its floor; the Linux one to absolute bounds.
        const bool Wine = !WineLoader.empty();
        std::printf("| Release to next target readable, median (ms) | %s | %s | %s | %s |\n",
                    Fixed(LM, 3).c_str(), Fixed(FLM, 3).c_str(), Fixed(LM / FLM, 2).c_str(),
                    Wine ? "≤ 1.10" : "≤ 1");
        std::printf(
            "| Release to next target readable, 99th percentile (ms) | %s | %s | %s | %s |\n",
            Fixed(L99, 3).c_str(), Fixed(FL99, 3).c_str(), Fixed(L99 / FL99, 2).c_str(),
            Wine ? "≤ 1.10" : "≤ 3");
        std::printf("| Release to next target readable, max (ms) | %s | %s | — | — |\n",
                    Fixed(Percentile(C.Latencies, 100), 3).c_str(),
                    Fixed(Percentile(FloorClicks.Latencies, 100), 3).c_str());
        std::printf("| Time waiting for a CPU during a click (program, Xvfb, %sharness), median "
                    "(ms) | %s | %s | — | — |\n",
                    Wine ? "wineserver, " : "", Fixed(Median(C.Waits), 3).c_str(),
                    Fixed(Median(FloorClicks.Waits), 3).c_str());
        std::printf(
            "| Time waiting for a CPU during a click, 99th percentile (ms) | %s | %s | — | — |\n",
            Fixed(Percentile(C.Waits, 99), 3).c_str(),
            Fixed(Percentile(FloorClicks.Waits, 99), 3).c_str());
        if (!WineLoader.empty()) {
            std::error_code NoSize;
            const auto PB = std::filesystem::file_size(O.Program, NoSize);
            const auto FB = std::filesystem::file_size(O.Floor, NoSize);
            std::printf("| Size of the exe (KiB) | %s | %s | %s | — |\n",
                        Fixed(static_cast<double>(PB) / 1024, 1).c_str(),
                        Fixed(static_cast<double>(FB) / 1024, 1).c_str(),
                        Fixed(static_cast<double>(PB) / static_cast<double>(FB), 2).c_str());
        }
        if (C.MeanDiffs.empty()) {
            return 0;
        }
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
