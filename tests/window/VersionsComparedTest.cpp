// Two versions of a deck, or two decks, read side by side in the Games window, and the versions
// that count in a deck's figures as the player chooses them and the record keeps them.
#include "FormFixture.h"
#include "GamesWindowSupport.h"
#include "WindowTests.h"

#include "app/VersionsCompared.h"
#include "base/UtcTime.h"
#include "record/DeckVersion.h"
#include "record/GameRecord.h"
#include "record/Matchups.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <string>
#include <utility>

namespace zorvel::testing {
namespace {

const std::string FirstList = "3 Ember Drake\n2 Null Field\n";
const std::string SecondList = "4 Ember Drake\n2 Null Field\n";
const std::string WallList = "3 Ember Drake\n3 Quartz Sentinel\n";
constexpr std::int64_t Day = 24 * 60 * 60;

void add(record::GameRecord& record, const std::string& deck, const std::string& list, bool won,
         std::int64_t daysAgo, const std::string& opponent = "") {
    record::PlayedGame game;
    game.deckName = deck;
    game.listText = list;
    game.version = record::deckVersion(list);
    game.ended = secondsNow() - daysAgo * Day;
    game.started = game.ended - 600;
    game.won = won;
    game.drawn = {"Ember Drake"};
    game.opponent = opponent;
    record.add(game);
}

// "Ember Vanguard": its first version won 2 of 3 three weeks ago, its second 3 of 4 over the
// last few days, then the first again won 1 of 2 yesterday; "Quartz Wall" won 1 of 2. Against
// Swarm the first version won its one game, the second 2 of 3 ("swarm " is Swarm). The window
// opened on it, Ember Vanguard first.
QWidget* openOnTwoDecks(FormFixture& fixture) {
    fixture.create();
    {
        record::GameRecord record(record::GameRecord::userDatabase());
        add(record, "Ember Vanguard", FirstList, true, 22, "Swarm");
        for (const auto& [won, daysAgo] : {std::pair{false, 21}, {true, 20}})
            add(record, "Ember Vanguard", FirstList, won, daysAgo);
        add(record, "Quartz Wall", WallList, true, 15);
        add(record, "Ember Vanguard", SecondList, true, 5, "Swarm");
        add(record, "Ember Vanguard", SecondList, true, 4, "swarm ");
        add(record, "Ember Vanguard", SecondList, false, 3, "Swarm");
        add(record, "Ember Vanguard", SecondList, true, 2);
        add(record, "Quartz Wall", WallList, false, 2);
        for (const auto& [won, daysAgo] : {std::pair{true, 1}, {false, 1}})
            add(record, "Ember Vanguard", FirstList, won, daysAgo);
    }
    return openWithKey(fixture);
}

template <typename Widget> Widget* part(QWidget* window, const char* name) {
    return window->findChild<Widget*>(name);
}

void clickRow(QTableWidget* table, int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
                      table->visualItemRect(table->item(row, 0)).center());
}

// A row of the comparison, its cells joined: "All games | 4 | 75 % | ...".
QString comparedRow(QWidget* window, int row) {
    auto* compared = part<QTableWidget>(window, "ComparedTable");
    QStringList cells;
    for (int column = 0; column < compared->columnCount(); ++column)
        cells << cellText(compared, row, column);
    return cells.join(" | ");
}

QColor greyedIn(QWidget* window) {
    return window->palette().color(QPalette::Disabled, QPalette::Text);
}

const std::string ThirdList = "4 Ember Drake\n1 Null Field\n";

// "Ember Vanguard" in three versions, a game each; "Quartz Wall" and "Ash Circle" beside it.
QWidget* openOnThreeVersions(FormFixture& fixture) {
    fixture.create();
    {
        record::GameRecord record(record::GameRecord::userDatabase());
        add(record, "Quartz Wall", WallList, true, 12);
        add(record, "Ash Circle", "2 Ash Wisp\n", false, 11);
        add(record, "Ember Vanguard", FirstList, true, 10);
        add(record, "Ember Vanguard", SecondList, true, 5);
        add(record, "Ember Vanguard", ThirdList, false, 2);
    }
    return openWithKey(fixture);
}

int rowNamed(QTableWidget* table, const QString& name) {
    for (int row = 0; row < table->rowCount(); ++row)
        if (cellText(table, row, 0) == name)
            return row;
    return -1;
}

// The names of the rows chosen, in the table's order: "Version 1, Version 3".
QString chosenNames(QTableWidget* table) {
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->selectionModel()->isRowSelected(row))
            names << cellText(table, row, 0);
    return names.join(", ");
}

