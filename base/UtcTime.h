#pragma once

#include <cstdint>
#include <string>

namespace zorvel {

// Milliseconds since 1970 in UTC, now: two changes of one game a moment apart keep their order.
std::int64_t millisecondsNow();

// Seconds since 1970 in UTC, now.
std::int64_t secondsNow();
// "2026-12-14T21:30:05Z"
std::string utcText(std::int64_t seconds);
// "2026-12-14T21-30-05Z": the same for a file's name, where a colon cannot stand.
std::string utcFileStamp(std::int64_t seconds);
std::int64_t secondsOfUtcText(const std::string& text);

} // namespace zorvel
