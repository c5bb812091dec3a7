#pragma once

#include <cstdint>

class TTimingServices;

// Milliseconds from an arbitrary origin; only differences modulo 2^32 mean anything.
std::uint32_t ClockMs();
std::uint32_t ClockMs(TTimingServices& Services);
