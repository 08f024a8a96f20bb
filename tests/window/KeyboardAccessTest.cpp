// Keyboard and screen readers: the accessible tree of the window in its states, the events a
// game raises, and every key driving the same handlers as the mouse.
#include "FormFixture.h"
#include "WindowTests.h"

#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zorvel::testing {
namespace {

// The caller uses the result unchecked, so the control must exist under this object name. Qt's
// accessibility cache owns the interface, so no test deletes it.
QAccessibleInterface* described(FormFixture& fixture, const char* control) {
    return QAccessible::queryAccessibleInterface(fixture.widget(control));
}

// This is what a screen reader speaks, which may differ from what the control draws: the deck's
// label shows "deck" but is named "Deck: deck".
QString name(FormFixture& fixture, const char* control) {
    return described(fixture, control)->text(QAccessible::Name);
}

// Writing replaces an earlier deck.txt of the same fixture. The QFile closes as the function
// returns, so the whole content is on disk before the caller hands the path to the form.
std::string writeDeck(FormFixture& fixture, const QByteArray& content) {
    QFile file(fixture.path("deck.txt"));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return QFile::encodeName(fixture.path("deck.txt")).toStdString();
}

// Alpha Base (3), Beta (2), Gamma, and the HQ drawn: 6 cards left.
void loadDeck(FormFixture& fixture) {
    // The button toggles, so this expects the window still collapsed, as it is after create(); on
    // an expanded window the click would collapse it.
    fixture.click("ExpandButton");
    // The answer must be queued before the click on OpenButton, because that click asks for the
    // file. Of the seven cards in the deck, the HQ goes to the drawn list at once, which leaves 3
    // + 2 + 1 = 6 cards in three rows.
    fixture.services.dialogAnswers.push_back(
        writeDeck(fixture, "3 Alpha Base\r\n2 Beta\r\n1 Gamma\r\n1 Vanta HQ\r\n"));
    fixture.click("OpenButton");
}

// Every accessibility event raised while it lives, by kind and child.
struct EventLog {
    // The handler keeps a pointer to this object, so a log must stay where it was built and not be
    // copied or moved. Each event is reduced to values, the object's name among them, so an entry
    // stays readable after its object is gone.
    EventLog() {
        platform::watchAccessibilityEvents([this](QAccessibleEvent& event) {
            events.push_back(
                {event.type(), event.child(), event.object() ? event.object()->objectName() : ""});
        });
    }
    // An empty handler takes the place of the one that points here; without this, the next event
    // would write into a destroyed log.
    ~EventLog() { platform::watchAccessibilityEvents({}); }
    // Order and repeats don't matter: one matching event is enough. Child -2 stands for any child,
    // since Qt itself uses -1 for an event about the object as a whole.
    bool saw(QAccessible::Event type, const QString& object, int child = -2) const {
        for (const auto& event : events)
            if (event.type == type && event.object == object &&
                (child == -2 || event.child == child))
                return true;
        return false;
    }
    struct Seen {
        QAccessible::Event type;
        int child;
        QString object;
    };
    // It grows until a test clears it. The tests do so between steps, so that an event of an
    // earlier step can't satisfy a later check.
    std::vector<Seen> events;
};

} // namespace

// Each test builds a fixture of its own, so no deck, option or focus passes from one to the next.
// Most steps within a test build on the state the previous ones left, so their order matters.
class KeyboardAccessTest : public QObject {
    Q_OBJECT
private slots:
    // One window is taken through its states: collapsed, expanded with a deck, then with the
    // options open. The interfaces fetched on the way are kept and asked again later, so they must
    // answer with the present state and not with that of the moment they were fetched.
    void accessibleTreeInEachState() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QCOMPARE(window->text(QAccessible::Name), QString("Zorvel"));

        // Collapsed.
        QCOMPARE(described(fixture, "ExpandButton")->role(), QAccessible::Button);
        QCOMPARE(name(fixture, "ExpandButton"), QString("Expand"));
        QCOMPARE(name(fixture, "OpenButton"), QString("Open"));
        QCOMPARE(described(fixture, "OpenButton")->text(QAccessible::Description),
                 QString("Click here to load a deck file"));
        QVERIFY(described(fixture, "OpenButton")->state().focusable);

