/*
 * Plays a twenty-click series under Wine once per entry of SeriesModes, copies the report with its
 * button, then checks the parsed figures against what PlaySeries left in Played.
 */
#include "CopiedReport.h"
#include "SeriesPlay.h"
#include "WineDesktop.h"

#include <gtest/gtest.h>

namespace {
// The last press far beyond its target.
std::vector<Offset> FifteenHits() {
    auto Plan = SixteenHits;
    // Index 19 is the twentieth press; SixteenHits itself stays unchanged, as Plan is a copy.
    Plan[19] = {-40, 3};
    return Plan;
}

// The copied text with CR LF turned into LF, in UTF-8: what X11 readers get from Wine.
std::string AsX11Reads(const std::string& Windows1252) {
    std::string Lf;
    // Only a CR directly before an LF is dropped: "a\r\nb" gives "a\nb", while a lone or final CR
    // stays.
    for (std::size_t I = 0; I < Windows1252.size(); ++I)
        if (!(Windows1252[I] == '\r' && I + 1 < Windows1252.size() && Windows1252[I + 1] == '\n'))
            Lf += Windows1252[I];
    return Windows1252ToUtf8(Lf);
}
} // namespace

class FullSeries : public testing::TestWithParam<SeriesMode> {};

TEST_P(FullSeries, EveryReleaseMovesTheTargetAndTheCopiedReportGivesTheFiguresOfTheClicks) {
    WineSession S;
    PlayedSeries Played;
    const SeriesPlan Plan{GetParam(), FifteenHits(), 40ms, 9ms, 10s, false};
    // A fatal failure inside PlaySeries returns only from PlaySeries; this stops the test too,
    // before it uses a half-filled Played.
    ASSERT_NO_FATAL_FAILURE(PlaySeries(S, Plan, Played));

    ASSERT_TRUE(S.ReportShown()) << "no report after twenty clicks";

    std::string XSide;
    const auto Copy = S.CopyWithButton(&XSide);
    ASSERT_TRUE(Copy) << "the copy button put no text on the clipboard";
    std::string Why;
    const auto Report = ParseCopiedReport(*Copy, Why);
    ASSERT_TRUE(Report) << Why << "\n" << Windows1252ToUtf8(*Copy);
    // XSide reads "(none)" if X11 clients got no text, so that case fails here as well.
    EXPECT_EQ(XSide, AsX11Reads(*Copy)) << "X11 readers get the text with LF line breaks";
    ExpectSeriesReported(Played, *Report);
}

// GoogleTest takes only unique names of letters, digits and underscores here, which binds each
// mode's Name.
INSTANTIATE_TEST_SUITE_P(Modes, FullSeries, testing::ValuesIn(SeriesModes),
                         [](const auto& Info) { return std::string(Info.param.Name); });
