#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvel {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // rows of red, green, blue bytes
};

// Decodes a baseline or progressive JPEG held in memory with libjpeg; raises ZorvelError on
// data that is no JPEG.
RgbImage decodeJpeg(const std::uint8_t* data, std::size_t size);

// Encodes a progressive JPEG, the form the skin pictures are stored in.
std::vector<std::uint8_t> encodeProgressiveJpeg(const RgbImage& image, int quality);

} // namespace zorvel
