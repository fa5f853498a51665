/*
 * Tests the XML reader by driving a RecordingBuilder, and once a real SystemBuilder, with fixture
 * files and inline documents, then comparing the builder calls, recorded errors and thrown
 * messages with expectations. The helpers map the builder's global positions back to "path:line"
 * or "path:line:column" through its position records: where finds the record a position falls
 * under, trace keeps a fixed set of call names, and errors formats each recorded error. Three
 * outcomes are pinned down: structural faults throw std::runtime_error before "done", model faults
 * are recorded while reading goes on, and an unreadable file returns -1. Further tests fix the tag
 * vocabulary, namespace handling, the syntax flag and entity handling.
 */
#include "parser/XMLReader.h"

#include "RecordingBuilder.h"
#include "parser/SystemBuilder.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace KELM;

namespace {

// Reads a file from the test data directory; callers hand its c_str to the buffer reader.
std::string fixture(const std::string &name) {
    return readTestFile(std::string(TEMPEX_TEST_DATA) + "/" + name);
}

// "path:line" of a global position, from the records the builder got, and
// ":column" when asked for.
std::string where(const RecordingBuilder &b, int position, bool column) {
    const RecordingBuilder::Record *at = nullptr;
    for (const auto &r : b.records)
        if (r.position <= position)
            at = &r;
    if (at == nullptr)
        return "?";
    std::string place = at->path + ":" + std::to_string(at->line);
    if (column)
        place += ":" + std::to_string(position - at->position);
    return place;
}

// The calls the reader makes itself, and a few the parser makes for each
// kind of label, each with the path and line of its span.
std::vector<std::string> trace(const RecordingBuilder &b) {
    // Only these call names enter a trace, so builder calls outside the set can change without
    // breaking the expected lists.
    static const std::set<std::string> shown = {
        "procBegin",          "procEnd",       "procState",   "procStateCommit", "procStateUrgent",
        "procStateInit",      "procEdgeBegin", "procEdgeEnd", "procSelect",      "procGuard",
        "procSync",           "procUpdate",    "declVar",     "declParameter",   "exprBinary",
        "instantiationBegin", "process",       "done"};
    std::vector<std::string> out;
    for (const auto &e : b.entries)
        if (shown.count(e.call.substr(0, e.call.find('('))))
            out.push_back(e.call + " @ " + where(b, e.start, false));
    return out;
}

std::vector<std::string> errors(const RecordingBuilder &b) {
    std::vector<std::string> out;
    for (const auto &e : b.errors)
        out.push_back(e.message + " @ " + where(b, e.start, true));
    return out;
}

TEST(XMLReader, GoodModelDrivesTheBuilderAtTheDocumentPaths) {
    RecordingBuilder b;
    // Path indices count from 1 among siblings of the same tag. The expected order shows global
    // declarations first, parameters before procBegin, a location's invariant expression parsed
    // before its procState, init after all locations, edges after init, and the instantiation,
    // system processes and done last. A location without a name gets "_" followed by its id, as
    // with _id1 and _q0.
    ASSERT_EQ(readXmlSystemBuffer(fixture("good.xml").c_str(), &b, true), 0);
    const std::string P = "/nta/template[2]";
    const std::string E1 = P + "/transition[1]";
    std::vector<std::string> expected = {
        "declVar(g,0) @ /nta/declaration:1",
        "declVar(c,0) @ /nta/declaration:2",
        "declParameter(p,0) @ " + P + "/parameter:1",
        "procBegin(P) @ " + P + ":1",
        "declVar(x,0) @ " + P + "/declaration:1",
        "exprBinary(LEQ) @ " + P + "/location[1]/label[1]:1",
        "procState(A,1) @ " + P + "/location[1]:1",
        "procStateUrgent(A) @ " + P + "/location[1]:1",
        "exprBinary(LEQ) @ " + P + "/location[2]/label[1]:1",
        "procState(_id1,1) @ " + P + "/location[2]:1",
        "procStateCommit(_id1) @ " + P + "/location[2]:1",
        "procState(C,0) @ " + P + "/location[3]:1",
        "procStateCommit(C) @ " + P + "/location[3]:1",
        "procStateInit(A) @ " + P + ":1",
        "procEdgeBegin(A,_id1,1) @ " + P + ":1",
        "procSelect(i) @ " + E1 + "/label[1]:1",
        // The comments label between them is counted, and CDATA is text.
        "exprBinary(GT) @ " + E1 + "/label[3]:1",
        "procGuard @ " + E1 + "/label[3]:1",
        "procSync(1) @ " + E1 + "/label[4]:1",
        "procUpdate @ " + E1 + "/label[5]:1",
        // The edge itself sets no path: its span is the last text's.
        "procEdgeEnd(A,_id1) @ " + E1 + "/label[5]:1",
        "procEdgeBegin(_id1,C,0) @ " + E1 + "/label[5]:1",
        "exprBinary(LT) @ " + P + "/transition[2]/label[1]:1",
        "procEdgeEnd(_id1,C) @ " + P + "/transition[2]/label[1]:1",
        "procEnd @ " + P + ":1",
        "procBegin(Q) @ /nta/template[3]:1",
        "procState(_q0,0) @ /nta/template[3]/location[1]:1",
        "procStateInit(_q0) @ /nta/template[3]:1",
        "procEdgeBegin(_q0,_q0,1) @ /nta/template[3]:1",
        "procEdgeEnd(_q0,_q0) @ /nta/template[3]:1",
        "procEnd @ /nta/template[3]:1",
        "instantiationBegin(R,0,P) @ /nta/instantiation:1",
        "process(R) @ /nta/system:1",
        "process(Q) @ /nta/system:1",
        "done @ /nta/system:1",
    };
    EXPECT_EQ(trace(b), expected);
    EXPECT_EQ(errors(b), std::vector<std::string>());
}

TEST(XMLReader, FileVariantReadsLikeTheBuffer) {
    RecordingBuilder fromBuffer, fromFile;
    // Its return value is not checked; only its calls serve as the reference for the file variant.
    readXmlSystemBuffer(fixture("good.xml").c_str(), &fromBuffer, true);
    std::string file = std::string(TEMPEX_TEST_DATA) + "/good.xml";
    ASSERT_EQ(readXmlSystemFile(file.c_str(), &fromFile, true), 0);
    // Reading the same text from a file must give the same call list as the buffer.
    EXPECT_EQ(fromFile.calls(), fromBuffer.calls());

    RecordingBuilder none;
    std::string absent = std::string(TEMPEX_TEST_DATA) + "/no-such-file.xml";
    // A missing file returns -1 before any builder call is made.
    EXPECT_EQ(readXmlSystemFile(absent.c_str(), &none, true), -1);
    EXPECT_TRUE(none.entries.empty());
}

TEST(XMLReader, StructuralFaultsEndTheRead) {
    struct Case {
        const char *fixture;
        const char *message;
    } cases[] = {
        {"missing_nta.xml", "Missing nta element"},
        {"empty_nta.xml", "Unexpected end of XML document"},
        {"truncated.xml", "Unexpected end of XML document"},
        {"unknown_tag.xml", "Unknown tag in XML file"},
        {"unknown_after_empty_system.xml", "Unknown tag in XML file"},
        {"missing_reference.xml", "Missing reference"},
        {"missing_source.xml", "Missing source element"},
        {"missing_target.xml", "Missing target element"},
    };
    // Reaching ADD_FAILURE means the fixture read through without throwing; the message must match
    // exactly.
    for (const Case &c : cases) {
        RecordingBuilder b;
        std::string text = fixture(c.fixture);
        try {
            readXmlSystemBuffer(text.c_str(), &b, true);
            ADD_FAILURE() << c.fixture << ": no exception";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), c.message) << c.fixture;
        }
        std::vector<std::string> calls = b.calls();
        // None of these faults may let the read reach "done".
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "done"), 0) << c.fixture;
    }
}

