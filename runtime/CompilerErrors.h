#ifndef TEMPEX_RUNTIME_COMPILERERRORS_H
#define TEMPEX_RUNTIME_COMPILERERRORS_H

#include "model/expression.h"
#include "model/position.h"

// The compiler's faults, raised out of line: the texts and format objects
// they build stay out of the frames of the recursive code generators.

/// Bug with a fixed message.
[[noreturn]] void throwBug(const char* message);
/// Bug with format's %1% replaced by the expression's text.
[[noreturn]] void throwBug(const char* format, const KELM::expression_t& e);
/// CompileError with a message key at a span.
[[noreturn]] void throwCompileError(const char* message, KELM::position_t span);

// Messages of the compiler, named once.
namespace compilerMessages {
constexpr const char* notAReference = "Expression does not evaluate to a reference";
constexpr const char* notSupported = "Not supported";
constexpr const char* cannotNormalise = "Cannot normalise %1%";
constexpr const char* cannotBuild = "Cannot build expression";
constexpr const char* notImplemented = "Not implemented";
constexpr const char* noStorage = "No storage for %1%";
constexpr const char* cannotAddVariable = "Cannot add variable";
constexpr const char* wrongElementCount = "$Wrong_number_of_elements_in_array_initialiser";
constexpr const char* clockNotAllowed = "$Clock_type_not_allowed,_please_use_a_reference";
constexpr const char* channelNotAllowed = "$Channel_type_not_allowed,_please_use_a_reference";
constexpr const char* upperBelowLower = "$Upper_bound_must_be_larger_than_lower_bound";
constexpr const char* initialOutOfRange = "$Initial_value_out_of_range";
constexpr const char* outOfRangeClockConstraint = "$Out_of_range_clock_constraint";
constexpr const char* cannotNormaliseKind = "Cannot normalise constraint of this kind";
} // namespace compilerMessages

#endif
