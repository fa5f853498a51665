#ifndef TEMPEX_RUNTIME_LOCATIONTESTS_H
#define TEMPEX_RUNTIME_LOCATIONTESTS_H

// Whether a formula's value is a function of which locations its processes
// are in and of nothing else: such a formula needs evaluating only once per
// combination of the answers to its location tests, not once per state.

#include <cstdint>
#include <vector>

class Expression;
class Location;

/// "The process is in the location": one test a formula makes.
struct LocationTest {
    int32_t process;
    const Location* location;
};

/// True when every evaluation of formula reads nothing of a state but its
/// locations and changes nothing: constants, negations, conjunctions and
/// disjunctions of such, location variables, and byte code that reads only
/// constants, clock numbers and locations through fixed indices and neither
/// writes, calls nor tests the zone. tests then holds the distinct tests in
/// order of first appearance. False for any other formula (it may read
/// integers, metas, the zone, or the static variables of a function); tests
/// is then empty. The answer is conservative: false proves nothing.
bool collectLocationTests(Expression* formula, std::vector<LocationTest>& tests);

#endif
