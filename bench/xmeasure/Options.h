#pragma once

// The command line.

#include <string>

struct Options {
    std::string Program;
    std::string Floor;
    std::string FloorClick;
    int Runs = 7;
    int Series = 16;
    int FidelitySeries = 5;
    double IdleSeconds = 5;
};

// Reads the command line; --poll-pause-us, --wine and --watch set PollPauseUs, WineLoader,
// SharedDisplay and AlsoWatched.
Options Parse(int argc, char** argv);
