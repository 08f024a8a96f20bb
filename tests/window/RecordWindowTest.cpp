// The record window: opened from the deck window's key, read and changed from the keyboard,
// exported, and placed where it was last closed.
#include "FormFixture.h"
#include "WindowTests.h"

#include "platform/WinRateChart.h"
#include "record/DeckVersion.h"
#include "record/GameRecord.h"
#include "record/RecordFolder.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <future>
#include <optional>

namespace zorvel::testing {
namespace {

const QByteArray RoundDeck = "4 Ember Drake\r\n2 Quartz Sentinel\r\n1 Ghost Protocol\r\n";

QWidget* recordWindow(FormFixture& fixture) {
    return fixture.form().findChild<QWidget*>("RecordWindow");
}

QTableWidget* table(FormFixture& fixture, const char* name) {
    return recordWindow(fixture)->findChild<QTableWidget*>(name);
}

QString cellText(QTableWidget* table, int row, int column) {
    return table->item(row, column) ? table->item(row, column)->text() : QString();
}

// Two games of "Round Deck": won with one card drawn, then lost with none.
void playTwoGames(FormFixture& fixture) {
    fixture.create();
    fixture.click("ExpandButton");
    fixture.openDeckList("Round Deck.txt", RoundDeck);
    fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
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
                                  ""});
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
    const QString shared = fixture.path(name);
    QDir().mkpath(shared);
    QFile::setPermissions(shared,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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

QWidget* openWithKey(FormFixture& fixture) {
    fixture.key(Qt::Key_H, Qt::ControlModifier);
    QWidget* window = recordWindow(fixture);
    if (window && QTest::qWaitForWindowActive(window))
        return window;
    return nullptr;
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

} // namespace

class RecordWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheDeckItsVersionsCardsAndGames() {
        FormFixture fixture;
        QWidget* window = openAfterTwoGames(fixture);
        QVERIFY(window);

        QTableWidget* decks = table(fixture, "RecordDecks");
        QCOMPARE(decks->rowCount(), 1);
        QCOMPARE(cellText(decks, 0, 0), QString("Round Deck"));
        QCOMPARE(cellText(decks, 0, 1) + "/" + cellText(decks, 0, 2) + "/" + cellText(decks, 0, 3),
                 QString("2/1/1"));
        QCOMPARE(cellText(decks, 0, 4), QString("50 %"));
        QCOMPARE(cellText(decks, 0, 5), QString::fromUtf8("9\u201391 %"));

        QTableWidget* versions = table(fixture, "RecordVersions");
        QCOMPARE(versions->rowCount(), 2);
        QCOMPARE(cellText(versions, 0, 0), QString("All versions"));
        QCOMPARE(cellText(versions, 1, 0), QString("Version 1"));

        QTableWidget* games = table(fixture, "RecordGames");
        QCOMPARE(games->rowCount(), 2);
        QCOMPARE(cellText(games, 0, 1), QString("lost"));
        QCOMPARE(cellText(games, 1, 1), QString("won"));
        QCOMPARE(cellText(games, 1, 3), QString("Ember Drake"));
        QCOMPARE(cellText(games, 0, 3), QString());

        // Drawn in one game: too few to mean much, and shown so.
        QTableWidget* cards = table(fixture, "RecordCards");
        QCOMPARE(cards->rowCount(), 3);
        const QTableWidgetItem* first = cards->item(0, 0);
        QCOMPARE(cellText(cards, 0, 1), QString("1"));
        QCOMPARE(first->foreground().color(),
                 window->palette().color(QPalette::Disabled, QPalette::Text));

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
        QCOMPARE(cellText(cards, 0, 0), QString("Group: Early drops (at least 1)"));
        // Met in the game won, not in the game lost.
        QCOMPARE(cellText(cards, 0, 1) + "/" + cellText(cards, 0, 2) + "/" + cellText(cards, 0, 3),
                 QString("1/100 %/0 %"));
        QCOMPARE(cards->item(0, 0)->foreground().color(),
                 window->palette().color(QPalette::Disabled, QPalette::Text));
        QVERIFY(cards->horizontalHeaderItem(1)->toolTip().contains("for a group: its need met"));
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
        QCOMPARE(games->rowCount(), 1);
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("1"));
        QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(int(record.games("Round Deck").size()), 2);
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
        games->setCurrentCell(1, 0);
        QTest::keyClick(window->windowHandle(), Qt::Key_F2);
        auto* editor = games->findChild<QLineEdit*>();
        QVERIFY(editor && editor->hasFocus());
        QCOMPARE(games->currentRow(), 1);
        QCOMPARE(games->currentColumn(), 4);
    }

