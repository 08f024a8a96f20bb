// The options panel: boxes, labels, their rules and the pop-up hints.
#include "FormFixture.h"
#include "WindowTests.h"
#include "app/WindowLayout.h"

#include "platform/DisplayPlatform.h"

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace zorvel::testing {
namespace {

QString state(FormFixture& fixture, const char* box) {
    auto* control = fixture.control<QCheckBox>(box);
    return QString(control->isChecked() ? "C" : "-") + (control->isEnabled() ? "E" : "-");
}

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
    QHelpEvent event(QEvent::ToolTip, {2, 2}, widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &event);
    return QToolTip::isVisible();
}

} // namespace

class OptionsTest : public QObject {
    Q_OBJECT
private slots:
    void labelsAndCaptions() {
        FormFixture fixture;
        fixture.create();
        const std::pair<const char*, const char*> captions[] = {
            {"AutoCollapseLabel", "Autocollapse if mouse clicks elsewhere"},
            {"EnhancedLabel", "Morvane enhanced mode"},
            {"TopdeckLabel", "Auto-draw top-deck cards"},
            {"PopupLabel", "Enable pop-up help"},
            {"Label1", "Zorvel Version 2.12"}};
        for (const auto& [label, caption] : captions)
            QCOMPARE(fixture.control<QLabel>(label)->text(), QString(caption));
        QCOMPARE(fixture.widget("TopdeckLabel")->x() - fixture.widget("EnhancedLabel")->x(), 16);
        QCOMPARE(fixture.widget("CreditsLabel")->toolTip(),
                 QString("Double click here to go to Quillox Utilities homepage"));
        QCOMPARE(fixture.widget("Autocollapse")->toolTip(),
                 QString("If this option is checked, Zorvel will collapse whenever the user clicks "
                         "on another application, such as ChronX"));
        QCOMPARE(fixture.control<QLabel>("AutoCollapseLabel")->textFormat(), Qt::PlainText);
        QVERIFY(fixture.control<QCheckBox>("PopupHelp")->text().isEmpty());
    }

    void labelClicksToggleTheirOptions() {
        FormFixture fixture;
        fixture.writeStatistics();
        fixture.create();
        openOptions(fixture);
        fixture.click("AutoCollapseLabel");
        QCOMPARE(state(fixture, "Autocollapse"), QString("CE"));
        fixture.click("TopdeckLabel");
        QCOMPARE(state(fixture, "TopDeck"), QString("-E"));
        fixture.click("EnhancedLabel");
        QCOMPARE(state(fixture, "MVEnhanced"), QString("-E"));
        QCOMPARE(state(fixture, "TopDeck"), QString("--"));
        QCOMPARE(colour(fixture, "TopdeckLabel"), layout::DimmedLabelColour);
        fixture.click("TopdeckLabel"); // unavailable: nothing happens
        QCOMPARE(state(fixture, "TopDeck"), QString("--"));
        fixture.click("EnhancedLabel");
        QCOMPARE(state(fixture, "TopDeck"), QString("CE")); // checking always checks it again
        QCOMPARE(colour(fixture, "TopdeckLabel"), layout::OptionLabelColour);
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
        fixture.click("MVEnhanced", {5, 5});
        QCOMPARE(state(fixture, "MVEnhanced"), QString("CE"));
        QCOMPARE(state(fixture, "TopDeck"), QString("CE"));
    }

    void withoutStatisticsNothingReacts() {
        FormFixture fixture;
        fixture.create();
        openOptions(fixture);
        for (const char* control : {"EnhancedLabel", "TopdeckLabel", "MVEnhanced", "TopDeck"})
            fixture.click(control, {5, 5});
        QCOMPARE(state(fixture, "MVEnhanced"), QString("--"));
        QCOMPARE(state(fixture, "TopDeck"), QString("--"));
        QCOMPARE(colour(fixture, "EnhancedLabel"), layout::DimmedLabelColour);
        fixture.destroy();
        QVERIFY(fixture.settings().find("MVEnhanced=0\nTopdeck=0\n") != std::string::npos);
    }

    void savedOffWithStatisticsBack() {
        FormFixture fixture;
        fixture.writeStatistics();
        fixture.writeSettings("[ZORVEL]\nMVEnhanced=0\nTopdeck=0\n");
        fixture.create();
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
        for (const char* control : {"OpenButton", "DeckList", "PopupHelp", "CreditsLabel"})
            QVERIFY2(!hintShownFor(fixture, control), control);
        fixture.click("PopupHelp", {5, 5});
        QVERIFY(fixture.form().hintsEnabled());
        QVERIFY(hintShownFor(fixture, "PopupLabel"));
    }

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
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, x11);
        QFETCH(QByteArray, platform);
        const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"),
                                    qgetenv("DISPLAY")};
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
