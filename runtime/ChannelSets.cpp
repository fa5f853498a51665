/*
 * Bit-set tests on channel sets: whether two locations can synchronise, and whether a set is
 * non-empty.
 */
#include "runtime/ChannelSets.h"

bool ChannelSets::meets(const ChannelSets& other) const {
    // Sets may differ in word count; words past the shorter one cannot meet.
    size_t n = receive.size() < other.send.size() ? receive.size() : other.send.size();
    for (size_t k = 0; k < n; ++k)
        if (receive[k] & other.send[k]) return true;
    n = send.size() < other.receive.size() ? send.size() : other.receive.size();
    for (size_t k = 0; k < n; ++k)
        if (send[k] & other.receive[k]) return true;
    return false;
}

bool ChannelSets::any() const {
    for (uint32_t w : receive)
        if (w) return true;
    for (uint32_t w : send)
        if (w) return true;
    return false;
}