// Empty input and unclosed elements all count as an unexpected end; a location lacking an id and a
// source lacking a ref both end in "Missing reference".
TEST(XMLReader, InlineStructuralFaults) {
    struct Case {
        const char *document;
        const char *message;
    } cases[] = {
        {"", "Unexpected end of XML document"},
        {"<nta><system>", "Unexpected end of XML document"},
        {"<nta><template><name>P</name></template><system/></nta",
         "Unexpected end of XML document"},
        // A location without id cannot be referred to, not even by "".
        {"<nta><template><location><name>A</name></location><init ref=\"\"/>"
         "</template><system/></nta>",
         "Missing reference"},
        {"<nta><template><location id=\"a\"/><init ref=\"a\"/><transition>"
         "<source/><target ref=\"a\"/></transition></template></nta>",
         "Missing reference"},
    };
    for (const Case &c : cases) {
        RecordingBuilder b;
        try {
            readXmlSystemBuffer(c.document, &b, true);
            ADD_FAILURE() << c.document << ": no exception";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), c.message) << c.document;
        }
    }
}

// These faults still return 0. Each error lands at column 0 of the element it concerns: /nta for
// the missing system, the template for a missing init, the name element for a bad name. In
// parameter_after_declaration the late parameter produces no declParameter, and, as in
// out_of_order, neither an init nor a system is seen, so the trace ends with "done @ /nta:1".
TEST(XMLReader, ModelFaultsAreRecordedAndReadingGoesOn) {
    struct Case {
        const char *fixture;
        std::vector<std::string> errors;
        std::vector<std::string> trace;
    } cases[] = {
        // imports is in the vocabulary but no step reads it: everything after
        // it stays unread.
        {"missing_system.xml",
         {"$Missing_system_tag @ /nta:1:0"},
         {"declVar(g,0) @ /nta/declaration:1", "done @ /nta:1"}},
        {"missing_init.xml",
         {"$Missing_initial_location @ /nta/template[1]:1:0",
          "$Missing_initial_location @ /nta/template[2]:1:0"},
         {"procBegin(P) @ /nta/template[1]:1", "procState(_id0,0) @ /nta/template[1]/location[1]:1",
          "procEnd @ /nta/template[1]:1", "procBegin(Q) @ /nta/template[2]:1",
          "procState(_id1,0) @ /nta/template[2]/location[1]:1", "procEnd @ /nta/template[2]:1",
          "process(P) @ /nta/system:1", "process(Q) @ /nta/system:1", "done @ /nta/system:1"}},
        {"bad_names.xml",
         {"$Keywords_are_not_allowed_here @ /nta/template[1]/name:1:0",
          "Invalid identifier @ /nta/template[1]/location[1]/name:1:0",
          "Invalid identifier @ /nta/template[1]/location[2]/name:1:0",
          "Invalid identifier @ /nta/template[1]/location[3]/name:1:0"},
         {"procBegin() @ /nta/template[1]:1", "procState(_a,0) @ /nta/template[1]/location[1]:1",
          "procState(_b,0) @ /nta/template[1]/location[2]:1",
          "procState(_c,0) @ /nta/template[1]/location[3]:1",
          "procState(do,0) @ /nta/template[1]/location[4]:1",
          "procState(x_1#$,0) @ /nta/template[1]/location[5]:1",
          "procStateInit(_a) @ /nta/template[1]:1", "procEnd @ /nta/template[1]:1",
          "process(P) @ /nta/system:1", "done @ /nta/system:1"}},
        // urgent after committed is not a mark: it stalls every later step.
        {"out_of_order.xml",
         {"$Missing_initial_location @ /nta/template[1]:1:0", "$Missing_system_tag @ /nta:1:0"},
         {"procBegin(P) @ /nta/template[1]:1", "procState(_id0,0) @ /nta/template[1]/location[1]:1",
          "procStateCommit(_id0) @ /nta/template[1]/location[1]:1", "procEnd @ /nta/template[1]:1",
          "done @ /nta:1"}},
        {"parameter_after_declaration.xml",
         {"$Missing_initial_location @ /nta/template[1]:1:0", "$Missing_system_tag @ /nta:1:0"},
         {"procBegin(P) @ /nta/template[1]:1", "declVar(x,0) @ /nta/template[1]/declaration:1",
          "procEnd @ /nta/template[1]:1", "done @ /nta:1"}},
        // A label's positions count from its own text, lines included.
        {"syntax_error.xml",
         {"syntax error, unexpected ')' @ /nta/template[1]/transition[1]/label[1]:3:2"},
         {"procBegin(P) @ /nta/template[1]:1", "procState(_id0,0) @ /nta/template[1]/location[1]:1",
          "procStateInit(_id0) @ /nta/template[1]:1",
          "procEdgeBegin(_id0,_id0,1) @ /nta/template[1]:1",
          "exprBinary(GT) @ /nta/template[1]/transition[1]/label[1]:1",
          "exprBinary(LT) @ /nta/template[1]/transition[1]/label[1]:2",
          "exprBinary(BOOL_AND) @ /nta/template[1]/transition[1]/label[1]:1",
          "procEdgeEnd(_id0,_id0) @ /nta/template[1]/transition[1]/label[1]:3",
          "procEnd @ /nta/template[1]:1", "process(P) @ /nta/system:1", "done @ /nta/system:1"}},
    };
    // Each fixture is checked for both its error list and its trace, so a fault that is recorded
    // correctly but stops the reading too early still fails.
    for (const Case &c : cases) {
        RecordingBuilder b;
        EXPECT_EQ(readXmlSystemBuffer(fixture(c.fixture).c_str(), &b, true), 0) << c.fixture;
        EXPECT_EQ(errors(b), c.errors) << c.fixture;
        EXPECT_EQ(trace(b), c.trace) << c.fixture;
    }
}

