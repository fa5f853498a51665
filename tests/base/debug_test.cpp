/*
 * Tests the debug helpers. It checks that terminalIsDumb follows TERM at start-up and that spin
 * draws a wheel only on a live, non-dumb terminal. It also checks the random bit strings,
 * moveBitsDown, bit index tables and shortenPath against fixed cases. The flag test runs again in
 * child processes, each started with its own TERM.
 */
#include "base/debug.h"

#include "base/words.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// True only when TERM is set and is exactly the text dumb; an unset TERM counts as not dumb.
bool termIsDumb() {
    const char *t = std::getenv("TERM");
    return t != nullptr && std::strcmp(t, "dumb") == 0;
}

// Checked in this process and, by the next test, in children started with
// other values of TERM.
TEST(Terminal, FlagFollowsTheEnvironmentAtStartUp) {
    EXPECT_EQ(base::terminalIsDumb, termIsDumb());
}

TEST(Terminal, OnlyTheExactTextDumbSetsTheFlag) {
    const char *settings[] = {"TERM=dumb", "TERM=dumber", "TERM=dum",
                              "TERM=",     "TERM=xterm",  "-u TERM"};
    // The shell's /proc/self/exe would be its own: resolve ours first.
    char self[4096];
    // readlink adds no terminator, so one byte is kept free and the end is marked by hand.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    for (const char *s : settings) {
        // Example: for -u TERM the child starts without TERM, runs only the flag test, and exits 0
        // only if that test passes. The single quotes keep a path with spaces whole.
        const std::string command =
            std::string("env ") + s + " '" + self +
            "' --gtest_filter=Terminal.FlagFollowsTheEnvironmentAtStartUp >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << s;
    }
}

std::string drain(int fd) {
    std::string s;
    // Each wait lasts at most 100 ms, so draining stops once the terminal has been quiet that long
    // and never blocks.
    pollfd p{fd, POLLIN, 0};
    char buffer[64];
    while (poll(&p, 1, 100) > 0) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        // Zero or a negative count means end of input or an error; either way, reading stops.
        if (n <= 0)
            break;
        s.append(buffer, size_t(n));
    }
    return s;
}

TEST(Terminal, SpinnerWritesOnlyToALiveTerminal) {
    // A pseudo terminal makes spin see a real terminal on the slave side, while its output is read
    // back from the master side.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    std::FILE *tty = fdopen(slave, "w");
    const bool saved = base::terminalIsDumb;

    base::terminalIsDumb = false;
    for (int i = 0; i < 5; ++i)
        base::spin(tty);
    const std::string wheel = "|/-\\";
    const std::string s = drain(master);
    // Each of the five calls should write one wheel character followed by a backspace, giving 10
    // characters.
    ASSERT_EQ(s.size(), 10u) << s;
    // The test does not assume where the wheel starts. It finds the start from the first character
    // and expects successive steps modulo 4: a first / must be followed by -, \, | and /.
    const size_t first = wheel.find(s[0]);
    ASSERT_NE(first, std::string::npos);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(s[2 * i], wheel[(first + i) % 4]);
        EXPECT_EQ(s[2 * i + 1], '\b');
    }

    base::terminalIsDumb = true;
    base::spin(tty);
    EXPECT_EQ(drain(master), "");
    base::terminalIsDumb = false;
    std::FILE *plain = std::tmpfile();
    base::spin(plain);
    // A temporary file is not a terminal, so nothing is written and the position stays 0.
    EXPECT_EQ(std::ftell(plain), 0) << "not a terminal";
    std::fclose(plain);
    // The saved flag is put back so that later tests see it as it was at start-up.
    base::terminalIsDumb = saved;
    std::fclose(tty);
    close(master);
}

