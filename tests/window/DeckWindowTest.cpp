// Loading, drawing, returning, resetting and copying through the window's own controls.
#include "FormFixture.h"
#include "WindowTests.h"

#include "app/DeckGlanceView.h"
#include "app/WindowLayout.h"
#include "cardstat/CardStatRecord.h"
#include "platform/InformationLine.h"
#include "record/GameRecord.h"
#include "record/Sqlite.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

namespace zorvel::testing {
namespace {

// Reads the row texts straight from the list box's own model, in display order. Inside the body
// the local reference named rows hides the function. The texts carry the count suffix, two spaces
// and the number in brackets, and a card with a single copy has none, so expected lists must spell
// rows that way.
QStringList rows(FormFixture& fixture, const char* list) {
    QStringList texts;
    const RowList& rows = fixture.control<platform::RowListBox>(list)->rows();
    for (int i = 0; i < rows.count(); ++i)
        texts << QString::fromStdString(rows.text(i));
    return texts;
}

// Matches the whole row text, count suffix included, and gives -1 when no row matches. Looking a
// row up by text keeps a test independent of the sort order, but the text goes stale once a draw
// changes the count.
int rowOf(FormFixture& fixture, const char* list, const QString& text) {
    return rows(fixture, list).indexOf(text);
}

// Right-clicks a row and chooses "Copy" in the menu that opens.
void copyRow(FormFixture& fixture, const char* list, int row) {
    // A zero timer fires on the next pass through an event loop, so the lambda has to be queued
    // before the click that opens the menu; queued afterwards it could not act on a menu that
    // holds up the click. Capturing the fixture by reference is fine because it belongs to the
    // calling test and outlives the timer.
    QTimer::singleShot(0, [&fixture] {
        auto* menu = fixture.control<QMenu>("CardListMenu");
        fixture.control<QAction>("PopUpCopy")->trigger();
        menu->close();
    });
    fixture.click(list, fixture.rowPoint(list, row), Qt::RightButton);
}

// Eleven cards in five rows, and the counts in the tests below follow from that. With the
// statistics file two cards are drawn at the start and 9 remain; without it only the HQ is drawn
// and 10 remain. The file's order is not the display order, so sorting is exercised too.
const QByteArray RoundDeck = "4 Ember Drake\r\n2 Quartz Sentinel\r\n1 Vanta Prime HQ\r\n"
                             "1 Ghost Protocol\r\n3 Courier Drone\r\n";

// The round deck open in the expanded window, its first row (Courier Drone, 3) marked into
// Group 1 from the keyboard.
platform::RowListBox* markFirstRow(FormFixture& fixture) {
    fixture.click("ExpandButton");
    fixture.openDeckList("round.txt", RoundDeck);
    auto* list = fixture.control<platform::RowListBox>("DeckList");
    list->setFocus(Qt::TabFocusReason);
    fixture.key(Qt::Key_Down);
    fixture.key(Qt::Key_Space, Qt::ControlModifier);
    return list;
}

} // namespace

class DeckWindowTest : public QObject {
    Q_OBJECT
private slots:
    // One game through the controls alone, where each step starts from the state the step before
    // left: load (9 left), draw (8), return (9), draw two (7), reset (9). Changing a step in the
    // middle shifts the numbers after it.
    void loadDrawReturnResetCopyRound() {
        FormFixture fixture;
        // The statistics file has to be in place before the window loads a deck, since the load
        // looks up which cards are drawn at the start.
        fixture.writeStatistics();
        fixture.create();
        fixture.click("ExpandButton");
        fixture.openDeckList("round.txt", RoundDeck);

        QCOMPARE(fixture.services.dialogFolders, std::vector<std::string>{""});
        QCOMPARE(fixture.services.pointerShapes, std::string("HN"));
        // The statistics test draws the HQ and the flagged Ghost Protocol.
        QCOMPARE(rows(fixture, "DeckList"),
                 (QStringList{"Courier Drone  (3)", "Ember Drake  (4)", "Quartz Sentinel  (2)"}));
        // Cards drawn at the start land in the drawn list, which is AuditList. Together with the
        // deck rows this accounts for all eleven: 3 + 4 + 2 still in the deck and 2 drawn.
        QCOMPARE(rows(fixture, "AuditList"), (QStringList{"Ghost Protocol", "Vanta Prime HQ"}));
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 9"));
        // The folder of the chosen file is remembered with a slash at its end. encodeName turns
        // the path into the bytes the file system uses, which is the form the settings text is
        // searched in.
        QVERIFY(fixture.settings().find(
                    "Deck Directory=" + QFile::encodeName(fixture.path("")).toStdString() + "/") !=
                std::string::npos);

        // The index is kept for the rest of the round: drawing one of four copies changes the
        // row's text but not its place, so the same index still finds Ember Drake afterwards.
        const int ember = rowOf(fixture, "DeckList", "Ember Drake  (4)");
        fixture.move("DeckList", fixture.rowPoint("DeckList", ember));
        // Four copies among nine cards give 4 / 9 = 44.4, shown as 44%. The type and the costs
        // ahead of it come from the statistics record.
        QCOMPARE(fixture.cardDescript(), QString("Asset - Cost: 3/0/1 Next Turn: 44%"));
        // This point is inside the list but below its last row, so no card is meant and the line
        // falls back to the cards left.
        fixture.move("DeckList", {20, 200});
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 9"));

        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", ember));
        QCOMPARE(rows(fixture, "DeckList")[ember], QString("Ember Drake  (3)"));
        // A drawn card goes to the end of the drawn list, after the two start cards, and this is
        // why it is row 2 further down.
        QCOMPARE(rows(fixture, "AuditList").last(), QString("Ember Drake"));
        QCOMPARE(fixture.form().game().deck().CardsLeft, 8);
        fixture.move("Backgrnd", {100, 5});
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 8"));

        // The two lists share one place and the button swaps them, so exactly one of them is shown
        // at a time.
        fixture.click("ViewButton");
        QVERIFY(fixture.widget("DeckList")->isHidden());
        QVERIFY(!fixture.widget("AuditList")->isHidden());
        copyRow(fixture, "AuditList", 2);
        QCOMPARE(fixture.services.clipboard, std::optional<std::string>("Ember Drake"));
        // A double click in the drawn list works the other way round: the card goes back to the
        // deck, taking 8 up to 9.
        fixture.doubleClick("AuditList", fixture.rowPoint("AuditList", 2));
        QCOMPARE(rows(fixture, "AuditList"), (QStringList{"Ghost Protocol", "Vanta Prime HQ"}));
        QCOMPARE(fixture.form().game().deck().CardsLeft, 9);

        fixture.click("ViewButton");
        // Both double clicks hit Courier Drone, which goes from 3 to 2 to 1 and stays the first
        // row. That leaves 7 cards, so the reset has real draws to take back.
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
        fixture.click("ResetButton");
        // A reset returns to the full list of eleven and then draws the start cards again, so it
        // ends at 9 and not at 11.
        QCOMPARE(rows(fixture, "DeckList"),
                 (QStringList{"Courier Drone  (3)", "Ember Drake  (4)", "Quartz Sentinel  (2)"}));
        QCOMPARE(rows(fixture, "AuditList"), (QStringList{"Ghost Protocol", "Vanta Prime HQ"}));
        QCOMPARE(fixture.form().game().deck().CardsLeft, 9);

        copyRow(fixture, "DeckList", 1);
        // Copy takes the bare card name: the row reads "Ember Drake  (4)", but the count does not
        // reach the clipboard.
        QCOMPARE(fixture.services.clipboard, std::optional<std::string>("Ember Drake"));
        QVERIFY(fixture.services.messages.empty());
        QVERIFY(fixture.services.errors.empty());
    }

