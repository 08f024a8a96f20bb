// The Games window: opened from the deck window's key, read and changed from the keyboard,
// exported, and placed where it was last closed.
#include "FormFixture.h"
#include "GamesWindowSupport.h"
#include "WindowTests.h"

#include "app/GamesWindow.h"
#include "app/MatchupsTab.h"
#include "app/RecordCells.h"
#include "app/RecordWorkDialog.h"
#include "base/UtcTime.h"
#include "platform/FilePaths.h"
#include "platform/WinRateChart.h"
#include "record/DeckVersion.h"
#include "record/GameRecord.h"
#include "record/RecordFolder.h"
#include "record/Sqlite.h"

#include "CraftedRecords.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <future>
#include <optional>

Q_DECLARE_METATYPE(zorvel::services::MessageKind)

namespace zorvel::testing {
namespace {

const QByteArray RoundDeck = "4 Ember Drake\r\n2 Quartz Sentinel\r\n1 Ghost Protocol\r\n";

// A deck list opened in the expanded window, and its first row drawn.
void openAndDrawTheFirstRow(FormFixture& fixture, const QString& name, const QByteArray& list) {
    fixture.create();
    fixture.click("ExpandButton");
    fixture.openDeckList(name, list);
    fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
}

// Two games of "Round Deck": won with one card drawn, then lost with none.
void playTwoGames(FormFixture& fixture) {
    openAndDrawTheFirstRow(fixture, "Round Deck.txt", RoundDeck);
    fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    fixture.key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
}

// A record of another computer or user at `file`, holding one won game of `deck`.
void recordOneWonGame(const std::string& file, const std::string& deck, const std::string& list) {
    record::GameRecord(file).add({deck,
                                  list,
                                  record::deckVersion(list),
                                  1765000000,
                                  1765000600,
                                  true,
                                  {"Quartz Sentinel"},
                                  {},
                                  "",
                                  {},
                                  "",
                                  "",
                                  {},
                                  {}});
}

// A folder the player's computers share, the user's alone; empty where it cannot be made.
QString sharedFolder(FormFixture& fixture, const QString& name = "Sync") {
    const QString shared = fixture.path(name);
    if (!QDir().mkpath(shared) ||
        !QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner))
        return {};
    return shared;
}

// The record's background work held until released, so that what is asked of it next waits
// behind this job: a test sees the window and the tracker while the work has not begun.
class HeldRecordWork {
public:
    // Returns once the job holds the work.
    explicit HeldRecordWork(Game& game) : released_(release_.get_future().share()) {
        std::promise<void> started;
        game.recordWork().post(nullptr, [&started, released = released_](record::GameRecord&) {
            started.set_value();
            released.wait();
        });
        started.get_future().wait();
    }
    HeldRecordWork(const HeldRecordWork&) = delete;
    HeldRecordWork& operator=(const HeldRecordWork&) = delete;
    ~HeldRecordWork() { release(); }
    void release() {
        if (!std::exchange(releasedOnce_, true))
            release_.set_value();
    }

private:
    std::promise<void> release_;
    std::shared_future<void> released_;
    bool releasedOnce_ = false;
};

// A record folder of the user's alone at `name`, which another computer shares with one won
// game of "Quartz Deck"; the settings choose it before the window is made.
QString shareWithAnotherComputer(FormFixture& fixture, const QString& name) {
    const QString shared = sharedFolder(fixture, name);
    const std::string otherRecord =
        QFile::encodeName(fixture.path(name + "-other/g.sqlite3")).toStdString();
    recordOneWonGame(otherRecord, "Quartz Deck", "3 Quartz Sentinel\n");
    record::RecordFolder(QFile::encodeName(shared).toStdString(),
                         {record::newComputerId(), "quartz-tower"})
        .publish(otherRecord);
    fixture.writeSettings("[ZORVEL]\r\nRecordFolder=" + QFile::encodeName(shared).toStdString() +
                          "\r\nComputerId=" + record::newComputerId() + "\r\n");
    return shared;
}

// The next menu that shows, which runs its own loop, answered from a timer: its item `item`
// chosen with Return, its items' texts and keys given to `offered` first.
void answerTheNextMenu(QObject* owner, int item, QStringList* offered = nullptr) {
    auto* answer = new QTimer(owner);
    QObject::connect(answer, &QTimer::timeout, answer, [answer, item, offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        answer->deleteLater();
        if (offered) {
            offered->clear();
            for (const QAction* action : menu->actions())
                *offered << action->text() + "\t" + action->shortcut().toString();
        }
        menu->setActiveAction(menu->actions().at(item));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    answer->start(10);
}

// The window as a player finds it after two games.
QWidget* openAfterTwoGames(FormFixture& fixture) {
    playTwoGames(fixture);
    return openWithKey(fixture);
}

// The window after two games, with an import of another record's won game of "Quartz Deck"
// asked for while the record's background work is `held`: it waits behind it until released.
QWidget* importBehindHeldWork(FormFixture& fixture, std::optional<HeldRecordWork>& held) {
    QWidget* window = openAfterTwoGames(fixture);
    if (!window)
        return nullptr;
    const std::string other = QFile::encodeName(fixture.path("other/games.sqlite3")).toStdString();
    recordOneWonGame(other, "Quartz Deck", "3 Quartz Sentinel\n");
    held.emplace(fixture.form().game());
    fixture.services.importAnswers = {other};
    QTest::mouseClick(window->findChild<QPushButton*>("RecordImport"), Qt::LeftButton);
    return window;
}

// A game of `deck` that ended `hoursAgo`, against `opponent`, who went first as `first`.
record::PlayedGame matchupGame(const std::string& deck, int hoursAgo, const std::string& opponent,
                               record::WentFirst first, bool won) {
    record::PlayedGame game;
    game.deckName = deck;
    game.listText = "4 Ember Drake\n";
    game.version = record::deckVersion(game.listText);
    game.ended = secondsNow() - hoursAgo * 60 * 60;
    game.started = game.ended - 600;
    game.won = won;
    game.opponent = opponent;
    game.wentFirst = first;
    return game;
}

// Ember Deck's nine games of the last hours, and Quartz Deck's one of ten days ago:
//   Swarm     6 games, 4 won: 67 %, 30-90 %   first: W W W L   second: W L
//   Tide      2 games, 1 won: 50 %, 9-91 %    first: W         second: L
//   not named 1 game lost:     0 %, 0-79 %    not said
//   went first 5, 4 won: 80 %, 38-96 %; went second 3, 1 won: 33 %, 6-79 %;
//   difference +47 %, Newcombe -16 % to +78 %.
// Over all decks Tide has 3 games; the mix of the ten games, 9 named: Swarm 6 (67 %), Tide 3
// (33 %); Ember Deck against it 2/3 * 4/6 + 1/3 * 1/2 = 61 %, its interval
// 61 - sqrt((2/3 * (67 - 30))^2 + (1/3 * (50 - 9))^2) = 33 % to 82 % (unrounded figures).
void recordTheMatchups() {
    using record::WentFirst;
    record::GameRecord record(record::GameRecord::userDatabase());
    int hour = 1;
    const auto add = [&](const char* opponent, WentFirst first, bool won) {
        record.add(matchupGame("Ember Deck", hour++, opponent, first, won));
    };
    for (const bool won : {true, true, true, false})
        add("Swarm", WentFirst::Player, won);
    add("swarm ", WentFirst::Opponent, true);
    add("Swarm", WentFirst::Opponent, false);
    add("Tide", WentFirst::Player, true);
    add("Tide", WentFirst::Opponent, false);
    add("", WentFirst::NotSaid, false);
    record.add(matchupGame("Quartz Deck", 10 * 24, "Tide", WentFirst::NotSaid, true));
}

// A table's rows, their cells joined by "/", the rows by "; ".
QString rowsOf(QTableWidget* table, int columns) {
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << cellText(table, row, column);
        rows << cells.join("/");
    }
    return rows.join("; ");
}

} // namespace

class GamesWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheDeckItsVersionsCardsAndGames() {
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);

