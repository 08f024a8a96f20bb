// The options panel: boxes, labels, their rules and the pop-up hints.
#include "FormFixture.h"
#include "WindowTests.h"
#include "ZorvelVersion.h"
#include "app/WindowLayout.h"
#include "platform/RowListBox.h"

#include "platform/DisplayPlatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace zorvel::testing {
namespace {

// Packs both facts about a box into two characters, checked first and enabled second: "CE" is
// checked and enabled, "-E" is unchecked but enabled, "--" is unchecked and disabled. One
// comparison then covers both.
QString state(FormFixture& fixture, const char* box) {
    auto* control = fixture.control<QCheckBox>(box);
    return QString(control->isChecked() ? "C" : "-") + (control->isEnabled() ? "E" : "-");
}

// Reads the text colour from the label's palette, so tests can tell a dimmed label from an
// available one by comparing it with the layout constants.
QColor colour(FormFixture& fixture, const char* label) {
    return fixture.control<QLabel>(label)->palette().color(QPalette::WindowText);
}

void openOptions(FormFixture& fixture) {
    fixture.click("ExpandButton");
    fixture.click("OptionButton");
}

bool hintShownFor(FormFixture& fixture, const char* control) {
    QToolTip::hideText();
    QWidget* widget = fixture.widget(control);
    // The help event goes straight to the widget, at a point just inside its corner, instead of
    // waiting for the pointer to rest. sendEvent returns once the event is handled, so visibility
    // can be read on the next line.
    QHelpEvent event(QEvent::ToolTip, {2, 2}, widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &event);
    return QToolTip::isVisible();
}

} // namespace

namespace {

// Four of 18 cards and fourteen of them, opened through the dialog in the expanded window.
void openAlphaBeta(FormFixture& fixture) {
    fixture.click("ExpandButton");
    QFile deck(fixture.path("deck.txt"));
    QVERIFY(deck.open(QIODevice::WriteOnly));
    deck.write("4 Alpha\n14 Beta\n");
    // Closing flushes the buffered write, so the whole list is on disk before the window opens the
    // file.
    deck.close();
    // The answer has to be queued before the click, because the click is what brings up the dialog
    // that takes it. The path is given in the file system's own encoding.
    fixture.services.dialogAnswers.push_back(
        QFile::encodeName(fixture.path("deck.txt")).toStdString());
    fixture.click("OpenButton");
}

} // namespace

// Settings and statistics are written before create(), so that the window starts with them, and
// stored settings are read back only after destroy(). The window tests build their own fixture, so
// no option carries over from one to the next.
class OptionsTest : public QObject {
    Q_OBJECT
private slots:
    // The odds over the next turns: off by default, its label switches it, it is stored.
    void oddsOptionIsStoredAndSwitchedByItsLabel() {
        FormFixture fixture;
        fixture.create();
        auto* odds = fixture.control<QCheckBox>("OddsTurns");
        QVERIFY(!odds->isChecked());
        fixture.click("ExpandButton");
        fixture.click("OptionButton");
        // Only the label is clicked, never the box, so a checked box proves that the label passes
        // its click on.
        fixture.click("OddsTurnsLabel");
        QVERIFY(odds->isChecked());
        QCOMPARE(fixture.widget("OddsTurnsLabel")->geometry().topLeft(), QPoint(240, 148));
        // The window is destroyed before the settings are read, then created again from the same
        // fixture to show that the stored 1 checks the box at the next start.
        fixture.destroy();
        QVERIFY(fixture.settings().find("Oddsturns=1") != std::string::npos);
        fixture.create();
        QVERIFY(fixture.control<QCheckBox>("OddsTurns")->isChecked());
    }

