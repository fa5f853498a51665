#ifndef TEMPEX_TESTS_SERVER_SERVERPROCESS_H
#define TEMPEX_TESTS_SERVER_SERVERPROCESS_H

// Runs the server binary of this build tree on a request over pipes, with a
// time limit, and collects its output and exit status.

#include <cstddef>
#include <string>

struct ServerRun {
    std::string output;
    std::string errors;
    /// The exit status, or -1 when the server was ended by a signal.
    int status = -1;
    /// The signal that ended it, 0 for none.
    int signal = 0;
    bool timedOut = false;
};

/// Feeds request to the server's standard input, closes it, and waits for
/// the end of the process, at most seconds long (then it is killed). An
/// addressSpace other than 0 caps the server's address space (RLIMIT_AS) at
/// that many bytes, so that its allocations fail beyond it.
ServerRun runServerProcess(const std::string& request, double seconds, std::size_t addressSpace = 0);

/// A sanitizer report in the server's standard error, or the empty text.
std::string sanitizerReport(const std::string& errors);

#endif
