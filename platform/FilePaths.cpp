/*
 * Converts paths between Qt's strings and the file layer's bytes, and takes such a path out of
 * dropped or pasted data.
 */
#include "platform/FilePaths.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

#include <QFile>

namespace zorvel::platform {

std::string systemPath(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QString fromSystemPath(const std::string& path) {
#ifdef Q_OS_WIN
    return QString::fromStdString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

std::optional<std::string> localFileOf(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty() ||
        !data->urls().first().isLocalFile())
        return std::nullopt;
    // Qt writes local paths with forward slashes; on Windows they become backslashes here,
    // elsewhere they stay.
    return systemPath(QDir::toNativeSeparators(data->urls().first().toLocalFile()));
}

} // namespace zorvel::platform
