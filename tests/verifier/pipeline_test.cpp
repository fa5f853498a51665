/*
 * Tests the pipeline building blocks with int items. It covers the fan-out of While, the before
 * and after hooks of ObservableFilter, adapters made by connectFunction and downstream replacement
 * in AbstractFilter. It also covers how CompoundFilter passes keys, init, finish and deletion to
 * its parts, and that Buffer has one Connectable base. The test doubles record what reaches them
 * so each test can check order and count.
 */
#include "verifier/pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pipeline::Sink;

// Accepts or refuses by a fixed answer and counts what it was offered.
class CountingSink : public Sink<int> {
public:
    explicit CountingSink(bool answer = true) : answer(answer) {}
    // Records the item before answering, so a refusing sink still counts as offered.
    bool tryPut(int *item) override {
        received.push_back(*item);
        return answer;
    }
    bool answer;
    std::vector<int> received;
};

// Example from the third case: the first sink accepts and the second refuses, so the third never
// sees the item; two were offered and the result is false. With no sinks, nothing can refuse and
// the answer is true.
TEST(While, OffersToEverySinkInOrderUntilTheFirstRefusal) {
    struct Case {
        std::vector<bool> answers;
        bool result;
        size_t offered; // sinks that saw the item
    };
    const Case cases[] = {
        {{}, true, 0},
        {{true, true}, true, 2},
        {{true, false, true}, false, 2},
        {{false, true}, false, 1},
    };
    for (const Case &c : cases) {
        // The sinks are all created before any address is taken for connect, so growing the vector
        // cannot leave the fan-out with dangling pointers.
        std::vector<CountingSink> sinks;
        for (bool a : c.answers)
            sinks.emplace_back(a);
        pipeline::While<int> fanOut;
        for (CountingSink &s : sinks)
            fanOut.connect(&s);
        int item = 7;
        EXPECT_EQ(fanOut.tryPut(&item), c.result);
        size_t offered = 0;
        for (CountingSink &s : sinks)
            offered += s.received.size();
        EXPECT_EQ(offered, c.offered);
    }
}

// Connecting the same sink again adds a second entry rather than being ignored.
TEST(While, SinkConnectedTwiceIsOfferedEveryItemTwice) {
    CountingSink sink;
    pipeline::While<int> fanOut;
    fanOut.connect(&sink);
    fanOut.connect(&sink);
    int item = 3;
    EXPECT_TRUE(fanOut.tryPut(&item));
    EXPECT_EQ(sink.received, (std::vector<int>{3, 3}));
}

class Watcher : public pipeline::ObservableFilter<int>::Observer {
public:
    // Refuses negative items before they reach downstream.
    bool before(int *item) override { return *item >= 0; }
    // Counts its calls and inverts downstream's answer.
    bool after(bool result) override {
        afterCalls++;
        return !result;
    }
    int afterCalls = 0;
};

TEST(ObservableFilter, ObserverRefusesBeforeAndTurnsTheAnswerAfter) {
    Watcher watcher;
    pipeline::ObservableFilter<int> filter(&watcher);
    CountingSink sink(true);
    filter.connect(&sink);

    int refused = -1;
    // -1 is stopped by before: downstream never sees it and after is not called.
    EXPECT_FALSE(filter.tryPut(&refused));
    EXPECT_TRUE(sink.received.empty());
    EXPECT_EQ(watcher.afterCalls, 0);

    int passed = 4;
    // 4 passes before, the sink answers true and after turns it into false.
    EXPECT_FALSE(filter.tryPut(&passed)); // downstream's true, turned
    EXPECT_EQ(sink.received, (std::vector<int>{4}));
    EXPECT_EQ(watcher.afterCalls, 1);
}

// With the base Observer, -5 still reaches the sink and the sink's false comes back unchanged.
TEST(ObservableFilter, DefaultObserverPassesEverythingAndKeepsTheAnswer) {
    pipeline::ObservableFilter<int>::Observer plain;
    pipeline::ObservableFilter<int> filter(&plain);
    CountingSink sink(false);
    filter.connect(&sink);
    int item = -5;
    EXPECT_FALSE(filter.tryPut(&item));
    EXPECT_EQ(sink.received, (std::vector<int>{-5}));
}

// A pass-through filter whose output goes to member functions of a listener.
class Relay : public pipeline::AbstractFilter<int, int> {
public:
    bool tryPut(int *item) override { return downstream->tryPut(item); }
};

