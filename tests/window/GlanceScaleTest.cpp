// The deck at a glance fits the lists' place, and the chance chart its screen, at every scale:
// CTest runs this class at 100, 150 and 200 % (QT_SCALE_FACTOR), on Linux and under Wine, with the
// sample deck, its statistics and four groups of long names.
#include "FormFixture.h"
#include "WindowTests.h"

#include "app/DeckGlanceView.h"
#include "app/WindowLayout.h"
#include "platform/ChanceChart.h"

#include <QAccessible>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace zorvel::testing {
namespace {

int textWidth(const QFont& font, const QString& text) {
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

DeckGlanceView* glanceOfFourGroups(FormFixture& fixture, bool overTurns,
                                   const std::string& names = "Early Press ") {
    fixture.writeStatistics();
    fixture.writeSettings(std::string("[ZORVEL]\r\nMVEnhanced=1\r\nOddsturns=") +
                          (overTurns ? "1" : "0") + "\r\n");
    fixture.create();
    fixture.click("ExpandButton");
    QFile deck(QStringLiteral(ZORVEL_EXAMPLES "/Ember Vanguard.txt"));
    if (!deck.open(QIODevice::ReadOnly))
        return nullptr;
    fixture.openDeckList("Ember Vanguard.txt", deck.readAll());
    fixture.widget("DeckList")->setFocus(Qt::TabFocusReason);
    for (int group = 1; group <= 4; ++group) {
        fixture.key(Qt::Key(Qt::Key_0 + group), Qt::ControlModifier);
        fixture.key(Qt::Key_Down);
        fixture.key(Qt::Key_Space, Qt::ControlModifier);
        fixture.key(Qt::Key_Down);
        fixture.key(Qt::Key_Space, Qt::ControlModifier);
        fixture.key(Qt::Key(Qt::Key_0 + std::min(group, 3)), Qt::AltModifier);
        fixture.services.lineAnswers.push_back(names + std::to_string(group));
        fixture.key(Qt::Key_F2);
    }
    fixture.key(Qt::Key_G, Qt::ControlModifier);
    return fixture.control<DeckGlanceView>("DeckGlance");
}

} // namespace

class GlanceScaleTest : public QObject {
    Q_OBJECT
private slots:
    void theGlanceFitsItsPlace_data() {
        QTest::addColumn<bool>("overTurns");
        QTest::newRow("next turn") << false;
        QTest::newRow("over the next turns") << true;
    }
    // No sideways scrolling; every name and figure whole where a row has its own, a group's
    // need whole beside its name; the groups in view above the types and costs.
    void theGlanceFitsItsPlace() {
        QFETCH(bool, overTurns);
        FormFixture fixture;
        DeckGlanceView* glance = glanceOfFourGroups(fixture, overTurns);
        QVERIFY(glance && glance->isVisible());
        QCOMPARE(glance->item(5, 0)->text(), QString("All groups"));
        QCOMPARE(glance->item(6, 0)->text(), QString("Any group"));
        QCOMPARE(glance->item(7, 0)->text(), QString("Types and costs"));
        QCOMPARE(glance->isColumnHidden(5), !overTurns);
        QVERIFY(glance->verticalScrollBar()->isVisible()); // the costs go on below
        QCOMPARE(glance->horizontalHeader()->length(), glance->viewport()->width());
        QCOMPARE(glance->horizontalScrollBar()->maximum(), 0);
        for (int row = 0; row <= 6; ++row)
            QVERIFY(glance->viewport()->rect().contains(
                glance->visualRect(glance->model()->index(row, 0))));
        for (int row = 0; row < glance->rowCount(); ++row) {
            if (glance->columnSpan(row, 0) > 1)
                continue;
            for (int column = 0; column < glance->columnCount(); ++column) {
                if (glance->isColumnHidden(column))
                    continue;
                const QString shown = glance->shownText(row, column);
                QVERIFY2(
                    textWidth(glance->font(), shown) <= glance->textRoom(column),
                    qPrintable(QString("row %1, column %2: %3").arg(row).arg(column).arg(shown)));
            }
            const QString name = glance->item(row, 0)->text();
            const QString shown = glance->shownText(row, 0);
            if (row >= 1 && row <= 4)
                QVERIFY2(shown.startsWith("Early") &&
                             shown.endsWith(QString("\u2265%1").arg(std::min(row, 3))),
                         qPrintable(shown));
            else
                QCOMPARE(shown, name);
        }
        QVERIFY(overTurns || glance->figures() == DeckGlanceView::Figures::Full);
    }

