#pragma once

#include "Field.h"
#include "MouseCases.h"

#include <functional>
#include <gtest/gtest.h>

// The shared label-press cases, in order in one session of either build: a left press on
// the label's text, the key typed while it is held, the release. The first target stays
// where it came, and only twenty more clicks bring the report. HitCentres clicks the
// current target's centre that many times; ReportShown waits for the report.
template <class TSession>
void PlayLabelPressCases(TSession& S, const std::function<void(int)>& HitCentres,
                         const std::function<bool()>& ReportShown) {
    for (const TLabelPressCase& Case : LabelPressCases) {
        SCOPED_TRACE(Case.Name);
        S.MoveTo(LabelPressX, LabelPressY);
        S.X().Button(1, true);
        S.X().Type(static_cast<unsigned char>(Case.Key));
        const FieldState First = S.WaitForTarget();
        ASSERT_TRUE(First.Red) << "the key started no series";
        S.MoveTo(Case.ReleaseX, Case.ReleaseY);
        S.X().Button(1, false);
        const FieldState After = S.Settle(First.Red);
        ASSERT_TRUE(After.Red) << "no target after the release";
        EXPECT_EQ(*After.Red, *First.Red) << "the release was scored: the target moved";
        HitCentres(19);
        ASSERT_TRUE(S.Settle().Red) << "nineteen clicks ended the series: the release was scored";
        HitCentres(1);
        ASSERT_TRUE(ReportShown()) << "no report after twenty clicks";
    }
}
