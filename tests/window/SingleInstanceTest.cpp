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

#include <algorithm>
#include <cstdio>
#include <memory>
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifndef Q_OS_WIN
#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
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

// A connection to the channel that sends nothing, as any program of the user could make.
class IdleConnection {
public:
    explicit IdleConnection(const std::string& pipeName)
        : pipe_(::CreateFileW(QString::fromStdString(pipeName).toStdWString().c_str(),
                              GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr)) {}
    IdleConnection(const IdleConnection&) = delete;
    IdleConnection& operator=(const IdleConnection&) = delete;
    ~IdleConnection() {
        if (pipe_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(pipe_);
    }
    bool made() const { return pipe_ != INVALID_HANDLE_VALUE; }
    bool closedByPeer() const {
        DWORD available = 0;
        return !::PeekNamedPipe(pipe_, nullptr, 0, nullptr, &available, nullptr);
    }

private:
    HANDLE pipe_;
};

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

// A connection to the channel that sends nothing, as any program of the user could make.
class IdleConnection {
public:
    explicit IdleConnection(const std::string& socketPath)
        : socket_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        made_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    IdleConnection(const IdleConnection&) = delete;
    IdleConnection& operator=(const IdleConnection&) = delete;
    ~IdleConnection() { ::close(socket_); }
    bool made() const { return made_; }
    bool closedByPeer() const {
        pollfd waiting{socket_, POLLIN, 0};
        char byte = 0;
        return ::poll(&waiting, 1, 0) == 1 && ::recv(socket_, &byte, 1, MSG_DONTWAIT) == 0;
    }
    // The process at the other end.
    qint64 peer() const {
        ucred credentials{};
        socklen_t size = sizeof credentials;
        return ::getsockopt(socket_, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
                   ? credentials.pid
                   : 0;
    }

private:
    int socket_;
    bool made_ = false;
};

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

#ifndef Q_OS_WIN
// The sockets a process holds open.
int socketsOf(qint64 pid) {
    const QString folder = QStringLiteral("/proc/%1/fd/").arg(pid);
    int sockets = 0;
    for (const QString& name : QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const std::string link = QFile::encodeName(folder + name).toStdString();
        if (::readlink(link.c_str(), target, sizeof target - 1) > 0 &&
            std::string_view(target).substr(0, 7) == "socket:")
            ++sockets;
    }
    return sockets;
}

int descriptorsOf(qint64 pid) {
    return static_cast<int>(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                                .entryList(QDir::System | QDir::NoDotAndDotDot)
                                .size());
}

// The program itself in a process of its own, its calls of accept4 written down by strace
// with their times: the running Zorvel whose channel a test floods.
class TracedProgram {
public:
    explicit TracedProgram(const QString& strace) {
        QDir(folder_.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(run(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(QStringLiteral(ZORVEL_PROGRAM), folder_.filePath(QStringLiteral("zorvel")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), run());
        environment.insert(QStringLiteral("HOME"), folder_.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           folder_.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"),
                           folder_.filePath(QStringLiteral("state")));
        process_.setProcessEnvironment(environment);
        process_.start(strace,
                       {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-ttt"),
                        QStringLiteral("-e"), QStringLiteral("trace=accept4"), QStringLiteral("-o"),
                        log(), folder_.filePath(QStringLiteral("zorvel"))});
    }
    ~TracedProgram() {
        if (pid_ > 0)
            ::kill(static_cast<pid_t>(pid_), SIGKILL);
        process_.kill();
        process_.waitForFinished();
    }

    QString run() const { return folder_.filePath(QStringLiteral("run")); }
    std::string socketPath() const {
        return QFile::encodeName(run() + QStringLiteral("/zorvel.socket")).toStdString();
    }
    QString log() const { return folder_.filePath(QStringLiteral("accepts.log")); }

    // The program's process, known from a connection to its channel once it listens.
    qint64 pid() {
        if (pid_ == 0 && QFileInfo::exists(run() + QStringLiteral("/zorvel.socket")))
            pid_ = IdleConnection(socketPath()).peer();
        return pid_;
    }

    // Ends the program as the session's end does, and waits for strace to write it all down.
    bool end() {
        ::kill(static_cast<pid_t>(pid_), SIGTERM);
        pid_ = 0;
        return process_.waitForFinished(30000);
    }

    // The calls of accept4 between two moments (seconds since 1970), and how many failed for
    // want of descriptors.
    std::pair<int, int> acceptsBetween(double from, double to) const {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
            return {-1, -1};
        int calls = 0;
        int outOfDescriptors = 0;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() < 3 || !line.contains("accept4("))
                continue;
            const double at = words[1].toDouble();
            if (at < from || at > to)
                continue;
            ++calls;
            outOfDescriptors += line.contains("EMFILE");
        }
        return {calls, outOfDescriptors};
    }

private:
    QTemporaryDir folder_;
    QProcess process_;
    qint64 pid_ = 0;
};

double now() {
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}
#endif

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

#ifndef Q_OS_WIN
    // A flood of idle connections from the user's own processes, with the program's descriptors
    // run out: the program holds a few connections at a time, drops each after a few seconds,
    // never calls accept again and again for a connection it cannot take, and still takes a
    // real start's file afterwards.
    void aFloodOfIdleConnectionsNeverSpinsTheProgram() {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            QSKIP("strace is not installed: the program's calls of accept cannot be counted");
        TracedProgram program(strace);
        QTRY_VERIFY_WITH_TIMEOUT(program.pid() > 0, 30000);
        const qint64 pid = program.pid();
        QTest::qWait(500);
        const int idle = socketsOf(pid);

        std::vector<std::unique_ptr<IdleConnection>> flood;
        const auto openFlood = [&flood, &program] {
            for (int connection = 0; connection < 40; ++connection)
                flood.push_back(std::make_unique<IdleConnection>(program.socketPath()));
            return std::all_of(flood.begin(), flood.end(),
                               [](const auto& connection) { return connection->made(); });
        };
        QVERIFY(openFlood());
        // Held at most so many at once.
        QTRY_COMPARE_WITH_TIMEOUT(socketsOf(pid), idle + InstanceChannel::MaxHeldConnections, 5000);
        QTest::qWait(500);
        QCOMPARE(socketsOf(pid), idle + InstanceChannel::MaxHeldConnections);
        // Each dropped after a while, unanswered.
        QTRY_VERIFY_WITH_TIMEOUT(flood.front()->closedByPeer(), 10000);
        flood.clear();
        QTRY_COMPARE_WITH_TIMEOUT(socketsOf(pid), idle, 10000);

        // Room for a few connections more, then none.
        rlimit limit{};
        QCOMPARE(::prlimit(static_cast<pid_t>(pid), RLIMIT_NOFILE, nullptr, &limit), 0);
        limit.rlim_cur = static_cast<rlim_t>(descriptorsOf(pid) + 3);
        QVERIFY2(::prlimit(static_cast<pid_t>(pid), RLIMIT_NOFILE, &limit, nullptr) == 0,
                 std::strerror(errno));
        const double from = now();
        QVERIFY(openFlood());
        QTRY_VERIFY_WITH_TIMEOUT(socketsOf(pid) > idle, 5000);
        QTest::qWait(2000);
        const double to = now();
        flood.clear();
        // A start after the flood hands its file over.
        QVERIFY(secondStart(QFile::encodeName(program.run()).toStdString(),
                            ZORVEL_EXAMPLES "/Ember Vanguard.txt"));

        QVERIFY(program.end());
        const auto [calls, outOfDescriptors] = program.acceptsBetween(from, to);
        QVERIFY2(outOfDescriptors > 0, "the descriptors did not run out");
        // A loop that finds the channel ready and cannot take the connection calls accept some
        // ten thousand times a second.
        QVERIFY2(calls < 50, QByteArray::number(calls).constData());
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

    // A connection that sends nothing is dropped after a while, and later starts are taken.
    void anIdleConnectionIsDropped() {
        FormFixture fixture;
        platform::SingleInstance running(privateFolder(fixture));
        QVERIFY(!running.handToRunning({}));
        const IdleConnection idle(channelOf(fixture));
        QVERIFY(idle.made());
        QTRY_VERIFY_WITH_TIMEOUT(idle.closedByPeer(), 3 * InstanceChannel::HoldMilliseconds);
        QVERIFY(secondStart(privateFolder(fixture), {}));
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
