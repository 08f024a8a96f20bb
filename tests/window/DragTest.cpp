// Dragging the frameless window by its background, the cards-left line on pointer moves, and
// the collapse when another application becomes active.
#include "FormFixture.h"
#include "WindowTests.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

namespace zorvel::testing {
namespace {

// The pointer at a screen position, as the window receives it.
void pointerTo(FormFixture& fixture, QPoint screen) {
    // QTest::mouseMove takes a point inside the window, so the window's place is subtracted at
    // each call. After a drag has moved the window by (40, 25), the same screen point gives a
    // local point that is smaller by (40, 25).
    QTest::mouseMove(fixture.form().windowHandle(), screen - fixture.form().pos());
}

QSize screenSize() {
    return QGuiApplication::primaryScreen()->geometry().size();
}

// The state names build on each other: "options" needs both clicks, the expand click first. A new
// window counts as "collapsed", so that state needs no click.
void reachState(FormFixture& fixture, const QString& state) {
    if (state != "collapsed")
        fixture.click("ExpandButton");
    if (state == "options")
        fixture.click("OptionButton");
}

} // namespace

// Qt Test finds the private slots through the meta-object, which comes from the moc file included
// at the end. A slot ending in _data fills the table for the test of the same name, and that test
// runs once for each row. Each run builds its own fixture, so no window passes from one row to the
// next.
class DragTest : public QObject {
    Q_OBJECT
private slots:
    // However a drag's release goes missing, the drag ends before it can carry the window.
    void dragEndsWithoutItsRelease_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a move with no button held") << "move without button";
        QTest::newRow("another application becomes active") << "deactivation";
    }
    void dragEndsWithoutItsRelease() {
        QFETCH(QString, how);
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        const QPoint grab(30, 3);
        fixture.press("Backgrnd", grab);
        // Taken after the press and before any move, so the later checks compare with the place
        // where the drag began.
        const QPoint start = form.pos();
        if (how == "deactivation") {
            emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        } else {
            // Built by hand because the event must report no button held although the press was
            // never released. It lies (9, 9) from the grab point, so a drag that still followed it
            // would visibly shift the window.
            QMouseEvent free(QEvent::MouseMove, QPointF(grab + QPoint(9, 9)),
                             QPointF(start + grab + QPoint(9, 9)), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(fixture.widget("Backgrnd"), &free);
        }
        QCOMPARE(form.pos(), start);
        // The first check shows only that the ending event itself moved nothing. This further move
        // shows that the drag is over: a live one would put the window at start + (40, 25).
        pointerTo(fixture, start + grab + QPoint(40, 25));
        QCOMPARE(form.pos(), start);
    }

    void movesOverOtherControlsNeverCarryTheWindow() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        fixture.press("Backgrnd", {30, 3});
        const QPoint start = form.pos();
        // A move that reaches the Open button with its own coordinates, button still held.
        QMouseEvent over(QEvent::MouseMove, QPointF(5, 5), QPointF(form.mapToGlobal(QPoint(8, 32))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // Sent straight to the button, because a move through the window would go to the pressed
        // background. Taken as background coordinates, its local point (5, 5) lies (-25, 2) from
        // the grab point (30, 3), and the window would jump by that much.
        QApplication::sendEvent(fixture.widget("OpenButton"), &over);
        QCOMPARE(form.pos(), start);
        fixture.release("Backgrnd", {30, 3});
    }

    void secondPressOfADoubleClickStartsADrag() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        const QPoint grab(30, 3);
        // A complete click, release included, so the drag checked below can come only from the
        // second press.
        fixture.click("Backgrnd", grab);
        fixture.press("Backgrnd", grab); // arrives as a double click
        const QPoint start = form.pos();
        pointerTo(fixture, start + grab + QPoint(40, 25));
        QCOMPARE(form.pos(), start + QPoint(40, 25));
        // The window has followed the pointer, so this screen point maps back to the grab point
        // (30, 3) inside it.
        fixture.release("Backgrnd", form.mapFromGlobal(start + grab + QPoint(40, 25)));
    }

    void pressedPointStaysUnderThePointer_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("button");
        // The button travels through the table as an int, and the test casts it back to
        // Qt::MouseButton.
        QTest::newRow("collapsed, left") << "collapsed" << int(Qt::LeftButton);
        QTest::newRow("expanded, right") << "expanded" << int(Qt::RightButton);
        QTest::newRow("options, middle") << "options" << int(Qt::MiddleButton);
    }
    void pressedPointStaysUnderThePointer() {
        QFETCH(QString, state);
        QFETCH(int, button);
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        reachState(fixture, state);
        const QPoint grab(30, 3); // the title bar, over the background
        fixture.press("Backgrnd", grab, Qt::MouseButton(button));
        const QPoint start = form.pos();
        pointerTo(fixture, start + grab + QPoint(40, 25));
        QCOMPARE(form.pos(), start + QPoint(40, 25));
        // Both targets are measured from start, not from the window's present place. The pointer
        // goes from offset (40, 25) to (-15, 60), a step of (-55, 35), and the window must land at
        // the total offset without adding the first one.
        pointerTo(fixture, start + grab + QPoint(-15, 60));
        QCOMPARE(form.pos(), start + QPoint(-15, 60));
        fixture.release("Backgrnd", form.mapFromGlobal(start + grab + QPoint(-15, 60)),
                        Qt::MouseButton(button));
        // Back to the point of the press: a drag still alive would return the window to start, so
        // the next check would fail.
        pointerTo(fixture, start + grab);
        QCOMPARE(form.pos(), start + QPoint(-15, 60)); // the drag ended with the release
    }

