/*
 * Reads the system clock as counts since 1970 and converts whole seconds to and from UTC text by
 * calendar arithmetic, without the computer's time zone. The file-name form is made from the text
 * form, so changing one changes both.
 */
#include "base/UtcTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace zorvel {

std::int64_t millisecondsNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string utcText(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds(seconds)};
    // Rounds down, not towards zero, so times before 1970 keep a positive clock: -1 gives day -1
    // and 23:59:59.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()));
    return text;
}

std::string utcFileStamp(std::int64_t seconds) {
    std::string text = utcText(seconds);
    std::replace(text.begin(), text.end(), ':', '-');
    return text;
}

std::int64_t secondsOfUtcText(const std::string& text) {
    using namespace std::chrono;
    int year = 1970;
    unsigned month = 1;
    unsigned day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // All six numbers must be read. A file stamp such as "2026-12-14T21-30-05Z" stops after the
    // hour with four and gives 0.
    if (std::sscanf(text.c_str(), "%d-%u-%uT%d:%d:%dZ", &year, &month, &day, &hour, &minute,
                    &second) != 6)
        return 0;
    const sys_days date{std::chrono::year(year) / std::chrono::month(month) /
                        std::chrono::day(day)};
    // "1970-01-02T01:00:05Z" gives 86400 + 3600 + 5 = 90005.
    const std::chrono::seconds since =
        date.time_since_epoch() + hours(hour) + minutes(minute) + std::chrono::seconds(second);
    return since.count();
}

} // namespace zorvel