// first answers true and second answers false, so the filter's result shows which adapter received
// the item.
struct Listener {
    bool first(int *item) {
        firstItems.push_back(*item);
        return true;
    }
    bool second(int *item) {
        secondItems.push_back(*item);
        return false;
    }
    std::vector<int> firstItems, secondItems;
};

// The adapter replaced by the second connectFunction must be deleted: the
// leak checker of the sanitizer build reports it otherwise.
TEST(Generator, ConnectFunctionReplacesTheAdapterAndAnswersWhatTheFunctionAnswers) {
    Listener listener;
    Relay relay;
    relay.connectFunction(&Listener::first, &listener);
    int one = 1;
    EXPECT_TRUE(relay.tryPut(&one));
    // The second adapter replaces the first, so item 2 reaches only second and its false becomes
    // the relay's answer.
    relay.connectFunction(&Listener::second, &listener);
    int two = 2;
    EXPECT_FALSE(relay.tryPut(&two));
    EXPECT_EQ(listener.firstItems, (std::vector<int>{1}));
    EXPECT_EQ(listener.secondItems, (std::vector<int>{2}));
}

// A second connect replaces the first downstream rather than adding to it.
TEST(AbstractFilter, ConnectReplacesTheDownstream) {
    Relay relay;
    CountingSink a, b;
    relay.connect(&a);
    relay.connect(&b);
    int item = 9;
    relay.tryPut(&item);
    EXPECT_TRUE(a.received.empty());
    EXPECT_EQ(b.received, (std::vector<int>{9}));
}

using Log = std::vector<std::string>;

// Logs each lifecycle call with its name, its deletion included, so the order of calls across
// parts can be checked.
class Part : public Relay {
public:
    Part(Log &log, std::string name) : log(log), name(std::move(name)) {}
    ~Part() override { log.push_back("delete " + name); }
    void init() override { log.push_back("init " + name); }
    void finish() override { log.push_back("finish " + name); }
    void setProperty(const char *key, void *) override {
        log.push_back(std::string(key) + " " + name);
    }

private:
    Log &log;
    std::string name;
};

class TwoParts : public pipeline::CompoundFilter<int, int> {
public:
    explicit TwoParts(Log &log) {
        parts.add(new Part(log, "first"));
        parts.add(new Part(log, "second"));
    }
    bool tryPut(int *) override { return true; }
};

// The expected log shows the compound visiting its parts in reverse order of addition for keys,
// init, finish and deletion alike.
TEST(CompoundFilter, PassesInitFinishAndKeysToItsPartsAndDeletesThem) {
    Log log;
    {
        TwoParts compound(log);
        // The calls go through the Connectable base, so they reach the parts through the
        // compound's own overrides.
        pipeline::Connectable &element = compound;
        element.setProperty("k", nullptr);
        element.init();
        element.finish();
    }
    // The deletions are logged when compound leaves its block, so the compound deletes the parts
    // it was given.
    const Log expected{"k second",      "k first",      "init second",   "init first",
                       "finish second", "finish first", "delete second", "delete first"};
    EXPECT_EQ(log, expected);
}

// An element with both a sink and a source side has one Connectable part.
class Queue : public pipeline::Buffer<int, int> {
public:
    bool tryPut(int *item) override {
        items.push_back(*item);
        return true;
    }
    // Hands out items in the order they were put, and answers false when empty.
    bool get(int *out) override {
        if (items.empty())
            return false;
        *out = items.front();
        items.erase(items.begin());
        return true;
    }
    std::size_t size() override { return items.size(); }
    std::vector<int> items;
};

// Converting &queue to Connectable* compiles only when Queue has a single Connectable base;
// casting from it must reach both the Sink and the Source side of the same object.
TEST(Buffer, SinkAndSourceShareOneConnectable) {
    Queue queue;
    pipeline::Connectable *element = &queue;
    EXPECT_EQ(dynamic_cast<pipeline::Sink<int> *>(element), &queue);
    EXPECT_EQ(dynamic_cast<pipeline::Source<int> *>(element), &queue);
    int a = 1, b = 2, out = 0;
    queue.tryPut(&a);
    queue.tryPut(&b);
    EXPECT_EQ(queue.size(), 2u);
    // Items 1 and 2 went in that order, so the first get yields 1.
    EXPECT_TRUE(queue.get(&out));
    EXPECT_EQ(out, 1);
}

} // namespace
