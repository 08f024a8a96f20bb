/*
 * Converts a card between its fields and its fixed-size record. encode and decode address the
 * bytes by the same literal offsets, so a change to one needs the same change in the other. A text
 * is stored as a length byte followed by its characters. Bytes that belong to no field are written
 * as zero.
 */
#include "cardstat/CardStatRecord.h"

#include <algorithm>

namespace zorvel {
namespace {

std::string shortString(const unsigned char* record, std::size_t offset) {
    // Bytes left after the length byte: at offset 90 that is 21, so a length of 200 yields 21
    // characters.
    const std::size_t available = CardStatRecord::Size - offset - 1;
    const std::size_t length = std::min<std::size_t>(record[offset], available);
    return std::string(reinterpret_cast<const char*>(record + offset + 1), length);
}

void putShortString(unsigned char* record, std::size_t offset, std::size_t field,
                    const std::string& text) {
    // Cutting at the field width protects the next field: a cost at 63 may fill 64 and 65, and the
    // next length byte sits at 66.
    const std::size_t length = std::min(text.size(), field);
    record[offset] = static_cast<unsigned char>(length);
    std::copy_n(text.begin(), length, record + offset + 1);
}

} // namespace

std::array<unsigned char, CardStatRecord::Size> CardStatRecord::encode() const {
    std::array<unsigned char, Size> bytes{};
    putShortString(bytes.data(), 0, 46, CardName);
    bytes[47] = static_cast<unsigned char>(CardType);
    putShortString(bytes.data(), 63, 2, Cost1);
    putShortString(bytes.data(), 66, 2, Cost2);
    putShortString(bytes.data(), 69, 2, Cost3);
    bytes[81] = static_cast<unsigned char>(ProdDigit1);
    putShortString(bytes.data(), 82, 2, ProdAmount1);
    bytes[85] = static_cast<unsigned char>(ProdDigit2);
    putShortString(bytes.data(), 86, 2, ProdAmount2);
    bytes[89] = static_cast<unsigned char>(ProdDigit3);
    putShortString(bytes.data(), 90, 2, ProdAmount3);
    // Low byte first, so TopDeckFlag, 0x00400000, is written as 0x40 in byte 98.
    for (int i = 0; i < 4; ++i)
        bytes[96 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(Flags >> (8 * i));
    return bytes;
}

std::string CardStatRecord::decodeName(const unsigned char* bytes) {
    return shortString(bytes, 0);
}

CardStatRecord CardStatRecord::decode(const unsigned char* bytes) {
    CardStatRecord record;
    record.CardName = shortString(bytes, 0);
    record.CardType = static_cast<char>(bytes[47]);
    record.Cost1 = shortString(bytes, 63);
    record.Cost2 = shortString(bytes, 66);
    record.Cost3 = shortString(bytes, 69);
    record.ProdDigit1 = static_cast<char>(bytes[81]);
    record.ProdAmount1 = shortString(bytes, 82);
    record.ProdDigit2 = static_cast<char>(bytes[85]);
    record.ProdAmount2 = shortString(bytes, 86);
    record.ProdDigit3 = static_cast<char>(bytes[89]);
    record.ProdAmount3 = shortString(bytes, 90);
    // Each byte is widened before its shift; a top byte of 128 or more shifted by 24 would
    // overflow a signed int.
    record.Flags =
        static_cast<std::uint32_t>(bytes[96]) | static_cast<std::uint32_t>(bytes[97]) << 8 |
        static_cast<std::uint32_t>(bytes[98]) << 16 | static_cast<std::uint32_t>(bytes[99]) << 24;
    return record;
}

} // namespace zorvel
