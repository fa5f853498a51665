/*
 * Keeps each non-closing pair with its edges interned, and pops them last in, first out.
 */
#include "verifier/WaitingStack.h"

bool WaitingStack::tryPut(SuccessorPair* pair) {
    if (pair->second.isEmpty()) return true;
    pairs.emplace_back(pair->first, ConstEdgeArray::intern(pair->second));
    return true;
}

bool WaitingStack::get(SuccessorPair* out) {
    if (pairs.empty()) return false;
    *out = pairs.back();
    pairs.pop_back();
    return true;
}
