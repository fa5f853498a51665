/*
 * Checks the text that the dbm printers produce for raw bounds, bound values, constraints,
 * matrices, matrix lists, federations and matrix diffs, comparing captured output with literal
 * strings. Each printer runs through one of two adapters: printed hands it a string-backed
 * ostream, and printedToFile hands it a memory-backed FILE. The ostream and FILE overloads are
 * therefore held to the same text. Small DBMs are built with rawLe, rawLt and init. Where a
 * federation's order is not fixed, either order is accepted.
 */
#include "dbm/print.h"

#include "dbm/dbm.h"
#include "dbm/fed.h"
#include "dbm/zone.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dbm::raw_t;

// Runs the printer on a fresh string stream and returns all it wrote, so each check compares the
// whole output, trailing newlines included.
template <typename F> std::string printed(F f) {
    std::ostringstream out;
    f(out);
    return out.str();
}

// open_memstream owns a growing buffer, and data and size only hold the final text after fclose
// flushes it. The string is therefore built after closing, and the buffer is then released with
// free.
template <typename F> std::string printedToFile(F f) {
    char *data = nullptr;
    size_t size = 0;
    std::FILE *file = open_memstream(&data, &size);
    f(file);
    std::fclose(file);
    std::string s(data, size);
    std::free(data);
    return s;
}

