// What the one-instance channel does alike on every system: the shape of a message.
#include "base/InstanceChannel.h"

namespace zorvel {

std::optional<std::optional<std::string>> InstanceChannel::LineReader::add(std::string_view bytes) {
    received_.append(bytes);
    const auto end = received_.find('\n');
    if (end != std::string::npos)
        return end + 1 == received_.size() && received_.size() <= MaxMessageBytes
                   ? std::optional(received_.substr(0, end))
                   : std::optional<std::string>();
    if (received_.size() > MaxMessageBytes)
        return std::optional<std::string>();
    return std::nullopt;
}

} // namespace zorvel