// Wraps template elements in a document.
std::string inTemplate(const std::string &body) {
    // Template T with a system line that instantiates it, so a body only needs locations, init and
    // transitions.
    return "<nta><template><name>T</name>" + body + "</template><system>system T;</system></nta>";
}

// The first case shows the flag passed to procEdgeBegin: 1 with no controllable attribute or with
// "true", 0 with "false" or any other value such as "yes".
TEST(XMLReader, EdgeCasesOfTemplates) {
    struct Case {
        std::string document;
        std::vector<std::string> calls; // procState*, procEdge* and procGuard
    } cases[] = {
        {inTemplate("<location id=\"a\"/><init ref=\"a\"/>"
                    "<transition><source ref=\"a\"/><target ref=\"a\"/></transition>"
                    "<transition controllable=\"true\"><source ref=\"a\"/><target ref=\"a\"/>"
                    "</transition>"
                    "<transition controllable=\"false\"><source ref=\"a\"/><target ref=\"a\"/>"
                    "</transition>"
                    "<transition controllable=\"yes\"><source ref=\"a\"/><target ref=\"a\"/>"
                    "</transition>"),
         {"procState(_a,0)", "procStateInit(_a)", "procEdgeBegin(_a,_a,1)", "procEdgeEnd(_a,_a)",
          "procEdgeBegin(_a,_a,1)", "procEdgeEnd(_a,_a)", "procEdgeBegin(_a,_a,0)",
          "procEdgeEnd(_a,_a)", "procEdgeBegin(_a,_a,0)", "procEdgeEnd(_a,_a)"}},
        // A repeated id refers to the later location.
        {inTemplate("<location id=\"a\"><name>X</name></location>"
                    "<location id=\"a\"><name>Y</name></location><init ref=\"a\"/>"),
         {"procState(X,0)", "procState(Y,0)", "procStateInit(Y)"}},
        // No id: the default name is "_"; references cannot reach it.
        {inTemplate("<location/><location><name>N</name></location>"
                    "<location id=\"\"><name>E</name></location><init ref=\"\"/>"),
         {"procState(_,0)", "procState(N,0)", "procState(E,0)", "procStateInit(E)"}},
        // Only invariants are read on locations; kindless and empty labels
        // are passed over.
        {inTemplate("<location id=\"a\"><label kind=\"guard\">1</label><label>2</label>"
                    "<label kind=\"invariant\"/></location><init ref=\"a\"/>"
                    "<transition><source ref=\"a\"/><target ref=\"a\"/>"
                    "<label kind=\"guard\"/><label>true</label><label kind=\"guard\">true</label>"
                    "<label kind=\"other\">true</label></transition>"),
         {"procState(_a,0)", "procStateInit(_a)", "procEdgeBegin(_a,_a,1)", "procGuard",
          "procEdgeEnd(_a,_a)"}},
        // Elements are known by their local name.
        {"<x:nta xmlns:x=\"urn:m\"><x:template><x:name>T</x:name><x:location id=\"a\"/>"
         "<x:init ref=\"a\"/></x:template><x:system>system T;</x:system></x:nta>",
         {"procState(_a,0)", "procStateInit(_a)"}},
    };
    for (const Case &c : cases) {
        RecordingBuilder b;
        ASSERT_EQ(readXmlSystemBuffer(c.document.c_str(), &b, true), 0) << c.document;
        std::vector<std::string> calls;
        // compare(0, n, s) is 0 only when the call starts with s; 9 and 8 are the lengths of
        // "procState" and "procEdge".
        for (const std::string &call : b.calls())
            if (call.compare(0, 9, "procState") == 0 || call.compare(0, 8, "procEdge") == 0 ||
                call == "procGuard")
                calls.push_back(call);
        EXPECT_EQ(calls, c.calls) << c.document;
        // None of these shapes may record an error: repeated ids, missing ids, skipped labels and
        // prefixed names are all accepted silently.
        EXPECT_EQ(b.errorTexts(), std::vector<std::string>()) << c.document;
    }
}

