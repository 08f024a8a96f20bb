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
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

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

    // Opened by the tracker, the help window is the tracker's own: the system keeps it above
    // the tracker, which stays above other windows.
    void helpOpensAboveItsOwner() {
        QWidget tracker(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        tracker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tracker));
        platform::QtHelpViewer help;
        help.setOwner(&tracker);
        QVERIFY(help.showContents(ZORVEL_SOURCE "/resources/Zorvel.hlp"));
        auto* window = tracker.findChild<QTextBrowser*>("HelpWindow");
        QVERIFY(window && window->isWindow() && window->isVisible());
        QCOMPARE(window->windowType(), Qt::Dialog);
        QCOMPARE(window->windowHandle()->transientParent(), tracker.windowHandle());
        QVERIFY(window->windowFlags() & Qt::WindowMinMaxButtonsHint);
    }

    // What the program's 8-bit text cannot hold is refused as it is typed or pasted, so that the
    // dialog never shows a name the program then keeps otherwise.
    void ansiValidatorRefusesWhatTheProgramCannotKeep_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("Windows-1252 letters") << QString::fromUtf8("\xC3\x86r\xC3\xB8 \xE2\x82\xAC"
                                                                   "5")
                                              << true;
        QTest::newRow("question mark") << "Why?" << true;
        QTest::newRow("Greek") << QString::fromUtf8("\xCE\xA9mega") << false;
        QTest::newRow("emoji") << QString::fromUtf8("Fire \xF0\x9F\x94\xA5") << false;
    }
    void ansiValidatorRefusesWhatTheProgramCannotKeep() {
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        platform::AnsiValidator validator;
        int position = 0;
        QCOMPARE(validator.validate(text, position) == QValidator::Acceptable, acceptable);
    }

    // Typed into the question for a name, a character outside Windows-1252 does not appear.
    void askedLineRefusesCharactersAsTyped() {
        platform::QtTextInput input;
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* editor = dialog->findChild<QLineEdit*>();
            QVERIFY(editor);
            editor->clear();
            // Each character as a key that types it, as a keyboard layout gives them.
            for (const QChar c : QString::fromUtf8("A\xCE\xA9\xC3\x86") + QString(50, 'x'))
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            QCOMPARE(editor->text(), QString::fromUtf8("A\xC3\x86") + QString(8, 'x'));
            dialog->accept();
        });
        const auto answer = input.askLine("Name of Group 1:", "Group 1", 10);
        QVERIFY(answer);
        QCOMPARE(QString::fromStdString(*answer), QString::fromUtf8("A\xC3\x86") + QString(8, 'x'));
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
