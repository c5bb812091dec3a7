#pragma once

// What a key of the typed-key table leaves in the series, checked the same way by the
// unit tests and by every build's window tests. The targets queued before the key are
// at (100, 100) and (200, 200).

#include "core/Series.h"
#include "tests/shared/KeyCases.h"

#include <gtest/gtest.h>

inline void ExpectTypedKeySeries(const TSeries& Series, const TTypedKeyCase& Case) {
    EXPECT_EQ(Series.Running, Case.Starts);
    if (Case.Starts) {
        EXPECT_EQ(Series.Mode, Case.Mode);
        EXPECT_EQ(Series.CurX, 100);
        EXPECT_EQ(Series.CurY, 100);
        EXPECT_EQ(Series.NextX, 200);
        EXPECT_EQ(Series.NextY, 200);
        ASSERT_NE(Series.Stats, nullptr);
        EXPECT_TRUE(Series.Stats->empty());
    } else {
        EXPECT_EQ(Series.Stats, nullptr);
    }
}
