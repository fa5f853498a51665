/*
 * Exercises the parser's entry points against a RecordingBuilder, checking their 0 or -1 results,
 * the order of builder calls, and the position records that map spans back to each text and path.
 * Positions keep running across successive parses until parserResetPosition, so several tests
 * compare against the last record rather than absolute numbers. The final test checks that an
 * exception thrown out of a parse leaves nothing behind for the next parse.
 */
#include "RecordingBuilder.h"
#include "parser/Parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace KELM;

namespace {

// A stream over the given text, as an opened model file would be.
FILE* streamOf(const std::string& text)
{
    // The temporary file is written and then rewound so the parser reads from its first byte; the
    // caller closes it, which also removes it.
    FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
}

} // namespace

TEST(Parser, DriversAnswerZeroOrMinusOne)
{
    // One declaration, one process with a single initial state, an instantiation and a system line
    // make a complete model that ends with done.
    const char* model = "int x; process P() { state a; init a; } Q = P(); system Q;";
    RecordingBuilder text;
    EXPECT_EQ(parseTextBuffer(model, &text, true), 0);
    ASSERT_FALSE(text.entries.empty());
    EXPECT_EQ(text.entries.back().call, "done");

    RecordingBuilder file;
    FILE* stream = streamOf(model);
    EXPECT_EQ(parseTextFile(stream, &file, true), 0);
    std::fclose(stream);
    // Reading the same model from a stream must produce the identical call sequence as reading it
    // from memory.
    EXPECT_EQ(file.calls(), text.calls());

    RecordingBuilder old;
    EXPECT_EQ(parseTextBuffer("int x; system Q;", &old, false), 0);
    EXPECT_EQ(old.calls().back(), "done");

    RecordingBuilder queries;
    EXPECT_EQ(parsePropertyString("E<> p\nA[] q\n", &queries), 0);
    stream = streamOf("E<> p\nA[] q\n");
    RecordingBuilder queryFile;
    EXPECT_EQ(parsePropertyFile(stream, &queryFile), 0);
    std::fclose(stream);
    EXPECT_EQ(queryFile.calls(), queries.calls());
    // The file and string drivers agree on the calls for the two queries, six in total.
    EXPECT_EQ(queries.calls().size(), 6u);

    RecordingBuilder broken;
    EXPECT_EQ(parsePropertyString("E<> (", &broken), -1);
    RecordingBuilder unknownKind;
    // A start kind the parser does not know, here 99, is answered with -1.
    EXPECT_EQ(parseFragment("x", &unknownKind, true, 99, ""), -1);
}

TEST(Parser, EachTextStartsOneAfterTheLast)
{
    RecordingBuilder b;
    // x followed by y on the next line is not one expression, so the parse fails but still records
    // its positions.
    ASSERT_EQ(parseFragment("x\ny", &b, true, START_EXPRESSION, "/a"), -1);
    int first = b.records[0].position;
    EXPECT_EQ(b.records[0].line, 1);
    EXPECT_EQ(b.records[0].path, "/a");
    // The newline records where line 2 begins.
    EXPECT_EQ(b.records[1].position, first + 2);
    EXPECT_EQ(b.records[1].offset, 2);
    EXPECT_EQ(b.records[1].line, 2);
    EXPECT_EQ(b.records[1].path, "/a");

    b.entries.clear();
    ASSERT_EQ(parseFragment("z", &b, true, START_EXPRESSION, "/b"), 0);
    const RecordingBuilder::Record& second = b.records[2];
    // The first text occupied 3 characters from first, so the next begins one past its end: first
    // + 3 + 1.
    EXPECT_EQ(second.position, first + 3 + 1);
    EXPECT_EQ(second.offset, 0);
    EXPECT_EQ(second.line, 1);
    EXPECT_EQ(second.path, "/b");
    ASSERT_EQ(b.entries.size(), 1u);
    EXPECT_EQ(b.entries[0].start, second.position);
    // The identifier z spans exactly one character from its text's start.
    EXPECT_EQ(b.entries[0].end, second.position + 1);
}

TEST(Parser, EndOfInputErrorsLieInTheirOwnText)
{
    struct Case {
        const char* text;
        int offset; // where the error lies in the text
    };
    // Each offset is the text's length, 0, 3 and 11, so end of input is reported at the end of the
    // guard text, even inside an unclosed comment.
    const Case cases[] = {{"", 0}, {"x +", 3}, {"x + /* open", 11}};
    for (const Case& c : cases) {
        RecordingBuilder b;
        // A preceding declaration moves the running position, so the check shows the error is
        // measured from the guard's own record, not from zero.
        parseFragment("int previous;", &b, true, START_DECLARATION, "/a");
        EXPECT_EQ(parseFragment(c.text, &b, true, START_GUARD, "/b"), -1);
        ASSERT_FALSE(b.errors.empty()) << c.text;
        const RecordingBuilder::Report& e = b.errors.back();
        EXPECT_EQ(e.message, "syntax error, unexpected $end") << c.text;
        int text = b.records.back().position;
        EXPECT_EQ(b.records.back().path, "/b");
        EXPECT_EQ(e.start, text + c.offset) << c.text;
        EXPECT_EQ(e.end, text + c.offset) << c.text;
    }
}

