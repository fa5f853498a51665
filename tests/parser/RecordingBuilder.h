/*
 * Serves the parser tests as a builder that turns every callback into a text entry stamped with
 * the current span, so tests compare call sequences as plain strings. Position records, errors and
 * warnings are kept in separate vectors, with errors and warnings taking the span at the moment
 * they are reported. Type-name answers come from the types set, which declTypeDef fills during a
 * parse, so a typedef makes later uses scan as type names. Failure injection lives in log, so any
 * logged callback can be made to throw after its entry is stored.
 */
#ifndef TESTS_PARSER_RECORDINGBUILDER_H
#define TESTS_PARSER_RECORDINGBUILDER_H

#include "model/TypeException.h"
#include "parser/AbstractBuilder.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

// A builder that logs every call it receives, with the span it was made at.
// Names declared by declTypeDef (and those in `types`) are type names.
// A call whose log text starts with `failOn` throws a TypeException
// "boom" (or a NotSupportedException when `failHard`).
struct RecordingBuilder : KELM::AbstractBuilder {
    // One logged callback: its text as built by log, and the span start and end current when it
    // arrived.
    struct Entry {
        std::string call;
        int start, end;
    };
    // One addPosition call, holding the position, offset, line and path exactly as the parser
    // passed them.
    struct Record {
        int position, offset, line;
        std::string path;
    };
    // An error or warning message with the span current when it was reported.
    struct Report {
        std::string message;
        int start, end;
    };

    std::vector<Entry> entries;
    std::vector<Record> records;
    std::vector<Report> errors;
    std::vector<Report> warnings;
    std::set<std::string> types;
    // Prefix of a log text that triggers a throw; when empty the check is skipped.
    std::string failOn;
    bool failHard = false;

    // Drops the spans so call sequences from different parses, or from file and buffer input, can
    // be compared directly.
    std::vector<std::string> calls() const
    {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            out.push_back(e.call);
        return out;
    }
    // Messages only, in report order, for comparing against an expected list.
    std::vector<std::string> errorTexts() const
    {
        std::vector<std::string> out;
        for (const Report& r : errors)
            out.push_back(r.message);
        return out;
    }
    // Expose the inherited position span so tests can read it outside a callback.
    int start() const { return position.start; }
    int end() const { return position.end; }

    // Every record is stored unfiltered and in arrival order, so tests can index records by the
    // order of the parser's calls.
    void addPosition(int p, int o, int l, const std::string& path) override
    {
        records.push_back({p, o, l, path});
    }
    void reportError(const std::string& m) override
    {
        // The span at report time is what tests check; for an error at end of input it is
        // zero-width at the end of the text.
        errors.push_back({m, position.start, position.end});
    }
    void reportWarning(const std::string& m) override
    {
        warnings.push_back({m, position.start, position.end});
    }
    // With an empty set every identifier answers false here and scans as a plain name.
    bool isType(const char* name) override { return types.count(name) != 0; }