record::VersionsCounted keptFor(const std::string& deck) {
    return record::GameRecord(record::GameRecord::userDatabase()).versionsCounted(deck);
}

} // namespace

class VersionsComparedTest : public QObject {
    Q_OBJECT
private slots:
    // Chosen with Ctrl and the pointer, or with Shift and an arrow.
    void twoVersionsChosenTogetherShowSideBySide_data() {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("CtrlClick") << false;
        QTest::newRow("ShiftDown") << true;
    }
    void twoVersionsChosenTogetherShowSideBySide() {
        QFETCH(bool, byKeys);
        FormFixture fixture;
        QWidget* window = openOnTwoDecks(fixture);
        QVERIFY(window);
        QTableWidget* versions = table(fixture, "RecordVersions");
        QCOMPARE(cellText(versions, 1, VersionName), QString("Version 1"));
        QCOMPARE(cellText(versions, 2, VersionName), QString("Version 2"));
        auto* heading = part<QLabel>(window, "ComparedHeading");
        QVERIFY(heading->text().startsWith("Choose two versions together"));
        QVERIFY(!part<QTableWidget>(window, "ComparedTable")->isVisibleTo(window));

        clickRow(versions, 1);
        QTRY_VERIFY(shownAsRead(fixture));
        if (byKeys)
            QTest::keyClick(versions, Qt::Key_Down, Qt::ShiftModifier);
        else
            clickRow(versions, 2, Qt::ControlModifier);
        QTRY_VERIFY(shownAsRead(fixture));
        // Both stay chosen once the record is read again.
        QCOMPARE(versions->selectionModel()->selectedRows().size(), 2);

        // The later version first: 3 of 4 won against 3 of 5 (the first version's five games),
        // 15 points better, within -38 to +57 points (Newcombe). Four games are too few for a
        // rate to mean much; so the difference says little.
        QCOMPARE(heading->text(),
                 QString("Version 2 compared with Version 1, over their games in the period "
                         "shown"));
        QCOMPARE(part<QLabel>(window, "ComparedFirstHas")->text(),
                 QString("Added from Version 1 to Version 2: 1 Ember Drake"));
        QCOMPARE(part<QLabel>(window, "ComparedSecondHas")->text(),
                 QString("Removed from Version 1 to Version 2: nothing"));
        QCOMPARE(
            comparedRow(window, 0),
            QString::fromUtf8("All games | 4 | 75 % | 30\u201395 % | 5 | 60 % | 23\u201388 % | "
                              "+15 % | -38 % to +57 %"));
        // Against no one named, 1 of 1 against 2 of 4, the most games first; against Swarm, 2
        // of 3 against 1 of 1.
        QCOMPARE(comparedRow(window, 1),
                 QString::fromUtf8("No opponent named | 1 | 100 % | 21\u2013100 % | 4 | 50 % | "
                                   "15\u201385 % | +50 % | -37 % to +85 %"));
        QCOMPARE(comparedRow(window, 2),
                 QString::fromUtf8("Against Swarm | 3 | 67 % | 21\u201394 % | 1 | 100 % | "
                                   "21\u2013100 % | -33 % | -79 % to +51 %"));
        auto* compared = part<QTableWidget>(window, "ComparedTable");
        QCOMPARE(compared->rowCount(), 3);
        QCOMPARE(compared->horizontalHeaderItem(ComparedFirstRate)->text(),
                 QString("Version 2: win rate"));
        QCOMPARE(compared->horizontalHeaderItem(ComparedSecondGames)->text(),
                 QString("Version 1: games"));
        QVERIFY(compared->horizontalHeaderItem(ComparedDifference)
                    ->toolTip()
                    .contains("a hint, not a proof"));
        // Which side is taken from which is in the heading a screen reader hears.
        QCOMPARE(compared->horizontalHeaderItem(ComparedDifference)->text(),
                 QString::fromUtf8("Difference (Version 2 \u2212 Version 1)"));
        const QColor greyed = greyedIn(window);
        for (const int column : {ComparedFirstRate, ComparedFirstInterval, ComparedDifference,
                                 ComparedDifferenceInterval}) {
            QCOMPARE(compared->item(0, column)->foreground().color(), greyed);
            QVERIFY(compared->item(0, column)->toolTip().contains("too few to mean much"));
        }
        for (const int column : {ComparedSecondRate, ComparedSecondInterval})
            QVERIFY(compared->item(0, column)->foreground().color() != greyed);

        // A screen reader finds a table and texts, not a picture.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(compared);
        QVERIFY(access && access->tableInterface());
        QCOMPARE(access->tableInterface()->rowCount(), 3);
        QCOMPARE(access->text(QAccessible::Name), QString("Compared side by side"));
        QCOMPARE(access->tableInterface()->cellAt(0, ComparedDifference)->text(QAccessible::Name),
                 QString("+15 %"));
        // It hears why a figure is greyed, too.
        QVERIFY(access->tableInterface()
                    ->cellAt(0, ComparedDifference)
                    ->text(QAccessible::Description)
                    .contains("too few to mean much"));
        QCOMPARE(QAccessible::queryAccessibleInterface(heading)->text(QAccessible::Name),
                 heading->text());
        QVERIFY(fixture.services.errors.empty());
    }

