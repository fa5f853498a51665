#ifndef TEMPEX_RUNTIME_EXCEPTIONS_H
#define TEMPEX_RUNTIME_EXCEPTIONS_H

// The exceptions of the compiler and the runtime model.

#include <boost/format.hpp>
#include <stdexcept>
#include <string>
#include <utility>

/// A fault of the program itself; the message says what broke.
class Bug : public std::logic_error {
public:
    explicit Bug(const std::string& message) : std::logic_error(message) {}
    explicit Bug(const boost::format& message) : std::logic_error(message.str()) {}
};

/// A limit of the runtime model was exceeded.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(const std::string& message) : std::runtime_error(message) {}
};

/// The initial state violates an invariant.
class InitialStateUndefinedException : public std::runtime_error {
public:
    InitialStateUndefinedException() : std::runtime_error("The initial state is undefined") {}
};

/// An evaluation of compiled code failed; start and end are the source span
/// of the failing expression.
class CannotEvaluateExpression : public std::runtime_error {
public:
    CannotEvaluateExpression(const std::string& message, int start, int end)
        : std::runtime_error(message), start(start), end(end) {}
    std::pair<int, int> getPosition() const { return {start, end}; }

    int start;
    int end;
};

/// A model error found by the compiler; the span (0, -1) when there is none.
class CompileError : public std::runtime_error {
public:
    explicit CompileError(const std::string& message, int start = 0, int end = -1)
        : std::runtime_error(message), start(start), end(end) {}
    explicit CompileError(const boost::format& message, int start = 0, int end = -1)
        : std::runtime_error(message.str()), start(start), end(end) {}
    std::pair<int, int> getPosition() const { return {start, end}; }

    int start;
    int end;
};

/// A zone that nothing extrapolates has bounds from which the next exact
/// step could leave the zone encoding (ClockRange).
class ClockRangeExceeded : public std::runtime_error {
public:
    static constexpr const char* message =
        "Clock bounds outgrow the zone encoding: a zone that is not extrapolated has bounds that, counted with the "
        "clocks' constants, sum to 536870912 or more";
    ClockRangeExceeded() : std::runtime_error(message) {}
};

/// The range analysis cannot give a range.
class UndefinedRangeException : public std::logic_error {
public:
    explicit UndefinedRangeException(const std::string& message) : std::logic_error(message) {}
};

#endif
