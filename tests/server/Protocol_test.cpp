// The bounded reads and the number parser, on streams of their own; the
// rest of the protocol is covered by the transcripts.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "server/Protocol.h"
#include "server/ProtocolError.h"

namespace {

/// A read-only stream over bytes (NUL bytes included).
struct Input {
    // text is declared before file, so it is built first. fmemopen reads text's buffer, which must
    // outlive the FILE that the destructor closes.
    explicit Input(const std::string& bytes) : text(bytes), file(fmemopen(text.data(), text.size(), "r")) {}
    ~Input() { std::fclose(file); }
    std::string text;
    std::FILE* file;
};

TEST(ReadBlock, EndsAtTheFirstDotLineAfterANewline)
{
    struct Case {
        std::string input;
        bool complete;
        std::string block;
        std::string rest;
    };
    // CRLF lines come back as LF, and ".." inside a line is kept. A dot line at the very start
    // counts as content, and so does a line that only begins with a dot. Input that ends before a
    // closing dot line returns false with an empty block.
    const Case cases[] = {
        {"a\n.\nrest", true, "a\n", "rest"},
        {"a\r\nb..c\r\n.\r\nrest", true, "a\nb..c\n", "rest"},
        {"\n.\n", true, "\n", ""},
        {".\nx\n.\n", true, ".\nx\n", ""},
        {"a\n.x\n.\n", true, "a\n.x\n", ""},
        {"a\n.", false, "", ""},
        {"a\n", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        Input in(c.input);
        std::string block;
        EXPECT_EQ(readBlock(block, in.file), c.complete) << c.input;
        EXPECT_EQ(block, c.block) << c.input;
        std::string rest;
        // Reading what follows shows that readBlock consumed the input exactly through the dot
        // line and no further.
        readBoundedLine(rest, 100, in.file);
        EXPECT_EQ(rest, c.rest) << c.input;
    }
}

TEST(ReadBlock, RefusesOverLongAndNulBlocksAfterReadingToTheirDotLine)
{
    struct Case {
        std::string input;
        bool complete;
    };
    // The limit counts the newline, so "abcdefgh\n" is 9 bytes against a limit of 8.
    const Case cases[] = {
        {"abcdefgh\n.\nnext\n", false}, // 9 bytes with the newline, limit 8
        {"abcdefg\n.\nnext\n", true},   // exactly 8
        {std::string("ab\0c\n.\nnext\n", 11), false},
    };
    for (const Case& c : cases) {
        Input in(c.input);
        std::string block;
        EXPECT_EQ(readBlock(block, in.file, 8), c.complete);
        EXPECT_EQ(block.empty(), !c.complete);
        std::string rest;
        // A refused block is still read through its dot line, so the next read starts at "next"
        // and the stream stays in step.
        ASSERT_TRUE(readBoundedLine(rest, 100, in.file));
        EXPECT_EQ(rest, "next");
    }
}

TEST(ReadBoundedLine, KeepsTheFirstBytesAndDropsTheRestOfTheLine)
{
    // The 17 bytes are "abcdef\n", "ab\0\r\n", an empty line, and "last" with no newline.
    Input in(std::string("abcdef\nab\0\r\n\nlast", 17));
    std::string line;
    ASSERT_TRUE(readBoundedLine(line, 4, in.file));
    EXPECT_EQ(line, "abcd");
    ASSERT_TRUE(readBoundedLine(line, 4, in.file));
    // With a limit of 4, the NUL and the CR are kept as ordinary bytes.
    EXPECT_EQ(line, std::string("ab\0\r", 4));
    ASSERT_TRUE(readBoundedLine(line, 4, in.file));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(readBoundedLine(line, 4, in.file));
    // A final line without a newline still counts as a line; only the following read at end of
    // input returns false.
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(readBoundedLine(line, 4, in.file));
}

TEST(ParseInteger, ReadsAsPercentDAndClampsToTheIntRange)
{
    struct Case {
        std::string text;
        int value;
    };
    // Leading whitespace (tab, CR and LF included) is skipped and one sign is accepted. Reading
    // stops at the first non-digit, so a NUL ends the number. Values past the int range are
    // clamped to INT_MAX or INT_MIN.
    const Case cases[] = {
        {"0", 0},
        {"-12x", -12},
        {"  +7", 7},
        {"\t\r\n 5 6", 5},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {std::string("4\0" "2", 3), 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseInteger(c.text), c.value) << c.text;
    }
    // Each of these throws "Bad integer value": empty text, no leading digit, a sign alone, a
    // space after the sign, or whitespace alone.
    for (const char* bad : {"", "x1", "-", "+ 1", " "}) {
        try {
            parseInteger(bad);
            ADD_FAILURE() << bad;
        } catch (const ProtocolError& e) {
            EXPECT_EQ(e.message(), "Bad integer value");
        }
    }
}

TEST(ProtocolError, MessagesAreCutAt255Characters)
{
    std::string longText(300, 'm');
    // Both forms cut a 300-character message to its first 255.
    EXPECT_EQ(ProtocolError("%s", longText.c_str()).message(), longText.substr(0, 255));
    EXPECT_EQ(InputError(longText).message(), longText.substr(0, 255));
    // withText keeps embedded NUL bytes in the message.
    EXPECT_EQ(ProtocolError::withText(std::string("a\0b", 3)).message(), std::string("a\0b", 3));
}

} // namespace