    void aResultGivenWhileOpenShowsAtOnce() {
        FormFixture fixture;
        QVERIFY(openAfterTwoGames(fixture));
        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("3"));
        fixture.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("2"));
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
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 4); // heading, two games, and the end of the last line
        QVERIFY(lines[0].startsWith("\xEF\xBB\xBF"
                                    "Deck,Version,"));
        QVERIFY(lines[1].startsWith("Round Deck,") && lines[1].contains(",won,"));
        QVERIFY(lines[2].contains(",lost,"));
        QCOMPARE(window->findChild<QLabel*>("RecordStatus")->text(),
                 "2 games exported to " + QDir::toNativeSeparators(csv) + ".");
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
        QCOMPARE(table(fixture, "RecordDecks")->rowCount(), 2);
        QTRY_VERIFY(importButton->isEnabled());
        QTest::mouseClick(importButton, Qt::LeftButton);
        QTRY_COMPARE(status->text(), QString("0 games added, 1 already in the record."));
        QVERIFY(fixture.services.errors.empty());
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
        QCOMPARE(cellText(games, 0, 1) + "," + cellText(games, 1, 1), QString("lost,won"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, result);
        QCOMPARE(cellText(games, 0, 1) + "," + cellText(games, 1, 1), QString("won,lost"));

        QTableWidget* cards = table(fixture, "RecordCards");
        QVERIFY(cards->horizontalHeaderItem(4)->toolTip().contains("a hint, not a proof"));
        QTest::keyClick(window->windowHandle(), Qt::Key_C, Qt::AltModifier);
        QVERIFY(cards->hasFocus());
        // "Sort by Drawn in", the second item of the table's menu, twice: most drawn first.
        for (int time = 0; time < 2; ++time) {
            // The menu runs its own loop: it is answered from a timer once it shows.
            auto* answer = new QTimer(cards);
            QObject::connect(answer, &QTimer::timeout, answer, [answer] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                answer->deleteLater();
                menu->setActiveAction(menu->actions().at(1));
                QTest::keyClick(menu, Qt::Key_Return);
            });
            answer->start(10);
            QTRY_VERIFY(cards->hasFocus());
            QTest::keyClick(window->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
        }
        QTRY_COMPARE(cards->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(cellText(cards, 0, 0), QString("Ember Drake"));
        QCOMPARE(cellText(cards, 0, 1), QString("1"));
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
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("3"));

        QTest::mouseClick(window->findChild<QPushButton*>("RecordRestore"), Qt::LeftButton);
        QPointer<QDialog> dialog = window->findChild<QDialog*>("RestoreBackupDialog");
        QVERIFY(dialog && dialog->isVisible());
        auto* copies = dialog->findChild<QTableWidget*>("RestoreCopies");
        QCOMPARE(copies->rowCount(), 1);
        QCOMPARE(cellText(copies, 0, 2), backups.entryList(dailyCopy).at(0));
        const QString games = cellText(copies, 0, 1);
        QVERIFY(games == "1" || games == "2");
        QTest::mouseClick(dialog->findChild<QPushButton*>("RestoreChosen"), Qt::LeftButton);
        QTRY_VERIFY(!dialog);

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
        const QString shared = fixture.path("Sync");
        QVERIFY(QDir().mkpath(shared));
        QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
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
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("3"));
        QTableWidget* games = table(fixture, "RecordGames");
        QStringList played;
        for (int row = 0; row < games->rowCount(); ++row)
            played << cellText(games, row, 5);
        QCOMPARE(played.count("quartz-tower"), 1);
        QCOMPARE(played.count(dialog->findChild<QLabel*>("RecordFolderComputer")->text()), 2);
        // This computer's games follow in the background.
        QTRY_COMPARE(QDir(shared).entryList({"games-*.sqlite3"}, QDir::Files).size(), 2);

        QTest::mouseClick(dialog->findChild<QPushButton*>("RecordFolderLeave"), Qt::LeftButton);
        QCOMPARE(path->text(), QString("None"));
        QCOMPARE(cellText(table(fixture, "RecordDecks"), 0, 1), QString("3"));
        QVERIFY(fixture.services.errors.empty());
    }

    // The window shows what the record holds at once and says what it reads; the other
    // computer's games follow once read in the background.
    void showsTheRecordBeforeTheOtherComputersGamesAndFollows() {
        FormFixture fixture;
        shareWithAnotherComputer(fixture, "Sync");
        playTwoGames(fixture);
        // Nothing of the background can come back before the events are next handled.
        fixture.form().findChild<QAction*>("PopUpGames")->trigger();
        QWidget* window = recordWindow(fixture);
        QVERIFY(window && window->isVisible());
        auto* status = window->findChild<QLabel*>("RecordStatus");
        QCOMPARE(status->text(), QString::fromUtf8("Reading another computer's games\u2026"));
        QTableWidget* decks = table(fixture, "RecordDecks");
        QCOMPARE(decks->rowCount(), 1);
        QVERIFY(!window->findChild<QPushButton*>("RecordImport")->isEnabled());

        QTRY_COMPARE(decks->rowCount(), 2);
        QCOMPARE(status->text(), QString());
        QStringList names{cellText(decks, 0, 0), cellText(decks, 1, 0)};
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
        QCOMPARE(fixture.cardDescript(), QString("Game recorded: won (2 of 3 with this deck)"));
        QVERIFY(fixture.services.errors.empty());
        held->release();
        QTRY_COMPARE(window->findChild<QLabel*>("RecordStatus")->text(),
                     QString("1 game added, 0 already in the record."));
        QTableWidget* decks = table(fixture, "RecordDecks");
        QCOMPARE(decks->rowCount(), 2);
        int games = 0;
        for (int row = 0; row < decks->rowCount(); ++row)
            games += cellText(decks, row, 1).toInt();
        QCOMPARE(games, 4);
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

ZORVEL_WINDOW_TEST(RecordWindowTest);

} // namespace zorvel::testing

#include "RecordWindowTest.moc"
