// modelCheck: verifies one query on the current model and answers the
// verdict and the diagnostic trace, if any.

#include <string>

#include "model/TimedAutomataSystem.h"
#include "runtime/Exceptions.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "server/Commands.h"
#include "server/Job.h"
#include "server/Protocol.h"
#include "server/ProtocolError.h"
#include "server/ServerState.h"
#include "server/SourceFilter.h"
#include "server/VerdictReply.h"
#include "verifier/ModelChecker.h"
#include "verifier/Path.h"
#include "verifier/PropertyBuilder.h"

namespace {

/// Ends every query, answered or failed, with the model's error and warning
/// lists empty, and gives back the positions of the query text.
class QueryScope {
public:
    QueryScope(KELM::TimedAutomataSystem* model, PropertyBuilder* builder) : model(model), builder(builder) {}
    ~QueryScope()
    {
        model->clearErrors();
        model->clearWarnings();
        builder->releasePositions();
    }
    QueryScope(const QueryScope&) = delete;
    QueryScope& operator=(const QueryScope&) = delete;

private:
    KELM::TimedAutomataSystem* model;
    PropertyBuilder* builder;
};

char verdictLetter(int status)
{
    switch (status) {
    case AbstractJob::SATISFIED:
        return 'T';
    case AbstractJob::NOT_SATISFIED:
        return 'F';
    case AbstractJob::MAYBE:
        return 'M';
    case AbstractJob::ERROR:
        return 'E';
    default:
        throw Bug("Internal error");
    }
}

/// The states of a trace are written with the minimal constraint set,
/// whatever the client's zone format. A trace whose replay reaches bounds
/// outside the clock range is written up to the last state before them,
/// then answered by the error.
void printTrace(std::ostream& out, ModelChecker& checker, AbstractJob& job, const Ref<Trace>& prefix,
                const Ref<Trace>& continuation)
{
    Ref<Trace> trace = continuation ? concatTraces(prefix, continuation) : prefix;
    // Without reuse the run compiled the model again: the system the job was
    // made with is no longer the current one.
    Ref<System> system = checker.getSystem();
    SymbolicState* initial = system->getInitialState();
    try {
        Ref<Expression> expression;
        if (job.getPropertyKind() != 4) {
            expression = checker.makeExpression(&job);
        }
        bool cut = false;
        Ref<Path> path = checker.buildTrace(initial, trace, expression, &cut);
        out << trace->length() << ' ' << (continuation ? continuation->length() : 0) << '\n';
        if (!path && !cut) {
            throw ProtocolError("$Cannot_generate_trace");
        }
        if (path) {
            Path* element = Path::first(path.get());
            element->state->writeProtocol(out, true);
            for (element = element->next; element != nullptr; element = element->next) {
                printEdges(out, element->edges);
                element->state->writeProtocol(out, true);
            }
        }
        // The replay met a zone it cannot step from exactly: the states
        // written are exact, the rest of the trace is not written.
        if (cut) {
            throw ProtocolError("%s", ClockRangeExceeded::message);
        }
        out << ".\n";
    } catch (...) {
        SymbolicState::recycle(initial);
        throw;
    }
    SymbolicState::recycle(initial);
}

} // namespace

void modelCheck(std::FILE* in, std::ostream& out)
{
    ensureModelChecker();
    std::string query;
    if (!readBlock(query, in)) {
        throw ProtocolError("Protocol violation when receiving property");
    }
    KELM::TimedAutomataSystem* model = currentSystem;
    Ref<PropertyBuilder> builder = currentModelChecker->createPropertyBuilder();
    QueryScope scope(model, builder.get());
    builder->parseString(query.c_str());
    if (model->hasErrors()) {
        throw InputError(model->getErrors().front().message);
    }
    if (builder->getProperties().size() != 1) {
        throw ProtocolError("Can only handle one property at a time");
    }
    Ref<Job> job(new Job(currentModelChecker->getSystem(), builder->getProperties().front()));
    currentModelChecker->run(job.get());

    out << "ok\n";
    writeVerdictReply(out, *currentModelChecker, *job, job->getStatus(), job->getPrefix(), job->getContinuation());
}

void writeVerdictReply(std::ostream& out, ModelChecker& checker, AbstractJob& job, int status,
                       const Ref<Trace>& prefix, const Ref<Trace>& continuation)
{
    out << verdictLetter(status) << '\n';
    if (!prefix) {
        out << "-1 0 \n";
        return;
    }
    printTrace(out, checker, job, prefix, continuation);
}
