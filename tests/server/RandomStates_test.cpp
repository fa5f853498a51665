// Seeded random client states over a few models: well-formed states whose
// bounds lie anywhere in the finite range, most of them near the limits of
// the zone arithmetic. Every reply is records or "Bad constraint", and no
// record holds an empty zone or a bound outside the finite range. A bound
// refused while the state is read leaves the rest of the state to be read
// as commands: a version request after each state marks its end.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ServerProcess.h"
#include "StateReplies.h"

namespace {

struct Model {
    const char* file;
    /// The location count of each process.
    std::vector<int> locations;
    /// The value lines of a state.
    std::vector<std::string> values;
};

const std::vector<Model>& models()
{
    static const std::vector<Model> all = {
        {"server/data/two_clocks.xml", {2}, {}},
        {"server/data/two_clocks_large.xml", {2}, {}},
        {"server/data/differences.xml", {1}, {}},
        {"server/data/urgent.xml", {2}, {}},
        {"models/fischer_4.xml", {4, 4, 4, 4}, {"0"}},
    };
    return all;
}

std::string readTestFile(const std::string& name)
{
    std::ifstream in(std::string(TEMPEX_TESTS_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StateMaker {
public:
    explicit StateMaker(unsigned seed) : random(seed) {}

    TextState state(const Model& model, int64_t dim)
    {
        TextState s;
        for (int count : model.locations) s.locations.push_back(std::to_string(pick(0, count - 1)));
        for (int n = pick(1, 4); n > 0; --n) {
            TextConstraint c;
            c.i = pick(0, int(dim) - 1);
            c.j = (c.i + pick(1, int(dim) - 1)) % dim;
            c.written = (2 * value() + pick(0, 1)) ^ 1;
            s.constraints.push_back(c);
        }
        s.values = model.values;
        return s;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    /// A bound value of the finite range, -(2^30 - 1) to 2^30 - 2.
    int64_t value()
    {
        constexpr int64_t limit = int64_t(1) << 29;
        const int64_t sign = pick(0, 1) == 0 ? 1 : -1;
        int64_t v = 0;
        switch (pick(0, 7)) {
        case 0: v = pick(-10, 10); break;
        case 1: v = sign * (limit - pick(-8, 8)); break;
        case 2: v = sign * (limit / pick(2, 8) + pick(-5, 5)); break;
        case 3: v = sign * (1073741822 - pick(0, 20)); break;
        case 4: v = sign * pick(0, 1073741822); break;
        case 5: v = sign * (500000000 + pick(-10, 40000000)); break;
        case 6: v = sign * (limit - 500000000 + pick(-10, 10)); break;
        default: v = pick(-100000, 100000); break;
        }
        return std::max<int64_t>(-1073741823, std::min<int64_t>(1073741822, v));
    }

    std::mt19937 random;
};

class RandomStates : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomStates, AreAnsweredWithRecordsOrBadConstraintAndNoEmptyZone)
{
    StateMaker maker(GetParam());
    for (const Model& model : models()) {
        SCOPED_TRACE(model.file);
        const std::string load = "newXMLSystem2\n" + readTestFile(model.file) + ".\n";
        ServerRun probe = runServerProcess(load, 60.0);
        ReplyReader probeReader(probe.output);
        const int64_t dim = int64_t(probeReader.loaded());

        std::vector<TextState> states;
        std::string request = load;
        for (int k = 0; k < 100; ++k) {
            states.push_back(maker.state(model, dim));
            request += states.back().request() + "version\n";
        }
        ServerRun run = runServerProcess(request, 120.0);
        ASSERT_FALSE(run.timedOut);
        ASSERT_EQ(sanitizerReport(run.errors), "");
        ASSERT_EQ(run.signal, 0);
        ASSERT_EQ(run.status, 0);
        ReplyReader reader(run.output);
        reader.loaded();
        for (const TextState& sent : states) {
            TransitionsReply reply = reader.transitions();
            while (reader.rest().rfind("ok\nTEMPEX ", 0) != 0) {
                TransitionsReply line = reader.transitions();
                ASSERT_TRUE(reply.error && line.error && line.message.find(": Unknown command") != std::string::npos)
                    << "a reply after the reply for the state\n" << sent.text();
            }
            reader.banner();
            if (reply.error) {
                EXPECT_EQ(reply.message, "Bad constraint") << "for the state\n" << sent.text();
                continue;
            }
            for (const TransitionRecord& r : reply.records) {
                for (const TextState* s : r.states()) {
                    EXPECT_FALSE(isEmptyZone(*s)) << "a record " << r.kind << " for the state\n" << sent.text();
                    EXPECT_TRUE(hasFiniteRawsOnly(*s)) << "a record " << r.kind << " for the state\n"
                                                       << sent.text();
                }
            }
        }
        EXPECT_TRUE(reader.atEnd());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomStates, ::testing::Range(1u, 6u));

} // namespace