        QTableWidget* decks = table(fixture, "RecordDecks");
        QCOMPARE(decks->rowCount(), 1);
        QCOMPARE(cellText(decks, 0, DeckName), QString("Round Deck"));
        QCOMPARE(cellText(decks, 0, DeckGames) + "/" + cellText(decks, 0, DeckWon) + "/" +
                     cellText(decks, 0, DeckLost),
                 QString("2/1/1"));
        QCOMPARE(cellText(decks, 0, DeckRate), QString("50 %"));
        QCOMPARE(cellText(decks, 0, DeckInterval), QString::fromUtf8("9\u201391 %"));

        QTableWidget* versions = table(fixture, "RecordVersions");
        QCOMPARE(versions->rowCount(), 2);
        QCOMPARE(cellText(versions, 0, VersionName), QString("All versions"));
        QCOMPARE(cellText(versions, 1, VersionName), QString("Version 1"));

        QTableWidget* games = table(fixture, "RecordGames");
        QCOMPARE(games->rowCount(), 2);
        QCOMPARE(cellText(games, 0, GameResult), QString("lost"));
        QCOMPARE(cellText(games, 1, GameResult), QString("won"));
        QCOMPARE(cellText(games, 1, GameCardsDrawn), QString("Ember Drake"));
        QCOMPARE(cellText(games, 0, GameCardsDrawn), QString());

        // Drawn in one game: its figures are too few to mean much, and shown so; its name and
        // its count are as sure as any.
        QTableWidget* cards = table(fixture, "RecordCards");
        QCOMPARE(cards->rowCount(), 3);
        QCOMPARE(cellText(cards, 0, CardDrawnIn), QString("1"));
        const QColor greyed = window->palette().color(QPalette::Disabled, QPalette::Text);
        for (const int column : {CardRateDrawn, CardRateNotDrawn, CardDifference, CardInterval}) {
            QCOMPARE(cards->item(0, column)->foreground().color(), greyed);
            QVERIFY(cards->item(0, column)->toolTip().contains("too few to mean much"));
        }
        for (const int column : {CardName, CardDrawnIn})
            QVERIFY(cards->item(0, column)->foreground().color() != greyed);
        // So is a deck's win rate over two games, and its interval; not its counts.
        for (const int column : {DeckRate, DeckInterval}) {
            QCOMPARE(decks->item(0, column)->foreground().color(), greyed);
            QVERIFY(decks->item(0, column)->toolTip().contains("too few to mean much"));
        }
        QVERIFY(decks->item(0, DeckGames)->foreground().color() != greyed);

        // The chart says in words what it draws.
        auto* chart = window->findChild<platform::WinRateChart*>("RecordChart");
        QCOMPARE(chart->accessibleDescription(),
                 QString("Over 2 games: now 50 %, highest 100 %, lowest 50 %."));

