#ifndef TEMPEX_BASE_FATALEXCEPTION_H
#define TEMPEX_BASE_FATALEXCEPTION_H

#include <exception>

namespace base {

/// Exception carrying a fixed message. The message is neither copied nor
/// owned: it must outlive the exception (a string literal, usually a key).
class FatalException : public std::exception {
public:
    explicit FatalException(const char* message) noexcept : message_(message) {}
    const char* what() const noexcept override { return message_; }

private:
    const char* message_;
};

} // namespace base

#endif
