/*
 * Converts test states to and from the server's line-based text form: TextState::text writes a
 * state as it is sent, and ReplyReader walks one server output from front to back, reply by reply.
 * Each reader call consumes exactly the lines of one reply. The calls must therefore follow the
 * order of the requests, starting with the greeting that the constructor reads. isEmptyZone and
 * hasFiniteRawsOnly check the zone bounds of a parsed state.
 */
#include "StateReplies.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

constexpr int64_t rawMaxFinite = 0x7ffffffd;
constexpr int64_t rawMinFinite = -0x7ffffffe;
constexpr int64_t unbounded = std::numeric_limits<int64_t>::max();

// The whole text must be a number. stoll's std::invalid_argument and std::out_of_range both derive
// from std::logic_error, and state() catches that.
int64_t number(const std::string& text)
{
    size_t used = 0;
    int64_t value = std::stoll(text, &used);
    if (used != text.size()) throw std::invalid_argument(text);
    return value;
}

} // namespace

std::string TextState::text() const
{
    std::string s;
    // Locations, constraints and values are each followed by a "." line. Every constraint also has
    // its own "." line after its three numbers.
    for (const std::string& l : locations) s += l + "\n";
    s += ".\n";
    for (const TextConstraint& c : constraints) {
        s += std::to_string(c.i) + "\n" + std::to_string(c.j) + "\n" + std::to_string(c.written) + "\n.\n";
    }
    s += ".\n";
    for (const std::string& v : values) s += v + "\n";
    return s + ".\n";
}

std::vector<const TextState*> TransitionRecord::states() const
{
    switch (kind) {
    case 0: return {&source, &successor};
    case 1:
    case 2: return {&source};
    default: return {};
    }
}

// The reader stores a reference to output, so that string must outlive the reader. The constructor
// consumes the greeting at once.
ReplyReader::ReplyReader(const std::string& output) : output(output) { done(); }

void ReplyReader::fail(const std::string& what) const
{
    throw std::runtime_error(what + " at byte " + std::to_string(at) + " of the output");
}

std::string ReplyReader::line()
{
    size_t end = output.find('\n', at);
    // Reaching the end of output without a newline is an error, so a truncated reply never yields
    // a partial line.
    if (end == std::string::npos) fail("an unended line");
    std::string l = output.substr(at, end - at);
    at = end + 1;
    return l;
}

void ReplyReader::done()
{
    if (line() != "ok" || line() != ".") fail("no \"ok\" and \".\"");
}

size_t ReplyReader::loaded()
{
    if (line() != "ok" || line() != ".") fail("a load reply with diagnostics");
    if (line() != "1") fail("a load without a model");
    line(); // the variables
    std::string clocks = line();
    // The clock count is the number of spaces in the clocks line, so a line with two spaces gives
    // 2.
    size_t count = size_t(std::count(clocks.begin(), clocks.end(), ' '));
    // Each process takes one line for its name, one for its template, and parameter lines up to
    // ".". The loop ends at the "." that closes the process list.
    while (line() != ".") { // a process: name, template, parameters
        line();
        while (line() != ".") {
        }
    }
    return count;
}

TextState ReplyReader::state()
{
    TextState s;
    // Parse errors from number() become runtime_error through fail. Errors that fail itself throws
    // are runtime_error, not logic_error, so they pass through this handler unchanged.
    try {
        for (std::string l = line(); l != "."; l = line()) s.locations.push_back(l);
        for (std::string l = line(); l != "."; l = line()) {
            TextConstraint c;
            c.i = number(l);
            c.j = number(line());
            c.written = number(line());
            if (line() != ".") fail("a constraint without its dot line");
            s.constraints.push_back(c);
        }
        for (std::string l = line(); l != "."; l = line()) s.values.push_back(l);
    } catch (const std::logic_error&) {
        fail("a state that is no state");
    }
    return s;
}

void ReplyReader::banner()
{
    if (line() != "ok" || line().rfind("TEMPEX ", 0) != 0) fail("no banner");
}

TextState ReplyReader::initialState()
{
    if (line() != "ok") fail("no initial state");
    return state();
}