    void clampKeepsTheTopLeftCornerOnScreen_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("place");
        const QSize screen = screenSize();
        // 73 by 55 is the size of the collapsed window, and the same corner limits every state. On
        // a 1920 by 1080 screen it is (1847, 1025).
        const QPoint corner(screen.width() - 73, screen.height() - 55);
        for (const char* state : {"collapsed", "expanded", "options"}) {
            QTest::addRow("%s past the left and top", state)
                << state << QPoint(-400, -300) << QPoint(0, 0);
            QTest::addRow("%s past the right and bottom", state)
                << state << QPoint(5000, 4000) << corner;
            // Only x is clamped here. The grab point is 3 below the window's top, so a pointer at
            // y 130 puts the top at 127. The far pointer x of 5000 must stay beyond the corner
            // even after the grab's 30 is taken off.
            QTest::addRow("%s past the right only", state)
                << state << QPoint(5000, 130) << QPoint(corner.x(), 127);
        }
    }
    void clampKeepsTheTopLeftCornerOnScreen() {
        QFETCH(QString, state);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, place);
        FormFixture fixture;
        fixture.writeSettings("[ZORVEL]\nYPos=100\nxPos=100\n");
        TMasterForm& form = fixture.create();
        reachState(fixture, state);
        fixture.press("Backgrnd", {30, 3});
        pointerTo(fixture, pointer);
        QCOMPARE(form.pos(), place);
        // With its left edge 73 short of the screen's right edge, a window 223 wide hangs 150 past
        // it. Rows clamped to x 0 do not reach that edge.
        if (state != "collapsed" && place.x() > 0) // the expanded window hangs past the edge
            QCOMPARE(form.x() + form.width() - screenSize().width(), form.width() - 73);
    }

    void pressOnAnyOtherControlNeverDrags_data() {
        QTest::addColumn<QString>("control");
        for (const char* control :
             {"ExpandButton", "DeckList", "CardDescript", "AutoCollapseLabel", "PopupHelp"})
            QTest::newRow(control) << control;
    }
    void pressOnAnyOtherControlNeverDrags() {
        QFETCH(QString, control);
        FormFixture fixture;
        fixture.writeStatistics();
        TMasterForm& form = fixture.create();
        reachState(fixture, "options");
        const QPoint start = form.pos();
        // Holds the Latin-1 bytes for as long as the fixture calls use them as a C string.
        const QByteArray name = control.toLatin1();
        fixture.press(name, {3, 3});
        // The press point is mapped into the window and then to the screen, so a drag begun by
        // mistake would carry the window by exactly (50, 50).
        pointerTo(fixture, start + fixture.windowPoint(name, {3, 3}) + QPoint(50, 50));
        QCOMPARE(form.pos(), start);
    }

    void everyOtherControlShowsTheCardsLeftLine() {
        FormFixture fixture;
        fixture.writeStatistics();
        fixture.create();
        reachState(fixture, "options");
        QFile deck(fixture.path("deck.txt"));
        deck.open(QIODevice::WriteOnly);
        deck.write("5 Ember Drake\r\n");
        deck.close();
        // The answer has to be queued before the click that opens the dialog.
        fixture.services.dialogAnswers.push_back(QFile::encodeName(deck.fileName()).toStdString());
        fixture.click("OpenButton");
        const char* controls[] = {"Backgrnd",     "ExpandButton",      "OpenButton",
                                  "CloseButton",  "OptionButton",      "ResetButton",
                                  "ViewButton",   "HelpButton",        "CardDescript",
                                  "Autocollapse", "MVEnhanced",        "TopDeck",
                                  "PopupHelp",    "AutoCollapseLabel", "EnhancedLabel",
                                  "TopdeckLabel", "PopupLabel",        "Label1",
                                  "CreditsLabel", "NoticeLabel",       "OddsTurnsLabel",
                                  "OddsTurns",    "RestoreGameLabel",  "RestoreGame"};
        for (const char* control : controls) {
            // Each pass first puts a card's text on the line. Otherwise the count left by the
            // previous control would let the next one pass without doing anything.
            fixture.move("DeckList", fixture.rowPoint("DeckList", 0));
            QCOMPARE(fixture.cardDescript(), QString("Asset - Cost: 3/0/1 Next Turn: 100%"));
            fixture.move(control, {2, 2});
            QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 5"));
        }
        fixture.click("ViewButton");
        fixture.move("DeckList", {2, 2}); // hidden now: the pointer is over the drawn list
        // A marker text, so the count checked below can come only from the move over AuditList.
        fixture.control<QLabel>("CardDescript")->setText("stale");
        fixture.move("AuditList", {4, 4});
        QCOMPARE(fixture.cardDescript(), QString("Cards left in deck: 5"));
    }

    void noCardsLeftEmptiesTheLine() {
        FormFixture fixture;
        fixture.create();
        // No deck is opened in this test, so the line must become empty instead of showing a count
        // of 0. The marker proves that the move cleared it.
        fixture.control<QLabel>("CardDescript")->setText("stale");
        fixture.move("OpenButton", {2, 2});
        QCOMPARE(fixture.cardDescript(), QString());
    }

    void anotherApplicationActivated_data() {
        QTest::addColumn<bool>("autocollapse");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QSize>("sizeAfter");
        // With the setting off the options still close, but the window keeps its expanded size.
        QTest::newRow("off, options open") << false << "options" << QSize(223, 412);
        QTest::newRow("off, expanded") << false << "expanded" << QSize(223, 412);
        QTest::newRow("off, collapsed") << false << "collapsed" << QSize(73, 55);
        QTest::newRow("on, options open") << true << "options" << QSize(73, 55);
        QTest::newRow("on, expanded") << true << "expanded" << QSize(73, 55);
        QTest::newRow("on, collapsed") << true << "collapsed" << QSize(73, 55);
    }
    void anotherApplicationActivated() {
        QFETCH(bool, autocollapse);
        QFETCH(QString, state);
        QFETCH(QSize, sizeAfter);
        FormFixture fixture;
        fixture.writeSettings(autocollapse ? "[ZORVEL]\nAutocollapse=1\n" : "");
        TMasterForm& form = fixture.create();
        reachState(fixture, state);
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(form.size(), sizeAfter);
        // Holds for every row, including those that never opened the options.
        QVERIFY(!form.optionsShown());
        QCOMPARE(fixture.picture("OptionButton"), QString("B_Option"));
    }
};

ZORVEL_WINDOW_TEST(DragTest);

} // namespace zorvel::testing

#include "DragTest.moc"
