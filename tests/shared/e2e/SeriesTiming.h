#pragma once

#include "CopiedReport.h"

#include <chrono>
#include <string>
#include <vector>

// Where a press lands, from the centre of its target.
struct Offset {
    int Dx, Dy;
};

// Twenty presses, some within 2 px of the centre, some exactly 20 px away (still hits),
// some just or far beyond.
inline const std::vector<Offset> SixteenHits = {
    {0, 0},   {12, 16}, {21, 0},   {1, 1},    {20, 0},  {3, 4},   {-16, 12},
    {30, 40}, {2, 0},   {0, -20},  {5, 12},   {15, 15}, {10, 10}, {-19, -5},
    {-7, -7}, {0, 19},  {-24, -7}, {13, -13}, {1, -2},  {15, 0},
};

// The moments of a whole series as a test saw them: Sent[I] just before input I went out (0:
// the key that started the series, 1..20: the releases), Seen[I] when its effect first showed.
// The program stamps each moment somewhere between the two, however late a busy machine makes
// it, so every time it reports lies between the bounds these give.
//
// Empty when the report's slowest, fastest and mean times and its rate for Hits hits lie
// within those bounds; else what does not. Summary gets the bounds and figures, for the log.
std::string TimingMismatches(const std::vector<std::chrono::steady_clock::time_point>& Sent,
                             const std::vector<std::chrono::steady_clock::time_point>& Seen,
                             const CopiedReport& Report, int Hits, std::string& Summary);
