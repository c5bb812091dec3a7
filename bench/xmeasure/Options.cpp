/*
 * Walks the arguments as name and value pairs, then checks and completes the result once every
 * pair has been read, so options may come in any order. Part of the outcome goes to globals rather
 * than the returned struct, so Parse has to run before code that reads them. A repeated option
 * keeps its last value, except --watch, which adds one process each time.
 */
#include "bench/xmeasure/Options.h"
#include "bench/xmeasure/Basics.h"
#include "bench/xmeasure/ClickMeasure.h"
#include "bench/xmeasure/OnScreen.h"

#include <cstdlib>

Options Parse(int argc, char** argv) {
    Options O;
    // Index 0 is the harness's own name, so with argc 5 the pairs are (1, 2) and (3, 4).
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
            // std::stoi throws when the text does not begin with a number or is out of range; main
            // catches that and exits with 1.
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
    // Clicks are compared with the start-up floor unless another program was named for them.
    if (O.FloorClick.empty()) {
        O.FloorClick = O.Floor;
    }
    // The display is required and stored only for Wine runs.
    if (!WineLoader.empty()) {
        const char* Display = std::getenv("DISPLAY");
        if (Display == nullptr || *Display == '\0') {
            Fail("--wine needs DISPLAY: the screen of the running wineserver");
        }
        SharedDisplay = Display;
    }
    return O;
}
