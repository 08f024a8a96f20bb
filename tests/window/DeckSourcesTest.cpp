// Every way a deck list reaches the window: the dialog, a paste, a drop, the command line;
// each through the one checked load that loses nothing when it fails.
#include "FormFixture.h"
#include "WindowTests.h"

#include "base/Files.h"
#include "platform/FilePaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <cerrno>

namespace zorvel::testing {
namespace {

// Feeds deck lists to the window by dialog, paste, drop and command line, then checks the lists,
// the messages and the kept game. The helpers put a file in the fixture's folder, hand it over as
// a user would, and read the rows back from the game's deck, not from the widgets. Dialog answers
// and clipboard text have to be set before the action that uses them. A snapshot taken before a
// failing load is compared with one taken after it, and the last cases carry a game across a
// restart through its state file.
QStringList rows(FormFixture& fixture, const char* list) {
    QStringList texts;
    // The QString on the right makes this a comparison of text, not of pointers. A name other than
    // "DeckList" selects the audit list, so a misspelled one goes unnoticed.
    const RowList& rowList = list == QString("DeckList") ? fixture.form().game().deck().DeckList
                                                         : fixture.form().game().deck().AuditList;
    // Row texts hold one byte per character in Latin-1, whatever encoding the list arrived in.
    for (int row = 0; row < rowList.count(); ++row)
        texts << QString::fromLatin1(rowList.text(row));
    return texts;
}

// The file closes when the function returns, so its content is on disk before the caller uses the
// path. The name may contain folders, which must exist already. Line ends are written as given.
QString writeDeck(FormFixture& fixture, const QString& name, const QByteArray& content) {
    QFile file(fixture.path(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return fixture.path(name);
}

// A drag that enters the window and drops the file where the pointer is.
bool drop(FormFixture& fixture, const QString& path, QPoint at) {
    QMimeData data;
    // The events refer to this data without owning it. That works because sendEvent() returns
    // after the window has handled them, while the data is still alive.
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&fixture.form(), &enter);
    // As in a real drag, a refused enter is followed by no drop.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&fixture.form(), &dropped);
    // True means that the window took the drop, not that the deck loaded: a file that has vanished
    // is accepted too and reported afterwards.
    return dropped.isAccepted();
}

// The state a failed load must leave exactly as it was.
struct Snapshot {
    QStringList deckRows, drawnRows;
    int deckSelected, drawnSelected;
    std::int32_t deckTotal, cardsLeft;
    QString line;
    // The default comparison covers each member, so a field added to the struct is checked without
    // further work.
    bool operator==(const Snapshot&) const = default;
};

// The values are matched to the members by position. The two row lists and the two selections
// share their types, so swapping them would compile and go unnoticed.
Snapshot snapshot(FormFixture& fixture) {
    const DeckTracker& deck = fixture.form().game().deck();
    return {rows(fixture, "DeckList"),
            rows(fixture, "AuditList"),
            deck.DeckList.selected(),
            deck.AuditList.selected(),
            deck.DeckTotal,
            deck.CardsLeft,
            fixture.cardDescript()};
}

// Seven cards, of which Vanta Prime HQ goes straight to the audit list. A fresh load therefore
// leaves 4 + 2 = 6 cards in the deck.
const QByteArray GoodDeck = "4 Ember Drake\n2 Quartz Sentinel\n1 Vanta Prime HQ\n";

// The good deck, chosen in the open dialog.
void openGoodDeck(FormFixture& fixture) {
    // The answer is queued before the click, because the dialog takes it while the click is being
    // handled.
    fixture.services.dialogAnswers.push_back(
        QFile::encodeName(writeDeck(fixture, "good.txt", GoodDeck)).toStdString());
    fixture.click("OpenButton");
}

} // namespace

class DeckSourcesTest : public QObject {
    Q_OBJECT
private slots:
    void failedLoadAfterPlayChangesNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<std::string>("detail");
        // The first line is good and the second is not. The whole list must be refused, with no
        // trace of the 2 Alpha left behind.
        QTest::newRow("no count") << QByteArray("2 Alpha\n// My deck\n")
                                  << std::string("Line 2: no card count in \"// My deck\"");
        // Empty content stands for no file at all: the test then chooses the fixture's folder
        // itself.
        QTest::newRow("folder") << QByteArray() << std::string("The file is not a regular file.");
    }
    void failedLoadAfterPlayChangesNothing() {
        QFETCH(QByteArray, content);
        QFETCH(std::string, detail);
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        openGoodDeck(fixture);
        // The double click draws one card, which takes the deck from 6 to 5. The click after it
        // selects another row, so a load that resets the selection would show up as well.
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
        fixture.click("DeckList", fixture.rowPoint("DeckList", 1));
        // The pointer on its way to Open writes the cards-left line; the load writes nothing.
        fixture.move("OpenButton", {5, 5});
        const Snapshot before = snapshot(fixture);
        QCOMPARE(before.cardsLeft, 5);

        const QString bad =
            content.isEmpty() ? fixture.path("") : writeDeck(fixture, "bad.txt", content);
        fixture.services.dialogAnswers.push_back(QFile::encodeName(bad).toStdString());
        // By now the good deck has been loaded and played, so the failing load has something to
        // lose.
        fixture.click("OpenButton");
        QCOMPARE(fixture.services.messages.back(),
                 std::string("The selected file is not a valid deck file."));
        QCOMPARE(fixture.services.messageKinds.back(), services::MessageKind::Warning);
        QCOMPARE(fixture.services.messageDetails.back(), detail);
        QVERIFY(snapshot(fixture) == before);
    }

