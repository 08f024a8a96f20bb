#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

namespace zorvel::platform {
namespace {

constexpr int WaitMilliseconds = 1000;

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::receive);
}

QString SingleInstance::defaultSocketPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("zorvel.socket"));
}

bool SingleInstance::handToRunning(const QString& deckList) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(WaitMilliseconds))
        return false;
    const QByteArray message = deckList.toUtf8() + '\n';
    if (message.size() > MaxPathBytes + 1)
        return false;
    socket.write(message);
    const bool sent = socket.waitForBytesWritten(WaitMilliseconds);
    socket.disconnectFromServer();
    return sent;
}

bool SingleInstance::listen() {
    // A socket that answers no one is what a crashed Zorvel left behind.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    return server_.listen(socketPath_);
}

void SingleInstance::receive() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MaxPathBytes + 1)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(MaxPathBytes + 2);
            socket->abort();
            if (!line.endsWith('\n') || line.contains('\0'))
                return;
            const QString path = QString::fromUtf8(line.chopped(1));
            // Only an absolute path, or nothing: anything else is no file a user handed over.
            if (!path.isEmpty() && !QFileInfo(path).isAbsolute())
                return;
            emit handedOver(path);
        });
    }
}

} // namespace zorvel::platform