        // A window and its tables are a window and tables to a screen reader.
        QCOMPARE(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Window);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(decks);
        QVERIFY(access && access->tableInterface());
        QCOMPARE(access->tableInterface()->rowCount(), 1);
        QCOMPARE(access->text(QAccessible::Name), QString("Decks"));
    }

    // The cards drawn during play come first, the start-of-game cards every game begins with
    // after them, the whole list in the cell's tooltip however narrow its column.
    void theCardsDrawnInPlayComeFirst() {
        FormFixture fixture;
        openAndDrawTheFirstRow(fixture, "Base Deck.txt", "1 Beta HQ\r\n4 Ember Drake\r\n");
        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(openWithKey(fixture));
        QTableWidget* games = table(fixture, "RecordGames");
        QCOMPARE(cellText(games, 0, GameCardsDrawn), QString("Ember Drake, Beta HQ"));
        QCOMPARE(games->item(0, GameCardsDrawn)->toolTip(), QString("Ember Drake, Beta HQ"));
        record::GameRecord record(record::GameRecord::userDatabase());
        QCOMPARE(record.games("Base Deck").at(0).drawn,
                 (std::vector<std::string>{"Beta HQ", "Ember Drake"}));
    }

    // A name from a file or a note from the player that looks like markup is shown in a cell's
    // tooltip as it was typed, never as markup.
    void aCellsTipShowsMarkupAsTyped() {
        FormFixture fixture;
        fixture.create();
        recordOneWonGame(record::GameRecord::userDatabase(), "<b>Loud</b> Deck",
                         "3 Quartz Sentinel\n");
        QVERIFY(openWithKey(fixture));
        const QString tip = table(fixture, "RecordDecks")->item(0, DeckName)->toolTip();
        QCOMPARE(tip, Qt::convertFromPlainText("<b>Loud</b> Deck", Qt::WhiteSpaceNormal));
    }

    // The deck's groups stand before its cards, each named as the deck keeps it, its figures
    // read as a card's with its need met for drawn.
    void showsTheDecksGroupsBeforeItsCards() {
        FormFixture fixture;
        playTwoGames(fixture);
        {
            record::GameRecord record(record::GameRecord::userDatabase());
            for (const record::GameSummary& game : record.games("Round Deck")) {
                record::PlayedGame played = record.take(game.id).value();
                played.groups = {{1, "Openers", 1, {"Ember Drake", "Ghost Protocol"}}};
                record.add(played);
            }
            record.keepDeckGroups("Round Deck", {{1, "Early drops", 1, {"Ember Drake"}}});
        }
        QWidget* window = openWithKey(fixture);
        QVERIFY(window);
        QTableWidget* cards = table(fixture, "RecordCards");
        QCOMPARE(cards->rowCount(), 4);
        QCOMPARE(cellText(cards, 0, CardName), QString("Group: Early drops (at least 1)"));
        // Met in the game won, not in the game lost.
        QCOMPARE(cellText(cards, 0, CardDrawnIn) + "/" + cellText(cards, 0, CardRateDrawn) + "/" +
                     cellText(cards, 0, CardRateNotDrawn),
                 QString("1/100 %/0 %"));
        QCOMPARE(cards->item(0, CardDifference)->foreground().color(),
                 window->palette().color(QPalette::Disabled, QPalette::Text));
        QVERIFY(cards->horizontalHeaderItem(CardDrawnIn)
                    ->toolTip()
                    .contains("for a group: its need met"));
    }

    void notesDeletionAndItsUndoFromTheKeyboard() {
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);
        QTableWidget* games = table(fixture, "RecordGames");
        // Alt+G goes to the games' table, F2 edits the note of the game the keyboard is on: the
        // newest.
        QTest::keyClick(window->windowHandle(), Qt::Key_G, Qt::AltModifier);
        QVERIFY(games->hasFocus());
        QTest::keyClick(window->windowHandle(), Qt::Key_F2);
        auto* editor = games->findChild<QLineEdit*>();
        QVERIFY(editor && editor->hasFocus());
        QTest::keyClicks(editor, "slow start, \"Quartz\" deck");
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits after the key's event.
        record::GameRecord record(record::GameRecord::userDatabase());
        QTRY_COMPARE(QString::fromStdString(record.games("Round Deck").front().note),
                     QString("slow start, \"Quartz\" deck"));

        QTRY_VERIFY(games->hasFocus());
        QTest::keyClick(window->windowHandle(), Qt::Key_Delete);
        QCOMPARE(int(record.games("Round Deck").size()), 1);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(games->rowCount(), 1);
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("1"));
        QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(int(record.games("Round Deck").size()), 2);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(games->rowCount(), 2);
        QCOMPARE(QString::fromStdString(record.games("Round Deck").front().note),
                 QString("slow start, \"Quartz\" deck"));
        QVERIFY(fixture.services.errors.empty());
    }

    // F2 edits the note of the game the keyboard is on, from any of its cells.
    void f2EditsTheNoteFromAnyCell() {
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);
        QTableWidget* games = table(fixture, "RecordGames");
        QTest::keyClick(window->windowHandle(), Qt::Key_G, Qt::AltModifier);
        games->setCurrentCell(1, GameEnded);
        QTest::keyClick(window->windowHandle(), Qt::Key_F2);
        auto* editor = games->findChild<QLineEdit*>();
        QVERIFY(editor && editor->hasFocus());
        QCOMPARE(games->currentRow(), 1);
        QCOMPARE(games->currentColumn(), int(GameNote));
    }

    // The Matchups tab, reached by its key, against the record worked by hand above: a rate and
    // its interval per opponent, the games with none named, going first against second, and
    // what the latest games met with how the deck would fare against it; too few games greyed.
    void theMatchupsAgainstARecordWorkedByHand() {
        FormFixture fixture;
        fixture.create();
        recordTheMatchups();
        QWidget* window = openWithKey(fixture);
        QVERIFY(window);
        QTest::keyClick(window->windowHandle(), Qt::Key_M, Qt::AltModifier);
        QTableWidget* matchups = table(fixture, "RecordMatchups");
        QVERIFY(matchups->hasFocus());
        QCOMPARE(rowsOf(matchups, MatchupInterval + 1),
                 QString::fromUtf8("Swarm/6/4/67 %/30\u201390 %; Tide/2/1/50 %/9\u201391 %; "
                                   "No opponent named/1/0/0 %/0\u201379 %"));
        QTableWidget* sides = table(fixture, "RecordSides");
        QCOMPARE(rowsOf(sides, MatchupInterval + 1),
                 QString::fromUtf8("Went first/5/4/80 %/38\u201396 %; "
                                   "Went second/3/1/33 %/6\u201379 %; "
                                   "Difference///+47 %/-16 % to +78 %"));
        const QColor greyed = window->palette().color(QPalette::Disabled, QPalette::Text);
        const auto isGreyed = [&](QTableWidget* shown, int row) {
            return shown->item(row, MatchupRate)->foreground().color() == greyed &&
                   shown->item(row, MatchupInterval)->foreground().color() == greyed &&
                   shown->item(row, MatchupRate)->toolTip().contains("too few to mean much");
        };
        QVERIFY(!isGreyed(matchups, 0));
        QVERIFY(isGreyed(matchups, 1));
        QVERIFY(isGreyed(matchups, 2));
        QVERIFY(!isGreyed(sides, 0));
        QVERIFY(isGreyed(sides, 1));
        QVERIFY(isGreyed(sides, 2));
        QVERIFY(matchups->item(0, MatchupGames)->foreground().color() != greyed);

        QCOMPARE(rowsOf(table(fixture, "RecordMet"), MetGames + 1),
                 QString("Swarm/67 %/6; Tide/33 %/3"));
        QTableWidget* expected = table(fixture, "RecordExpected");
        QCOMPARE(rowsOf(expected, ExpectedGames + 1),
                 QString::fromUtf8("Ember Deck (all versions)/61 %/33\u201382 %/100 %/8"));
        // Tide's third of the mix stands on 2 games: the rate it weighs in is no surer.
        QVERIFY(expected->item(0, ExpectedWinRate)->foreground().color() == greyed);
        QVERIFY(expected->item(0, ExpectedWinRate)->toolTip().contains("against a kind it weighs"));
        QVERIFY(!expected->horizontalHeaderItem(ExpectedWinRate)->toolTip().isEmpty());

        // Every deck's, chosen from the keyboard: Quartz Deck's game against Tide counts.
        QTest::keyClick(window->windowHandle(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(window->findChild<QComboBox*>("RecordMatchupsOf")->hasFocus());
        QTest::keyClick(window->windowHandle(), Qt::Key_Down);
        QCOMPARE(cellText(matchups, 1, MatchupOpponent) + " " + cellText(matchups, 1, MatchupGames),
                 QString("Tide 3"));

        // The tab's tables are tables to a screen reader, by their names.
        for (const auto& [name, rows] : {std::pair{"RecordMatchups", 3},
                                         {"RecordSides", 3},
                                         {"RecordMet", 2},
                                         {"RecordExpected", 1}}) {
            QAccessibleInterface* access =
                QAccessible::queryAccessibleInterface(table(fixture, name));
            QVERIFY(access && access->tableInterface());
            QCOMPARE(access->tableInterface()->rowCount(), rows);
            QVERIFY(!access->text(QAccessible::Name).isEmpty());
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(matchups)->text(QAccessible::Name),
                 QString("Matchups"));
        QVERIFY(fixture.services.errors.empty());
    }

    // The period counts in the matchups and in what one meets: the last 7 days leave Quartz
    // Deck's game out.
    void theMatchupsFollowThePeriod() {
        FormFixture fixture;
        fixture.create();
        recordTheMatchups();
        QWidget* window = openWithKey(fixture);
        QVERIFY(window);
        QTableWidget* met = table(fixture, "RecordMet");
        QCOMPARE(rowsOf(met, MetGames + 1), QString("Swarm/67 %/6; Tide/33 %/3"));
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(window->windowHandle(), Qt::Key_Down);
        QTRY_COMPARE(rowsOf(met, MetGames + 1), QString("Swarm/75 %/6; Tide/25 %/2"));
        QVERIFY(fixture.services.errors.empty());
    }

    // The opponent columns sort as the matchups group: by the name with its case and the blanks
    // around it set aside, "\u00C9clair" with "\u00E9clair "; the games with none named stay last
    // whichever way the column sorts.
    void theOpponentsSortByKindWithNoneNamedLast() {
        FormFixture fixture;
        fixture.create();
        recordTheMatchups();
        {
            record::GameRecord record(record::GameRecord::userDatabase());
            using record::WentFirst;
            record.add(matchupGame("Ember Deck", 11, " amber", WentFirst::Player, true));
            record.add(matchupGame("Ember Deck", 12,
                                   "\xC3\x89"
                                   "clair",
                                   WentFirst::Player, true));
            record.add(matchupGame("Ember Deck", 13,
                                   "\xC3\xA9"
                                   "clair ",
                                   WentFirst::Player, true));
        }
        QWidget* window = openWithKey(fixture);
        QVERIFY(window);
        // The column's names in their order, each once; `folded`, in small letters.
        const auto column = [](QTableWidget* shown, int at, bool folded = false) {
            QStringList cells;
            for (int row = 0; row < shown->rowCount(); ++row) {
                const QString cell = cellText(shown, row, at).trimmed();
                cells << (folded ? cell.toLower() : cell);
            }
            cells.removeDuplicates();
            return cells.join("/");
        };
        QTableWidget* matchups = table(fixture, "RecordMatchups");
        QCOMPARE(cellText(matchups, 2, MatchupGames), QString("2"));
        matchups->sortByColumn(MatchupOpponent, Qt::AscendingOrder);
        QCOMPARE(column(matchups, MatchupOpponent),
                 QString::fromUtf8("amber/Swarm/Tide/\u00C9clair/No opponent named"));
        matchups->sortByColumn(MatchupOpponent, Qt::DescendingOrder);
        QCOMPARE(column(matchups, MatchupOpponent),
                 QString::fromUtf8("\u00C9clair/Tide/Swarm/amber/No opponent named"));
        QTableWidget* met = table(fixture, "RecordMet");
        met->sortByColumn(MetOpponent, Qt::AscendingOrder);
        QCOMPARE(column(met, MetOpponent), QString::fromUtf8("amber/Swarm/Tide/\u00C9clair"));

        QTableWidget* games = table(fixture, "RecordGames");
        games->sortByColumn(GameOpponent, Qt::AscendingOrder);
        QCOMPARE(column(games, GameOpponent, true),
                 QString::fromUtf8("amber/swarm/tide/\u00E9clair/"));
        games->sortByColumn(GameOpponent, Qt::DescendingOrder);
        QCOMPARE(cellText(games, games->rowCount() - 1, GameOpponent), QString());
        QCOMPARE(cellText(games, 0, GameOpponent).toLower().trimmed(),
                 QString::fromUtf8("\u00E9clair"));
        QVERIFY(fixture.services.errors.empty());
    }

    // A name of 300 characters, as another record may bring, is capped in the games' table and
    // in what one meets: the columns after it stay in view, its tooltip holds it whole.
    void aLongOpponentNameLeavesTheFiguresInView() {
        FormFixture fixture;
        fixture.create();
        const std::string name = QString("Tidal Swarm ").repeated(25).trimmed().toStdString() + "s";
        record::GameRecord(record::GameRecord::userDatabase())
            .add(matchupGame("Ember Deck", 1, name, record::WentFirst::Player, true));
        QWidget* window = openWithKey(fixture);
        QVERIFY(window);
        for (const auto& [shown, at] : {std::pair{table(fixture, "RecordGames"), int(GameOpponent)},
                                        {table(fixture, "RecordMet"), int(MetOpponent)},
                                        {table(fixture, "RecordMatchups"), int(MatchupOpponent)}}) {
            QVERIFY(shown->columnWidth(at) <=
                    shown->fontMetrics().averageCharWidth() * LongColumnCharacters);
            QCOMPARE(shown->item(0, at)->toolTip(), QString::fromStdString(name));
        }
        QVERIFY(fixture.services.errors.empty());
    }

    // In a window of 640 by 480, every table of the Matchups tab shows its heading and a row
    // whole, those of who went first and of the expected rate all of theirs, a scroll bar under
    // them or not; what the window cannot hold, the page scrolls to.
    void theMatchupsTabIsReadableInASmallWindow() {
        FormFixture fixture;
        fixture.create();
        recordTheMatchups();
        record::GameRecord(record::GameRecord::userDatabase())
            .add(matchupGame("Ember Deck", 20, QString("Tidal Swarm ").repeated(25).toStdString(),
                             record::WentFirst::Player, true));
        QWidget* window = openWithKey(fixture);
        QVERIFY(window);
        window->resize(640, 480);
        QTest::keyClick(window->windowHandle(), Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(window->findChild<QWidget*>("RecordMatchupsPage")->isVisible());
        QApplication::sendPostedEvents();
        for (const auto& [name, rows] : {std::pair{"RecordMatchups", 1},
                                         {"RecordSides", 3},
                                         {"RecordMet", 1},
                                         {"RecordExpected", 1}}) {
            QTableWidget* shown = table(fixture, name);
            QVERIFY2(shown->isVisible() && shown->horizontalHeader()->height() > 0, name);
            QVERIFY2(shown->viewport()->height() >= rows * shown->rowHeight(0), name);
        }
        QVERIFY(fixture.services.errors.empty());
    }

    // Opened on an empty record, the tab offers only every deck's matchups; once there are games
    // it follows the deck, until the player chooses.
    void theMatchupsFollowTheDeckOnceThereIsOne() {
        FormFixture fixture;
        fixture.create();
        auto* window = qobject_cast<GamesWindow*>(openWithKey(fixture));
        QVERIFY(window);
        auto* whose = window->findChild<QComboBox*>("RecordMatchupsOf");
        QCOMPARE(whose->currentText(), QString("All decks"));
        recordTheMatchups();
        window->refresh();
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(whose->currentText(), QString("Ember Deck (all versions)"));
        QTableWidget* matchups = table(fixture, "RecordMatchups");
        QCOMPARE(cellText(matchups, 1, MatchupGames), QString("2"));

        QTest::keyClick(window->windowHandle(), Qt::Key_M, Qt::AltModifier);
        QTest::keyClick(window->windowHandle(), Qt::Key_O, Qt::AltModifier);
        QTest::keyClick(window->windowHandle(), Qt::Key_Down);
        QCOMPARE(whose->currentText(), QString("All decks"));
        window->refresh();
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(whose->currentText(), QString("All decks"));
        QCOMPARE(cellText(matchups, 1, MatchupGames), QString("3"));
        QVERIFY(fixture.services.errors.empty());
    }

    // The opponent named and who went first said in the games' table with F2 and the keys; the
    // record keeps them, a new reading shows them, the matchups count them, and the next
    // game's editor offers the name.
    void theOpponentAndWhoWentFirstEditedWithTheKeys() {
        FormFixture fixture;
        auto* window = qobject_cast<GamesWindow*>(openAfterTwoGames(fixture));
        QVERIFY(window);
        QTableWidget* games = table(fixture, "RecordGames");
        QTest::keyClick(window->windowHandle(), Qt::Key_G, Qt::AltModifier);
        QTest::keyClick(window->windowHandle(), Qt::Key_Home);
        QTest::keyClick(window->windowHandle(), Qt::Key_Right);
        QTest::keyClick(window->windowHandle(), Qt::Key_Right);
        QCOMPARE(games->currentColumn(), int(GameOpponent));
        QTest::keyClick(window->windowHandle(), Qt::Key_F2);
        auto* editor = games->findChild<QLineEdit*>();
        QVERIFY(editor && editor->hasFocus());
        QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name),
                 QString("Opponent"));
        QTest::keyClicks(editor, "Swarm");
        QTest::keyClick(editor, Qt::Key_Return);
        record::GameRecord record(record::GameRecord::userDatabase());
        QTRY_COMPARE(record.games("Round Deck").front().opponent, std::string("Swarm"));
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(cellText(games, 0, GameOpponent), QString("Swarm"));
        QCOMPARE(games->currentColumn(), int(GameOpponent));
        QCOMPARE(cellText(table(fixture, "RecordMatchups"), 0, MatchupOpponent), QString("Swarm"));

        // Who went first: a choice of three, the keys moving through it.
        games->setFocus();
        games->setCurrentCell(0, GameWentFirst);
        QTest::keyClick(window->windowHandle(), Qt::Key_F2);
        auto* choice = games->findChild<QComboBox*>();
        QVERIFY(choice && choice->hasFocus());
        QCOMPARE(choice->currentText(), QString("Not said"));
        // Heard as what it asks and its answer: a choice is named on Linux by the label it is
        // the buddy of, and its description says it too.
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(choice);
        QCOMPARE(heard->text(QAccessible::Value), QString("Not said"));
        QVERIFY(heard->text(QAccessible::Description).startsWith("Went first"));
        const auto labels = heard->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), QString("Went first"));
        QTest::keyClick(choice, Qt::Key_Down);
        QTest::keyClick(choice, Qt::Key_Return);
        QTRY_COMPARE(record.games("Round Deck").front().wentFirst, record::WentFirst::Player);
        QTRY_VERIFY(shownAsRead(fixture));
        window->refresh();
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(cellText(games, 0, GameOpponent) + "/" + cellText(games, 0, GameWentFirst),
                 QString("Swarm/I did"));
        QCOMPARE(cellText(table(fixture, "RecordSides"), 0, MatchupGames), QString("1"));

        // The older game's opponent editor completes from the name given.
        games->setFocus();
        games->setCurrentCell(1, GameOpponent);
        QTest::keyClick(window->windowHandle(), Qt::Key_F2);
        editor = games->findChild<QLineEdit*>();
        QVERIFY(editor && editor->completer());
        QCOMPARE(editor->completer()->model()->index(0, 0).data().toString(), QString("Swarm"));
        QTest::keyClick(editor, Qt::Key_Escape);

        // Deleted and brought back, the game keeps them.
        QTRY_VERIFY(games->hasFocus());
        games->setCurrentCell(0, GameEnded);
        QTest::keyClick(window->windowHandle(), Qt::Key_Delete);
        QCOMPARE(record.games("Round Deck").size(), std::size_t(1));
        QTRY_VERIFY(shownAsRead(fixture));
        QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(shownAsRead(fixture));
        const record::GameSummary back = record.games("Round Deck").front();
        QCOMPARE(back.opponent + "/" + (back.wentFirst == record::WentFirst::Player ? "I" : "?"),
                 std::string("Swarm/I"));
        QVERIFY(fixture.services.errors.empty());
    }

    // In the games' table sorted by opponent, the game edited stays the one chosen when the
    // record is read again and its row moves; the name is kept as the tracker keeps it, the
    // blanks typed around it trimmed.
    void anEditInASortedTableKeepsTheGameChosen() {
        FormFixture fixture;
        fixture.create();
        {
            record::GameRecord record(record::GameRecord::userDatabase());
            using record::WentFirst;
            record.add(matchupGame("Ember Deck", 1, "Tide", WentFirst::NotSaid, true));
            record.add(matchupGame("Ember Deck", 2, "", WentFirst::NotSaid, false));
            record.add(matchupGame("Ember Deck", 3, "Amber", WentFirst::NotSaid, true));
        }
        QWidget* window = openWithKey(fixture);
        QVERIFY(window);
        QTest::keyClick(window->windowHandle(), Qt::Key_G, Qt::AltModifier);
        QTableWidget* games = table(fixture, "RecordGames");
        QHeaderView* header = games->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(GameOpponent) + 4, header->height() / 2));
        QCOMPARE(cellText(games, 0, GameOpponent), QString("Amber"));
        games->setFocus();
        QTest::keyClick(window->windowHandle(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(window->windowHandle(), Qt::Key_Right);
        QTest::keyClick(window->windowHandle(), Qt::Key_Right);
        QCOMPARE(games->currentColumn(), int(GameOpponent));
        QCOMPARE(games->currentRow(), 0);
        const QString edited = games->item(0, GameEnded)->data(IdentityRole).toString();
        QTest::keyClick(window->windowHandle(), Qt::Key_F2);
        auto* editor = games->findChild<QLineEdit*>();
        QVERIFY(editor && editor->hasFocus());
        QTest::keyClicks(editor, "  Zephyr  ");
        QTest::keyClick(editor, Qt::Key_Return);
        record::GameRecord record(record::GameRecord::userDatabase());
        const auto editedGame = [&record, id = edited.toStdString()] {
            for (const record::GameSummary& game : record.games("Ember Deck"))
                if (game.id == id)
                    return game;
            return record::GameSummary{};
        };
        QTRY_COMPARE(editedGame().opponent, std::string("Zephyr"));
        QTRY_VERIFY(shownAsRead(fixture));
        const auto chosen = [games] {
            return games->item(games->currentRow(), GameEnded)->data(IdentityRole).toString();
        };
        QCOMPARE(cellText(games, 1, GameOpponent), QString("Zephyr"));
        QCOMPARE(chosen(), edited);
        QCOMPARE(games->currentColumn(), int(GameOpponent));

        // Who went first said for it: it stays chosen too.
        QTest::keyClick(window->windowHandle(), Qt::Key_Right);
        QTest::keyClick(window->windowHandle(), Qt::Key_F2);
        auto* choice = games->findChild<QComboBox*>();
        QVERIFY(choice && choice->hasFocus());
        QTest::keyClick(choice, Qt::Key_Down);
        QTest::keyClick(choice, Qt::Key_Return);
        QTRY_COMPARE(editedGame().wentFirst, record::WentFirst::Player);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(chosen(), edited);
        QVERIFY(fixture.services.errors.empty());
    }

    // One game is a mark that can be seen, not a dot, and both axes say what they count: text
    // above the plot and under it.
    void theChartOfOneGameIsReadable() {
        platform::WinRateChart chart(nullptr);
        chart.resize(300, 150);
        chart.setPoints({{1.0, false}}, "Over 1 games: now 100 %.");
        const QImage image = chart.grab().toImage();
        const QColor mark = chart.palette().color(QPalette::Highlight);
        const QColor text = chart.palette().color(QPalette::Text);
        const auto pixels = [&](const QColor& colour, int top, int bottom) {
            int count = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y) == colour ? 1 : 0;
            return count;
        };
        const int line = chart.fontMetrics().height();
        QVERIFY2(pixels(mark, 0, image.height()) >= 40,
                 qPrintable(QString::number(pixels(mark, 0, image.height()))));
        QVERIFY(pixels(text, 0, line) > 0);
        QVERIFY(pixels(text, image.height() - line - line / 2, image.height()) > 0);
    }

    // The period chosen from the keyboard: every table and the chart count its games alone; a
    // deck without games in it is not among the decks.
    void everyFigureFollowsThePeriod() {
        FormFixture fixture;
        playTwoGames(fixture);
        const std::int64_t day = 24 * 60 * 60;
        const std::int64_t now = secondsNow();
        {
            record::GameRecord record(record::GameRecord::userDatabase());
            record::PlayedGame earlier = record::PlayedGame{"Round Deck",
                                                            "",
                                                            "",
                                                            now - 10 * day - 600,
                                                            now - 10 * day,
                                                            true,
                                                            {},
                                                            {},
                                                            "",
                                                            {},
                                                            "",
                                                            "",
                                                            "",
                                                            {}};
            earlier.listText = record.versions("Round Deck").at(0).listText;
            earlier.version = record.versions("Round Deck").at(0).version;
            record.add(earlier);
            recordOneWonGame(record::GameRecord::userDatabase(), "Old Deck", "3 Quartz Sentinel\n");
        }
        QWidget* window = openWithKey(fixture);
        QVERIFY(window);
        QTableWidget* decks = table(fixture, "RecordDecks");
        auto* chart = window->findChild<platform::WinRateChart*>("RecordChart");
        const auto shown = [&] {
            QStringList rows;
            for (int row = 0; row < decks->rowCount(); ++row)
                rows << cellText(decks, row, DeckName) + " " + cellText(decks, row, DeckGames);
            return rows.join(", ") + "; " +
                   QString::number(table(fixture, "RecordGames")->rowCount()) + " games; " +
                   chart->accessibleDescription().section(':', 0, 0);
        };
        QCOMPARE(shown(), QString("Round Deck 3, Old Deck 1; 3 games; Over 3 games"));
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::AltModifier);
        QVERIFY(window->findChild<QComboBox*>("RecordPeriod")->hasFocus());
        QTest::keyClick(window->windowHandle(), Qt::Key_Down);
        QTRY_COMPARE(shown(), QString("Round Deck 2; 2 games; Over 2 games"));
        QTest::keyClick(window->windowHandle(), Qt::Key_Down);
        QTRY_COMPARE(shown(), QString("Round Deck 3; 3 games; Over 3 games"));
        QTest::keyClick(window->windowHandle(), Qt::Key_Down);
        auto* sinceDate = window->findChild<QDateEdit*>("RecordSince");
        QVERIFY(sinceDate->isVisible());
        // Old Deck's game ended in December 2025.
        sinceDate->setDate(QDate(2025, 1, 1));
        QTRY_COMPARE(shown(), QString("Round Deck 3, Old Deck 1; 3 games; Over 3 games"));
        sinceDate->setDate(QDate::currentDate().addDays(-1));
        QTRY_COMPARE(shown(), QString("Round Deck 2; 2 games; Over 2 games"));
        QVERIFY(fixture.services.errors.empty());
    }

    // Neither the Delete key nor the button deletes the game chosen on the games' page while
    // another page is in sight; on the games' page both do.
    void deleteActsOnlyOnAGameInSight_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("Versions") << int(Qt::Key_V);
        QTest::newRow("Cards") << int(Qt::Key_C);
    }
    void deleteActsOnlyOnAGameInSight() {
        QFETCH(int, page);
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);
        record::GameRecord record(record::GameRecord::userDatabase());
        auto* deleteButton = window->findChild<QPushButton*>("RecordDelete");
        QTest::keyClick(window->windowHandle(), Qt::Key(page), Qt::AltModifier);
        QVERIFY(!table(fixture, "RecordGames")->isVisible());
        QTest::keyClick(window->windowHandle(), Qt::Key_Delete);
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        QCOMPARE(int(record.games("Round Deck").size()), 2);

        QTest::keyClick(window->windowHandle(), Qt::Key_G, Qt::AltModifier);
        QTest::keyClick(window->windowHandle(), Qt::Key_Delete);
        QCOMPARE(int(record.games("Round Deck").size()), 1);
        QTRY_VERIFY(shownAsRead(fixture));
        QTest::mouseClick(deleteButton, Qt::LeftButton);
        QCOMPARE(int(record.games("Round Deck").size()), 0);
        QTRY_VERIFY(shownAsRead(fixture));
        QVERIFY(!deleteButton->isEnabled());
    }

    // The games' table's own menu offers the game's commands with their keys before the sorting,
    // and runs them.
    void theGamesMenuDeletesAndEditsTheNote() {
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);
        QTableWidget* games = table(fixture, "RecordGames");
        QTest::keyClick(window->windowHandle(), Qt::Key_G, Qt::AltModifier);
        QStringList offered;
        answerTheNextMenu(games, 1, &offered);
        QTest::keyClick(window->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(offered.mid(0, 4),
                 QStringList({"&Delete game\tDel", "Edit &note\tF2", "\t", "Sort by Ended\t"}));
        QTRY_VERIFY(games->findChild<QLineEdit*>());
        QTest::keyClick(games->findChild<QLineEdit*>(), Qt::Key_Escape);
        QTRY_VERIFY(games->hasFocus());
        answerTheNextMenu(games, 0);
        QTest::keyClick(window->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
        record::GameRecord record(record::GameRecord::userDatabase());
        QTRY_COMPARE(int(record.games("Round Deck").size()), 1);
        // The row stays found by its end, however narrow the window.
        QCOMPARE(games->horizontalScrollBar()->value(), 0);
        QVERIFY(fixture.services.errors.empty());
    }

    // A result given while the window is open shows once the record is read in the background.
    void aResultGivenWhileOpenShows() {
        FormFixture fixture;
        QVERIFY(openAfterTwoGames(fixture));
        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        QTRY_COMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("3"));
        fixture.key(Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("2"));
    }

    void exportsEveryGameAsCsv() {
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);
        const QString csv = fixture.path("export.csv");
        fixture.services.saveAnswers.push_back(QFile::encodeName(csv).toStdString());
        QTest::mouseClick(window->findChild<QPushButton*>("RecordExport"), Qt::LeftButton);
        QVERIFY(QString::fromStdString(fixture.services.saveSuggestions.at(0))
                    .endsWith("Zorvel games.csv"));
        // Written in the background.
        QTRY_COMPARE(window->findChild<QLabel*>("RecordStatus")->text(),
                     "2 games exported to " + QDir::toNativeSeparators(csv) + ".");
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 4); // heading, two games, and the end of the last line
        QVERIFY(lines[0].startsWith("\xEF\xBB\xBF"
                                    "Deck,Version,"));
        QVERIFY(lines[1].startsWith("Round Deck,") && lines[1].contains(",won,"));
        QVERIFY(lines[2].contains(",lost,"));
    }

    // A CSV renamed over the record would lose it, and reading the record outside SQLite would
    // take the program's locks on it away.
    void exportOverTheRecordIsRefused() {
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);
        const std::string record = record::GameRecord::userDatabase();
        QVERIFY(QFile::exists(platform::fromSystemPath(record)));
        fixture.services.saveAnswers.push_back(record);
        QTest::mouseClick(window->findChild<QPushButton*>("RecordExport"), Qt::LeftButton);
        QCOMPARE(fixture.services.errors.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(fixture.services.errors[0])
                    .contains("is the record of games itself"));
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("2"));
    }

    // Games of another record come in beside the deck's, once: a second import finds them there.
    void importsAnotherRecordsGames() {
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);
        const std::string other =
            QFile::encodeName(fixture.path("other/games.sqlite3")).toStdString();
        recordOneWonGame(other, "Quartz Deck", "3 Quartz Sentinel\n");
        auto* importButton = window->findChild<QPushButton*>("RecordImport");
        auto* status = window->findChild<QLabel*>("RecordStatus");
        fixture.services.importAnswers = {other, other};
        QTest::mouseClick(importButton, Qt::LeftButton);
        // The work follows in the background, the window free meanwhile.
        QVERIFY(window->findChild<QDialog*>("RecordWorkDialog"));
        QTRY_COMPARE(status->text(), QString("1 game added, 0 already in the record."));
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(table(fixture, "RecordDecks")->rowCount(), 2);
        QTRY_VERIFY(importButton->isEnabled());
        QTest::mouseClick(importButton, Qt::LeftButton);
        QTRY_COMPARE(status->text(), QString("0 games added, 1 already in the record."));
        QVERIFY(fixture.services.errors.empty());
    }

    // A record made to harm whoever reads it, imported or found in the record folder, is refused
    // with its reason while the window stands, and adds nothing.
    // What the record folder tells at the opening comes in a box of its kind: the identity
    // this computer shared replaced, nothing lost, is information; an identity the settings
    // hold that Zorvel never made, its games not shared, a warning.
    void aFoldersNoticeComesInABoxOfItsKind_data() {
        QTest::addColumn<bool>("twinCopy");
        QTest::addColumn<services::MessageKind>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("identity shared by another record")
            << true << services::MessageKind::Information
            << "No game was lost; nothing needs to be done.";
        QTest::newRow("identity Zorvel never made")
            << false << services::MessageKind::Warning << "so its games were not shared";
    }
    void aFoldersNoticeComesInABoxOfItsKind() {
        QFETCH(bool, twinCopy);
        QFETCH(services::MessageKind, kind);
        QFETCH(QString, words);
        FormFixture fixture;
        const QString shared = sharedFolder(fixture);
        QVERIFY(!shared.isEmpty());
        std::string id = "not-an-identity";
        if (twinCopy) {
            // A record of another program folder that shares under this computer's identity.
            id = record::newComputerId();
            const std::string twin =
                QFile::encodeName(fixture.path("twin/g.sqlite3")).toStdString();
            recordOneWonGame(twin, "Quartz Deck", "3 Quartz Sentinel\n");
            record::RecordFolder(QFile::encodeName(shared).toStdString(), {id, "quartz-tower"})
                .publish(twin);
        }
        fixture.writeSettings(
            "[ZORVEL]\r\nRecordFolder=" + QFile::encodeName(shared).toStdString() +
            "\r\nComputerId=" + id + "\r\n");
        QVERIFY(openAfterTwoGames(fixture));
        QTRY_COMPARE(fixture.services.messageKinds, std::vector<services::MessageKind>{kind});
        QVERIFY2(QString::fromStdString(fixture.services.messages.front()).contains(words),
                 fixture.services.messages.front().c_str());
        QVERIFY(fixture.services.errors.empty());
    }

    void refusesAFileMadeToHarm_data() {
        QTest::addColumn<int>("crafted");
        QTest::addColumn<bool>("inTheFolder");
        for (std::size_t at = 0; at < craftedRecords().size(); ++at)
            for (const bool inTheFolder : {false, true})
                QTest::newRow((std::string(craftedRecords()[at].name) +
                               (inTheFolder ? " in the record folder" : " imported"))
                                  .c_str())
                    << static_cast<int>(at) << inTheFolder;
    }
    void refusesAFileMadeToHarm() {
        QFETCH(int, crafted);
        QFETCH(bool, inTheFolder);
        const CraftedRecord& made = craftedRecords()[static_cast<std::size_t>(crafted)];
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);
        const QString shared = sharedFolder(fixture);
        QVERIFY(!shared.isEmpty());
        std::string file = QFile::encodeName(fixture.path("other/games.sqlite3")).toStdString();
        recordOneWonGame(file, "Quartz Deck", "3 Quartz Sentinel\n");
        if (inTheFolder) {
            const std::string id = record::newComputerId();
            const record::RecordFolder folder(QFile::encodeName(shared).toStdString(),
                                              {id, "quartz-tower"});
            folder.publish(file);
            file = folder.copyOf(id);
        }
        record::Database(file, 0).exec(made.sql);

        if (inTheFolder) {
            QTest::mouseClick(window->findChild<QPushButton*>("RecordFolder"), Qt::LeftButton);
            auto* dialog = window->findChild<QDialog*>("RecordFolderDialog");
            QVERIFY(dialog);
            fixture.services.folderAnswers.push_back(QFile::encodeName(shared).toStdString());
            QTest::mouseClick(dialog->findChild<QPushButton*>("RecordFolderChoose"),
                              Qt::LeftButton);
        } else {
            fixture.services.importAnswers = {file};
            QTest::mouseClick(window->findChild<QPushButton*>("RecordImport"), Qt::LeftButton);
        }
        // An import refused fails; a copy in the folder passed over is a warning.
        const std::vector<std::string>& told =
            inTheFolder ? fixture.services.messages : fixture.services.errors;
        QTRY_COMPARE(told.size(), std::size_t{1});
        if (inTheFolder)
            QCOMPARE(fixture.services.messageKinds,
                     std::vector<services::MessageKind>{services::MessageKind::Warning});
        QVERIFY2(told.front().find(file) != std::string::npos, told.front().c_str());
        QVERIFY2(told.front().find(made.words) != std::string::npos, told.front().c_str());
        QVERIFY(window->isVisible());
        QCOMPARE(table(fixture, "RecordDecks")->rowCount(), 1);
    }

    // A click on a heading sorts by its column, again turns the order round; the table's menu
    // does the same from the keyboard. Figures sort as numbers.
    void everyColumnSortsByItsHeadingOrFromTheKeyboard() {
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);
        QTableWidget* games = table(fixture, "RecordGames");
        QHeaderView* header = games->horizontalHeader();
        const QPoint result(header->sectionViewportPosition(1) + 4, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, result);
        QCOMPARE(cellText(games, 0, GameResult) + "," + cellText(games, 1, GameResult),
                 QString("lost,won"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, result);
        QCOMPARE(cellText(games, 0, GameResult) + "," + cellText(games, 1, GameResult),
                 QString("won,lost"));

        QTableWidget* cards = table(fixture, "RecordCards");
        QVERIFY(
            cards->horizontalHeaderItem(CardDifference)->toolTip().contains("a hint, not a proof"));
        QTest::keyClick(window->windowHandle(), Qt::Key_C, Qt::AltModifier);
        QVERIFY(cards->hasFocus());
        // "Sort by Drawn in", the second item of the table's menu, twice: most drawn first.
        for (int time = 0; time < 2; ++time) {
            answerTheNextMenu(cards, 1);
            QTRY_VERIFY(cards->hasFocus());
            QTest::keyClick(window->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
        }
        QTRY_COMPARE(cards->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(cellText(cards, 0, CardName), QString("Ember Drake"));
        QCOMPARE(cellText(cards, 0, CardDrawnIn), QString("1"));
        QCOMPARE(cards->horizontalHeader()->sortIndicatorSection(), 1);
    }

    // The day's copy made with the first result, restored after a third: the window shows the
    // copy's games, and the record as it stood is kept beside the copy.
    void restoresADaysCopyAndKeepsTheRecordAsItStood() {
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);
        const QDir backups(QFileInfo(QString::fromStdString(record::GameRecord::userDatabase()))
                               .dir()
                               .filePath("backups"));
        // Made in the background with the first result, or the second: whole once it is named.
        const QStringList dailyCopy{"games-[0-9]*.sqlite3"};
        QTRY_COMPARE(backups.entryList(dailyCopy).size(), 1);
        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        QTRY_COMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("3"));

        QTest::mouseClick(window->findChild<QPushButton*>("RecordRestore"), Qt::LeftButton);
        QPointer<QDialog> dialog = window->findChild<QDialog*>("RestoreBackupDialog");
        QVERIFY(dialog && dialog->isVisible());
        auto* copies = dialog->findChild<QTableWidget*>("RestoreCopies");
        QCOMPARE(copies->rowCount(), 1);
        QCOMPARE(cellText(copies, 0, 2), backups.entryList(dailyCopy).at(0));
        const QString games = cellText(copies, 0, 1);
        QVERIFY(games == "1" || games == "2");
        // The restore asks first, naming both counts; No leaves the record as it is.
        auto* restore = dialog->findChild<QPushButton*>("RestoreChosen");
        QTest::mouseClick(restore, Qt::LeftButton);
        QCOMPARE(fixture.services.yesNoQuestions.size(), std::size_t{1});
        // "games-2027-01-02.sqlite3"
        const QDate made = QDate::fromString(cellText(copies, 0, 2).mid(6, 10), "yyyy-MM-dd");
        const QString question = QString::fromStdString(fixture.services.yesNoQuestions.at(0));
        QVERIFY2(question.startsWith("Replace the record's 3 games with the copy of " +
                                     made.toString("d MMMM")),
                 qPrintable(question));
        QVERIFY2(question.endsWith(" (" + games + (games == "1" ? " game" : " games") +
                                   ")? The record as it is now is kept as a copy of its "
                                   "own in " +
                                   QDir::toNativeSeparators(backups.path()) + "."),
                 qPrintable(question));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("3"));
        fixture.services.yesNoAnswers.push_back(true);
        QTest::mouseClick(restore, Qt::LeftButton);
        QTRY_VERIFY(!dialog);

        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), games);
        QVERIFY(window->findChild<QLabel*>("RecordStatus")->text().startsWith("Restored from "));
        QCOMPARE(backups.entryList({"games-before-restore-*.sqlite3"}).size(), 1);
        // The window changes the record again once the dialog has gone, however it went.
        auto* importButton = window->findChild<QPushButton*>("RecordImport");
        QVERIFY(importButton->isEnabled());
        QTest::mouseClick(window->findChild<QPushButton*>("RecordRestore"), Qt::LeftButton);
        dialog = window->findChild<QDialog*>("RestoreBackupDialog");
        QVERIFY(dialog && !importButton->isEnabled());
        QTest::mouseClick(dialog->findChild<QPushButton*>("RestoreCancel"), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        QVERIFY(importButton->isEnabled());
    }

    // The folder chosen in the record folder's dialog brings another computer's games into the
    // window, each with the computer it was played on; leaving the folder keeps them.
    void aRecordFolderBringsAnotherComputersGames() {
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);
        const QString shared = sharedFolder(fixture);
        QVERIFY(!shared.isEmpty());
        const std::string otherRecord =
            QFile::encodeName(fixture.path("other/g.sqlite3")).toStdString();
        recordOneWonGame(otherRecord, "Round Deck", "4 Ember Drake\n");
        record::RecordFolder(QFile::encodeName(shared).toStdString(),
                             {record::newComputerId(), "quartz-tower"})
            .publish(otherRecord);

        QTest::mouseClick(window->findChild<QPushButton*>("RecordFolder"), Qt::LeftButton);
        auto* dialog = window->findChild<QDialog*>("RecordFolderDialog");
        QVERIFY(dialog && dialog->isVisible());
        auto* path = dialog->findChild<QLabel*>("RecordFolderPath");
        QCOMPARE(path->text(), QString("None"));
        fixture.services.folderAnswers.push_back(QFile::encodeName(shared).toStdString());
        QTest::mouseClick(dialog->findChild<QPushButton*>("RecordFolderChoose"), Qt::LeftButton);
        QCOMPARE(path->text(), QDir::toNativeSeparators(shared));
        QTableWidget* computers = dialog->findChild<QTableWidget*>("RecordFolderComputers");
        QCOMPARE(computers->rowCount(), 1);
        QCOMPARE(cellText(computers, 0, 0) + "/" + cellText(computers, 0, 1),
                 QString("quartz-tower/1"));
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("3"));
        QTableWidget* games = table(fixture, "RecordGames");
        QStringList played;
        for (int row = 0; row < games->rowCount(); ++row)
            played << cellText(games, row, GameComputer);
        QCOMPARE(played.count("quartz-tower"), 1);
        QCOMPARE(played.count(dialog->findChild<QLabel*>("RecordFolderComputer")->text()), 2);
        // This computer's games follow in the background.
        QTRY_COMPARE(QDir(shared).entryList({"games-*.sqlite3"}, QDir::Files).size(), 2);

        QTest::mouseClick(dialog->findChild<QPushButton*>("RecordFolderLeave"), Qt::LeftButton);
        QCOMPARE(path->text(), QString("None"));
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("3"));
        QVERIFY(fixture.services.errors.empty());
    }

    // The window shows what the record holds first and says what it reads; the other
    // computer's games follow once read in the background.
    void showsTheRecordBeforeTheOtherComputersGamesAndFollows() {
        FormFixture fixture;
        shareWithAnotherComputer(fixture, "Sync");
        playTwoGames(fixture);
        // Nothing of the background can come back before the events are next handled.
        fixture.form().findChild<QAction*>("PopUpGames")->trigger();
        QWidget* window = gamesWindow(fixture);
        QVERIFY(window && window->isVisible());
        auto* status = window->findChild<QLabel*>("RecordStatus");
        QCOMPARE(status->text(), QString::fromUtf8("Reading another computer's games\u2026"));
        QTableWidget* decks = table(fixture, "RecordDecks");
        QList<int> decksShown;
        const QMetaObject::Connection counting =
            connect(decks->model(), &QAbstractItemModel::rowsInserted, this,
                    [decks, &decksShown] { decksShown << decks->rowCount(); });
        QVERIFY(!window->findChild<QPushButton*>("RecordImport")->isEnabled());

        QTRY_COMPARE(decksShown, QList<int>({1, 2}));
        QTRY_VERIFY(shownAsRead(fixture));
        disconnect(counting);
        QCOMPARE(status->text(), QString());
        QStringList names{cellText(decks, 0, DeckName), cellText(decks, 1, DeckName)};
        names.sort();
        QCOMPARE(names, QStringList({"Quartz Deck", "Round Deck"}));
        QVERIFY(window->findChild<QPushButton*>("RecordImport")->isEnabled());
        QVERIFY(fixture.services.errors.empty());
    }

    // Cancel while the import waits for its turn: it stops before it reads or writes anything
    // (a Cancel while it writes: RecordImportTest.ACancelAddsNothing).
    void aCancelledImportLeavesTheRecordAsItWas() {
        FormFixture fixture;
        std::optional<HeldRecordWork> held;
        QWidget* window = importBehindHeldWork(fixture, held);
        QVERIFY(window);
        auto* importButton = window->findChild<QPushButton*>("RecordImport");
        QPointer<QDialog> progress = window->findChild<QDialog*>("RecordWorkDialog");
        QVERIFY(progress && progress->isVisible());
        QVERIFY(!importButton->isEnabled());
        QTest::mouseClick(progress->findChild<QPushButton*>("RecordWorkCancel"), Qt::LeftButton);
        QCOMPARE(progress->findChild<QLabel*>("RecordWorkCount")->text(), QString("Cancelling..."));
        // The dialog stays until the work has stopped.
        QVERIFY(progress->isVisible());
        held->release();
        QTRY_VERIFY(!progress);
        QCOMPARE(window->findChild<QLabel*>("RecordStatus")->text(),
                 QString("Import cancelled: the record is as it was."));
        QCOMPARE(table(fixture, "RecordDecks")->rowCount(), 1);
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("2"));
        QVERIFY(importButton->isEnabled());
        QVERIFY(fixture.services.errors.empty());
    }

    // A result given on the tracker while an import holds the record is owed, not refused nor
    // waited for, and is in the record with the imported games once the import ends.
    void aResultGivenDuringAnImportIsInTheRecordAfterwards() {
        FormFixture fixture;
        std::optional<HeldRecordWork> held;
        QWidget* window = importBehindHeldWork(fixture, held);
        QVERIFY(window);
        fixture.form().activateWindow();
        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        // The line counts the result owed with the deck's games.
        QVERIFY(fixture.cardDescript().contains("2 won of 3"));
        QVERIFY(fixture.services.errors.empty());
        held->release();
        QTRY_COMPARE(window->findChild<QLabel*>("RecordStatus")->text(),
                     QString("1 game added, 0 already in the record."));
        // The result owed goes in once the import has ended, and the tables follow it when
        // their next reading comes back.
        QTableWidget* decks = table(fixture, "RecordDecks");
        const auto gamesShown = [decks] {
            int games = 0;
            for (int row = 0; row < decks->rowCount(); ++row)
                games += cellText(decks, row, DeckGames).toInt();
            return games;
        };
        QTRY_COMPARE(gamesShown(), 4);
        QCOMPARE(decks->rowCount(), 2);
        QVERIFY(fixture.services.errors.empty());
    }

    // A result owed while the record is held goes in at the end of the last job, after the
    // reading the result asked for came back: the tables read the record again to show it.
    void aResultOwedPastTheWindowsReadingIsShownOnceItGoesIn() {
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);
        QTRY_VERIFY(shownAsRead(fixture));
        Game& game = fixture.form().game();
        std::optional<HeldRecordWork> first(std::in_place, game);
        fixture.form().activateWindow();
        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        // A job of its own behind the reading the result asked for, held until that reading
        // has come back and found the record still held.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        bool ended = false;
        workOnRecord(
            game, window, nullptr, [released](record::GameRecord&) { released.wait(); },
            [&ended](std::exception_ptr) { ended = true; });
        first.reset();
        QTRY_VERIFY(shownAsRead(fixture));
        QTableWidget* decks = table(fixture, "RecordDecks");
        QCOMPARE(cellText(decks, 0, DeckGames), QString("2"));
        release.set_value();
        QTRY_VERIFY(ended);
        QTRY_COMPARE(cellText(decks, 0, DeckGames), QString("3"));
        QVERIFY(fixture.services.errors.empty());
    }

    void escapeClosesAndTheNextOpeningStandsWhereItWas() {
        FormFixture fixture;
        QPointer<QWidget> window = openAfterTwoGames(fixture);
        QVERIFY(window);
        window->resize(700, 450);
        window->move(60, 70);
        table(fixture, "RecordDecks")->setFocus();
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!window);
        const std::string settings = fixture.settings();
        QVERIFY(settings.find("GamesWidth=700") != std::string::npos);
        QVERIFY(settings.find("GamesHeight=450") != std::string::npos);
        window = openWithKey(fixture);
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(700, 450));
    }
};

