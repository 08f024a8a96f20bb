#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <optional>

namespace zorvel::platform {

// One Zorvel per user session. A second start hands its deck list file (or nothing) to the
// running one and ends. What arrives is untrusted: one absolute path of bounded length, taken
// as a file to load like any the user opens, never as a command.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The longest path handed over; longer messages are dropped.
    static constexpr qsizetype MaxPathBytes = 4096;

    // `socketPath` is private to the user: in the user's runtime folder by default.
    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    static QString defaultSocketPath();

    // True when another Zorvel took the file (absolute or empty); this one should then end.
    bool handToRunning(const QString& deckList);
    // Becomes the one that others hand their files to; a socket left by a crash is removed.
    bool listen();

signals:
    // A second start asked to be shown; `deckList` is empty when it named no file.
    void handedOver(const QString& deckList);

private:
    void receive();

    QString socketPath_;
    QLocalServer server_;
};

} // namespace zorvel::platform
