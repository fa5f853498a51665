/*
 * Tests the minimal-graph encoding of DBM zones: the writers that turn a closed matrix into words,
 * and the readers, comparers and hull functions that work straight from those words. Test zones
 * are Zone matrices closed with dbm::closure. capture runs a writer twice, each time over a block
 * from Recorder::allocate with a different fill pattern, to check the requested size and that
 * every word of the encoding gets written. allEncodings gathers all six writer settings, and each
 * test checks that decoding, equality and relation queries on every encoding agree with the plain
 * matrix.
 */
#include "dbm/mingraph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "dbm/dbm.h"

namespace {

using dbm::encoded_t;
using dbm::raw_t;

constexpr raw_t INF = dbm::rawInfinity;

// Square matrix stored row by row; the constructor runs dbm::init, so a new Zone is the initial
// zone of d clocks. at() widens the index to size_t before multiplying.
struct Zone {
    uint32_t dim;
    std::vector<raw_t> m;

    explicit Zone(uint32_t d) : dim(d), m(size_t(d) * d) { dbm::init(m.data(), d); }
    raw_t& at(uint32_t i, uint32_t j) { return m[size_t(i) * dim + j]; }
    raw_t at(uint32_t i, uint32_t j) const { return m[size_t(i) * dim + j]; }
    raw_t* data() { return m.data(); }
    const raw_t* data() const { return m.data(); }
};

// One matrix entry for zoneOf to overwrite: row i, column j and the raw bound.
struct Cell {
    uint32_t i, j;
    raw_t raw;
};

/// The initial zone tightened by the cells, closed.
Zone zoneOf(uint32_t dim, const std::vector<Cell>& cells) {
    Zone z(dim);
    // Cells replace entries outright, so a cell may loosen an entry of the initial zone, and the
    // last cell for a position wins.
    for (const Cell& c : cells) z.at(c.i, c.j) = c.raw;
    // When closure returns false the failure is recorded but the zone is still returned, so a bad
    // case shows up as a failure instead of a crash.
    EXPECT_TRUE(dbm::closure(z.data(), dim));
    return z;
}

/// Allocation callback context: records the request and hands out a fresh
/// block filled with a pattern, followed by guard words.
struct Recorder {
    // Guard words placed after the requested block; capture checks they are unchanged, which
    // catches any write past offset plus the encoded size.
    static constexpr size_t kGuard = 4;
    static constexpr uint32_t kGuardWord = 0x5ca1ab1e;
    // Pattern for the requested words; two passes with different fills expose words the writer
    // never writes.
    uint32_t fill = 0;
    size_t requested = 0;
    int calls = 0;
    std::vector<uint32_t> words;