    // The comparison counts the period's games: over the last 7 days the second version won 3
    // of 4 and the first 1 of 2 (yesterday's): 25 points better, within -36 to +70.
    void theComparisonFollowsThePeriod() {
        FormFixture fixture;
        QWidget* window = openOnTwoDecks(fixture);
        QVERIFY(window);
        QTableWidget* versions = table(fixture, "RecordVersions");
        clickRow(versions, 1);
        QTRY_VERIFY(shownAsRead(fixture));
        clickRow(versions, 2, Qt::ControlModifier);
        QTRY_VERIFY(shownAsRead(fixture));
        auto* period = part<QComboBox>(window, "RecordPeriod");
        period->setFocus();
        QTest::keyClick(period, Qt::Key_Down);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(comparedRow(window, 0),
                 QString::fromUtf8("All games | 4 | 75 % | 30\u201395 % | 2 | 50 % | 9\u201391 % | "
                                   "+25 % | -36 % to +70 %"));
        QCOMPARE(versions->selectionModel()->selectedRows().size(), 2);
    }

    // Two decks chosen together: the window follows the one chosen last, and the comparison
    // names both, each over the versions it counts.
    void twoDecksCompared() {
        FormFixture fixture;
        QWidget* window = openOnTwoDecks(fixture);
        QVERIFY(window);
        QTableWidget* decks = table(fixture, "RecordDecks");
        QCOMPARE(cellText(decks, 0, DeckName), QString("Ember Vanguard"));
        QCOMPARE(cellText(decks, 1, DeckName), QString("Quartz Wall"));
        clickRow(decks, 1, Qt::ControlModifier);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(decks->selectionModel()->selectedRows().size(), 2);
        QCOMPARE(part<QLabel>(window, "ComparedHeading")->text(),
                 QString("The deck Quartz Wall compared with the deck Ember Vanguard, each over "
                         "its versions counted in the period shown"));
        QCOMPARE(part<QLabel>(window, "RecordStatus")->text(),
                 QString("Quartz Wall and Ember Vanguard are compared side by side in the "
                         "Versions tab."));
        // Quartz Wall won 1 of 2; Ember Vanguard 6 of 9; each list as last played.
        QCOMPARE(comparedRow(window, 0).section(" | ", 0, 6),
                 QString::fromUtf8("All games | 2 | 50 % | 9\u201391 % | 9 | 67 % | 35\u201388 %"));
        QCOMPARE(part<QLabel>(window, "ComparedFirstHas")->text(),
                 QString("More in Quartz Wall than in Ember Vanguard: 3 Quartz Sentinel"));
        QCOMPARE(part<QLabel>(window, "ComparedSecondHas")->text(),
                 QString("More in Ember Vanguard than in Quartz Wall: 2 Null Field"));
        // The rest of the window shows Quartz Wall alone.
        QCOMPARE(table(fixture, "RecordVersions")->rowCount(), 2);
        QCOMPARE(table(fixture, "RecordGames")->rowCount(), 2);
    }

