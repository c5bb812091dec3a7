#pragma once

// The clock, the durations and the failure every part of the measurement uses.

#include <chrono>
#include <stdexcept>
#include <string>

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

[[noreturn]] inline void Fail(const std::string& Message) {
    throw std::runtime_error(Message);
}

inline std::chrono::microseconds Us(double Value) {
    return std::chrono::microseconds(static_cast<long>(Value));
}
