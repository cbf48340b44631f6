/*
 * Checks how a link given to one start of the program reaches the instance already running, over
 * real local sockets, folders and environment variables. The link goes from handOff() of a later
 * host through a named socket to the listening host, then over the attached messenger to AppLinks,
 * which emits linkReceived. In the fixture tests the listening side lives on the test thread, so
 * that thread's event loop has to turn while the later start waits on another. Tests about file
 * modes, stale files and user ids are built for Unix alone. The last fixture repeats the hand-over
 * with two real processes.
 */
#include "app_links_host.h"

#include "core/deep_link/app_links.h"

#include "framework/channels/binary_messenger.h"

#include "test_dirs.h"
#include "test_env_path.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "qt_message_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <mutex>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// Sets an environment variable (or unsets it for a null value) while it lives.
class ScopedVariable {
public:
    // The old value is read before the body changes it. Whether it was set is kept apart, because
    // qgetenv() gives an empty array for an unset and for an empty variable alike. The name is
    // stored as a bare pointer, so pass a string that outlives the object, such as a literal.
    ScopedVariable(const char* name, const QString& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
        // Null and empty differ here: QString() removes the variable, while an empty non-null
        // string would leave it defined with no value.
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, QFile::encodeName(value));
        }
    }
    ~ScopedVariable() {
        if (wasSet_) {
            qputenv(name_, previous_);
        } else {
            qunsetenv(name_);
        }
    }

private:
    const char* name_;
    bool wasSet_;
    QByteArray previous_;
};

// A socket file nobody listens on any more: what a program that ended without cleaning up
// leaves behind.
bool leaveStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The address was zeroed, so copying at most one byte less than the array keeps a terminating
    // zero. A longer path would be cut short, and the existence check on the full path below then
    // fails.
    std::memcpy(address.sun_path, native.constData(),
                std::min<size_t>(native.size(), sizeof(address.sun_path) - 1));
    // bind() creates the socket file, and closing the descriptor does not remove it. With listen()
    // never called, a connection to the path is refused.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFileInfo(path).exists();
}

// lstat() does not follow a symbolic link, so a link would show its own mode and not its target's.
// A result of 0 also covers a failed call.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}
#endif

QString uniqueServerName() {
    return QStringLiteral("velmora-links-test-") +
           QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A later start, on a thread of its own since the running one must answer meanwhile.
std::future<bool> startLater(const QString& serverName, std::optional<QUrl> link) {
    // The async policy forces a new thread; a deferred task would run inside get() on the test
    // thread and keep the running host from answering. The later host is created inside the task,
    // so its Qt objects belong to that thread.
    return std::async(std::launch::async, [serverName, link] {
        AppLinksHost later(serverName);
        return later.handOff(link, 3000);
    });
}

// Polls the future without blocking, so the event loop that serves the running host keeps turning.
// The 5000 ms limit lies above the 3000 ms given to handOff(), which lets a timed-out hand-off
// come back as false instead of stalling here.
bool finished(std::future<bool>& result) {
    return QTest::qWaitFor(
        [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        5000);
}

// The running program: its facility served on a messenger that the application's side
// listens to.
class AppLinksHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application's side is deliberately not listening yet: each test calls app.listenTo()
        // itself, so links can also be delivered before that.
        ASSERT_TRUE(running.listen());
        running.attach(&messenger);
        QObject::connect(&app, &AppLinks::linkReceived,
                         [this](const QUrl& link) { received.append(link); });
    }

    // Declared before the host because members are initialized in declaration order and the host
    // takes this name.
    const QString name = uniqueServerName();
    AppLinksHost running{name};
    BinaryMessenger messenger;
    AppLinks app;
    QList<QUrl> received;
};

TEST(AppLinksHostArguments, OnlyLinksOfTheOwnSchemeAreTaken) {
    struct Case {
        QStringList arguments;
        std::optional<QUrl> link;
    };
    const QList<Case> cases = {
        {{"app"}, std::nullopt},
        {{"velmora://calendar"}, std::nullopt},
        {{"app", "velmora://calendar?x=1"}, QUrl("velmora://calendar?x=1")},
        {{"app", "--verbose", "https://share", "VELMORA://share"}, QUrl("velmora://share")},
        {{"app", "velmora:// bad", "/tmp/file"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppLinksHost::linkFromArguments(c.arguments), c.link)
            << c.arguments.join(' ').toStdString();
    }
    // The form for the log keeps scheme and host; path, query and fragment go, and with them the
    // code.
    EXPECT_EQ(AppLinksHost::loggable(QUrl("velmora://calendar/x?code=secret#f")),
              "velmora://calendar");
}

TEST_F(AppLinksHostTest, LinksWaitUntilTheApplicationListensAndOtherSchemesAreDropped) {
    running.deliver(QUrl("velmora://calendar?code=1"));
    running.deliver(QUrl("https://example.com"));
    running.deliver(QUrl("velmora://share"));
    app.listenTo(&messenger);
    // Three links went in and one had a foreign scheme, so two are due. Comparing the whole list
    // also checks that waiting links keep their order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (QList<QUrl>{QUrl("velmora://calendar?code=1"), QUrl("velmora://share")}));

    running.deliver(QUrl("velmora://calendar"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }));
}

