#ifndef TEMPEX_VERIFIER_PROPERTYBUILDER_H
#define TEMPEX_VERIFIER_PROPERTYBUILDER_H

// Reads query texts over a parsed model into property records: the formulas
// are built by the model's expression builder, type-checked against the
// model and held to what the model checker can answer.

#include <cstddef>
#include <cstdint>
#include <list>

#include "base/Object.h"
#include "model/TimedAutomataSystem.h"
#include "model/TypeChecker.h"
#include "model/expression.h"
#include "parser/ExpressionBuilder.h"

/// One accepted property of a query text.
struct PropertyRecord {
    int line;  ///< line of the property's start in the model's position table
    int index; ///< 0 for the first property of the text, counting on
    int kind;  ///< 0 A[], 1 E<>, 2 E[], 3 A<>, 4 leads-to
    KELM::expression_t formula; ///< the whole property, temporal operator included
};

/// True when the formula or any sub-expression at any depth is the
/// predicate "deadlock".
bool containsDeadlock(const KELM::expression_t& formula);

class PropertyBuilder : public KELM::ExpressionBuilder, public base::Object {
public:
    /// model not null; it must outlive the builder.
    explicit PropertyBuilder(KELM::TimedAutomataSystem* model);
    /// Gives back the positions of the parsed text (releasePositions).
    ~PropertyBuilder() override;
    /// Deletes the builder as a whole (the object part is not its first base).
    void destroy() override { delete this; }

    /// Empties the list and parses text with the query grammar. Syntax and
    /// type errors and the refusals are recorded as errors of the model.
    /// The text's positions continue the model's own counter.
    void parseString(const char* text);

    const std::list<PropertyRecord>& getProperties() const { return properties; }

    /// Rolls the model's position table and counter back to where the last
    /// parseString began, unless the model was parsed into since; the
    /// model's errors keep their own copies of the records. Once a query is
    /// answered its positions are no longer needed, and without this every
    /// query would grow the table for the life of the server.
    void releasePositions();

    /// The parser's call for one completed property (on top of the stack).
    void property() override;
    bool buildsProperties() override;

private:
    KELM::TypeChecker checker;
    std::list<PropertyRecord> properties;

    // Where the model's positions stood before and after the last parse.
    bool parsed = false;
    size_t startCount = 0;
    int32_t startEnd = 0;
    size_t parsedCount = 0;
    int32_t parsedEnd = 0;
};

#endif
