// Start-up and shut-down of the window with the settings and statistics files beside it.
#include "FormFixture.h"
#include "WindowTests.h"
#include "app/WindowLayout.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace zorvel::testing {

// Starts the main window on settings and statistics files laid out beforehand, then checks its
// place, pictures, options and focus, and what it leaves in the settings file on closing. Qt Test
// runs each private slot as a case, and a slot with a _data partner once per row of that partner's
// table. Files have to be written before the form is created, because creation reads them, and the
// outcome of closing is read after destroy(). The fixture outlives its forms, so a case can close
// one window and start the next on the same folder.
class CreationTest : public QObject {
    Q_OBJECT
private slots:
    // With statistics but no settings file, the place, the pictures and the hints checked here are
    // the defaults.
    void firstStartIsCollapsedAtDefaultPlace() {
        FormFixture fixture;
        fixture.writeStatistics();
        TMasterForm& form = fixture.create();
        QCOMPARE(form.size(), QSize(73, 55));
        QCOMPARE(form.pos(), QPoint(265, 122));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(form.windowTitle(), QString("Zorvel"));
        QVERIFY(fixture.services.errors.empty());
        QCOMPARE(fixture.picture("Backgrnd"), QString("MinScreen"));
        const std::pair<const char*, const char*> pictures[] = {
            {"ExpandButton", "B_Expand"}, {"OpenButton", "B_Open"},     {"CloseButton", "B_Close"},
            {"HelpButton", "B_Help"},     {"OptionButton", "B_Option"}, {"ResetButton", "B_Reset"},
            {"ViewButton", "B_ViewDraw"}};
        for (const auto& [surface, picture] : pictures)
            QCOMPARE(fixture.picture(surface), QString(picture));
        // The collapsed window is 73 wide, so the Close button at 48 lies inside it and the Help
        // button at 162 lies beyond its right edge.
        QCOMPARE(fixture.widget("CloseButton")->x(), 48);
        QCOMPARE(fixture.widget("HelpButton")->x(), 162);
        // isHidden() tells whether a widget itself was hidden, not whether it can be seen. The
        // deck list therefore counts as shown although the window is collapsed, while the audit
        // list has been hidden.
        QVERIFY(!fixture.control<QWidget>("DeckList")->isHidden());
        QVERIFY(fixture.control<QWidget>("AuditList")->isHidden());
        QVERIFY(form.hintsEnabled());
        // Starting up must not write settings; the first file appears at exit, as
        // firstExitCreatesTheFile checks.
        QCOMPARE(fixture.settings(), std::string("(no file)"));
    }

    // The collapsed window makes no list, option or credits: neither its paint, nor a pointer
    // over it, nor its activation, which gives the Open button the focus and draws no focus
    // frame. The first key pressed on it makes them before it is matched, so the lists'
    // commands have their keys on the collapsed window too; the focus stays where it was.
    void theListsAndOptionsWaitForTheirFirstUse() {
        FormFixture fixture;
        fixture.services.clipboardUtf8 = "3 Ember Drake\r\n2 Ash Wisp\r\n";
        TMasterForm& form = fixture.createUnpainted();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The reference picture. An equal one after activation proves that focus on the Open
        // button draws no frame; a different one after the Tab key proves that the keyboard brings
        // the frame out.
        const QImage painted = form.grab().toImage();
        fixture.move("OpenButton", {5, 5});
        fixture.move("Backgrnd", {10, 10});
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCoreApplication::processEvents();
        // The lookups must find nothing at all, not a hidden widget. Passing the name as the
        // message tells which one was made too early.
        for (const char* later : {"DeckList", "CardDescript", "Autocollapse", "CreditsLabel"})
            QVERIFY2(!fixture.widget(later), later);
        QCOMPARE(QApplication::focusWidget(), fixture.widget("OpenButton"));
        QCOMPARE(form.grab().toImage(), painted);

        // The key goes to the native window, not to a chosen widget, so it takes the path of a
        // real key press, shortcut matching included. The paste then loads 3 + 2 = 5 cards while
        // the window stays collapsed.
        QTest::keyClick(form.windowHandle(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(fixture.widget("DeckList"));
        QCOMPARE(form.game().deck().CardsLeft, 5);
        QVERIFY(form.isCollapsed());
        QCOMPARE(QApplication::focusWidget(), fixture.widget("OpenButton"));
        QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), fixture.widget("ExpandButton"));
        QVERIFY(form.grab().toImage() != painted); // the keyboard's focus frame
        // The keyboard goes round the buttons the collapsed window shows.
        QStringList round;
        // Focus starts on Expand. Three Tabs lead to Close, Open and back to Expand, and the
        // Backtab after the loop returns to Open, which gives the four names compared below.
        for (int step = 0; step < 3; ++step) {
            QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
            round << QApplication::focusWidget()->objectName();
        }
        QTest::keyClick(form.windowHandle(), Qt::Key_Backtab);
        round << QApplication::focusWidget()->objectName();
        QCOMPARE(round, (QStringList{"CloseButton", "OpenButton", "ExpandButton", "OpenButton"}));
        QVERIFY(fixture.services.errors.empty());
    }