    // Gives names to the operator kinds tests expect; any kind not listed falls back to its
    // integer value, so an unexpected kind still shows up in the log instead of being dropped.
    static std::string kind(KELM::kind_t k)
    {
        using namespace KELM;
        switch (k) {
        case PLUS: return "PLUS";
        case MINUS: return "MINUS";
        case MULT: return "MULT";
        case DIV: return "DIV";
        case MOD: return "MOD";
        case BIT_AND: return "BIT_AND";
        case BIT_OR: return "BIT_OR";
        case BIT_XOR: return "BIT_XOR";
        case BIT_LSHIFT: return "BIT_LSHIFT";
        case BIT_RSHIFT: return "BIT_RSHIFT";
        case BOOL_AND: return "BOOL_AND";
        case BOOL_OR: return "BOOL_OR";
        case MIN: return "MIN";
        case MAX: return "MAX";
        case RATE: return "RATE";
        case LT: return "LT";
        case LEQ: return "LEQ";
        case EQ: return "EQ";
        case NEQ: return "NEQ";
        case GEQ: return "GEQ";
        case GT: return "GT";
        case NOT: return "NOT";
        case EF: return "EF";
        case EG: return "EG";
        case AF: return "AF";
        case AG: return "AG";
        case LEADSTO: return "LEADSTO";
        case A_U: return "A_U";
        case A_W: return "A_W";
        case CONTROL: return "CONTROL";
        default: return std::to_string(int(k));
        }
    }

private:
    template <typename... Args>
    void log(const char* name, const Args&... args)
    {
        std::ostringstream out;
        out << name;
        // Without arguments no parentheses are written, so done logs as just done.
        if (sizeof...(args) > 0) {
            int i = 0;
            ((out << (i++ == 0 ? "(" : ",") << args), ...);
            out << ')';
        }
        std::string text = out.str();
        // Pushed before the failOn check, so a refused call still shows as the last entry.
        entries.push_back({text, position.start, position.end});
        // The match is on a prefix, so a failOn of exprId(a) also matches exprId(ab), and a failOn
        // without arguments matches that call with any arguments.
        if (!failOn.empty() && text.compare(0, failOn.size(), failOn) == 0) {
            // Choosing between the two exception types lets tests drive both a
            // NotSupportedException and a TypeException through the parser.
            if (failHard)
                throw KELM::NotSupportedException("refused");
            throw KELM::TypeException(std::string("boom"));
        }
    }

public:
    void typeDuplicate() override { log("typeDuplicate"); }
    void typePop() override { log("typePop"); }
    void typeBool(int p) override { log("typeBool", p); }
    void typeInt(int p) override { log("typeInt", p); }
    void typeBoundedInt(int p) override { log("typeBoundedInt", p); }
    void typeChannel(int p) override { log("typeChannel", p); }
    void typeClock() override { log("typeClock"); }
    void typeVoid() override { log("typeVoid"); }
    void typeArrayOfSize(int n) override { log("typeArrayOfSize", n); }
    void typeArrayOfType(int n) override { log("typeArrayOfType", n); }
    void typeScalar(int p) override { log("typeScalar", p); }
    void typeName(int p, const char* n) override { log("typeName", p, n); }
    void typeStruct(int p, int f) override { log("typeStruct", p, f); }
    void structField(const char* n) override { log("structField", n); }
    void declTypeDef(const char* n) override
    {
        // The name is added before logging, so it is a type name for later scanning even if the
        // log call then throws.
        types.insert(n);
        log("declTypeDef", n);
    }
    // The bool prints as 1 or 0, since the stream has no boolalpha set.
    void declVar(const char* n, bool i) override { log("declVar", n, i); }
    void declInitialiserList(uint32_t c) override { log("declInitialiserList", c); }
    void declFieldInit(const char* n) override { log("declFieldInit", n); }
    void declProgress(bool g) override { log("declProgress", g); }
    void declParameter(const char* n, bool r) override { log("declParameter", n, r); }
    void declFuncBegin(const char* n) override { log("declFuncBegin", n); }
    void declFuncEnd() override { log("declFuncEnd"); }
    void procBegin(const char* n) override { log("procBegin", n); }
    void procEnd() override { log("procEnd"); }
    void procState(const char* n, bool i) override { log("procState", n, i); }
    void procStateCommit(const char* n) override { log("procStateCommit", n); }
    void procStateUrgent(const char* n) override { log("procStateUrgent", n); }
    void procStateInit(const char* n) override { log("procStateInit", n); }
    void procEdgeBegin(const char* f, const char* t, bool c) override
    {
        log("procEdgeBegin", f, t, c);
    }
    void procEdgeEnd(const char* f, const char* t) override { log("procEdgeEnd", f, t); }
    void procSelect(const char* n) override { log("procSelect", n); }
    void procGuard() override { log("procGuard"); }
    void procSync(int d) override { log("procSync", d); }
    void procUpdate() override { log("procUpdate"); }
    void blockBegin() override { log("blockBegin"); }
    void blockEnd() override { log("blockEnd"); }
    void emptyStatement() override { log("emptyStatement"); }
    void forBegin() override { log("forBegin"); }
    void forEnd() override { log("forEnd"); }
    void iterationBegin(const char* n) override { log("iterationBegin", n); }
    void iterationEnd(const char* n) override { log("iterationEnd", n); }
    void whileBegin() override { log("whileBegin"); }
    void whileEnd() override { log("whileEnd"); }
    void doWhileBegin() override { log("doWhileBegin"); }
    void doWhileEnd() override { log("doWhileEnd"); }
    void ifBegin() override { log("ifBegin"); }
    void ifElse() override { log("ifElse"); }
    void ifEnd(bool e) override { log("ifEnd", e); }
    void breakStatement() override { log("breakStatement"); }
    void continueStatement() override { log("continueStatement"); }
    void switchStatement() override { log("switchStatement"); }
    void switchEnd() override { log("switchEnd"); }
    void caseBegin() override { log("caseBegin"); }
    void caseEnd() override { log("caseEnd"); }
    void defaultBegin() override { log("defaultBegin"); }
    void defaultEnd() override { log("defaultEnd"); }
    void exprStatement() override { log("exprStatement"); }
    void returnStatement(bool v) override { log("returnStatement", v); }
    void exprFalse() override { log("exprFalse"); }
    void exprTrue() override { log("exprTrue"); }
    void exprId(const char* n) override { log("exprId", n); }
    void exprNat(int v) override { log("exprNat", v); }
    void exprCallBegin() override { log("exprCallBegin"); }
    void exprCallEnd(int a) override { log("exprCallEnd", a); }
    void exprArray() override { log("exprArray"); }
    void exprPostIncrement() override { log("exprPostIncrement"); }
    void exprPreIncrement() override { log("exprPreIncrement"); }
    void exprPostDecrement() override { log("exprPostDecrement"); }
    void exprPreDecrement() override { log("exprPreDecrement"); }
    // Assignment kinds are logged as raw numbers, unlike unary and binary kinds, which go through
    // kind.
    void exprAssignment(KELM::kind_t k) override { log("exprAssignment", int(k)); }
    void exprUnary(KELM::kind_t k) override { log("exprUnary", kind(k)); }
    void exprBinary(KELM::kind_t k) override { log("exprBinary", kind(k)); }
    void exprInlineIf() override { log("exprInlineIf"); }
    void exprComma() override { log("exprComma"); }
    void exprDot(const char* n) override { log("exprDot", n); }
    void exprDeadlock() override { log("exprDeadlock"); }
    void exprForAllBegin(const char* n) override { log("exprForAllBegin", n); }
    void exprForAllEnd(const char* n) override { log("exprForAllEnd", n); }
    void exprExistsBegin(const char* n) override { log("exprExistsBegin", n); }
    void exprExistsEnd(const char* n) override { log("exprExistsEnd", n); }
    void instantiationBegin(const char* n, int p, const char* t) override
    {
        log("instantiationBegin", n, p, t);
    }
    void instantiationEnd(const char* n, int p, const char* t, int a) override
    {
        log("instantiationEnd", n, p, t, a);
    }
    void process(const char* n) override { log("process", n); }
    // The driver tests check that a whole-model parse ends with this call.
    void done() override { log("done"); }
    void property() override { log("property"); }
    void beforeUpdate() override { log("beforeUpdate"); }
    void afterUpdate() override { log("afterUpdate"); }
    void beginChanPriority() override { log("beginChanPriority"); }
    // The char argument is written as the character itself, not as its code.
    void addChanPriority(char s) override { log("addChanPriority", s); }
    void defaultChanPriority() override { log("defaultChanPriority"); }
    void incProcPriority() override { log("incProcPriority"); }
    void procPriority(const char* n) override { log("procPriority", n); }
};

#endif