TEST_F(AppLinksHostTest, ALaterStartHandsItsLinkOverAndWithoutOneAsksForTheWindow) {
    app.listenTo(&messenger);
    QSignalSpy activations(&running, &AppLinksHost::activationRequested);

    // The query holds a slash and a space, so the link must compare equal after it has been turned
    // to text and parsed again.
    std::future<bool> withLink = startLater(name, QUrl("velmora://calendar?code=4/x y"));
    ASSERT_TRUE(finished(withLink));
    EXPECT_TRUE(withLink.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }));
    EXPECT_EQ(received.first(), QUrl("velmora://calendar?code=4/x y"));

    std::future<bool> withoutLink = startLater(name, std::nullopt);
    ASSERT_TRUE(finished(withoutLink));
    EXPECT_TRUE(withoutLink.get());
    // Both starts raise the window, the one with a link and the one without: two activations, one
    // link.
    EXPECT_EQ(activations.count(), 2);
    // Gives an unwanted second link a little time to arrive before the count is checked.
    QTest::qWait(20);
    EXPECT_EQ(received.size(), 1);
}

TEST_F(AppLinksHostTest, PeersSendingJunkAreCutOffWithoutDeliveringAnything) {
    app.listenTo(&messenger);
    QSignalSpy activations(&running, &AppLinksHost::activationRequested);

    // A bare socket plays a peer that speaks the protocol by hand: one line with the link, one
    // line as the answer. Connecting works before the host's loop turns, since the system queues
    // the connection.
    QLocalSocket wrongScheme;
    wrongScheme.connectToServer(name);
    ASSERT_TRUE(wrongScheme.waitForConnected(1000));
    wrongScheme.write("file:///etc/passwd\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return wrongScheme.canReadLine(); }));
    EXPECT_EQ(wrongScheme.readLine(), "ignored\n");

    QLocalSocket flood;
    flood.connectToServer(name);
    ASSERT_TRUE(flood.waitForConnected(1000));
    // There is no line feed in these 64 KiB, so no request is ever complete. The host is expected
    // to close the connection and not go on reading for the end of a line.
    flood.write(QByteArray(64 * 1024, 'a'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return flood.state() == QLocalSocket::UnconnectedState; }));

    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(activations.count(), 0);
}

TEST(AppLinksHostStart, NobodyRunningMeansNoHandOffAndAStaleSocketIsReplaced) {
    const QString name = uniqueServerName();
    AppLinksHost first(name);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(first.handOff(QUrl("velmora://calendar"), 3000));
    // Far below the 3000 ms allowed, so a hand-off that waited out its time limit would fail here
    // even though it also returned false.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(first.listen());
    EXPECT_TRUE(first.isListening());
}

#ifdef Q_OS_UNIX
TEST(AppLinksHostStart, AStaleSocketInTheRuntimeFolderGetsNoHandOffAndIsReplaced) {
    QTemporaryDir runtime;
    ASSERT_TRUE(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Has to be in place before defaultServerName(), which derives the socket's path from it.
    ScopedVariable variable("XDG_RUNTIME_DIR", runtime.path());
    const QString name = AppLinksHost::defaultServerName();
    ASSERT_EQ(name, runtime.filePath(QStringLiteral("velmora-app-links")));
    // The file lies at the very path the host will use, so handOff() meets a socket with nobody
    // behind it and listen() must replace it.
    ASSERT_TRUE(leaveStaleSocket(name));

    AppLinksHost first(name);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(first.handOff(QUrl("velmora://calendar"), 3000));
    EXPECT_LT(clock.elapsed(), 1000);
    ASSERT_TRUE(first.listen());

    // The replaced socket is the running program's: a later start reaches it.
    BinaryMessenger messenger;
    AppLinks app;
    QList<QUrl> received;
    QObject::connect(&app, &AppLinks::linkReceived, [&](const QUrl& link) { received << link; });
    first.attach(&messenger);
    app.listenTo(&messenger);
    std::future<bool> later = startLater(name, QUrl("velmora://share"));
    ASSERT_TRUE(finished(later));
    EXPECT_TRUE(later.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }));
}

