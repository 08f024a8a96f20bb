/*
 * Builds the icon from raw pixels in the program's resources and sets it as the application's
 * window icon if none is set yet.
 */
#include "platform/ProgramIcon.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

namespace zorvel::platform {

QIcon programIcon() {
    constexpr int Side = 64;
    QFile file(QStringLiteral(":/zorvel.rgba"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pixels = file.readAll();
    // 64 * 64 * 4 is 16384 bytes; with fewer, QImage would read past the end.
    if (pixels.size() != Side * Side * 4)
        return {};
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), Side, Side, Side * 4,
                       QImage::Format_RGBA8888);
    return QIcon(QPixmap::fromImage(image));
}

void giveProgramIcon() {
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(programIcon());
}

} // namespace zorvel::platform
