// Any bytes as the game in play's record file: nothing, or what writes back to the same bytes
// it reads from.
#include "record/KeptGameRecord.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorvel::record;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto game = decodeKeptGameRecord(text);
    if (!game)
        return 0;
    const std::string again = encodeKeptGameRecord(*game);
    const auto second = decodeKeptGameRecord(again);
    if (!second || encodeKeptGameRecord(*second) != again)
        std::abort();
    return 0;
}
