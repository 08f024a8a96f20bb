// The opponent and who went first through the window's keys and menu: the editor over the
// information line, its completion, and what a screen reader hears of them.
#include "FormFixture.h"
#include "WindowTests.h"

#include "app/OpponentEditor.h"
#include "platform/InformationLine.h"
#include "record/GameRecord.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <utility>

namespace zorvel::testing {
namespace {

const QByteArray RoundDeck = "4 Ember Drake\r\n2 Quartz Sentinel\r\n1 Vanta Prime HQ\r\n"
                             "1 Ghost Protocol\r\n3 Courier Drone\r\n";

// Typed as a player types: a key at a time, to the window.
void type(FormFixture& fixture, const QString& text) {
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        const bool ascii = upper.unicode() >= 0x20 && upper.unicode() < 0x7F;
        QTest::sendKeyEvent(QTest::Click, fixture.form().windowHandle(),
                            ascii ? Qt::Key(upper.unicode()) : Qt::Key_unknown, QString(c),
                            c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

// The window open with the round deck in play.
TMasterForm& playing(FormFixture& fixture) {
    TMasterForm& form = fixture.create();
    fixture.click("ExpandButton");
    fixture.openDeckList("Round Deck.txt", RoundDeck);
    return form;
}

void openEditor(FormFixture& fixture) {
    fixture.key(Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
}

// The editor opened again, the kinds read for this opening in before the keys, the name it
// shows taken away.
void openEmptied(FormFixture& fixture) {
    openEditor(fixture);
    fixture.form().game().recordWork().settle();
    QCoreApplication::processEvents();
    fixture.key(Qt::Key_Backspace);
}

QString spoken(FormFixture& fixture) {
    return fixture.control<platform::InformationLine>("CardDescript")->spokenLine();
}

class OpponentTest : public QObject {
    Q_OBJECT

private slots:
    // Ctrl+Alt+O opens the editor over the line with the game's name; Return keeps what was
    // typed, Escape leaves the name as it was; the result names the opponent, and the next game
    // starts with none.
    void theEditorKeepsOnReturnAndLeavesOnEscape() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        fixture.click("ExpandButton");
        QVERIFY(!fixture.control<QAction>("PopUpOpponent")->isEnabled());
        fixture.openDeckList("Round Deck.txt", RoundDeck);
        QVERIFY(fixture.control<QAction>("PopUpOpponent")->isEnabled());

        openEditor(fixture);
        auto* editor = fixture.control<OpponentEditor>("OpponentEditor");
        QVERIFY(editor && editor->isVisible() && editor->hasFocus());
        QCOMPARE(editor->geometry(), fixture.widget("CardDescript")->geometry());
        type(fixture, "Swarm \u00C9lite");
        fixture.key(Qt::Key_Return);
        QVERIFY(!editor->isVisible());
        QCOMPARE(form.game().opponent(), std::string("Swarm \xC9lite"));
        QVERIFY(fixture.widget("DeckList")->hasFocus());
        QCOMPARE(spoken(fixture), QString("Opponent: Swarm \u00C9lite"));

        openEditor(fixture);
        QCOMPARE(editor->text(), QString("Swarm \u00C9lite"));
        QCOMPARE(editor->selectedText(), editor->text());
        type(fixture, "Ravens");
        fixture.key(Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QCOMPARE(form.game().opponent(), std::string("Swarm \xC9lite"));
        QVERIFY2(!form.isCollapsed(), "Escape was the editor's, not the window's");

        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(spoken(fixture),
                 QString("Game recorded: won against Swarm \u00C9lite (this deck: 1 won of 1)"));
        QCOMPARE(form.game().opponent(), std::string());
        openEditor(fixture);
        QCOMPARE(editor->text(), QString());
    }

    // The editor blocks nothing: a double click draws while it is open, and what was typed
    // waits; another command of the game takes what was typed for the game it ends.
    void theListsDrawWhileTheEditorIsOpen() {
        FormFixture fixture;
        TMasterForm& form = playing(fixture);
        openEditor(fixture);
        auto* editor = fixture.control<OpponentEditor>("OpponentEditor");
        type(fixture, "Tide");
        const int left = form.game().deck().CardsLeft;
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
        QCOMPARE(form.game().deck().CardsLeft, left - 1);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QString("Tide"));
        QCOMPARE(form.game().opponent(), std::string());

        // Back in the editor with its text; the result keeps it.
        openEditor(fixture);
        QVERIFY(editor->hasFocus());
        type(fixture, " Lords");
        fixture.key(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!editor->isVisible());
        QCOMPARE(spoken(fixture),
                 QString("Game recorded: lost against Tide Lords (this deck: 0 won of 1)"));
    }

    // Undo and redo act on the player's last step, a draw, with a name waiting in the editor:
    // the name waits on, not kept as a step of its own that undo would take back first.
    void undoAndRedoLeaveTheNameWaiting() {
        FormFixture fixture;
        TMasterForm& form = playing(fixture);
        const int left = form.game().deck().CardsLeft;
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
        openEditor(fixture);
        type(fixture, "Swarm");
        fixture.click("DeckList", fixture.rowPoint("DeckList", 1));
        QVERIFY(fixture.widget("DeckList")->hasFocus());
        fixture.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.game().deck().CardsLeft, left);
        fixture.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(form.game().deck().CardsLeft, left - 1);
        auto* editor = fixture.control<OpponentEditor>("OpponentEditor");
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QString("Swarm"));
        QCOMPARE(form.game().opponent(), std::string());
        // The next command of the game keeps it as a step before its own.
        fixture.key(Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!editor->isVisible());
        fixture.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.game().wentFirst(), WentFirst::NotSaid);
        QCOMPARE(form.game().opponent(), std::string("Swarm"));
        fixture.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.game().opponent(), std::string());
        QCOMPARE(form.game().deck().CardsLeft, left - 1);
    }

