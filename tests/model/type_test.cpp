/*
 * Tests type_t, a handle onto shared type nodes. Types are built from primitives by wrapping them
 * in prefixes (const, urgent, meta, broadcast, committed), in the ref and label wrappers, and in
 * ranges, arrays, records, functions and instance types. Equality is node identity, so two types
 * made separately differ even when they have the same shape. Queries such as is, strip, stripArray
 * and the record accessors look through prefixes and wrappers to different depths, while rename
 * and subst build new nodes and leave their input as it was. The file also fixes the printed form
 * and what TypeException reports.
 */
#include "model/type.h"

#include "model/TypeException.h"
#include "model/expression.h"
#include "model/symbols.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace KELM;

namespace {

// Each call makes a new node, so two prim(INT) results never compare equal.
type_t prim(kind_t kind) { return type_t::createPrimitive(kind); }

// Builds an INT range with constant bounds; for example, intRange(0, 2) prints as (range (int) "0"
// "2").
type_t intRange(int32_t lower, int32_t upper) {
    return type_t::createRange(prim(INT), expression_t::createConstant(lower),
                               expression_t::createConstant(upper));
}

} // namespace

TEST(TypeTest, NullHandleIsUnknown) {
    type_t t;
    EXPECT_EQ(t.getKind(), UNKNOWN);
    EXPECT_TRUE(t.isUnknown());
    EXPECT_TRUE(t.is(UNKNOWN));
    EXPECT_FALSE(t.is(INT));
    EXPECT_FALSE(t.isPrefix());
    EXPECT_FALSE(t.isFormula());
    // A null handle has no children.
    EXPECT_EQ(t.getSize(), 0u);
    EXPECT_EQ(t.strip(), type_t());
    EXPECT_EQ(t.stripArray(), type_t());
    EXPECT_EQ(t.toString(), "unknown");
    EXPECT_TRUE(prim(UNKNOWN).isUnknown());
    // A created UNKNOWN primitive is a real node, so it differs from the null handle even though
    // both report unknown.
    EXPECT_FALSE(prim(UNKNOWN) == type_t());
}

TEST(TypeTest, HandlesCompareByNodeIdentity) {
    type_t a = prim(INT);
    type_t b = prim(INT);
    type_t copy = a;
    EXPECT_EQ(a, copy);
    // Two INT primitives made separately are distinct nodes, and the ordering between them is
    // still strict.
    EXPECT_NE(a, b);
    EXPECT_NE(a < b, b < a);
    copy = b;
    EXPECT_EQ(copy, b);
    const type_t& alias = copy;
    copy = alias; // self-assignment keeps the node
    EXPECT_EQ(copy.toString(), "(int)");
}

TEST(TypeTest, SharedNodeSurvivesReleaseOfOneOwner) {
    type_t element = prim(CLOCK);
    type_t first = element.createArray(intRange(0, 3));
    type_t second = element.createArray(intRange(0, 7));
    element = type_t();
    first = type_t(); // releases its children, but not the shared clock node
    // second still owns the clock node through its own array, so its element prints intact.
    EXPECT_EQ(second[0].toString(), "(clock)");
    EXPECT_EQ(second.stripArray().getKind(), CLOCK);

    // A handle assigned from a child of its own node.
    type_t t = prim(INT).createPrefix(CONSTANT);
    // The int child must stay valid after t lets go of the CONSTANT node that held it.
    t = t[0];
    EXPECT_EQ(t.toString(), "(int)");
}

