#pragma once

#include "skin/JpegCodec.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zorvel {

// The 23 skin pictures, stored in the executable as progressive JPEGs.
enum class Picture {
    MinScreen,
    ExpandedScreen,
    MaxScreen,
    B_Open,
    B_Open_P,
    B_Expand,
    B_Expand_P,
    B_Reduce,
    B_Reduce_P,
    B_Close,
    B_Close_P,
    B_Help,
    B_Help_P,
    B_Option,
    B_Option_P,
    B_Optionoff,
    B_Optionoff_P,
    B_Reset,
    B_Reset_P,
    B_ViewDraw,
    B_ViewDraw_P,
    B_ViewDeck,
    B_ViewDeck_P,
};

inline constexpr int PictureCount = 23;

struct PictureInfo {
    Picture picture;
    const char* name;
    int width;
    int height;
};

const std::array<PictureInfo, PictureCount>& pictureTable();
const PictureInfo& pictureInfo(Picture picture);

// The picture's stored JPEG, decoded; raises ZorvelError when its size is not the table's.
RgbImage decodePicture(Picture picture, const std::uint8_t* data, std::size_t size);

} // namespace zorvel