// Both ends check who runs the other: the tests stand in for another local user by making
// each end expect a user id that is not this process's.
TEST(AppLinksHostPeers, ALaterStartHandsNothingToAListenerOfAnotherUser) {
    QTemporaryDir runtime;
    const QString name = runtime.filePath(QStringLiteral("velmora-app-links"));
    // Planted first by someone who is not the program.
    QLocalServer planted;
    ASSERT_TRUE(planted.listen(name));
    QList<QLocalSocket*> taken;
    QObject::connect(&planted, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = planted.nextPendingConnection()) {
            taken << socket;
        }
    });
    QtMessageCapture messages(QStringLiteral("[AppLinks]"));

    AppLinksHost later(name);
    // The listener really runs under this process's id, so expecting the next number makes the
    // check fail without a second account.
    later.setPeerUserId(::getuid() + 1);
    EXPECT_FALSE(later.handOff(QUrl("velmora://calendar?code=secret"), 3000));
    // Turning the loop lets the planted server accept the connection. Waiting until it is closed
    // means everything sent has arrived, so an empty readAll() proves that no link was handed
    // over.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return taken.size() == 1 && taken.first()->state() == QLocalSocket::UnconnectedState;
    }));
    EXPECT_EQ(taken.first()->readAll(), QByteArray());
    EXPECT_EQ(messages.lines().filter(QStringLiteral("runs as another user")).size(), 1);
    EXPECT_FALSE(messages.lines().join(' ').contains(QLatin1String("secret")));

    // It starts normally: the socket becomes its own.
    EXPECT_TRUE(later.listen());
}

TEST(AppLinksHostPeers, TheRunningProgramTakesNothingFromAnotherUser) {
    QTemporaryDir runtime;
    const QString name = runtime.filePath(QStringLiteral("velmora-app-links"));
    AppLinksHost running(name);
    // Set before listen(), so that the very first connection is already compared with it.
    running.setPeerUserId(::getuid() + 1);
    ASSERT_TRUE(running.listen());
    BinaryMessenger messenger;
    AppLinks app;
    QList<QUrl> received;
    QObject::connect(&app, &AppLinks::linkReceived, [&](const QUrl& link) { received << link; });
    running.attach(&messenger);
    app.listenTo(&messenger);
    QSignalSpy activations(&running, &AppLinksHost::activationRequested);

    QLocalSocket stranger;
    stranger.connectToServer(name);
    ASSERT_TRUE(stranger.waitForConnected(1000));
    // The line is complete and its scheme is right, so the user id is the one reason to refuse it.
    // Unlike a wrong scheme, it does not even get an answer.
    stranger.write("velmora://calendar?code=1\n");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stranger.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(stranger.readAll(), QByteArray());
    QTest::qWait(20);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(activations.count(), 0);
}

