#ifndef TEMPEX_RUNTIME_CHANNELTABLE_H
#define TEMPEX_RUNTIME_CHANNELTABLE_H

// The process-wide channel table of the compiled model: one entry per
// channel (and per channel array element), and the number of urgent ones.

#include <string>
#include <vector>

/// One channel. Identifiers are positive (the first channel is 1); an edge's
/// synchronisation value is +id for a send and -id for a receive, 0 stands
/// for no channel, and channel bit sets use bit id - 1.
struct ChannelInfo {
    int id;
    bool urgent;
    bool broadcast;
    std::string name;
};

/// Appends a channel with identifier (number of entries + 1); returns it.
int addChannel(bool urgent, bool broadcast, const std::string& name);
/// Removes every entry; the urgent count becomes 0.
void clearChannels();
/// The entries in order of addition: entry k has identifier k + 1.
const std::vector<ChannelInfo>& channelTable();
/// Number of entries whose urgent flag is set.
int urgentChannelCount();

#endif
