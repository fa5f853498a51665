/*
 * Checks that a collection of connectables passes init, setProperty and finish to each member and
 * deletes the members when it leaves scope, each time from the last added to the first; each
 * Recorder logs every call with its name, so one log shows the whole order.
 */
#include "verifier/ConnectableCollection.h"

#include "verifier/Connectable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes every call it receives, and its own deletion, to a shared log.
class Recorder : public pipeline::Connectable {
public:
    Recorder(Log &log, std::string name) : log(log), name(std::move(name)) {}
    ~Recorder() override { log.push_back("delete " + name); }
    void init() override { log.push_back("init " + name); }
    void finish() override { log.push_back("finish " + name); }
    void setProperty(const char *key, void *) override {
        log.push_back(std::string(key) + " " + name);
    }

private:
    Log &log;
    std::string name;
};

TEST(ConnectableCollection, BroadcastsAndDeletesFromTheLastAddedToTheFirst) {
    Log log;
    {
        pipeline::ConnectableCollection collection;
        for (const char *name : {"A", "B", "C"})
            collection.add(new Recorder(log, name));
        // A null entry sits among the members, yet the expected log has no line for it, so
        // broadcasting and deletion must pass over it.
        collection.add(nullptr);
        collection.init();
        collection.setProperty("key", nullptr);
        collection.finish();
    }
    const Log expected{"init C",   "init B",   "init A",   "key C",    "key B",    "key A",
                       "finish C", "finish B", "finish A", "delete C", "delete B", "delete A"};
    EXPECT_EQ(log, expected);
}

} // namespace