    // Opened for the first time, the window makes the rest of it, shown, and the deck list takes
    // the focus.
    void theFirstOpeningMakesTheListsAndGivesTheDeckListTheFocus() {
        FormFixture fixture;
        TMasterForm& form = fixture.createUnpainted();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Activation has already happened here, so this shows that it is the click on Expand, not
        // the focus, that makes the lists.
        QVERIFY(!fixture.widget("DeckList"));
        fixture.click("ExpandButton");
        QVERIFY(!form.isCollapsed());
        // isVisibleTo() asks whether the widget would show if the form did, so the answer does not
        // hang on the state of the form's own window.
        for (const char* made : {"DeckList", "CardDescript"})
            QVERIFY2(fixture.widget(made)->isVisibleTo(&form), made);
        // The options panel's controls are made, and shown with the panel.
        for (const char* made : {"AuditList", "Autocollapse", "CreditsLabel"})
            QVERIFY2(fixture.widget(made)->isHidden(), made);
        QCOMPARE(QApplication::focusWidget(), fixture.widget("DeckList"));
        QVERIFY(fixture.services.errors.empty());
    }

    // A deck list handed over before the first paint (named on the command line, or by a
    // second start) finds the lists made.
    void aDeckListBeforeTheFirstPaintIsLoaded() {
        FormFixture fixture;
        const std::string deck = fixture.writeDeck("Ember.txt", "3 Ember Drake\r\n2 Ash Wisp\r\n");
        // The load must follow directly on this call: a paint or a key in between could make the
        // lists first, and the case would no longer show that the load itself has them made.
        TMasterForm& form = fixture.createUnpainted();
        form.openDeckListFileExpanded(deck);
        QVERIFY(!form.isCollapsed());
        QCOMPARE(form.game().deck().CardsLeft, 5);
        QCOMPARE(fixture.control<platform::RowListBox>("DeckList")->rows().count(), 2);
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 5"));
        QVERIFY(fixture.services.errors.empty());
    }

