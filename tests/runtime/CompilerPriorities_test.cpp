// The channel-priority matrix compiled from the model's declarations.

#include "CompilerFixture.h"

#include "runtime/Exceptions.h"
#include "runtime/Process.h"
#include "runtime/System.h"

namespace {

class CompilerPriorityTest : public CompilerFixture {
protected:
    Ref<System> system;

    void TearDown() override { Compiler::setForceFullPriorityOrder(false); }

    /// Compiles a model with the channels a, b, c, d (identifiers 1-4) and
    /// the given declarations after them.
    void compileWith(const std::string& priorities, const std::string& systemLine = "system P;") {
        const std::string document =
            "<nta><declaration><![CDATA[chan a, b, c, d;" + priorities +
            "]]></declaration><template><name>P</name><location id=\"l\"><name>L</name></location>"
            "<init ref=\"l\"/></template><template><name>Q</name><location id=\"m\"><name>M"
            "</name></location><init ref=\"m\"/></template><system><![CDATA[" +
            systemLine + "]]></system></nta>";
        loadDocument(document, priorities);
        system = compiler->compile();
    }

    /// "h>l" for every set bit, in row order.
    std::string relations() const {
        std::string out;
        const int width = static_cast<int>(system->getPriorityWidth());
        for (int h = 0; h < width; ++h)
            for (int l = 0; l < width; ++l)
                if (system->hasHigherPriority(h, l)) out += std::to_string(h) + ">" + std::to_string(l) + " ";
        return out;
    }
};

TEST_F(CompilerPriorityTest, Matrix) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"chan priority a, b < c;", "3>1 3>2 "},
        // Unnamed channels take the default level's place.
        {"chan priority a < default < c;", "0>1 3>0 3>1 3>2 3>4 2>1 4>1 "},
        // Two declarations are fine without the full order.
        {"chan priority a < b; chan priority c < d;", "2>1 4>3 "},
    };
    for (const auto& c : cases) {
        compileWith(c.first);
        EXPECT_TRUE(system->hasChannelPriorities()) << c.first;
        std::string got = relations();
        // Compare as sets of relations.
        auto split = [](const std::string& s) {
            std::set<std::string> out;
            std::istringstream in(s);
            for (std::string w; in >> w;) out.insert(w);
            return out;
        };
        EXPECT_EQ(split(c.second), split(got)) << c.first;
    }
}

TEST_F(CompilerPriorityTest, Faults) {
    try {
        compileWith("chan priority a < b; chan priority b < a;");
        ADD_FAILURE() << "compiled";
    } catch (const CompileError& e) {
        EXPECT_STREQ("$Inconsistent_priorities_for_channels 1 $and 1", e.what());
        EXPECT_EQ(std::make_pair(0, -1), e.getPosition());
    }
    Compiler::setForceFullPriorityOrder(true);
    try {
        compileWith("chan priority a < b; chan priority c < d;");
        ADD_FAILURE() << "compiled";
    } catch (const CompileError& e) {
        EXPECT_STREQ("$Priority_declaration_must_be_on_single_line", e.what());
        EXPECT_EQ(std::make_pair(0, -1), e.getPosition());
    }
}

// Under the full order a declaration without "default" puts the default
// level directly below its first expression.
TEST_F(CompilerPriorityTest, FullOrderPlacesTheDefaultLevel) {
    Compiler::setForceFullPriorityOrder(true);
    compileWith("chan priority a < b;");
    EXPECT_TRUE(system->isPriorityOrderTotal());
    // b > a > default, and c and d share the default level.
    EXPECT_TRUE(system->hasHigherPriority(1, 0));
    EXPECT_TRUE(system->hasHigherPriority(2, 1));
    EXPECT_TRUE(system->hasHigherPriority(1, 3));
    EXPECT_TRUE(system->hasHigherPriority(2, 4));
    EXPECT_FALSE(system->hasHigherPriority(3, 4));
    EXPECT_FALSE(system->hasHigherPriority(4, 3));
}

// The default level goes below every channel of the lowest level, those
// after a "," too, so that the order is total (and no internal error).
TEST_F(CompilerPriorityTest, FullOrderPlacesTheDefaultLevelBelowAWholeLevel) {
    Compiler::setForceFullPriorityOrder(true);
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"chan priority a, b;", "1>0 2>0 1>3 1>4 2>3 2>4"},
        {"chan priority a, b < c;", "1>0 2>0 3>0 3>1 3>2 1>4 2>4 3>4"},
        {"chan priority b < a, c;", "2>0 1>0 3>0 1>2 3>2 2>4 1>4 3>4"},
    };
    for (const auto& c : cases) {
        compileWith(c.first);
        EXPECT_TRUE(system->isPriorityOrderTotal()) << c.first;
        std::set<std::string> want, got;
        std::istringstream wanted(c.second), found(relations());
        for (std::string w; wanted >> w;) want.insert(w);
        for (std::string w; found >> w;) got.insert(w);
        EXPECT_EQ(want, got) << c.first;
    }
}

// Process priorities alone switch the priority step on (the priority
// filter enforces them), with an empty matrix; also under the full order.
TEST_F(CompilerPriorityTest, ProcessPrioritiesAlone) {
    for (bool full : {false, true}) {
        Compiler::setForceFullPriorityOrder(full);
        compileWith("", "system P < Q;");
        EXPECT_TRUE(system->hasChannelPriorities());
        EXPECT_EQ("", relations());
        EXPECT_EQ(0, system->getProcess(0)->getPriority());
        EXPECT_EQ(1, system->getProcess(1)->getPriority());
    }
    compileWith("", "system P, Q;");
    EXPECT_FALSE(system->hasChannelPriorities());
}

} // namespace
