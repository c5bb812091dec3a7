#pragma once

// What a screen reader must find at each step, checked the same way on both builds; each
// build's end-to-end test brings its own reader (AT-SPI on Linux, Active Accessibility under
// Wine) and its own way of playing the series.

#include "AccessibleTree.h"
#include "xharness/Poll.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

// A reading: the reader's exit status and what it wrote.
struct TReading {
    int Status = -1;
    std::string Output;
};

// The window as Read finds it once Check holds (bounded); the last reading, and a failure
// recorded, when it never does.
inline TAccessibleTree ReadWhen(const std::function<TReading()>& Read,
                                const std::function<bool(const TAccessibleTree&)>& Check,
                                const char* What) {
    TAccessibleTree Last;
    std::string Raw;
    const bool Seen = PollUntil(
        [&] {
            const TReading R = Read();
            Raw = R.Output;
            const auto Tree = R.Status == 0 ? ParseAccessibleTree(R.Output) : std::nullopt;
            if (!Tree) {
                return false;
            }
            Last = *Tree;
            return Check(Last);
        },
        20s, 50ms);
    EXPECT_TRUE(Seen) << What << "; the reader got:\n" << Raw;
    return Last;
}

inline bool SomethingShown(const TAccessibleTree& T) {
    return !T.ShownNames().empty();
}
inline bool NothingShown(const TAccessibleTree& T) {
    return T.ShownNames().empty();
}
inline bool ReportAndButtonShown(const TAccessibleTree& T) {
    return T.ShownNames().size() == 2;
}

// At start: the window by its title, the instructions (UTF-8, lines broken by LF) the only
// thing shown, the report's label empty and hidden, the button hidden.
inline void ExpectStartReading(const TAccessibleTree& T, const std::string& WindowRole,
                               const std::string& Instructions) {
    EXPECT_EQ(T.Window.Role, WindowRole);
    EXPECT_EQ(T.Window.Name, "Pivolette");
    EXPECT_EQ(T.OfRole("text").size(), 2u);
    EXPECT_EQ(T.ShownNames(), std::vector<std::string>{Instructions});
    const auto Buttons = T.OfRole("button");
    ASSERT_EQ(Buttons.size(), 1u);
    EXPECT_FALSE(Buttons[0].Shown());
    EXPECT_EQ(Buttons[0].Name, "Copier stats");
}

// After a series: the 16 lines of the report, then the button with its action. Gives the
// report as read; lines 1 to 13 are for the caller to check against what the button copies.
inline std::string ExpectReportReading(const TAccessibleTree& T, const std::string& Action) {
    const std::vector<std::string> Shown = T.ShownNames();
    EXPECT_EQ(Shown.size(), 2u);
    const std::string Report = Shown.empty() ? "" : Shown[0];
    EXPECT_EQ(LineCount(Report), 16) << Report;
    EXPECT_TRUE(Report.ends_with(ReportClosingLines)) << Report;
    const auto Buttons = T.OfRole("button");
    EXPECT_EQ(Buttons.size(), 1u);
    for (const TAccessibleNode& Button : Buttons) {
        EXPECT_TRUE(Button.Shown());
        EXPECT_TRUE(Button.Has("focusable"));
        EXPECT_EQ(Button.Name, "Copier stats");
        EXPECT_EQ(Button.Action, Action);
    }
    return Report;
}

// What a reader's event watcher wrote, "watching" once ready, then for each announcement
// EVENT TAB NUMBER TAB NAME: EVENT is show, hide, name or live (a live region spoke), NUMBER
// the object's place among the window's children from 1.
inline std::vector<std::string> EventLines(const std::string& Written) {
    std::vector<std::string> Lines;
    std::istringstream In(Written);
    std::string Line;
    while (std::getline(In, Line)) {
        if (Line != "watching") {
            Lines.push_back(UnescapeAccessible(Line));
        }
    }
    return Lines;
}

// What the watcher's reader was told through live regions, in order: the texts it read
// through each live event's object.
inline std::vector<std::string> LiveAnnouncements(const std::string& Written) {
    std::vector<std::string> Texts;
    for (const std::string& Line : EventLines(Written)) {
        if (Line.starts_with("live\t")) {
            Texts.push_back(Line.substr(Line.find('\t', 5) + 1));
        }
    }
    return Texts;
}

// Whether Wanted appear in Lines in this order, others allowed between them.
inline bool InOrder(const std::vector<std::string>& Lines, const std::vector<std::string>& Wanted) {
    std::size_t Next = 0;
    for (const std::string& Line : Lines) {
        if (Next < Wanted.size() && Line == Wanted[Next]) {
            ++Next;
        }
    }
    return Next == Wanted.size();
}

// Announced over a series and the start of the next: the instructions (the first child)
// hidden, the report (the second) named and shown, then hidden again. The name and the show
// may come in either order: a reader gets the events queued.
inline bool AnnouncedSeries(const std::vector<std::string>& Lines, const std::string& Instructions,
                            const std::string& Report) {
    const std::string Hidden = "hide\t1\t" + Instructions;
    const std::string Gone = "hide\t2\t" + Report;
    return InOrder(Lines, {Hidden, "name\t2\t" + Report, Gone}) &&
           InOrder(Lines, {Hidden, "show\t2\t" + Report, Gone});
}

// Waits (bounded) for what the watcher has written so far to hold the series' announcements.
inline void ExpectAnnouncedSeries(const std::function<std::string()>& Written,
                                  const std::string& Instructions, const std::string& Report) {
    EXPECT_TRUE(PollUntil(
        [&] { return AnnouncedSeries(EventLines(Written()), Instructions, Report); }, 20s, 50ms))
        << "the events were:\n"
        << Written();
}
