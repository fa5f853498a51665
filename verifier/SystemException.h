#ifndef TEMPEX_VERIFIER_SYSTEMEXCEPTION_H
#define TEMPEX_VERIFIER_SYSTEMEXCEPTION_H

#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string>

/// The model checker refuses the options for this model. The message is
/// formatted printf-style and cut at 255 characters.
class SystemException : public std::runtime_error {
public:
    explicit SystemException(const char* format, ...) __attribute__((format(printf, 2, 3)))
        : std::runtime_error("") {
        char buffer[256];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(buffer, sizeof buffer, format, arguments);
        va_end(arguments);
        message = buffer;
    }
    const char* what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};

#endif
