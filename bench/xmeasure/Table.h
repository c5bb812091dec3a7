#pragma once

// The Markdown table of medians, program beside floor.

#include "bench/xmeasure/ClickMeasure.h"
#include "bench/xmeasure/Options.h"
#include "bench/xmeasure/StartMeasure.h"

#include <string>
#include <vector>

// P and F: the program's and the floor's start runs; LoadBefore, the load average when the
// measurement began.
void PrintTable(const Options& O, const std::vector<StartFigures>& P,
                const std::vector<StartFigures>& F, const ClickFigures& C,
                const ClickFigures& FloorClicks, const std::string& LoadBefore);