    void unwritableSettingsDoNotFailTheLoad() {
        FormFixture fixture;
        fixture.writeSettings("[DIRECTORIES]\nDeck Directory=/srv/decks/\n");
        // A folder in place of the settings file can be written by nobody, root included.
        QFile::remove(fixture.path("QUILLOX.INI"));
        QDir(fixture.path("")).mkdir("QUILLOX.INI");
        fixture.create();
        openGoodDeck(fixture);
        // Not being able to store the deck's folder is no reason for a message, and the deck must
        // load in full.
        QVERIFY(fixture.services.messages.empty());
        QCOMPARE(fixture.form().game().deck().CardsLeft, 6);
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 6"));
    }

    void pasteLoadsTheClipboardsText() {
        FormFixture fixture;
        fixture.writeSettings("[DIRECTORIES]\nDeck Directory=/srv/decks/\n");
        fixture.create();
        fixture.click("ExpandButton");
        // The text starts with a UTF-8 byte order mark and has a blank line in the middle; both
        // must be skipped. The name's two-byte letters have to come out as single characters.
        fixture.services.clipboardUtf8 = "\xEF\xBB\xBF"
                                         "3 \xC3\x86r\xC3\xB8 Sentinel\n\n1 Vanta HQ\n";
        fixture.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rows(fixture, "DeckList"), QStringList{"\u00C6r\u00F8 Sentinel  (3)"});
        // A single card shows its bare name, without a count in brackets. It is not part of the
        // deck's 3 cards left.
        QCOMPARE(rows(fixture, "AuditList"), QStringList{"Vanta HQ"});
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 3"));
        // A paste is no file: the folder of the last deck list stays.
        QCOMPARE(fixture.settings(), std::string("[DIRECTORIES]\nDeck Directory=/srv/decks/\n"));

        // The same through the lists' menu, with text that is no deck list.
        fixture.services.clipboardUtf8 = "Hello there";
        fixture.control<QAction>("PopUpPaste")->trigger();
        QCOMPARE(fixture.services.messageDetails,
                 std::vector<std::string>{"Line 1: no card count in \"Hello there\""});
        // The failed paste must leave the deck of the first one in place.
        QCOMPARE(rows(fixture, "DeckList"), QStringList{"\u00C6r\u00F8 Sentinel  (3)"});
    }

    void pasteOfAMegabyteLoadsOrFailsCleanly() {
        FormFixture fixture;
        fixture.create();
        // Each line uses the length so far as its number, so no two names are alike: the first
        // line has 9 bytes, which makes the second card "Card 9" and the third "Card 18".
        std::string text;
        while (text.size() < 1024 * 1024)
            text += "1 Card " + std::to_string(text.size()) + "\n";
        fixture.services.clipboardUtf8 = text;
        fixture.control<QAction>("PopUpPaste")->trigger();
        // Over 50,000 different cards in just over a megabyte: far beyond any deck.
        // No file was selected: the head names the paste.
        QCOMPARE(fixture.services.messages,
                 std::vector<std::string>{"The pasted text is not a valid deck list."});
        QCOMPARE(fixture.services.messageDetails,
                 std::vector<std::string>{"The list is larger than 1 MB, far more than any deck."});
        QCOMPARE(fixture.form().game().deck().DeckList.count(), 0);
    }

    void dropExpandsAndLoadsRememberingTheFolder() {
        FormFixture fixture;
        fixture.create();
        QVERIFY(fixture.form().isCollapsed());
        // The point lies inside the collapsed window, which is 73 by 55.
        QVERIFY(drop(fixture, writeDeck(fixture, "dropped.txt", GoodDeck), {10, 10}));
        QVERIFY(!fixture.form().isCollapsed());
        QCOMPARE(fixture.form().game().deck().CardsLeft, 6);
        // The window is still open here, so the folder is stored by the load itself and not at
        // exit. It is expected in the system's own notation, with a closing separator.
        QVERIFY(fixture.settings().find(
                    "Deck Directory=" +
                    platform::systemPath(QDir::toNativeSeparators(fixture.path(""))) +
                    QDir::separator().toLatin1()) != std::string::npos);
    }

