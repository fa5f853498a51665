#ifndef TEMPEX_TESTS_SERVER_STATEREPLIES_H
#define TEMPEX_TESTS_SERVER_STATEREPLIES_H

// The state text form of the protocol for the server tests: states to send,
// and a reader of the replies of newXMLSystem2, getInitialState and
// getTransitions that throws std::runtime_error on anything else.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// One constraint as the text form has it: x_i - x_j bounded by the raw
/// bound with its lowest bit inverted.
struct TextConstraint {
    int64_t i = 0;
    int64_t j = 0;
    int64_t written = 0;

    int64_t raw() const { return written ^ 1; }
};

struct TextState {
    std::vector<std::string> locations;
    std::vector<TextConstraint> constraints;
    std::vector<std::string> values;

    /// The lines of the state, each ended by a newline.
    std::string text() const;
    /// The request "getTransitions" for the state.
    std::string request() const { return "getTransitions\n" + text(); }
};

/// A record of a getTransitions reply: kind 0 (source, edges, successor), 1
/// (deadlocked part in source), 2 (source, edges) or 3 (no state).
struct TransitionRecord {
    int kind = 0;
    TextState source;
    std::vector<std::string> edges;
    TextState successor;

    /// The states the record holds.
    std::vector<const TextState*> states() const;
};

/// A getTransitions reply: records, or the message of an error.
struct TransitionsReply {
    bool error = false;
    std::string message;
    std::vector<TransitionRecord> records;
};

/// Reads replies from the whole output of a server run, greeting first.
class ReplyReader {
public:
    /// Reads the greeting.
    explicit ReplyReader(const std::string& output);

    /// A newXMLSystem2 reply without diagnostics: the clock count, the
    /// reference clock included.
    size_t loaded();
    /// The reply "ok" then ".".
    void done();
    /// A version reply.
    void banner();
    /// A getInitialState reply.
    TextState initialState();
    TransitionsReply transitions();
    /// A modelCheck reply: the verdict letter ('!' for an error reply), and
    /// the states of the trace (none without one). With error given, it
    /// takes the message of an error reply, or of the error that ends a
    /// trace in place of its rest (the states before it are in trace).
    char verdict(std::vector<TextState>& trace, std::string* error = nullptr);
    bool atEnd() const { return at >= output.size(); }
    /// The output not read yet.
    std::string rest() const { return output.substr(at); }

private:
    std::string line();
    TextState state();
    [[noreturn]] void fail(const std::string& what) const;

    const std::string& output;
    size_t at = 0;
};

/// Whether the constraints leave no clock valuation (all clocks are
/// non-negative), computed without overflow.
bool isEmptyZone(const TextState& state);
/// Whether every bound of the state is a finite raw of the zone library.
bool hasFiniteRawsOnly(const TextState& state);

#endif
