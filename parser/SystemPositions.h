#ifndef KELM_SYSTEMPOSITIONS_H
#define KELM_SYSTEMPOSITIONS_H

#include "model/TimedAutomataSystem.h"
#include "parser/Parser.h"

namespace KELM {

// Keeps the position counter per system: a parse into a system continues
// where its last one ended, so a long-running server that loads many models
// never wraps the counter, and a system's positions keep rising even when
// other systems were parsed in between. The end is saved on every exit path.
class SystemPositions {
public:
    explicit SystemPositions(TimedAutomataSystem* system) : system(system) {
        parserSetPosition(system->getPositionEnd());
    }
    ~SystemPositions() { system->setPositionEnd(parserGetPosition()); }
    SystemPositions(const SystemPositions&) = delete;
    SystemPositions& operator=(const SystemPositions&) = delete;

private:
    TimedAutomataSystem* system;
};

} // namespace KELM

#endif
