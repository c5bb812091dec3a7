#pragma once

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

// Bounded polling: asks Done, pausing Pause between asks, until it holds or Limit has passed;
// asks once more at the limit. A zero Pause is for polls that are themselves the measurement.
bool PollUntil(const std::function<bool()>& Done, std::chrono::milliseconds Limit = 5s,
               std::chrono::microseconds Pause = 1ms);
