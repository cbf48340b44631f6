#include "app_links_host.h"

#include "core/deep_link/app_links.h"

#include "framework/channels/binary_messenger.h"

#include "test_dirs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <future>

namespace {

QString uniqueServerName() {
    return QStringLiteral("velmora-links-test-") +
           QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A later start, on a thread of its own since the running one must answer meanwhile.
std::future<bool> startLater(const QString& serverName, std::optional<QUrl> link) {
    return std::async(std::launch::async, [serverName, link] {
        AppLinksHost later(serverName);
        return later.handOff(link, 3000);
    });
}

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
        ASSERT_TRUE(running.listen());
        running.attach(&messenger);
        QObject::connect(&app, &AppLinks::linkReceived,
                         [this](const QUrl& link) { received.append(link); });
    }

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
    EXPECT_EQ(AppLinksHost::loggable(QUrl("velmora://calendar/x?code=secret#f")),
              "velmora://calendar");
}

TEST_F(AppLinksHostTest, LinksWaitUntilTheApplicationListensAndOtherSchemesAreDropped) {
    running.deliver(QUrl("velmora://calendar?code=1"));
    running.deliver(QUrl("https://example.com"));
    running.deliver(QUrl("velmora://share"));
    app.listenTo(&messenger);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (QList<QUrl>{QUrl("velmora://calendar?code=1"), QUrl("velmora://share")}));

    running.deliver(QUrl("velmora://calendar"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }));
}

TEST_F(AppLinksHostTest, ALaterStartHandsItsLinkOverAndWithoutOneAsksForTheWindow) {
    app.listenTo(&messenger);
    QSignalSpy activations(&running, &AppLinksHost::activationRequested);

    std::future<bool> withLink = startLater(name, QUrl("velmora://calendar?code=4/x y"));
    ASSERT_TRUE(finished(withLink));
    EXPECT_TRUE(withLink.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }));
    EXPECT_EQ(received.first(), QUrl("velmora://calendar?code=4/x y"));

    std::future<bool> withoutLink = startLater(name, std::nullopt);
    ASSERT_TRUE(finished(withoutLink));
    EXPECT_TRUE(withoutLink.get());
    EXPECT_EQ(activations.count(), 2);
    QTest::qWait(20);
    EXPECT_EQ(received.size(), 1);
}

TEST_F(AppLinksHostTest, PeersSendingJunkAreCutOffWithoutDeliveringAnything) {
    app.listenTo(&messenger);
    QSignalSpy activations(&running, &AppLinksHost::activationRequested);

    QLocalSocket wrongScheme;
    wrongScheme.connectToServer(name);
    ASSERT_TRUE(wrongScheme.waitForConnected(1000));
    wrongScheme.write("file:///etc/passwd\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return wrongScheme.canReadLine(); }));
    EXPECT_EQ(wrongScheme.readLine(), "ignored\n");

    QLocalSocket flood;
    flood.connectToServer(name);
    ASSERT_TRUE(flood.waitForConnected(1000));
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
    EXPECT_LT(clock.elapsed(), 1000);

#ifdef Q_OS_UNIX
    // What a program that ended without cleaning up leaves behind.
    QFile stale(QDir(QDir::tempPath()).filePath(name));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
#endif
    EXPECT_TRUE(first.listen());
    EXPECT_TRUE(first.isListening());
}

// The real program, started twice with private folders.
class AppLinksProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(tmp()));
        // HOME and the XDG folders already point into `dirs`; TMPDIR holds the socket.
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", tmp());
    }
    void TearDown() override {
        for (QProcess* process : {&first, &second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QString tmp() const { return dirs.filePath("tmp"); }
    void start(QProcess& process, const QStringList& arguments) {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(VELMORA_APP_EXECUTABLE), arguments);
    }

    TestDirs dirs;
    QProcessEnvironment environment;
    QProcess first;
    QProcess second;
    QByteArray firstOutput;
};

TEST_F(AppLinksProgramTest, ASecondStartHandsItsLinkToTheFirstAndEnds) {
    start(first, {});
    const QString socket = QDir(tmp()).filePath(AppLinksHost::defaultServerName());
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
            firstOutput += first.readAll();
            return firstOutput.contains("[AppLinks] link received: velmora://calendar");
        },
        10000))
        << firstOutput.toStdString();
    EXPECT_FALSE(firstOutput.contains("x=1"));
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
