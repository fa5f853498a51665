/*
 * Drives the generated scanner directly over strings and checks what it produces in each syntax
 * mode: token codes, semantic values, error messages, line records and position advance. The scan
 * helper points the global parsing::builder at a RecordingBuilder and sets the mode. It then opens
 * a string buffer, pulls tokens with kelmlex until 0, releases the buffer and clears the builder
 * again. Every test goes through scan or codes, so scanner state is set up and torn down for each
 * text. The keyword test also queries the keyword table directly through lookupKeyword and
 * isKeyword.
 */
#include "Grammar.tab.hpp"
#include "RecordingBuilder.h"
#include "parser/Keywords.h"
#include "parser/Parser.h"
#include "parser/ParserState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace KELM;

// Scanner entry point generated with the grammar, called here directly so no parser sits between
// the text and the tokens.
int kelmlex();

namespace {

// The keyword test ANDs these mode values with the keyword flags, so its expectations rely on them
// matching the flag bits 1, 2 and 4.
const int OLD = parsing::SYNTAX_OLD;
const int NEW = parsing::SYNTAX_NEW;
const int PROP = parsing::SYNTAX_PROPERTY;

// Only the semantic value that belongs to the code is filled; the other stays "" or 0, so equality
// can compare all three fields for every kind of token.
struct Token {
    int code;
    std::string name; // T_ID and T_TYPENAME
    int number;       // T_NAT
    bool operator==(const Token& o) const
    {
        return code == o.code && name == o.name && number == o.number;
    }
};

// Lets gtest print a mismatched token as code:name:number.
std::ostream& operator<<(std::ostream& out, const Token& t)
{
    return out << t.code << ':' << t.name << ':' << t.number;
}

// Scans the whole text in the given syntax mode.
std::vector<Token> scan(const std::string& text, int mode, RecordingBuilder& b)
{
    // The scanner reads this global while scanning: type names are looked up and errors reported
    // through it. It must therefore be set before the buffer is opened.
    parsing::builder = &b;
    parsing::syntax = mode;
    parserSetPath(&b, "");
    parsing::scanString(text.c_str());
    std::vector<Token> out;
    // kelmlex returns 0 at the end of input; T_ERROR tokens are kept in the list so tests can
    // expect them.
    for (int t; (t = kelmlex()) != 0;) {
        Token token{t, "", 0};
        // Only these codes carry a string in kelmlval, and only T_NAT a number, so the other
        // member is never read for them.
        if (t == T_ID || t == T_TYPENAME)
            token.name = kelmlval.string;
        if (t == T_NAT)
            token.number = kelmlval.number;
        out.push_back(token);
    }
    // Releasing the buffer after each text means the next scan starts fresh;
    // UnclosedCommentHidesTheRest relies on no comment state carrying over.
    parsing::releaseScanner();
    parsing::builder = nullptr;
    return out;
}

// Uses a fresh builder whose errors are thrown away, and defaults to the new syntax.
std::vector<int> codes(const std::string& text, int mode = NEW)
{
    RecordingBuilder b;
    std::vector<int> out;
    for (const Token& t : scan(text, mode, b))
        out.push_back(t.code);
    return out;
}

Token id(const char* name) { return {T_ID, name, 0}; }
Token nat(int n) { return {T_NAT, "", n}; }
Token tok(int code) { return {code, "", 0}; }

} // namespace

