/*
 * Raises the compiler's Bug and CompileError exceptions; no function here returns, and a span
 * supplies the error's start and end.
 */
#include "runtime/CompilerErrors.h"

#include "runtime/Exceptions.h"

#include <boost/format.hpp>

void throwBug(const char* message) {
    throw Bug(message);
}

void throwBug(const char* format, const KELM::expression_t& e) {
    throw Bug(boost::format(format) % e.toString());
}

void throwCompileError(const char* message, KELM::position_t span) {
    throw CompileError(message, span.start, span.end);
}
