// What the record needs of the game in play, kept for the next start.
#include "record/KeptGameRecord.h"

#include <gtest/gtest.h>

namespace zorvel::record {
namespace {

// Texts here hold quotes, line breaks and a letter beyond ASCII, which a format split on lines
// alone would lose. The damage test below searches the encoded text for these exact counts and
// values, so a change here must be carried over to its pairs.
KeptGameRecord sample() {
    // Ember Drake stands twice among the drawn cards, so order and repeats must survive, while the
    // cards left are pairs of name and count. The first group names no condition or deadline and
    // takes the defaults; the second sets both.
    PlayedGame lost{"Quill, \"Rook\"",
                    "3 Ember Drake\n2 Null Field\n",
                    "9f2c",
                    1765000000,
                    1765000600,
                    false,
                    {"Ember Drake", "Null Field", "Ember Drake"},
                    {{"Null Field", 1}, {"Ember Drake", 1}},
                    "two lines\nof note",
                    {{1, "Openers \xc3\x86", 1, {"Ember Drake", "Null Field"}},
                     {3, "Finish\nline", 2, {"Orbital Lance"}, Condition::AtMost, 3}},
                    "0f1e2d3c4b5a69788796a5b4c3d2e1f0",
                    "",
                    "Swarm\nof two lines",
                    WentFirst::Opponent};
    // The same game is kept twice, and the list of withdrawn games starts out empty.
    return {"Ember Vanguard", "9f2c", 1765000700, {lost, lost}, {}};
}

TEST(KeptGameRecordTest, ComesBackAsKept) {
    const auto back = decodeKeptGameRecord(encodeKeptGameRecord(sample()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->deckName, "Ember Vanguard");
    EXPECT_EQ(back->started, 1765000700);
    ASSERT_EQ(back->unrecorded.size(), 2u);
    // Looking at the second game also shows that reading the first one stopped exactly where its
    // text ends.
    const PlayedGame& game = back->unrecorded[1];
    EXPECT_EQ(game.deckName, "Quill, \"Rook\"");
    EXPECT_EQ(game.listText, "3 Ember Drake\n2 Null Field\n");
    EXPECT_EQ(game.drawn, sample().unrecorded[0].drawn);
    EXPECT_EQ(game.left, sample().unrecorded[0].left);
    EXPECT_EQ(game.note, "two lines\nof note");
    EXPECT_EQ(game.groups, sample().unrecorded[0].groups);
    EXPECT_EQ(game.id, "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    EXPECT_EQ(game.opponent, "Swarm\nof two lines");
    EXPECT_EQ(game.wentFirst, WentFirst::Opponent);
    EXPECT_FALSE(game.won);
    // A record with nothing in it is valid too: empty texts and zero counts must decode to a
    // record, not to a refusal.
    EXPECT_TRUE(decodeKeptGameRecord(encodeKeptGameRecord({})));

    // The sample withdraws nothing, so this list gets a round trip of its own. One identity
    // belongs to a kept game and the other to none, and both must come back in order.
    KeptGameRecord withdrawn = sample();
    withdrawn.withdrawn = {"0f1e2d3c4b5a69788796a5b4c3d2e1f0", "ffeeddccbbaa99887766554433221100"};
    EXPECT_EQ(decodeKeptGameRecord(encodeKeptGameRecord(withdrawn))->withdrawn,
              withdrawn.withdrawn);
}

// The file as the first form wrote it, before games had an identity: still read, its games
// given one when they are recorded.
TEST(KeptGameRecordTest, TheFirstFormIsStillRead) {
    // The number after a text's label is its length in bytes, not counting the line break that
    // closes it. "list 14" covers "3 Ember Drake" and its own line break, 13 + 1, which is why an
    // empty line seems to follow. "note 0" is likewise followed by an empty text.
    const std::string first = "ZORVEL RECORD 1\ndeck 14\nEmber Vanguard\nversion 4\n9f2c\n"
                              "started 1765000700\nunrecorded 1\ndeck 5\nQuill\nlist 14\n"
                              "3 Ember Drake\n\nversion 4\n9f2c\nstarted 1765000000\n"
                              "ended 1765000600\nwon 1\nnote 0\n\ndrawn 1\ncard 11\nEmber Drake\n"
                              "left 0\nend 0\n";
    const auto back = decodeKeptGameRecord(first);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->unrecorded.size(), 1u);
    EXPECT_EQ(back->unrecorded[0].deckName, "Quill");
    EXPECT_TRUE(back->unrecorded[0].won);
    EXPECT_TRUE(back->unrecorded[0].id.empty());
    EXPECT_TRUE(back->withdrawn.empty());
}

// The second form, before groups: its games come back without them.
TEST(KeptGameRecordTest, TheSecondFormIsReadWithoutGroups) {
    // This form adds an identity before each game's deck and a count of withdrawn games before the
    // end.
    const std::string second = "ZORVEL RECORD 2\ndeck 14\nEmber Vanguard\nversion 4\n9f2c\n"
                               "started 1765000700\nunrecorded 1\nid 32\n"
                               "0f1e2d3c4b5a69788796a5b4c3d2e1f0\ndeck 5\nQuill\nlist 14\n"
                               "3 Ember Drake\n\nversion 4\n9f2c\nstarted 1765000000\n"
                               "ended 1765000600\nwon 0\nnote 0\n\ndrawn 1\ncard 11\nEmber Drake\n"
                               "left 1\ncopies 2\ncard 11\nEmber Drake\nwithdrawn 0\nend 0\n";
    const auto back = decodeKeptGameRecord(second);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->unrecorded.size(), 1u);
    EXPECT_EQ(back->unrecorded[0].id, "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    // The count after "left" is of different cards, not copies: two copies of Ember Drake make one
    // entry.
    EXPECT_EQ(back->unrecorded[0].left.size(), 1u);
    EXPECT_TRUE(back->unrecorded[0].groups.empty());
}

// A file cut short anywhere, or with a byte changed where a number or a label stands, is not
// believed in part.
TEST(KeptGameRecordTest, ADamagedFileIsBelievedNotAtAll) {
    const std::string text = encodeKeptGameRecord(sample());
    // The loop stops one short of the full size, so it tries every proper prefix, from the empty
    // text to the one lacking just its last byte.
    for (std::size_t size = 0; size < text.size(); ++size)
        EXPECT_FALSE(decodeKeptGameRecord(text.substr(0, size))) << "cut at " << size;
    // Raised counts promise entries that do not follow, and "deck 99999" claims more bytes than
    // the file has. Changing number 3 to 1 repeats the first group's number. "at mist" and
    // "opposite" are as long as the words they replace, so the lengths still agree and the word
    // itself must be refused.
    for (const auto& [from, to] :
         {std::pair{"unrecorded 2", "unrecorded 3"}, std::pair{"won 0", "won 7"},
          std::pair{"drawn 3", "drawn -1"}, std::pair{"deck 14", "deck 99999"},
          std::pair{"ZORVEL RECORD 5", "ZORVEL RECORD 6"}, std::pair{"withdrawn 0", "withdrawn 2"},
          std::pair{"groups 2", "groups 3"}, std::pair{"number 3", "number 5"},
          std::pair{"number 3", "number 1"}, std::pair{"need 1", "need -1"},
          std::pair{"condition 7\nat most", "condition 7\nat mist"},
          std::pair{"deadline 3", "deadline 11"}, std::pair{"fields 2", "fields 3"},
          std::pair{"value 8\nopponent", "value 8\nopposite"}}) {
        std::string damaged = text;
        // The first match is replaced, so of the two equal games just the first is damaged, and
        // that must sink the whole file. Should the encoder's wording change, find() returns npos
        // and replace() throws, so a stale pair cannot pass unnoticed.
        damaged.replace(damaged.find(from), std::string(from).size(), to);
        EXPECT_FALSE(decodeKeptGameRecord(damaged)) << to;
    }
    // Text after the end is refused as well: the record must fill the file exactly.
    EXPECT_FALSE(decodeKeptGameRecord(text + "more"));
}

// The third form, before groups had conditions and deadlines: each group is "at least" its
// need, by no turn.
TEST(KeptGameRecordTest, TheThirdFormsGroupsAreAtLeastTheirNeed) {
    // The group goes from its need straight to its cards, with no condition or deadline line
    // between the parts, so the reader has to supply both from the form number in the heading.
    const std::string third = "ZORVEL RECORD 3\ndeck 14\nEmber Vanguard\nversion 4\n9f2c\n"
                              "started 1765000700\nunrecorded 1\nid 32\n"
                              "0f1e2d3c4b5a69788796a5b4c3d2e1f0\ndeck 5\nQuill\nlist 14\n"
                              "3 Ember Drake\n\nversion 4\n9f2c\nstarted 1765000000\n"
                              "ended 1765000600\nwon 0\nnote 0\n\ndrawn 0\nleft 0\ngroups 1\n"
                              "number 2\nname 5\nWalls\nneed 2\ncards 1\ncard 11\nEmber Drake\n"
                              "withdrawn 0\nend 0\n";
    const auto back = decodeKeptGameRecord(third);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->unrecorded.size(), 1u);
    // A deadline of 0 stands for no turn at all.
    EXPECT_EQ(back->unrecorded[0].groups,
              (std::vector<CardGroup>{{2, "Walls", 2, {"Ember Drake"}, Condition::AtLeast, 0}}));
}

// The fourth form, before games said their opponent and who went first: neither is said.
TEST(KeptGameRecordTest, TheFourthFormSaysNoOpponent) {
    // After "groups 0" the text goes straight on to the withdrawn games; the count of named fields
    // that the current form writes is absent.
    const std::string fourth = "ZORVEL RECORD 4\ndeck 14\nEmber Vanguard\nversion 4\n9f2c\n"
                               "started 1765000700\nunrecorded 1\nid 32\n"
                               "0f1e2d3c4b5a69788796a5b4c3d2e1f0\ndeck 5\nQuill\nlist 14\n"
                               "3 Ember Drake\n\nversion 4\n9f2c\nstarted 1765000000\n"
                               "ended 1765000600\nwon 0\nnote 0\n\ndrawn 0\nleft 0\ngroups 0\n"
                               "withdrawn 0\nend 0\n";
    const auto back = decodeKeptGameRecord(fourth);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->unrecorded.size(), 1u);
    EXPECT_EQ(back->unrecorded[0].opponent, "");
    EXPECT_EQ(back->unrecorded[0].wentFirst, WentFirst::NotSaid);
}

// A field a later Zorvel keeps by name is read past: what this one knows of the game stands.
TEST(KeptGameRecordTest, AFieldOfALaterZorvelIsReadPast) {
    std::string text = encodeKeptGameRecord(sample());
    // The 9 is the length of "fields 2" with its line break. The count has to rise along with the
    // added field, as "fields 3" alone is refused above. The new field, a 6-byte name and a 1-byte
    // value, goes in front of the known ones.
    text.replace(text.find("fields 2\n"), 9, "fields 3\nfield 6\nrating\nvalue 1\n5\n");
    const auto back = decodeKeptGameRecord(text);
    ASSERT_TRUE(back);
    // The opponent comes after the unknown field, so finding it whole shows that the reader
    // skipped that field by its lengths and kept its place.
    EXPECT_EQ(back->unrecorded[0].opponent, "Swarm\nof two lines");
}

} // namespace
} // namespace zorvel::record
