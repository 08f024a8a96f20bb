#pragma once

#include "skin/Pictures.h"

#include <QImage>

#include <array>

namespace zorvel::platform {

// Decodes each skin picture through libjpeg the first time it is shown and keeps it.
class PictureStore {
public:
    const QImage& image(Picture picture);

private:
    std::array<QImage, PictureCount> images_;
};

} // namespace zorvel::platform
