#include "game/Game.h"

#include "base/CodePage1252.h"
#include "base/Errors.h"
#include "base/PathText.h"
#include "cardstat/CardInfoLine.h"
#include "cardstat/Odds.h"
#include "cardstat/StartCardTest.h"
#include "deck/AutoDraw.h"
#include "deck/DeckLoad.h"
#include "deck/DeckRows.h"
#include "record/DeckVersion.h"

#include <algorithm>

namespace zorvel {

GameFolders gameFoldersFor(const std::string& executablePath) {
    return {folderPart(executablePath), userSettingsFolder(), userGameFile(),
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

Game::Game(GameFolders folders, BusyPointer& pointer)
    : folders_(std::move(folders)), pointer_(pointer),
      settings_(folders_.programFolder, folders_.userFolder), store_(settings_, work_),
      kept_(folders_.keptGameFile, work_),
      results_(folders_.recordFile,
               folders_.keptGameFile.empty() ? "" : folders_.keptGameFile + ".record", work_,
               [this] {
                   return RecordPlace{deck_->DeckName, record::deckVersion(deckListUtf8()),
                                      deck_->GameStarted};
               }) {}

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
    deck_->GameStarted = record::secondsNow();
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
    if (!statisticsAvailable_)
        options_.enhanced = false;
    if (!options_.enhanced)
        options_.topDeck = false;
    return start;
}

void Game::finish(std::int32_t top, std::int32_t left) {
    // A result the record could not take yet has its last chance now; the settings are written
    // whatever it comes to.
    std::optional<record::RecordError> unrecorded;
    try {
        results_.bringRecordUpToDate();
    } catch (const record::RecordError& error) {
        unrecorded = error;
    }
    work_.settle();
    settings::writeExitState(settings_, {top, left, options_});
    ClearDeck(deck_->FullDeck);
    if (unrecorded)
        throw *unrecorded;
}

std::shared_ptr<RowList> Game::sharedList(GameList list) {
    return std::shared_ptr<RowList>(deck_,
                                    list == GameList::Deck ? &deck_->DeckList : &deck_->AuditList);
}

void Game::setOption(GameOption option, bool on) {
    if (optionOf(options_, option) == on)
        return;
    // Enhanced mode needs the statistics, and the top-deck cards need enhanced mode.
    if (on && ((option == GameOption::Enhanced && !statisticsAvailable_) ||
               (option == GameOption::TopDeck && !options_.enhanced)))
        return;
    const GameOptions before = options_;
    optionIn(options_, option) = on;
    if (option == GameOption::Enhanced)
        options_.topDeck = on;
    store_.storeChangedOptions(before, options_);
    // Off, no game is kept at all; on, the game in play is kept from now.
    if (option == GameOption::RestoreGame) {
        if (on)
            kept_.keep(*deck_);
        else
            kept_.forget();
    }
}

std::optional<std::string> Game::informationLine(int deckRow) {
    const TDeck* card = deckRow >= 0 && deckRow < deck_->DeckList.count()
                            ? &deck_->DeckList.entry(deckRow)
                            : nullptr;
    // Over no row, the marked group speaks for itself.
    if (!card && hasMarks() && deck_->ShowingDeck)
        return "Marked: " + std::to_string(markedLeft()) + " left. Next turn: " +
               std::to_string(nextTurnChance(markedLeft(), deck_->CardsLeft)) + "%";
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
    return oddsOverTheNextTurns(deck_->DeckList.entry(deckRow).Count, deck_->CardsLeft);
}

void Game::toggleMark(int deckRow) {
    if (deckRow < 0 || deckRow >= deck_->DeckList.count())
        return;
    const std::string& card = deck_->DeckList.entry(deckRow).CardName;
    if (!deck_->Marked.erase(card))
        deck_->Marked.insert(card);
    afterChange();
}

bool Game::isMarked(int deckRow) const {
    return deckRow >= 0 && deckRow < deck_->DeckList.count() &&
           deck_->Marked.count(deck_->DeckList.entry(deckRow).CardName) > 0;
}

std::int32_t Game::markedLeft() const {
    return deck_->markedLeft();
}

std::string Game::groupOddsText() const {
    if (!options_.oddsTurns || !hasMarks())
        return {};
    return "Marked: " + oddsOverTheNextTurns(markedLeft(), deck_->CardsLeft);
}

DeckGlance Game::glance() {
    if (!options_.enhanced || !statisticsAvailable_) {
        kinds_.reset();
        return glanceAt(*deck_, nullptr);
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
            return glanceAt(*deck_, nullptr);
        }
    }
    return glanceAt(*deck_, &*kinds_);
}

std::string Game::deckDirectory() const {
    return deckDirectory_
               ? *deckDirectory_
               : settings_.readText(settings::DirectoriesSection, settings::DeckDirectoryKey, "");
}

StartCardTest Game::startCardTest() {
    return chooseStartCardTest(options_.topDeck, statistics_);
}

std::optional<std::string> Game::openDeckList(const std::string& path) {
    // The folder is a convenience for the next dialog: the deck loads whatever its store does.
    deckDirectory_ = folderPart(path);
    const std::string name = deckNameOf(path);
    store_.store(settings::DirectoriesSection, {{settings::DeckDirectoryKey, *deckDirectory_}});
    std::unique_ptr<DeckTracker> replaced;
    auto failure = loadChosenDeckList(*deck_, path, pointer_, startCardTest(), &replaced);
    if (!failure)
        deck_->DeckName = name;
    return afterLoad(std::move(failure), std::move(replaced));
}

std::optional<std::string> Game::pasteDeckList(std::string_view text) {
    std::unique_ptr<DeckTracker> replaced;
    auto failure = loadPastedDeckList(*deck_, text, pointer_, startCardTest(), &replaced);
    if (!failure)
        deck_->DeckName = "Pasted deck";
    return afterLoad(std::move(failure), std::move(replaced));
}

std::optional<std::string> Game::afterLoad(std::optional<std::string> failure,
                                           std::unique_ptr<DeckTracker> replaced) {
    if (!failure) {
        deck_->GameStarted = record::secondsNow();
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
    const BusyPointerScope busy(pointer_);
    kinds_.reset();
    try {
        history_.reset(
            *deck_,
            [this] {
                deck_->GameStarted = record::secondsNow();
                deck_->restoreLoadedDeck();
                DrawTopDeck(*deck_, startCardTest());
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

void Game::undo() {
    const std::uint64_t result = history_.undo(*deck_);
    afterChange();
    results_.keep();
    if (result != 0)
        results_.stand(result, false);
}

void Game::redo() {
    const std::uint64_t result = history_.redo(*deck_);
    afterChange();
    results_.keep();
    if (result != 0)
        results_.stand(result, true);
}

ResultLine Game::recordResult(bool won) {
    const std::uint64_t number = results_.nextNumber();
    record::PlayedGame game = playedGame(won);
    const std::string deckName = game.deckName;
    resetFor(number);
    results_.add(number, std::move(game));
    const record::Tally tally = results_.record().deckTally(deckName);
    const std::string result = won ? "won" : "lost";
    const std::string count = std::to_string(tally.won) + " of " + std::to_string(tally.games);
    return {{"Game recorded: " + result + " (" + count + " with this deck)",
             "Recorded: " + result + " (" + count + " with this deck)",
             "Recorded: " + result + ", " + count, (won ? "Won: " : "Lost: ") + count}};
}

// The record's text is UTF-8, for every program that reads it.
std::string Game::deckListUtf8() const {
    return utf8From1252(record::deckListText(deck_->FullDeck));
}

record::PlayedGame Game::playedGame(bool won) const {
    record::PlayedGame game;
    game.id = record::newGameId();
    game.deckName = deck_->DeckName.empty() ? "Restored deck" : deck_->DeckName;
    game.listText = deckListUtf8();
    game.version = record::deckVersion(game.listText);
    game.started = deck_->GameStarted;
    game.ended = record::secondsNow();
    game.won = won;
    // The drawn list keeps the order of the draws; a card put back left it.
    for (int row = 0; row < deck_->AuditList.count(); ++row)
        game.drawn.push_back(utf8From1252(deck_->AuditList.entry(row).CardName));
    for (int row = 0; row < deck_->DeckList.count(); ++row)
        game.left.emplace_back(utf8From1252(deck_->DeckList.entry(row).CardName),
                               deck_->DeckList.entry(row).Count);
    return game;
}

record::GameRecord& Game::record() {
    return results_.record();
}

std::optional<std::string> Game::takeRecordNotice() {
    return results_.takeNotice();
}

std::optional<settings::WindowPlace> Game::gamesWindowPlace() const {
    return settings::readGamesWindowPlace(settings_.snapshot());
}

void Game::storeGamesWindowPlace(const settings::WindowPlace& place) {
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
