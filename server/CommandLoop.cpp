/*
 * Runs the server's request loop over a table of named handlers. Each line is looked up by exact
 * name; its handler reads further input and writes the reply, and any exception becomes an error
 * reply. Cut-message errors and exhausted memory leave the loop running, while any other
 * std::exception, the end of input and quit end it after releasing the model checker.
 */
#include "server/CommandLoop.h"

#include <new>
#include <stdexcept>
#include <string>

#include "server/Protocol.h"
#include "server/ProtocolError.h"
#include "server/ServerState.h"

namespace {

const Command commandTable[] = {
    {"newXMLSystem2", 0, newXMLSystem2}, {"getInitialState", 1, getInitialState},
    {"getTransitions", 2, getTransitions}, {"modelCheck", 3, modelCheck},
    {"setOptions", 4, setOptions},         {"quit", 5, nullptr},
    {"version", 6, version},               {"getOptionsInfo", 8, getOptionsInfo},
};

/// Every message is cut as the protocol errors cut theirs, whatever
/// exception carried it.
void writeError(std::ostream& out, std::string_view message)
{
    // substr clamps, so a message shorter than maxLength passes whole.
    message = message.substr(0, CutMessageError::maxLength);
    out << "error\n";
    out.write(message.data(), std::streamsize(message.size()));
    out << "\n.\n";
}

} // namespace

const Command* lookupCommand(std::string_view line)
{
    for (const Command& command : commandTable) {
        if (line == command.name) {
            return &command;
        }
    }
    return nullptr;
}

int runServer(std::FILE* in, std::ostream& out)
{
    out << "ok\n.\n";
    out.flush();
    std::string line;
    for (;;) {
        if (!readBoundedLine(line, maxCommandLength, in)) {
            dropModelChecker();
            return 0;
        }
        // Blank lines get no reply at all.
        if (line.empty()) {
            continue;
        }
        try {
            const Command* command = lookupCommand(line);
            if (command == nullptr) {
                throw ProtocolError::withText(line + ": Unknown command");
            }
            // Every way out releases the model checker here: at exit the
            // process-wide runtime tables it gives back to may be gone
            // before the at-exit hook runs.
            if (command->handler == nullptr) {
                dropModelChecker();
                return 0;
            }
            command->handler(in, out);
        } catch (const CutMessageError& error) {
            writeError(out, error.message());
        } catch (const std::bad_alloc&) {
            out << "error\nOut of memory. See \n"
                << "README.md, section \"Out of memory\"\n"
                << "for more information.\n.\n";
        } catch (const std::exception& error) {
            writeError(out, error.what());
            out.flush();
            dropModelChecker();
            return 1;
        }
        // Flushing after each command lets the client read the reply before the next line is
        // awaited.
        out.flush();
    }
}
