// The platform layer's own rules: text conversion at the Qt boundary and the error report.
#include "WindowTests.h"

#include "base/Errors.h"
#include "deck/DeckRows.h"
#include "deck/DeckTracker.h"
#include "platform/ErrorReport.h"
#include "platform/ProgramIcon.h"
#include "platform/QtServices.h"
#include "platform/RowListBox.h"
#include "platform/Windows1252.h"
#include "services/DummyServices.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <memory>
#include <stdexcept>

namespace zorvel::testing {

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void everyByteSurvivesTheRoundTrip() {
        std::string bytes;
        for (int byte = 0; byte < 256; ++byte)
            bytes += static_cast<char>(byte);
        QCOMPARE(platform::toAnsi(platform::fromAnsi(bytes)), bytes);
        QCOMPARE(platform::fromAnsi("\x80\xe9\x9f"), QString::fromUtf8("€éŸ"));
        QCOMPARE(platform::toAnsi(QString::fromUtf8("Ω")), std::string("?"));
    }

    // The icon a start shows from bare pixels is the program's icon, pixel for pixel.
    void theProgramsIconIsItsPicture() {
        const QImage shown = platform::programIcon().pixmap(64, 64).toImage().convertToFormat(
            QImage::Format_RGBA8888);
        const QImage picture =
            QImage(ZORVEL_SOURCE "/resources/zorvel.png").convertToFormat(QImage::Format_RGBA8888);
        QVERIFY(!picture.isNull());
        QCOMPARE(shown, picture);
    }

    // The help window opens on its topic with the topic's heading in view.
    void helpOpensAtItsTopicsHeading() {
        platform::QtHelpViewer help;
        const std::string page = ZORVEL_SOURCE "/resources/Zorvel.hlp";
        QVERIFY(help.showContents(page));
        help.showTopic(page, "IDH_110");
        QCoreApplication::processEvents();
        QTextBrowser* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "HelpWindow")
                window = qobject_cast<QTextBrowser*>(widget);
        QVERIFY(window);
        QCOMPARE(window->cursorForPosition(QPoint(10, 10)).block().text(), QString("Zorvel Help"));
        // Escape closes it, as it closes any dialog.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    // The rows stay while a list box shows them, whichever of the two goes first: the window's
    // own reference to its deck goes before its children do.
    void listBoxOutlivesTheDecksOwner() {
        auto deck = std::make_shared<DeckTracker>();
        AddToDeck(deck->DeckList, "Alpha", 2);
        auto box = std::make_unique<platform::RowListBox>(
            "DeckList", std::shared_ptr<RowList>(deck, &deck->DeckList), QColor(Qt::yellow),
            nullptr);
        const std::weak_ptr<DeckTracker> watched = deck;
        deck.reset();
        QVERIFY(!watched.expired());
        QCOMPARE(box->rows().text(0), std::string("Alpha  (2)"));
        box.reset();
        QVERIFY(watched.expired());
    }

    // A path in a message is decoded as the system names files, not read as 8-bit text.
    void pathsInMessagesReadAsTheSystemNamesThem() {
        services::DummyServices boxes;
        platform::ErrorReport report(boxes);
        report.report(WriteError("/home/zo\xC3\xAB/QUILLOX.INI"));
        QCOMPARE(boxes.errors.front(), std::string("Unable to write to /home/zo\xEB/QUILLOX.INI."));
    }

    void boxTextEndsInAFullStop_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "File not found"
                                << "File not found.";
        QTest::newRow("quote") << "'12a' is not a valid integer value"
                               << "'12a' is not a valid integer value.";
        QTest::newRow("digit") << "I/O error 21"
                               << "I/O error 21.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("exclamation sorts before") << "Stop!"
                                                  << "Stop!";
        QTest::newRow("blank sorts before") << "Trailing "
                                            << "Trailing ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void boxTextEndsInAFullStop() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(platform::ErrorReport::boxText(message.toStdString())),
                 shown);
    }

    void escapingErrorsBecomeBoxesAndTheProgramGoesOn() {
        services::DummyServices services;
        platform::ErrorReport report(services);
        bool ranAfter = false;
        report.run([] { throw std::runtime_error("Unable to write to /x/QUILLOX.INI"); });
        report.run([&] { ranAfter = true; });
        QCOMPARE(services.errors, std::vector<std::string>{"Unable to write to /x/QUILLOX.INI."});
        QVERIFY(ranAfter);
    }
};

ZORVEL_WINDOW_TEST(PlatformTest);

} // namespace zorvel::testing

#include "PlatformTest.moc"