    void oddsShowBesideTheRowUnderThePointerOrTheKeyboard() {
        FormFixture fixture;
        fixture.writeSettings("[ZORVEL]\nOddsturns=1\n");
        fixture.create();
        openAlphaBeta(fixture);
        auto* list = fixture.control<platform::RowListBox>("DeckList");
        const QPoint alpha = list->rowRect(0).center();
        QHelpEvent rest(QEvent::ToolTip, alpha, list->viewport()->mapToGlobal(alpha));
        QApplication::sendEvent(list->viewport(), &rest);
        // Draws are without replacement: one turn is 4/18 = 22.2%, two are 1 - (14/18)(13/17) =
        // 40.5%, and the expected wait is (18+1)/(4+1) = 3.8 turns. The second line keeps the deck
        // at 18 cards while the copies change: five copies by turn 3 give 1 -
        // (13·12·11)/(18·17·16) = 65.0%. Nine copies reach only 89.7%, so ten is the first count
        // to pass 90%.
        QCOMPARE(QToolTip::text(),
                 QString::fromUtf8("Next turn 22.2% \u00B7 2 turns 40.5% \u00B7 3 turns 55.4% "
                                   "\u00B7 5 turns 76.6% \u00B7 expected in 3.8 turns\n"
                                   "With 4 copies by turn 3: 55.4% \u00B7 +1 copy: 65.0% "
                                   "(+9.6) \u00B7 -1 copy: 44.2% (-11.2) \u00B7 90% with 10 "
                                   "copies"));
        QToolTip::hideText();
        fixture.widget("DeckList")->setFocus(Qt::TabFocusReason);
        // End moves to the last row, Beta, whose 14 of 18 cards give 77.8%. The list needs the
        // focus first, or the key would not reach it.
        fixture.key(Qt::Key_End);
        QVERIFY(QToolTip::text().startsWith("Next turn 77.8%"));
        QToolTip::hideText();
        // Switched off, a row shows the list's own hint again.
        fixture.control<QCheckBox>("OddsTurns")->setChecked(false);
        // The same event at the same point is sent again, so only the switched option can account
        // for the different text.
        QApplication::sendEvent(list->viewport(), &rest);
        QVERIFY(!QToolTip::text().startsWith("Next turn"));
    }

