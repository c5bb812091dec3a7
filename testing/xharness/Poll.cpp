/*
 * Polls a condition against a steady-clock deadline; the final call outside the loop means Done is
 * asked at least once, even with a zero Limit.
 */
#include "xharness/Poll.h"

#include <thread>

bool PollUntil(const std::function<bool()>& Done, std::chrono::milliseconds Limit,
               std::chrono::microseconds Pause) {
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    while (std::chrono::steady_clock::now() < Deadline) {
        if (Done())
            return true;
        if (Pause.count() > 0)
            std::this_thread::sleep_for(Pause);
    }
    return Done();
}
