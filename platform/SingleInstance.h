#pragma once

#include "base/InstanceChannel.h"

#include <QByteArray>
#include <QObject>
#ifdef Q_OS_WIN
#include <QWinEventNotifier>
#else
#include <QSocketNotifier>
#endif

#include <functional>
#include <memory>
#include <string>

namespace zorvel::platform {

// One Zorvel per user session. A second start hands its deck list file (or nothing) to the
// running one and ends. What arrives is untrusted: one absolute path of bounded length, taken
// as a file to load like any the user opens, never as a command.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The longest path handed over; longer messages are dropped.
    static constexpr std::size_t MaxPathBytes = InstanceChannel::MaxMessageBytes - 1;

    // `folder` is private to the user: by default the user's runtime folder (a pipe name of the
    // user's session on Windows).
    explicit SingleInstance(std::string folder = InstanceChannel::privateFolder(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another Zorvel took the file (the file layer's bytes of an absolute path, or
    // nothing) and said so; this one should then end. Otherwise this one takes the files of
    // later starts, where a channel could be had. A path too long to hand over is no file any
    // system opens: the running Zorvel is only brought to the front for it.
    bool handToRunning(const std::string& deckList);
    // Takes no more files: the program is on its way out, and later starts run on their own.
    void stopListening();

signals:
    // A second start asked to be shown; `deckList` is empty when it named no file.
    void handedOver(const QByteArray& deckList);

private:
#ifdef Q_OS_WIN
    using Notifier = QWinEventNotifier;
#else
    using Notifier = QSocketNotifier;
#endif
    // A watch that runs `ready` from the event loop whenever the handle turns ready.
    Notifier* watch(InstanceChannel::WaitHandle handle, std::function<void()> ready);
    // Takes the connections waiting, as many as may be held; the channel is watched again only
    // when more may be taken.
    void acceptConnections();
    // Reads the connection's message until it has been answered and the start has gone, for
    // HoldMilliseconds at most.
    void hold(std::unique_ptr<InstanceChannel::Incoming> incoming);

    std::string folder_;
    InstanceChannel channel_;
    std::unique_ptr<Notifier> listening_;
    // The connections read now, each under a watch of its own.
    int held_ = 0;
    // A look for connections is due after RetryMilliseconds.
    bool retrying_ = false;
};

} // namespace zorvel::platform
