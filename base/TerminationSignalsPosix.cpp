/*
 * Carries signals into an event loop: the handler writes a byte to signalPair[0], and the loop
 * watches signalPair[1].
 */
#include "base/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace zorvel {
namespace {

// Made once, never closed: a handler may run on any thread at any moment.
int signalPair[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    // The handler may interrupt code about to read errno, so write must leave no trace in it.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPair[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

int watchTerminationSignals() {
    // The pair is made before the handler is installed, and a later call reuses it.
    if (signalPair[1] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPair) != 0)
        return -1;
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    return signalPair[1];
}

void drainTerminationSignals() {
    char byte;
    // The socket does not block, so read fails once it is empty and ends the loop.
    while (::read(signalPair[1], &byte, 1) > 0) {
    }
}

void stopWatchingTerminationSignals() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
}

} // namespace zorvel
