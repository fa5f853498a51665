#ifndef KELM_NOTSUPPORTEDEXCEPTION_H
#define KELM_NOTSUPPORTEDEXCEPTION_H

#include <exception>
#include <string>

namespace KELM {

// A builder was asked for a construct it does not build. Readers never
// catch it: it ends the read and reaches the caller of the entry point.
class NotSupportedException : public std::exception {
public:
    explicit NotSupportedException(const char* message) : message(message) {}
    const char* what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};

} // namespace KELM

#endif
