// The window on several screens: always reachable at start, dragged across screens, expanded
// to fit its screen and back. Runs on an offscreen platform with two screens side by side:
// 1280 x 1024 at (0, 0) and 1920 x 1080 at (1280, 0) (two-screens.json).
#include "FormFixture.h"
#include "WindowTests.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace zorvel::testing {
namespace {

void pointerTo(FormFixture& fixture, QPoint screen) {
    QTest::mouseMove(fixture.form().windowHandle(), screen - fixture.form().pos());
}

void storePlace(FormFixture& fixture, QPoint place) {
    fixture.writeSettings("[ZORVEL]\r\nYPos=" + std::to_string(place.y()) +
                          "\r\nXPos=" + std::to_string(place.x()) + "\r\n");
}

} // namespace

class ScreensTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QGuiApplication::screens().size() != 2)
            QSKIP("needs the two screens of two-screens.json");
    }

    void storedPlaceOffEveryScreenComesOntoTheNearest_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("shown");
        QTest::newRow("off the right edge") << QPoint(5000, 100) << QPoint(3127, 100);
        QTest::newRow("off the bottom edge") << QPoint(100, 3000) << QPoint(100, 969);
        QTest::newRow("off the left edge") << QPoint(-500, 50) << QPoint(0, 50);
        QTest::newRow("off the top edge") << QPoint(1500, -200) << QPoint(1500, 0);
        QTest::newRow("across the two screens") << QPoint(1250, 10) << QPoint(1280, 10);
        QTest::newRow("on the second screen") << QPoint(2000, 500) << QPoint(2000, 500);
        QTest::newRow("below the shorter screen") << QPoint(100, 1040) << QPoint(100, 969);
    }
    void storedPlaceOffEveryScreenComesOntoTheNearest() {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, shown);
        FormFixture fixture;
        storePlace(fixture, stored);
        const std::string file = fixture.settings();
        QCOMPARE(fixture.create().pos(), shown);
        // The stored value stays until the exit writes the new place.
        QCOMPARE(fixture.settings(), file);
    }

    void dragCrossesOntoTheSecondScreenAndStopsAtItsEdges() {
        FormFixture fixture;
        storePlace(fixture, {1200, 100});
        TMasterForm& form = fixture.create();
        const QPoint grab(30, 3);
        fixture.press("Backgrnd", grab);
        pointerTo(fixture, QPoint(1400, 100) + grab);
        QCOMPARE(form.pos(), QPoint(1400, 100));
        pointerTo(fixture, QPoint(5000, 2000) + grab);
        QCOMPARE(form.pos(), QPoint(3200 - 73, 1080 - 55));
        pointerTo(fixture, QPoint(-300, -300) + grab);
        QCOMPARE(form.pos(), QPoint(0, 0));
        fixture.release("Backgrnd", grab);
    }

    void expandedWindowFitsItsScreenAndCollapsesBack() {
        FormFixture fixture;
        storePlace(fixture, {3100, 1000});
        TMasterForm& form = fixture.create();
        QCOMPARE(form.pos(), QPoint(3100, 1000));
        fixture.click("ExpandButton", {5, 5});
        QCOMPARE(form.geometry(), QRect(3200 - 223, 1080 - 412, 223, 412));
        fixture.click("OptionButton");
        QCOMPARE(form.geometry(), QRect(3200 - 438, 1080 - 412, 438, 412));
        fixture.click("OptionButton");
        QCOMPARE(form.geometry(), QRect(3200 - 223, 1080 - 412, 223, 412));
        fixture.click("ExpandButton", {5, 5});
        QCOMPARE(form.geometry(), QRect(3100, 1000, 73, 55));
        fixture.click("ExpandButton", {5, 5});
        fixture.destroy();
        // The place written is the collapsed place, also when closed expanded.
        QVERIFY(fixture.settings().find("YPos=1000") != std::string::npos);
        QVERIFY(fixture.settings().find("XPos=3100") != std::string::npos);
    }

    void expandingNearTheLeftAndTopEdgesNeedsNoMove() {
        FormFixture fixture;
        storePlace(fixture, {0, 0});
        TMasterForm& form = fixture.create();
        fixture.click("ExpandButton", {5, 5});
        QCOMPARE(form.pos(), QPoint(0, 0));
    }
};

ZORVEL_WINDOW_TEST(ScreensTest);

// At a display scale of 2 every position is in the same logical units at start and at exit.
class ScaledScreenTest : public QObject {
    Q_OBJECT
private slots:
    void placeSurvivesARestart() {
        if (QGuiApplication::primaryScreen()->devicePixelRatio() != 2)
            QSKIP("needs QT_SCALE_FACTOR=2");
        FormFixture fixture;
        fixture.writeSettings("[ZORVEL]\r\nYPos=122\r\nXPos=265\r\n");
        QCOMPARE(fixture.create().pos(), QPoint(265, 122));
        fixture.click("ExpandButton", {5, 5});
        // 800 x 600 pixels are 400 x 300 at this scale: the expanded window fits within them.
        QVERIFY(QRect(0, 0, 400, 300).contains(fixture.form().geometry().topLeft()));
        fixture.destroy();
        QVERIFY(fixture.settings().find("YPos=122") != std::string::npos);
        QVERIFY(fixture.settings().find("XPos=265") != std::string::npos);
        QCOMPARE(fixture.create().pos(), QPoint(265, 122));
    }
};

ZORVEL_WINDOW_TEST(ScaledScreenTest);

} // namespace zorvel::testing

#include "ScreensTest.moc"