ZORVEL_WINDOW_TEST(GamesWindowTest);

// The Games window's place across openings, on whatever display the tests run: offscreen, where
// no window has a frame, and under a window manager (under_window_manager.sh, which says so in
// ZORVEL_WINDOW_FRAMES), whose frame must not be added to the place at each opening.
class GamesWindowPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void fiveOpeningsStandWhereTheFirstWasClosed() {
        FormFixture fixture;
        QPointer<QWidget> window = openAfterTwoGames(fixture);
        QVERIFY(window);
        const bool framed = qEnvironmentVariableIsSet("ZORVEL_WINDOW_FRAMES");
        // A move counts the frame once the window manager has told its size, and a move or a
        // resize is done once it has answered: a busy machine's window manager may take seconds
        // for each.
        constexpr int FrameWait = 30000;
        if (framed)
            QTRY_VERIFY_WITH_TIMEOUT(window->geometry().top() > window->pos().y(), FrameWait);
        const QPoint place(60, 70);
        window->resize(700, 450);
        window->move(place);
        QTRY_COMPARE_WITH_TIMEOUT(window->pos(), place, FrameWait);
        QTRY_COMPARE_WITH_TIMEOUT(window->size(), QSize(700, 450), FrameWait);
        const QSize inside = window->size();
        for (int opening = 1; opening <= 5; ++opening) {
            if (framed)
                QTRY_VERIFY_WITH_TIMEOUT(window->geometry().top() > window->pos().y(), FrameWait);
            // Closed as its Close button closes it: the keys reach a window under a window
            // manager only once it is active, which the place has nothing to do with.
            window->close();
            QTRY_VERIFY_WITH_TIMEOUT(!window, FrameWait);
            window = openWithKey(fixture);
            QVERIFY(window);
            QTRY_COMPARE_WITH_TIMEOUT(window->pos(), place, FrameWait);
            QTRY_COMPARE_WITH_TIMEOUT(window->size(), inside, FrameWait);
        }
    }

    // A place kept on a larger screen (or at a smaller scale) that runs off this one: the
    // window opens whole on the screen it stood on, as near its place as the screen allows.
    void aPlaceRunningOffTheScreenOpensWholeOnIt() {
        FormFixture fixture;
        fixture.writeSettings("[ZORVEL]\r\nGamesXPos=300\r\nGamesYPos=200\r\n"
                              "GamesWidth=3000\r\nGamesHeight=2000\r\n");
        QPointer<QWidget> window = openAfterTwoGames(fixture);
        QVERIFY(window);
        const QRect screen = window->screen()->availableGeometry();
        QTRY_VERIFY2(screen.contains(window->frameGeometry()),
                     qPrintable(QString("%1,%2 %3x%4")
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width())
                                    .arg(window->frameGeometry().height())));
    }
};

ZORVEL_WINDOW_TEST(GamesWindowPlaceTest);

} // namespace zorvel::testing

#include "GamesWindowTest.moc"
