// The connection's bounds over a file from outside: work beyond what its size can need is
// stopped, and a Cancel asked meanwhile too.
#include "record/Sqlite.h"

#include "record/GameRecord.h"

#include "RecordFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zorvel::record {
namespace {

namespace fs = std::filesystem;

// A statement over a file from outside that asks more work than the file's size can need is
// stopped, however endless; once the reading is over, the connection is bounded as before.
TEST_F(GameRecordTest, AReadingFromOutsideStopsAtWorkBeyondTheFilesSize) {
    const std::string path = folder.path("endless.sqlite3");
    record::Database(path, 0).exec(
        "CREATE VIEW endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
        " SELECT i FROM n");
    record::Database outside(path, record::Database::Reading::Immutable, 0);
    constexpr const char* Counted = "SELECT COUNT(*) FROM (SELECT i FROM endless LIMIT 3000000)";
    {
        const record::OutsideReading bounded(
            outside, record::MaxRecordValueBytes,
            static_cast<std::int64_t>(fs::file_size(testing::pathOf(path))));
        try {
            outside.number("SELECT COUNT(*) FROM endless");
            ADD_FAILURE() << "read to its end";
        } catch (const record::SqliteError& error) {
            EXPECT_TRUE(record::OutsideReading::stopped(error)) << error.what();
        }
        EXPECT_THROW(outside.number(Counted), record::SqliteError) << "beyond the file's size";
    }
    EXPECT_EQ(outside.number(Counted), 3000000);

    // A Cancel asked meanwhile stops it too, before and after a reading, and is told as one.
    std::atomic<bool> cancelled{true};
    outside.stopWhen(&cancelled);
    for (const bool reading : {true, false}) {
        std::optional<record::OutsideReading> bounded;
        if (reading)
            bounded.emplace(outside, record::MaxRecordValueBytes, 1 << 20);
        try {
            outside.number(Counted);
            ADD_FAILURE() << "not cancelled";
        } catch (const record::SqliteError& error) {
            EXPECT_FALSE(record::OutsideReading::stopped(error)) << "a Cancel, not the file's";
        }
    }
}

} // namespace
} // namespace zorvel::record
