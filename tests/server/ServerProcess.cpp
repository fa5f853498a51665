/*
 * Starts the server binary as a child process with its three standard streams on pipes, optionally
 * under an address-space cap, and runs a single poll loop that writes the request and collects
 * standard output and standard error until both reach end of stream or the deadline passes. After
 * the loop it reaps the child and records either its exit status or its terminating signal.
 * sanitizerReport then looks in the collected standard error for a sanitizer report.
 */
#include "ServerProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The parent sets all three pipe ends to non-blocking, so that neither drain nor the write in the
// loop can stall the poll loop.
void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

/// Reads what is there; false at the end of the stream.
bool drain(int fd, std::string& into)
{
    // Each call empties the pipe in 64 KiB chunks until read would block, so one readiness event
    // takes everything that is waiting.
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, size_t(n));
        } else if (n == 0) {
            return false;
        } else {
            // True means the stream is still open and only empty for now; any other read error
            // counts as the end, so the caller stops polling that pipe.
            return errno == EAGAIN || errno == EINTR;
        }
    }
}

} // namespace

ServerRun runServerProcess(const std::string& request, double seconds, std::size_t addressSpace)
{
    // With SIGPIPE ignored, writing to a server that has already exited fails with an error
    // instead of killing the test process.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // After dup2 the child closes all six original descriptors. Otherwise its own copy of the
        // stdin write end would keep stdin from ever reaching end of stream.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            close(fd);
        }
        if (addressSpace != 0) {
            const rlimit limit{rlim_t(addressSpace), rlim_t(addressSpace)};
            if (setrlimit(RLIMIT_AS, &limit) != 0) {
                // Exit status 126 marks a failed setrlimit and 127 a failed execl, so neither can
                // be mistaken for the server's own exit.
                _exit(126);
            }
        }
        execl(TEMPEX_SERVER_BINARY, TEMPEX_SERVER_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes the child's ends, so the read ends report end of stream once the server
    // and everything it started have exited.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    setNonBlocking(in[1]);
    setNonBlocking(out[0]);
    setNonBlocking(err[0]);

    ServerRun run;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    size_t written = 0;
    int toServer = in[1];
    // With an empty request, stdin is closed at once and the write end is never polled.
    if (request.empty()) {
        close(toServer);
        toServer = -1;
    }
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The remaining time is in whole milliseconds and becomes the poll timeout. Once it
        // reaches zero the child is killed, and the waitpid below then reaps it as signalled.
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[3];
        int n = 0;
        if (outOpen) fds[n++] = {out[0], POLLIN, 0};
        if (errOpen) fds[n++] = {err[0], POLLIN, 0};
        if (toServer >= 0) fds[n++] = {toServer, POLLOUT, 0};
        if (poll(fds, nfds_t(n), int(left.count())) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < n; ++i) {
            // A nonzero revents also covers POLLHUP and POLLERR. In that case drain reads end of
            // stream or an error and marks the pipe closed.
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == out[0]) {
                outOpen = drain(out[0], run.output);
            } else if (fds[i].fd == err[0]) {
                errOpen = drain(err[0], run.errors);
            } else {
                // Partial writes move written forward, so later rounds send only the unsent rest
                // of the request.
                ssize_t w = write(toServer, request.data() + written, request.size() - written);
                if (w > 0) {
                    written += size_t(w);
                }
                // A server that has ended (or stopped reading for good) takes no more.
                if (written == request.size() || (w < 0 && errno != EAGAIN && errno != EINTR)) {
                    close(toServer);
                    toServer = -1;
                }
            }
        }
    }
    if (toServer >= 0) close(toServer);
    close(out[0]);
    close(err[0]);
    int wstatus = 0;
    // waitpid is retried when EINTR interrupts it, so the child is always reaped before its status
    // is read.
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wstatus)) {
        run.status = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
        run.signal = WTERMSIG(wstatus);
    }
    return run;
}

std::string sanitizerReport(const std::string& errors)
{
    for (const char* mark : {"Sanitizer", "runtime error:"}) {
        size_t at = errors.find(mark);
        if (at != std::string::npos) {
            // Returns everything from the start of the line that holds the first mark up to the
            // end of errors. "Sanitizer" is searched for before "runtime error:". For example,
            // with "a\nX Sanitizer" the mark is at 4, the newline before it is at 1, and the text
            // from byte 2 is returned.
            return errors.substr(errors.rfind('\n', at) == std::string::npos ? 0 : errors.rfind('\n', at) + 1);
        }
    }
    return "";
}
