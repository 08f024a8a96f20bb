#pragma once

#include "base/BackgroundWork.h"
#include "cardstat/CardStatFile.h"
#include "cardstat/DeckGlance.h"
#include "deck/AutoDraw.h"
#include "deck/DeckHistory.h"
#include "deck/DeckTracker.h"
#include "game/GameResults.h"
#include "game/KeptGame.h"
#include "game/OddsLines.h"
#include "game/OptionRules.h"
#include "game/OptionsStore.h"
#include "game/RecordedGroups.h"
#include "game/ResultLine.h"
#include "game/SharedRecord.h"
#include "game/StatisticsFailureReports.h"
#include "record/GameRecord.h"
#include "services/BusyPointer.h"
#include "settings/GameOptions.h"
#include "settings/ProgramSettings.h"
#include "settings/ZorvelSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvel {

// Where a game finds its files.
struct GameFolders {
    // The running program's folder, ending in its separator: the shared settings file and the
    // statistics file.
    std::string programFolder;
    // The user's own folder for both, where the program folder takes none; may be empty.
    std::string userFolder;
    // Where the game in progress is kept for the next start; empty: nowhere.
    std::string keptGameFile;
    // The record of games played to a result; empty: none is kept.
    std::string recordFile;
};

// The folders of the program at `executablePath` and of the user running it.
GameFolders gameFoldersFor(const std::string& executablePath);

enum class GameList { Deck, Drawn };

// One running game: the deck in play with its history, the options and the rules between them,
// the statistics file that serves, and the game kept for the next start. It answers everything
// the window shows; the window only turns events into its calls and shows the answers.
class Game {
public:
    Game(GameFolders folders, services::BusyPointer& pointer);

    // The stored settings, read once at start: the options with their rules applied, and the
    // kept game brought back while it is to be restored. What it returns places the window.
    settings::StartState start();
    // At exit: the window's collapsed place and the options stored, after every store asked
    // for before and the day's copy of the record where it changed since; the deck released.
    // Raises WriteError when the settings cannot be written, RecordError when a result could not
    // be recorded or the record's copy not made.
    void finish(std::int32_t top, std::int32_t left);

    const DeckTracker& deck() const { return *deck_; }
    // The name the deck in play is recorded under (UTF-8); empty without a deck.
    std::string deckName() const;
    // A list of the deck, co-owned by whoever shows it, so it lives as long as they do.
    std::shared_ptr<RowList> sharedList(GameList list);

    const settings::GameOptions& options() const { return options_; }
    // Whether the rules let `option` be switched on now.
    bool optionAvailable(settings::GameOption option) const {
        return zorvel::optionAvailable(options_, option, statisticsAvailable_);
    }
    // A player's change of one option, with the rules between the options applied.
    void setOption(settings::GameOption option, bool on);

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    std::string cardsLeftLine() const { return deck_->cardsLeftLine(); }
    // The line for a deck list row (below 0: none), looked up in the statistics in enhanced
    // mode. A failure raises the first time it is news: a failure of the file as a whole once
    // for each version of the file, a failure of one card's record once for each card and
    // version. After that it gives nothing.
    std::optional<std::string> informationLine(int deckRow);
    // Over no deck row, the current group's cards left and chance next turn, where it has
    // cards: its name, then the figures (after its plan in a few characters where it is more
    // than "at least"), which a narrow line shows whole before the name; and the whole sentence,
    // its plan in words, as a screen reader hears it.
    std::optional<GroupLine> groupLine(int deckRow) const;
    // The odds over the next turns for a deck list row, while that option is on.
    std::string oddsText(int deckRow) const;
    // The player's groups of the deck's cards. A deck row's card goes into the current group, or
    // leaves it; cards stay in their groups while drawn and put back, through undo and redo. The
    // groups of a deck list from a file are kept with it in the record and come back with it; a
    // pasted deck's last for the game. Keeping them may raise RecordError, once.
    const CardGroups& groups() const { return deck_->Groups; }
    // The group marks go into. Choosing it, a mark, a name and a need are each a step that undo
    // takes back and redo brings back, as a draw is.
    int currentGroup() const { return deck_->CurrentGroup; }
    void chooseGroup(int number);
    void toggleMark(int deckRow);
    // 0 for a row in no group.
    int groupOfRow(int deckRow) const;
    void renameGroup(int number, const std::string& name);
    void setGroupNeed(int number, std::int32_t need);
    void setGroupCondition(int number, Condition condition);
    // 0 for none, else the turn from now by which the group's condition is to hold.
    void setGroupDeadline(int number, int deadline);
    // Whom the game in play is against, as the player said it: the opponent's deck kind in the
    // player's words (Windows-1252; empty: not said) and who went first. Either can be given at
    // any time of a game with a deck in play, each a step that undo takes back; they go with its
    // result into the record, and the next game starts with neither.
    const std::string& opponent() const { return deck_->Opponent; }
    WentFirst wentFirst() const { return deck_->WentFirst; }
    // Kept to one line of at most MaxOpponentLength characters; a blank one is none.
    void setOpponent(const std::string& opponent);
    void setWentFirst(WentFirst wentFirst);
    // The current group's odds over the next turns, as oddsText gives one card's; empty without
    // cards in it or while the odds are off.
    std::string groupOddsText() const;
    // The cards left by type and by cost, with their chances, and the groups. Types and costs
    // come from the statistics file in enhanced mode, looked up once for each deck and reset;
    // without them only the groups are given.
    DeckGlance glance();
    // The groups' part of the glance alone: their chances turn by turn, for the chart.
    DeckGlance groupChart() const;
    std::string copyText() const { return deck_->copyText(); }
    // The folder the last deck list came from, for the next choice.
    std::string deckDirectory() const;