TEST(BitUtilities, RandomBitStringsHaveExactlyKBits) {
    // A fixed seed makes the random choices the same on every run.
    srand48(7);
    struct Case {
        size_t n, k;
        uint32_t mask;
        size_t expected;
    };
    // A k above the 32 * n available bits is capped. Example: 2 words with k = 70 end with 64 bits
    // set.
    const Case cases[] = {{3, 0, 0, 0},   {3, 1, 0, 1},          {3, 40, 0, 40}, {2, 64, 0, 64},
                          {2, 70, 0, 64}, {4, 5, 0xffffffff, 5}, {1, 31, 0, 31}};
    for (const Case &c : cases) {
        uint32_t w[4] = {0xaaaaaaaa, 0xaaaaaaaa, 0xaaaaaaaa, 0xaaaaaaaa};
        base::randomBitString(w, c.n, c.k, c.mask);
        size_t set = 0;
        for (size_t i = 0; i < c.n; ++i)
            set += size_t(__builtin_popcount(w[i]));
        EXPECT_EQ(set, c.expected) << c.n << " words, k " << c.k;
        for (size_t i = c.n; i < 4; ++i)
            EXPECT_EQ(w[i], 0xaaaaaaaau) << "words beyond n untouched";
    }
    // With an all-ones mask the first word keeps bits 0-4 only.
    uint32_t w[2];
    base::randomBitString(w, 2, 5, 0xffffffff);
    EXPECT_EQ(w[0], 0x1fu);
    EXPECT_EQ(w[1], 0u);
}

TEST(BitUtilities, MoveBitsDown) {
    struct Case {
        uint32_t before[2];
        size_t n, b;
        uint32_t after[2];
        size_t left;
    };
    const Case cases[] = {
        {{0x00000003, 0x1}, 2, 32, {0x80000003, 0}, 0}, // bit 32 moves to bit 31
        {{0xf0000000, 0}, 1, 30, {0x3c000000, 0}, 0},   // 30, 31 go to 27, 26
        {{0x7, 0}, 1, 2, {0x3, 0}, 1},                  // bit 2 finds no clear place below 2
        {{0x5, 0}, 1, 40, {0x5, 0}, 1},
        {{0x5, 0}, 0, 1, {0x5, 0}, 0},
    };
    // Each case gives the words before, the word count n, the bit b, the expected words after, and
    // the count the call returns.
    for (const Case &c : cases) {
        uint32_t w[2] = {c.before[0], c.before[1]};
        EXPECT_EQ(base::moveBitsDown(w, c.n, c.b), c.left);
        EXPECT_EQ(w[0], c.after[0]);
        EXPECT_EQ(w[1], c.after[1]);
    }
}

TEST(BitUtilities, CheckBitIndexTable) {
    const uint32_t bits[2] = {0x80000011, 0x4};
    uint32_t table[64];
    const uint32_t count = base::indexSetBits(bits, 2, table);
    EXPECT_TRUE(base::checkBitIndexTable(bits, 2, table, count));
    EXPECT_FALSE(base::checkBitIndexTable(bits, 2, table, count + 1));
    // Changing one table entry must make the check fail, just as a count one too high does.
    table[31] = 0;
    EXPECT_FALSE(base::checkBitIndexTable(bits, 2, table, count));
}

TEST(BitUtilities, ShortenPath) {
    struct Case {
        const char *path;
        const char *text;
        const char *tail;
    };
    const Case cases[] = {
        {"/home/dev/tempex/dbm/dbm.cpp", "src", "dbm/dbm.cpp"},
        {"/home/dev/tempex/src/dbm.cpp", "src", "tempex/src/dbm.cpp"},
        {"src/dbm.cpp", "src", "src/dbm.cpp"},
        {"lib/dbm.cpp", "src", "lib/dbm.cpp"},
        {"dbm.cpp", "src", "dbm.cpp"},
    };
    // As the cases show, the directory above the file is kept, plus one more level when that
    // directory is the given text. A path with fewer parts comes back whole.
    for (const Case &c : cases)
        EXPECT_STREQ(base::shortenPath(c.path, c.text), c.tail) << c.path;
}

} // namespace