    // "Since the last change", then the versions chosen: the deck's figures in every table
    // follow, say what they count, and stay so across a reopening and in the record itself.
    void theVersionsCountedChangeTheFiguresAndAreKept() {
        FormFixture fixture;
        QPointer<QWidget> window = openOnTwoDecks(fixture);
        QVERIFY(window);
        auto* line = part<QLabel>(window, "CountingLine");
        QCOMPARE(line->text(), QString("Counting: all versions"));
        const auto figures = [&fixture] {
            QTableWidget* decks = table(fixture, "RecordDecks");
            QTableWidget* versions = table(fixture, "RecordVersions");
            QTableWidget* cards = table(fixture, "RecordCards");
            return QStringList{cellText(decks, 0, DeckGames), cellText(versions, 0, VersionName),
                               cellText(versions, 0, VersionGames), cellText(cards, 0, CardDrawnIn),
                               QString::number(table(fixture, "RecordGames")->rowCount())}
                .join(" ");
        };
        QCOMPARE(figures(), QString("9 All versions 9 9 9"));

        auto* counted = part<QComboBox>(window, "VersionsCounted");
        counted->setFocus();
        QTest::keyClick(counted, Qt::Key_Down);
        QTest::keyClick(counted, Qt::Key_Return);
        QTRY_VERIFY(shownAsRead(fixture));
        // Yesterday's two games: the first version came back after the second.
        QCOMPARE(line->text(), QString("Counting: since the last change (Version 1)"));
        QCOMPARE(figures(), QString("2 Since the last change 2 2 2"));

        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!window);
        window = openWithKey(fixture);
        QVERIFY(window);
        QCOMPARE(part<QLabel>(window, "CountingLine")->text(),
                 QString("Counting: since the last change (Version 1)"));
        QCOMPARE(figures(), QString("2 Since the last change 2 2 2"));

