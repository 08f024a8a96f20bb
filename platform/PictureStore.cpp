/*
 * Fills a cache indexed by the picture's enum value, where a null image marks a picture not
 * decoded yet. A failure throws before the slot is written, so the next call tries again.
 */
#include "platform/PictureStore.h"

#include "base/Errors.h"

#include <QFile>

namespace zorvel::platform {

const QImage& PictureStore::image(Picture picture) {
    QImage& image = images_[static_cast<size_t>(picture)];
    if (!image.isNull())
        return image;
    const PictureInfo& info = pictureInfo(picture);
    QFile file(QStringLiteral(":/skin/%1.jpg").arg(info.name));
    if (!file.open(QIODevice::ReadOnly))
        throw ZorvelError(std::string("Missing picture ") + info.name);
    const QByteArray bytes = file.readAll();
    RgbImage decoded =
        decodePicture(picture, reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                      static_cast<size_t>(bytes.size()));
    // The inner image only borrows decoded's tightly packed rows; the conversion to another format
    // copies them, so the stored picture outlives decoded.
    image = QImage(decoded.pixels.data(), decoded.width, decoded.height, decoded.width * 3,
                   QImage::Format_RGB888)
                .convertToFormat(QImage::Format_RGB32);
    return image;
}

} // namespace zorvel::platform