TEST(Parser, ResetStartsCountingAfresh)
{
    RecordingBuilder b;
    parseFragment("x", &b, true, START_EXPRESSION, "");
    // After the reset the next text's record starts at 1, whatever the previous parse consumed.
    parserResetPosition();
    parseFragment("y", &b, true, START_EXPRESSION, "/nta/system");
    EXPECT_EQ(b.records.back().position, 1);
    EXPECT_EQ(b.entries.back().start, 1);
    EXPECT_EQ(b.entries.back().end, 2);
}

TEST(Parser, PositionProtocol)
{
    RecordingBuilder b;
    parserSetPath(&b, "/nta/template[1]/name");
    int p = b.records.back().position;
    // The step moves the span forward: it starts at p and ends 5 later.
    parserStep(&b, 5);
    EXPECT_EQ(b.start(), p);
    EXPECT_EQ(b.end(), p + 5);
    parserNewline(&b, 2);
    EXPECT_EQ(b.records.back().position, p + 5);
    EXPECT_EQ(b.records.back().offset, 5);
    EXPECT_EQ(b.records.back().line, 3);
    EXPECT_EQ(b.records.back().path, "/nta/template[1]/name");
}

TEST(Parser, FileInputBeyondOneBuffer)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "int v" + std::to_string(i) + ";\n";
    // A 20000-character identifier exceeds the 4000 limit reported below, and with 3000 short
    // lines the input is far longer than one read of the file.
    text += "int " + std::string(20000, 'n') + ";\n";
    FILE* stream = streamOf(text);
    RecordingBuilder b;
    EXPECT_EQ(parseTextFile(stream, &b, true), -1); // a model needs a system line
    std::fclose(stream);
    int vars = 0;
    for (const std::string& c : b.calls())
        vars += c.compare(0, 7, "declVar") == 0;
    // The oversize identifier is reported but still declared, giving 3000 + 1 declVar calls.
    EXPECT_EQ(vars, 3001);
    EXPECT_EQ(b.errorTexts(),
              (std::vector<std::string>{"$Identifier_is_too_long._Limit_length_is_4000.",
                                        "syntax error, unexpected $end"}));
    EXPECT_EQ(b.records.back().line, 3002);
}

TEST(Parser, AParseLeftByAnExceptionLeavesNothingBehind)
{
    // Thrown while inside a block comment, from the position protocol.
    struct ThrowsOnLine2 : RecordingBuilder {
        void addPosition(int p, int o, int l, const std::string& path) override
        {
            if (l == 2)
                throw NotSupportedException("addPosition");
            RecordingBuilder::addPosition(p, o, l, path);
        }
    } inComment;
    EXPECT_THROW(parseFragment("/* a\n b */ x", &inComment, true, START_EXPRESSION, ""),
                 NotSupportedException);

    // Thrown by a builder operation during a long text.
    RecordingBuilder refusing;
    // The builder throws as soon as exprId(a) is logged, before b and c are read.
    refusing.failOn = "exprId(a)";
    refusing.failHard = true;
    EXPECT_THROW(parseFragment("a + b + c", &refusing, true, START_EXPRESSION, ""),
                 NotSupportedException);

    // Thrown by the scanner's type-name query: not reported, it leaves.
    struct ThrowsOnIsType : RecordingBuilder {
        bool isType(const char*) override { throw TypeException(std::string("lookup")); }
    } scanning;
    EXPECT_THROW(parseFragment("t", &scanning, true, START_EXPRESSION, ""), TypeException);
    // The TypeException passes through the parser without becoming a reported error.
    EXPECT_TRUE(scanning.errors.empty());

    // The next parse reads its own text from the start, in normal mode.
    RecordingBuilder next;
    // A single exprId(y) and no errors show that nothing from the aborted parses, such as the open
    // comment, reached this one.
    EXPECT_EQ(parseFragment("y", &next, true, START_EXPRESSION, ""), 0);
    EXPECT_EQ(next.calls(), std::vector<std::string>{"exprId(y)"});
    EXPECT_TRUE(next.errors.empty());
}