        // Expanded, with a deck.
        loadDeck(fixture);
        // The same button as before, now named for what its next click does.
        QCOMPARE(name(fixture, "ExpandButton"), QString("Collapse"));
        QCOMPARE(name(fixture, "ViewButton"), QString("View Drawn Cards"));
        for (const char* button : {"OptionButton", "HelpButton", "CloseButton", "ResetButton"})
            QCOMPARE(described(fixture, button)->role(), QAccessible::Button);
        QCOMPARE(name(fixture, "ResetButton"), QString("Reset All Changes"));
        QCOMPARE(name(fixture, "OptionButton"), QString("Options"));
        QAccessibleInterface* deck = described(fixture, "DeckList");
        QCOMPARE(deck->role(), QAccessible::List);
        // Four lines were in the file, but the HQ is already drawn, so three rows are left.
        QCOMPARE(deck->childCount(), 3);
        QCOMPARE(deck->child(0)->role(), QAccessible::ListItem);
        // The row's name carries the number of copies after two spaces, but only where there is
        // more than one: the single Gamma below stands bare.
        QCOMPARE(deck->child(0)->text(QAccessible::Name), QString("Alpha Base  (3)"));
        QCOMPARE(deck->child(2)->text(QAccessible::Name), QString("Gamma"));
        // The way from list to row and back must agree, or a screen reader would announce a wrong
        // position.
        QCOMPARE(deck->indexOfChild(deck->child(1)), 1);
        fixture.click("DeckList", fixture.rowPoint("DeckList", 1));
        QVERIFY(deck->child(1)->state().selected);
        QVERIFY(!deck->child(0)->state().selected);
        // The drawn list is not on show here, yet it can be asked: its one row is the HQ.
        QCOMPARE(described(fixture, "AuditList")->childCount(), 1);
        QAccessibleInterface* line = described(fixture, "CardDescript");
        QCOMPARE(line->role(), QAccessible::StatusBar);
        QVERIFY(line->state().readOnly);
        // Resting the pointer on this button puts the count of cards left into the line, which
        // gives the next checks a known text.
        fixture.move("OpenButton", {5, 5});
        QCOMPARE(line->text(QAccessible::Name), QString("Cards left in deck: 6"));
        // The end offset is exclusive: 0 to 5 gives the five letters of "Cards".
        QCOMPARE(line->textInterface()->text(0, 5), QString("Cards"));
        fixture.click("ViewButton");
        QCOMPARE(name(fixture, "ViewButton"), QString("View Cards in Deck"));

