/*
 * Converts between JPEG data in memory and rows of RGB bytes through libjpeg. The two public
 * functions own the image, the output buffer and the message text, and hand them to an inner
 * function that drives the library. A fatal library error jumps back into that inner function,
 * which cleans up and returns false; the public function then raises the error as an exception.
 */
#include "skin/JpegCodec.h"

#include "base/Errors.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace zorvel {
namespace {

// libjpeg reports fatal errors through a callback that must not return; it jumps back to the
// call that started the work, with no C++ objects alive in between.
struct ErrorManager {
    // Must stay the first member: onFatalError casts the library's pointer to this base back to
    // the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onFatalError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    // The text is formatted before the jump, because the code at the landing point destroys the
    // library's object.
    std::longjmp(manager->jump, 1);
}

// Replaces the library's default, which prints to stderr. Data that merely draws warnings still
// decodes.
void onWarning(j_common_ptr, int) {}

bool decodeInto(const std::uint8_t* data, std::size_t size, RgbImage& image, char* message) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatalError;
    errors.base.emit_message = onWarning;
    // Returns 0 when first set and 1 after a jump, so it has to come before the library calls that
    // can fail.
    if (setjmp(errors.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Reading the header sets a default colour space, so the choice goes after it and before the
    // start of decompression. It fixes three bytes per pixel, on which the stride relies.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    // A picture 223 wide and 412 high has rows of 669 bytes, 275628 bytes in all.
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
    image.pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The pixels must hold width times height times 3 bytes, as rows are found by offset alone.
bool encodeInto(const RgbImage& image, int quality, unsigned char*& buffer, unsigned long& size,
                char* message) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatalError;
    if (setjmp(errors.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above, and they would overwrite quality
    // and progression if called after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(image.pixels.data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

RgbImage decodeJpeg(const std::uint8_t* data, std::size_t size) {
    RgbImage image;
    char message[JMSG_LENGTH_MAX] = {};
    // Empty data fails without a call to libjpeg, so the message after the colon stays empty.
    if (size == 0 || !decodeInto(data, size, image, message))
        throw ZorvelError(std::string("Picture cannot be decoded: ") + message);
    return image;
}

std::vector<std::uint8_t> encodeProgressiveJpeg(const RgbImage& image, int quality) {
    // A null buffer makes jpeg_mem_dest allocate one with malloc, which is why it is released with
    // free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool encoded = encodeInto(image, quality, buffer, size, message);
    std::vector<std::uint8_t> bytes;
    if (encoded)
        bytes.assign(buffer, buffer + size);
    std::free(buffer);
    if (!encoded)
        throw ZorvelError(std::string("Picture cannot be encoded: ") + message);
    return bytes;
}

} // namespace zorvel
