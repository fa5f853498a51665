/*
 * Tests frame_t as an ordered list of symbol_t entries with name lookup, parent chains, and
 * symbols that remember the frame that created them. Lookup by name within a frame finds the
 * latest entry of that name, and lookup by symbol finds the first. resolve walks from a frame up
 * through its parents and writes its output only on success. A type or data change made through
 * one symbol handle is seen through the frame's entry as well.
 */
#include "model/symbols.h"

#include <gtest/gtest.h>

using namespace KELM;

TEST(FrameTest, LaterSymbolOfSameNameWinsLookupByName) {
    frame_t f = frame_t::createFrame();
    type_t t = type_t::createPrimitive(INT);
    symbol_t x1 = f.addSymbol("x", t);
    symbol_t y = f.addSymbol("y", t);
    symbol_t x2 = f.addSymbol("x", t);

    EXPECT_EQ(f.getSize(), 3u);
    // The name index follows the latest entry: x was added at slot 0 and again at slot 2, so the
    // answer is 2.
    EXPECT_EQ(f.getIndexOf("x"), 2);
    EXPECT_EQ(f.getIndexOf("y"), 1);
    EXPECT_EQ(f.getIndexOf("z"), -1);
    // Lookup by symbol goes by identity, so x1 and x2 keep their own slots though they share a
    // name.
    EXPECT_EQ(f.getIndexOf(x1), 0);
    EXPECT_EQ(f.getIndexOf(x2), 2);
    EXPECT_EQ(f[0], x1);
    EXPECT_EQ(f.getSymbol(2), x2);
    symbol_t found;
    ASSERT_TRUE(f.resolve("x", found));
    EXPECT_EQ(found, x2);
    EXPECT_NE(x1, x2);
    EXPECT_EQ(x1.getName(), x2.getName());
}

TEST(FrameTest, UnnamedSymbolsAreKeptButNotIndexed) {
    frame_t f = frame_t::createFrame();
    // Unnamed symbols take a slot each but are never found by name.
    symbol_t a = f.addSymbol("", type_t());
    symbol_t b = f.addSymbol("b", type_t());
    symbol_t c = f.addSymbol("", type_t());
    EXPECT_EQ(f.getSize(), 3u);
    EXPECT_EQ(f.getIndexOf(""), -1);
    EXPECT_EQ(f.getIndexOf(c), 2);
    symbol_t out = b;
    EXPECT_FALSE(f.resolve("", out));
    EXPECT_EQ(out, b);
    // A default symbol_t is in no frame, so its index is -1.
    EXPECT_EQ(f.getIndexOf(symbol_t()), -1);
}

TEST(FrameTest, ResolveSearchesParentsButNotChildren) {
    frame_t global = frame_t::createFrame();
    frame_t local = frame_t::createFrame(global);
    frame_t inner = frame_t::createFrame(local);
    symbol_t g = global.addSymbol("g", type_t());
    symbol_t shadowed = global.addSymbol("v", type_t());
    symbol_t v = local.addSymbol("v", type_t());
    local.addSymbol("only_local", type_t());

    symbol_t out;
    // g lives two levels up and is still found.
    ASSERT_TRUE(inner.resolve("g", out));
    EXPECT_EQ(out, g);
    // The nearer frame wins, so local's v hides global's v.
    ASSERT_TRUE(inner.resolve("v", out));
    EXPECT_EQ(out, v);
    ASSERT_TRUE(global.resolve("v", out));
    EXPECT_EQ(out, shadowed);
    out = g;
    EXPECT_FALSE(global.resolve("only_local", out));
    EXPECT_EQ(out, g); // left alone on a miss
    EXPECT_EQ(inner.getIndexOf("g"), -1); // own index only

    EXPECT_FALSE(global.hasParent());
    // Asking a frame without a parent for its parent throws instead of yielding an empty frame.
    EXPECT_THROW(global.getParent(), NoParentException);
    EXPECT_TRUE(inner.hasParent());
    EXPECT_EQ(inner.getParent(), local);
    EXPECT_EQ(inner.getParent().getParent(), global);
}

TEST(FrameTest, AddedSymbolsKeepTheirCreatingFrame) {
    frame_t params = frame_t::createFrame();
    symbol_t a = params.addSymbol("a", type_t::createPrimitive(INT));
    symbol_t b = params.addSymbol("b", type_t::createPrimitive(BOOL));
    frame_t body = frame_t::createFrame();
    // add(frame) appends the other frame's entries in order; a and b keep params as their frame.
    body.add(params);
    symbol_t c = body.addSymbol("c", type_t());
    body.add(a); // a second entry of the same symbol

    EXPECT_EQ(body.getSize(), 4u);
    EXPECT_EQ(body[0], a);
    EXPECT_EQ(body[1], b);
    // By name the latest entry wins (slot 3); by symbol the first one does (slot 0).
    EXPECT_EQ(body.getIndexOf("a"), 3);
    EXPECT_EQ(body.getIndexOf(a), 0);
    EXPECT_EQ(a.getFrame(), params);
    EXPECT_EQ(c.getFrame(), body);

    body.add(body); // adding a frame to itself doubles it
    EXPECT_EQ(body.getSize(), 8u);
    // Before doubling, the entries were a, b, c, a; after it they repeat, so slot 7 is the second
    // copy of the final a.
    EXPECT_EQ(body[7], a);
}

TEST(FrameTest, SymbolOutlivingItsFrameNoLongerNamesIt) {
    symbol_t kept;
    {
        frame_t f = frame_t::createFrame();
        kept = f.addSymbol("i", type_t::createPrimitive(INT));
        EXPECT_EQ(kept.getFrame(), f);
    }
    // The symbol's link does not keep its frame alive: once the frame is gone, getFrame yields the
    // null frame, while the name and type remain.
    EXPECT_EQ(kept.getFrame(), frame_t());
    EXPECT_EQ(kept.getName(), "i");
    EXPECT_TRUE(kept.getType().is(INT));
}

TEST(SymbolTest, TypeAndDataCanBeReplaced) {
    frame_t f = frame_t::createFrame();
    int record = 0;
    type_t location = type_t::createPrimitive(LOCATION);
    symbol_t s = f.addSymbol("l", location, &record);
    EXPECT_EQ(s.getData(), &record);
    EXPECT_EQ(s.getType(), location);

    // createPrefix wraps the location type in a new node, so the kind seen through s becomes
    // URGENT.
    s.setType(location.createPrefix(URGENT));
    EXPECT_EQ(s.getType().getKind(), URGENT);
    EXPECT_TRUE(f[0].getType().is(LOCATION)); // the frame holds the same record
    s.setData(nullptr);
    // Clearing the data through s is seen through the frame as well.
    EXPECT_EQ(f[0].getData(), nullptr);

    symbol_t t = f.addSymbol("m", type_t());
    // Ordering between distinct symbols is strict and total: exactly one of the two comparisons
    // holds.
    EXPECT_NE(s < t, t < s);
    EXPECT_FALSE(s < s);
}
