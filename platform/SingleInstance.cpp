#include "platform/SingleInstance.h"

#include "base/PathText.h"

#include <QTimer>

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
    const std::string message = deckList.size() > MaxPathBytes ? std::string() : deckList;
    const auto role = channel_.start(folder_, message + '\n');
    if (role == InstanceChannel::Role::HandedOver)
        return true;
    if (role == InstanceChannel::Role::Listening)
        listening_.reset(watch(channel_.waitHandle(), [this] { acceptConnections(); }));
    return false;
}

void SingleInstance::stopListening() {
    // The watch goes first, since a notifier must not be left on a closed handle.
    listening_.reset();
    channel_.close();
}

SingleInstance::Notifier* SingleInstance::watch(InstanceChannel::WaitHandle handle,
                                                std::function<void()> ready) {
#ifdef Q_OS_WIN
    auto* notifier = new QWinEventNotifier(reinterpret_cast<void*>(handle));
#else
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read);
#endif
    connect(notifier, &Notifier::activated, this, std::move(ready));
    return notifier;
}

void SingleInstance::acceptConnections() {
    if (!listening_)
        return;
    while (held_ < InstanceChannel::MaxHeldConnections)
        if (std::unique_ptr<InstanceChannel::Incoming> incoming = channel_.acceptFromUser())
            hold(std::move(incoming));
        else
            break;
    // Full, or without room for more: a connection that goes looks again; with none held, so
    // does a timer. Never a loop that finds the channel ready and cannot take what waits.
    const bool outOfRoom = channel_.outOfRoom();
    listening_->setEnabled(held_ < InstanceChannel::MaxHeldConnections && !outOfRoom);
    if (outOfRoom && held_ == 0 && !retrying_) {
        retrying_ = true;
        QTimer::singleShot(InstanceChannel::RetryMilliseconds, this, [this] {
            retrying_ = false;
            acceptConnections();
        });
    }
}

void SingleInstance::hold(std::unique_ptr<InstanceChannel::Incoming> incoming) {
    ++held_;
    struct Held {
        std::unique_ptr<InstanceChannel::Incoming> incoming;
        Notifier* reading = nullptr;
        bool answered = false;
    };
    const auto held = std::make_shared<Held>();
    held->incoming = std::move(incoming);
    // Closed at once, so that its descriptor is free for the next connection; the watch goes
    // first, and later.
    const auto drop = [this, held] {
        if (!held->incoming)
            return;
        held->reading->setEnabled(false);
        held->reading->deleteLater();
        held->incoming.reset();
        --held_;
        acceptConnections();
    };
    held->reading = watch(held->incoming->waitHandle(), [this, held, drop] {
        if (!held->incoming)
            return;
        const auto message = held->incoming->readMore();
        if (!message)
            return;
        // Kept open until the start has read the answer and gone: a pipe closed at once may
        // take the answer with it.
        if (!held->answered && *message && isAbsolutePathOrNothing(**message)) {
            held->answered = true;
            held->incoming->answer();
            emit handedOver(QByteArray::fromStdString(**message));
            return;
        }
        // Read once: the connection goes with the message.
        drop();
    });
    held->reading->setParent(this);
    // A start that sends nothing, or stays after its answer, is not waited for.
    QTimer::singleShot(InstanceChannel::HoldMilliseconds, held->reading, drop);
}

} // namespace zorvel::platform
