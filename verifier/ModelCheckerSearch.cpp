#include "verifier/ModelChecker.h"

#include "runtime/Exceptions.h"
#include "runtime/Expression.h"

// The searches are not built yet: a query is refused as an internal fault.

SearchResult ModelChecker::search(const Ref<Expression>&, int) { throw Bug("Not implemented"); }

Ref<Expression> ModelChecker::makeExpression(AbstractJob*) { throw Bug("Not implemented"); }