// "A<>", "A[]", "E<>" and "E[]" merge into single path-quantifier tokens only when written without
// spaces: "A [] p" stays four tokens. A lone A or U comes back as its character code. "E<x" is an
// identifier, T_LT and an identifier, because "<x" is not "<>". "-u->" is the uncontrollable
// arrow, but "-uy" is a minus and a name. In "x#1$y", # and $ are taken into the identifier,
// although alone they are unknown symbols.
TEST(Scanner, CombinedTemporalFormsAndNames)
{
    struct Case {
        const char* text;
        std::vector<int> tokens;
    };
    const Case cases[] = {
        {"A", {'A'}},
        {"Ab E", {T_ID, T_ID}},
        {"A<>x", {T_AF, T_ID}},
        {"A[p U q]", {'A', '[', T_ID, 'U', T_ID, ']'}},
        {"A [] p", {'A', '[', ']', T_ID}},
        {"A[]E<>E[]", {T_AG, T_EF, T_EG}},
        {"E<x", {T_ID, T_LT, T_ID}},
        {"x-u->y", {T_ID, T_UNCONTROL_ARROW, T_ID}},
        {"x-uy", {T_ID, T_MINUS, T_ID}},
        {"a-->b", {T_ID, T_LEADSTO, T_ID}},
        {"a->b", {T_ID, T_ARROW, T_ID}},
        {"x#1$y", {T_ID}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(c.text), c.tokens) << c.text;
}

TEST(Scanner, Operators)
{
    // "<?" and ">?" scan as T_MIN and T_MAX, and both "=" and ":=" give T_ASSIGNMENT.
    EXPECT_EQ(codes("+= -= *= /= %= |= &= ^= <<= >>= <? >? = :="),
              (std::vector<int>{T_ASSPLUS, T_ASSMINUS, T_ASSMULT, T_ASSDIV,
                                T_ASSMOD, T_ASSOR, T_ASSAND, T_ASSXOR,
                                T_ASSLSHIFT, T_ASSRSHIFT, T_MIN, T_MAX,
                                T_ASSIGNMENT, T_ASSIGNMENT}));
    // A single '&' comes back as its character, not as a named token.
    EXPECT_EQ(codes("+ - * / % | & ^ << >> || && <= >= < > == != ++ -- !"),
              (std::vector<int>{T_PLUS, T_MINUS, T_MULT, T_DIV, T_MOD, T_OR,
                                '&', T_XOR, T_LSHIFT, T_RSHIFT, T_BOOL_OR,
                                T_BOOL_AND, T_LEQ, T_GEQ, T_LT, T_GT, T_EQ,
                                T_NEQ, T_INCREMENT, T_DECREMENT, T_EXCLAM}));
    EXPECT_EQ(codes(". , ; : { } [ ] ( ) ? '"),
              (std::vector<int>{'.', ',', ';', ':', '{', '}', '[', ']', '(',
                                ')', '?', '\''}));
}

// Leading zeros are dropped ("007" gives 7). 2147483648, one past the 32-bit int maximum, gives
// T_POS_NEG_MAX with no error, even when written with a leading zero. Anything larger is T_ERROR
// with "$Overflow", including 4294967296, which would wrap to 0 in 32 bits, and a 30-digit number.
TEST(Scanner, Numbers)
{
    struct Case {
        const char* text;
        Token token;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"007", nat(7), {}},
        {"000", nat(0), {}},
        {"2147483647", nat(2147483647), {}},
        {"2147483648", tok(T_POS_NEG_MAX), {}},
        {"02147483648", tok(T_POS_NEG_MAX), {}},
        {"2147483649", tok(T_ERROR), {"$Overflow"}},
        {"4294967296", tok(T_ERROR), {"$Overflow"}},
        {"123456789012345678901234567890", tok(T_ERROR), {"$Overflow"}},
    };
    for (const Case& c : cases) {
        RecordingBuilder b;
        EXPECT_EQ(scan(c.text, NEW, b), std::vector<Token>{c.token}) << c.text;
        EXPECT_EQ(b.errorTexts(), c.errors) << c.text;
    }
}

