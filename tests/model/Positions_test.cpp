/*
 * Tests the table that maps character offsets in a loaded document to a line and an XML path, and
 * the printed form of an error span built from two lookups in it. A table is filled with
 * add(position, …, line, path) in non-decreasing position order, and find returns the entry with
 * the greatest position at or below an offset. An ErrorRecord keeps the two found entries with the
 * raw offsets, and its column is the offset minus the position of its entry.
 */
#include "model/Positions.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

using KELM::ErrorRecord;
using KELM::PositionRecord;
using KELM::Positions;

namespace {

// Returns the message of a std::logic_error thrown by f, or a sentinel when nothing is thrown, so
// a message can be compared with EXPECT_EQ; any other exception escapes and fails the test.
std::string logicErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::logic_error &e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// Three lines starting at 1, 20 and 45.
Positions threeLines()
{
    Positions p;
    p.add(1, 0, 1, "/nta/declaration");
    p.add(20, 19, 2, "/nta/declaration");
    p.add(45, 44, 3, "/nta/declaration");
    return p;
}

} // namespace

TEST(Positions, FindGivesTheLineHoldingThePosition)
{
    Positions p = threeLines();
    struct Case {
        uint32_t position;
        int32_t line;
    } cases[] = {
        {0, 1}, {1, 1}, {19, 1}, {20, 2}, {44, 2}, {45, 3}, {1000, 3},
        {0xffffffffu, 3}, // the end of the empty span (0, -1)
    };
    for (const Case &c : cases) {
        EXPECT_EQ(p.find(c.position).line, c.line) << "position " << c.position;
    }
}

TEST(Positions, FindWithinAnExplicitRange)
{
    Positions p = threeLines();
    EXPECT_EQ(p.find(1000, 0, 2).line, 2);
    EXPECT_EQ(p.find(0, 1, 3).line, 2);
}

TEST(Positions, RejectsDecreasingAndAcceptsEqualPositions)
{
    Positions p;
    p.add(12, 0, 1, "a");
    // A smaller position is refused and the table keeps its one entry, while an equal one is
    // accepted and, as the later entry, wins the lookup at 12.
    EXPECT_EQ(logicErrorOf([&] { p.add(10, 0, 1, "b"); }),
              "Positions must be monotonically increasing");
    EXPECT_EQ(p.size(), 1u);
    p.add(12, 0, 1, "c");
    EXPECT_EQ(p.find(12).path, "c");
}

TEST(Positions, EmptyTableHasNoLines)
{
    Positions p;
    EXPECT_EQ(logicErrorOf([&] { p.find(0); }), "No positions have been added");
}

TEST(Positions, EachTableCountsFromItsOwnStart)
{
    // A later model load restarts the counter at 0 in a fresh table.
    Positions first = threeLines();
    Positions second;
    second.add(0, 0, 1, "/nta");
    second.add(5, 4, 2, "/nta");
    EXPECT_EQ(second.find(3).line, 1);
    EXPECT_EQ(first.find(3).line, 1);
    EXPECT_EQ(first.find(30).line, 2);
}

TEST(ErrorRecord, PrintedForm)
{
    Positions p = threeLines();
    // Both offsets fall under the entry at 20, so the columns are 23-20=3 and 27-20=7; the path
    // comes from the start entry, and an empty path drops the " in …" part.
    ErrorRecord e{p.find(23), p.find(27), 23, 27, "$syntax_error"};
    struct Case {
        std::string path;
        std::string printed;
    } cases[] = {
        {"/nta/declaration",
         "$syntax_error in /nta/declaration at line 2 column 3 to line 2 column 7"},
        {"", "$syntax_error at line 2 column 3 to line 2 column 7"},
    };
    for (const Case &c : cases) {
        e.start.path = c.path;
        std::ostringstream out;
        out << e;
        EXPECT_EQ(out.str(), c.printed);
    }
}

TEST(ErrorRecord, SpanAcrossLines)
{
    Positions p = threeLines();
    // 5 falls under the entry at 1 (column 4) and 46 under the entry at 45 (column 1), so a span
    // may start and end on different lines.
    ErrorRecord e{p.find(5), p.find(46), 5, 46, "m"};
    std::ostringstream out;
    out << e;
    EXPECT_EQ(out.str(), "m in /nta/declaration at line 1 column 4 to line 3 column 1");
}