    // Names of forty characters with deadlines: the figures take their short forms before a
    // name is cut below ten characters, and each group's bar is long enough to be seen.
    void longGroupNamesKeepTenCharacters_data() { theGlanceFitsItsPlace_data(); }
    void longGroupNamesKeepTenCharacters() {
        QFETCH(bool, overTurns);
        FormFixture fixture;
        DeckGlanceView* glance =
            glanceOfFourGroups(fixture, overTurns, "Overwhelming Early Pressure From Turn ");
        QVERIFY(glance);
        for (int row = 1; row <= 4; ++row) {
            glance->setCurrentCell(row, 0);
            fixture.key(Qt::Key(Qt::Key_0 + row), Qt::ControlModifier);
            fixture.key(Qt::Key_T, Qt::AltModifier);
            fixture.key(Qt::Key_T, Qt::AltModifier);
            fixture.key(Qt::Key_T, Qt::AltModifier);
        }
        QCOMPARE(glance->item(1, 0)->text(),
                 QString("Overwhelming Early Pressure From Turn 1 (at least 1 by turn 3)"));
        // Ten characters where the shortest figures leave the room, else all the room the bars
        // leave them; a bar, where there is one, long enough to be seen.
        const bool roomy = glance->barsShown();
        for (int row = 1; row <= 4; ++row) {
            const QString shown = glance->shownText(row, 0);
            QVERIFY2(shown.startsWith(roomy ? "Overwhelmi" : "Overw") && shown.endsWith(" by 3"),
                     qPrintable(shown));
            QVERIFY(textWidth(glance->font(), shown) <= glance->textRoom(0));
        }
        QVERIFY(roomy || glance->figures() == DeckGlanceView::Figures::Bare);
        const QRect cell = glance->visualRect(glance->model()->index(1, 1));
        const int digits = textWidth(glance->font(), glance->item(1, 1)->text());
        QVERIFY(!roomy || cell.width() - digits >= 12);
        // With the next turn alone, there is room for ten characters and the bars.
        QVERIFY(overTurns || roomy);
    }

