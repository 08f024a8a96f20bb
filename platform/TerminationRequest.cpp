#include "platform/TerminationRequest.h"

#include "base/TerminationSignals.h"

namespace zorvel::platform {

TerminationRequest::TerminationRequest(QObject* parent) : QObject(parent) {
    const int watched = watchTerminationSignals();
    if (watched < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(watched, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        drainTerminationSignals();
        emit requested();
    });
}

TerminationRequest::~TerminationRequest() {
    stopWatchingTerminationSignals();
}

} // namespace zorvel::platform
