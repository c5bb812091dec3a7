#pragma once

#include <cstdint>

enum TTestMode : std::uint8_t {
    tmReflex = 0,       // key R: only the current target is shown
    tmAnticipation = 1, // key A: the following target is shown too
};
