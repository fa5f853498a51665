/*
 * Checks what the compiler records about scalar sets once a model is loaded through the fixture. A
 * model without scalar sets leaves the record empty. Arrays indexed by a set give each of its
 * values its own integer slots and clocks. Lookup ties types to one entry by label and size.
 * Ranges can also be filled by hand through begin, push, add, pop and end calls.
 */
#include "CompilerFixture.h"

#include "runtime/ScalarsetInfoBuilder.h"

#include <string>
#include <vector>

using KELM::expression_t;
using KELM::type_t;

namespace {

// Joins with commas and no spaces, so an empty vector gives "" and a single value gives just that
// number.
std::string join(const std::vector<int>& values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
}

// An unlabelled range 0 to size-1 over the scalar primitive, so size 3 gives 0..2; callers add a
// label to make it a named set.
type_t scalarType(int size) {
    return type_t::createRange(type_t::createPrimitive(KELM::SCALAR), expression_t::createConstant(0),
                               expression_t::createConstant(size - 1));
}

} // namespace

class ScalarsetInfoBuilderTest : public CompilerFixture {
protected:
    ScalarsetInfoBuilder& builder() { return *compiler->getScalarsetInfo(); }
};

TEST_F(ScalarsetInfoBuilderTest, ModelWithoutScalarSetsRecordsNothing) {
    load("int a[3][2]; int[0,4] b[2]; clock x[2];");
    EXPECT_TRUE(builder().isEmpty());
    EXPECT_FALSE(compiler->hasScalarsets());
}

// pad takes integer 0, a 1-3, x 4, b 5-10 and c 11-16.
TEST_F(ScalarsetInfoBuilderTest, ArraysOverAScalarSetGiveEachValueItsSlots) {
    load("typedef scalar[3] id; int pad; int a[id]; id x; int b[id][2]; int c[2][id]; clock t[id];");
    ASSERT_EQ(1u, builder().sets.size());
    const ScalarsetInfo& set = builder().sets.front();
    EXPECT_EQ(3, set.size);
    // x has type id itself, so its slot 4 lands in the set's data rather than in any element. For
    // k = 1, b[id][2] gives 5+2k, 6+2k = 7,8 and c[2][id] gives 11+k, 14+k = 12,15.
    EXPECT_EQ("4", join(set.data));
    EXPECT_EQ("", join(set.metadata));
    ASSERT_EQ(3u, set.elements.size());
    const char* variables[] = {"1,5,6,11,14", "2,7,8,12,15", "3,9,10,13,16"};
    for (int k = 0; k < 3; ++k) {
        const ScalarsetElement& element = set.elements[k];
        EXPECT_EQ(k, element.element);
        EXPECT_EQ(variables[k], join(element.variables)) << k;
        // The clock array t[id] gives each value exactly one clock; only their order is compared
        // below.
        EXPECT_EQ(1u, element.clocks.size()) << k;
        EXPECT_EQ("", join(element.locations)) << k;
    }
    EXPECT_LT(set.elements[0].clocks[0], set.elements[1].clocks[0]);
}

// Sets match by name and size; unnamed sets never match.
TEST_F(ScalarsetInfoBuilderTest, LookupMatchesNamedSetsOfEqualSize) {
    load("int v;");
    const type_t three = scalarType(3).createLabel("id");
    ScalarsetInfo* first = builder().lookup(three);
    const struct {
        type_t type;
        bool same;
    } cases[] = {
        {three, true},
        {scalarType(3).createLabel("id"), true},
        {scalarType(3).createLabel("id").createPrefix(KELM::CONSTANT), true},
        {scalarType(4).createLabel("id"), false},
        {scalarType(3).createLabel("other"), false},
        {scalarType(3), false},
    };
    for (const auto& c : cases) {
        ScalarsetInfo* found = builder().lookup(c.type);
        EXPECT_EQ(c.same, found == first) << c.type.toString();
        // lookup is dereferenced for every case, so it must yield an entry even for unmatched
        // types, sized to the type.
        EXPECT_EQ(static_cast<int>(found->elements.size()), found->size);
    }
    // A value of the larger namesake lands inside its own entry.
    const type_t four = scalarType(4).createLabel("id");
    // Value 3 exists only in the size-4 namesake, so slot 9 must go to that entry, while the
    // size-3 entry keeps its size.
    builder().beginRange(four);
    builder().pushElement(3);
    builder().addVariable(type_t::createPrimitive(KELM::INT), 9);
    builder().popElement();
    builder().endRange();
    EXPECT_EQ("9", join(builder().lookup(four)->elements[3].variables));
    EXPECT_EQ(3, first->size);
}
