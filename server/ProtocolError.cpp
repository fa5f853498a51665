/*
 * Fills the fixed message buffer, cutting it at maxLength bytes and keeping the cut length for
 * message().
 */
#include "server/ProtocolError.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void CutMessageError::setMessage(std::string_view message) noexcept
{
    length = message.size() < maxLength ? message.size() : maxLength;
    std::memcpy(text, message.data(), length);
    text[length] = '\0';
}

ProtocolError::ProtocolError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // vsnprintf returns the full length it would have written, so n is clamped below; an encoding
    // failure leaves an empty message.
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) {
        text[0] = '\0';
        n = 0;
    }
    length = std::size_t(n) < maxLength ? std::size_t(n) : maxLength;
}

ProtocolError ProtocolError::withText(std::string_view message)
{
    ProtocolError error;
    error.setMessage(message);
    return error;
}