        // Options: each box named by its caption, with its state.
        fixture.click("OptionButton");
        QAccessibleInterface* autocollapse = described(fixture, "Autocollapse");
        QCOMPARE(autocollapse->role(), QAccessible::CheckBox);
        QCOMPARE(autocollapse->text(QAccessible::Name),
                 QString("Autocollapse if mouse clicks elsewhere"));
        // No settings were written for this fixture, so these are the defaults: autocollapse off,
        // pop-up help on.
        QVERIFY(!autocollapse->state().checked);
        QCOMPARE(name(fixture, "PopupHelp"), QString("Enable pop-up help"));
        QVERIFY(described(fixture, "PopupHelp")->state().checked);
        // Without the statistics file the enhanced mode cannot be switched on.
        QCOMPARE(name(fixture, "MVEnhanced"), QString("Morvane enhanced mode"));
        QVERIFY(described(fixture, "MVEnhanced")->state().disabled);
    }

    // The view button names what a click shows: from the glance, the deck list. The deck's name
    // stands above the lists and is heard with them.
    void viewButtonAndDeckNameSayWhatTheyShow() {
        FormFixture fixture;
        fixture.create();
        QCOMPARE(name(fixture, "DeckNameLabel"), QString("No deck loaded"));
        loadDeck(fixture);
        // The second "deck" is the file's name, deck.txt, without its ending. The label draws that
        // name alone; the word before it is only for screen readers.
        QCOMPARE(name(fixture, "DeckNameLabel"), QString("Deck: deck"));
        QCOMPARE(fixture.control<QLabel>("DeckNameLabel")->text(), QString("deck"));
        // The list carries the deck's name as its description, so someone who goes straight to the
        // list hears it without visiting the label.
        QCOMPARE(described(fixture, "DeckList")->text(QAccessible::Description),
                 QString("Deck: deck"));
        QCOMPARE(name(fixture, "ViewButton"), QString("View Drawn Cards"));
        // Ctrl+G puts the glance in the place of the lists. The button's next click then leads to
        // the deck list, so its name and its picture must both change.
        fixture.key(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(name(fixture, "ViewButton"), QString("View Cards in Deck"));
        QCOMPARE(fixture.picture("ViewButton"), QString("B_ViewDeck"));
        fixture.click("ViewButton");
        QVERIFY(fixture.widget("DeckList")->isVisible());
        QCOMPARE(name(fixture, "ViewButton"), QString("View Drawn Cards"));
        QCOMPARE(fixture.picture("ViewButton"), QString("B_ViewDraw"));
    }

    // A screen reader presses a button through its action interface, without mouse or key. The
    // press must reach the same handler as a click: the window expands and the picture changes
    // with it.
    void pressActionPressesTheButton() {
        FormFixture fixture;
        fixture.create();
        QAccessibleActionInterface* actions = described(fixture, "ExpandButton")->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!fixture.form().isCollapsed());
        QCOMPARE(fixture.picture("ExpandButton"), QString("B_Reduce"));
    }

    void gameRaisesEventsForScreenReaders() {
        FormFixture fixture;
        fixture.create();
        loadDeck(fixture);
        // Made after the deck is loaded, so the events of loading are not in it. Declared after
        // the fixture, it is also destroyed first and stops listening before the window goes.
        EventLog log;
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 2)); // the last Gamma
        QVERIFY(log.saw(QAccessible::ObjectDestroyed, "DeckList", 2));
        QVERIFY(log.saw(QAccessible::ObjectCreated, "AuditList", 1));
        QVERIFY(log.saw(QAccessible::Selection, "DeckList"));
        log.events.clear();
        // Two of the three copies remain, so the row stays and only its name changes. Drawing the
        // single Gamma above had to remove the row instead.
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
        QVERIFY(log.saw(QAccessible::NameChanged, "DeckList", 0)); // Alpha Base  (2)
        QVERIFY(log.saw(QAccessible::TextUpdated, "CardDescript"));
        log.events.clear();
        // The drawn list must be on show before its rows can be double-clicked.
        fixture.click("ViewButton");
        fixture.doubleClick("AuditList", fixture.rowPoint("AuditList", 1));
        QVERIFY(log.saw(QAccessible::ObjectDestroyed, "AuditList", 1));
        log.events.clear();
        // A reset refills both lists, and each is announced as one changed model, not row by row.
        fixture.click("ResetButton");
        QVERIFY(log.saw(QAccessible::TableModelChanged, "DeckList"));
        QVERIFY(log.saw(QAccessible::TableModelChanged, "AuditList"));
        log.events.clear();
        fixture.move("ViewButton", {5, 5});
        fixture.click("ViewButton");
        fixture.move("DeckList", fixture.rowPoint("DeckList", 0));
        QVERIFY(log.saw(QAccessible::TextUpdated, "CardDescript"));
    }

    void tabReachesEveryControlInOrder() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        fixture.click("OptionButton");
        fixture.key(Qt::Key_Shift); // activates the window; its first opening focused the deck list
        QStringList order{QApplication::focusWidget()->objectName()};
        // There are 13 stops, so 13 steps name each once and end on the deck list again, which
        // proves the round closes. A new control that takes the focus needs both its name in the
        // list below and one more step. MVEnhanced is absent because it is disabled without the
        // statistics file.
        for (int step = 0; step < 13; ++step) {
            fixture.key(Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        // The drawn list is hidden, and so is the top-deck box without statistics.
        QCOMPARE(order, (QStringList{"DeckList", "ViewButton", "ResetButton", "Autocollapse",
                                     "CardDescript", "PopupHelp", "OddsTurns", "RestoreGame",
                                     "OpenButton", "ExpandButton", "OptionButton", "HelpButton",
                                     "CloseButton", "DeckList"}));
        // One step back from the first stop must wrap round to the last.
        fixture.key(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("CloseButton"));
    }

    // With the options panel closed, Tab and Shift+Tab go round the expanded window's own
    // controls: none of the panel's boxes takes the focus, so Space switches no option unseen,
    // and a screen reader finds them hidden. Opened, the panel's boxes join the round.
    void tabLeavesTheClosedPanelAlone() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        loadDeck(fixture);
        QStringList reached;
        // Even with the panel open the round has only 13 stops, so 16 steps go right round in
        // either direction.
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab})
            for (int step = 0; step < 16; ++step) {
                fixture.key(key);
                reached << QApplication::focusWidget()->objectName();
            }
        // Had a key collapsed the window or opened the panel on the way, the names gathered would
        // belong to another state.
        QVERIFY(!form.isCollapsed() && !form.optionsShown());
        // This shows that the focus did move; without it, the checks that the boxes were not
        // reached would pass even if Tab did nothing.
        QVERIFY(reached.contains("ResetButton") && reached.contains("OptionButton"));
        for (const char* box :
             {"Autocollapse", "MVEnhanced", "TopDeck", "PopupHelp", "OddsTurns", "RestoreGame"}) {
            QVERIFY2(!reached.contains(box), box);
            QVERIFY2(described(fixture, box)->state().invisible, box);
        }

        fixture.click("OptionButton");
        reached.clear();
        for (int step = 0; step < 16; ++step) {
            fixture.key(Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QVERIFY(reached.contains("Autocollapse") && reached.contains("RestoreGame"));
        QVERIFY(!described(fixture, "Autocollapse")->state().invisible);
        // A box that has the focus when the panel closes hands it to the button that opens it.
        fixture.widget("RestoreGame")->setFocus(Qt::TabFocusReason);
        // A click gives a picture button no focus, so the focus found on OptionButton next comes
        // from the closing panel handing it over.
        fixture.click("OptionButton");
        QCOMPARE(QApplication::focusWidget(), fixture.widget("OptionButton"));
        // The focus handed over is of use at once: Space opens the panel again.
        fixture.key(Qt::Key_Space);
        QVERIFY(form.optionsShown());
    }

    // Each key is tried on a button of its own: Space expands the window, then Return opens the
    // options that need it expanded.
    void spaceAndEnterPressAFocusedButton() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        fixture.widget("ExpandButton")->setFocus(Qt::TabFocusReason);
        fixture.key(Qt::Key_Space);
        QVERIFY(!form.isCollapsed());
        QCOMPARE(fixture.picture("ExpandButton"), QString("B_Reduce"));
        fixture.widget("OptionButton")->setFocus(Qt::TabFocusReason);
        fixture.key(Qt::Key_Return);
        QVERIFY(form.optionsShown());
    }

    void listKeysMoveSelectDrawAndCopy() {
        FormFixture fixture;
        fixture.create();
        loadDeck(fixture);
        // A reference to the game's own list, so each check below sees the rows and the selection
        // as the last key left them.
        const RowList& deck = fixture.form().game().deck().DeckList;
        fixture.widget("DeckList")->setFocus(Qt::TabFocusReason);
        // With nothing selected yet, Down takes the first row and doesn't skip to the second.
        fixture.key(Qt::Key_Down);
        QCOMPARE(deck.selected(), 0);
        QCOMPARE(fixture.cardDescript(), QString("Chance next turn: 50%")); // 3 of 6
        QVERIFY(fixture.control<QAction>("PopUpCopy")->isEnabled());
        fixture.key(Qt::Key_End);
        QCOMPARE(deck.selected(), 2);
        fixture.key(Qt::Key_Home);
        QCOMPARE(deck.selected(), 0);
        // Three rows are less than a page, so the page keys stop at the last and first row.
        fixture.key(Qt::Key_PageDown);
        QCOMPARE(deck.selected(), 2);
        fixture.key(Qt::Key_PageUp);
        QCOMPARE(deck.selected(), 0);
        // Up on the first row stays there and doesn't wrap to the end.
        fixture.key(Qt::Key_Up);
        QCOMPARE(deck.selected(), 0);
        // A letter goes to the row that begins with it, here Beta in row 1.
        fixture.key(Qt::Key_B);
        QCOMPARE(deck.selected(), 1);
        QCOMPARE(fixture.cardDescript(), QString("Chance next turn: 33%")); // 2 of 6
        fixture.key(Qt::Key_C, Qt::ControlModifier);
        // The copy is the bare card name, without the "  (2)" its row shows.
        QCOMPARE(fixture.services.clipboard, std::optional<std::string>("Beta"));
        // Return draws one copy of the selected card: 6 - 1 = 5 cards are left, and with a single
        // Beta remaining its row loses the number.
        fixture.key(Qt::Key_Return);
        QCOMPARE(fixture.form().game().deck().CardsLeft, 5);
        QCOMPARE(deck.text(1), std::string("Beta"));
        QCOMPARE(fixture.cardDescript(), QString("Chance next turn: 20%")); // 1 of 5

        // The drawn list the same way: Enter returns the selected copy.
        fixture.click("ViewButton");
        fixture.widget("AuditList")->setFocus(Qt::TabFocusReason);
        // The drawn list now holds the HQ and the Beta just drawn, so End selects the Beta.
        // Returning it brings the deck back to 6 and leaves the HQ as the one row.
        fixture.key(Qt::Key_End);
        fixture.key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(fixture.form().game().deck().CardsLeft, 6);
        QCOMPARE(fixture.form().game().deck().AuditList.count(), 1);
    }

    void menuKeyAndShiftF10OpenThePopUpMenu() {
        FormFixture fixture;
        fixture.create();
        loadDeck(fixture);
        fixture.widget("DeckList")->setFocus(Qt::TabFocusReason);
        fixture.key(Qt::Key_Down);
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers{}},
              std::pair{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
            // New for each key, so each of the two must open the menu by itself.
            bool opened = false;
            // Chooses "Copy" once the menu is up; the key's own wait may come first.
            std::function<void()> chooseCopy = [&] {
                auto* menu = fixture.control<QMenu>("CardListMenu");
                if (!menu->isVisible()) {
                    // It looks again every 10 ms until the menu is visible. It and the flag are
                    // captured by reference, so the wait at the end of the loop's body has to keep
                    // them alive meanwhile.
                    QTimer::singleShot(10, chooseCopy);
                    return;
                }
                opened = true;
                fixture.control<QAction>("PopUpCopy")->trigger();
                // Closed here so that the second key starts without a menu on the screen.
                menu->close();
            };
            // Queued before the key is sent, so that it still runs if the key's handling lasts as
            // long as the menu is open.
            QTimer::singleShot(0, chooseCopy);
            fixture.key(key, modifiers);
            QTRY_VERIFY(opened);
        }
        QCOMPARE(fixture.services.clipboard, std::optional<std::string>("Alpha Base"));
    }

    // Collapsed by the keyboard, the window hands the keys of the deck list it hides to the
    // button that opens it again, and keeps them there when a command moves the focus into the
    // lists (the glance shown and left): they draw nothing unseen. A button it shows keeps them.
    void theCollapsedWindowKeepsNoFocusItHides() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        loadDeck(fixture);
        const int left = form.game().deck().CardsLeft;
        fixture.key(Qt::Key_Escape);
        QVERIFY(form.isCollapsed());
        QCOMPARE(QApplication::focusWidget(), fixture.widget("ExpandButton"));
        // The first pass shows the glance and the second leaves it; both would move the focus into
        // a part the collapsed window hides.
        for (int glance = 0; glance < 2; ++glance) {
            fixture.key(Qt::Key_G, Qt::ControlModifier);
            QCOMPARE(QApplication::focusWidget(), fixture.widget("ExpandButton"));
        }
        // In the hidden deck list these two keys would select a row and draw a card. On the
        // button, Return expands the window instead, and the count of cards is unchanged.
        fixture.key(Qt::Key_Down);
        fixture.key(Qt::Key_Return);
        QVERIFY(!form.isCollapsed());
        QCOMPARE(form.game().deck().CardsLeft, left);
        // CloseButton is also on show in the collapsed window, so collapsing has no reason to take
        // the focus from it.
        fixture.widget("CloseButton")->setFocus(Qt::TabFocusReason);
        fixture.key(Qt::Key_Escape);
        QVERIFY(form.isCollapsed());
        QCOMPARE(QApplication::focusWidget(), fixture.widget("CloseButton"));
    }

    void windowKeys() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        fixture.key(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(fixture.services.dialogFolders.size(), size_t(1));
        fixture.key(Qt::Key_F1);
        QCOMPARE(fixture.services.helpRequests.size(), size_t(2));
        fixture.click("ExpandButton");
        fixture.key(Qt::Key_Escape);
        QVERIFY(form.isCollapsed());
        fixture.key(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form.isVisible());
        // The form is destroyed before the settings are read, so the check sees what a finished
        // session leaves behind. No option was touched: the 1 is the default.
        fixture.destroy();
        QVERIFY(fixture.settings().find("Popuphelp=1") != std::string::npos);
    }

    // As on a native button, the focus shows once the keyboard has moved it: the focus that
    // an activation gives the collapsed window's first button draws nothing over the skin.
    void focusMarkOnlyWithKeyboardFocus() {
        FormFixture fixture;
        fixture.create();
        auto* open = fixture.widget("OpenButton");
        // Taken before the window has had any key, as the measure for the pictures below.
        const QImage plain = open->grab().toImage();
        // Shift moves no focus by itself but activates the window, which gives its first button
        // the focus. That focus must leave the picture as it was.
        fixture.key(Qt::Key_Shift);
        QVERIFY(open->hasFocus());
        QCOMPARE(open->grab().toImage(), plain);
        fixture.key(Qt::Key_Tab);
        QVERIFY(!open->hasFocus());
        // Leaving with Tab and returning with Shift+Tab makes the same focus one that the keyboard
        // moved, and only then may the picture differ.
        fixture.key(Qt::Key_Backtab);
        QVERIFY(open->hasFocus());
        QVERIFY(open->grab().toImage() != plain);
        fixture.key(Qt::Key_Tab);
        QCOMPARE(open->grab().toImage(), plain);
        // A click never gives a picture button the focus.
        fixture.click("OpenButton");
        QVERIFY(!open->hasFocus());
    }
};

ZORVEL_WINDOW_TEST(KeyboardAccessTest);

} // namespace zorvel::testing

#include "KeyboardAccessTest.moc"