TEST(Scanner, KeywordsInEachSyntax)
{
    // Every keyword with its syntax flags: 1 old, 2 new, 4 property,
    // 16 control (never a keyword token).
    struct Case {
        const char* word;
        int token;
        int flags;
    };
    const Case cases[] = {
        {"and", T_KW_AND, 7}, {"or", T_KW_OR, 7}, {"not", T_KW_NOT, 7},
        {"imply", T_KW_IMPLY, 7}, {"true", T_TRUE, 7}, {"false", T_FALSE, 7},
        {"int", T_INT, 7}, {"scalar", T_SCALAR, 7}, {"const", T_CONST, 3},
        {"urgent", T_URGENT, 3}, {"broadcast", T_BROADCAST, 3},
        {"bool", T_BOOL, 3}, {"chan", T_CHAN, 3}, {"clock", T_CLOCK, 3},
        {"void", T_VOID, 3}, {"priority", T_PRIORITY, 3},
        {"system", T_SYSTEM, 3}, {"process", T_PROCESS, 3},
        {"state", T_STATE, 3}, {"commit", T_COMMIT, 3}, {"init", T_INIT, 3},
        {"trans", T_TRANS, 3}, {"guard", T_GUARD, 3}, {"sync", T_SYNC, 3},
        {"assign", T_ASSIGN, 3}, {"forall", T_FORALL, 6},
        {"exists", T_EXISTS, 6}, {"typedef", T_TYPEDEF, 2},
        {"struct", T_STRUCT, 2}, {"meta", T_META, 2}, {"select", T_SELECT, 2},
        {"for", T_FOR, 2}, {"while", T_WHILE, 2}, {"do", T_DO, 2},
        {"if", T_IF, 2}, {"else", T_ELSE, 2}, {"default", T_DEFAULT, 2},
        {"return", T_RETURN, 2}, {"progress", T_PROGRESS, 2},
        {"before_update", T_BEFORE, 2}, {"after_update", T_AFTER, 2},
        {"deadlock", T_DEADLOCK, 4}, {"control", T_CONTROL, 20},
    };
    for (const Case& c : cases) {
        const Keyword* k = lookupKeyword(c.word, std::strlen(c.word));
        ASSERT_NE(k, nullptr) << c.word;
        EXPECT_EQ(k->token, c.token) << c.word;
        EXPECT_EQ(k->flags, c.flags) << c.word;
        // Worked cases: "forall" has flags 6, so in OLD 6&1 is 0 and it scans as T_ID, while in
        // NEW and PROP it is T_FORALL. "control" has flags 20; 20&4 is non-zero in PROP, but bit
        // 16 keeps it T_ID in every mode.
        for (int mode : {OLD, NEW, PROP}) {
            int expected = T_ID;
            if ((c.flags & mode) && !(c.flags & 16))
                expected = (c.token == T_CONST && mode == OLD) ? T_OLDCONST : c.token;
            EXPECT_EQ(codes(c.word, mode), std::vector<int>{expected})
                << c.word << " in mode " << mode;
        }
    }
    // Words of statements the grammar knows but the scanner does not.
    for (const char* word : {"break", "continue", "switch", "case", "Int", "inta"})
        EXPECT_EQ(codes(word), std::vector<int>{T_ID}) << word;
    // The length must match the keyword exactly: "and" with length 2 finds nothing. "andy" with 3
    // finds "and" because only three bytes are read. "before_updates" with 14 is not the 13-letter
    // keyword.
    EXPECT_EQ(lookupKeyword("and", 2), nullptr);
    EXPECT_NE(lookupKeyword("andy", 3), nullptr);
    EXPECT_EQ(lookupKeyword("before_updates", 14), nullptr);

    // isKeyword is true when the flags share a bit with the mask. deadlock 4&5, control 20&5 (bit
    // 4) and int 7&5 match, while select 2&5 does not. control with mask 16 is false even though
    // its flags contain 16, so that bit alone never counts.
    EXPECT_TRUE(isKeyword("deadlock", 5));
    EXPECT_TRUE(isKeyword("control", 5));
    EXPECT_TRUE(isKeyword("int", 5));
    EXPECT_FALSE(isKeyword("select", 5));
    EXPECT_FALSE(isKeyword("control", 16));
    EXPECT_FALSE(isKeyword("x", 7));
}

// A name listed in the builder's types scans as T_TYPENAME with its text; any other name stays
// T_ID.
TEST(Scanner, TypeNamesComeFromTheBuilder)
{
    RecordingBuilder b;
    b.types = {"T"};
    EXPECT_EQ(scan("T t", NEW, b), (std::vector<Token>{{T_TYPENAME, "T", 0}, id("t")}));
}

