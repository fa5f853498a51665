/*
 * Keeps one channel table in a function-local static, made on first use; adding appends and counts
 * urgent entries, clearing resets both.
 */
#include "runtime/ChannelTable.h"

namespace {

struct Channels {
    std::vector<ChannelInfo> entries;
    int urgentCount = 0;
};

Channels& channels() {
    static Channels table;
    return table;
}

} // namespace

int addChannel(bool urgent, bool broadcast, const std::string& name) {
    Channels& t = channels();
    // After clearChannels numbering starts again at 1.
    int id = int(t.entries.size()) + 1;
    t.entries.push_back(ChannelInfo{id, urgent, broadcast, name});
    if (urgent) ++t.urgentCount;
    return id;
}

void clearChannels() {
    Channels& t = channels();
    t.entries.clear();
    t.urgentCount = 0;
}

const std::vector<ChannelInfo>& channelTable() { return channels().entries; }

int urgentChannelCount() { return channels().urgentCount; }