// Here the whole call list is compared, so any extra call also fails.
TEST(XMLReader, DocumentEdges) {
    struct Case {
        const char *document;
        std::vector<std::string> calls;
    } cases[] = {
        // After the system text nothing is looked at.
        {"<nta><system>system T;</system><widget/></nta>", {"process(T)", "done"}},
        // An empty system is parsed from the empty text.
        {"<nta><system/></nta>", {"done"}},
        // Blank or comment-only texts are not parsed.
        {"<nta><declaration>  \n </declaration><template><name>T</name>"
         "<declaration><!-- int x; --></declaration><location id=\"a\"/><init ref=\"a\"/>"
         "</template><system/></nta>",
         {"procBegin(T)", "procState(_a,0)", "procStateInit(_a)", "procEnd", "done"}},
    };
    for (const Case &c : cases) {
        RecordingBuilder b;
        ASSERT_EQ(readXmlSystemBuffer(c.document, &b, true), 0) << c.document;
        EXPECT_EQ(b.calls(), c.calls) << c.document;
    }
}

// Three routes to other files are tried: a file URL entity, a plain path entity and an external
// DTD.
TEST(XMLReader, ExternalEntitiesAndDtdsAreNotLoaded) {
    std::string data = TEMPEX_TEST_DATA;
    std::string documents[] = {
        "<!DOCTYPE nta [<!ENTITY ext SYSTEM \"file://" + data +
            "/secret.txt\">]>"
            "<nta><declaration>&ext;</declaration><system/></nta>",
        "<!DOCTYPE nta [<!ENTITY ext SYSTEM \"" + data +
            "/secret.txt\">]>"
            "<nta><declaration>int a; &ext;</declaration><system/></nta>",
        "<!DOCTYPE nta SYSTEM \"" + data +
            "/secret.dtd\">"
            "<nta><declaration>&dtd;</declaration><system/></nta>",
    };
    for (const std::string &document : documents) {
        RecordingBuilder b;
        try {
            // A throw is tolerated; the check is only on what reached the builder.
            readXmlSystemBuffer(document.c_str(), &b, true);
        } catch (const std::runtime_error &) {
            // An undeclared entity may end the read; what matters is that
            // nothing from the other files was parsed.
        }
        // The test passes as long as no builder call contains the text "leaked".
        for (const std::string &call : b.calls())
            EXPECT_EQ(call.find("leaked"), std::string::npos) << document;
    }
}