TransitionsReply ReplyReader::transitions()
{
    TransitionsReply reply;
    std::string head = line();
    if (head == "error") {
        reply.error = true;
        reply.message = line();
        if (line() != ".") fail("an error without its dot line");
        return reply;
    }
    if (head != "ok") fail("neither records nor an error");
    for (std::string kind = line(); kind != "."; kind = line()) {
        TransitionRecord r;
        // A kind 3 record holds no state and must be followed directly by the list's closing ".".
        if (kind == "3") {
            r.kind = 3;
            reply.records.push_back(r);
            if (line() != ".") fail("a record 3 that does not end the list");
            break;
        }
        if (kind != "0" && kind != "1" && kind != "2") fail("a record of kind " + kind);
        r.kind = kind[0] - '0';
        r.source = state();
        // Only kind 1 lacks the edge count and edge lines, and only kind 0 carries a successor.
        if (r.kind != 1) {
            line(); // the count
            for (std::string l = line(); l != "."; l = line()) r.edges.push_back(l);
        }
        if (r.kind == 0) r.successor = state();
        reply.records.push_back(r);
    }
    return reply;
}

char ReplyReader::verdict(std::vector<TextState>& trace, std::string* error)
{
    trace.clear();
    auto errorReply = [&]() {
        std::string message = line();
        if (line() != ".") fail("an error without its dot line");
        if (error != nullptr) *error = message;
    };
    std::string head = line();
    if (head == "error") {
        errorReply();
        return '!';
    }
    if (head != "ok") fail("no verdict");
    std::string letter = line();
    if (letter.size() != 1) fail("a verdict of " + letter);
    std::string lengths = line();
    // A lengths line starting with "-1 " means there is no trace, and the verdict is returned with
    // trace empty. Otherwise stoll reads the leading number as the count of transitions.
    if (lengths.rfind("-1 ", 0) == 0) return letter[0];
    int64_t transitions = 0;
    try {
        transitions = std::stoll(lengths);
    } catch (const std::logic_error&) {
        fail("no trace lengths");
    }
    trace.push_back(state());
    for (int64_t k = 0; k < transitions; ++k) {
        // Each transition starts with either "error" or a count line followed by edge lines up to
        // ".". Then comes the state it reaches.
        if (line() == "error") { // else the count
            if (error == nullptr) fail("a trace cut by an error");
            errorReply();
            return letter[0];
        }
        while (line() != ".") {
        }
        trace.push_back(state());
    }
    if (line() != ".") fail("a trace without its dot line");
    return letter[0];
}

bool isEmptyZone(const TextState& state)
{
    int64_t dim = 1;
    // The matrix gets one row and column per index up to the largest one named, and at least one,
    // with index 0 as the reference clock.
    for (const TextConstraint& c : state.constraints) dim = std::max({dim, c.i + 1, c.j + 1});
    const size_t n = size_t(dim);
    std::vector<int64_t> m(n * n, unbounded);
    for (size_t i = 0; i < n; ++i) {
        // The diagonal starts at raw 1, the same bound as the "<= 0" in the next line. Every other
        // cell starts unbounded, and constraints given more than once keep their tightest raw.
        m[i * n + i] = 1;
        m[i] = 1; // 0 - x_i <= 0
    }
    for (const TextConstraint& c : state.constraints) {
        if (c.i < 0 || c.j < 0) throw std::runtime_error("a negative clock index");
        int64_t& cell = m[size_t(c.i) * n + size_t(c.j)];
        cell = std::min(cell, c.raw());
    }
    for (size_t k = 0; k < n; ++k) {
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) {
                int64_t a = m[i * n + k], b = m[k * n + j];
                if (a != unbounded && b != unbounded) {
                    // This is a Floyd–Warshall closure over raw bounds, and unbounded cells are
                    // never added. Adding two raws subtracts one when either lowest bit is set.
                    // For example, a = 1 and b = 0 give 1 + 0 - 1 = 0, and a diagonal below 1
                    // means the zone is empty.
                    m[i * n + j] = std::min(m[i * n + j], a + b - ((a | b) & 1));
                }
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (m[i * n + i] < 1) return true;
    }
    return false;
}

bool hasFiniteRawsOnly(const TextState& state)
{
    return std::all_of(state.constraints.begin(), state.constraints.end(), [](const TextConstraint& c) {
        // Each raw must lie between rawMinFinite and rawMaxFinite, inclusive.
        return c.raw() >= rawMinFinite && c.raw() <= rawMaxFinite;
    });
}
