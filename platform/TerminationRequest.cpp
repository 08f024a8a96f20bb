/*
 * Turns the system's wish to end the program into the requested signal, from the session manager
 * on Windows and from a watched descriptor elsewhere.
 */
#include "platform/TerminationRequest.h"

#ifdef Q_OS_WIN
#include <QGuiApplication>
#include <QSessionManager>
#else
#include "base/TerminationSignals.h"

#include <QSocketNotifier>
#endif

namespace zorvel::platform {

#ifdef Q_OS_WIN

TerminationRequest::TerminationRequest(QObject* parent) : QObject(parent) {
    // Windows ends the process soon after the session's end is answered: the close runs now.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { emit requested(); });
}

TerminationRequest::~TerminationRequest() = default;

#else

TerminationRequest::TerminationRequest(QObject* parent) : QObject(parent) {
    const int watched = watchTerminationSignals();
    // Without a descriptor there is nothing to watch, and requested is never sent.
    if (watched < 0)
        return;
    auto notifier = std::make_unique<QSocketNotifier>(watched, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, [this] {
        // Emptied first, because the notifier fires again for as long as there is something to
        // read.
        drainTerminationSignals();
        emit requested();
    });
    watch_ = std::move(notifier);
}

TerminationRequest::~TerminationRequest() {
    stopWatchingTerminationSignals();
}

#endif

} // namespace zorvel::platform
