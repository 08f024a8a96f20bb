/*
 * Exercises the decoding of 112-byte statistics records and the look-up of records by name, both
 * on disk and in contents held in memory. Each fixture test writes its own CardStat.Dat into a
 * temporary folder and searches it through a CardStatFile. That object carries state from one
 * look-up to the next: the name and position last found decide where the next scan starts, so the
 * order of calls within a test matters. The later tests cover files that are torn, replaced,
 * missing or unreadable, and then the start-card rule built on these look-ups.
 */
#include "cardstat/CardStatFile.h"
#include "base/Errors.h"
#include "cardstat/StartCardRule.h"

#include "CardStatFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

namespace zorvel {
namespace {

using testing::namedRecord;
using testing::statisticsBytes;
using testing::statisticsOfNames;

// The message of the failure that a look-up raises; empty when it raises none.
std::string lookUpFailure(CardStatFile& file, const std::string& name) {
    try {
        // The result is dropped, so a name that is merely not found also yields an empty string.
        // Only InOutError is caught; another exception would end the test as a failure.
        file.FindCardStat(name);
    } catch (const InOutError& error) {
        return error.what();
    }
    return {};
}

class CardStatFileTest : public ::testing::Test {
protected:
    CardStatFile fileWith(const std::string& bytes) {
        return CardStatFile(folder.write("CardStat.Dat", bytes));
    }
    // GoogleTest builds a new fixture for each test, so tests do not share this member. Within one
    // test, writing CardStat.Dat again replaces what an existing CardStatFile will read.
    testing::TempFolder folder;
};

TEST(CardStatRecordTest, DecodesEveryFieldAtItsOffset) {
    unsigned char bytes[112] = {};
    // Strings are stored as a length byte followed by their characters: here 5 at byte 0, then
    // "Ember" from byte 1. The costs at 63, 66 and 69 and the amounts at 82, 86 and 90 follow the
    // same pattern, and a length of 0 gives an empty string.
    bytes[0] = 5;
    std::memcpy(bytes + 1, "Ember", 5);
    bytes[47] = 'B';
    bytes[63] = 1, bytes[64] = '3';
    bytes[66] = 2, bytes[67] = '1', bytes[68] = '0';
    bytes[69] = 0;
    bytes[81] = '2', bytes[82] = 1, bytes[83] = '3';
    bytes[85] = '1', bytes[86] = 1, bytes[87] = ' ';
    bytes[89] = '3', bytes[90] = 2, bytes[91] = '*', bytes[92] = '*';
    // The four flag bytes are little-endian: 0x80 at byte 99 is the highest, giving 0x80400001.
    bytes[96] = 0x01, bytes[97] = 0x00, bytes[98] = 0x40, bytes[99] = 0x80;
    const auto record = CardStatRecord::decode(bytes);
    EXPECT_EQ(record.CardName, "Ember");
    EXPECT_EQ(record.CardType, 'B');
    EXPECT_EQ(record.Cost1, "3");
    EXPECT_EQ(record.Cost2, "10");
    EXPECT_EQ(record.Cost3, "");
    EXPECT_EQ(record.ProdDigit1, '2');
    EXPECT_EQ(record.ProdAmount1, "3");
    EXPECT_EQ(record.ProdAmount2, " ");
    EXPECT_EQ(record.ProdAmount3, "**");
    EXPECT_EQ(record.Flags, 0x80400001u);
    EXPECT_TRUE(record.Flags & CardStatRecord::TopDeckFlag);
}

TEST(CardStatRecordTest, OverlongLengthBytesStopAtRecordEnd) {
    unsigned char bytes[112];
    std::fill(std::begin(bytes), std::end(bytes), 'z');
    // These lengths point past the record. Decoding has to cut each string at byte 112, so the
    // name from byte 1 keeps 111 characters and the amount from byte 91 keeps 21.
    bytes[0] = 255;
    bytes[63] = 255;
    bytes[90] = 200;
    const auto record = CardStatRecord::decode(bytes);
    EXPECT_EQ(record.CardName.size(), 111u);
    EXPECT_EQ(record.Cost1.size(), 112u - 64u);
    EXPECT_EQ(record.ProdAmount3.size(), 112u - 91u);
}

TEST_F(CardStatFileTest, SortedFileContinuesFromLastFound) {
    auto file = fileWith(statisticsOfNames({"Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(file.FindCardStat("Beta"));
    // Positions count from 1, so this is also the index of the record after the match, where the
    // next scan begins if the name sorts later.
    EXPECT_EQ(file.LastFoundPos, 2);
    EXPECT_EQ(file.LastFoundName, "Beta");
    EXPECT_TRUE(file.FindCardStat("Gamma"));
    EXPECT_EQ(file.LastFoundPos, 3);
    EXPECT_FALSE(file.FindCardStat("Zeta"));  // starts past the end
    EXPECT_FALSE(file.FindCardStat("Delta")); // sorts before Gamma: from record 0
    EXPECT_EQ(file.LastFoundName, "Gamma");
    EXPECT_TRUE(file.FindCardStat("Alpha"));
    EXPECT_EQ(file.CardStat.CardName, "Alpha");
}

TEST_F(CardStatFileTest, UnsortedFileMissesRecordBeforeLastFound) {
    auto file = fileWith(statisticsOfNames({"Beta", "Alpha", "Gamma"}));
    // Alpha is the second record. Beta sorts after it, so the next scan starts at the third record
    // and never sees the Beta in front.
    EXPECT_TRUE(file.FindCardStat("Alpha"));
    EXPECT_EQ(file.LastFoundPos, 2);
    EXPECT_FALSE(file.FindCardStat("Beta"));
}

TEST_F(CardStatFileTest, MatchIsCaseSensitiveStartRuleIsNot) {
    auto file = fileWith(statisticsOfNames({"Beta", "beta"}));
    EXPECT_TRUE(file.FindCardStat("Beta"));
    EXPECT_EQ(file.LastFoundPos, 1);
    EXPECT_TRUE(file.FindCardStat("beta")); // folds equal to Beta: starts at record 0
    EXPECT_EQ(file.LastFoundPos, 2);
}

TEST_F(CardStatFileTest, SameNameAgainScansFromStartAndFindsFirst) {
    // The types tell the two equal names apart. Had the second look-up gone on from the last
    // match, it would have returned the 'P' record.
    std::vector<CardStatRecord> records{namedRecord("Alpha", 'A'), namedRecord("Alpha", 'P')};
    auto file = fileWith(statisticsBytes(records));
    EXPECT_TRUE(file.FindCardStat("Alpha"));
    EXPECT_TRUE(file.FindCardStat("Alpha"));
    EXPECT_EQ(file.CardStat.CardType, 'A');
    EXPECT_EQ(file.LastFoundPos, 1);
}

TEST_F(CardStatFileTest, FullLengthNameComparedOnAllCharacters) {
    // 46 characters fill the name's bytes 1 to 46, up to the type at 47. The record placed first
    // differs only in the last character, so a shorter comparison would stop at position 1.
    const std::string longName(46, 'q');
    auto file = fileWith(statisticsOfNames({longName.substr(0, 45) + "r", longName}));
    EXPECT_TRUE(file.FindCardStat(longName));
    EXPECT_EQ(file.LastFoundPos, 2);
}

TEST_F(CardStatFileTest, EmptyFileFindsNothing) {
    auto file = fileWith("");
    EXPECT_FALSE(file.FindCardStat("Alpha"));
    EXPECT_EQ(file.LastFoundPos, 0);
}

TEST_F(CardStatFileTest, TruncatedLastRecord) {
    auto file = fileWith(statisticsOfNames({"Alpha", "Beta"}) + std::string(50, 'x'));
    EXPECT_TRUE(file.FindCardStat("Beta"));
    // The trailing space makes this another name, which still sorts before Beta, so the scan
    // restarts at record 0, passes both whole records and fails on the 50 stray bytes.
    EXPECT_EQ(lookUpFailure(file, "Alpha "),
              "Read beyond end of file"); // not held: the scan reaches the torn record
    EXPECT_EQ(file.LastFoundName, "Beta");
}

TEST_F(CardStatFileTest, ChangesDuringTheRunAreSeenByTheNextLookUp) {
    auto file = fileWith(statisticsOfNames({"Alpha"}));
    EXPECT_FALSE(file.FindCardStat("Beta"));
    folder.write("CardStat.Dat", statisticsOfNames({"Alpha", "Beta"}));
    EXPECT_TRUE(file.FindCardStat("Beta"));
    // 100 bytes are less than one record, so even the first name cannot be read.
    folder.write("CardStat.Dat", statisticsOfNames({"Alpha"}).substr(0, 100));
    EXPECT_THROW(file.FindCardStat("Alpha"), InOutError);
    std::filesystem::remove(file.path());
    EXPECT_EQ(lookUpFailure(file, "Alpha"), "File not found");
}

TEST_F(CardStatFileTest, FolderInPlaceOfFileIsAnIoError) {
    std::filesystem::create_directory(folder.path("CardStat.Dat"));
    CardStatFile file(folder.path("CardStat.Dat"));
    EXPECT_FALSE(CardStatFile::isAvailable(file.path()));
    EXPECT_EQ(lookUpFailure(file, "Alpha").rfind("I/O error ", 0), 0u);
}

TEST_F(CardStatFileTest, ReadOnlyFileIsReadable) {
    auto file = fileWith(statisticsOfNames({"Alpha"}));
    // With read permission alone, opening the file fails if write access is requested too.
    std::filesystem::permissions(file.path(), std::filesystem::perms::owner_read);
    EXPECT_TRUE(file.FindCardStat("Alpha"));
}

#ifndef _WIN32
TEST_F(CardStatFileTest, NoPermissionIsAccessDenied) {
    if (testing::runningAsRoot())
        GTEST_SKIP() << "root opens every file";
    auto file = fileWith(statisticsOfNames({"Alpha"}));
    std::filesystem::permissions(file.path(), std::filesystem::perms::none);
    EXPECT_EQ(lookUpFailure(file, "Alpha"), "File access denied");
}
#endif

#ifndef _WIN32
TEST_F(CardStatFileTest, PipeInPlaceOfTheFileIsNoStatisticsAndNeverBlocks) {
    const std::string path = folder.path("CardStat.Dat");
    // Opening a pipe for reading normally waits for a writer. None exists here, so a plain
    // blocking open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(CardStatFile::isAvailable(path));
    CardStatFile file(path);
    EXPECT_EQ(lookUpFailure(file, "Alpha").rfind("I/O error ", 0), 0u);
}
#endif

// The auto-draw's test reads the file once and answers as look-ups in the file would.
TEST_F(CardStatFileTest, StartCardRuleReadsTheFileOnceWithTheSameAnswers) {
    // The three records cover a card marked by its type 'H', one marked by its flag, and one with
    // neither mark.
    CardStatRecord citadel = namedRecord("Citadel");
    citadel.Flags = CardStatRecord::TopDeckFlag;
    auto file =
        fileWith(statisticsBytes({namedRecord("Beacon", 'H'), citadel, namedRecord("Drone")}));
    CardStatFile fresh(file.path());
    const StartCardRule test = chooseStartCardRule(true, file);
    EXPECT_TRUE(test("Beacon"));
    std::filesystem::remove(file.path());
    // Asked from memory now: the file is gone.
    EXPECT_TRUE(test("Citadel"));
    EXPECT_FALSE(test("Drone"));
    EXPECT_FALSE(test("Absent HQ"));
    // The rule's look-ups move the state of the CardStatFile it was given, though they read from
    // memory. The failed search for "Absent HQ" leaves Drone as the last name found.
    EXPECT_EQ(file.LastFoundName, "Drone");
    EXPECT_EQ(lookUpFailure(fresh, "Beacon"), "File not found");
}

TEST_F(CardStatFileTest, HeldContentsEndingInATornRecordFailAsTheFileDoes) {
    auto file = fileWith(statisticsOfNames({"Alpha", "Beta"}) + std::string(50, 'x'));
    const auto contents = file.readContents();
    // Reading the contents accepts the torn tail. The error comes only when a scan reaches it, so
    // Beta is still found.
    EXPECT_TRUE(file.FindCardStat("Beta", contents));
    EXPECT_THROW(file.FindCardStat("Alpha ", contents), InOutError);
}

TEST_F(CardStatFileTest, AvailabilityNeedsAFile) {
    EXPECT_FALSE(CardStatFile::isAvailable(folder.path("CardStat.Dat")));
    folder.write("CardStat.Dat", "");
    EXPECT_TRUE(CardStatFile::isAvailable(folder.path("CardStat.Dat")));
}

TEST_F(CardStatFileTest, StatisticsTestTakesHqAndTopDeckFlag) {
    auto flagged = namedRecord("Beacon", 'P');
    flagged.Flags = CardStatRecord::TopDeckFlag;
    auto file = fileWith(statisticsBytes({flagged, namedRecord("Citadel", 'H'),
                                          namedRecord("Drone", 'A'), namedRecord("Hqless", 'h')}));
    // Beacon has type 'P' and counts through its flag alone, Citadel through its type alone. A
    // lower-case 'h' is no HQ type, and a name ending in HQ does not help a card absent from the
    // file.
    EXPECT_TRUE(statisticsMarkStartCard(file, "Beacon"));
    EXPECT_TRUE(statisticsMarkStartCard(file, "Citadel"));
    EXPECT_FALSE(statisticsMarkStartCard(file, "Drone"));
    EXPECT_FALSE(statisticsMarkStartCard(file, "Hqless"));
    EXPECT_FALSE(statisticsMarkStartCard(file, "Absent HQ"));
}

} // namespace
} // namespace zorvel
