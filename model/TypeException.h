#ifndef KELM_TYPEEXCEPTION_H
#define KELM_TYPEEXCEPTION_H

#include <boost/format.hpp>
#include <stdexcept>
#include <string>

namespace KELM {

// A fault in a model's text. The message is a message key, already
// formatted with its arguments where the key has placeholders.
class TypeException : public std::runtime_error {
public:
    explicit TypeException(const std::string& message)
        : std::runtime_error(message) {}
    explicit TypeException(const boost::format& message)
        : std::runtime_error(message.str()) {}
};

} // namespace KELM

#endif