    void dropOfAFileRemovedMeanwhileShowsWhy() {
        FormFixture fixture;
        fixture.create();
        const QString path = writeDeck(fixture, "gone.txt", GoodDeck);
        // The path was good when it was made, as in a drag whose file disappears before it is
        // dropped.
        QFile::remove(path);
        QVERIFY(drop(fixture, path, {10, 10}));
        QCOMPARE(fixture.services.messages,
                 std::vector<std::string>{"The file given to Zorvel is not a valid deck file."});
        // The reason is taken from the system, so the check holds whatever wording or language it
        // uses.
        QCOMPARE(fixture.services.messageDetails,
                 std::vector<std::string>{"The file cannot be opened (" +
                                          files::systemMessage(ENOENT) + ")."});
        QCOMPARE(fixture.form().game().deck().DeckList.count(), 0);
    }

    void dropOfSomethingElseIsRefused() {
        FormFixture fixture;
        fixture.create();
        QMimeData data;
        // The text would be a valid deck line if pasted, but a drag has to carry a file. The event
        // is built here because drop() puts a file's address in its data.
        data.setText("4 Ember Drake");
        QDragEnterEvent enter({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&fixture.form(), &enter);
        QVERIFY(!enter.isAccepted());
    }

    void commandLineFileThatIsMissingSaysWhy() {
        FormFixture fixture;
        fixture.create();
        fixture.form().openDeckListFileExpanded(
            QFile::encodeName(fixture.path("No Such Deck.txt")).toStdString());
        QCOMPARE(fixture.services.messageDetails,
                 std::vector<std::string>{"The file cannot be opened (" +
                                          files::systemMessage(ENOENT) + ")."});
        // The window opens even though the load failed.
        QVERIFY(!fixture.form().isCollapsed());
    }

    // The game in progress survives a restart (and a crash: it is kept after every change).
    void gameComesBackAfterARestart() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        openGoodDeck(fixture);
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
        const Snapshot played = snapshot(fixture);
        // Waits for the game's file to be written. Looking for it before the window closes shows
        // that it does not come from the exit.
        fixture.form().game().settleWrites();
        QVERIFY(QFile::exists(fixture.path("state/zorvel/game")));
        fixture.destroy();
        fixture.create();
        // The rows and totals must return. The selection and the line of text are left out, so the
        // whole snapshot is not compared.
        QCOMPARE(rows(fixture, "DeckList"), played.deckRows);
        QCOMPARE(rows(fixture, "AuditList"), played.drawnRows);
        QCOMPARE(fixture.form().game().deck().CardsLeft, played.cardsLeft);
        QCOMPARE(fixture.form().game().deck().DeckTotal, played.deckTotal);
        // Pointing at a button writes the cards-left line, here 6 - 1 = 5.
        fixture.move("ExpandButton", {5, 5});
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 5"));
    }

    void withTheOptionOffNoGameIsKept() {
        FormFixture fixture;
        fixture.create();
        openGoodDeck(fixture);
        fixture.form().game().settleWrites();
        // Shows that a kept game exists, without which its absence further down would prove
        // nothing.
        QVERIFY(QFile::exists(fixture.path("state/zorvel/game")));
        fixture.click("ExpandButton");
        fixture.click("OptionButton");
        fixture.click("RestoreGameLabel");
        QVERIFY(!fixture.control<QCheckBox>("RestoreGame")->isChecked());
        // Switching the option off must delete the kept game at once, without waiting for the
        // exit.
        fixture.form().game().settleWrites();
        QVERIFY(!QFile::exists(fixture.path("state/zorvel/game")));
        fixture.destroy();
        QVERIFY(fixture.settings().find("Restoregame=0") != std::string::npos);
        fixture.create();
        QCOMPARE(fixture.form().game().deck().FullDeck.count(), 0);
        // The new start must neither bring the game back nor write a new file, since the option
        // was stored as off.
        QVERIFY(!QFile::exists(fixture.path("state/zorvel/game")));
    }

    void aDamagedKeptGameIsIgnoredInSilence() {
        FormFixture fixture;
        QDir().mkpath(fixture.path("state/zorvel"));
        // The header is right but the number of cards left is not a number, so the damage is found
        // partway through reading. Nothing read up to then may reach the deck.
        writeDeck(fixture, "state/zorvel/game", "ZORVEL GAME 1\ntotal 3\nleft x\n");
        fixture.create();
        QCOMPARE(fixture.form().game().deck().FullDeck.count(), 0);
        QVERIFY(fixture.services.messages.empty() && fixture.services.errors.empty());
    }

    // What the entry point does with a file named on the command line.
    void commandLineFileLoadsExpanded() {
        FormFixture fixture;
        fixture.create();
        // The space in the name checks that the path is taken whole.
        fixture.form().openDeckListFileExpanded(
            QFile::encodeName(writeDeck(fixture, "My Deck.txt", GoodDeck)).toStdString());
        QVERIFY(!fixture.form().isCollapsed());
        QCOMPARE(rows(fixture, "AuditList"), QStringList{"Vanta Prime HQ"});
        QVERIFY(fixture.services.messages.empty());
    }
};

ZORVEL_WINDOW_TEST(DeckSourcesTest);

} // namespace zorvel::testing

#include "DeckSourcesTest.moc"