    // Selection is decided when the button is released, and the Copy command is enabled exactly
    // when a row is selected. The cases are an empty list, a row, the space below the rows and a
    // point outside the list.
    void releaseSelectsAndSetsCopy() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        auto* copy = fixture.control<QAction>("PopUpCopy");
        fixture.click("DeckList", {20, 20});
        QVERIFY(!copy->isEnabled()); // an empty list
        // Neither name is drawn at the start, so both single cards stay in the deck as rows 0 and
        // 1.
        fixture.openDeckList("two.txt", "1 Alpha\r\n1 Beta\r\n");
        fixture.click("DeckList", fixture.rowPoint("DeckList", 1));
        QCOMPARE(fixture.form().game().deck().DeckList.selected(), 1);
        QVERIFY(copy->isEnabled());
        fixture.click("DeckList", {20, 200}); // below the rows: the selection stays
        QCOMPARE(fixture.form().game().deck().DeckList.selected(), 1);
        QVERIFY(copy->isEnabled());
        // Press and release are sent apart so that they can happen at different places. A release
        // below the rows but inside the list kept the selection; this one, past the list's edge,
        // clears it to -1 and disables Copy, although the press was on a valid row.
        fixture.press("DeckList", fixture.rowPoint("DeckList", 0));
        fixture.release("DeckList", {20, 400}); // released outside the list
        QCOMPARE(fixture.form().game().deck().DeckList.selected(), -1);
        QVERIFY(!copy->isEnabled());
    }

    void cancelledDialogChangesNothing() {
        FormFixture fixture;
        // The settings are written before the window is created, so that it finds the remembered
        // folder there and can hand it to the dialog.
        fixture.writeSettings("[DIRECTORIES]\nDeck Directory=/srv/decks/\n");
        fixture.create();
        // The button is clicked directly instead of through openDeckList, so no file is named and
        // the dialog counts as cancelled.
        fixture.click("OpenButton");
        QCOMPARE(fixture.services.dialogFolders, std::vector<std::string>{"/srv/decks/"});
        // The whole settings text is compared, so even a rewrite with the same folder but a
        // different layout would fail here.
        QCOMPARE(fixture.settings(), std::string("[DIRECTORIES]\nDeck Directory=/srv/decks/\n"));
        QVERIFY(fixture.services.messages.empty());
        // No pointer change is recorded at all: the pointer is touched only once there is a file
        // to load, whereas a load, good or bad, leaves two entries.
        QCOMPARE(fixture.services.pointerShapes, std::string());
    }