    void positionsAreTakenAsStored_data() {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        // The place is given as left, then top, the reverse of the two columns before it. In the
        // second row 5000 is brought back to 800 - 73 = 727, the last position where the collapsed
        // window fits, and -20 is raised to 0.
        QTest::addColumn<QPoint>("place");
        // Both hexadecimal notations are accepted: $7A is 7 * 16 + 10 = 122 and 0x10 is 16.
        QTest::newRow("hexadecimal") << "$7A"
                                     << "0x10" << QPoint(16, 122);
        // A place off every screen comes onto the nearest one (the offscreen screen is 800 x 600).
        QTest::newRow("negative and far off screen") << "-20"
                                                     << "5000" << QPoint(727, 0);
        // Blanks around a number are ignored. The left value of -500 is a valid number and so no
        // error, but it is moved to the screen's edge at 0.
        QTest::newRow("blanks and lower-case key") << "  300 "
                                                   << " -500" << QPoint(0, 300);
    }
    void positionsAreTakenAsStored() {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(QPoint, place);
        FormFixture fixture;
        // The second key is written in lower case in each row, so all of them rely on key names
        // being matched without regard to case.
        fixture.writeSettings("[ZORVEL]\r\nYPos=" + top.toStdString() +
                              "\r\nxpos=" + left.toStdString() + "\r\n");
        QCOMPARE(fixture.create().pos(), place);
        QVERIFY(fixture.services.errors.empty());
    }

