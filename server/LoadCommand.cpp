// newXMLSystem2: loads a model document, compiles it and answers its
// variables, clocks and processes, or its errors and warnings.

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "model/TimedAutomataSystem.h"
#include "parser/SystemLoader.h"
#include "runtime/ClockTable.h"
#include "runtime/Exceptions.h"
#include "runtime/Process.h"
#include "runtime/StateVariableTable.h"
#include "runtime/SymbolicState.h"
#include "runtime/System.h"
#include "server/Commands.h"
#include "server/Protocol.h"
#include "server/ProtocolError.h"
#include "server/ServerState.h"
#include "verifier/ModelChecker.h"

namespace {

void writeErrorReply(std::ostream& out, const KELM::TimedAutomataSystem& model)
{
    out << "ok\n";
    printDiagnostics(out, "error", model.getErrors());
    printDiagnostics(out, "warning", model.getWarnings());
    out << ".\n0\n";
}

/// The current model is deleted: none is current until the next load.
void discardCurrentSystem()
{
    dropModelChecker();
    delete currentSystem;
    currentSystem = nullptr;
}

void writeSuccessReply(std::ostream& out, const KELM::TimedAutomataSystem& model, const System& system)
{
    // The lists are gathered before the first line is written: running out
    // of memory for them writes no part of a success reply.
    std::vector<std::string> variables;
    for (const StateVariableInfo& variable : integerVariableTable()) {
        variables.push_back(variable.name);
    }
    for (const StateVariableInfo& variable : metaVariableTable()) {
        if (variable.name.empty() || variable.name[0] != '#') {
            variables.push_back(variable.name);
        }
    }
    std::vector<std::string> clocks;
    for (const ClockInfo& clock : clockTable()) {
        if (clock.index != tauClockIndex) {
            clocks.push_back(clock.name);
        }
    }

    out << "ok\n";
    printDiagnostics(out, "warning", model.getWarnings());
    out << ".\n1\n";
    writeWordList(out, variables);
    writeWordList(out, clocks);
    for (const Ref<Process>& process : system.getProcesses()) {
        out << process->getName() << '\n' << process->getTemplateName() << '\n';
        for (const auto& [name, value] : process->getParameters()) {
            out << name << '\n';
            writeDotted(out, value);
        }
        out << ".\n";
    }
    out << ".\n";
}

/// Compiles the current model, which has just replaced the previous one,
/// and answers the load.
void compileCurrentSystem(std::ostream& out)
{
    ensureModelChecker();
    if (currentSystem->hasErrors()) {
        writeErrorReply(out, *currentSystem);
        discardCurrentSystem();
        return;
    }
    Ref<System> system = currentModelChecker->getSystem();
    if (!system) {
        throw Bug("The model checker compiled no system and recorded no error");
    }
    try {
        SymbolicState::recycle(system->getInitialState());
    } catch (const InitialStateUndefinedException&) {
        out << "ok\nerror\n";
        writeDotted(out, "/nta");
        out << "0 0 0 0\n";
        writeDotted(out, "The initial state is undefined");
        out << ".\n0\n";
        system = nullptr;
        discardCurrentSystem();
        return;
    }
    writeSuccessReply(out, *currentSystem, *system);
}

} // namespace

void newXMLSystem2(std::FILE* in, std::ostream& out)
{
    dropModelChecker();
    std::unique_ptr<KELM::TimedAutomataSystem> model;
    {
        std::string document;
        if (!readBlock(document, in)) {
            throw ProtocolError("Protocol violation when receiving system");
        }
        model.reset(new KELM::TimedAutomataSystem());
        if (KELM::loadXmlSystemBuffer(document.c_str(), model.get(), !oldSyntax) < 0) {
            // No reader could be made for the text: memory ran out. The
            // current model stays.
            throw std::bad_alloc();
        }
    }
    if (model->hasErrors()) {
        writeErrorReply(out, *model);
        return;
    }
    delete currentSystem;
    currentSystem = model.release();
    try {
        compileCurrentSystem(out);
    } catch (const std::bad_alloc&) {
        // The previous model is gone. Memory running out ends the load as a
        // compile error does: no model is current, so no later request
        // compiles this one again. The locals of compileCurrentSystem, the
        // compiled system among them, are gone by now, before the runtime
        // tables are cleared; the command loop answers the error.
        discardCurrentSystem();
        throw;
    }
}