    // While the player plays in the game's window, the odds still show beside the row under the
    // pointer, as the system's own pointer rest brings them; the controls' hints wait for Zorvel
    // to be the active window.
    void oddsShowWhileTheGamesWindowIsActive() {
        FormFixture fixture;
        fixture.writeSettings("[ZORVEL]\nOddsturns=1\n");
        fixture.create();
        openAlphaBeta(fixture);
        QWidget game;
        game.setWindowTitle("ChronX");
        game.show();
        game.activateWindow();
        // Activation is up to the window system and comes later than the call, so the test waits
        // until the other window really is active before it moves the pointer.
        QVERIFY(QTest::qWaitForWindowActive(&game));
        QToolTip::hideText();
        auto* list = fixture.control<platform::RowListBox>("DeckList");
        // A real pointer move is used here, not a ready-made help event, so the hint has to come
        // by way of the pointer resting. That takes time, hence the retrying check after it.
        QTest::mouseMove(list->viewport(), list->rowRect(0).center());
        QTRY_VERIFY(QToolTip::text().startsWith("Next turn 22.2%"));
        QToolTip::hideText();
        // hideText() lets a tip linger for a moment. Without this wait the row's tip could still
        // be visible and be taken for the button's hint.
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY(!hintShownFor(fixture, "OpenButton"));
        fixture.form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.form()));
        QVERIFY(hintShownFor(fixture, "OpenButton"));
        QToolTip::hideText();
    }

    // Pop-up help governs the controls' hints only: the odds are the player's own option.
    void oddsShowWithPopUpHelpOff() {
        FormFixture fixture;
        fixture.writeSettings("[ZORVEL]\nOddsturns=1\nPopuphelp=0\n");
        fixture.create();
        openAlphaBeta(fixture);
        QToolTip::hideText();
        auto* open = fixture.widget("OpenButton");
        // The button is asked first, while no odds have been shown, so the empty text can only
        // mean that its own hint was held back.
        QHelpEvent onButton(QEvent::ToolTip, {5, 5}, open->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(open, &onButton);
        QVERIFY(QToolTip::text().isEmpty());
        auto* list = fixture.control<platform::RowListBox>("DeckList");
        const QPoint alpha = list->rowRect(0).center();
        QHelpEvent onRow(QEvent::ToolTip, alpha, list->viewport()->mapToGlobal(alpha));
        QApplication::sendEvent(list->viewport(), &onRow);
        QVERIFY(QToolTip::text().startsWith("Next turn 22.2%"));
        QToolTip::hideText();
        fixture.widget("DeckList")->setFocus(Qt::TabFocusReason);
        fixture.key(Qt::Key_End);
        QVERIFY(QToolTip::text().startsWith("Next turn 77.8%"));
        QToolTip::hideText();
    }

    void labelsAndCaptions() {
        FormFixture fixture;
        fixture.create();
        const std::pair<const char*, const char*> captions[] = {
            {"AutoCollapseLabel", "Autocollapse if mouse clicks elsewhere"},
            {"EnhancedLabel", "Morvane enhanced mode"},
            {"TopdeckLabel", "Auto-draw top-deck cards"},
            {"PopupLabel", "Enable pop-up help"},
            {"Label1", "Zorvel Version " ZORVEL_VERSION}};
        for (const auto& [label, caption] : captions)
            QCOMPARE(fixture.control<QLabel>(label)->text(), QString(caption));
        // The top-deck label is indented by 16 pixels under the enhanced mode label, the option it
        // depends on.
        QCOMPARE(fixture.widget("TopdeckLabel")->x() - fixture.widget("EnhancedLabel")->x(), 16);
        QCOMPARE(fixture.widget("CreditsLabel")->toolTip(),
                 QString("Double click here to go to Quillox Utilities homepage"));
        QCOMPARE(fixture.widget("Autocollapse")->toolTip(),
                 QString("If this option is checked, Zorvel will collapse whenever the user clicks "
                         "on another application, such as ChronX"));
        // Plain text is set explicitly: a QLabel left at its default guesses the format and could
        // render a caption as markup.
        QCOMPARE(fixture.control<QLabel>("AutoCollapseLabel")->textFormat(), Qt::PlainText);
        // The box has no caption of its own; the words are in the separate label, which is why
        // label clicks need handling of their own.
        QVERIFY(fixture.control<QCheckBox>("PopupHelp")->text().isEmpty());
    }

    void labelClicksToggleTheirOptions() {
        FormFixture fixture;
        // With statistics present both MVEnhanced and TopDeck start checked and enabled, so the
        // first click on either label below turns its option off.
        fixture.writeStatistics();
        fixture.create();
        openOptions(fixture);
        fixture.click("AutoCollapseLabel");
        QCOMPARE(state(fixture, "Autocollapse"), QString("CE"));
        fixture.click("TopdeckLabel");
        QCOMPARE(state(fixture, "TopDeck"), QString("-E"));
        fixture.click("EnhancedLabel");
        QCOMPARE(state(fixture, "MVEnhanced"), QString("-E"));
        // Turning enhanced mode off also disables the option that depends on it, and its label is
        // dimmed to match.
        QCOMPARE(state(fixture, "TopDeck"), QString("--"));
        QCOMPARE(colour(fixture, "TopdeckLabel"), layout::DimmedLabelColour);
        fixture.click("TopdeckLabel"); // unavailable: nothing happens
        QCOMPARE(state(fixture, "TopDeck"), QString("--"));
        fixture.click("EnhancedLabel");
        QCOMPARE(state(fixture, "TopDeck"), QString("CE")); // checking always checks it again
        QCOMPARE(colour(fixture, "TopdeckLabel"), layout::OptionLabelColour);
        // The box was left checked by the first click of this test. One toggle leaves it
        // unchecked; two would bring it back to checked.
        fixture.doubleClick("AutoCollapseLabel"); // one toggle for a double click
        QCOMPARE(state(fixture, "Autocollapse"), QString("-E"));
    }

    void boxesToggleOnTheirOwnClicks() {
        FormFixture fixture;
        fixture.writeStatistics();
        fixture.create();
        openOptions(fixture);
        fixture.click("TopDeck", {5, 5});
        QCOMPARE(state(fixture, "TopDeck"), QString("-E"));
        fixture.click("MVEnhanced", {5, 5});
        // Off and on again: TopDeck was unchecked by hand just before, yet comes back checked, the
        // same rule as when the labels are clicked.
        fixture.click("MVEnhanced", {5, 5});
        QCOMPARE(state(fixture, "MVEnhanced"), QString("CE"));
        QCOMPARE(state(fixture, "TopDeck"), QString("CE"));
    }

    void withoutStatisticsNothingReacts() {
        FormFixture fixture;
        fixture.create();
        openOptions(fixture);
        // Labels and boxes are both clicked, since either could switch an option. With no
        // statistics written, both boxes must stay unchecked and disabled.
        for (const char* control : {"EnhancedLabel", "TopdeckLabel", "MVEnhanced", "TopDeck"})
            fixture.click(control, {5, 5});
        QCOMPARE(state(fixture, "MVEnhanced"), QString("--"));
        QCOMPARE(state(fixture, "TopDeck"), QString("--"));
        QCOMPARE(colour(fixture, "EnhancedLabel"), layout::DimmedLabelColour);
        fixture.destroy();
        // Both keys are looked for as one string, so they must be stored next to each other, in
        // this order, and both as 0.
        QVERIFY(fixture.settings().find(FormFixture::madeHere("MVEnhanced=0\nTopdeck=0\n")) !=
                std::string::npos);
    }

    void savedOffWithStatisticsBack() {
        FormFixture fixture;
        fixture.writeStatistics();
        fixture.writeSettings("[ZORVEL]\nMVEnhanced=0\nTopdeck=0\n");
        fixture.create();
        // Statistics make enhanced mode available again but do not switch it on: the saved 0 is
        // kept. TopDeck stays disabled until its parent option is checked.
        QCOMPARE(state(fixture, "MVEnhanced"), QString("-E"));
        QCOMPARE(state(fixture, "TopDeck"), QString("--"));
        QCOMPARE(colour(fixture, "EnhancedLabel"), layout::OptionLabelColour);
        QCOMPARE(colour(fixture, "TopdeckLabel"), layout::DimmedLabelColour);
        openOptions(fixture);
        fixture.click("EnhancedLabel");
        QCOMPARE(state(fixture, "TopDeck"), QString("CE"));
        QCOMPARE(colour(fixture, "TopdeckLabel"), layout::OptionLabelColour);
    }

    void popUpHelpSwitchesEveryHint() {
        FormFixture fixture;
        fixture.create();
        openOptions(fixture);
        QVERIFY(hintShownFor(fixture, "OpenButton"));
        fixture.click("PopupLabel");
        QVERIFY(!fixture.form().hintsEnabled());
        // The box and labels of the options panel are covered too, even the box that switches the
        // hints back on.
        for (const char* control : {"OpenButton", "DeckList", "PopupHelp", "CreditsLabel"})
            QVERIFY2(!hintShownFor(fixture, control), control);
        // With hints off the box still takes clicks, so help can be turned on again from the same
        // place.
        fixture.click("PopupHelp", {5, 5});
        QVERIFY(fixture.form().hintsEnabled());
        QVERIFY(hintShownFor(fixture, "PopupLabel"));
    }

    // Each row gives the three environment variables at the start and the platform expected
    // afterwards; an empty value stands for a variable that is not set. Only the first row, a
    // Wayland session with an X display and no choice made, expects a change, to xcb.
    void waylandSessionsRunThroughXWayland_data() {
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("x11");
        QTest::addColumn<QByteArray>("platform");
        QTest::newRow("Wayland with XWayland")
            << QByteArray() << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("xcb");
        QTest::newRow("user's choice kept") << QByteArray("wayland") << QByteArray("wayland-0")
                                            << QByteArray(":0") << QByteArray("wayland");
        QTest::newRow("no X server")
            << QByteArray() << QByteArray("wayland-0") << QByteArray() << QByteArray();
        QTest::newRow("plain X11")
            << QByteArray() << QByteArray() << QByteArray(":0") << QByteArray();
    }
    void waylandSessionsRunThroughXWayland() {
#ifndef Q_OS_LINUX
        QSKIP("Wayland and X11 sessions are Linux's");
#endif
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, x11);
        QFETCH(QByteArray, platform);
        // The variables belong to the whole process, so their values are saved here and put back
        // for the tests that run later.
        const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"),
                                    qgetenv("DISPLAY")};
        // An empty value removes the variable instead of setting it to nothing, which lets the
        // empty cells of the table, and saved values that were never set, be handled by the same
        // call.
        auto set = [](const char* name, const QByteArray& value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("QT_QPA_PLATFORM", chosen);
        set("WAYLAND_DISPLAY", wayland);
        set("DISPLAY", x11);
        platform::preferPlatformThatPlacesWindows();
        // The result is copied before the environment is restored, and compared only at the end: a
        // failing QCOMPARE returns at once and would otherwise skip the restoring.
        const QByteArray result = qgetenv("QT_QPA_PLATFORM");
        set("QT_QPA_PLATFORM", saved[0]);
        set("WAYLAND_DISPLAY", saved[1]);
        set("DISPLAY", saved[2]);
        QCOMPARE(result, platform);
    }
};

ZORVEL_WINDOW_TEST(OptionsTest);

} // namespace zorvel::testing

#include "OptionsTest.moc"