TEST(XMLReader, SyntaxFlagReachesTheParser) {
    // "=<" is an operator of the old syntax only.
    std::string document =
        inTemplate("<location id=\"a\"><label kind=\"invariant\">x =&lt; 1</label>"
                   "</location><init ref=\"a\"/>");
    RecordingBuilder oldSyntax, newSyntax;
    // The third argument selects the syntax: false accepts "=<" with no errors, true records at
    // least one.
    readXmlSystemBuffer(document.c_str(), &oldSyntax, false);
    readXmlSystemBuffer(document.c_str(), &newSyntax, true);
    EXPECT_EQ(errors(oldSyntax), std::vector<std::string>());
    EXPECT_FALSE(newSyntax.errors.empty());
}

// Refuses every location with a message that holds printf directives.
struct PercentBuilder : RecordingBuilder {
    // Every procState throws, so good.xml's four locations (A, _id1, C and _q0) give four
    // identical error texts.
    void procState(const char *, bool) override { throw TypeException(std::string("%s%n 100%")); }
};

TEST(XMLReader, TypeExceptionsOfTheBuilderBecomeErrors) {
    {
        RecordingBuilder b;
        // The injected fault hits location A only; the expected "boom" error lands at column 0 of
        // location[1] of template[2].
        b.failOn = "procState(A";
        readXmlSystemBuffer(fixture("good.xml").c_str(), &b, true);
        EXPECT_EQ(errors(b)[0], "boom @ /nta/template[2]/location[1]:1:0");
        EXPECT_EQ(errors(b).size(), 1u);
        std::vector<std::string> calls = b.calls();
        // The rest of that location is dropped, the rest of the model read.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "procStateUrgent(A)"), 0);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "procState(_id1,1)"), 1);
        EXPECT_EQ(calls.back(), "done");
    }
    {
        // The message is recorded as it is, never used as a format.
        PercentBuilder b;
        readXmlSystemBuffer(fixture("good.xml").c_str(), &b, true);
        // Four copies of the message unchanged show it is stored as text.
        EXPECT_EQ(b.errorTexts(), std::vector<std::string>(4, "%s%n 100%"));
        EXPECT_EQ(b.calls().back(), "done");
    }
    {
        // Other exceptions leave the read.
        RecordingBuilder b;
        // With failHard the fault is a NotSupportedException, which the reader does not catch, so
        // it leaves readXmlSystemBuffer.
        b.failOn = "procEdgeBegin";
        b.failHard = true;
        EXPECT_THROW(readXmlSystemBuffer(fixture("good.xml").c_str(), &b, true),
                     NotSupportedException);
    }
}

