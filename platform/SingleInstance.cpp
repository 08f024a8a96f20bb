/*
 * Hands a path to the instance already running, or becomes the one that listens for later starts.
 * The channel settles which; a listener then gives each connection its own watch, and everything
 * after that runs from the event loop.
 */
#include "platform/SingleInstance.h"

#include "base/PathText.h"

#ifdef Q_OS_WIN
#include <QWinEventNotifier>
#else
#include <QSocketNotifier>
#endif

namespace zorvel::platform {
namespace {

// Only an absolute path, or nothing: anything else is no file a user handed over.
bool isAbsolutePathOrNothing(const std::string& path) {
    // A null byte would end the path early wherever it is read as a C string.
    return path.find('\0') == std::string::npos && (path.empty() || isAbsolutePath(path));
}

} // namespace

SingleInstance::SingleInstance(std::string folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handToRunning(const std::string& deckList) {
    // The newline ends the message and takes the one byte that MaxPathBytes leaves free.
    const std::string message = deckList.size() > MaxPathBytes ? std::string() : deckList;
    const auto role = channel_.start(folder_, message + '\n');
    if (role == InstanceChannel::Role::HandedOver)
        return true;
    if (role == InstanceChannel::Role::Listening)
        listening_.reset(watch(channel_.waitHandle(), [this](QObject*) { acceptConnections(); }));
    return false;
}

void SingleInstance::stopListening() {
    // The watch goes first, since a notifier must not be left on a closed handle.
    listening_.reset();
    channel_.close();
}

QObject* SingleInstance::watch(InstanceChannel::WaitHandle handle,
                               std::function<void(QObject*)> ready) {
#ifdef Q_OS_WIN
    auto* notifier = new QWinEventNotifier(reinterpret_cast<void*>(handle));
    connect(notifier, &QWinEventNotifier::activated, this, [notifier, ready] { ready(notifier); });
#else
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read);
    connect(notifier, &QSocketNotifier::activated, this, [notifier, ready] { ready(notifier); });
#endif
    return notifier;
}

void SingleInstance::acceptConnections() {
    while (std::shared_ptr<InstanceChannel::Incoming> incoming = channel_.acceptFromUser()) {
        // The function holds the connection and its answered flag, so both live exactly as long as
        // this watch needs them.
        QObject* reading = watch(
            incoming->waitHandle(), [this, incoming, answered = false](QObject* notifier) mutable {
                const auto message = incoming->readMore();
                // Nothing yet: the watch stays for the next wake.
                if (!message)
                    return;
                // Kept open until the start has read the answer and gone: a pipe closed at once may
                // take the answer with it.
                if (!answered && *message && isAbsolutePathOrNothing(**message)) {
                    answered = true;
                    incoming->answer();
                    emit handedOver(QByteArray::fromStdString(**message));
                    return;
                }
                // Read once: the watch goes with the message.
                notifier->blockSignals(true);
                // Deleted later, because this function is still running from the notifier's own
                // signal.
                notifier->deleteLater();
            });
        // Connections still unfinished go with this object.
        reading->setParent(this);
    }
}

} // namespace zorvel::platform
