#ifndef TEMPEX_RUNTIME_CHANNELSETS_H
#define TEMPEX_RUNTIME_CHANNELSETS_H

// Bit sets over the channels on which a location's edges can receive and
// send: word k bit b stands for the channel with identifier 32k + b + 1.

#include <cstddef>
#include <cstdint>
#include <vector>

class ChannelSets {
public:
    /// Both sets of n channels, all bits clear.
    explicit ChannelSets(int n = 0) : receive((size_t(n) + 31) / 32, 0), send((size_t(n) + 31) / 32, 0) {}

    void setReceive(int bit) { receive[size_t(bit) >> 5] |= 1u << (bit & 31); }
    void setSend(int bit) { send[size_t(bit) >> 5] |= 1u << (bit & 31); }
    /// A receive of one meets a send of the other, in either direction.
    bool meets(const ChannelSets& other) const;
    /// Some bit of either set is set.
    bool any() const;

    std::vector<uint32_t> receive;
    std::vector<uint32_t> send;
};

#endif
