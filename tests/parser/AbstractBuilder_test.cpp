/*
 * Checks AbstractBuilder's default behaviour: each building call a subclass leaves alone throws
 * NotSupportedException with a message naming the construct, isType and isLocation answer false,
 * and done does nothing. reportErrorf and reportWarningf format a printf-style message, cut it to
 * 255 characters and pass it to reportError or reportWarning. ReportingBuilder overrides only
 * those two hooks and addPosition, and records each report with the span current when it was made.
 * refusal runs one call against a fresh ReportingBuilder and captures the refusal text.
 */
#include "parser/AbstractBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace KELM;

namespace {

// Records reports with the span they were made at.
struct ReportingBuilder : AbstractBuilder {
    // One captured report: error tells reportError from reportWarning, and start and end copy the
    // builder's position at the moment of the call.
    struct Report {
        bool error;
        std::string message;
        int start, end;
    };
    std::vector<Report> reports;

    // Positions are discarded; the tests only need the span set through setPosition.
    void addPosition(int, int, int, const std::string&) override {}
    void reportError(const std::string& m) override
    {
        // Reads the inherited position when the report is made, so a later setPosition leaves
        // earlier records as they were.
        reports.push_back({true, m, position.start, position.end});
    }
    void reportWarning(const std::string& m) override
    {
        reports.push_back({false, m, position.start, position.end});
    }
};

// Returns the what() text of the NotSupportedException, or "<no exception>" when the call returns
// normally, so an accepted construct fails the comparison instead of passing silently; any other
// exception type escapes and fails the test.
std::string refusal(const std::function<void(AbstractBuilder&)>& call)
{
    ReportingBuilder b;
    try {
        call(b);
    } catch (const NotSupportedException& e) {
        return e.what();
    }
    return "<no exception>";
}

} // namespace

TEST(AbstractBuilder, RefusesEachConstructByName)
{
    struct Case {
        std::function<void(AbstractBuilder&)> call;
        const char* message;
    };
    // Each entry pairs one call with its exact expected text; the later entries are compared
    // verbatim, including those that carry no "is not supported" suffix.
    const Case cases[] = {
        {[](AbstractBuilder& b) { b.typeBool(0); }, "typeBool is not supported"},
        {[](AbstractBuilder& b) { b.typeDuplicate(); }, "typeDuplicate is not supported"},
        {[](AbstractBuilder& b) { b.typeArrayOfType(1); }, "typeArrayOfType is not supported"},
        {[](AbstractBuilder& b) { b.declVar("x", true); }, "declVar is not supported"},
        {[](AbstractBuilder& b) { b.procEdgeBegin("a", "b", true); }, "procEdgeBegin is not supported"},
        {[](AbstractBuilder& b) { b.ifEnd(true); }, "ifEnd is not supported"},
        {[](AbstractBuilder& b) { b.exprDot("f"); }, "exprDot is not supported"},
        {[](AbstractBuilder& b) { b.exprBinary(PLUS); }, "exprBinary is not supported"},
        {[](AbstractBuilder& b) { b.instantiationEnd("P", 0, "T", 1); }, "instantiationEnd is not supported"},
        // Texts kept as they have always read.
        {[](AbstractBuilder& b) { b.declInitialiserList(2); }, "declInitialieserList is not supported"},
        {[](AbstractBuilder& b) { b.exprNat(1); }, "exprNar is not supported"},
        {[](AbstractBuilder& b) { b.blockBegin(); }, "procBegin is not supported"},
        {[](AbstractBuilder& b) { b.blockEnd(); }, "procEnd is not supported"},
        {[](AbstractBuilder& b) { b.property(); }, "property"},
        {[](AbstractBuilder& b) { b.beforeUpdate(); }, "beforeUpdate"},
        {[](AbstractBuilder& b) { b.afterUpdate(); }, "afterUpdate"},
        {[](AbstractBuilder& b) { b.beginChanPriority(); }, "beginChanPriority"},
        {[](AbstractBuilder& b) { b.addChanPriority('<'); }, "addChanPriority"},
        {[](AbstractBuilder& b) { b.defaultChanPriority(); }, "defaultChanPriority"},
        {[](AbstractBuilder& b) { b.incProcPriority(); }, "incProcPriority"},
        {[](AbstractBuilder& b) { b.procPriority("P"); }, "procPriority"},
    };
    // refusal makes a new builder for every case, so one case cannot affect the next.
    for (const Case& c : cases)
        EXPECT_EQ(refusal(c.call), c.message);
}

TEST(AbstractBuilder, QueriesAnswerFalseAndDoneDoesNothing)
{
    ReportingBuilder b;
    // The base answers false for any name, even one such as "T" that is a type elsewhere.
    EXPECT_FALSE(b.isType("int"));
    EXPECT_FALSE(b.isType("T"));
    EXPECT_FALSE(b.isLocation("L0"));
    EXPECT_NO_THROW(b.done());
}

TEST(AbstractBuilder, ReportsCarryTheCurrentSpan)
{
    ReportingBuilder b;
    // No setPosition has been called yet, so this report gets the starting span of 0 and -1, as
    // checked below.
    b.reportErrorf("first");
    b.setPosition(7, 12);
    // The format arguments are applied: "%s at %d" with "second" and 3 gives "second at 3".
    b.reportWarningf("%s at %d", "second", 3);
    ASSERT_EQ(b.reports.size(), 2u);
    EXPECT_EQ(b.reports[0].start, 0);
    EXPECT_EQ(b.reports[0].end, -1);
    EXPECT_TRUE(b.reports[0].error);
    EXPECT_EQ(b.reports[1].message, "second at 3");
    EXPECT_EQ(b.reports[1].start, 7);
    EXPECT_EQ(b.reports[1].end, 12);
    EXPECT_FALSE(b.reports[1].error);
}

TEST(AbstractBuilder, LongReportsAreCutAt255Characters)
{
    ReportingBuilder b;
    std::string name(300, 'x');
    // The 300 'x' characters alone pass the limit, so the cut keeps the first 255 and drops the "
    // $is_not_a_structure" tail entirely; warnings are cut the same way.
    b.reportErrorf("%s $is_not_a_structure", name.c_str());
    b.reportWarningf("%s", name.c_str());
    ASSERT_EQ(b.reports.size(), 2u);
    EXPECT_EQ(b.reports[0].message, std::string(255, 'x'));
    EXPECT_EQ(b.reports[1].message, std::string(255, 'x'));
}
