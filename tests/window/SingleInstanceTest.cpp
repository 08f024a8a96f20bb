// One Zorvel per user session: a second start hands its file over to the window running.
#include "FormFixture.h"
#include "WindowTests.h"

#include "platform/FilePaths.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <memory>
#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace zorvel::testing {
namespace {

#ifdef Q_OS_WIN
// A pipe name of the test's own, as the user's session has one.
std::string privateFolder(FormFixture& fixture) {
    QString name = fixture.path("run");
    for (QChar& c : name)
        if (!c.isLetterOrNumber())
            c = u'-';
    return "\\\\.\\pipe\\ZorvelTest" + name.toStdString();
}

// What any program of the user could send: bytes, with no rule about them.
void sendRaw(const std::string& pipeName, const QByteArray& message) {
    QFile pipe(QString::fromStdString(pipeName));
    QVERIFY(pipe.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QCOMPARE(pipe.write(message), qint64(message.size()));
}

// Where a start hands its file: the channel itself.
std::string channelOf(FormFixture& fixture) {
    return privateFolder(fixture);
}

// A name beyond ASCII, as the file layer takes every name on Windows: UTF-8.
const std::string NoCharacterSetName = "C:\\Decks\\Deck \xC3\x86r\xC3\xB8.txt";
#else
// A folder private to the user, as the runtime folder is.
std::string privateFolder(FormFixture& fixture) {
    QDir().mkpath(fixture.path("run"));
    QFile::setPermissions(fixture.path("run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFile::encodeName(fixture.path("run")).toStdString();
}

// What any program of the user could send: bytes, with no rule about them.
void sendRaw(const std::string& socketPath, const QByteArray& message) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    QCOMPARE(::write(fd, message.constData(), size_t(message.size())), ssize_t(message.size()));
    ::close(fd);
}

std::string channelOf(FormFixture& fixture) {
    return QFile::encodeName(fixture.path("run/zorvel.socket")).toStdString();
}

// A name in no character set: Latin-1 bytes in a system whose names are UTF-8.
const std::string NoCharacterSetName = "/tmp/Deck \xC6r\xF8.txt";
#endif

// A second start, as another process makes it: on a thread of its own, while this one's event
// loop runs and answers. True when the running window took the file.
bool secondStart(const std::string& folder, const std::string& deckList) {
    bool handed = false;
    std::unique_ptr<QThread> start(QThread::create([&handed, folder, deckList] {
        handed = platform::SingleInstance(folder).handToRunning(deckList);
    }));
    start->start();
    while (!start->wait(QDeadlineTimer(10)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return handed;
}

// A running window that takes what second starts hand over, as the program's entry point does.
void takeHandedOverFiles(platform::SingleInstance& running, TMasterForm& form) {
    QVERIFY(!running.handToRunning({}));
    QObject::connect(
        &running, &platform::SingleInstance::handedOver, &form,
        [&form](const QByteArray& file) { form.showForSecondStart(file.toStdString()); });
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondStartHandsItsFileToTheWindow() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        platform::SingleInstance running(privateFolder(fixture));
        takeHandedOverFiles(running, form);
        QFile deck(fixture.path("handed.txt"));
        QVERIFY(deck.open(QIODevice::WriteOnly));
        deck.write("3 Ember Drake\n1 Vanta HQ\n");
        deck.close();

        QSignalSpy arrived(&running, &platform::SingleInstance::handedOver);
        QVERIFY(
            secondStart(privateFolder(fixture), platform::systemPath(fixture.path("handed.txt"))));
        QTRY_COMPARE(arrived.size(), 1);
        QVERIFY(!form.isCollapsed());
        QCOMPARE(form.game().deck().CardsLeft, 3);
        QVERIFY(fixture.services.messages.empty());
    }

    void secondStartWithoutAFileShowsTheWindowExpanded() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        platform::SingleInstance running(privateFolder(fixture));
        takeHandedOverFiles(running, form);
        QVERIFY(secondStart(privateFolder(fixture), {}));
        QTRY_VERIFY(!form.isCollapsed());
    }

#ifndef Q_OS_WIN
    void firstStartFindsNoneAndCleansAStaleSocket() {
        FormFixture fixture;
        const std::string folder = privateFolder(fixture);
        const QString socketPath = fixture.path("run/zorvel.socket");
        // What a crash leaves: a socket file that nobody answers.
        QFile stale(socketPath);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        platform::SingleInstance first(folder);
        QVERIFY(!first.handToRunning({}));
        QVERIFY(QFileInfo(socketPath).exists() && !QFileInfo(socketPath).isFile());
        QVERIFY((QFileInfo(socketPath).permissions() & (QFile::ReadOther | QFile::WriteOther)) ==
                QFile::Permissions());
        // Found by the next start.
        QVERIFY(secondStart(folder, {}));
    }
#endif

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
        platform::SingleInstance running(privateFolder(fixture));
        QVERIFY(!running.handToRunning({}));
        QSignalSpy arrived(&running, &platform::SingleInstance::handedOver);
        sendRaw(channelOf(fixture), message);
        QTest::qWait(100);
        QCOMPARE(arrived.size(), 0);
    }

    // A window on its way out takes no more files: a start then opens its own, at once.
    void aStartAfterTheWindowStoppedListeningRunsItsOwn() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        platform::SingleInstance running(privateFolder(fixture));
        takeHandedOverFiles(running, form);
        running.stopListening();
        QElapsedTimer took;
        took.start();
        QVERIFY(!secondStart(privateFolder(fixture), {}));
        QVERIFY(took.elapsed() < InstanceChannel::AnswerWaitMilliseconds);
        QVERIFY(form.isCollapsed());
    }

    // A path longer than any system opens is not handed over: the running window only comes to
    // the front.
    void aPathTooLongToHandOverOnlyShowsTheWindow() {
        FormFixture fixture;
        TMasterForm& form = fixture.create();
        platform::SingleInstance running(privateFolder(fixture));
        takeHandedOverFiles(running, form);
        QSignalSpy arrived(&running, &platform::SingleInstance::handedOver);
        QVERIFY(secondStart(privateFolder(fixture),
                            "/" + std::string(platform::SingleInstance::MaxPathBytes, 'a')));
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.first().first().toByteArray(), QByteArray());
        QTRY_VERIFY(!form.isCollapsed());
    }

    // A name in no character set arrives byte for byte.
    void aFileNameInNoCharacterSetArrivesAsItIs() {
        FormFixture fixture;
        platform::SingleInstance running(privateFolder(fixture));
        QVERIFY(!running.handToRunning({}));
        QSignalSpy arrived(&running, &platform::SingleInstance::handedOver);
        QVERIFY(secondStart(privateFolder(fixture), NoCharacterSetName));
        QTRY_COMPARE(arrived.size(), 1);
        QCOMPARE(arrived.first().first().toByteArray(),
                 QByteArray::fromStdString(NoCharacterSetName));
    }
};

ZORVEL_WINDOW_TEST(SingleInstanceTest);

} // namespace zorvel::testing

#include "SingleInstanceTest.moc"
