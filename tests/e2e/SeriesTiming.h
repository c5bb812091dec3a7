#pragma once

#include "CopiedReport.h"

#include <chrono>
#include <string>
#include <vector>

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