TEST(XMLReader, TagLookupKnowsExactlyTheVocabulary) {
    const char *names[] = {"nta",        "imports", "declaration", "template", "instantiation",
                           "system",     "name",    "parameter",   "location", "init",
                           "transition", "urgent",  "committed",   "source",   "target",
                           "label",      "nail"};
    // Codes are the indices 0 to 16 of this list, in this order.
    for (int code = 0; code < 17; ++code)
        EXPECT_EQ(XMLReader::lookupTag(names[code]), code) << names[code];
    // Anything else gives -1: the empty name, prefixes, extensions, plurals, a changed case, names
    // holding non-ASCII bytes and misspellings.
    for (const char *other : {"", "na", "NTA", "ntax", "labels", "nails", "templates", "tem",
                              "instantiations", "locatio\xe9", "imp\xf1rts", "comitted"})
        EXPECT_EQ(XMLReader::lookupTag(other), -1) << other;
}

// A real SystemBuilder is used, and errors print as "message in path at line L column C to line L
// column C". A faulty name spans its whole text, so the widths 3, 3, 2 and 9 are those names'
// lengths. "$No_such_process: P" covers columns 7 to 8 because "system " takes seven characters
// before P. A missing system leaves both counts at zero.
TEST(XMLReader, BuildsSystemsWithErrorsAtPathLineAndColumn) {
    struct Case {
        const char *fixture;
        size_t templates, processes;
        std::vector<std::string> errors;
    } cases[] = {
        {"good.xml", 2, 2, {}},
        {"../../models/traingate_4.xml", 2, 5, {}}, // the example model
        // The builder's fault is recorded and reading goes on to the guard.
        {"duplicate_location.xml",
         1,
         1,
         {"$Duplicate_definition_of A in /nta/template[1]/location[2] at line 1 column 0 to "
          "line 1 column 1",
          "syntax error, unexpected $end in /nta/template[1]/transition[1]/label[1] at line 2 "
          "column 2 to line 2 column 2"}},
        {"missing_system.xml",
         0,
         0,
         {"$Missing_system_tag in /nta at line 1 column 0 to line 1 column 1"}},
        // A faulty name is reported over its whole text.
        {"bad_names.xml",
         1,
         0,
         {"$Keywords_are_not_allowed_here in /nta/template[1]/name at line 1 column 0 to line 1 "
          "column 3",
          "Invalid identifier in /nta/template[1]/location[1]/name at line 1 column 0 to line 1 "
          "column 3",
          "Invalid identifier in /nta/template[1]/location[2]/name at line 1 column 0 to line 1 "
          "column 2",
          "Invalid identifier in /nta/template[1]/location[3]/name at line 1 column 0 to line 1 "
          "column 9",
          "$No_such_process: P in /nta/system at line 1 column 7 to line 1 column 8"}},
    };
    for (const Case &c : cases) {
        TimedAutomataSystem system;
        SystemBuilder builder(&system);
        // Every fixture returns 0 here, even those whose builder records errors.
        ASSERT_EQ(readXmlSystemBuffer(fixture(c.fixture).c_str(), &builder, true), 0) << c.fixture;
        std::vector<std::string> printed;
        for (const ErrorRecord &e : system.getErrors()) {
            std::ostringstream out;
            out << e;
            printed.push_back(out.str());
        }
        EXPECT_EQ(printed, c.errors) << c.fixture;
        EXPECT_EQ(system.getTemplates().size(), c.templates) << c.fixture;
        EXPECT_EQ(system.getProcesses().size(), c.processes) << c.fixture;
    }
}

} // namespace
