// setOptions row by row: the stored values and whether the current model
// checker is dropped (its replies show neither, so this runs in process).

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "model/TimedAutomataSystem.h"
#include "parser/SystemLoader.h"
#include "server/Commands.h"
#include "server/ProtocolError.h"
#include "server/ServerState.h"
#include "verifier/ModelChecker.h"

namespace {

// Before each test, currentSystem holds simple.xml compiled. After each test, TearDown drops the
// model checker, frees the system and resets serverOptions. All three are server globals, so
// without this reset one test's options or checker would carry into the next.
class SetOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ifstream in(std::string(TEMPEX_TESTS_DIR) + "/server/data/simple.xml");
        std::ostringstream text;
        text << in.rdbuf();
        currentSystem = new KELM::TimedAutomataSystem();
        KELM::loadXmlSystemBuffer(text.str().c_str(), currentSystem, true);
        // The tests need a model that compiles, and a fatal failure in SetUp ends the test before
        // its body runs.
        ASSERT_FALSE(currentSystem->hasErrors());
    }

    void TearDown() override
    {
        dropModelChecker();
        delete currentSystem;
        currentSystem = nullptr;
        serverOptions = ServerOptions();
    }

    /// Runs setOptions on the lines (and a dot line) with a fresh model
    /// checker; answers whether the model checker was dropped.
    bool dropsModelChecker(const std::string& lines)
    {
        // A checker is built before every call. If currentModelChecker is null afterwards,
        // setOptions must have dropped it.
        ensureModelChecker();
        std::string input = lines + "\n.\n";
        // fmemopen hands setOptions a FILE over the string. The reply written to out is thrown
        // away because it shows neither the options nor the drop.
        std::FILE* in = fmemopen(input.data(), input.size(), "r");
        std::ostringstream out;
        // The stream is closed on both paths. The exception is rethrown so that EXPECT_THROW in
        // the callers still sees the ProtocolError.
        try {
            setOptions(in, out);
        } catch (...) {
            std::fclose(in);
            throw;
        }
        std::fclose(in);
        return !currentModelChecker;
    }
};

TEST_F(SetOptions, EachRowStoresAndDropsOnlyWhatItChanges)
{
    struct Case {
        const char* line;
        bool dropped;
        // A member pointer to the int option that the row is checked against.
        int ServerOptions::*field;
        int value;
    };
    // Some rows store nothing and keep the checker: a value equal to the default, an out-of-range
    // value (order 7, order -5, extrapolation 5, hashsize 4, a hashsize past int) and an unknown
    // name (colour). trace 2 and trace 3 are checked through criterion, which they set to 3 and 1.
    const Case cases[] = {
        {"order 0", false, &ServerOptions::order, 0},
        {"order 7", false, &ServerOptions::order, 0},
        {"order 2", true, &ServerOptions::order, 2},
        {"order -5", false, &ServerOptions::order, 0},
        {"reduction 1", false, &ServerOptions::reduction, 1},
        {"reduction 2", true, &ServerOptions::reduction, 2},
        {"representation 1", false, &ServerOptions::representation, 1},
        {"representation 0", true, &ServerOptions::representation, 0},
        {"representation 9", true, &ServerOptions::representation, 9},
        {"trace 0", false, &ServerOptions::traceKind, 0},
        {"trace 1", true, &ServerOptions::traceKind, 1},
        {"trace 2", true, &ServerOptions::criterion, 3},
        {"trace 3", true, &ServerOptions::criterion, 1},
        {"extrapolation 0", false, &ServerOptions::extrapolation, 0},
        {"extrapolation 5", false, &ServerOptions::extrapolation, 0},
        {"extrapolation 3", true, &ServerOptions::extrapolation, 3},
        {"zoneFormat 1", false, &ServerOptions::zoneFormat, 1},
        {"zoneFormat 0", true, &ServerOptions::zoneFormat, 0},
        {"hashsize 27", true, &ServerOptions::hashsize, 27},
        {"hashsize 5", true, &ServerOptions::hashsize, 5},
        {"hashsize 4", false, &ServerOptions::hashsize, 27},
        {"hashsize 99999999999", false, &ServerOptions::hashsize, 27},
        {"colour 3", false, &ServerOptions::order, 0},
    };
    for (const Case& c : cases) {
        // Resetting before each row makes every row start from the defaults rather than from the
        // previous row's result.
        serverOptions = ServerOptions();
        EXPECT_EQ(dropsModelChecker(c.line), c.dropped) << c.line;
        EXPECT_EQ(serverOptions.*c.field, c.value) << c.line;
    }
}

// serverOptions is not reset between these calls, so each row is judged against the one before.
// False keeps the checker. True turns reuse on and drops it. 1 leaves it on and keeps the checker.
// 0 turns it off and drops it.
TEST_F(SetOptions, ReuseIsJudgedByTheFirstCharacter)
{
    EXPECT_FALSE(dropsModelChecker("reuse False"));
    EXPECT_TRUE(dropsModelChecker("reuse True"));
    EXPECT_TRUE(serverOptions.reuse);
    EXPECT_FALSE(dropsModelChecker("reuse 1"));
    EXPECT_TRUE(dropsModelChecker("reuse 0"));
    EXPECT_FALSE(serverOptions.reuse);
}

TEST_F(SetOptions, AFailingRowKeepsTheModelCheckerAndTheRowsBeforeIt)
{
    // The rows are applied in order. order 1 is stored before reduction 5 throws, and it stays
    // stored.
    EXPECT_THROW(dropsModelChecker("order 1\nreduction 5"), ProtocolError);
    EXPECT_EQ(serverOptions.order, 1);
    ensureModelChecker();
    // zoneFormat accepts 0 and 1 in the table; 2 throws, and the checker built just before
    // survives.
    EXPECT_THROW(dropsModelChecker("zoneFormat 2"), ProtocolError);
    EXPECT_TRUE(currentModelChecker);
}

} // namespace