TEST(TypeTest, IsLooksThroughPrefixesRangesAndWrappers) {
    type_t range = intRange(0, 5);
    type_t constRange = range.createPrefix(CONSTANT);
    EXPECT_EQ(constRange.getKind(), CONSTANT);
    EXPECT_TRUE(constRange.isPrefix());
    // is() answers true for the node's own kind and for each kind met going down through prefixes
    // and ranges.
    EXPECT_TRUE(constRange.is(CONSTANT));
    EXPECT_TRUE(constRange.is(RANGE));
    EXPECT_TRUE(constRange.is(INT));
    EXPECT_TRUE(constRange.isIntegral());
    // strip removes the prefix and the range and reaches the INT base, which is stored as the
    // range's child 0.
    EXPECT_EQ(constRange.strip(), range[0]);

    type_t wrapped = constRange.createLabel("T").createPrefix(REF);
    EXPECT_TRUE(wrapped.is(INT));
    EXPECT_TRUE(wrapped.is(LABEL));
    EXPECT_FALSE(wrapped.isPrefix()); // REF is a wrapper, not a prefix
    // strip passes through REF, the label, CONSTANT and the range, down to the same base.
    EXPECT_EQ(wrapped.strip(), range[0]);

    type_t array = prim(INT).createArray(intRange(0, 2));
    // is() does not look into an array's element type.
    EXPECT_FALSE(array.is(INT));
    EXPECT_FALSE(array.isIntegral());
    EXPECT_TRUE(array.createPrefix(META).is(ARRAY));
    // With no prefix or wrapper on top, strip returns the array itself.
    EXPECT_EQ(array.strip(), array);
    type_t matrix = array.createArray(intRange(0, 1)).createPrefix(CONSTANT);
    // stripArray passes the prefix and both array levels, ending at the inner array's INT element.
    EXPECT_EQ(matrix.stripArray(), array[0]);
    EXPECT_FALSE(prim(RATE).isPrefix());
    // Neither a rate nor a function counts as a prefix.
    EXPECT_FALSE(prim(FUNCTION).isPrefix());
}

