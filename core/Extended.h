#pragma once

#include <limits>

// Several figures (a click's precision, the success rate, the rate per minute)
// are defined by steps computed in the 80-bit extended format, 64-bit
// significand with rounding to nearest; doing them in double changes the last
// digit of some of them (3 hits in 20 show 14 %, not 15). long double is that
// format with g++ and clang on x86; refuse to build where it is not.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Pivolette needs long double to be the 80-bit extended format (64-bit significand); "
              "its figures would differ otherwise");
