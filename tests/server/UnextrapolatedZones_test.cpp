// Zones that nothing extrapolates, on a loop that adds 100000000 to y - x
// each round: the searches without extrapolation of every query kind, the
// hidden clock of the fastest trace and the replay of a trace. With few
// rounds every bound fits and the answer is the full one: two rounds, or one
// for the fastest trace, whose hidden clock keeps the time of y and is
// counted as well. With twelve, the bounds would pass 2^30, where the zone
// arithmetic wraps; the server stops at the first round whose zone the clock
// range refuses, ends a search with the error reply and a trace with the
// error in place of its rest, and goes on with the model loaded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerProcess.h"
#include "StateReplies.h"

namespace {

const char* const rangeMessage =
    "Clock bounds outgrow the zone encoding: a zone that is not extrapolated has bounds that, counted with the "
    "clocks' constants, sum to 536870912 or more";

/// P stays in A (invariant x <= 100000000) and takes the loop with guard
/// x == 100000000 && n < rounds and update x = 0, n = n + 1.
std::string growingModel(int rounds)
{
    const std::string r = std::to_string(rounds);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nta>\n<declaration>clock x, y;\nint[0," + r +
           "] n = 0;</declaration>\n<template>\n<name>P</name>\n"
           "<location id=\"a\"><name>A</name><label kind=\"invariant\">x &lt;= 100000000</label></location>\n"
           "<init ref=\"a\"/>\n<transition><source ref=\"a\"/><target ref=\"a\"/>"
           "<label kind=\"guard\">x == 100000000 &amp;&amp; n &lt; " + r +
           "</label><label kind=\"assignment\">x = 0, n = n + 1</label></transition>\n"
           "</template>\n<system>system P;</system>\n</nta>\n";
}

struct Growth {
    const char* name;
    const char* options;
    /// The query; R stands for the number of rounds.
    const char* query;
    /// The rounds that fit, and the verdict with as many.
    int rounds;
    char verdict;
    /// The states of the trace with those rounds (0 for none); with twelve, a
    /// replayed trace keeps as many.
    size_t traceStates;
    /// With twelve rounds the search is exact (it extrapolates) and only
    /// the replay of its trace stops.
    bool onlyTheTraceStops;
};

void PrintTo(const Growth& g, std::ostream* out) { *out << g.name; }

const Growth growths[] = {
    {"invariant_without_extrapolation", "extrapolation 1", "A[] y - x >= 0", 2, 'T', 0, false},
    {"reachability_without_extrapolation", "extrapolation 1", "E<> n == R", 2, 'T', 0, false},
    {"deadlock_without_extrapolation", "extrapolation 1", "A[] not deadlock", 2, 'F', 0, false},
    {"leads_to_without_extrapolation", "extrapolation 1", "P.A --> n == R", 2, 'T', 0, false},
    {"convex_always_without_extrapolation", "extrapolation 1", "E[] y - x >= 0", 2, 'T', 0, false},
    {"non_convex_always_without_extrapolation", "extrapolation 1", "E[] (n < R or y - x <= 5)", 2, 'F', 0, false},
    {"eventually_without_extrapolation", "extrapolation 1", "A<> n == R", 2, 'T', 0, false},
    {"fastest_trace", "trace 3", "E<> n == R", 1, 'T', 2, false},
    {"some_trace", "trace 1", "E<> n == R", 2, 'T', 3, true},
};

std::string withRounds(std::string query, int rounds)
{
    for (size_t at = query.find('R'); at != std::string::npos; at = query.find('R', at)) {
        query.replace(at, 1, std::to_string(rounds));
    }
    return query;
}

class GrowingBounds : public ::testing::TestWithParam<Growth> {};

TEST_P(GrowingBounds, AnswerWhileTheyFitAndEndWithTheErrorPastTheRange)
{
    const Growth& g = GetParam();
    for (int rounds : {g.rounds, 12}) {
        SCOPED_TRACE(std::to_string(rounds) + " rounds");
        // A query of one round after it shows the server going on with the
        // model loaded.
        const std::string request = "setOptions\n" + std::string(g.options) + "\n.\nnewXMLSystem2\n" +
                                    growingModel(rounds) + ".\nmodelCheck\n" + withRounds(g.query, rounds) +
                                    "\n.\nmodelCheck\nE<> n == 1\n.\n";
        ServerRun run = runServerProcess(request, 120.0);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(sanitizerReport(run.errors), "");
        EXPECT_EQ(run.status, 0);
        ReplyReader reader(run.output);
        reader.done();
        reader.loaded();
        std::vector<TextState> trace;
        std::string error;
        const char verdict = reader.verdict(trace, &error);
        if (rounds == g.rounds) {
            EXPECT_EQ(verdict, g.verdict);
            EXPECT_EQ(error, "");
            EXPECT_EQ(trace.size(), g.traceStates);
        } else if (g.onlyTheTraceStops) {
            EXPECT_EQ(verdict, g.verdict);
            EXPECT_EQ(error, rangeMessage);
            EXPECT_EQ(trace.size(), g.traceStates);
        } else {
            EXPECT_EQ(verdict, '!');
            EXPECT_EQ(error, rangeMessage);
        }
        for (const TextState& s : trace) {
            EXPECT_TRUE(hasFiniteRawsOnly(s));
            EXPECT_FALSE(isEmptyZone(s));
        }
        EXPECT_EQ(reader.verdict(trace), 'T');
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GrowingBounds, ::testing::ValuesIn(growths),
                         [](const ::testing::TestParamInfo<Growth>& info) { return std::string(info.param.name); });

} // namespace