    // A name waiting in the editor as the program closes is the game's, kept for the next start.
    void aNameWaitingIsKeptAtTheExit() {
        FormFixture fixture;
        playing(fixture);
        openEditor(fixture);
        type(fixture, "Tide Lords");
        fixture.key(Qt::Key_Q, Qt::ControlModifier);
        fixture.destroy();
        TMasterForm& again = fixture.create();
        QCOMPARE(again.game().opponent(), std::string("Tide Lords"));
    }

    // Blanks around a name are no part of it: a kind named before keeps its one spelling.
    void blanksAroundANameAreLeft() {
        FormFixture fixture;
        TMasterForm& form = playing(fixture);
        openEditor(fixture);
        type(fixture, "Swarm");
        fixture.key(Qt::Key_Return);
        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        for (const auto& [typedName, kept] :
             {std::pair{" swarm  ", "Swarm"}, std::pair{"  Tide Lords ", "Tide Lords"}}) {
            openEditor(fixture);
            form.game().recordWork().settle();
            QCoreApplication::processEvents();
            type(fixture, typedName);
            fixture.key(Qt::Key_Return);
            QCOMPARE(form.game().opponent(), std::string(kept));
        }
    }

    // A name longer than the line is cut with an ellipsis; a screen reader hears it whole.
    void aLongNameIsCutWithAnEllipsis() {
        FormFixture fixture;
        playing(fixture);
        openEditor(fixture);
        const QString name = QString("Ravens of the Long Night ").repeated(4).trimmed();
        type(fixture, name);
        fixture.key(Qt::Key_Return);
        const QString shown = fixture.control<platform::InformationLine>("CardDescript")->text();
        QVERIFY2(shown.startsWith("Opponent: Ravens") && shown.endsWith(QChar(0x2026)),
                 qPrintable(shown));
        QCOMPARE(spoken(fixture), "Opponent: " + name);
    }