TEST(AppLinksHostRuntimeFolder, OnlyAFolderOfThisUserClosedToOthersIsUsed) {
    // The first setup points XDG_RUNTIME_DIR at a private folder. The others leave the variable
    // unset, so the program falls back to its own folder under TMPDIR.
    enum class Setup { runtimeVariable, created, existingPrivate, link, openToOthers, foreign };
    struct Case {
        const char* name;
        Setup setup;
        bool used;
    };
    const Case cases[] = {
        {"XDG_RUNTIME_DIR", Setup::runtimeVariable, true},
        {"own folder made 0700", Setup::created, true},
        {"own folder already there", Setup::existingPrivate, true},
        {"own folder is a symbolic link", Setup::link, false},
        {"own folder open to others", Setup::openToOthers, false},
        {"own folder of another user", Setup::foreign, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setup == Setup::foreign && ::geteuid() != 0) {
            continue; // handing a folder to another user takes root
        }
        QTemporaryDir tmp;
        // For user id 1000 this is velmora-1000, the name runtimeFolder() must arrive at by
        // itself.
        const QString own = tmp.filePath(QStringLiteral("velmora-%1").arg(::getuid()));
        const QString elsewhere = tmp.filePath(QStringLiteral("elsewhere"));
        // Private as well, so in the link case the target would pass and the link itself is what
        // gets refused.
        ASSERT_EQ(::mkdir(QFile::encodeName(elsewhere).constData(), 0700), 0);
        ScopedVariable tmpdir("TMPDIR", tmp.path());
        ScopedVariable runtime("XDG_RUNTIME_DIR",
                               c.setup == Setup::runtimeVariable ? elsewhere : QString());
        switch (c.setup) {
        case Setup::runtimeVariable:
        case Setup::created:
            break;
        case Setup::existingPrivate:
            ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0700), 0);
            break;
        case Setup::link:
            ASSERT_TRUE(QFile::link(elsewhere, own));
            break;
        case Setup::openToOthers:
            ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0700), 0);
            // mkdir() applies the umask, which could turn 0777 into 0755, so the open mode is set
            // separately.
            ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0777), 0);
            break;
        case Setup::foreign:
            ASSERT_EQ(::mkdir(QFile::encodeName(own).constData(), 0700), 0);
            ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
            break;
        }
        QtMessageCapture messages(QStringLiteral("[AppLinks]"));
        // In the created case nothing exists yet: this call makes the folder, and the mode check
        // below expects 0700.
        const QString folder = AppLinksHost::runtimeFolder();
        if (!c.used) {
            EXPECT_TRUE(folder.isEmpty()) << folder.toStdString();
            EXPECT_TRUE(AppLinksHost::defaultServerName().isEmpty());
            EXPECT_FALSE(messages.lines().filter(QStringLiteral("refused")).isEmpty());
            // Without a folder of its own the program runs alone: no hand-over, no socket.
            AppLinksHost host(AppLinksHost::defaultServerName());
            EXPECT_FALSE(host.handOff(QUrl("velmora://calendar"), 1000));
            EXPECT_FALSE(host.listen());
            // Matters most for the link case: nothing may be created in the target through the
            // link.
            EXPECT_TRUE(QDir(elsewhere).isEmpty());
            continue;
        }
        const QString expected = c.setup == Setup::runtimeVariable ? elsewhere : own;
        EXPECT_EQ(folder, expected);
        EXPECT_EQ(modeOf(folder), mode_t(0700));
        AppLinksHost host(AppLinksHost::defaultServerName());
        ASSERT_TRUE(host.listen());
        EXPECT_TRUE(QFileInfo::exists(QDir(expected).filePath("velmora-app-links")));
    }
}
#endif

// The real program, started twice with private folders.
class AppLinksProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(tmp()));
        // HOME and the XDG folders already point into `dirs`; TMPDIR holds the socket.
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", tmp());
        // The socket lives in the user's runtime folder.
        ASSERT_TRUE(QDir().mkpath(runtime()));
        ASSERT_TRUE(QFile::setPermissions(runtime(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        environment.insert("XDG_RUNTIME_DIR", runtime());
    }
    void TearDown() override {
        // After a passing test the first program still runs, and a failed assertion may leave
        // both. Waiting after kill() keeps them from outliving the fixture.
        for (QProcess* process : {&first, &second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QString tmp() const { return dirs.filePath("tmp"); }
    QString runtime() const { return dirs.filePath("run"); }
    void start(QProcess& process, const QStringList& arguments) {
        process.setProcessEnvironment(environment);
        // Puts both output streams into readAll(), so the log is found whichever one it is written
        // to.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(testEnvPath("VELMORA_APP_EXECUTABLE"), arguments);
    }

    TestDirs dirs;
    QProcessEnvironment environment;
    QProcess first;
    QProcess second;
    QByteArray firstOutput;
};

TEST_F(AppLinksProgramTest, ASecondStartHandsItsLinkToTheFirstAndEnds) {
    start(first, {});
    const QString socket = QDir(runtime()).filePath(QStringLiteral("velmora-app-links"));
    // Stops early if the program ends, so a failed start shows its output at once and not after 20
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(socket) || first.state() == QProcess::NotRunning; }, 20000));
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAll().toStdString();

    QElapsedTimer clock;
    clock.start();
    start(second, {"velmora://calendar?x=1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
    EXPECT_LT(clock.elapsed(), 5000);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // readAll() empties the buffer and a log line may come in pieces, so the output is
            // gathered across polls.
            firstOutput += first.readAll();
            return firstOutput.contains("[AppLinks] link received: velmora://calendar");
        },
        10000))
        << firstOutput.toStdString();
    // The link was sent with ?x=1, and the log must show it without the query.
    EXPECT_FALSE(firstOutput.contains("x=1"));
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
