#include "game/Game.h"

#include "base/CodePage1252.h"
#include "base/Errors.h"
#include "base/PathText.h"
#include "base/UtcTime.h"
#include "cardstat/CardInfoLine.h"
#include "cardstat/StartCardRule.h"
#include "deck/AutoDraw.h"
#include "deck/DeckLoad.h"
#include "deck/DeckRows.h"
#include "game/OddsLines.h"
#include "record/DeckVersion.h"

#include <algorithm>

namespace zorvel {

GameFolders gameFoldersFor(const std::string& executablePath) {
    return {folderPart(executablePath), settings::userSettingsFolder(), settings::userGameFile(),
            record::GameRecord::userDatabase()};
}

namespace {

// A deck list's name for the record: its file's name without folder and extension, as UTF-8. A
// name in another code page (bytes that are no UTF-8) is read as Windows-1252.
std::string deckNameOf(const std::string& path) {
    std::string name = path.substr(folderPart(path).size());
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii || utf8To1252(name) ? name : utf8From1252(name);
}

} // namespace

Game::Game(GameFolders folders, services::BusyPointer& pointer)
    : folders_(std::move(folders)), pointer_(pointer),
      settings_(folders_.programFolder, folders_.userFolder), store_(settings_, work_),
      kept_(folders_.keptGameFile, work_),
      results_(folders_.recordFile,
               folders_.keptGameFile.empty() ? "" : folders_.keptGameFile + ".record", work_,
               [this] {
                   return RecordPlace{deck_->DeckName, record::deckVersion(deckListUtf8()),
                                      deck_->GameStarted};
               }),
      shared_(folders_.recordFile, results_, settings_, store_) {
    results_.follow([this] { shared_.recordChanged(); });
}

settings::StartState Game::start() {
    // One read of the file for every key: another program holding it costs one wait.
    const settings::StartState start = settings::readStartState(settings_.snapshot());
    options_ = start.options;
    // A damaged or foreign file brings back nothing, and says nothing.
    bool restored = false;
    if (options_.restoreGame)
        if (auto kept = kept_.restore()) {
            deck_->swapDeckWith(*kept);
            restored = true;
        }
    deck_->GameStarted = secondsNow();
    // The name and the start belong to the deck they were kept with, and to no other.
    const auto place = results_.restore();
    if (place && restored && place->version == record::deckVersion(deckListUtf8())) {
        deck_->DeckName = place->deckName;
        deck_->GameStarted = place->started;
    }

    std::string path = folders_.programFolder + CardStatFile::FileName;
    if (!CardStatFile::isAvailable(path) && !folders_.userFolder.empty() &&
        CardStatFile::isAvailable(folders_.userFolder + CardStatFile::FileName))
        path = folders_.userFolder + CardStatFile::FileName;
    deck_->ShowingDeck = true;
    statistics_ = CardStatFile(path);
    statisticsAvailable_ = CardStatFile::isAvailable(path);
    options_ = withOptionRules(options_, statisticsAvailable_);
    autoDrawRule_ = startCardRule();
    return start;
}

void Game::finish(std::int32_t top, std::int32_t left) {
    // A result the record could not take yet has its last chance now, and the copy for the
    // player's other computers follows the record; the settings are written whatever it comes
    // to.
    std::optional<record::RecordError> unrecorded;
    // Work on the record still under way in the background (an import the player left) ends
    // first: what it changed is published, and the results it held back go in.
    results_.recordWork().settle();
    results_.recordWorkEnded();
    recordedGroups_.keepOwedQuietly();
    try {
        results_.bringRecordUpToDate();
    } catch (const record::RecordError& error) {
        unrecorded = error;
    }
    results_.backups().backUpAtExit();
    shared_.finish();
    work_.settle();
    settings::writeExitState(settings_, {top, left, options_});
    ClearDeck(deck_->FullDeck);
    if (unrecorded)
        throw *unrecorded;
    if (auto notice = results_.takeNotice())
        throw record::RecordError(*notice);
}

std::shared_ptr<RowList> Game::sharedList(GameList list) {
    return std::shared_ptr<RowList>(deck_,
                                    list == GameList::Deck ? &deck_->DeckList : &deck_->AuditList);
}

void Game::setOption(settings::GameOption option, bool on) {
    const settings::GameOptions before = options_;
    options_ = withOptionChanged(options_, option, on, statisticsAvailable_);
    if (options_ == before)
        return;
    store_.storeChangedOptions(before, options_);
    // Off, no game is kept at all; on, the game in play is kept from now.
    if (option == settings::GameOption::RestoreGame) {
        if (on)
            kept_.keep(*deck_);
        else
            kept_.forget();
    }
}

std::optional<std::string> Game::informationLine(int deckRow) {
    if (const auto line = groupLine(deckRow))
        return line->spoken;
    const TDeck* card = deckRow >= 0 && deckRow < deck_->DeckList.count()
                            ? &deck_->DeckList.entry(deckRow)
                            : nullptr;
    try {
        return cardInformationLine(card, *deck_, options_.enhanced, statistics_);
    } catch (const InOutError&) {
        // Missing, unreadable or damaged: the file as a whole.
        if (!failureReports_.fileFailureIsNews(statistics_.version()))
            return std::nullopt;
        throw;
    } catch (const ZorvelError&) {
        if (!failureReports_.cardFailureIsNews(statistics_.version(), card->CardName))
            return std::nullopt;
        throw;
    }
}

std::string Game::oddsText(int deckRow) const {
    if (!options_.oddsTurns || deckRow < 0 || deckRow >= deck_->DeckList.count())
        return {};
    return rowOddsText(*deck_, deckRow, turnsGone());
}
void Game::toggleMark(int deckRow) {
    if (deckRow < 0 || deckRow >= deck_->DeckList.count())
        return;
    changeGroups([this, deckRow] {
        deck_->Groups.toggle(deck_->DeckList.entry(deckRow).CardName, deck_->CurrentGroup);
    });
}

void Game::setOpponent(const std::string& opponent) {
    if (!canRecordResult())
        return;
    history_.changeOpponent(*deck_, opponentName(opponent), deck_->WentFirst);
    afterChange();
}

void Game::setWentFirst(WentFirst wentFirst) {
    if (!canRecordResult())
        return;
    history_.changeOpponent(*deck_, deck_->Opponent, wentFirst);
    afterChange();
}

void Game::chooseGroup(int number) {
    changeGroups([this, number] { deck_->CurrentGroup = CardGroups::numberWithin(number); });
}

int Game::groupOfRow(int deckRow) const {
    if (deckRow < 0 || deckRow >= deck_->DeckList.count())
        return 0;
    return deck_->Groups.groupOf(deck_->DeckList.entry(deckRow).CardName);
}

void Game::renameGroup(int number, const std::string& name) {
    changeGroups([this, number, &name] { deck_->Groups.rename(number, name); });
}

void Game::setGroupNeed(int number, std::int32_t need) {
    changeGroups([this, number, need] { deck_->Groups.setNeed(number, need); });
}

void Game::setGroupCondition(int number, Condition condition) {
    changeGroups([this, number, condition] { deck_->Groups.setCondition(number, condition); });
}

void Game::setGroupDeadline(int number, int deadline) {
    changeGroups([this, number, deadline] { deck_->Groups.setDeadline(number, deadline); });
}

std::optional<GroupLine> Game::groupLine(int deckRow) const {
    // Over a row, the row's card speaks; over no row, the current group for itself.
    if ((deckRow >= 0 && deckRow < deck_->DeckList.count()) || !deck_->ShowingDeck ||
        !deck_->Groups.hasCards(deck_->CurrentGroup))
        return std::nullopt;
    return currentGroupLine(*deck_, turnsGone());
}

std::string Game::groupOddsText() const {
    if (!options_.oddsTurns || !deck_->Groups.hasCards(deck_->CurrentGroup))
        return {};
    return currentGroupOddsText(*deck_, turnsGone());
}
void Game::changeGroups(const std::function<void()>& change) {
    const CardGroups before = deck_->Groups;
    history_.changeGroups(*deck_, [this, &change] {
        change();
        // Groups made before the first card of a game is drawn are the game's plan from its
        // start.
        if (history_.atGameStart())
            deck_->GroupsAtStart = deck_->Groups;
    });
    // The current group alone is the player's, not the deck's: the record has nothing new.
    if (deck_->Groups == before) {
        afterChange();
        return;
    }
    groupsChanged();
}

void Game::groupsChanged() {
    afterChange();
    recordedGroups_.changed();
}

DeckGlance Game::groupChart() const {
    DeckGlance chart;
    glanceAtGroups(*deck_, chart, turnsGone());
    return chart;
}

DeckGlance Game::glance() {
    if (!options_.enhanced || !statisticsAvailable_) {
        kinds_.reset();
        return glanceAt(*deck_, nullptr, turnsGone());
    }
    const auto known = [this] {
        for (int row = 0; row < deck_->FullDeck.count(); ++row)
            if (!kinds_->count(deck_->FullDeck.entry(row).CardName))
                return false;
        return true;
    };
    if (!kinds_ || !known()) {
        try {
            kinds_ = lookUpKinds(deck_->FullDeck, statistics_);
        } catch (const ZorvelError&) {
            // The information line reports a damaged file; the glance shows what it can.
            kinds_.reset();
            return glanceAt(*deck_, nullptr, turnsGone());
        }
    }
    return glanceAt(*deck_, &*kinds_, turnsGone());
}

std::string Game::deckDirectory() const {
    return deckDirectory_
               ? *deckDirectory_
               : settings_.readText(settings::DirectoriesSection, settings::DeckDirectoryKey, "");
}

StartCardRule Game::recordedStartCardRule() {
    return [test = startCardRule()](const std::string& utf8) {
        try {
            return test(utf8To1252(utf8).value_or(utf8));
        } catch (const ZorvelError&) {
            return false;
        }
    };
}

std::int32_t Game::turnsGone() const {
    try {
        return drawnInPlay(deck_->AuditList, autoDrawRule_);
    } catch (const ZorvelError&) {
        // A statistics file that cannot be read takes no drawn card for the auto-draw's.
        return deck_->AuditList.count();
    }
}

StartCardRule Game::startCardRule() {
    return chooseStartCardRule(options_.topDeck, statistics_);
}

std::optional<std::string> Game::openDeckList(const std::string& path) {
    // The folder is a convenience for the next dialog: the deck loads whatever its store does.
    deckDirectory_ = folderPart(path);
    const std::string name = deckNameOf(path);
    store_.store(settings::DirectoriesSection, {{settings::DeckDirectoryKey, *deckDirectory_}});
    recordedGroups_.keepOwedQuietly();
    std::unique_ptr<DeckTracker> replaced;
    auto failure = loadChosenDeckList(*deck_, path, pointer_, startCardRule(), &replaced);
    if (!failure) {
        autoDrawRule_ = startCardRule();
        deck_->DeckName = name;
        deck_->Groups = CardGroups();
        recordedGroups_.take();
    }
    return afterLoad(std::move(failure), std::move(replaced));
}

std::optional<std::string> Game::pasteDeckList(std::string_view text) {
    recordedGroups_.keepOwedQuietly();
    std::unique_ptr<DeckTracker> replaced;
    auto failure = loadPastedDeckList(*deck_, text, pointer_, startCardRule(), &replaced);
    if (!failure) {
        autoDrawRule_ = startCardRule();
        deck_->DeckName = RecordedGroups::PastedDeckName;
        deck_->Groups = CardGroups();
    }
    return afterLoad(std::move(failure), std::move(replaced));
}

std::optional<std::string> Game::afterLoad(std::optional<std::string> failure,
                                           std::unique_ptr<DeckTracker> replaced) {
    if (!failure) {
        deck_->GameStarted = secondsNow();
        deck_->GroupsAtStart = deck_->Groups;
        history_.loaded(std::move(replaced), *deck_);
        afterChange();
        results_.keep();
    }
    return failure;
}

void Game::draw() {
    history_.draw(*deck_);
    afterChange();
}

void Game::returnCard() {
    history_.returnCard(*deck_);
    afterChange();
}

void Game::reset() {
    resetFor(0);
}

void Game::resetFor(std::uint64_t result) {
    // The auto-draw may read the whole statistics file: the pointer says the program is busy.
    const services::BusyPointerScope busy(pointer_);
    kinds_.reset();
    try {
        history_.reset(
            *deck_,
            [this] {
                deck_->GameStarted = secondsNow();
                deck_->GroupsAtStart = deck_->Groups;
                deck_->Opponent.clear();
                deck_->WentFirst = WentFirst::NotSaid;
                deck_->restoreLoadedDeck();
                autoDrawRule_ = startCardRule();
                DrawTopDeck(*deck_, autoDrawRule_);
            },
            result);
    } catch (...) {
        // The deck is restored even when the auto-draw fails.
        afterChange();
        results_.keep();
        throw;
    }
    afterChange();
    results_.keep();
}

std::optional<ResultLine> Game::undo() {
    recordedGroups_.keepOwedQuietly();
    const bool wholeDeck = history_.undoesWholeDeck();
    const CardGroups before = deck_->Groups;
    const std::uint64_t result = history_.undo(*deck_);
    afterStep(wholeDeck, before);
    return resultStands(result, false);
}

std::optional<ResultLine> Game::redo() {
    recordedGroups_.keepOwedQuietly();
    const bool wholeDeck = history_.redoesWholeDeck();
    const CardGroups before = deck_->Groups;
    const std::uint64_t result = history_.redo(*deck_);
    afterStep(wholeDeck, before);
    return resultStands(result, true);
}

// A whole deck brought back has the groups the record keeps for it; groups taken back or
// brought back on the same deck go into the record as any change of them.
void Game::afterStep(bool wholeDeck, const CardGroups& groupsBefore) {
    results_.keep();
    if (wholeDeck)
        recordedGroups_.follow();
    else if (deck_->Groups != groupsBefore) {
        groupsChanged();
        return;
    }
    afterChange();
}

std::optional<settings::WindowPlace> Game::gamesWindowPlace() const {
    if (gamesWindowPlace_)
        return gamesWindowPlace_;
    return settings::readGamesWindowPlace(settings_.snapshot());
}

void Game::storeGamesWindowPlace(const settings::WindowPlace& place) {
    gamesWindowPlace_ = place;
    store_.store(settings::ZorvelSection, settings::gamesWindowPlaceValues(place));
}

void Game::select(GameList list, int row) {
    deck_->releaseOver(list == GameList::Deck ? deck_->DeckList : deck_->AuditList, row);
}

// Kept after each change and only then: nothing runs while the player thinks. A game that
// cannot be kept is no reason to stop one that is being played.
void Game::afterChange() {
    if (options_.restoreGame)
        kept_.keep(*deck_);
}

} // namespace zorvel
