/*
 * Keeps the expected name and size of the skin pictures and checks decoded JPEG data against them.
 * A picture's enum value is its index in the table, so lookup needs no search but depends on the
 * order of the rows. Code that uses a decoded picture can therefore count on the table's
 * dimensions.
 */
#include "skin/Pictures.h"

#include "base/Errors.h"

namespace zorvel {

const std::array<PictureInfo, PictureCount>& pictureTable() {
    // Rows must follow the order of the enum: B_Open has value 3 and so needs the fourth row. A
    // row left out still compiles, as std::array fills the end with zeros.
    static const std::array<PictureInfo, PictureCount> table{{
        {Picture::MinScreen, "MinScreen", 73, 55},
        {Picture::ExpandedScreen, "ExpandedScreen", 223, 412},
        {Picture::MaxScreen, "MaxScreen", 438, 412},
        {Picture::B_Open, "B_Open", 39, 25},
        {Picture::B_Open_P, "B_Open_P", 39, 25},
        {Picture::B_Expand, "B_Expand", 24, 25},
        {Picture::B_Expand_P, "B_Expand_P", 24, 25},
        {Picture::B_Reduce, "B_Reduce", 24, 25},
        {Picture::B_Reduce_P, "B_Reduce_P", 24, 25},
        {Picture::B_Close, "B_Close", 17, 15},
        {Picture::B_Close_P, "B_Close_P", 17, 15},
        {Picture::B_Help, "B_Help", 33, 15},
        {Picture::B_Help_P, "B_Help_P", 33, 15},
        {Picture::B_Option, "B_Option", 75, 24},
        {Picture::B_Option_P, "B_Option_P", 75, 24},
        {Picture::B_Optionoff, "B_Optionoff", 75, 24},
        {Picture::B_Optionoff_P, "B_Optionoff_P", 75, 24},
        {Picture::B_Reset, "B_Reset", 106, 24},
        {Picture::B_Reset_P, "B_Reset_P", 106, 24},
        {Picture::B_ViewDraw, "B_ViewDraw", 106, 24},
        {Picture::B_ViewDraw_P, "B_ViewDraw_P", 106, 24},
        {Picture::B_ViewDeck, "B_ViewDeck", 106, 24},
        {Picture::B_ViewDeck_P, "B_ViewDeck_P", 106, 24},
    }};
    return table;
}

const PictureInfo& pictureInfo(Picture picture) {
    return pictureTable()[static_cast<size_t>(picture)];
}

RgbImage decodePicture(Picture picture, const std::uint8_t* data, std::size_t size) {
    const PictureInfo& info = pictureInfo(picture);
    RgbImage decoded = decodeJpeg(data, size);
    // MinScreen has to decode to exactly 73 by 55; a picture of 73 by 56 raises the error.
    if (decoded.width != info.width || decoded.height != info.height)
        throw ZorvelError(std::string("Picture of the wrong size: ") + info.name);
    return decoded;
}

} // namespace zorvel
