#ifndef TEMPEX_RUNTIME_CLOCKTABLE_H
#define TEMPEX_RUNTIME_CLOCKTABLE_H

// The process-wide clock table: its size is the dimension of every zone of
// the compiled model (entry 0 is the reference clock), and the index of the
// hidden clock "#tau" when the model checker has added it.

#include <string>
#include <vector>

/// One clock: its row and column in every difference-bound matrix.
struct ClockInfo {
    int index;
    std::string name;
};

/// Appends a clock whose index is the number of entries; returns that index.
int addClock(const std::string& name);
/// Removes every entry (the tau clock index is left to its owner).
void clearClocks();
/// The entries by index.
const std::vector<ClockInfo>& clockTable();

/// Index of the hidden clock "#tau", -1 while there is none. The state text
/// form never writes that clock.
extern int tauClockIndex;

#endif
