// One Zorvel per user session: a second start hands its file over to the window running.
#include "FormFixture.h"
#include "WindowTests.h"

#include "platform/SingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

namespace zorvel::testing {
namespace {

// A running window that takes what second starts hand over, as the program's entry point does.
void takeHandedOverFiles(platform::SingleInstance& running, TMasterForm& form) {
    QVERIFY(running.listen());
    QObject::connect(&running, &platform::SingleInstance::handedOver, &form,
                     [&form](const QString& file) {
                         form.showForSecondStart(QFile::encodeName(file).toStdString());
                     });
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondStartHandsItsFileToTheWindow() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        platform::SingleInstance running(fixture.path("zorvel.socket"));
        takeHandedOverFiles(running, form);
        QFile deck(fixture.path("handed.txt"));
        QVERIFY(deck.open(QIODevice::WriteOnly));
        deck.write("3 Ember Drake\n1 Vanta HQ\n");
        deck.close();

        QSignalSpy arrived(&running, &platform::SingleInstance::handedOver);
        platform::SingleInstance second(fixture.path("zorvel.socket"));
        QVERIFY(second.handToRunning(fixture.path("handed.txt")));
        QTRY_COMPARE(arrived.size(), 1);
        QVERIFY(!form.isCollapsed());
        QCOMPARE(form.game().deck().CardsLeft, 3);
        QVERIFY(fixture.services.messages.empty());
    }

    void secondStartWithoutAFileShowsTheWindowExpanded() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        platform::SingleInstance running(fixture.path("zorvel.socket"));
        takeHandedOverFiles(running, form);
        QVERIFY(platform::SingleInstance(fixture.path("zorvel.socket")).handToRunning({}));
        QTRY_VERIFY(!form.isCollapsed());
    }

    void firstStartFindsNoneAndCleansAStaleSocket() {
        FormFixture fixture;
        const QString socketPath = fixture.path("zorvel.socket");
        platform::SingleInstance nobody(socketPath);
        QVERIFY(!nobody.handToRunning({}));
        // What a crash leaves: a socket file that nobody answers.
        QFile stale(socketPath);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        QVERIFY(nobody.listen());
        QVERIFY((QFileInfo(socketPath).permissions() & (QFile::ReadOther | QFile::WriteOther)) ==
                QFile::Permissions());
    }

    void whatArrivesIsOnlyEverOnePath_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("relative path") << QByteArray("decks/mine.txt\n");
        QTest::newRow("no line end") << QByteArray("/tmp/deck.txt");
        QTest::newRow("too long") << QByteArray(8000, 'a') + '\n';
        QTest::newRow("a zero byte") << QByteArray("/tmp/a\0b\n", 9);
    }
    void whatArrivesIsOnlyEverOnePath() {
        QFETCH(QByteArray, message);
        FormFixture fixture;
        platform::SingleInstance running(fixture.path("zorvel.socket"));
        QVERIFY(running.listen());
        QSignalSpy arrived(&running, &platform::SingleInstance::handedOver);
        QLocalSocket socket;
        socket.connectToServer(fixture.path("zorvel.socket"));
        QVERIFY(socket.waitForConnected(1000));
        socket.write(message);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        QTest::qWait(100);
        QCOMPARE(arrived.size(), 0);
    }
};

ZORVEL_WINDOW_TEST(SingleInstanceTest);

} // namespace zorvel::testing

#include "SingleInstanceTest.moc"