        // The second version chosen, then counted alone.
        QTableWidget* versions = table(fixture, "RecordVersions");
        clickRow(versions, 2);
        QTRY_VERIFY(shownAsRead(fixture));
        counted = part<QComboBox>(window, "VersionsCounted");
        counted->setFocus();
        QTest::keyClick(counted, Qt::Key_Down);
        QTest::keyClick(counted, Qt::Key_Return);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(part<QLabel>(window, "CountingLine")->text(), QString("Counting: Version 2"));
        clickRow(table(fixture, "RecordVersions"), 0);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(figures(), QString("4 The versions chosen 4 4 4"));
        // Kept in the record: a program started anew reads it so.
        const record::VersionsCounted kept = record::GameRecord(record::GameRecord::userDatabase())
                                                 .versionsCounted("Ember Vanguard");
        QCOMPARE(int(kept.which), int(record::VersionsCounted::Which::Chosen));
        QCOMPARE(int(kept.chosen.size()), 1);
        QCOMPARE(kept.chosen.count(record::deckVersion(SecondList)), std::size_t{1});
        QVERIFY(fixture.services.errors.empty());
    }

    // Three versions chosen together stay chosen through the reading they ask for, with the
    // keyboard's place and the Shift anchor; the comparison asks for just two, and the versions
    // chosen count all three.
    void threeVersionsStayChosen_data() {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("CtrlClick") << false;
        QTest::newRow("ShiftUp") << true;
    }
    void threeVersionsStayChosen() {
        QFETCH(bool, byKeys);
        FormFixture fixture;
        QWidget* window = openOnThreeVersions(fixture);
        QVERIFY(window);
        QTableWidget* decks = table(fixture, "RecordDecks");
        clickRow(decks, rowNamed(decks, "Ember Vanguard"));
        QTRY_VERIFY(shownAsRead(fixture));
        QTableWidget* versions = table(fixture, "RecordVersions");
        QCOMPARE(versions->rowCount(), 4);
        clickRow(versions, 3);
        QTRY_VERIFY(shownAsRead(fixture));
        for (const int row : {2, 1}) {
            if (byKeys)
                QTest::keyClick(versions, Qt::Key_Up, Qt::ShiftModifier);
            else
                clickRow(versions, row, Qt::ControlModifier);
            QTRY_VERIFY(shownAsRead(fixture));
        }
        QCOMPARE(chosenNames(versions), QString("Version 1, Version 2, Version 3"));
        QCOMPARE(versions->currentRow(), 1);
        QCOMPARE(part<QLabel>(window, "ComparedHeading")->text(),
                 QString("3 versions are chosen: choose just two of them (Ctrl+click takes one "
                         "out) to compare them side by side."));
        QVERIFY(!part<QTableWidget>(window, "ComparedTable")->isVisibleTo(window));

        // Counted, all three: their three games.
        QTest::keyClick(window->windowHandle(), Qt::Key_T, Qt::AltModifier);
        auto* counted = part<QComboBox>(window, "VersionsCounted");
        QVERIFY(counted->hasFocus());
        QTest::keyClick(counted, Qt::Key_End);
        QTest::keyClick(counted, Qt::Key_Return);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(part<QLabel>(window, "CountingLine")->text(),
                 QString("Counting: Versions 1, 2 and 3"));
        QCOMPARE(keptFor("Ember Vanguard").chosen.size(), std::size_t{3});
        QCOMPARE(cellText(versions, 0, VersionGames), QString("3"));

        // Shift and the other arrow gives back the last one from the same anchor; Ctrl+click
        // takes it out.
        versions->setFocus();
        if (byKeys)
            QTest::keyClick(versions, Qt::Key_Down, Qt::ShiftModifier);
        else
            clickRow(versions, 1, Qt::ControlModifier);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(chosenNames(versions), QString("Version 2, Version 3"));
        QVERIFY(part<QTableWidget>(window, "ComparedTable")->isVisibleTo(window));
        QCOMPARE(part<QLabel>(window, "ComparedHeading")->text(),
                 QString("Version 3 compared with Version 2, over their games in the period "
                         "shown"));
        QVERIFY(fixture.services.errors.empty());
    }

    // Ctrl+click takes one of two out: the window follows the one left chosen, not the row the
    // keyboard stays on.
    void takingOneOfTwoOutFollowsTheOther() {
        FormFixture fixture;
        QWidget* window = openOnTwoDecks(fixture);
        QVERIFY(window);
        QTableWidget* decks = table(fixture, "RecordDecks");
        clickRow(decks, 1, Qt::ControlModifier);
        QTRY_VERIFY(shownAsRead(fixture));
        clickRow(decks, 1, Qt::ControlModifier);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(chosenNames(decks), QString("Ember Vanguard"));
        QCOMPARE(decks->currentRow(), 1);
        // Ember Vanguard's two versions and nine games.
        QTableWidget* versions = table(fixture, "RecordVersions");
        QCOMPARE(versions->rowCount(), 3);
        QCOMPARE(table(fixture, "RecordGames")->rowCount(), 9);

        clickRow(versions, 1);
        QTRY_VERIFY(shownAsRead(fixture));
        clickRow(versions, 2, Qt::ControlModifier);
        QTRY_VERIFY(shownAsRead(fixture));
        clickRow(versions, 2, Qt::ControlModifier);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(chosenNames(versions), QString("Version 1"));
        // The first version's five games.
        QCOMPARE(table(fixture, "RecordGames")->rowCount(), 5);
        QVERIFY(part<QLabel>(window, "ComparedHeading")->text().startsWith("Choose two versions"));
        QVERIFY(fixture.services.errors.empty());
    }

    // Walking the closed box with the arrows keeps nothing: Return or leaving the box keeps the
    // choice walked to, Escape takes it back; the versions chosen, with none chosen, are never
    // kept.
    void aWalkOverTheVersionsCountedKeepsNothingUntilSettled() {
        FormFixture fixture;
        QPointer<QWidget> window = openOnTwoDecks(fixture);
        QVERIFY(window);
        auto* line = part<QLabel>(window, "CountingLine");
        QTest::keyClick(window->windowHandle(), Qt::Key_T, Qt::AltModifier);
        auto* counted = part<QComboBox>(window, "VersionsCounted");
        QVERIFY(counted->hasFocus());
        QTest::keyClick(counted, Qt::Key_Down);
        QTest::keyClick(counted, Qt::Key_Down);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(counted->currentText(), QString("The versions chosen"));
        QCOMPARE(line->text(), QString("Counting: all versions"));
        QCOMPARE(int(keptFor("Ember Vanguard").which),
                 int(record::VersionsCounted::Which::AllVersions));
        QTest::keyClick(counted, Qt::Key_Escape);
        QVERIFY(window);
        QCOMPARE(counted->currentText(), QString("All versions"));

        // Down and Return: kept.
        QTest::keyClick(counted, Qt::Key_Down);
        QTest::keyClick(counted, Qt::Key_Return);
        QTRY_VERIFY(shownAsRead(fixture));
        QCOMPARE(int(keptFor("Ember Vanguard").which),
                 int(record::VersionsCounted::Which::SinceLastChange));

        // Down to the versions chosen, none chosen, and Tab away: nothing kept, and the player
        // told why.
        QTest::keyClick(counted, Qt::Key_Down);
        QTest::keyClick(counted, Qt::Key_Tab);
        QTRY_VERIFY(shownAsRead(fixture));
        QVERIFY(!counted->hasFocus());
        QCOMPARE(counted->currentText(), QString("Since the last change"));
        QCOMPARE(int(keptFor("Ember Vanguard").which),
                 int(record::VersionsCounted::Which::SinceLastChange));
        QVERIFY(part<QLabel>(window, "RecordStatus")
                    ->text()
                    .startsWith("Choose the versions to count in the Versions tab first"));
        QVERIFY(fixture.services.errors.empty());
    }

    // Tab goes from the period (and its date) to the versions counted, then the decks.
    void tabGoesFromThePeriodToTheVersionsCountedToTheDecks_data() {
        QTest::addColumn<bool>("sinceADate");
        QTest::newRow("AllGames") << false;
        QTest::newRow("SinceADate") << true;
    }
    void tabGoesFromThePeriodToTheVersionsCountedToTheDecks() {
        QFETCH(bool, sinceADate);
        FormFixture fixture;
        QWidget* window = openOnTwoDecks(fixture);
        QVERIFY(window);
        auto* period = part<QComboBox>(window, "RecordPeriod");
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::AltModifier);
        QVERIFY(period->hasFocus());
        if (sinceADate) {
            QTest::keyClick(period, Qt::Key_End);
            QTRY_VERIFY(shownAsRead(fixture));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* since = part<QWidget>(window, "RecordSince");
            QCOMPARE(QApplication::focusWidget(), since);
            // Tab walks the date's year, month and day, then leaves it.
            for (int section = 0; section < 3 && QApplication::focusWidget() == since; ++section)
                QTest::keyClick(since, Qt::Key_Tab);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), part<QWidget>(window, "VersionsCounted"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), table(fixture, "RecordDecks"));
    }

    // In a small window the comparison reads: its table's headings and a row in sight, in no
    // scroll area of its own.
    void theComparisonReadsInASmallWindow() {
        FormFixture fixture;
        QWidget* window = openOnTwoDecks(fixture);
        QVERIFY(window);
        window->resize(640, 480);
        QTableWidget* versions = table(fixture, "RecordVersions");
        clickRow(versions, 1);
        QTRY_VERIFY(shownAsRead(fixture));
        clickRow(versions, 2, Qt::ControlModifier);
        QTRY_VERIFY(shownAsRead(fixture));
        QVERIFY(QTest::qWaitFor([window] { return window->size() == QSize(640, 480); }));
        auto* compared = part<QTableWidget>(window, "ComparedTable");
        QVERIFY(compared->isVisible());
        for (QWidget* above = compared->parentWidget(); above; above = above->parentWidget())
            QVERIFY(!qobject_cast<QAbstractScrollArea*>(above));
        const QRect inWindow(compared->mapTo(window, QPoint(0, 0)), compared->size());
        QVERIFY(window->rect().contains(inWindow));
        QVERIFY(compared->horizontalHeader()->isVisible());
        QVERIFY(compared->horizontalHeader()->height() > 0);
        const QRect firstRow = compared->visualItemRect(compared->item(0, ComparedOver));
        QVERIFY(!firstRow.isEmpty());
        QVERIFY(compared->viewport()->rect().contains(firstRow));
    }
};

ZORVEL_WINDOW_TEST(VersionsComparedTest);

} // namespace zorvel::testing

#include "VersionsComparedTest.moc"
