// The window's states, sizes and pictures, and the picture buttons under real mouse events.
#include "FormFixture.h"
#include "WindowTests.h"

#include <QAction>
#include <QImage>

#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

// The skin's pictures taken away and given back, as a damaged program would lose them.
static void removeSkinPictures() {
    // The Qt resource macros declare a function by name, which only links from the global
    // namespace, so both helpers stand outside zorvel::testing. The registration belongs to the
    // whole program: while it is gone, other code cannot read these pictures either.
    Q_CLEANUP_RESOURCE(skin);
}
static void restoreSkinPictures() {
    Q_INIT_RESOURCE(skin);
}

namespace zorvel::testing {

// What one state of the window must show: its size, the names of three pictures, and the left
// edges of the two buttons whose place depends on the state.
struct StateLook {
    QSize size;
    const char* background;
    const char* expandFace;
    const char* optionFace;
    int closeLeft;
    int helpLeft;
};

// A failed QCOMPARE returns from this helper, not from the test that called it: the failure is
// recorded and the test goes on with its next click.
void verifyLook(FormFixture& fixture, const StateLook& look) {
    QCOMPARE(fixture.form().size(), look.size);
    QCOMPARE(fixture.picture("Backgrnd"), QString(look.background));
    QCOMPARE(fixture.picture("ExpandButton"), QString(look.expandFace));
    QCOMPARE(fixture.picture("OptionButton"), QString(look.optionFace));
    QCOMPARE(fixture.widget("CloseButton")->x(), look.closeLeft);
    QCOMPARE(fixture.widget("HelpButton")->x(), look.helpLeft);
    // Only the options state is 438 wide, so the width tells which answer to expect: true for 438,
    // false for 73 and 223.
    QCOMPARE(fixture.form().optionsShown(), look.size.width() == 438);
}

class SkinTest : public QObject {
    Q_OBJECT
private slots:
    void statesFollowTheButtons() {
        FormFixture fixture;
        fixture.create();
        // Help is expected at 162 although the window is only 73 wide: collapsing hides controls
        // by making the window smaller, not by moving them.
        const StateLook collapsed{{73, 55}, "MinScreen", "B_Expand", "B_Option", 48, 162};
        const StateLook expanded{{223, 412}, "ExpandedScreen", "B_Reduce", "B_Option", 197, 162};
        const StateLook options{{438, 412}, "MaxScreen", "B_Reduce", "B_Optionoff", 415, 380};
        verifyLook(fixture, collapsed);
        fixture.click("ExpandButton");
        verifyLook(fixture, expanded);
        fixture.click("OptionButton");
        verifyLook(fixture, options);
        fixture.click("OptionButton");
        verifyLook(fixture, expanded);
        fixture.click("OptionButton");
        // Collapsing straight from the options must also close them: the Options face goes back
        // from B_Optionoff to B_Option, and optionsShown() must be false at width 73.
        fixture.click("ExpandButton");
        // Collapsing from the options leaves Help where it was, outside the small window.
        verifyLook(fixture, {{73, 55}, "MinScreen", "B_Expand", "B_Option", 48, 380});
        // Expanding again leads to the plain expanded state, not to the options left open before,
        // and brings Help back from 380 to 162.
        fixture.click("ExpandButton");
        verifyLook(fixture, expanded);
    }

    // A picture is read when its surface is first painted, so the faces the collapsed window
    // does not show are not read at start; one that cannot be read then is still reported, once
    // that paint is over, and the surface keeps what it showed.
    void aPictureIsReadAndItsFaultReportedWhenFirstShown() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        // This first paint makes the collapsed window read its own pictures while they can still
        // be had. Without it their reading would fail too, and there would be no earlier
        // background to keep.
        form.grab();
        removeSkinPictures();
        // Drawn from what was already read, this image is the reference for the background that
        // must survive the failed reading.
        const QImage collapsed = form.grab().toImage();
        fixture.click("ExpandButton");
        // The click only changes the state; grabbing the form forces the paint, and with it the
        // attempt to read the faces not seen until now.
        const QImage expanded = form.grab().toImage();
        // Given back before the first check: a failed check returns from the test at once and
        // would leave the tests after it without pictures.
        restoreSkinPictures();
        // The report comes after the paint is over, so the event loop has to run before it can be
        // seen; QTRY_VERIFY runs it while waiting.
        QTRY_VERIFY(!fixture.services.errors.empty());
        const std::vector<std::string>& errors = fixture.services.errors;
        // Each missing picture must be reported exactly once: a count of 0 means a silent fault, a
        // count of 2 a repeated message.
        for (const char* unread : {"ExpandedScreen", "B_Reset", "B_ViewDraw", "B_Help"})
            QVERIFY2(std::count(errors.begin(), errors.end(),
                                std::string("Missing picture ") + unread + ".") == 1,
                     unread);
        // The background keeps the picture it had read before: the title bar of the small
        // window, where no control was or came.
        QCOMPARE(expanded.copy(0, 0, 40, 20), collapsed.copy(0, 0, 40, 20));
        // The name is that of the picture asked for, not of the one on screen: it has moved on to
        // ExpandedScreen while the pixels are still the old ones.
        QCOMPARE(fixture.picture("Backgrnd"), QString("ExpandedScreen"));
        // Given back, the pictures show at the next change.
        fixture.click("OptionButton");
        // Another paint is needed for the new state's pictures to be read, now that they are there
        // again.
        form.grab();
        QCOMPARE(fixture.picture("Backgrnd"), QString("MaxScreen"));
    }

