#ifndef TEMPEX_SERVER_JOB_H
#define TEMPEX_SERVER_JOB_H

// The server's job: carries one query to the model checker and keeps the
// status and traces it reports.

#include <string>

#include "runtime/System.h"
#include "verifier/AbstractJob.h"
#include "verifier/PropertyBuilder.h"
#include "verifier/Trace.h"

class Job : public AbstractJob {
public:
    Job(Ref<System> system, const PropertyRecord& property) : system(std::move(system)), property(property) {}

    void setTraces(Ref<Trace> prefix, Ref<Trace> continuation) override;
    void setStatus(int value) override { status = value; }
    int getPropertyKind() override { return property.kind; }
    KELM::expression_t getExpression() override { return property.formula; }
    /// No statistics are collected.
    StatisticsCollector* getStatisticsCollector() override { return nullptr; }
    void progress() override {}
    /// Raises ProtocolError with the message.
    [[noreturn]] void fail(const std::string& message) override;

    int getStatus() const { return status; }
    const Ref<Trace>& getPrefix() const { return prefix; }
    const Ref<Trace>& getContinuation() const { return continuation; }

private:
    Ref<System> system;
    PropertyRecord property;
    Ref<Trace> prefix;
    Ref<Trace> continuation;
    int status = NOT_RUN;
};

#endif
