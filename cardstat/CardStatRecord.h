#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zorvel {

// One card of the statistics file, decoded from its fixed 112-byte record.
struct CardStatRecord {
    static constexpr std::size_t Size = 112;
    static constexpr std::uint32_t TopDeckFlag = 0x00400000;

    std::string CardName;
    char CardType = 0;
    std::string Cost1, Cost2, Cost3;
    char ProdDigit1 = 0, ProdDigit2 = 0, ProdDigit3 = 0;
    std::string ProdAmount1, ProdAmount2, ProdAmount3;
    std::uint32_t Flags = 0;

    // A length byte larger than its field reads on into the following fields, never past
    // the record's end.
    static CardStatRecord decode(const unsigned char* bytes);
    // The name field alone, the one the look-up compares.
    static std::string decodeName(const unsigned char* bytes);
    // The record as the statistics tool writes it; texts longer than their fields are cut.
    std::array<unsigned char, Size> encode() const;
};

} // namespace zorvel
