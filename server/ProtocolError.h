#ifndef TEMPEX_SERVER_PROTOCOLERROR_H
#define TEMPEX_SERVER_PROTOCOLERROR_H

// The two failures after which the server answers an error and goes on
// reading commands. Each holds its message in a fixed buffer, cut at 255
// characters; the message keeps its real length, so client text holding a
// NUL byte reaches the reply whole.

#include <cstddef>
#include <exception>
#include <string_view>

class CutMessageError : public std::exception {
public:
    static constexpr std::size_t maxLength = 255;

    const char* what() const noexcept override { return text; }
    std::string_view message() const noexcept { return {text, length}; }

protected:
    CutMessageError() : length(0) { text[0] = '\0'; }
    void setMessage(std::string_view message) noexcept;

    char text[maxLength + 1];
    std::size_t length;
};

/// A fault of the client's request.
class ProtocolError : public CutMessageError {
public:
    /// The message formatted printf-style; client text belongs in the
    /// arguments, never in the format.
    explicit ProtocolError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// The message given as it is (it may hold NUL bytes).
    static ProtocolError withText(std::string_view message);

private:
    ProtocolError() = default;
};

/// The first error of a faulty query.
class InputError : public CutMessageError {
public:
    explicit InputError(std::string_view message) { setMessage(message); }
};

#endif
