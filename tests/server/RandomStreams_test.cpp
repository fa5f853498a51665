// Seeded random client streams: valid commands mixed with garbage, long and
// NUL-bearing lines and cut blocks. Whatever arrives, the server ends with
// status 0 or 1, in time, without a sanitizer report.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ServerProcess.h"

namespace {

// A file that cannot be opened yields an empty string, not a test failure.
std::string readModel(const char* name)
{
    std::ifstream in(std::string(TEMPEX_TESTS_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StreamMaker {
public:
    // Each model text is read once per maker and reused by every stream the maker produces.
    explicit StreamMaker(unsigned seed) : random(seed)
    {
        for (const char* name : {"server/data/simple.xml", "server/data/with_warning.xml",
                                 "server/data/with_error.xml", "server/data/undefined_initial.xml",
                                 "models/fischer_4.xml"}) {
            models.push_back(readModel(name));
        }
    }

    std::string stream()
    {
        std::string s;
        // Each stream has 1 to 12 pieces. One stream in four is then cut at a random byte,
        // possibly down to nothing, so it can end in the middle of a command.
        int pieces = pick(1, 12);
        for (int i = 0; i < pieces; ++i) {
            s += piece();
        }
        if (chance(4)) {
            s.resize(size_t(pick(0, int(s.size()))));
        }
        return s;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
    bool chance(int oneIn) { return pick(1, oneIn) == 1; }
    // items must not be empty, since pick(0, -1) would have no valid range.
    template <typename T> const T& oneOf(const std::vector<T>& items) { return items[size_t(pick(0, int(items.size()) - 1))]; }

    std::string number()
    {
        // The list mixes the int limits and values past them, the finite-bound edges 1073741822
        // and -1073741823, texts parseInteger refuses ("x", ""), and texts it reads with a leading
        // space or sign.
        static const std::vector<std::string> specials = {
            "0", "1", "-1", "2", "3", "9", "-2147483648", "2147483647", "99999999999", "-99999999999",
            "1073741822", "-1073741823", "2147483646", "x", "", " 7", "+4"};
        return chance(2) ? std::to_string(pick(-3, 12)) : oneOf(specials);
    }

    std::string garbageLine()
    {
        std::string line;
        // One line in five is 90 to 20000 bytes long; the others are at most 30.
        int n = chance(5) ? pick(90, 20000) : pick(0, 30);
        for (int i = 0; i < n; ++i) {
            int c = pick(0, 40);
            // Each byte has a 1 in 41 chance of being a NUL, a CR or a dot; otherwise it is
            // printable ASCII.
            line.push_back(c == 0 ? '\0' : c == 1 ? '\r' : c == 2 ? '.' : char(pick(32, 126)));
        }
        // One line in eight has no newline, so it runs into the next piece.
        return line + (chance(8) ? "" : "\n");
    }

    // One block in five is truncated, and one in eight gets a NUL. One in six loses its closing
    // dot line, so whatever follows is read as part of the block.
    std::string block(const std::string& text)
    {
        std::string b = text;
        if (chance(5)) {
            b.resize(size_t(pick(0, int(b.size()))));
        }
        if (chance(8)) {
            b.insert(size_t(pick(0, int(b.size()))), 1, '\0');
        }
        return b + (chance(6) ? "" : "\n.\n");
    }

    // Location lines are followed by a dot line, or by "x" one time in six. Each constraint triple
    // usually ends with a dot line. The value list loses its final dot one time in five.
    std::string state()
    {
        std::string s;
        int locations = pick(0, 5);
        for (int i = 0; i < locations; ++i) s += number() + "\n";
        s += chance(6) ? "x\n" : ".\n";
        int constraints = pick(0, 4);
        for (int i = 0; i < constraints; ++i) {
            s += number() + "\n" + number() + "\n" + number() + "\n" + (chance(8) ? "" : ".\n");
        }
        s += ".\n";
        int values = pick(0, 3);
        for (int i = 0; i < values; ++i) s += number() + "\n";
        if (!chance(5)) s += ".\n";
        return s;
    }

    std::string piece()
    {
        static const std::vector<std::string> options = {"order", "reduction", "representation", "reuse",
                                                         "trace", "extrapolation", "zoneFormat", "hashsize",
                                                         "colour"};
        static const std::vector<std::string> queries = {
            "E<> P.B", "A[] n <= 1", "E<> deadlock", "A[] not deadlock", "E[] P.A", "A<> P.B",
            "P.A --> P.B", "E<> P1.cs", "A[] x <= 3", "E<> n ==", "E<> P.B\nE<> P.A", "", "A[] P1.x - P2.x < 2",
            "E<> Q1.y > 5", "A[] forall (i : int[0,3]) n != i"};
        // Choices 8 to 11 all fall to the default, so a third of the pieces are garbage lines.
        switch (pick(0, 11)) {
        case 0:
            return "newXMLSystem2\n" + block(oneOf(models));
        case 1:
            return "newXMLSystem2\n" + block(garbageLine());
        case 2:
            return "getInitialState\n";
        case 3:
            return "getTransitions\n" + state();
        case 4:
            return "modelCheck\n" + block(oneOf(queries));
        case 5: {
            std::string s = "setOptions\n";
            int n = pick(0, 4);
            for (int i = 0; i < n; ++i) {
                // One row in six has no value. Of the rest, one in five is "T".
                s += oneOf(options) + (chance(6) ? "" : " " + (chance(5) ? std::string("T") : number())) + "\n";
            }
            return s + (chance(6) ? "" : ".\n");
        }
        case 6:
            return chance(2) ? "version\n" : "getOptionsInfo\n";
        case 7:
            // Only 1 in 20 of these pieces is quit; the others are empty lines.
            return chance(20) ? "quit\n" : "\n";
        default:
            return garbageLine();
        }
    }

    std::mt19937 random;
    std::vector<std::string> models;
};

class RandomStreams : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomStreams, EndWithStatusZeroOrOneInTime)
{
    StreamMaker maker(GetParam());
    // Each seed from 1 to 10 runs 30 streams. A failing assertion prints the stream so it can be
    // replayed.
    for (int i = 0; i < 30; ++i) {
        std::string stream = maker.stream();
        ServerRun run = runServerProcess(stream, 60.0);
        ASSERT_FALSE(run.timedOut) << "stream " << i << ":\n" << stream;
        ASSERT_EQ(sanitizerReport(run.errors), "") << "stream " << i << ":\n" << stream;
        ASSERT_EQ(run.signal, 0) << "stream " << i << ":\n" << stream;
        ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << " for stream " << i << ":\n" << stream;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomStreams, ::testing::Range(1u, 11u));

} // namespace