    // Return and Escape hand the keys straight back to the lists, through no other control.
    void theKeysGoStraightBackToTheLists() {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            FormFixture fixture;
            playing(fixture);
            openEditor(fixture);
            type(fixture, "Swarm");
            QStringList focused;
            const QMetaObject::Connection watch =
                QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
                    focused << (now ? now->objectName() : QString());
                });
            fixture.key(key);
            QObject::disconnect(watch);
            QCOMPARE(focused, QStringList{"DeckList"});
        }
    }

    // A letter that a keyboard's AltGr types, reported as Ctrl+Alt, is typed, not a command.
    void aLetterTypedWithAltGrIsTyped() {
        FormFixture fixture;
        TMasterForm& form = playing(fixture);
        openEditor(fixture);
        // On a Polish keyboard, AltGr+O types o with an acute, AltGr+L an l with a stroke.
        QTest::sendKeyEvent(QTest::Click, form.windowHandle(), Qt::Key_O, QString("\u00F3"),
                            Qt::ControlModifier | Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Click, form.windowHandle(), Qt::Key_L, QString("\u0142"),
                            Qt::ControlModifier | Qt::AltModifier);
        auto* editor = fixture.control<OpponentEditor>("OpponentEditor");
        QVERIFY(editor->isVisible());
        QVERIFY(fixture.services.messages.empty());
        QCOMPARE(int(record::GameRecord(record::GameRecord::userDatabase()).gameCount()), 0);
        // The second is no letter of the game's code page: the editor refuses it as it shows.
        QCOMPARE(editor->text(), QString("\u00F3"));
    }

    // The kinds named before complete the name as it is typed, the latest first, in their own
    // spelling; Down lists them, filtered by what was typed, or all of them; the list gives way
    // to the pointer going to the lists, and takes no draw.
    void theKindsNamedBeforeComplete() {
        FormFixture fixture;
        TMasterForm& form = playing(fixture);
        for (const QString& kind : {QString("Swarm"), QString("Ravens"), QString("Sworn Guard")}) {
            openEditor(fixture);
            type(fixture, kind);
            fixture.key(Qt::Key_Return);
            fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        }
        openEditor(fixture);
        auto* editor = fixture.control<OpponentEditor>("OpponentEditor");
        QCompleter* completer = editor->completer();
        QTRY_COMPARE(completer->model()->rowCount(), 3);
        type(fixture, "sw");
        QCOMPARE(editor->text(), QString("sworn Guard"));
        QCOMPARE(editor->selectedText(), QString("orn Guard"));
        QVERIFY2(!QApplication::activePopupWidget(), "no list takes the next click unasked");
        fixture.key(Qt::Key_Return);
        QCOMPARE(form.game().opponent(), std::string("Sworn Guard"));

        // Down: the kinds holding what was typed; the second of them chosen.
        openEmptied(fixture);
        type(fixture, "w");
        QCOMPARE(editor->text(), QString("w"));
        fixture.key(Qt::Key_Down);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(completer->completionModel()->rowCount(), 2);
        fixture.key(Qt::Key_Down);
        fixture.key(Qt::Key_Down);
        fixture.key(Qt::Key_Return);
        QCOMPARE(form.game().opponent(), std::string("Swarm"));
        // Typed while it shows, a letter filters the list.
        openEmptied(fixture);
        type(fixture, "r");
        QCOMPARE(editor->selectedText(), QString("avens"));
        fixture.key(Qt::Key_Down);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(completer->completionModel()->rowCount(), 3);
        type(fixture, "m");
        QTRY_COMPARE(completer->completionModel()->rowCount(), 1);
        // Escape closes the list, then leaves the editor; the window stays open.
        fixture.key(Qt::Key_Escape);
        QVERIFY(editor->isVisible());
        fixture.key(Qt::Key_Escape);
        QVERIFY(!editor->isVisible() && !form.isCollapsed());
        QCOMPARE(form.game().opponent(), std::string("Swarm"));

        // None typed, Down lists them all; the pointer on its way to the lists closes the list,
        // and the double click draws.
        openEmptied(fixture);
        fixture.key(Qt::Key_Down);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(completer->completionModel()->rowCount(), 3);
        const int left = form.game().deck().CardsLeft;
        fixture.move("DeckList", fixture.rowPoint("DeckList", 0));
        QVERIFY(!QApplication::activePopupWidget());
        fixture.doubleClick("DeckList", fixture.rowPoint("DeckList", 0));
        QCOMPARE(form.game().deck().CardsLeft, left - 1);
        QVERIFY(editor->isVisible());
        // Back in the line, it completes as it is typed again.
        openEditor(fixture);
        type(fixture, "rav");
        QTRY_COMPARE(editor->text(), QString("ravens"));
        fixture.key(Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QCOMPARE(form.game().opponent(), std::string("Swarm"));
    }

    // Ctrl+Alt+F and Ctrl+Alt+S say who went first, the menu checks the game's, and undo
    // takes each back.
    void whoWentFirstByKeysAndMenu() {
        FormFixture fixture;
        TMasterForm& form = playing(fixture);
        auto* iDid = fixture.control<QAction>("PopUpIWentFirst");
        auto* opponent = fixture.control<QAction>("PopUpOpponentWentFirst");
        auto* notSaid = fixture.control<QAction>("PopUpWentFirstNotSaid");
        QVERIFY(notSaid->isChecked() && !iDid->isChecked() && !opponent->isChecked());
        fixture.key(Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(form.game().wentFirst(), WentFirst::Player);
        QCOMPARE(spoken(fixture), QString("Who went first: I did"));
        QVERIFY(iDid->isChecked() && !notSaid->isChecked());
        fixture.key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(form.game().wentFirst(), WentFirst::Opponent);
        QVERIFY(opponent->isChecked() && !iDid->isChecked());
        notSaid->trigger();
        QCOMPARE(form.game().wentFirst(), WentFirst::NotSaid);
        QVERIFY(notSaid->isChecked());
        fixture.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.game().wentFirst(), WentFirst::Opponent);
        QVERIFY(opponent->isChecked());
        fixture.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY2(notSaid->isChecked(), "the next game starts with neither");
    }

    // What a screen reader hears: the editor as an editable text named for what it takes, the
    // commands by their names and keys.
    void aScreenReaderHearsTheEditorAndTheCommands() {
        FormFixture fixture;
        playing(fixture);
        openEditor(fixture);
        QAccessibleInterface* editor =
            QAccessible::queryAccessibleInterface(fixture.widget("OpponentEditor"));
        QCOMPARE(editor->role(), QAccessible::EditableText);
        QCOMPARE(editor->text(QAccessible::Name), QString("Opponent's deck"));
        QVERIFY(editor->state().focused);
        QVERIFY(editor->text(QAccessible::Description).contains("Escape"));

        auto* menu = fixture.control<QMenu>("CardListMenu");
        QStringList items;
        for (QAction* action : menu->actions())
            items << action->text();
        QVERIFY(items.indexOf("Opponent...") == items.indexOf("Game lost") + 1);
        QVERIFY(items.indexOf("Who went first") == items.indexOf("Opponent...") + 1);
        QCOMPARE(fixture.control<QAction>("PopUpOpponent")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
        QStringList sides;
        for (QAction* action : fixture.control<QMenu>("WentFirstMenu")->actions())
            sides << action->text() + " " + action->shortcut().toString();
        QCOMPARE(sides, QStringList({"I did Ctrl+Alt+F", "My opponent Ctrl+Alt+S", "Not said "}));
    }
};

} // namespace

ZORVEL_WINDOW_TEST(OpponentTest);

} // namespace zorvel::testing

#include "OpponentTest.moc"
