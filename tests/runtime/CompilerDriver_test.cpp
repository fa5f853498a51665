/*
 * Tests how the compiler lays out a model's globals. Each test loads declarations, compiles them
 * and inspects the fixture's tables: the global table printed one row per line, the channel and
 * clock tables, the names of the integer variable rows, and the message and source span of each
 * compile error. tableLines turns the global table's stream output into a vector of lines so a
 * whole layout can be compared in one assertion.
 */
#include "CompilerFixture.h"

#include "runtime/Exceptions.h"

#include <sstream>

namespace {

class CompilerDriverTest : public CompilerFixture {
protected:
    std::vector<std::string> tableLines() {
        std::ostringstream out;
        // The table is printed through its stream operator. std::getline drops the newlines, so
        // each element is one row.
        out << *table();
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// Every global declaration in frame order, the clock t(0) first.
TEST_F(CompilerDriverTest, GlobalsGetTheirEntries) {
    load("clock x; int[0,3] v = 2; bool b = 2; const int K = 4; meta int[0,5] m = 3;"
         "urgent chan u; broadcast chan bc; int plain; int f(int n) { return n * 2; }"
         "int[0,10] w = f(3); meta bool mb = 7;");
    // u and bc get rows 6 and 7, holding channel identifiers 1 and 2. f takes rows 9 to 11: its
    // entry, the return slot and its parameter.
    const std::vector<std::string> expected = {
        "0:clock:0:t(0)",
        "1:clock:1:x",
        "2:var:0:3:2:0:v",
        "3:var:0:1:1:1:b", // a non-zero boolean starts as 1
        "4:const:4",
        "5:meta:0:5:3:0:m",
        "6:const:1",
        "7:const:2",
        "8:var:-32767:32767:0:2:plain",
        "9:const:" + std::to_string(
                         table()->get(9)->evaluate(nullptr)), // f's entry
        "10:static:-2147483648:2147483647:return",
        "11:static:-32767:32767:f.n",
        "12:var:0:10:6:3:w", // the call's result variable is gone
        "13:meta:0:1:1:1:mb",
    };
    EXPECT_EQ(expected, tableLines());
    ASSERT_EQ(2u, channelTable().size());
    EXPECT_TRUE(channelTable()[0].urgent);
    EXPECT_FALSE(channelTable()[0].broadcast);
    EXPECT_EQ("u", channelTable()[0].name);
    EXPECT_FALSE(channelTable()[1].urgent);
    EXPECT_TRUE(channelTable()[1].broadcast);
    ASSERT_EQ(2u, clockTable().size());
    EXPECT_EQ("t(0)", clockTable()[0].name);
    // x sits at offset 1, right after t(0).
    EXPECT_EQ(0, node("x")->getOffset() - 1);
    // This size of 3 is rows 9, 10 and 11.
    EXPECT_EQ(3, node("f")->size);
}

TEST_F(CompilerDriverTest, ElementsAndFieldsAreNamedInLayoutOrder) {
    // S packs a and c[2] into three words, so s[2] takes six. e has a negative length and gets
    // size 0 with no rows.
    load("typedef struct { int[0,1] a; bool c[2]; } S; S s[2]; int e[-5]; int after;");
    std::vector<std::string> names;
    for (const StateVariableInfo& row : integerVariableTable()) names.push_back(row.name);
    EXPECT_EQ((std::vector<std::string>{"s[0].a", "s[0].c[0]", "s[0].c[1]", "s[1].a", "s[1].c[0]",
                                        "s[1].c[1]", "after"}),
              names);
    EXPECT_EQ(6, node("s")->size);
    EXPECT_EQ(0, node("e")->size);
}

// Element names are cut to 254 characters, as the bounded formatting leaves
// them.
TEST_F(CompilerDriverTest, LongElementNamesAreCut) {
    // A name of 250 characters plus "[1]" is 253, within 254. A name of 253 characters plus "[0]"
    // is 256, cut to the name and "[". Row 12 is the 257-character cut[10], also cut to 254.
    const std::string fits(250, 'n');
    const std::string cut(253, 'm');
    load("int " + fits + "[2]; int " + cut + "[11];");
    const StateVariableTable& rows = integerVariableTable();
    // This is two rows for the first array plus eleven for the second.
    ASSERT_EQ(13u, rows.size());
    EXPECT_EQ(fits + "[1]", rows[1].name);
    EXPECT_EQ(cut + "[", rows[2].name);
    EXPECT_EQ(254u, rows[12].name.size());
}

TEST_F(CompilerDriverTest, ModelErrors) {
    struct Case {
        const char* declarations;
        const char* message;
        const char* where; // the global whose type (or initialiser) the span is
        bool atInitialiser;
    };
    // A null where marks an error in a local declaration, which has no global whose span could be
    // checked.
    const Case cases[] = {
        {"int[0,3] v = 5;", "$Initial_value_out_of_range", "v", false},
        {"int[0,3] v = -1;", "$Initial_value_out_of_range", "v", false},
        {"int[5,4] v;", "$Upper_bound_must_be_larger_than_lower_bound", "v", false},
        {"int a[3] = {1, 2};", "$Wrong_number_of_elements_in_array_initialiser", "a", true},
        {"int[0,10] v = 10 / 0;", "Division by zero", "v", true},
        {"void f() { int[5,4] z; }", "$Upper_bound_must_be_larger_than_lower_bound", nullptr,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declarations);
        // The model is reloaded for each case, so no error from one case carries over.
        loadModel(c.declarations);
        try {
            compiler->compile();
            ADD_FAILURE() << "no error";
        } catch (const CompileError& error) {
            EXPECT_STREQ(c.message, error.what());
            if (c.where != nullptr) {
                const KELM::symbol_t s = global(c.where);
                // atInitialiser picks which span the error must carry: the initialiser's for array
                // count and division errors, else the declared type's.
                const KELM::position_t span =
                    c.atInitialiser
                        ? static_cast<KELM::VariableRecord*>(s.getData())->initialiser.getPosition()
                        : s.getType().getPosition();
                EXPECT_EQ(span.start, error.getPosition().first);
                EXPECT_EQ(span.end, error.getPosition().second);
            }
        }
    }
}

} // namespace