    // Each call reassigns words, which invalidates any block handed out earlier; capture checks
    // that there is exactly one call. context must point to a Recorder.
    static uint32_t* allocate(size_t n, void* context) {
        auto* r = static_cast<Recorder*>(context);
        r->requested = n;
        ++r->calls;
        r->words.assign(n + kGuard, kGuardWord);
        std::fill(r->words.begin(), r->words.begin() + long(n), r->fill);
        return r->words.data();
    }
};

// Passed as the release callback; any call to it fails the test, because these writers are
// expected to keep the block they allocate.
void releaseNever(uint32_t*, size_t, void*) { ADD_FAILURE() << "a writer called the release callback"; }

using Writer = std::function<uint32_t*(void* context, base::AllocateWords allocate, size_t offset)>;

/// Runs the writer twice over blocks of different contents and returns the
/// encoding. Checks that it asked once for offset + encodedSize words, wrote
/// no word outside the encoding and every word inside it.
std::vector<uint32_t> capture(const Writer& write, size_t offset = 3) {
    std::vector<uint32_t> result[2];
    for (int pass = 0; pass < 2; ++pass) {
        Recorder r;
        r.fill = pass == 0 ? 0xdeadbeef : 0x01234567;
        uint32_t* block = write(&r, &Recorder::allocate, offset);
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(block, r.words.data());
        // Every encoding has at least a header word past the caller's offset words.
        EXPECT_GT(r.requested, offset);
        const encoded_t* e = r.words.data() + offset;
        // The size read back from the header must match the request, e.g. offset 3 and header
        // 0x60003 (one word) give a request of 4.
        EXPECT_EQ(size_t(dbm::encodedSize(e)), r.requested - offset) << "header " << std::hex << e[0];
        // The words before offset belong to the caller, so the writer must leave them alone.
        for (size_t k = 0; k < offset; ++k) EXPECT_EQ(r.words[k], r.fill) << "word in front of the encoding";
        for (size_t k = 0; k < Recorder::kGuard; ++k) EXPECT_EQ(r.words[r.requested + k], Recorder::kGuardWord);
        // Keeps only the encoding, dropping the caller's words and the guards.
        result[pass].assign(r.words.begin() + long(offset), r.words.begin() + long(r.requested));
    }
    EXPECT_EQ(result[0], result[1]) << "a word of the encoding was left unwritten";
    return result[0];
}

// z must already be closed; minimal and allow16 are passed straight to writeEncoded.
std::vector<uint32_t> encode(const Zone& z, bool minimal, bool allow16) {
    return capture([&](void* context, base::AllocateWords allocate, size_t offset) {
        return dbm::writeEncoded(z.data(), z.dim, minimal, allow16, context, allocate, &releaseNever, offset);
    });
}

std::vector<uint32_t> encodeGraph(const Zone& z, bool allow16) {
    return capture([&](void* context, base::AllocateWords allocate, size_t offset) {
        // The bit matrix is rebuilt in each pass, because the lambda runs once per capture pass.
        std::vector<uint32_t> bits(dbm::bitMatrixWords(z.dim));
        // n is the number of cells in the graph, which writeEncodedGraph takes together with the
        // bits.
        uint32_t n = dbm::analyzeMinimalGraph(z.data(), z.dim, bits.data());
        return dbm::writeEncodedGraph(z.data(), z.dim, bits.data(), n, allow16, context, allocate, &releaseNever,
                                      offset);
    });
}

/// Every way the writers can be asked to encode a zone.
std::vector<std::vector<uint32_t>> allEncodings(const Zone& z) {
    // Full and minimal copies, each with and without 16-bit raws, plus the graph writer with and
    // without 16-bit raws.
    return {encode(z, false, false), encode(z, false, true), encode(z, true, false),
            encode(z, true, true),   encodeGraph(z, false),  encodeGraph(z, true)};
}

// Bits 16 to 18 of the header; for example 0x00450003 gives 5 and 0x60003 gives 6.
uint32_t formatOf(const std::vector<uint32_t>& e) { return (e[0] >> 16) & 7; }

Zone decode(const std::vector<uint32_t>& e) {
    // A dimension of 0 still gets a 1-clock Zone, so the buffer is never empty; readEncoded must
    // then report the dimension from the header.
    Zone z(dbm::encodedDimension(e.data()) == 0 ? 1 : dbm::encodedDimension(e.data()));
    EXPECT_EQ(dbm::readEncoded(z.data(), e.data()), dbm::encodedDimension(e.data()));
    return z;
}

// ---- Reference values ------------------------------------------------------

TEST(MinGraphEncoding, ReferenceEncodings) {
    struct Case {
        const char* name;
        uint32_t dim;
        std::vector<Cell> cells;
        bool minimal, allow16, graphWriter;
        std::vector<uint32_t> words;
    };
    const raw_t le5 = dbm::rawLe(5); // 11
    // The names mark the limits the words pin down: 32765 is the largest raw and -32766 the
    // smallest that fit 16 bits, couple indices widen from 4 to 8 bits past 16 clocks and to 16
    // bits past 256 clocks, and an odd count of 16-bit raws takes a padded word.
    const std::vector<Case> cases = {
        {"initial zone of one clock", 1, {}, true, true, false, {1}},
        {"one clock through the graph writer", 1, {}, true, true, true, {0x60001}},
        {"initial zone of two clocks", 2, {}, false, false, false, {0x60002}},
        {"initial zone of three clocks", 3, {}, true, true, false, {0x60003}},
        {"initial zone of five clocks, 32-bit", 5, {}, true, false, false, {0x60005}},
        {"initial zone through the graph writer", 3, {}, false, true, true, {0x60003}},
        {"1 <= x <= 3, flags ignored", 2, {{0, 1, -1}, {1, 0, 7}}, false, false, false, {0x00010002, 0x0007ffff}},
        {"raw 32765 fits 16 bits", 2, {{1, 0, 32765}}, false, true, false, {0x10002, 0x7ffd0001}},
        {"raw 32766 needs 32 bits", 2, {{1, 0, 32766}}, true, true, false, {2, 1, 32766}},
        {"raw -32766 fits 16 bits", 2, {{0, 1, -32766}}, false, true, false, {0x10002, 0x7ffe8002}},
        {"raw -32767 needs 32 bits", 2, {{0, 1, -32767}}, false, true, false, {2, 0xffff8001, uint32_t(INF)}},
        {"full copy, 16 bits", 3, {}, false, true, false, {0x10003, 0x00010001, 0x7ffe7ffe, 0x7ffe7ffe}},
        {"full copy, 32 bits", 3, {}, false, false, false, {3, 1, 1, uint32_t(INF), uint32_t(INF), uint32_t(INF),
                                                             uint32_t(INF)}},
        {"odd count of 16-bit raws is padded", 3, {{1, 2, le5}}, true, true, false, {0x00450003, 11, 0x20}},
        {"16-bit bit matrix at 32765", 3, {{1, 2, 32765}}, true, true, false, {0x00450003, 0x7ffd, 0x20}},
        {"32-bit bit matrix at 32766", 3, {{1, 2, 32766}}, true, true, false, {0x00440003, 0x7ffe, 0x20}},
        {"4-bit couples up to 16 clocks", 16, {{2, 1, le5}}, true, true, false, {0x00470010, 11, 0x12}},
        {"8-bit couples from 17 clocks", 17, {{2, 1, le5}}, true, true, false, {0x004f0011, 11, 0x102}},
        {"8-bit couples up to 256 clocks", 256, {{2, 1, le5}}, true, true, true, {0x004f0100, 11, 0x102}},
        {"16-bit couples from 257 clocks", 257, {{2, 1, le5}}, true, true, false, {0x00570101, 11, 0x10002}},
        {"32-bit couples", 16, {{2, 1, dbm::rawLe(50000)}}, true, true, false, {0x00460010, 100001, 0x12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is also decoded back and compared word-for-word against the matrix, so a
        // layout and its reader are tested together.
        Zone z = zoneOf(c.dim, c.cells);
        std::vector<uint32_t> e = c.graphWriter ? encodeGraph(z, c.allow16) : encode(z, c.minimal, c.allow16);
        EXPECT_EQ(e, c.words);
        Zone back = decode(e);
        EXPECT_EQ(back.m, z.m);
        EXPECT_TRUE(dbm::isEqualToEncoded(z.data(), z.dim, e.data()));
    }
}

TEST(MinGraphEncoding, KindCodes) {
    // Headers paired with expected kind codes; formats 2 and 3 share one code, and the one-clock
    // header 1 has its own.
    const std::vector<std::pair<uint32_t, int>> cases = {
        {1, 0},       {3, 1},       {0x10003, 4}, {0x20003, 7}, {0x30003, 7},
        {0x40003, 2}, {0x50003, 5}, {0x60003, 3}, {0x70003, 6}, {0x60002, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(dbm::encodedKindCode(&c.first), c.second) << std::hex << c.first;
}

// x1 = x2 <= 5 among three clocks: one class {1, 2}, so the graph holds its
// cycle and a single upper bound of the class.
TEST(MinGraph, ClockClassGivesCycleAndOneBound) {
    // Raw 1 in both [1][2] and [2][1] makes x1 = x2; with x1 <= 5 the class {1, 2} gets one upper
    // bound.
    Zone z = zoneOf(3, {{1, 2, 1}, {2, 1, 1}, {1, 0, dbm::rawLe(5)}});
    // Nine cells fit one word; cell [i][j] is bit i * 3 + j, so [1][2] is bit 5.
    uint32_t bits[1];
    EXPECT_EQ(dbm::analyzeMinimalGraph(z.data(), 3, bits), 4u);
    EXPECT_EQ(bits[0], (1u << 1) | (1u << 3) | (1u << 5) | (1u << 7)); // [0][1] [1][0] [1][2] [2][1]
    // Only [0][1] is dropped: it is a lower bound that the initial zone already holds.
    EXPECT_EQ(dbm::dropTrivialLowerBounds(z.data(), 3, bits, 4), 3u);
    EXPECT_EQ(bits[0], (1u << 3) | (1u << 5) | (1u << 7));
    uint32_t cells[3];
    // Cells come out in bit order, packed as row | column << 16.
    dbm::listGraphCells(bits, 3, cells, 3);
    EXPECT_EQ(cells[0], 1u);
    EXPECT_EQ(cells[1], 1u | (2u << 16));
    EXPECT_EQ(cells[2], 2u | (1u << 16));
}

// A zone of 40 clocks whose graph holds every upper bound and the given
// number of pairwise bounds, none implied by the others.
Zone denseZone(uint32_t pairs) {
    const uint32_t dim = 40;
    Zone z(dim);
    // Rows 1 and up get le(1000) everywhere, so each clock has an upper bound; row 0 keeps the
    // lower bounds from init.
    for (uint32_t i = 1; i < dim; ++i)
        for (uint32_t j = 0; j < dim; ++j)
            if (i != j) z.at(i, j) = dbm::rawLe(1000);
    // k counts across rows, so cells fill row by row from [1][2] on. For example, 984 pairs fill
    // all 38 cells of rows 1 to 25 and 34 cells of row 26.
    for (uint32_t i = 1, k = 0; i < dim; ++i)
        for (uint32_t j = 1; j < dim && k < pairs; ++j)
            if (i != j) {
                z.at(i, j) = dbm::rawLe(10);
                ++k;
            }
    EXPECT_TRUE(dbm::closure(z.data(), dim));
    return z;
}

TEST(MinGraphEncoding, CountMovesOutOfTheHeaderAt1024) {
    // One upper bound for each of the 39 clocks.
    const uint32_t uppers = 39;
    for (uint32_t n : {1023u, 1024u}) {
        SCOPED_TRACE(n);
        Zone z = denseZone(n - uppers);
        std::vector<uint32_t> bits(dbm::bitMatrixWords(z.dim));
        uint32_t full = dbm::analyzeMinimalGraph(z.data(), z.dim, bits.data());
        // After trivial lower bounds are dropped, the graph holds exactly the uppers plus the
        // pairs, n in all.
        ASSERT_EQ(dbm::dropTrivialLowerBounds(z.data(), z.dim, bits.data(), full), n);
        std::vector<uint32_t> e = encode(z, true, true);
        ASSERT_EQ(formatOf(e), 5u);
        if (n < 1024) {
            // Below 1024 the count sits in the header from bit 22; at 1024 the header instead sets
            // 0x200000 and the count moves to e[1].
            EXPECT_EQ(e[0], 40u | 0x50000u | (n << 22));
        } else {
            EXPECT_EQ(e[0], 40u | 0x50000u | 0x200000u);
            EXPECT_EQ(e[1], n);
        }
        // Header, optional count word, two 16-bit raws per word, and 50 words of bit matrix (1600
        // bits for 40 clocks). For example, n = 1023 gives 1 + 512 + 50 = 563 words.
        EXPECT_EQ(e.size(), size_t(n < 1024 ? 1 : 2) + (n + 1) / 2 + 50);
        EXPECT_EQ(decode(e).m, z.m);
        EXPECT_TRUE(dbm::isEqualToEncoded(z.data(), z.dim, e.data()));
    }
}

// ---- Round trips of random zones ---------------------------------------------

/// A random closed zone around a random integer point, with some clocks
/// equal to each other or to 0 so that classes occur.
Zone randomZone(std::mt19937& rng, uint32_t dim, int32_t maxValue, uint32_t constraints) {
    auto uniform = [&](uint32_t n) { return uint32_t(rng() % n); };
    std::vector<int32_t> p(dim, 0);
    // p[0] stays 0 for the reference clock; the zone is built so that p always lies inside it.
    for (uint32_t i = 1; i < dim; ++i) p[i] = int32_t(uniform(uint32_t(maxValue) + 1));
    Zone z(dim);
    auto tighten = [&](uint32_t i, uint32_t j, raw_t raw) {
        if (raw < z.at(i, j)) z.at(i, j) = raw;
    };
    if (dim > 1) {
        // A clock already in an equality is never moved again, so earlier equalities still hold at
        // p.
        std::vector<bool> fixed(dim, false); // values that equalities rely on
        for (uint32_t k = uniform(3); k > 0; --k) { // equal clocks
            // b is never 0, so the reference value is never changed; a may be 0, which makes x_b
            // equal to 0.
            uint32_t a = uniform(dim), b = 1 + uniform(dim - 1);
            if (a == b || fixed[b]) continue;
            fixed[a] = fixed[b] = true;
            p[b] = p[a];
            tighten(a, b, 1);
            tighten(b, a, 1);
        }
        for (uint32_t k = 0; k < constraints; ++k) {
            uint32_t i = uniform(dim), j = uniform(dim);
            if (i == j) continue;
            // Slack is 0 about one time in four. The bound is strict only when slack is positive,
            // so p still meets it and closure cannot find the zone empty.
            int32_t slack = uniform(4) == 0 ? 0 : int32_t(uniform(uint32_t(maxValue) / 4 + 3));
            bool strict = slack > 0 && uniform(2) == 0;
            tighten(i, j, dbm::makeRaw(p[i] - p[j] + slack, strict));
        }
    }
    EXPECT_TRUE(dbm::closure(z.data(), dim));
    return z;
}

/// A zone strictly inside z, made by tightening one cell, or false when z
/// has no cell to tighten.
bool strictSubzone(std::mt19937& rng, const Zone& z, Zone& out) {
    std::vector<std::pair<uint32_t, uint32_t>> candidates;
    for (uint32_t i = 0; i < z.dim; ++i)
        for (uint32_t j = 0; j < z.dim; ++j) {
            if (i == j) continue;
            raw_t ij = z.at(i, j), ji = z.at(j, i);
            // Pairs whose raws sum to 2, such as 1 and 1 for x_i = x_j, pin the difference to one
            // value and cannot be tightened; int64_t keeps the sum from overflowing.
            if (dbm::isInfinite(ij) || dbm::isInfinite(ji) || int64_t(ij) + ji > 2) candidates.push_back({i, j});
        }
    if (candidates.empty()) return false;
    auto [i, j] = candidates[rng() % candidates.size()];
    out = z;
    raw_t ij = z.at(i, j), ji = z.at(j, i);
    if (dbm::isFinite(ij)) {
        // One raw step tighter, e.g. 11 becomes 10.
        out.at(i, j) = ij - 1;
    } else if (dbm::isFinite(ji)) {
        // Keeps ij + ji at least 2 so the subzone stays non-empty; for example, ji = -1 gives 3
        // plus an even step from 0 to 14.
        out.at(i, j) = 2 - ji + 2 * raw_t(rng() % 8);
    } else {
        out.at(i, j) = dbm::rawLe(int32_t(rng() % 50));
    }
    EXPECT_TRUE(dbm::closure(out.data(), out.dim));
    // compareZones(z, out) must report that z contains out.
    EXPECT_EQ(dbm::compareZones(z.data(), out.data(), z.dim), dbm::Superset);
    return true;
}

/// The minimal graph alone rebuilds the zone, and no constraint of it can go.
void expectMinimal(const Zone& z) {
    std::vector<uint32_t> bits(dbm::bitMatrixWords(z.dim));
    const uint32_t n = dbm::analyzeMinimalGraph(z.data(), z.dim, bits.data());
    std::vector<uint32_t> cells(n);
    dbm::listGraphCells(bits.data(), n, cells.data(), z.dim);
    // Rebuilds the zone from the graph cells alone, skipping one cell per pass; skip == n keeps
    // every cell. Each pass costs one closure, so callers limit the dimension.
    for (size_t skip = 0; skip <= n; ++skip) {
        Zone r(z.dim);
        std::fill(r.m.begin(), r.m.end(), INF);
        for (uint32_t i = 0; i < z.dim; ++i) r.at(i, i) = dbm::rawLeZero;
        for (size_t k = 0; k < n; ++k)
            if (k != skip) r.at(cells[k] & 0xffff, cells[k] >> 16) = z.at(cells[k] & 0xffff, cells[k] >> 16);
        ASSERT_TRUE(dbm::closure(r.data(), r.dim));
        if (skip == n) {
            EXPECT_EQ(r.m, z.m) << "the graph does not rebuild the zone";
        } else {
            EXPECT_NE(r.m, z.m) << "constraint " << std::hex << cells[skip] << " is redundant";
        }
    }
}

struct Coverage {
    std::set<uint32_t> formats;    // format numbers written
    std::set<uint32_t> coupleCodes; // index width codes written
};

void checkRoundTrip(std::mt19937& rng, const Zone& z, Coverage& seen) {
    const uint32_t dim = z.dim;
    Zone sub(dim);
    const bool hasSub = strictSubzone(rng, z, sub);
    std::vector<raw_t> scratch(size_t(dim) * dim);
    // full is the zone's own graph, kept for comparison; restored receives the graph read from
    // each encoding.
    std::vector<uint32_t> full(dbm::bitMatrixWords(dim)), restored(full.size());
    const uint32_t fullCount = dbm::analyzeMinimalGraph(z.data(), dim, full.data());

    for (const std::vector<uint32_t>& e : allEncodings(z)) {
        SCOPED_TRACE(::testing::Message() << "header " << std::hex << e[0]);
        const uint32_t format = formatOf(e);
        // Header 1 is the one-clock encoding; its format bits read 0, so it does not count toward
        // the format coverage.
        if (e[0] != 1) seen.formats.insert(format);
        // Bits 19 and 20 hold the couple width code, e.g. 0x004f0011 gives format 7 and code 1.
        if (format >= 6 && dbm::encodedSize(e.data()) > 1) seen.coupleCodes.insert((e[0] >> 19) & 3);
        // Formats 2 and 3 are the invalid ones from the death test, and no writer may produce
        // them.
        ASSERT_TRUE(format != 2 && format != 3);
        EXPECT_EQ(dbm::encodedDimension(e.data()), dim);

        Zone back(dim);
        EXPECT_EQ(dbm::readEncoded(back.data(), e.data()), dim);
        ASSERT_EQ(back.m, z.m);
        EXPECT_TRUE(dbm::isEqualToEncoded(z.data(), dim, e.data()));
        EXPECT_TRUE(dbm::isEqualByDecoding(z.data(), dim, e.data(), scratch.data()));
        // isEqualToEncodedGraph gets fresh copies of the bits and count for each encoding.
        std::vector<uint32_t> bits(full);
        uint32_t count = fullCount;
        EXPECT_TRUE(dbm::isEqualToEncodedGraph(z.data(), dim, bits.data(), &count, e.data()));
        EXPECT_EQ(dbm::relationWithEncoded(z.data(), dim, e.data(), scratch.data()), dbm::Equal);
        // Without scratch only Subset or Different is reported, so an equal zone comes back as
        // Subset.
        EXPECT_EQ(dbm::relationWithEncoded(z.data(), dim, e.data(), nullptr), dbm::Subset);
        // For graph formats the subset-first query stops at Subset; the other formats report
        // Equal.
        const bool graphFormat = format >= 4 && e[0] != 1;
        EXPECT_EQ(dbm::relationWithEncodedSubsetFirst(z.data(), dim, e.data(), scratch.data()),
                  graphFormat ? dbm::Subset : dbm::Equal);

        // The graph must be restored whether or not the matrix is passed in already known; both
        // ways m ends equal to z.
        for (bool known : {false, true}) {
            Zone m(dim);
            if (known) m = z;
            EXPECT_EQ(dbm::readEncodedWithGraph(restored.data(), e.data(), known, m.data()), fullCount);
            EXPECT_EQ(restored, full);
            EXPECT_EQ(m.m, z.m);
        }

        // sub lies strictly inside z, so it is never equal, is a Subset with or without scratch,
        // and its hull with z is z.
        if (hasSub) {
            EXPECT_FALSE(dbm::isEqualToEncoded(sub.data(), dim, e.data()));
            EXPECT_EQ(dbm::relationWithEncoded(sub.data(), dim, e.data(), scratch.data()), dbm::Subset);
            EXPECT_EQ(dbm::relationWithEncoded(sub.data(), dim, e.data(), nullptr), dbm::Subset);
            Zone hull = sub;
            dbm::convexHullWithEncoded(hull.data(), dim, e.data(), scratch.data());
            EXPECT_EQ(hull.m, z.m);
        }
    }
    if (!hasSub) return;
    for (const std::vector<uint32_t>& e : allEncodings(sub)) {
        SCOPED_TRACE(::testing::Message() << "subzone header " << std::hex << e[0]);
        EXPECT_FALSE(dbm::isEqualToEncoded(z.data(), dim, e.data()));
        EXPECT_EQ(dbm::relationWithEncoded(z.data(), dim, e.data(), scratch.data()), dbm::Superset);
        // Without scratch a superset cannot be reported, so the answer is Different.
        EXPECT_EQ(dbm::relationWithEncoded(z.data(), dim, e.data(), nullptr), dbm::Different);
        Zone hull = z;
        dbm::convexHullWithEncoded(hull.data(), dim, e.data(), scratch.data());
        EXPECT_EQ(hull.m, z.m);
    }
}

TEST(MinGraphEncoding, RandomZonesRoundTripInEveryFormat) {
    // Fixed seed, so a failing zone comes back on every run.
    std::mt19937 rng(20261215);
    Coverage seen;
    for (uint32_t dim = 1; dim <= 20; ++dim) {
        for (int rep = 0; rep < 24; ++rep) {
            SCOPED_TRACE(::testing::Message() << "dim " << dim << " zone " << rep);
            // Every third zone allows values up to 100000, past the 16-bit raw range, so that
            // 32-bit forms appear.
            const int32_t maxValue = rep % 3 == 0 ? 100000 : 30;
            Zone z = randomZone(rng, dim, maxValue, uint32_t(rng() % (3 * dim + 1)));
            if (dim <= 8) expectMinimal(z);
            checkRoundTrip(rng, z, seen);
            // ASSERT failures return only from checkRoundTrip; this stops the whole test after the
            // first one.
            if (HasFatalFailure()) return;
        }
    }
    for (int rep = 0; rep < 2; ++rep) {
        SCOPED_TRACE(::testing::Message() << "dim 300 zone " << rep);
        // 300 clocks reach the couple width used past 256 clocks.
        Zone z = randomZone(rng, 300, rep == 0 ? 30 : 100000, 40);
        checkRoundTrip(rng, z, seen);
    }
    // Every valid format and couple width must be written at least once.
    EXPECT_EQ(seen.formats, (std::set<uint32_t>{0, 1, 4, 5, 6, 7}));
    EXPECT_EQ(seen.coupleCodes, (std::set<uint32_t>{0, 1, 2}));
}

// Zones made from a random zone by moving a few bounds fall in all four
// relations to it; the relation to each encoding is the matrices' relation.
TEST(MinGraphEncoding, RelationOfNearbyRandomZonesIsTheMatrixRelation) {
    std::mt19937 rng(1215);
    std::set<int> relations;
    for (uint32_t dim = 2; dim <= 12; ++dim) {
        for (int rep = 0; rep < 40; ++rep) {
            SCOPED_TRACE(::testing::Message() << "dim " << dim << " pair " << rep);
            Zone z = randomZone(rng, dim, 30, uint32_t(rng() % (3 * dim + 1)));
            Zone a = z;
            // One to three cells are moved by 2 raw steps, e.g. 11 to 9 or 13; row 0 is only
            // tightened.
            for (uint32_t k = 1 + rng() % 3; k > 0; --k) {
                const uint32_t i = rng() % dim, j = rng() % dim;
                raw_t& c = a.at(i, j);
                if (i == j || dbm::isInfinite(c)) continue;
                // A lower bound is never loosened below 0.
                if (rng() % 2 == 0)
                    c -= 2;
                else if (i != 0)
                    c += 2;
            }
            // Tightening may empty the zone; such pairs are skipped.
            if (!dbm::closure(a.data(), dim)) continue;
            const dbm::relation_t exact = dbm::compareZones(a.data(), z.data(), dim);
            relations.insert(exact);
            std::vector<raw_t> scratch(size_t(dim) * dim);
            for (const std::vector<uint32_t>& e : allEncodings(z)) {
                SCOPED_TRACE(::testing::Message() << "header " << std::hex << e[0]);
                EXPECT_EQ(dbm::relationWithEncoded(a.data(), dim, e.data(), scratch.data()), exact);
                EXPECT_EQ(dbm::relationWithEncoded(a.data(), dim, e.data(), nullptr),
                          (exact & dbm::Subset) ? dbm::Subset : dbm::Different);
            }
        }
    }
    // The random moves must have reached all four relations.
    EXPECT_EQ(relations, (std::set<int>{dbm::Different, dbm::Subset, dbm::Superset, dbm::Equal}));
}

TEST(MinGraphEncoding, RelationOfZonePairsInEveryFormat) {
    const raw_t le3 = dbm::rawLe(3), le4 = dbm::rawLe(4), le5 = dbm::rawLe(5), le10 = dbm::rawLe(10);
    struct Case {
        const char* name;
        std::vector<Cell> a, b;
        dbm::relation_t exact;
    };
    const std::vector<Case> cases = {
        {"bounds on different clocks", {{1, 0, le3}}, {{2, 0, le3}}, dbm::Different},
        {"tighter on one clock, looser on the other",
         {{1, 0, le3}, {2, 0, le10}},
         {{1, 0, le5}, {2, 0, le4}},
         dbm::Different},
        {"looser on one clock, tighter on the other",
         {{1, 0, le5}, {2, 0, le4}},
         {{1, 0, le3}, {2, 0, le10}},
         dbm::Different},
        {"tighter bound", {{1, 0, le3}}, {{1, 0, le5}}, dbm::Subset},
        {"looser bound", {{1, 0, le5}}, {{1, 0, le3}}, dbm::Superset},
        {"both initial", {}, {}, dbm::Equal},
        {"x1 <= x2 against x1 == x2", {{1, 2, 1}}, {{1, 2, 1}, {2, 1, 1}}, dbm::Superset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zone a = zoneOf(3, c.a), b = zoneOf(3, c.b);
        ASSERT_EQ(dbm::compareZones(a.data(), b.data(), 3), c.exact);
        std::vector<raw_t> scratch(9);
        for (const std::vector<uint32_t>& e : allEncodings(b)) {
            SCOPED_TRACE(::testing::Message() << "header " << std::hex << e[0]);
            EXPECT_EQ(dbm::relationWithEncoded(a.data(), 3, e.data(), scratch.data()), c.exact);
            EXPECT_EQ(dbm::relationWithEncoded(a.data(), 3, e.data(), nullptr),
                      (c.exact & dbm::Subset) ? dbm::Subset : dbm::Different);
            EXPECT_EQ(dbm::isEqualToEncoded(a.data(), 3, e.data()), c.exact == dbm::Equal);
        }
    }
    // Another dimension is never related, nor equal.
    Zone three(3), four(4);
    std::vector<raw_t> scratch(16);
    for (const std::vector<uint32_t>& e : allEncodings(four)) {
        EXPECT_EQ(dbm::relationWithEncoded(three.data(), 3, e.data(), scratch.data()), dbm::Different);
        EXPECT_FALSE(dbm::isEqualToEncoded(three.data(), 3, e.data()));
    }
}

// ---- Invalid formats -----------------------------------------------------

TEST(MinGraphEncodingDeathTest, InvalidFormatStopsWithRedLine) {
    struct Case {
        const char* action;
        std::function<void(const encoded_t*)> run;
    };
    // Static so the capture-less lambdas can reach it.
    static raw_t m[9];
    dbm::init(m, 3);
    const std::vector<Case> cases = {
        {"to read", [](const encoded_t* e) { dbm::readEncoded(m, e); }},
        {"to compare with", [](const encoded_t* e) { dbm::isEqualToEncoded(m, 3, e); }},
        {"to compute relation with", [](const encoded_t* e) { dbm::relationWithEncoded(m, 3, e, nullptr); }},
    };
    for (uint32_t format : {2u, 3u}) {
        // A 3-clock header with format bits 2 or 3, padded with zero words.
        const encoded_t e[8] = {3u | (format << 16), 0, 0, 0, 0, 0, 0, 0};
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "format " << format << " " << c.action);
            const std::string line =
                std::string("\x1b\\[1;31mTEMPEX [^ ]+ fatal error: invalid encoded DBM ") + c.action + "\x1b\\[0;0m\n";
            EXPECT_EXIT(c.run(e), ::testing::ExitedWithCode(2), line);
        }
    }
}

} // namespace