    // One resize per change of state: a window manager never sees contradictory sizes.
    void eachStateChangeResizesOnce() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        // Counts the resize events on their way to the form. Returning false lets each event
        // through, so that the form still handles it.
        struct Counter : QObject {
            int resizes = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Resize)
                    ++resizes;
                return false;
            }
        } counter;
        // Installed once the form exists, so the resizes of its creation are not counted.
        form.installEventFilter(&counter);
        // The four clicks go once round the states: 73 by 55 to 223 by 412, to 438 by 412, back to
        // 223 by 412, and back to 73 by 55. Each one changes the size, so each must give one
        // event.
        for (const char* button :
             {"ExpandButton", "OptionButton", "OptionButton", "ExpandButton"}) {
            counter.resizes = 0;
            fixture.click(button);
            QCOMPARE(counter.resizes, 1);
        }
        form.removeEventFilter(&counter);
    }

    // The View button's face names the list a click would bring, not the one shown: B_ViewDeck
    // while the drawn cards show, B_ViewDraw while the deck shows. The list is put back on
    // expanding, not on collapsing.
    void expandingAlwaysComesBackToTheDeckList() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        fixture.click("ViewButton");
        QCOMPARE(fixture.picture("ViewButton"), QString("B_ViewDeck"));
        QVERIFY(fixture.widget("DeckList")->isHidden());
        fixture.click("ExpandButton");
        QCOMPARE(fixture.picture("ViewButton"), QString("B_ViewDeck")); // collapsing leaves it
        fixture.click("ExpandButton");
        QVERIFY(!fixture.widget("DeckList")->isHidden());
        QVERIFY(fixture.widget("AuditList")->isHidden());
        QCOMPARE(fixture.picture("ViewButton"), QString("B_ViewDraw"));
        // The deck's own flag must agree with the widgets, or the next click on View would start
        // from the wrong list.
        QVERIFY(fixture.form().game().deck().ShowingDeck);
    }

    // Each row is one press and release: the face while the button is held, the face after, and
    // the window's size at the end. The size tells whether the action ran, where that action
    // changes it.
    void pressAndReleaseFaces_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("expandFirst");
        QTest::addColumn<int>("mouseButton");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<QString>("pressedFace");
        QTest::addColumn<QString>("releasedFace");
        QTest::addColumn<QSize>("sizeAfter");
        const QPoint inside(5, 5);
        const QPoint outside(-30, 40);
        // Any mouse button presses the picture down, but only the left one acts: here the face
        // returns to B_Expand and the size stays 73 by 55. With the left button, the next row ends
        // at B_Reduce and 223 by 412.
        QTest::newRow("right on Expand, collapsed")
            << "ExpandButton" << false << int(Qt::RightButton) << inside << "B_Expand_P"
            << "B_Expand" << QSize(73, 55);
        QTest::newRow("left on Expand, collapsed")
            << "ExpandButton" << false << int(Qt::LeftButton) << inside << "B_Expand_P"
            << "B_Reduce" << QSize(223, 412);
        QTest::newRow("left on Expand, expanded")
            << "ExpandButton" << true << int(Qt::LeftButton) << inside << "B_Reduce_P"
            << "B_Expand" << QSize(73, 55);
        // Letting go outside the button cancels the click: the face comes back up and the width
        // stays 223 instead of growing to 438.
        QTest::newRow("left on Options released outside")
            << "OptionButton" << true << int(Qt::LeftButton) << outside << "B_Option_P"
            << "B_Option" << QSize(223, 412);
        QTest::newRow("left on Options")
            << "OptionButton" << true << int(Qt::LeftButton) << inside << "B_Option_P"
            << "B_Optionoff" << QSize(438, 412);
        QTest::newRow("middle on Open")
            << "OpenButton" << false << int(Qt::MiddleButton) << inside << "B_Open_P"
            << "B_Open" << QSize(73, 55);
        // Reset has one face in each position, so this row shows that it comes back up, not what
        // the reset did.
        QTest::newRow("left on Reset")
            << "ResetButton" << true << int(Qt::LeftButton) << inside << "B_Reset_P"
            << "B_Reset" << QSize(223, 412);
        QTest::newRow("left on View")
            << "ViewButton" << true << int(Qt::LeftButton) << inside << "B_ViewDraw_P"
            << "B_ViewDeck" << QSize(223, 412);
        QTest::newRow("right on Help")
            << "HelpButton" << true << int(Qt::RightButton) << inside << "B_Help_P"
            << "B_Help" << QSize(223, 412);
        QTest::newRow("left on Close released outside")
            << "CloseButton" << true << int(Qt::LeftButton) << outside << "B_Close_P"
            << "B_Close" << QSize(223, 412);
    }
    void pressAndReleaseFaces() {
        QFETCH(QString, button);
        QFETCH(bool, expandFirst);
        QFETCH(int, mouseButton);
        QFETCH(QPoint, releaseAt);
        QFETCH(QString, pressedFace);
        QFETCH(QString, releasedFace);
        QFETCH(QSize, sizeAfter);
        FormFixture fixture;
        fixture.create();
        // Options, Reset, View and Help lie outside the collapsed 73 by 55 window, so their rows
        // expand it first.
        if (expandFirst)
            fixture.click("ExpandButton");
        // Kept in a variable because the fixture takes the name as bytes, and the same name serves
        // for all the calls below.
        const QByteArray name = button.toLatin1();
        fixture.press(name, {5, 5}, Qt::MouseButton(mouseButton));
        QCOMPARE(fixture.picture(name), pressedFace);
        fixture.release(name, releaseAt, Qt::MouseButton(mouseButton));
        QCOMPARE(fixture.picture(name), releasedFace);
        QCOMPARE(fixture.form().size(), sizeAfter);
        // This matters for the row on Close: released outside, it must leave the window open.
        QVERIFY(fixture.form().isVisible());
    }

    // The rows above press View only while the deck shows. Here one click has already switched to
    // the drawn cards, so the pressed face must be B_ViewDeck_P, and the release switches back.
    void viewButtonPressedFaceFollowsTheShownList() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        fixture.click("ViewButton");
        fixture.press("ViewButton");
        QCOMPARE(fixture.picture("ViewButton"), QString("B_ViewDeck_P"));
        fixture.release("ViewButton", {5, 5});
        QCOMPARE(fixture.picture("ViewButton"), QString("B_ViewDraw"));
    }

    // Expand toggles, so running it twice would end where it began, at 73 by 55 with B_Expand. The
    // expanded size therefore proves a single run.
    void doubleClickRunsTheActionOnce() {
        FormFixture fixture;
        fixture.create();
        fixture.doubleClick("ExpandButton");
        QCOMPARE(fixture.form().size(), QSize(223, 412));
        QCOMPARE(fixture.picture("ExpandButton"), QString("B_Reduce"));
    }

    void closeEndsTheProgramAndWritesSettings() {
        FormFixture fixture;
        fixture.create();
        fixture.click("CloseButton");
        QVERIFY(!fixture.form().isVisible());
        // The form is destroyed before the settings are read, so that whatever it writes as late
        // as its own end is there to be found.
        fixture.destroy();
        QVERIFY(fixture.settings().find("Popuphelp=1") != std::string::npos);
    }

    void helpShowsContentsThenTopic() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        fixture.click("HelpButton");
        // One click makes two requests, in this order. The whole list is compared, so a missing,
        // extra or swapped request fails.
        QCOMPARE(fixture.services.helpRequests,
                 (std::vector<std::string>{"contents /opt/zorvel/Zorvel.hlp",
                                           "topic /opt/zorvel/Zorvel.hlp IDH_110"}));
    }

    void creditsOpenTheHomepageOnDoubleClickOnly() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        fixture.click("OptionButton");
        // Single clicks on all three labels come first, while the list of opened addresses is
        // still empty; afterwards they could not be told from the double clicks.
        for (const char* label : {"Label1", "CreditsLabel", "NoticeLabel"})
            fixture.click(label);
        QVERIFY(fixture.services.openedAddresses.empty());
        for (const char* label : {"Label1", "CreditsLabel", "NoticeLabel"})
            fixture.doubleClick(label);
        // Three copies of the address, one for each label double-clicked: a label that opened it
        // twice would make the list too long.
        QCOMPARE(fixture.services.openedAddresses,
                 std::vector<std::string>(3, TMasterForm::HomepageAddress));
    }

    void controlsSitWhereTheLayoutPutsThem() {
        FormFixture fixture;
        fixture.create();
        // The places are checked with the window still collapsed, so they hold for controls
        // outside it as well. DeckList and AuditList share one rectangle because only one of them
        // shows at a time.
        const std::pair<const char*, QRect> places[] = {
            {"Backgrnd", {0, 0, 438, 412}},      {"OpenButton", {3, 27, 39, 25}},
            {"ExpandButton", {43, 27, 24, 25}},  {"OptionButton", {144, 28, 75, 24}},
            {"ViewButton", {5, 360, 106, 24}},   {"ResetButton", {112, 360, 106, 24}},
            {"DeckList", {6, 55, 211, 298}},     {"AuditList", {6, 55, 211, 298}},
            {"CardDescript", {6, 388, 212, 17}}, {"Autocollapse", {224, 58, 11, 11}},
            {"MVEnhanced", {224, 85, 11, 11}},   {"TopDeck", {240, 101, 11, 11}},
            {"PopupHelp", {224, 125, 11, 11}},
        };
        for (const auto& [name, area] : places)
            QCOMPARE(fixture.widget(name)->geometry(), area);
        // The rows are painted on the list's viewport, so the colour is read from the viewport's
        // palette and not from the list's.
        auto* deckList = fixture.control<platform::RowListBox>("DeckList");
        QCOMPARE(deckList->viewport()->palette().color(QPalette::Base), QColor(242, 244, 159));
        auto* auditList = fixture.control<platform::RowListBox>("AuditList");
        QCOMPARE(auditList->viewport()->palette().color(QPalette::Base), QColor(168, 236, 251));
        QCOMPARE(fixture.widget("DeckList")->toolTip(),
                 QString("Double Click on a card name to indicate it was drawn"));
        QCOMPARE(fixture.widget("OpenButton")->toolTip(),
                 QString("Click here to load a deck file"));
        QCOMPARE(fixture.widget("CloseButton")->toolTip(), QString());
        const std::pair<const char*, const char*> hints[] = {
            {"ExpandButton", "Click here to expand/reduce Zorvel"},
            {"OptionButton", "Click here to see Zorvel options"},
            {"ResetButton", "Click here to reset the deck"},
            {"ViewButton", "Click here to switch between cards in deck and drawn cards"},
            {"AuditList", "Double Click on a card name to return it to the hand"},
            {"MVEnhanced",
             "Enables the display of basic card information - requires Morvane\nShows each "
             "card's type and cost on the line under the lists, and the deck's types and costs at "
             "a glance. Needs the statistics file CardStat.Dat in Zorvel's folder or in its "
             "settings folder: without it the box cannot be checked."},
            {"TopDeck", "Automatically starts top deck cards in the drawn list"},
            {"PopupHelp", "Enables pop up help"},
            {"HelpButton", ""},
        };
        for (const auto& [name, hint] : hints)
            QCOMPARE(fixture.widget(name)->toolTip(), QString(hint));
        // The menu entry is a QAction, not a widget, so it is fetched by its type instead of
        // through widget().
        QCOMPARE(fixture.control<QAction>("PopUpCopy")->text(), QString("Copy"));
    }

    // Unlike expanding, which goes back to the deck list, opening and closing the options must
    // leave the drawn cards showing.
    void optionsPanelLeavesTheShownListAsItWas() {
        FormFixture fixture;
        fixture.create();
        fixture.click("ExpandButton");
        fixture.click("ViewButton");
        fixture.click("OptionButton");
        fixture.click("OptionButton");
        QVERIFY(!fixture.form().game().deck().ShowingDeck);
        QVERIFY(fixture.widget("DeckList")->isHidden());
        QVERIFY(!fixture.widget("AuditList")->isHidden());
        QCOMPARE(fixture.picture("ViewButton"), QString("B_ViewDeck"));
    }

    void everyPictureHasItsExactSize() {
        platform::PictureStore store;
        // The table's width and height are compared with the picture as the store reads it,
        // without a window, so a picture replaced by one of another size is caught here. The first
        // mismatch ends the test.
        for (const auto& info : pictureTable()) {
            const QImage& image = store.image(info.picture);
            QCOMPARE(image.size(), QSize(info.width, info.height));
        }
    }
};

ZORVEL_WINDOW_TEST(SkinTest);

} // namespace zorvel::testing

#include "SkinTest.moc"
