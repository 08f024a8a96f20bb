// The record's CSV export as another program reads it.
#include "record/GamesCsv.h"

#include "record/GameRecord.h"

#include "RecordFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace zorvel::record {
namespace {

#ifndef _WIN32
// What a spreadsheet or a script makes of the export: Python's csv module reads every field
// back, a comma, a quote, a line break and letters beyond ASCII included.
TEST_F(GameRecordTest, ARealCsvReaderReadsTheExportBack) {
    // The probe imports the same two modules the script below needs, so a machine without them
    // skips the test instead of failing at the run.
    if (std::system("python3 -c 'import csv, json' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 with its csv module is not installed";
    GameRecord record(databasePath());
    const std::string deck = "Quill, \"Rook\" \xc3\x86nigma";
    // The time handed to game() is the end: 1765000000 is 05:46:40 UTC, and the start expected
    // below lies 600 seconds earlier, at 05:36:40.
    const auto first = record.add(game(deck, true, {"Ember Drake", "Null Field"}, 1765000000));
    const auto second = record.add(game("Ember Vanguard", false, {}, 1765000900));
    record.setNote(first, "said \"gg\",\r\nthen left");
    // A leading equals sign would make a spreadsheet run the note as a formula, so the export is
    // expected to put an apostrophe before it.
    record.setNote(second, "=HYPERLINK(\"x\")");
    record.setOpponent(first, "Swarm, \"fast\"");
    record.setWentFirst(first, WentFirst::Player);
    record.setWentFirst(second, WentFirst::Opponent);
    const std::string csvPath = folder.path("games.csv");
    const GamesCsv csv = gamesCsv(record, "Desk, upstairs");
    EXPECT_EQ(csv.games, 2u) << "a note with a line break is one game";
    EXPECT_EQ(csv.text.substr(0, 3), "\xEF\xBB\xBF") << "spreadsheets know UTF-8 by its mark";
    // The unnamed stream closes at the end of the statement, so the text is on disk before Python
    // opens it.
    std::ofstream(csvPath, std::ios::binary) << csv.text;
    // An empty newline setting keeps the \r\n inside the note, utf-8-sig drops the mark, strict
    // raises an error on malformed quoting, and ASCII output makes the comparison independent of
    // the locale.
    const std::string script =
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
        "    print(json.dumps(list(csv.reader(f, strict=True)), ensure_ascii=True))\n";
    std::ofstream(folder.path("read.py")) << script;
    const std::string command =
        "python3 '" + folder.path("read.py") + "' '" + csvPath + "' > '" + folder.path("out") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string version = game(deck, true, {}, 0).version;
    // The second game was given no opponent and drew no cards, so both fields are expected as
    // empty strings.
    const std::string expected =
        "[[\"Deck\", \"Version\", \"Started (UTC)\", \"Ended (UTC)\", \"Result\", "
        "\"Cards drawn\", \"Note\", \"Computer\", \"Game\", \"Opponent\", \"Went first\"], "
        "[\"Quill, \\\"Rook\\\" \\u00c6nigma\", \"" +
        version +
        "\", \"2025-12-06T05:36:40Z\", \"2025-12-06T05:46:40Z\", \"won\", "
        "\"Ember Drake; Null Field\", \"said \\\"gg\\\",\\r\\nthen left\", "
        "\"Desk, upstairs\", \"" +
        first +
        "\", \"Swarm, \\\"fast\\\"\", \"yes\"], "
        "[\"Ember Vanguard\", \"" +
        version +
        "\", \"2025-12-06T05:51:40Z\", \"2025-12-06T06:01:40Z\", \"lost\", \"\", "
        "\"'=HYPERLINK(\\\"x\\\")\", \"Desk, upstairs\", \"" +
        second + "\", \"\", \"no\"]]\n";
    EXPECT_EQ(testing::readFile(folder.path("out")), expected);
}
#endif

} // namespace
} // namespace zorvel::record