    // What the player does. A load returns why it failed, or nothing once the deck is in play.
    std::optional<std::string> openDeckList(const std::string& path);
    std::optional<std::string> pasteDeckList(std::string_view text);
    void draw();
    void returnCard();
    void reset();
    // The player says how the game in play ended: it is recorded, and the next game starts as
    // a reset starts one, in one change that undo takes back whole. Returns the line that
    // confirms it. A record that cannot be written raises RecordError once the next game has
    // started: the result is kept, and recorded with the next result or at exit.
    ResultLine recordResult(bool won);
    bool canRecordResult() const { return deck_->FullDeck.count() > 0; }
    // What the player should learn once about the record itself (a damaged one moved aside, a
    // day's copy that could not be made).
    std::optional<std::string> takeRecordNotice();
    // The record's daily copies, to restore one from.
    record::RecordBackups& recordBackups() { return results_.backups(); }
    // The opponents named in results the record does not hold yet, the latest first (UTF-8).
    std::vector<std::string> owedOpponents() const { return results_.owedOpponents(); }
    // Whether a recorded card (its name in UTF-8) is a start-of-game card by the rule a load
    // uses now; made once for many questions. A statistics file that cannot be read tells of
    // no card.
    StartCardRule recordedStartCardRule();
    // The record of games, for the player to look at; opened at the first question asked of
    // it, and brought up to date with the results this game still owes it where it can be.
    // RecordError where the user has no folder for it.
    record::GameRecord& record();
    // The record's work in the background (a take-in, an import, a restore): while it runs,
    // results and groups wait as owed; recordWorkEnded, on the window's thread after each job,
    // lets them in and tells what follows the record; true where owed results went in.
    RecordWork& recordWork() { return results_.recordWork(); }
    bool recordWorkEnded();
    // The record shared with the player's other computers through a folder.
    SharedRecord& sharedRecord() { return shared_; }
    // Where the Games window stood when it was last closed, and where it stands now.
    std::optional<settings::WindowPlace> gamesWindowPlace() const;
    void storeGamesWindowPlace(const settings::WindowPlace& place);
    // Undo and redo take a result back from the record and bring it back with its change, as
    // it was when taken back (its identity, times and note), and then return the line that says
    // so; they raise RecordError when the record cannot follow, which it then does at the next
    // chance (a result, the exit, the record looked at, the next start).
    std::optional<ResultLine> undo();
    std::optional<ResultLine> redo();
    void switchView() { deck_->switchView(); }
    void showDeckList() { deck_->ShowingDeck = true; }
    // A row chosen in a list by the pointer or the keyboard (below 0: none).
    void select(GameList list, int row);
    // Waits until the game kept for the next start, and every option and folder stored, are on
    // disk.
    void settleWrites() const { work_.settle(); }

private:
    StartCardRule startCardRule();
    // The turns of the game gone: the cards drawn during play, after the auto-draw's.
    std::int32_t turnsGone() const;
    void afterChange();
    // A load that failed changed nothing; one that did can be undone.
    std::optional<std::string> afterLoad(std::optional<std::string> failure,
                                         std::unique_ptr<DeckTracker> replaced);
    void resetFor(std::uint64_t result);
    void afterStep(bool wholeDeck, const CardGroups& groupsBefore);
    // The deck as loaded, as the record keeps its list.
    std::string deckListUtf8() const;
    record::PlayedGame playedGame(bool won) const;
    std::optional<ResultLine> resultStands(std::uint64_t result, bool standing);
    // A change of the groups, kept in the history, the record and the kept game.
    void changeGroups(const std::function<void()>& change);
    void groupsChanged();

    GameFolders folders_;
    services::BusyPointer& pointer_;
    settings::ProgramSettings settings_;
    // Where this run last opened a deck list, ahead of the store that keeps it.
    std::optional<std::string> deckDirectory_;
    settings::GameOptions options_;
    bool statisticsAvailable_ = false;
    CardStatFile statistics_{""};
    std::shared_ptr<DeckTracker> deck_ = std::make_shared<DeckTracker>();
    DeckHistory history_;
    // Before the keeper, the store and the results, which hand it work, and after the settings
    // its jobs write.
    BackgroundWork work_;
    OptionsStore store_;
    // The Games window's place as this run last stored it: an opening right after a close
    // finds it before the background has written it.
    std::optional<settings::WindowPlace> gamesWindowPlace_;
    KeptGame kept_;
    GameResults results_;
    SharedRecord shared_;
    RecordedGroups recordedGroups_{*deck_, results_};
    StatisticsFailureReports failureReports_;

    // What the statistics file says of the deck's cards, for the glance; nothing where it
    // cannot say.
    std::optional<CardKinds> kinds_;
    // The rule the turns gone are counted with: the one the game's auto-draw drew with, which an
    // option changed during the game leaves as it was until the next load or reset.
    StartCardRule autoDrawRule_ = nameMarksHq;
};

} // namespace zorvel
