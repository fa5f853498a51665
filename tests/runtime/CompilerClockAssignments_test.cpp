/*
 * Checks assignsClock on parsed updates. Setting a clock to 0, or to a variable whose only value
 * is 0, does not count. A positive constant, or a range reaching above 0, does, and calls count
 * through the functions they reach, as g does through f.
 */
#include "CompilerFixture.h"

class CompilerClockAssignmentsTest : public CompilerFixture {};

TEST_F(CompilerClockAssignmentsTest, UpdatesThatMayGiveAClockAPositiveValue) {
    load("clock x; int[0,0] zero; int[0,3] w; void f() { x = 5; } void g() { f(); }"
         "void h() { x = 0; }");
    const struct {
        const char* update;
        bool assigns;
    } cases[] = {
        {"x = 0", false},       {"x = zero", false}, {"x = 5", true}, {"x = w", true},
        {"f()", true},       {"g()", true},   {"h()", false},
        {"w = 1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.assigns, compiler->assignsClock(parse(c.update))) << c.update;
    }
    // The one process has no edges.
    EXPECT_FALSE(compiler->hasClockAssignments());
}