    void invalidFileShowsTheLoadMessage_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("detail");
        QTest::newRow("count that is no number")
            << QByteArray("\r\none Alpha\r\n") << "Line 2: no card count in \"one Alpha\"";
        // The length 5 is given explicitly because the content begins with a zero byte; built from
        // the bare literal, the array would stop there and be empty.
        QTest::newRow("binary bytes")
            << QByteArray("\x00\xff\x13\r\x01", 5) << "Line 1: no card count in \"\x00\xff\x13\"";
    }
    void invalidFileShowsTheLoadMessage() {
        QFETCH(QByteArray, content);
        QFETCH(QString, detail);
        FormFixture fixture;
        fixture.create();
        fixture.openDeckList("bad.txt", content);
        // The player gets one general message, while the line and the reason travel separately as
        // its details.
        QCOMPARE(fixture.services.messages,
                 std::vector<std::string>{"The selected file is not a valid deck file."});
        QCOMPARE(QByteArray::fromStdString(fixture.services.messageDetails.front()),
                 detail.toLatin1());
        // The record is the same as after a good load, so a failed load also puts the pointer
        // back.
        QCOMPARE(fixture.services.pointerShapes, std::string("HN"));
        // The program goes on: a good file loads next.
        fixture.openDeckList("good.txt", "2 Alpha\r\n");
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 2"));
    }

    void missingStatisticsFailLoadAndReset() {
        FormFixture fixture;
        fixture.writeStatistics();
        fixture.create();
        fixture.click("ExpandButton");
        fixture.openDeckList("round.txt", RoundDeck);
        const QStringList loadedRows = rows(fixture, "DeckList");
        QFile::remove(fixture.path("CardStat.Dat"));
        fixture.openDeckList("other.txt", "2 Alpha\r\n");
        QCOMPARE(fixture.services.messages,
                 std::vector<std::string>{"The selected file is not a valid deck file."});
        QCOMPARE(
            fixture.services.messageDetails,
            std::vector<std::string>{"The start-of-game cards could not be drawn. The statistics "
                                     "file CardStat.Dat cannot be read: File not found."});
        QCOMPARE(rows(fixture, "DeckList"), loadedRows);
        QCOMPARE(rows(fixture, "AuditList"), (QStringList{"Ghost Protocol", "Vanta Prime HQ"}));
        fixture.services.pointerShapes.clear();
        fixture.click("ResetButton");
        QCOMPARE(fixture.services.errors,
                 std::vector<std::string>{
                     "The statistics file CardStat.Dat cannot be read: File not found."});
        QCOMPARE(fixture.services.pointerShapes, std::string("HN"));
        QCOMPARE(rows(fixture, "DeckList").size(), 5);
        QCOMPARE(fixture.form().game().deck().CardsLeft, 11);
    }

    // With no statistics file from the outset, the start cards are found by name alone. The HQ is
    // recognised, but nothing marks Ghost Protocol, so it stays in the deck and 10 cards are left.
    void nameTestWithoutStatistics() {
        FormFixture fixture;
        fixture.create();
        fixture.openDeckList("round.txt", RoundDeck);
        QCOMPARE(rows(fixture, "AuditList"), QStringList{"Vanta Prime HQ"});
        fixture.click("ExpandButton");
        fixture.move("DeckList", fixture.rowPoint("DeckList", 0));
        // Three Courier Drones among ten cards. Without a record there is no type or cost to put
        // in front, so the line gives only the chance.
        QCOMPARE(fixture.cardDescript(), QString("Chance next turn: 30%"));
    }

    // After every change the line is what a pointer move where the pointer rests would write.
    void informationLineFollowsEveryChange() {
        FormFixture fixture;
        // The form is kept so that its handlers can be called directly. A click on a button would
        // bring the pointer to that button, and the test is about a pointer that stays put while
        // the deck changes.
        TMasterForm& form = fixture.create();
        fixture.openDeckList("round.txt", RoundDeck);
        fixture.click("ExpandButton");
        const QPoint firstRow = fixture.rowPoint("DeckList", 0);
        fixture.move("DeckList", firstRow);
        QCOMPARE(fixture.cardDescript(), QString("Chance next turn: 30%")); // 3 of 10
        fixture.doubleClick("DeckList", firstRow);
        QCOMPARE(fixture.cardDescript(), QString("Chance next turn: 22%")); // 2 of 9

        fixture.move("DeckList", {20, 200}); // below the rows
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 9"));
        // The pointer still rests below the rows, so the line has to show the new total without a
        // move: the drawn card is back and 9 becomes 10.
        form.ResetButtonClick();
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 10"));

        fixture.move("DeckList", firstRow);
        form.ViewButtonClick(); // the drawn list now lies under the pointer
        // The pointer is now over the drawn list, whose cards have no chance of being drawn next,
        // so the line gives the cards left.
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 10"));
        form.ViewButtonClick();
        QCOMPARE(fixture.cardDescript(), QString("Chance next turn: 30%"));

        // The click selects row 1 and the next line takes the pointer off the list.
        // DeckListDblClick then draws the selected row, not one under the pointer, and the line
        // reports the total.
        fixture.click("DeckList", fixture.rowPoint("DeckList", 1));
        fixture.move("OpenButton", {5, 5});
        form.DeckListDblClick();
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 9"));
    }

    void longRowsEndInAnEllipsisAndShowWhole() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        const QByteArray longName =
            "The Very Long Named Card of the Eastern Quartz Syndicate Archive";
        fixture.openDeckList("long.txt", "2 " + longName + "\r\n1 Ace\r\n");
        auto* list = fixture.control<platform::RowListBox>("DeckList");
        const int longRow = rowOf(fixture, "DeckList", longName + "  (2)");
        // The help event is built by hand so that the test need not wait for the pointer to rest.
        // It takes the same point twice, in the viewport's coordinates and on the screen, and goes
        // to the viewport, where the rows are drawn.
        QHelpEvent rest(QEvent::ToolTip, fixture.rowPoint("DeckList", longRow),
                        list->viewport()->mapToGlobal(fixture.rowPoint("DeckList", longRow)));
        QApplication::sendEvent(list->viewport(), &rest);
        QCOMPARE(QToolTip::text(), QString(longName + "  (2)"));
        // Clears the tip, so that the check for the short row cannot read a text left over from
        // the long one.
        QToolTip::hideText();
        // A row that fits shows the list's own hint instead.
        const QPoint shortRow = fixture.rowPoint("DeckList", rowOf(fixture, "DeckList", "Ace"));
        QHelpEvent restShort(QEvent::ToolTip, shortRow, list->viewport()->mapToGlobal(shortRow));
        QApplication::sendEvent(list->viewport(), &restShort);
        QVERIFY(QToolTip::text() != QString("Ace"));
    }

    // Every change can be taken back and done again, from the keys and the lists' menu.
    void undoAndRedoEveryChange() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        fixture.click("ExpandButton");
        // Both actions are fetched once and watched throughout: their enabled state is what shows
        // whether there is a step to take back or to do again.
        auto* undo = fixture.control<QAction>("PopUpUndo");
        auto* redo = fixture.control<QAction>("PopUpRedo");
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        fixture.openDeckList("round.txt", RoundDeck);
        QVERIFY(undo->isEnabled());
        // A failed load changes nothing, so there is nothing more to undo.
        fixture.openDeckList("bad.txt", "x Alpha\r\n");

        const QPoint first = fixture.rowPoint("DeckList", 0);
        // The pointer rests on the first row, so each undo and redo must also bring back the right
        // line: 30% with three of ten, 22% with two of nine.
        fixture.move("DeckList", first);
        const QStringList loaded = rows(fixture, "DeckList");
        const QString loadedLine = fixture.cardDescript();
        fixture.doubleClick("DeckList", first);
        QCOMPARE(form.game().deck().CardsLeft, 9);
        const QStringList drawn = rows(fixture, "DeckList");
        const QString drawnLine = fixture.cardDescript();

        fixture.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rows(fixture, "DeckList"), loaded);
        QCOMPARE(form.game().deck().CardsLeft, 10);
        QCOMPARE(fixture.cardDescript(), loadedLine);
        QVERIFY(redo->isEnabled());
        fixture.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(rows(fixture, "DeckList"), drawn);
        QCOMPARE(fixture.cardDescript(), drawnLine);
        fixture.key(Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z is a second key for redo. After the undo just before it, the drawn rows
        // have to return exactly as Ctrl+Y gave them.
        fixture.key(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(rows(fixture, "DeckList"), drawn);

        // A reset is a step like any other: undoing it returns to the 9 cards with the draw still
        // made, not to the loaded deck.
        form.ResetButtonClick();
        QCOMPARE(form.game().deck().CardsLeft, 10);
        undo->trigger();
        QCOMPARE(rows(fixture, "DeckList"), drawn);
        QCOMPARE(form.game().deck().CardsLeft, 9);
        undo->trigger(); // the draw
        undo->trigger(); // the load
        // Three undos (reset, draw, load) reach the empty window from before the first load. Had
        // the failed load or the earlier undo and redo added a step, undo would still be enabled
        // here.
        QCOMPARE(form.game().deck().DeckList.count(), 0);
        QCOMPARE(form.game().deck().CardsLeft, 0);
        QVERIFY(!undo->isEnabled());
    }

    // A game restored at start can be recorded by the first key pressed on the collapsed
    // window: the lists' commands follow the game as it stands when they are made.
    void aRestoredGameIsRecordedByTheFirstKey() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        fixture.openDeckList("Round Deck.txt", RoundDeck);
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
        // The first window is destroyed with a game under way, and the second has to bring it back
        // by itself. The reference is taken from the new window, since one to the old form would
        // dangle.
        fixture.destroy();
        TMasterForm& form = fixture.createUnpainted();
        // Nine and not ten: the draw made before closing was restored as well, not just the deck
        // file.
        QCOMPARE(form.game().deck().CardsLeft, 9);
        // No control is touched between the start and this key, so the command's enabled state
        // cannot depend on an earlier click or repaint.
        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(form.isCollapsed());
        record::GameRecord record(record::GameRecord::userDatabase());
        // Games are filed under the deck file's name without its extension, so "Round Deck.txt" is
        // looked up as "Round Deck".
        QCOMPARE(int(record.games("Round Deck").size()), 1);
        QCOMPARE(form.game().deck().CardsLeft, 10);
        QVERIFY(fixture.services.messages.empty() && fixture.services.errors.empty());
    }

    // The keys of the results record the game, start the next one and say so in the line;
    // undo takes the result back.
    void resultKeysRecordTheGameAndStartTheNext() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        fixture.click("ExpandButton");
        auto* won = fixture.control<QAction>("PopUpGameWon");
        QVERIFY(!won->isEnabled() && !fixture.control<QAction>("PopUpGameLost")->isEnabled());
        fixture.openDeckList("Round Deck.txt", RoundDeck);
        QVERIFY(won->isEnabled());
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
        QCOMPARE(form.game().deck().CardsLeft, 9);

        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        // The line shows the longest wording that fits this system's font; each says its counts.
        auto* line = fixture.control<platform::InformationLine>("CardDescript");
        QCOMPARE(line->spokenLine(), QString("Game recorded: won (this deck: 1 won of 1)"));
        QVERIFY(fixture.cardDescript().contains("1 won of 1"));
        QCOMPARE(form.game().deck().CardsLeft, 10);
        fixture.key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(line->spokenLine(), QString("Game recorded: lost (this deck: 1 won of 2)"));
        QVERIFY(fixture.cardDescript().contains("1 won of 2"));
        QVERIFY(fixture.services.messages.empty());

        record::GameRecord record(record::GameRecord::userDatabase());
        QCOMPARE(int(record.games("Round Deck").size()), 2);
        fixture.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(int(record.games("Round Deck").size()), 1);
        QCOMPARE(record.games("Round Deck").front().drawn.size(), size_t(2));
        // Taking a result back, or bringing it back, says so.
        QCOMPARE(line->spokenLine(), QString("Result taken back: lost (this deck: 1 won of 1)"));
        QVERIFY(fixture.cardDescript().startsWith("Taken back: lost"));
        fixture.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(line->spokenLine(), QString("Result brought back: lost (this deck: 1 won of 2)"));
        QVERIFY(fixture.cardDescript().startsWith("Brought back: lost"));
    }

    // The result's line fits the skin's narrow line at every count up to 99,999 games, in a
    // shorter wording where it must; a screen reader hears the whole sentence.
    void theResultsLineFitsAtEveryCount() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        fixture.openDeckList("Round Deck.txt", RoundDeck);
        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        {
            record::Database many(record::GameRecord::userDatabase(), 0);
            many.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                      " WHERE i < 99997) INSERT INTO games (game, version, started, ended,"
                      " result) SELECT lower(hex(randomblob(16))), version, started, ended,"
                      " 'won' FROM games, n");
        }
        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        auto* line = fixture.control<QLabel>("CardDescript");
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <=
                line->contentsRect().width());
        QVERIFY(line->text().contains("99999 won of 99999"));
        QCOMPARE(QAccessible::queryAccessibleInterface(line)->textInterface()->text(0, 100),
                 QString("Game recorded: won (this deck: 99999 won of 99999)"));
    }

    // With the glance shown, the line speaks of the glance's row under the pointer, or gives
    // the cards left: never the deck row hovered before.
    void theLineFollowsTheGlance() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        fixture.click("ExpandButton");
        fixture.openDeckList("round.txt", RoundDeck);
        fixture.widget("DeckList")->setFocus(Qt::TabFocusReason);
        fixture.key(Qt::Key_Down);
        fixture.key(Qt::Key_Space, Qt::ControlModifier);
        fixture.move("DeckList", fixture.rowPoint("DeckList", 0));
        const QString cardLine = fixture.cardDescript();
        QVERIFY(!cardLine.startsWith("Cards left"));
        fixture.key(Qt::Key_G, Qt::ControlModifier);
        auto* glance = form.findChild<QTableWidget*>("DeckGlance");
        QVERIFY(glance && glance->isVisible());
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 10"));

        fixture.key(Qt::Key_Up);
        QCOMPARE(fixture.cardDescript(), QString("Groups"));
        fixture.key(Qt::Key_Down);
        // The line is narrower than the whole: the name gives way, a screen reader hears it all.
        QVERIFY(fixture.cardDescript().endsWith(": 3 left. Next turn: 30.0%"));
        QCOMPARE(fixture.control<platform::InformationLine>("CardDescript")->spokenLine(),
                 QString("Group 1 (at least 1): 3 left. Next turn: 30.0%"));
        const QPoint heading = glance->visualItemRect(glance->item(0, 0)).center();
        QTest::mouseMove(glance->viewport(), heading);
        QTRY_COMPARE(fixture.cardDescript(), QString("Groups"));
    }

    // Undoing a load while the pointer is off the window gives the line of the deck back in play.
    void undoingALoadShowsTheCardsLeftOfTheDeckBack() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        fixture.click("ExpandButton");
        fixture.openDeckList("round.txt", RoundDeck);
        fixture.openDeckList("small.txt", "2 Courier Drone\r\n");
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 2"));
        // The event is sent to the form itself, so the window takes the pointer as gone and has no
        // row to speak of. The undo must still replace the small deck's 2 with the first deck's
        // 10.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&form, &leave);
        fixture.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 10"));
    }

    // Ctrl with a click, or Ctrl+Space, marks a row into the current group, which Ctrl+1 to
    // Ctrl+4 choose; the mark takes the group's colour and screen readers hear the group's name
    // with the row, checked; over no row the line speaks for the current group, whose need Alt+1
    // to Alt+3 set and F2 names; a double click still draws one card.
    void marksGoIntoEachGroupByMouseAndKeys() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        fixture.click("ExpandButton");
        fixture.openDeckList("round.txt", RoundDeck);
        QCOMPARE(form.game().deck().CardsLeft, 10);
        auto* list = fixture.control<platform::RowListBox>("DeckList");
        list->setFocus(Qt::TabFocusReason);
        for (int group = 1; group <= 4; ++group) {
            const int row = group - 1;
            fixture.key(Qt::Key(Qt::Key_0 + group), Qt::ControlModifier);
            if (group % 2 == 1) {
                QTest::mouseClick(
                    form.windowHandle(), Qt::LeftButton, Qt::ControlModifier,
                    fixture.windowPoint("DeckList", fixture.rowPoint("DeckList", row)));
            } else {
                fixture.key(Qt::Key_Down);
                fixture.key(Qt::Key_Space, Qt::ControlModifier);
                QCOMPARE(list->rows().selected(), row); // the keyboard's selection stays
            }
            QCOMPARE(form.game().groupOfRow(row), group);
            if (group == 1)
                QVERIFY(!QAccessible::queryAccessibleInterface(list)->child(1)->state().checked);
        }
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(rows->childCount(), 4);
        for (int row = 0; row < 4; ++row)
            QVERIFY(rows->child(row)->state().checked);
        QCOMPARE(rows->child(1)->text(QAccessible::Name), QString("Ember Drake  (4) (Group 2)"));
        const QImage painted = list->viewport()->grab().toImage();
        const qreal scale = painted.devicePixelRatio();
        for (int row = 0; row < 4; ++row)
            QCOMPARE(painted.pixelColor(0, int(list->rowRect(row).center().y() * scale)),
                     layout::GroupColours[std::size_t(row)]);

        fixture.key(Qt::Key_1, Qt::ControlModifier);
        fixture.key(Qt::Key_2, Qt::AltModifier);
        fixture.services.lineAnswers.push_back("Drones");
        fixture.key(Qt::Key_F2);
        QCOMPARE(QString::fromStdString(form.game().groups().group(1).name), QString("Drones"));
        QCOMPARE(rows->child(0)->text(QAccessible::Name), QString("Courier Drone  (3) (Drones)"));
        // The condition and the deadline from the keyboard, shown and heard with the group.
        fixture.key(Qt::Key_M, Qt::AltModifier);
        QCOMPARE(fixture.cardDescript(), QString("Current group: Drones, at most 2"));
        fixture.key(Qt::Key_T, Qt::AltModifier);
        fixture.key(Qt::Key_T, Qt::AltModifier);
        QCOMPARE(fixture.cardDescript(), QString("Current group: Drones, at most 2 by turn 2"));
        QCOMPARE(form.game().groups().group(1).condition, Condition::AtMost);
        fixture.key(Qt::Key_T, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(form.game().groups().group(1).deadline, 1);
        fixture.key(Qt::Key_T, Qt::AltModifier | Qt::ShiftModifier);
        fixture.key(Qt::Key_L, Qt::AltModifier);
        QCOMPARE(fixture.cardDescript(), QString("Current group: Drones, at least 2"));
        fixture.move("DeckList", QPoint(20, list->rowRect(5).bottom() + 20));
        QCOMPARE(fixture.cardDescript(), QString("Drones: 3 left, needs 2. Next turn: 0.0%"));
        fixture.key(Qt::Key_Up);
        fixture.key(Qt::Key_Up);
        fixture.key(Qt::Key_Space, Qt::ControlModifier); // Ember Drake from Group 2 to Drones
        QCOMPARE(form.game().groupOfRow(1), 1);
        fixture.move("DeckList", QPoint(20, list->rowRect(5).bottom() + 21));
        QCOMPARE(fixture.cardDescript(), QString("Drones: 7 left, needs 2. Next turn: 0.0%"));
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 1));
        QCOMPARE(form.game().deck().CardsLeft, 9);
        QCOMPARE(form.game().groupOfRow(1), 1);

        // Two quick Ctrl+clicks are two marks: no card is drawn.
        const QPoint row2 = fixture.windowPoint("DeckList", fixture.rowPoint("DeckList", 2));
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::ControlModifier, row2);
        QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, Qt::ControlModifier, row2);
        QCOMPARE(form.game().deck().CardsLeft, 9);
    }

    // The chart is the tracker's own, so that the system opens it above the tracker; the Games
    // window is not.
    void chartOpensAboveTheTrackerAndGamesBesideIt() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        fixture.click("ExpandButton");
        fixture.key(Qt::Key_J, Qt::ControlModifier);
        fixture.key(Qt::Key_H, Qt::ControlModifier);
        QWidget* chart = fixture.widget("GroupChartWindow");
        QVERIFY(chart && chart->isVisible());
        QCOMPARE(chart->windowType(), Qt::Dialog);
        QCOMPARE(chart->windowHandle()->transientParent(), form.windowHandle());
        chart->close();
        // The Games window, as large as the screen may allow, is a normal window that the
        // tracker stays above: it opens beside the tracker instead.
        QWidget* games = fixture.widget("GamesWindow");
        QVERIFY(games && games->isVisible());
        QCOMPARE(games->windowType(), Qt::Window);
        games->close();
    }

    // Ctrl+Z takes back the last change of the groups, not the step before the marks; Ctrl+Shift+Z
    // brings each back.
    void ctrlZTakesBackMarksAndTheCurrentGroup() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        markFirstRow(fixture);
        fixture.key(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(form.game().currentGroup(), 2);
        auto* groupOne = fixture.control<QAction>("PopUpGroup1");
        fixture.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.game().currentGroup(), 1);
        QVERIFY(groupOne->isChecked());
        QCOMPARE(form.game().groupOfRow(0), 1);
        fixture.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.game().groupOfRow(0), 0);
        QCOMPARE(form.game().deck().FullDeck.count(), 5); // the deck stays loaded
        fixture.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        fixture.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form.game().groupOfRow(0), 1);
        QCOMPARE(form.game().currentGroup(), 2);
        QVERIFY(!fixture.control<QAction>("PopUpRedo")->isEnabled());
    }

    // A group's long name gives way to its figures on the narrow line; a screen reader hears it
    // whole. A name that looks like markup is shown as typed, in the glance's tooltip too.
    void groupNamesGiveWayAndStayPlainText() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        auto* list = markFirstRow(fixture);
        fixture.key(Qt::Key_2, Qt::AltModifier);
        fixture.services.lineAnswers.push_back("Early Pressure Aggro Package");
        fixture.key(Qt::Key_F2);
        fixture.move("DeckList", QPoint(20, list->rowRect(5).bottom() + 20));
        auto* line = fixture.control<platform::InformationLine>("CardDescript");
        QVERIFY2(line->text().endsWith(": 3 left, needs 2. Next turn: 0.0%"),
                 qPrintable(line->text()));
        QVERIFY(line->text().startsWith("Early"));
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <=
                line->contentsRect().width());
        QCOMPARE(line->spokenLine(),
                 QString("Early Pressure Aggro Package: 3 left, needs 2. Next turn: 0.0%"));
        // The glance's line for the group's row keeps its figures the same way.
        fixture.key(Qt::Key_G, Qt::ControlModifier);
        auto* glance = form.findChild<QTableWidget*>("DeckGlance");
        glance->setCurrentCell(0, 0);
        fixture.key(Qt::Key_Down);
        QCOMPARE(glance->currentRow(), 1);
        QVERIFY2(line->text().endsWith(": 3 left. Next turn: 0.0%"), qPrintable(line->text()));
        QVERIFY(line->text().startsWith("Early"));
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <=
                line->contentsRect().width());
        QCOMPARE(line->spokenLine(), QString("Early Pressure Aggro Package (at least 2): 3 left. "
                                             "Next turn: 0.0%"));
        fixture.key(Qt::Key_G, Qt::ControlModifier);
        // Another plan follows the name in a few characters and stays with the figure as the name
        // gives way; a screen reader hears the plan in words.
        fixture.key(Qt::Key_M, Qt::AltModifier);
        fixture.key(Qt::Key_1, Qt::AltModifier);
        fixture.key(Qt::Key_T, Qt::AltModifier);
        fixture.move("DeckList", QPoint(20, list->rowRect(5).bottom() + 21));
        QVERIFY2(line->text().endsWith(" <=1 by 1: 3 left. Next turn: 100.0%"),
                 qPrintable(line->text()));
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <=
                line->contentsRect().width());
        QCOMPARE(line->spokenLine(), QString("Early Pressure Aggro Package: 3 left. Next turn: "
                                             "100.0% (at most 1 by turn 1)"));

        fixture.services.lineAnswers.push_back("<b>Bold</b>");
        fixture.key(Qt::Key_F2);
        fixture.move("DeckList", QPoint(20, list->rowRect(5).bottom() + 20));
        QVERIFY2(line->text().startsWith("<b>B") &&
                     line->text().endsWith(" <=1 by 1: 3 left. Next turn: 100.0%"),
                 qPrintable(line->text()));
        fixture.key(Qt::Key_L, Qt::AltModifier);
        fixture.key(Qt::Key_2, Qt::AltModifier);
        fixture.key(Qt::Key_T, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(QString::fromStdString(form.game().groups().group(1).name),
                 QString("<b>Bold</b>"));
        fixture.key(Qt::Key_G, Qt::ControlModifier);
        glance = form.findChild<QTableWidget*>("DeckGlance");
        QCOMPARE(glance->item(1, 0)->text(), QString("<b>Bold</b> (at least 2)"));
        const QPoint group = glance->visualItemRect(glance->item(1, 0)).center();
        QHelpEvent rest(QEvent::ToolTip, group, glance->viewport()->mapToGlobal(group));
        QApplication::sendEvent(glance->viewport(), &rest);
        QVERIFY2(QToolTip::text().contains("&lt;b&gt;Bold&lt;/b&gt;"),
                 qPrintable(QToolTip::text()));
        QToolTip::hideText();
    }

    // Ctrl+G shows the deck at a glance in the lists' place, a table to the keyboard and to
    // screen readers that follows every change; the view key goes back to the deck list.
    void deckAtAGlanceFromTheKeyboard() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        fixture.click("ExpandButton");
        fixture.openDeckList("round.txt", RoundDeck);
        fixture.widget("DeckList")->setFocus(Qt::TabFocusReason);
        fixture.key(Qt::Key_Down);
        fixture.key(Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(form.game().groups().anyCards());
        fixture.key(Qt::Key_G, Qt::ControlModifier);
        auto* glance = form.findChild<QTableWidget*>("DeckGlance");
        QVERIFY(glance && glance->isVisible() && glance->hasFocus());
        QVERIFY(!fixture.widget("DeckList")->isVisible());
        // Without the statistics file (not beside this program), the groups stand alone, the
        // keyboard on the first of them, and text beneath them (no row) says where types and
        // costs come from; screen readers hear it as the table's description.
        QCOMPARE(glance->rowCount(), 2);
        QCOMPARE(glance->item(0, 0)->text(), QString("Groups"));
        QCOMPARE(glance->item(1, 0)->text(), QString("Group 1 (at least 1)"));
        QCOMPARE(glance->currentRow(), 1);
        const QString explanation("Types and costs come from the statistics file.");
        QCOMPARE(static_cast<DeckGlanceView*>(glance)->explanation(), explanation);
        QCOMPARE(QAccessible::queryAccessibleInterface(glance)->text(QAccessible::Description),
                 explanation);
        const QString before = glance->item(1, 1)->text();
        QTest::keyClick(form.windowHandle(), Qt::Key_Up);
        QCOMPARE(glance->currentRow(), 0);
        // The keyboard's row shows its tip as the pointer's does, and screen readers hear it as
        // the cells' description.
        QTest::keyClick(form.windowHandle(), Qt::Key_Down);
        QCOMPARE(glance->currentRow(), 1);
        QVERIFY2(QToolTip::text().startsWith("Group 1 (at least 1): 3 left\nNext turn 30.0%"),
                 qPrintable(QToolTip::text()));
        QVERIFY(QToolTip::text().contains("copies"));
        QToolTip::hideText();
        QAccessibleInterface* cellOfGroup =
            QAccessible::queryAccessibleInterface(glance)->tableInterface()->cellAt(1, 2);
        QVERIFY2(cellOfGroup->text(QAccessible::Description).contains("90% with"),
                 qPrintable(cellOfGroup->text(QAccessible::Description)));
        QTest::keyClick(form.windowHandle(), Qt::Key_Up);

        // Resting on a row gives its odds over the next turns.
        const QPoint marked = glance->visualItemRect(glance->item(1, 0)).center();
        QHelpEvent rest(QEvent::ToolTip, marked, glance->viewport()->mapToGlobal(marked));
        QApplication::sendEvent(glance->viewport(), &rest);
        QVERIFY(QToolTip::text().startsWith("Group 1 (at least 1): 3 left\nNext turn 30.0%"));
        QToolTip::hideText();

        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(glance);
        QVERIFY(table->tableInterface());
        QCOMPARE(table->tableInterface()->columnCount(), 6);
        QCOMPARE(table->tableInterface()->columnDescription(2), QString("Next turn"));

        fixture.key(Qt::Key_Z, Qt::ControlModifier); // the mark is taken back: no group
        QCOMPARE(glance->rowCount(), 0);
        fixture.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(glance->item(1, 1)->text(), before);

        fixture.click("ViewButton");
        QVERIFY(!glance->isVisible());
        QVERIFY(fixture.widget("DeckList")->isVisible());
        QVERIFY(form.game().deck().ShowingDeck);
    }

    // Two groups: the glance's Groups part gives each with its need and all of them together, a
    // table to screen readers; Ctrl+J shows the same chances by turn as a chart with the figures
    // in a table beneath it, which follows the deck.
    void theGroupsPartAndItsChartGiveTheSameFigures() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        markFirstRow(fixture); // Courier Drone (3) into Group 1
        fixture.key(Qt::Key_2, Qt::ControlModifier);
        fixture.key(Qt::Key_2, Qt::AltModifier);
        fixture.key(Qt::Key_Down);
        fixture.key(Qt::Key_Space, Qt::ControlModifier); // Ember Drake (4) into Group 2, 2 needed
        fixture.key(Qt::Key_G, Qt::ControlModifier);
        auto* glance = form.findChild<QTableWidget*>("DeckGlance");
        QVERIFY(glance && glance->isVisible());
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(glance)->tableInterface();
        QVERIFY(table);
        const auto cellText = [table](int row, int column) {
            return table->cellAt(row, column)->text(QAccessible::Name);
        };
        QCOMPARE(cellText(0, 0), QString("Groups"));
        // The part's heading is one cell to screen readers: the others of its row are no
        // empty cells shown beside it; a row of figures shows each of its columns shown.
        QVERIFY(!table->cellAt(0, 0)->state().invisible);
        for (int column = 1; column < table->columnCount(); ++column) {
            QVERIFY(table->cellAt(0, column)->state().invisible);
            QCOMPARE(table->cellAt(1, column)->state().invisible, glance->isColumnHidden(column));
        }
        QCOMPARE(cellText(1, 0), QString("Group 1 (at least 1)"));
        QCOMPARE(cellText(1, 1), QString("3"));
        QCOMPARE(cellText(1, 2), QString("30.0%"));
        QCOMPARE(cellText(2, 0), QString("Group 2 (at least 2)"));
        QCOMPARE(cellText(2, 2), QString("0.0%"));
        // C(4, 2) / C(10, 2) = 6 / 45
        QCOMPARE(cellText(2, 3), QString("13.3%"));
        QCOMPARE(cellText(3, 0), QString("All groups"));
        // three cards needed in two turns
        QCOMPARE(cellText(3, 3), QString("0.0%"));
        QCOMPARE(cellText(4, 0), QString("Any group"));
        // neither need in two turns: none of Group 1 and at most one of Group 2, 15 of 45
        QCOMPARE(cellText(4, 3), QString("66.7%"));

        fixture.key(Qt::Key_J, Qt::ControlModifier);
        auto* chart = form.findChild<QWidget*>("GroupChartWindow");
        QVERIFY(chart && chart->isVisible());
        auto* figures = chart->findChild<QTableWidget*>("GroupChartFigures");
        QCOMPARE(figures->rowCount(), 10);
        QCOMPARE(figures->columnCount(), 4);
        QCOMPARE(figures->horizontalHeaderItem(3)->text(), QString("Any group"));
        QCOMPARE(figures->item(1, 3)->text(), QString("66.7%"));
        QCOMPARE(figures->horizontalHeaderItem(1)->text(), QString("Group 2 (at least 2)"));
        QCOMPARE(figures->verticalHeaderItem(1)->text(), QString("Turn 2"));
        QCOMPARE(figures->item(1, 1)->text(), QString("13.3%"));
        // worked over every draw
        QCOMPARE(figures->item(4, 2)->text(), QString("65.5%"));
        // three cards left out of ten cannot keep eight draws from both needs
        QCOMPARE(figures->item(7, 2)->text(), QString("100.0%"));
        QCOMPARE(QAccessible::queryAccessibleInterface(chart->findChild<QWidget*>("GroupChart"))
                     ->text(QAccessible::Name),
                 QString("Chance of each group's plan by turn"));

        fixture.key(Qt::Key_G, Qt::ControlModifier); // back to the deck list
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 1));
        // The Ember Drake drawn counts toward Group 2's two: one more of three in nine.
        QCOMPARE(figures->item(0, 1)->text(), QString("33.3%"));
        // 1 - C(6, 2) / C(9, 2) = 21 / 36
        QCOMPARE(figures->item(1, 1)->text(), QString("58.3%"));
        // A condition shows with the group, in the glance and in the chart's table.
        fixture.key(Qt::Key_E, Qt::AltModifier);
        QCOMPARE(figures->horizontalHeaderItem(1)->text(), QString("Group 2 (exactly 2)"));
        // one more of three in nine next turn, and no third by then
        QCOMPARE(figures->item(0, 1)->text(), QString("33.3%"));
        // A deadline is a turn of the game: by turn 3, a turn after the draw, is two turns from
        // now, which the table marks as the chart does.
        for (int later = 0; later < 3; ++later)
            fixture.key(Qt::Key_T, Qt::AltModifier);
        QCOMPARE(figures->horizontalHeaderItem(1)->text(),
                 QString("Group 2 (exactly 2 by turn 3)"));
        QVERIFY2(figures->item(1, 1)->text().endsWith("%, deadline"),
                 qPrintable(figures->item(1, 1)->text()));
        QVERIFY(!figures->item(2, 1)->text().contains("deadline"));
        // The menu says the deadline the group has beside the one its keys would set.
        QCOMPARE(fixture.control<QAction>("PopUpLaterDeadline")->text(),
                 QString("Later deadline: turn 4 (now turn 3)"));
        QCOMPARE(fixture.control<QAction>("PopUpEarlierDeadline")->text(),
                 QString("Earlier deadline: turn 2 (now turn 3)"));
        fixture.key(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(cellText(2, 0), QString("Group 2 (exactly 2 by turn 3)"));
        chart->close();
    }

    // A double click's last release selects the row that moved up under the pointer.
    void drawingTheLastCopySelectsTheRowBelow() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        fixture.openDeckList("two.txt", "1 Alpha\r\n2 Beta\r\n");
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
        QCOMPARE(rows(fixture, "DeckList"), QStringList{"Beta  (2)"});
        // Alpha had one copy, so its row disappears between the two clicks' presses and the last
        // release, and Beta becomes row 0. The release selects what is there now, and Copy is
        // enabled for it.
        QCOMPARE(fixture.form().game().deck().DeckList.selected(), 0);
        QVERIFY(fixture.control<QAction>("PopUpCopy")->isEnabled());
    }

    // A half-copied statistics file fails every look-up: each failure is reported once per row
    // and file, not at every pointer move, so the player can get out from under the boxes.
    void damagedStatisticsReportEachFailureOnce() {
        FormFixture fixture;
        fixture.writeStatistics();
        fixture.create();
        fixture.click("ExpandButton");
        fixture.openDeckList("round.txt", RoundDeck);
        // The file is cut short only after the load, which needs it whole to draw the start cards.
        // From here each look-up of a hovered row can fail.
        QVERIFY(QFile::resize(fixture.path("CardStat.Dat"), 50));
        const QPoint first = fixture.rowPoint("DeckList", 0);
        for (int dx : {0, 5, 10})
            fixture.move("DeckList", first + QPoint(dx, 0));
        QCOMPARE(fixture.services.errors.size(), size_t(1));
        // The file is damaged whichever row asks: nothing new to say.
        fixture.move("DeckList", fixture.rowPoint("DeckList", 1));
        fixture.move("DeckList", fixture.rowPoint("DeckList", 1) + QPoint(5, 0));
        fixture.move("DeckList", first);
        // Leaving the list and coming back must not make the same failure news either.
        fixture.move("OpenButton", {5, 5});
        fixture.move("DeckList", first);
        QCOMPARE(fixture.services.errors.size(), size_t(1));
        // The file changed: its failure is news again.
        QVERIFY(QFile::resize(fixture.path("CardStat.Dat"), 60));
        fixture.move("OpenButton", {5, 5});
        fixture.move("DeckList", first);
        QCOMPARE(fixture.services.errors.size(), size_t(2));
        QCOMPARE(fixture.services.errors.back(), std::string("Read beyond end of file."));
    }

    void missingStatisticsOverFourRowsThreeTimesGiveOneBox() {
        FormFixture fixture;
        fixture.writeStatistics();
        fixture.create();
        fixture.click("ExpandButton");
        fixture.openDeckList("round.txt", RoundDeck);
        QVERIFY(QFile::remove(fixture.path("CardStat.Dat")));
        // Twelve moves in all, and still one box: the file is missing for every row alike, so
        // changing rows does not make it a new failure.
        for (int pass = 0; pass < 3; ++pass)
            for (int row = 0; row < 4; ++row)
                fixture.move("DeckList", fixture.rowPoint("DeckList", row));
        QCOMPARE(fixture.services.errors, std::vector<std::string>{"File not found."});
    }

    void badStatisticsRecordIsReportedAndLineKept_data() {
        QTest::addColumn<QByteArray>("amounts");
        QTest::addColumn<QString>("error");
        // Each text splits at its commas into the three amounts: "x,," gives x and two empty ones,
        // "1,,1" a gap in the middle. The amounts are read in order, so the first row is reported
        // for its x and not for the empty ones after it.
        QTest::newRow("x") << QByteArray("x,,") << "'x' is not a valid integer value.";
        QTest::newRow("1, empty, 1") << QByteArray("1,,1") << "'' is not a valid integer value.";
    }
    void badStatisticsRecordIsReportedAndLineKept() {
        QFETCH(QByteArray, amounts);
        QFETCH(QString, error);
        // The text must hold two commas, since three pieces are taken below without a check.
        const QList<QByteArray> amount = amounts.split(',');
        FormFixture fixture;
        CardStatRecord record;
        // The name has to equal the one in the deck file, because the look-up of the hovered row
        // goes by it.
        record.CardName = "Broken Base";
        record.CardType = 'B';
        record.ProdDigit1 = '2';
        record.ProdDigit2 = '3';
        record.ProdDigit3 = '4';
        record.ProdAmount1 = amount[0].toStdString();
        record.ProdAmount2 = amount[1].toStdString();
        record.ProdAmount3 = amount[2].toStdString();
        // The file consists of this one encoded record, so the look-up finds the card and fails
        // only when it turns the amounts into numbers.
        const auto bytes = record.encode();
        QFile file(fixture.path("CardStat.Dat"));
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Closing writes out what is still buffered, so the window reads a complete record.
        file.close();
        fixture.create();
        fixture.click("ExpandButton");
        fixture.openDeckList("broken.txt", "2 Broken Base\r\n");
        fixture.move("DeckList", fixture.rowPoint("DeckList", 0));
        QCOMPARE(fixture.services.errors, std::vector<std::string>{error.toStdString()});
        // The line keeps the text from the load instead of a half-built one for the card.
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 2"));
    }

    void cardNamesAreShownAsPlainWindows1252Text() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        // The bytes are written as escapes in the file's own encoding: \xc9 is É and \x80 the euro
        // sign in Windows-1252. An escape runs on through any hex digits, and it ends here because
        // an l and a space are none.
        fixture.openDeckList("names.txt", "1 <b>Bold</b>\r\n1 \xc9lan \x80 Vif\r\n");
        QCOMPARE(rows(fixture, "DeckList").size(), 2);
        // The angle bracket sorts before É, so the tagged name is row 0. One of two cards gives
        // 50%.
        fixture.move("DeckList", fixture.rowPoint("DeckList", 0));
        QCOMPARE(fixture.cardDescript(), QString("Chance next turn: 50%"));
        copyRow(fixture, "DeckList", 1);
        // The clipboard gets the single bytes from the file, not their UTF-8 form, and in the next
        // copy the tags as they were typed.
        QCOMPARE(fixture.services.clipboard, std::optional<std::string>("\xc9lan \x80 Vif"));
        copyRow(fixture, "DeckList", 0);
        QCOMPARE(fixture.services.clipboard, std::optional<std::string>("<b>Bold</b>"));
    }
};

// The class with Q_OBJECT stands in a source file, so its generated meta-object code has to be
// included at the end, after the class is complete; without it the slots could not be found and
// the file would not link.
ZORVEL_WINDOW_TEST(DeckWindowTest);

} // namespace zorvel::testing

#include "DeckWindowTest.moc"