    // Home and End go to the first and last row of figures in the column the keyboard is in, as
    // in a list; no page up or down ends on a part's heading.
    void homeEndAndPagesGoToRowsOfFigures() {
        FormFixture fixture;
        DeckGlanceView* glance = glanceOfFourGroups(fixture, true);
        QVERIFY(glance && glance->hasFocus());
        glance->setCurrentCell(3, 2);
        fixture.key(Qt::Key_End);
        QCOMPARE(glance->currentRow(), glance->rowCount() - 1);
        QCOMPARE(glance->item(glance->currentRow(), 0)->text(), QString("Average cost"));
        QCOMPARE(glance->currentColumn(), 2);
        fixture.key(Qt::Key_Home);
        QCOMPARE(glance->currentRow(), 1);
        QCOMPARE(glance->currentColumn(), 2);
        const auto onHeading = [&] { return glance->columnSpan(glance->currentRow(), 0) > 1; };
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp})
            for (int page = 0; page < 6; ++page) {
                fixture.key(key);
                QVERIFY2(!onHeading(), qPrintable(QString::number(glance->currentRow())));
            }
        QCOMPARE(glance->currentRow(), 1);
    }

    // Each count's bar stands before its count, never under it: on the row of the most cards
    // the bar runs its whole length and ends short of the count's first digit.
    void barsEndBeforeTheirCounts() {
        FormFixture fixture;
        DeckGlanceView* glance = glanceOfFourGroups(fixture, false);
        QVERIFY(glance && glance->barsShown());
        int most = -1;
        for (int row = 0; row < glance->rowCount(); ++row) {
            bool count = false;
            const int cards = glance->item(row, 1) ? glance->item(row, 1)->text().toInt(&count) : 0;
            if (count && (most < 0 || cards > glance->item(most, 1)->text().toInt()))
                most = row;
        }
        QVERIFY(most >= 0);
        const QRect cell = glance->visualRect(glance->model()->index(most, 1));
        const QImage painted = glance->viewport()->grab().toImage();
        const qreal scale = painted.devicePixelRatio();
        const int y = int(cell.center().y() * scale);
        const QColor bar = painted.pixelColor(int((cell.left() + 5) * scale), y);
        QVERIFY(bar != glance->palette().color(QPalette::Base));
        const int digits =
            cell.right() - 1 - textWidth(glance->font(), glance->item(most, 1)->text());
        QVERIFY(digits > cell.left() + 5);
        for (int x = int(digits * scale); x < int(cell.right() * scale); ++x)
            QVERIFY2(painted.pixelColor(x, y) != bar, qPrintable(QString("at %1").arg(x)));
    }

    // The chance chart opens on the tracker's screen, whole and clear of the tracker, at any
    // scale; two groups of the same figures both show in the plot.
    void theChartOpensBesideTheTrackerAndShowsEveryLine() {
        FormFixture fixture;
        fixture.writeSettings("[ZORVEL]\r\nYPos=0\r\nXPos=0\r\n");
        TMasterForm& form = fixture.create();
        fixture.click("ExpandButton");
        // One copy each in 40 cards: 2.5 % a turn, low in the plot, far below the legend.
        fixture.openDeckList("two.txt",
                             "1 Ember Drake\r\n1 Courier Drone\r\n38 Quartz Sentinel\r\n");
        fixture.widget("DeckList")->setFocus(Qt::TabFocusReason);
        fixture.key(Qt::Key_Down);
        fixture.key(Qt::Key_Space, Qt::ControlModifier); // the first row into Group 1
        fixture.key(Qt::Key_2, Qt::ControlModifier);
        fixture.key(Qt::Key_Down);
        fixture.key(Qt::Key_Space, Qt::ControlModifier); // as many cards into Group 2
        fixture.key(Qt::Key_Escape);
        QVERIFY(form.isCollapsed());
        fixture.key(Qt::Key_J, Qt::ControlModifier);
        auto* chart = form.findChild<QWidget*>("GroupChartWindow");
        QVERIFY(chart && chart->isVisible());
        const QRect room = form.screen()->availableGeometry();
        QVERIFY2(room.contains(chart->frameGeometry()), qPrintable(QString("%1, %2 %3 x %4")
                                                                       .arg(chart->x())
                                                                       .arg(chart->y())
                                                                       .arg(chart->width())
                                                                       .arg(chart->height())));
        QVERIFY(!chart->frameGeometry().intersects(form.frameGeometry()));

        QWidget* plot = chart->findChild<QWidget*>("GroupChart");
        const QImage painted = plot->grab().toImage();
        for (const QColor& colour : {layout::GroupColours[0], layout::GroupColours[1]}) {
            int pixels = 0;
            for (int y = painted.height() / 2; y < painted.height(); ++y)
                for (int x = 0; x < painted.width(); ++x)
                    pixels += painted.pixelColor(x, y) == colour;
            QVERIFY2(pixels > 20, qPrintable(colour.name()));
        }
        chart->close();
    }

    // A name far longer than its column: the chart's table keeps every figure whole in its cell
    // and the whole name in the heading's tip and for screen readers; the legend keeps the plan
    // whole after the cut name.
    void theChartsFiguresAndLegendFitLongNames() {
        FormFixture fixture;
        QVERIFY(glanceOfFourGroups(fixture, true));
        const QString longName("Overwhelming Early Pressure From Turn");
        fixture.key(Qt::Key_1, Qt::ControlModifier);
        fixture.services.lineAnswers.push_back(longName.toStdString());
        fixture.key(Qt::Key_F2);
        fixture.key(Qt::Key_J, Qt::ControlModifier);
        auto* chart = fixture.form().findChild<QWidget*>("GroupChartWindow");
        QVERIFY(chart && chart->isVisible());
        auto* figures = chart->findChild<QTableWidget*>("GroupChartFigures");
        QCOMPARE(figures->horizontalHeaderItem(0)->toolTip(), longName + " (at least 1)");
        QCOMPARE(
            QAccessible::queryAccessibleInterface(figures)->tableInterface()->columnDescription(0),
            longName + " (at least 1)");
        // The columns share the width, each at least as wide as its figures; where six figures
        // are wider than it, the rest is a scroll away.
        for (int column = 0; column < figures->columnCount(); ++column) {
            const QRect cell = figures->visualRect(figures->model()->index(0, column));
            QVERIFY(textWidth(figures->font(), figures->item(0, column)->text()) < cell.width());
        }
        const QRect first = figures->visualRect(figures->model()->index(0, 0));
        QVERIFY(figures->viewport()->rect().contains(first));
        auto* plot = chart->findChild<platform::ChanceChart*>("GroupChart");
        const QString entry = plot->legendText(0);
        QVERIFY2(entry.startsWith("Ove") && entry.endsWith(" (at least 1)"), qPrintable(entry));
        chart->close();
    }
};

ZORVEL_WINDOW_TEST(GlanceScaleTest);

} // namespace zorvel::testing

#include "GlanceScaleTest.moc"
