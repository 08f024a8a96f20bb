#pragma once

namespace zorvel {

// SIGTERM and SIGHUP, as a session's end or a package manager sends them, turned into bytes on
// a descriptor that an event loop can watch, so that the program ends the ordinary way. The
// descriptor lives as long as the process: a handler may still be running when its watcher goes.
// Returns the descriptor to watch, below 0 where there is none.
int watchTerminationSignals();
// Takes what arrived, so the descriptor is quiet until the next signal.
void drainTerminationSignals();
// The signals end the process again, as by default.
void stopWatchingTerminationSignals();

} // namespace zorvel
