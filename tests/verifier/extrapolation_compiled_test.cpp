// The clock resets of compiled edges, as the local extrapolation tables and
// the active-clock sets read them: a clock that only some evaluations of an
// update assign must not stop the bounds carried back over the edge, or it
// is abstracted or freed before it is consulted.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/TimedAutomataSystem.h"
#include "parser/SystemLoader.h"
#include "runtime/ChannelTable.h"
#include "runtime/ClockTable.h"
#include "runtime/Compiler.h"
#include "runtime/Edge.h"
#include "runtime/Location.h"
#include "runtime/Process.h"
#include "runtime/StateVariableTable.h"
#include "runtime/System.h"
#include "verifier/ActiveClockReductionFilter.h"
#include "verifier/LULocalExtrapolationFilter.h"
#include "verifier/LocalExtrapolationFilter.h"

namespace {

// Marks a clock with no bound.
constexpr int32_t NONE = ExtrapolationInfo::minusInfinity;

/// One process: A (initial) goes to B, whose invariant bounds every clock,
/// with the given update.
std::string document(const std::string& update) {
    // B's invariant gives x, y and z the bounds 5, 7 and 3; the bool b lets an update assign a
    // clock on one branch only.
    return "<nta><declaration><![CDATA[clock x, y, z; bool b;]]></declaration><template><name>P</name>"
           "<location id=\"a\"><name>A</name></location><location id=\"b\"><name>B</name>"
           "<label kind=\"invariant\"><![CDATA[x <= 5 && y <= 7 && z <= 3]]></label></location>"
           "<init ref=\"a\"/><transition><source ref=\"a\"/><target ref=\"b\"/>"
           "<label kind=\"assignment\"><![CDATA[" +
           update + "]]></label></transition></template><system>system P;</system></nta>";
}

struct Compiled {
    std::unique_ptr<KELM::TimedAutomataSystem> model;
    Ref<Compiler> compiler;
    Ref<System> system;
    std::map<std::string, int> clocks;

    // The clock, channel and variable tables are global and are cleared before each load, so every
    // case starts from an empty model; clock names are read from the clock table only after
    // compile.
    explicit Compiled(const std::string& text) : model(std::make_unique<KELM::TimedAutomataSystem>()) {
        clearClocks();
        clearChannels();
        integerVariableTable().clear();
        metaVariableTable().clear();
        KELM::loadXmlSystemBuffer(text.c_str(), model.get(), true);
        for (const auto& e : model->getErrors()) ADD_FAILURE() << e.message;
        compiler = new Compiler(model.get());
        system = compiler->compile();
        for (const ClockInfo& c : clockTable()) clocks[c.name] = c.index;
    }
    // Linear search over process 0's locations; an unknown name reports a failure and answers 0.
    int location(const char* name) const {
        for (Location* l : system->getProcess(0)->getLocations())
            if (l->getName() == name) return l->getGlobalIndex();
        ADD_FAILURE() << "no location " << name;
        return 0;
    }
};

TEST(ExtrapolationCompiledTest, OnlyClocksAssignedInEveryEvaluationStopTheBounds) {
    struct Case {
        const char* update;
        std::set<std::string> resets;
    };
    const Case cases[] = {
        {"b ? x = 0 : y = 0, z = 0", {"z"}},
        {"b ? (x = 0) : (y = 0), z = 0", {"z"}},
        {"b ? (x = 0) : (x = 0), z = 0", {"x", "z"}},
        {"x = 0, z = 0", {"x", "z"}},
    };
    // The bounds of B's invariant, which A receives back over the edge unless the edge assigns the
    // clock.
    const std::map<std::string, int32_t> bounds = {{"x", 5}, {"y", 7}, {"z", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.update);
        Compiled compiled(document(c.update));
        ASSERT_TRUE(compiled.system.get() != nullptr);
        std::set<int> resets;
        for (const std::string& name : c.resets) resets.insert(compiled.clocks.at(name));
        ASSERT_EQ(compiled.system->getProcess(0)->getEdges().size(), 1u);
        // Only clocks assigned on every path of the update count as resets: in the first case x
        // and y each depend on b, so only z is reset.
        EXPECT_EQ(compiled.system->getProcess(0)->getEdges()[0]->getClockResets(), resets);

        LocalExtrapolationFilter local;
        local.setProperty(verifier::SYSTEM, compiled.system.get());
        local.init();
        LULocalExtrapolationFilter lowerUpper;
        lowerUpper.setProperty(verifier::SYSTEM, compiled.system.get());
        lowerUpper.init();
        ActiveClockReductionFilter active;
        active.setProperty(verifier::SYSTEM, compiled.system.get());
        active.init();

        // In A, each clock's bound is B's unless the edge assigns it.
        const int a = compiled.location("A");
        size_t count = 0;
        // boundsOf lists only the bounded clocks, together with their count; a clock missing from
        // the list is taken as NONE.
        const LULocalExtrapolationFilter::Bound* list = lowerUpper.boundsOf(a, count);
        std::map<int, int32_t> upper;
        for (size_t k = 0; k < count; ++k) upper[list[k].clock] = list[k].upper;
        for (const auto& [name, bound] : bounds) {
            SCOPED_TRACE(name);
            const int k = compiled.clocks.at(name);
            const bool stopped = c.resets.count(name) != 0;
            // For example, in the first case x keeps 5 and y keeps 7 in A's local and upper tables
            // and both stay active, while z gets NONE and is inactive; B always keeps its own
            // bounds.
            EXPECT_EQ(local.boundsOf(a)[k], stopped ? NONE : bound);
            EXPECT_EQ(upper.count(k) == 0 ? NONE : upper[k], stopped ? NONE : bound);
            EXPECT_EQ(active.isActive(a, k), !stopped);
            EXPECT_EQ(local.boundsOf(compiled.location("B"))[k], bound);
        }
    }
}

} // namespace
