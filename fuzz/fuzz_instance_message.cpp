// Any bytes as what a second start sends the running program, in pieces as they may arrive
// (the first byte chooses their sizes): nothing, or one line of at most the channel's bound
// that is the whole of what was sent.
#include "base/InstanceChannel.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zorvel::InstanceChannel;
    if (size == 0)
        return 0;
    const std::size_t piece = data[0] % 64 + 1;
    const std::string_view sent(reinterpret_cast<const char*>(data) + 1, size - 1);
    InstanceChannel::LineReader reader;
    for (std::size_t at = 0; at < sent.size(); at += piece) {
        const auto line = reader.add(sent.substr(at, piece));
        if (!line)
            continue;
        const std::string_view arrived = sent.substr(0, std::min(sent.size(), at + piece));
        if (*line &&
            (arrived != **line + "\n" || arrived.size() > InstanceChannel::MaxMessageBytes))
            std::abort();
        if (!*line && arrived.find('\n') == arrived.size() - 1 &&
            arrived.size() <= InstanceChannel::MaxMessageBytes)
            std::abort();
        return 0;
    }
    // Nothing yet: no line end, and within the bound.
    if (sent.find('\n') != std::string_view::npos || sent.size() > InstanceChannel::MaxMessageBytes)
        std::abort();
    return 0;
}