    // The two coordinates fall back separately: a bad one takes its default, 265 for left or 122
    // for top, while a good one beside it is kept.
    void badPositionIsReportedAndDefaultUsed_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("top 12a") << "YPos=12a\r\nXPos=40"
                                 << QStringList{"'12a' is not a valid integer value."}
                                 << QPoint(40, 122);
        // A key that is present but empty is an error, unlike a missing key, which gives the
        // default without a report.
        QTest::newRow("empty left")
            << "YPos=7\r\nXPos=" << QStringList{"'' is not a valid integer value."}
            << QPoint(265, 7);
        // Both texts are well-formed numbers too large for 32 bits: $100000000 is 2 to the power
        // of 32, one more than the largest unsigned value. They must be refused, not cut down to
        // their low bits.
        QTest::newRow("both out of range")
            << "YPos=123456789012\r\nXPos=$100000000"
            << QStringList{"'123456789012' is not a valid integer value.",
                           "'$100000000' is not a valid integer value."}
            << QPoint(265, 122);
    }
    void badPositionIsReportedAndDefaultUsed() {
        QFETCH(QString, settings);
        QFETCH(QStringList, errors);
        QFETCH(QPoint, place);
        FormFixture fixture;
        // Popuphelp stands after the bad positions and differs from its default, so hints that are
        // off at the end prove that the settings were still read after the errors.
        fixture.writeSettings("[ZORVEL]\r\n" + settings.toStdString() + "\r\nPopuphelp=0\r\n");
        TMasterForm& form = fixture.create();
        QStringList reported;
        for (const auto& error : fixture.services.errors)
            reported << QString::fromStdString(error);
        // The order counts as well: the error for the top is expected before the one for the left.
        QCOMPARE(reported, errors);
        QCOMPARE(form.pos(), place);
        // Creation went on to the end: the options and the skin are complete.
        QVERIFY(!form.hintsEnabled());
        QCOMPARE(fixture.picture("ViewButton"), QString("B_ViewDraw"));
    }

    // Each expected text holds two letters for MVEnhanced, a space, and two for TopDeck. Without
    // statistics both boxes are off and disabled whatever the settings say.
    void optionStatesAfterCreation_data() {
        QTest::addColumn<bool>("statistics");
        QTest::addColumn<QString>("enhanced");
        QTest::addColumn<QString>("topdeck");
        QTest::addColumn<QString>(
            "expected"); // MVEnhanced, TopDeck: checked/enabled as "CE", "-E", "--"
        QTest::newRow("file, defaults") << true << ""
                                        << ""
                                        << "CE CE";
        QTest::newRow("file, topdeck 0") << true << "1"
                                         << "0"
                                         << "CE -E";
        // TopDeck depends on MVEnhanced: with that one off it is unchecked and disabled, although
        // its own stored value is 1.
        QTest::newRow("file, enhanced 0") << true << "0"
                                          << "1"
                                          << "-E --";
        // Text that is no number leaves both options on. Of the values tried here, 0 is the one
        // that switches an option off.
        QTest::newRow("file, enhanced false") << true << "false"
                                              << "no"
                                              << "CE CE";
        QTest::newRow("no file, both 1") << false << "1"
                                         << "1"
                                         << "-- --";
        QTest::newRow("no file, defaults") << false << ""
                                           << ""
                                           << "-- --";
    }
    void optionStatesAfterCreation() {
        QFETCH(bool, statistics);
        QFETCH(QString, enhanced);
        QFETCH(QString, topdeck);
        QFETCH(QString, expected);
        FormFixture fixture;
        if (statistics)
            fixture.writeStatistics();
        std::string settings = "[ZORVEL]\n";
        // An empty column leaves the key out of the file altogether, so the row tests the default
        // and not an empty value.
        if (!enhanced.isEmpty())
            settings += "MVEnhanced=" + enhanced.toStdString() + "\n";
        if (!topdeck.isEmpty())
            settings += "Topdeck=" + topdeck.toStdString() + "\n";
        fixture.writeSettings(settings);
        fixture.create();
        auto state = [&](const char* name) {
            auto* box = fixture.control<QCheckBox>(name);
            return QString(box->isChecked() ? "C" : "-") + (box->isEnabled() ? "E" : "-");
        };
        QCOMPARE(state("MVEnhanced") + " " + state("TopDeck"), expected);
        auto colour = [&](const char* name) {
            return fixture.control<QLabel>(name)->palette().color(QPalette::WindowText);
        };
        // A label is dimmed when its box is disabled, not when it is merely unchecked. In the row
        // "file, enhanced 0" MVEnhanced is off, yet its label keeps the normal colour.
        QCOMPARE(colour("EnhancedLabel"),
                 statistics ? layout::OptionLabelColour : layout::DimmedLabelColour);
        // The text ends with the letters for TopDeck, so "--" there means that this box is
        // disabled.
        QCOMPARE(colour("TopdeckLabel"),
                 expected.endsWith("--") ? layout::DimmedLabelColour : layout::OptionLabelColour);
    }

    // The value is compared as text once the blanks are trimmed: "  1  " switches the option on,
    // but "01" does not, although it is the same number.
    void autocollapseNeedsExactlyOne_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("checked");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("1 with blanks") << "  1  " << true;
        QTest::newRow("01") << "01" << false;
        QTest::newRow("yes") << "yes" << false;
    }
    void autocollapseNeedsExactlyOne() {
        QFETCH(QString, value);
        QFETCH(bool, checked);
        FormFixture fixture;
        fixture.writeSettings("[ZORVEL]\nAutocollapse=" + value.toStdString() + "\n");
        fixture.create();
        QCOMPARE(fixture.control<QCheckBox>("Autocollapse")->isChecked(), checked);
    }

    // The buttons' hints are off before the first paint, the box unchecked after it.
    void popupHelpOffFromTheStart() {
        FormFixture fixture;
        fixture.writeSettings("[ZORVEL]\nPopuphelp=0\n");
        QVERIFY(!fixture.createUnpainted().hintsEnabled());
        // The second window starts on the file as the first one leaves it, so closing before any
        // paint must not turn Popuphelp back on.
        fixture.destroy();
        TMasterForm& form = fixture.create();
        QVERIFY(!form.hintsEnabled());
        QVERIFY(!fixture.control<QCheckBox>("PopupHelp")->isChecked());
    }

    void exitWritesEightKeysWithForcedStates() {
        FormFixture fixture;
        // The file has another program's section, a comment, an oddly spelled key and no YPos. All
        // of that must survive, and with no statistics file the two stored 1s must end as 0.
        fixture.writeSettings("; other tools\r\n[MORVANE]\r\nPath=C:\\x\r\n[ZORVEL]\r\nxPos=10\r\n"
                              "MVEnhanced=1\r\nTopdeck=1\r\n");
        TMasterForm& form = fixture.create();
        // Dragged from (10, 122) to (33, 44).
        fixture.press("Backgrnd", {30, 3});
        // The pointer moves by (23, -78), and its negative y in window coordinates lies above the
        // window. The place becomes (10 + 23, 122 - 78) = (33, 44).
        QTest::mouseMove(form.windowHandle(), QPoint(30 + 23, 3 - 78));
        // The window has followed the pointer, so in window coordinates the pointer is back at the
        // point where it was pressed.
        fixture.release("Backgrnd", {30, 3});
        QCOMPARE(form.pos(), QPoint(33, 44));
        fixture.destroy();
        // Keys already there keep their line and spelling, as xPos does; the five missing ones are
        // added at the end of the section.
        QCOMPARE(fixture.settings(),
                 std::string("; other tools\r\n[MORVANE]\r\nPath=C:\\x\r\n[ZORVEL]\r\nxPos=33\r\n"
                             "MVEnhanced=0\r\nTopdeck=0\r\nYPos=44\r\nAutocollapse=0\r\n"
                             "Popuphelp=1\r\nOddsturns=0\r\nRestoregame=1\r\n"));
    }

    void restartAfterClosingWithOptionsOpenComesUpCollapsedInPlace() {
        FormFixture fixture;
        fixture.writeSettings("[ZORVEL]\r\nYPos=200\r\nXPos=150\r\n");
        fixture.create();
        fixture.click("ExpandButton");
        fixture.click("OptionButton");
        // Closing with the panel open must store the place but not the opened state.
        fixture.destroy();
        TMasterForm& again = fixture.create();
        QVERIFY(again.isCollapsed());
        QCOMPARE(again.geometry(), QRect(150, 200, 73, 55));
    }

    void statisticsInTheUsersFolderServeWhenTheProgramFolderHasNone() {
        FormFixture fixture;
        // QFile::copy makes no folders, so the target folder has to exist first.
        QDir().mkpath(fixture.path("config/quillox"));
        QFile::copy(QStringLiteral(ZORVEL_EXAMPLES "/CardStat.Dat"),
                    fixture.path("config/quillox/CardStat.Dat"));
        fixture.create();
        QVERIFY(fixture.control<QCheckBox>("MVEnhanced")->isEnabled());
        QVERIFY(fixture.control<QCheckBox>("MVEnhanced")->isChecked());
    }

    void firstExitCreatesTheFile() {
        FormFixture fixture;
        fixture.writeStatistics();
        fixture.create();
        fixture.destroy();
        // With statistics present both options are written as 1, where
        // exitWritesEightKeysWithForcedStates gets 0 without them.
        QCOMPARE(fixture.settings(),
                 FormFixture::madeHere(
                     "[ZORVEL]\nYPos=122\nXPos=265\nAutocollapse=0\n"
                     "MVEnhanced=1\nTopdeck=1\nPopuphelp=1\nOddsturns=0\nRestoregame=1\n"));
    }

    void unwritableSettingsAreReportedAtExit() {
        FormFixture fixture;
        // A folder that bears the settings file's name blocks writing without any use of
        // permission bits.
        QDir(fixture.path("")).mkdir("QUILLOX.INI");
        fixture.create();
        fixture.destroy();
#ifdef Q_OS_WIN
        // Windows knows a folder in the file's place for no file that may be replaced: the
        // user's copy takes the settings.
        QVERIFY(fixture.services.errors.empty());
        QVERIFY(QFile::exists(fixture.path("config/Quillox/QUILLOX.INI")));
        return;
#endif
        // Several keys fail to be saved, but the user gets a single report.
        QCOMPARE(fixture.services.errors.size(), size_t(1));
        QCOMPARE(QString::fromStdString(fixture.services.errors[0]),
                 "Unable to write to " + fixture.path("QUILLOX.INI") + ".");
    }
};

ZORVEL_WINDOW_TEST(CreationTest);

} // namespace zorvel::testing

#include "CreationTest.moc"