TEST(Scanner, OldComparisonSpellings)
{
    // "=<" and "=>" are comparison spellings only in the old syntax. In NEW, "=<" becomes one
    // T_ERROR token with one error, and scanning goes on to y.
    EXPECT_EQ(codes("=< =>", OLD), (std::vector<int>{T_LEQ, T_GEQ}));
    RecordingBuilder b;
    EXPECT_EQ(scan("x =< y", NEW, b), (std::vector<Token>{id("x"), tok(T_ERROR), id("y")}));
    EXPECT_EQ(b.errorTexts(), std::vector<std::string>{"$Unknown_symbol"});
}

TEST(Scanner, UnknownSymbols)
{
    // Each of these characters alone gives exactly one T_ERROR token and one "$Unknown_symbol"
    // error. A lone carriage return is not treated as a line end.
    for (const char* text : {"\r", "\\", "#", "$", "\"", "@", "`", "~", "\x01", "\xc3"}) {
        RecordingBuilder b;
        EXPECT_EQ(scan(text, NEW, b), std::vector<Token>{tok(T_ERROR)}) << text;
        EXPECT_EQ(b.errorTexts(), std::vector<std::string>{"$Unknown_symbol"}) << text;
    }
}

TEST(Scanner, LinesAndPositions)
{
    struct Case {
        const char* text;
        int mode;
        std::vector<int> tokens;
        std::vector<int> lines; // lines recorded after line 1
        int length;             // bytes that advance the position
    };
    const Case cases[] = {
        {"p\n\n\nq", PROP, {T_ID, '\n', T_ID}, {4}, 5},
        {"p\n\n\nq", NEW, {T_ID, T_ID}, {4}, 5},
        {"a\r\nb", NEW, {T_ID, T_ID}, {2}, 4},
        {"a\r\n\r\nb", PROP, {T_ID, '\n', T_ID}, {3}, 6},
        {"a \\ \t\nb", NEW, {T_ID, T_ID}, {2}, 7},
        {"a // x */ y\nb", NEW, {T_ID, T_ID}, {2}, 13},
        {"/* a\n// */\n */ b", NEW, {T_ID}, {2, 3}, 16},
    };
    for (const Case& c : cases) {
        RecordingBuilder b;
        std::vector<int> tokens;
        for (const Token& t : scan(c.text, c.mode, b))
            tokens.push_back(t.code);
        EXPECT_EQ(tokens, c.tokens) << c.text;
        ASSERT_FALSE(b.records.empty());
        // Positions keep growing across scans, so the advance is measured from the first record's
        // position rather than from 0.
        int start = b.records[0].position;
        EXPECT_EQ(b.records[0].line, 1);
        std::vector<int> lines;
        for (size_t i = 1; i < b.records.size(); ++i)
            lines.push_back(b.records[i].line);
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(parsing::currentPosition() - start, c.length) << c.text;
    }
}

TEST(Scanner, UnclosedCommentHidesTheRest)
{
    RecordingBuilder b;
    EXPECT_TRUE(scan("/* a // b */ c", NEW, b).empty());
    EXPECT_EQ(b.errorTexts(), std::vector<std::string>{"$Comment_not_closed"});
    // The next text starts in normal mode.
    EXPECT_EQ(codes("c"), std::vector<int>{T_ID});
}

TEST(Scanner, LongIdentifiersAreCut)
{
    // A 4001-byte name yields a 4000-byte T_ID and one error; the cut byte is dropped and scanning
    // continues with m. Exactly 4000 bytes raises nothing.
    RecordingBuilder b;
    std::string name(4001, 'n');
    std::vector<Token> tokens = scan(name + " m", NEW, b);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], id(std::string(4000, 'n').c_str()));
    EXPECT_EQ(tokens[1], id("m"));
    EXPECT_EQ(b.errorTexts(),
              std::vector<std::string>{"$Identifier_is_too_long._Limit_length_is_4000."});

    RecordingBuilder fits;
    EXPECT_EQ(scan(std::string(4000, 'n'), NEW, fits), std::vector<Token>{id(std::string(4000, 'n').c_str())});
    EXPECT_TRUE(fits.errors.empty());
}
