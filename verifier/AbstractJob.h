#ifndef TEMPEX_VERIFIER_ABSTRACTJOB_H
#define TEMPEX_VERIFIER_ABSTRACTJOB_H

// What the model checker reads of a query and reports on it: the property,
// the status of the check, the diagnostic traces, progress and refusal.

#include <string>

#include "base/Object.h"
#include "model/expression.h"
#include "verifier/Trace.h"

class StatisticsCollector;

class AbstractJob : public base::Object {
public:
    /// Status values of a check.
    enum Status { NOT_RUN = 0, RUNNING = 1, SATISFIED = 2, NOT_SATISFIED = 3, MAYBE = 4, ERROR = 5 };

    /// The diagnostic trace of an exact answer: the path to the state where
    /// the search ended and its continuation (a loop; empty otherwise).
    virtual void setTraces(Ref<Trace> prefix, Ref<Trace> continuation) = 0;
    virtual void setStatus(int status) = 0;
    /// 0 A[], 1 E<>, 2 E[], 3 A<>, 4 leads-to.
    virtual int getPropertyKind() = 0;
    /// The whole property, temporal operator included.
    virtual KELM::expression_t getExpression() = 0;
    /// Given to the search as "verifier:STATISTICS"; null for none.
    virtual StatisticsCollector* getStatisticsCollector() = 0;
    /// Once for every state that passes a progress filter.
    virtual void progress() = 0;
    /// Refuses the query; never returns.
    [[noreturn]] virtual void fail(const std::string& message) = 0;
};

#endif
