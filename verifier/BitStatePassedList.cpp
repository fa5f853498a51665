/*
 * Uses a bit array as the passed list: tryPut drops and recycles a successor whose state hash
 * lands on a set bit and forwards the rest, while add, called separately, sets the bit for a
 * finished state.
 */
#include "verifier/BitStatePassedList.h"

#include "runtime/SymbolicState.h"
#include "verifier/keys.h"
#include "verifier/StateHash.h"

void BitStatePassedList::setProperty(const char* key, void* value) {
    if (key == verifier::PASSEDSIZE && value != nullptr) bits.setBits(*static_cast<int*>(value));
}

bool BitStatePassedList::tryPut(Successor* pair) {
    if (bits.test(bits.index(bitStateHash(*pair->first)))) {
        SymbolicState::recycle(pair->first);
        return false;
    }
    // The downstream's answer is ignored; a state whose bit is clear counts as accepted.
    if (downstream != nullptr) downstream->tryPut(pair);
    return true;
}

void BitStatePassedList::add(SymbolicState* state) {
    bits.set(bits.index(bitStateHash(*state)));
}

PassedList* createBitStatePassedList() {
    return new BitStatePassedList();
}