TEST(DbmPrint, BoundsAndValues) {
    struct Case {
        std::string got;
        const char *expected;
    };
    // printConstraints names clocks by index in parentheses, as in (1)-(0)<=5, while the single
    // printConstraint uses x-names.
    const dbm::constraint_t cs[2] = {{1, 0, dbm::rawLe(5)}, {0, 2, dbm::rawLt(-3)}};
    const raw_t raws[3] = {1, dbm::rawInfinity, dbm::rawLt(7)};
    // As a list, the first value prints INF, the second -INF and the third illegal. The single
    // printBoundValue cases show that one step inside these limits still prints as a number.
    const int32_t values[3] = {0x3fffffff, -0x3fffffff, -0x40000000};
    // In the raw bounds, 1 prints <=0 and -3 prints <=-2, while the strict rawLt(7) prints <7. So
    // the comparison kind and the bound value are both read from the one raw integer.
    const Case cases[] = {
        {printed([](std::ostream &o) { dbm::printRawBound(o, 1); }), "<=0"},
        {printed([](std::ostream &o) { dbm::printRawBound(o, 0x7ffffffe); }), "<INF"},
        {printed([](std::ostream &o) { dbm::printRawBound(o, -3); }), "<=-2"},
        {printed([](std::ostream &o) { dbm::printRawBound(o, 0x7fffffff); }), "<=INF"},
        {printed([](std::ostream &o) { dbm::printRawBound(o, int32_t(0x80000003)); }), "<=-INF"},
        {printed([](std::ostream &o) { dbm::printBoundValue(o, 0x3fffffff - 1); }), "1073741822"},
        {printed([](std::ostream &o) { dbm::printBoundValue(o, -0x3ffffffe); }), "-1073741822"},
        {printed([](std::ostream &o) { dbm::printBoundValue(o, -0x40000000); }), "illegal"},
        {printed([](std::ostream &o) { dbm::printBoundValue(o, 0x40000000); }), "illegal"},
        {printed([](std::ostream &o) { dbm::printConstraint(o, 1, 0, dbm::rawLe(5)); }),
         "x1-x0<=5"},
        {printed([&](std::ostream &o) { dbm::printConstraints(o, cs, 2); }),
         "(1)-(0)<=5 (0)-(2)<-3"},
        {printed([&](std::ostream &o) { dbm::printRawBounds(o, raws, 3); }), "[<=0 <INF <7]"},
        {printed([&](std::ostream &o) { dbm::printBoundValues(o, values, 3); }),
         "[INF -INF illegal]"},
        {printed([&](std::ostream &o) { dbm::printRawBounds(o, raws, 0); }), "[]"},
    };
    // EXPECT_EQ does not stop the test, so every case is reported even after one fails.
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(DbmPrint, MatricesZonesAndLists) {
    // A 2x2 matrix in row-major order; the cell at index 2 (row 1, column 0) holds x1 <= 5.
    const raw_t m[4] = {1, 0, dbm::rawLe(5), 1};
    // Every printed row ends with a tab, a backslash and a newline. This same text is expected
    // from the FILE overload, the zone and the first list node.
    const std::string text = "<=0\t<0\t\\\n<=5\t<=0\t\\\n";
    EXPECT_EQ(printed([&](std::ostream &o) { dbm::printMatrix(o, m, 2); }), text);
    // A null matrix or a zero dimension prints nothing at all, not even a newline.
    EXPECT_EQ(printed([&](std::ostream &o) { dbm::printMatrix(o, nullptr, 2); }), "");
    EXPECT_EQ(printed([&](std::ostream &o) { dbm::printMatrix(o, m, 0); }), "");
    EXPECT_EQ(printedToFile([&](std::FILE *f) { dbm::printMatrix(f, m, 2); }), text);
    EXPECT_EQ(printedToFile([&](std::FILE *f) { dbm::printMatrix(f, nullptr, 2); }), "");

    dbm::zone_t zone;
    zone.assign(m, 2);
    EXPECT_EQ(printed([&](std::ostream &o) { dbm::printZone(o, zone); }), text);
    // An empty zone_t(3) holds no matrix and prints nothing, like the null matrix.
    EXPECT_EQ(printed([&](std::ostream &o) { dbm::printZone(o, dbm::zone_t(3)); }), "");

    // Two nodes: the link, then the matrix.
    struct Node {
        // The list printer is given only link pointers, so each node stores its cells directly
        // after the link.
        dbm::MatrixListNode link;
        raw_t cells[4];
    };
    // The link size must be a multiple of raw_t so that the cells start right after it with no
    // padding in between.
    static_assert(sizeof(dbm::MatrixListNode) % sizeof(raw_t) == 0, "the matrix follows the link");
    // The second node ends the list with a null link; first points at second, so first prints
    // first.
    Node second{{nullptr}, {1, 0, 1, 1}};
    Node first{{&second.link}, {1, 0, dbm::rawLe(5), 1}};
    // Matrices are wrapped in braces, and an extra blank line follows each matrix except the last.
    EXPECT_EQ(printed([&](std::ostream &o) { dbm::printMatrixList(o, &first.link, 2); }),
              "{\n" + text + "\n<=0\t<0\t\\\n<=0\t<=0\t\\\n}\n");
    // An empty list still prints its braces.
    EXPECT_EQ(printed([&](std::ostream &o) { dbm::printMatrixList(o, nullptr, 2); }), "{\n}\n");
}

// The header gives the DBM count and the dimension; an empty federation shows 0 DBM with nothing
// between the braces.
TEST(DbmPrint, Federations) {
    EXPECT_EQ(printed([](std::ostream &o) { dbm::printFederation(o, dbm::fed_t(3)); }),
              "0 DBM 3x3 {\n}");

    const raw_t low[4] = {1, 0, dbm::rawLe(1), 1};                  // x1 <= 1
    const raw_t high[4] = {1, dbm::rawLe(-3), dbm::rawInfinity, 1}; // x1 >= 3
    const std::string lowText = "<=0\t<0\t\\\n<=1\t<=0\t\\\n";
    const std::string highText = "<=0\t<=-3\t\\\n<INF\t<=0\t\\\n";
    dbm::fed_t fed(2);
    // With one DBM the header uses the singular form, and no separator follows the matrix.
    fed.unionWith(low);
    EXPECT_EQ(printed([&](std::ostream &o) { dbm::printFederation(o, fed); }),
              "1 DBM 2x2 {\n" + lowText + "}");
    fed.unionWith(high);
    const std::string two = printed([&](std::ostream &o) { dbm::printFederation(o, fed); });
    // The federation does not fix the order of its DBMs, so both orders are accepted. Either way
    // the header is plural and the matrices are separated by a comma line. The actual text is
    // streamed out when the check fails.
    EXPECT_TRUE(two == "2 DBMs 2x2 {\n" + highText + ",\n" + lowText + "}" ||
                two == "2 DBMs 2x2 {\n" + lowText + ",\n" + highText + "}")
        << two;

    // A 1x1 initial federation prints its only cell, <=0, without the tab and backslash that
    // larger rows get.
    dbm::fed_t one(1);
    one.setInit();
    EXPECT_EQ(printed([&](std::ostream &o) { dbm::printFederation(o, one); }),
              "1 DBM 1x1 {\n<=0\n}");
}

TEST(DbmPrint, DiffsMarkTheDifferingCells) {
    const raw_t a[4] = {1, 0, dbm::rawLe(5), 1};
    const raw_t b[4] = {1, 0, dbm::rawLt(5), 1};
    // ANSI terminal escapes: R switches to bold red and X resets, and they wrap each cell that
    // differs.
    const std::string R = "\033[1;31m", X = "\033[0;0m";
    // The diff prints a header, the first matrix, a blank line and then the second matrix. A
    // differing cell is coloured in both matrices, and rows carry no trailing backslash.
    EXPECT_EQ(printed([&](std::ostream &o) { dbm::printMatrixDiff(o, a, b, 2); }),
              "DBM diff 2x2:\n<=0\t<0\n" + R + "<=5" + X + "\t<=0\n\n<=0\t<0\n" + R + "<5" + X +
                  "\t<=0\n");
    const std::string same = printed([&](std::ostream &o) { dbm::printMatrixDiff(o, a, a, 2); });
    // Comparing a matrix with itself yields no escape character anywhere.
    EXPECT_EQ(same.find('\033'), std::string::npos);
    EXPECT_EQ(printed([&](std::ostream &o) { dbm::printMatrixDiff(o, a, a, 0); }),
              "DBM diff 0x0:\n\n");

    // x1 <= 5 and x2 - x1 <= 1 leave x2 <= 6 to the closure.
    std::vector<raw_t> open(9);
    // init gives the unconstrained 3-clock DBM. The two writes then add x1 <= 5 and x2 - x1 <= 1
    // without closing the matrix.
    dbm::init(open.data(), 3);
    open[1 * 3 + 0] = dbm::rawLe(5);
    open[2 * 3 + 1] = dbm::rawLe(1);
    // printClosureDiff compares the matrix with its closure, so the derived bound, which tightens
    // from unbounded to <=6, is marked red.
    const std::string closure =
        printed([&](std::ostream &o) { dbm::printClosureDiff(o, open.data(), 3); });
    EXPECT_EQ(closure.rfind("DBM diff 3x3:\n", 0), 0u);
    EXPECT_NE(closure.find(R + "<=6" + X), std::string::npos);
    // A non-empty closure prints no warning.
    EXPECT_EQ(closure.find("Warning"), std::string::npos);
    // x1 >= 3 and x1 <= 2: empty.
    open[0 * 3 + 1] = dbm::rawLe(-3);
    open[1 * 3 + 0] = dbm::rawLe(2);
    const std::string empty =
        printedToFile([&](std::FILE *f) { dbm::printClosureDiff(f, open.data(), 3); });
    EXPECT_EQ(empty.rfind("\033[1;31mWarning: empty DBM!\033[0;0m DBM diff 3x3:\n", 0), 0u);
}

} // namespace
