// The channel-priority matrix of the runtime system. Row and column 0 stand
// for the default level; channels separated by "," share a level, "<"
// starts a higher one.

#include "runtime/Compiler.h"

#include "runtime/CompilerErrors.h"
#include "runtime/Exceptions.h"
#include "runtime/System.h"

#include <string>
#include <vector>

void Compiler::compileChannelPriorities() {
    // The priority filter also enforces process priorities, so the flag is
    // set when only processes have priorities too.
    system->setHasChannelPriorities(true);
    system->addChannelPriorities(std::vector<int>(), std::vector<int>());
    std::vector<bool> assigned(system->getPriorityWidth(), false);

    const std::list<KELM::ChanPriorityRecord>& declarations = parsedSystem->getChanPriorities();
    // The lowest level of the first declaration: every channel before its
    // first "<", those after a "," included.
    std::vector<int> first;
    for (const KELM::ChanPriorityRecord& declaration : declarations) {
        const bool isFirst = &declaration == &declarations.front();
        bool lowest = true;
        std::vector<int> lower, current;
        collectChannels(declaration.head, current, assigned);
        for (const std::pair<char, KELM::expression_t>& entry : declaration.tail) {
            if (entry.first == '<') {
                if (isFirst && lowest) {
                    first = current;
                }
                lowest = false;
                system->addChannelPriorities(current, lower);
                lower.swap(current);
                current.clear();
            }
            collectChannels(entry.second, current, assigned);
        }
        if (isFirst && lowest) {
            first = current;
        }
        system->addChannelPriorities(current, lower);
    }

    if (assigned.empty()) {
        assigned.resize(1);
    }
    // Without declarations there is nothing to spread over several lines.
    if (forceFullPriorityOrder && !declarations.empty()) {
        if (declarations.size() != 1) {
            throw CompileError("$Priority_declaration_must_be_on_single_line", 0, -1);
        }
        if (!assigned[0]) {
            system->addChannelPriorities(first, std::vector<int>(1, 0));
            assigned[0] = true;
        }
    }
    if (assigned[0]) {
        system->applyDefaultChannelPriority(assigned);
    }
    std::string message;
    if (!system->checkChannelPriorities(message)) {
        throw CompileError(message, 0, -1);
    }
    if (forceFullPriorityOrder && !system->isPriorityOrderTotal()) {
        throw Bug("Priority-order not total");
    }
}
