#include "platform/SingleInstance.h"

namespace zorvel::platform {

SingleInstance::SingleInstance(std::string folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handToRunning(const std::string& deckList) {
    if (deckList.size() > MaxPathBytes)
        return false;
    const auto role = channel_.start(folder_, deckList + '\n');
    if (role == InstanceChannel::Role::HandedOver)
        return true;
    if (role == InstanceChannel::Role::Listening) {
        listening_ =
            std::make_unique<QSocketNotifier>(channel_.listeningSocket(), QSocketNotifier::Read);
        connect(listening_.get(), &QSocketNotifier::activated, this,
                &SingleInstance::acceptConnections);
    }
    return false;
}

void SingleInstance::acceptConnections() {
    for (int connection; (connection = channel_.acceptFromUser()) >= 0;) {
        auto incoming = std::make_shared<InstanceChannel::Incoming>(connection);
        auto* reading = new QSocketNotifier(connection, QSocketNotifier::Read, this);
        connect(reading, &QSocketNotifier::activated, this, [this, incoming, reading] {
            const auto read = incoming->readMore();
            if (!read)
                return;
            reading->setEnabled(false);
            reading->deleteLater();
            if (!*read)
                return;
            const std::string& path = **read;
            // Only an absolute path, or nothing: anything else is no file a user handed over.
            if (path.find('\0') != std::string::npos || (!path.empty() && path.front() != '/'))
                return;
            emit handedOver(QByteArray::fromStdString(path));
        });
    }
}

} // namespace zorvel::platform