TEST(TypeTest, PredicateChain) {
    struct Case {
        kind_t kind;
        bool integral, invariant, guard, constraint, formula;
    };
    // Each row reads as a chain: integral implies invariant, which implies guard, then constraint,
    // then formula, and each kind enters the chain at one point. RATE_INVARIANT, CLOCK and DIFF
    // are outside the chain.
    const Case cases[] = {
        {INT, true, true, true, true, true},
        {BOOL, true, true, true, true, true},
        {INVARIANT, false, true, true, true, true},
        {GUARD, false, false, true, true, true},
        {CONSTRAINT, false, false, false, true, true},
        {FORMULA, false, false, false, false, true},
        {RATE_INVARIANT, false, false, false, false, false},
        {CLOCK, false, false, false, false, false},
        {DIFF, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // A prefix must not change the answers.
        for (type_t t : {prim(c.kind), prim(c.kind).createPrefix(CONSTANT)}) {
            SCOPED_TRACE(t.toString());
            EXPECT_EQ(t.isIntegral(), c.integral);
            EXPECT_EQ(t.isInvariant(), c.invariant);
            EXPECT_EQ(t.isGuard(), c.guard);
            EXPECT_EQ(t.isConstraint(), c.constraint);
            EXPECT_EQ(t.isFormula(), c.formula);
        }
    }
}

TEST(TypeTest, RecordAccessorsLookThroughWrappersButNotRanges) {
    type_t record = type_t::createRecord({prim(INT), prim(CLOCK)}, {"x", "y"});
    type_t wrapped = record.createLabel("R").createPrefix(REF).createPrefix(CONSTANT);
    EXPECT_EQ(wrapped.getRecordSize(), 2u);
    // The label and both prefixes are looked through to the record; field labels are counted from
    // 0.
    EXPECT_EQ(wrapped.getRecordLabel(1), "y");
    EXPECT_EQ(wrapped.findIndexOf("y"), 1);
    EXPECT_EQ(wrapped.findIndexOf("z"), -1);
    // The empty name matches no field.
    EXPECT_EQ(wrapped.findIndexOf(""), -1);

    // Through a range, strip-based lookups reach the base; the others stop
    // at the range node and answer from it.
    type_t ranged = type_t::createRange(record, expression_t::createConstant(0),
                                        expression_t::createConstant(1))
                        .createPrefix(CONSTANT);
    // findIndexOf goes through the range to the record base and finds x at 0.
    EXPECT_EQ(ranged.findIndexOf("x"), 0);
    // getRecordSize stops at the range node, whose three children are its base and its two bounds.
    EXPECT_EQ(ranged.getRecordSize(), 3u);

    type_t size = intRange(0, 9);
    type_t array = prim(INT).createArray(size).createLabel("A").createPrefix(URGENT);
    // getArraySize looks through the URGENT prefix and the label and returns the very size node
    // given to createArray.
    EXPECT_EQ(array.getArraySize(), size);

    type_t twice = type_t::createRecord({prim(INT), prim(BOOL)}, {"a", "a"});
    EXPECT_EQ(twice.findIndexOf("a"), 0); // first match wins

    type_t fn = type_t::createFunction(prim(VOID), {prim(INT)}, {"n"});
    // A function type holds its return type as child 0 with an empty label, then one entry for
    // each parameter, so one parameter gives a size of 2.
    EXPECT_EQ(fn.getRecordSize(), 2u);
    EXPECT_EQ(fn.getRecordLabel(0), "");
    EXPECT_EQ(fn.getRecordLabel(1), "n");
}

TEST(TypeTest, GetRangeFindsFirstRangeAlongChildZero) {
    expression_t lower = expression_t::createConstant(-3);
    expression_t upper = expression_t::createConstant(8);
    type_t range = type_t::createRange(prim(INT), lower, upper, position_t(4, 9));
    type_t t = range.createLabel("T").createPrefix(CONSTANT);
    // getRange follows child 0 through the prefix and the label to the range and returns its bound
    // expressions themselves.
    std::pair<expression_t, expression_t> bounds = t.getRange();
    EXPECT_EQ(bounds.first, lower);
    EXPECT_EQ(bounds.second, upper);
    // The bounds are stored as child nodes of kind UNKNOWN that carry the expressions. The range's
    // position shows on them: start 4 on the lower bound and end 9 on the upper.
    EXPECT_EQ(range[1].getKind(), UNKNOWN);
    EXPECT_EQ(range[1].getPosition().start, 4);
    EXPECT_EQ(range[2].getPosition().end, 9);
    // The base child holds no expression.
    EXPECT_TRUE(range[0].getExpression().empty());
}

TEST(TypeTest, GetSubKeepsPrefixesAndDropsWrappers) {
    type_t element = prim(INT);
    type_t array = element.createArray(intRange(0, 3), position_t(1, 2));
    type_t constArray = array.createPrefix(CONSTANT, position_t(5, 6));

    // On a bare array, getSub gives the element node itself.
    EXPECT_EQ(array.getSub(), element);
    type_t sub = constArray.getSub();
    EXPECT_EQ(sub.getKind(), CONSTANT);
    // With a prefix on top, getSub builds a new CONSTANT node over the element, with the default
    // position (0, -1) instead of the array's position.
    EXPECT_NE(sub, constArray);
    EXPECT_EQ(sub[0], element);
    EXPECT_EQ(sub.getPosition().start, 0);
    EXPECT_EQ(sub.getPosition().end, -1);
    // The label and REF wrappers are dropped entirely.
    EXPECT_EQ(array.createLabel("A").createPrefix(REF).getSub(), element);

    type_t record = type_t::createRecord({prim(INT), prim(CLOCK)}, {"x", "y"});
    type_t field = record.createPrefix(CONSTANT).createLabel("R").getSub(1);
    // For a record, getSub(i) picks field i and keeps the CONSTANT prefix, even though the label
    // sits above that prefix.
    EXPECT_EQ(field.toString(), "(const (clock))");
    // On a bare record, getSub(0) returns the field node itself.
    EXPECT_EQ(record.getSub(0), record[0]);
}

TEST(TypeTest, RenameChangesMatchingLabelsOnly) {
    type_t scalar = prim(SCALAR).createLabel("T::s");
    type_t other = prim(INT).createLabel("keep");
    type_t array = other.createArray(scalar).createPrefix(CONSTANT);
    // Only the label spelled exactly T::s changes; the label keep stays as it was.
    type_t renamed = array.rename("T::s", "P::s");
    EXPECT_EQ(renamed.toString(), "(const (array (label keep:(int)) (label P::s:(scalar))))");
    EXPECT_EQ(array.toString(), "(const (array (label keep:(int)) (label T::s:(scalar))))");
    // rename builds new nodes, so the result is a different handle and the input still prints as
    // before.
    EXPECT_NE(renamed, array);
    // Renaming a null handle yields a null handle.
    EXPECT_EQ(type_t().rename("a", "b"), type_t());
}

TEST(TypeTest, SubstReplacesSymbolsInBounds) {
    frame_t frame = frame_t::createFrame();
    symbol_t n = frame.addSymbol("n", prim(INT));
    expression_t upper = expression_t::createBinary(
        MINUS, expression_t::createIdentifier(n), expression_t::createConstant(1));
    type_t range = type_t::createRange(prim(INT), expression_t::createConstant(0), upper);
    type_t array = prim(BOOL).createArray(range);

    // subst walks the array and its range bounds and replaces the identifier n. The printed form
    // shows that n - 1 became 4 - 1 without being evaluated.
    type_t bound = array.subst(n, expression_t::createConstant(4));
    EXPECT_EQ(bound.toString(), "(array (bool) (range (int) \"0\" \"4 - 1\"))");
    EXPECT_EQ(array.toString(), "(array (bool) (range (int) \"0\" \"n - 1\"))");
    // The lower bound 0 contains no n, so the very same expression is kept in the new range.
    EXPECT_EQ(bound[1][1].getExpression(), range[1].getExpression()); // unchanged bound kept
}

TEST(TypeTest, PrintedForms) {
    frame_t frame = frame_t::createFrame();
    frame.addSymbol("x", prim(INT));
    frame.addSymbol("l", prim(LOCATION));
    // An instance type takes its children from the frame's symbols, labelled with their names.
    type_t instance = type_t::createInstance(frame);

    struct Case {
        type_t type;
        const char* text;
    };
    // Prefixes print outermost first. META, RATE_INVARIANT and a cloned instance print in a
    // type(...) form instead of a keyword.
    const Case cases[] = {
        {prim(INT), "(int)"},
        {type_t::createRecord({prim(INT), prim(CLOCK)}, {"x", "y"}),
         "(struct x:(int) y:(clock))"},
        {type_t::createFunction(prim(VOID), {prim(INT)}, {"n"}), "(function (void) n:(int))"},
        {intRange(0, 2), "(range (int) \"0\" \"2\")"},
        {prim(CHANNEL).createPrefix(URGENT).createPrefix(BROADCAST),
         "(broadcast (urgent (channel)))"},
        {prim(INT).createPrefix(META), "(type(662) (int))"},
        {prim(RATE_INVARIANT), "(type(610))"},
        {type_t::createTypeDef("T", prim(BOOL)), "(def T:(bool))"},
        {prim(INT).createPrefix(REF), "(ref (int))"},
        {instance, "(instance x:(int) l:(location))"},
        {type_t::createProcess(frame), "(process x:(int) l:(location))"},
        {instance.cloneChildren(), "(type(660) x:(int) l:(location))"},
        {type_t::createRecord({}, {}), "(struct)"},
        {type_t::createPrimitive(UNKNOWN), "(unknown)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type.toString(), c.text);
    }
    std::ostringstream os;
    // operator<< writes the same text as toString.
    os << prim(GUARD);
    EXPECT_EQ(os.str(), "(guard)");
}

TEST(TypeTest, InstanceChildrenComeFromTheFrame) {
    frame_t frame = frame_t::createFrame();
    type_t xt = prim(INT);
    frame.addSymbol("x", xt);
    // The instance captures the frame as it is at creation.
    type_t instance = type_t::createInstance(frame, position_t(2, 3));
    frame.addSymbol("late", prim(BOOL)); // not seen by the type made before
    EXPECT_EQ(instance.getSize(), 1u);
    // Child 0 is the very type node that was given for x.
    EXPECT_EQ(instance[0], xt);
    EXPECT_EQ(instance.getPosition().start, 2);

    type_t clone = instance.cloneChildren();
    // cloneChildren yields a PARAMETRIC_PROCESS node over the same children and labels.
    EXPECT_EQ(clone.getKind(), PARAMETRIC_PROCESS);
    EXPECT_EQ(clone[0], instance[0]);
    EXPECT_EQ(clone.getLabel(0), "x");
}

TEST(TypeExceptionTest, CarriesTheFormattedKey) {
    try {
        // TypeException takes a boost::format, and the substituted text becomes what(); the
        // exception is caught as std::runtime_error.
        throw TypeException(boost::format("$Duplicate_definition_of %1%") % "x");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "$Duplicate_definition_of x");
    }
    // A plain std::string is passed through unchanged.
    EXPECT_STREQ(TypeException(std::string("$Type_error")).what(), "$Type_error");
}
