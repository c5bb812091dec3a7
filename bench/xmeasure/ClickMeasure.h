#pragma once

// Release-to-screen latency and timing fidelity, over series of 20 clicks.

#include <string>
#include <vector>

// Pause between two reads of the screen while waiting for a repaint.
extern double PollPauseUs;

struct ClickFigures {
    std::vector<double> Latencies;
    std::vector<double> Waits;
    std::vector<double> MeanDiffs, SlowDiffs, FastDiffs;
};

// Report: the binary is the program, which ends a series with its report;
// otherwise the latency floor, which only ever draws the next target.
ClickFigures MeasureClicks(const std::string& Binary, int LatencySeries, int FidelitySeries,
                           bool Report);
