#pragma once

#include "tests/shared/FakeSources.h"

#include <cstdint>

// Five clicks on a target at (200, 200), repeated four times: 5, 0, 13, 20 and
// 21 pixels from the centre, 620, 540, 710, 480 and 905 ms apart.
struct TWorkedClick {
    TPoint At;
    std::int64_t Ms;
};

inline constexpr TPoint WorkedExampleTarget{200, 200};
inline constexpr int WorkedExampleRounds = 4;
inline constexpr TWorkedClick WorkedExampleClicks[] = {
    {{205, 200}, 620}, {{200, 200}, 540}, {{213, 200}, 710}, {{212, 216}, 480}, {{221, 200}, 905}};

// Plays the series through a build's own way of typing and clicking: Type(char),
// then for every click Press(TPoint), the clock moved on, Release(TPoint).
template <class TTypeKey, class TPress, class TRelease>
void PlayWorkedExample(TQueuedRandom& Random, TFakeClock& Clock, char ModeKey, TTypeKey&& Type,
                       TPress&& Press, TRelease&& Release) {
    Random.QueueCentres(std::vector<TPoint>(21, WorkedExampleTarget));
    Type(ModeKey);
    for (int Round = 0; Round < WorkedExampleRounds; ++Round) {
        for (const TWorkedClick& Click : WorkedExampleClicks) {
            Press(Click.At);
            Clock.Now += Click.Ms;
            Release(Click.At);
        }
    }
}
