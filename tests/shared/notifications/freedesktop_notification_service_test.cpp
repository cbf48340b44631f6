/*
 * Exercises FreedesktopNotificationService over a private D-Bus daemon started for each test.
 * SetUp opens two connections to it and builds the service on one; the fake server sits on the
 * other and can be found only after registerServer, so a test can also run without a server.
 * Service and server share one thread and one event loop, so a test must wait by spinning that
 * loop (runTask, spinEventLoopUntil), or the answer it waits for can't be produced.
 */
#include "fake_notification_server.h"

#include "dev_log_capture.h"

#include "shared/notifications/freedesktop_notification_service.h"

#include "framework/async/coro.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A private session bus for one test: its own dbus-daemon, a client connection for the
// service under test and a second connection that owns the notification server's name.
class FreedesktopNotificationServiceTest : public ::testing::Test {
protected:
    // May end early by the skip or a failed ASSERT. TearDown runs even then, so it has to cope
    // with whatever part of this was done.
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        // With --nofork the daemon stays the very process that TearDown kills. --print-address=1
        // writes the bus address to descriptor 1, the standard output, where it is read below.
        bus_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus_.waitForStarted(5000));
        ASSERT_TRUE(asyncdetail::spinEventLoopUntil(
            [this] {
                // The address may arrive in pieces, so they are gathered until the line break
                // shows that it is complete.
                address_ += QString::fromUtf8(bus_.readAllStandardOutput());
                return address_.contains(QLatin1Char('\n'));
            },
            5000));
        address_ = address_.trimmed();
        // Connection names are shared by the whole process, so the fixture's own address is added
        // to keep them apart.
        const QString suffix = QString::number(reinterpret_cast<quintptr>(this));
        clientName_ = QStringLiteral("notify-client-") + suffix;
        serverName_ = QStringLiteral("notify-server-") + suffix;
        QDBusConnection client = QDBusConnection::connectToBus(address_, clientName_);
        QDBusConnection server = QDBusConnection::connectToBus(address_, serverName_);
        ASSERT_TRUE(client.isConnected());
        ASSERT_TRUE(server.isConnected());
        service_ = std::make_unique<FreedesktopNotificationService>(client);
    }

    void TearDown() override {
        // The service goes first, while its connection is still open.
        service_.reset();
        // The names are empty if SetUp ended before choosing them.
        if (!serverName_.isEmpty()) {
            QDBusConnection::disconnectFromBus(serverName_);
            QDBusConnection::disconnectFromBus(clientName_);
        }
        if (bus_.state() != QProcess::NotRunning) {
            bus_.kill();
            bus_.waitForFinished(5000);
        }
    }

    void registerServer() {
        // Looks up the connection that SetUp opened under this name; no new one is made.
        QDBusConnection server(serverName_);
        // The object is exported before the name is claimed, so whoever finds the name on the bus
        // also finds the object behind it.
        ASSERT_TRUE(server.registerObject(FreedesktopNotificationService::objectPath(), &server_,
                                          QDBusConnection::ExportAllSlots |
                                              QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(server.registerService(FreedesktopNotificationService::serviceName()));
    }

    // True means that the task ended without failing, not that something was shown: without a
    // server it is true as well.
    bool show(int id, const QString& title, LocalNotificationDetails details = {},
              const QString& payload = QStringLiteral("{}")) {
        return runTask(service_->show(id, title, QStringLiteral("body"), details, payload), 10000)
            .has_value();
    }

    QProcess bus_;
    QString address_;
    QString clientName_;
    QString serverName_;
    FakeNotificationServer server_;
    std::unique_ptr<FreedesktopNotificationService> service_;
};

} // namespace

TEST_F(FreedesktopNotificationServiceTest, ShowReplaceClickCloseAndCancelOnARealBus) {
    registerServer();
    QStringList clicked;
    ASSERT_TRUE(runTask(service_->initialize([&clicked](const QString& payload) {
                    clicked.append(payload);
                })).has_value());

    LocalNotificationDetails withPicture;
    withPicture.attachmentPath = QStringLiteral("/tmp/noti_images/abc.png");
    ASSERT_TRUE(show(7, QStringLiteral("first"), withPicture, QStringLiteral("{\"id\":\"p\"}")));
    ASSERT_EQ(server_.notifyCalls.size(), 1);
    // Good only until the next Notify appends to the list, so the later checks index the list
    // again.
    const FakeNotificationServer::NotifyCall& call = server_.notifyCalls.front();
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.appIcon, QString());
    EXPECT_EQ(call.summary, QStringLiteral("first"));
    EXPECT_EQ(call.body, QStringLiteral("body"));
    EXPECT_EQ(call.actions, (QStringList{QStringLiteral("default"), QString()}));
    EXPECT_EQ(call.expireTimeout, -1);
    EXPECT_EQ(call.hints.value(QStringLiteral("image-path")).toString(),
              QUrl::fromLocalFile(*withPicture.attachmentPath).toString());
    // The service keeps a map from the caller's id to the server's: 7 leads to 41, the first id
    // the fake hands out.
    EXPECT_EQ(service_->serverIdFor(7), 41u);

    // The same id replaces the shown notification.
    ASSERT_TRUE(show(7, QStringLiteral("second")));
    ASSERT_EQ(server_.notifyCalls.size(), 2);
    EXPECT_EQ(server_.notifyCalls[1].replacesId, 41u);
    EXPECT_FALSE(server_.notifyCalls[1].hints.contains(QStringLiteral("image-path")));

    // Only clicks on our own notifications come back, with the latest payload.
    server_.click(999);
    server_.click(41);
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return !clicked.isEmpty(); }, 5000));
    // D-Bus delivers one sender's signals in order, so the click on 999 was handled before this
    // payload came, and the exact comparison shows that it added nothing. The payload is that of
    // the second show, not the first.
    EXPECT_EQ(clicked, QStringList{QStringLiteral("{}")});

    // Closed by the user: the next show with that id is a new notification.
    server_.closed(41);
    // The pair 7 and 41 is forgotten only when the closed signal arrives, so showing earlier would
    // still ask to replace 41.
    ASSERT_TRUE(
        asyncdetail::spinEventLoopUntil([&] { return service_->serverIdFor(7) == 0; }, 5000));
    ASSERT_TRUE(show(7, QStringLiteral("third")));
    EXPECT_EQ(server_.notifyCalls[2].replacesId, 0u);
    const uint third = service_->serverIdFor(7);
    // 42 and not 43, because the replacement in between kept 41.
    EXPECT_EQ(third, 42u);

    ASSERT_TRUE(runTask(service_->cancel(7), 10000).has_value());
    ASSERT_TRUE(
        asyncdetail::spinEventLoopUntil([&] { return !server_.closeCalls.isEmpty(); }, 5000));
    EXPECT_EQ(server_.closeCalls, QList<uint>{third});
    EXPECT_EQ(service_->serverIdFor(7), 0u);
    // Cancelling what is not shown asks nothing.
    ASSERT_TRUE(runTask(service_->cancel(8), 10000).has_value());
    EXPECT_EQ(server_.closeCalls.size(), 1);
}

TEST_F(FreedesktopNotificationServiceTest, WithoutAServerNothingIsShownAndThatIsLoggedOnce) {
    DevLogCapture log;
    ASSERT_TRUE(runTask(service_->initialize({})).has_value());
    // registerServer was not called, and still the show must not fail for the caller.
    EXPECT_TRUE(show(1, QStringLiteral("a")));
    EXPECT_TRUE(show(2, QStringLiteral("b")));
    EXPECT_EQ(log.lines.filter(QStringLiteral("notification service unavailable")).size(), 1);

    // A name that was never connected gives an unconnected QDBusConnection. The count then rises
    // from 1 to 2, so "once" holds for each service object and not for the process.
    FreedesktopNotificationService noBus(QDBusConnection(QStringLiteral("no-such-connection")));
    EXPECT_TRUE(
        runTask(noBus.show(1, QStringLiteral("t"), QStringLiteral("b"), {}, {})).has_value());
    EXPECT_EQ(log.lines.filter(QStringLiteral("notification service unavailable")).size(), 2);
}

TEST_F(FreedesktopNotificationServiceTest, AServerThatRefusesFailsTheShow) {
    registerServer();
    server_.refuse = true;
    // Uses a TaskResult so that being done and having failed are checked apart, and a show that
    // never ends isn't taken for a refusal.
    TaskResult<void> result(
        service_->show(1, QStringLiteral("t"), QStringLiteral("b"), {}, QStringLiteral("{}")));
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return result.isDone(); }, 10000));
    EXPECT_TRUE(result.hasFailed());
    // A refused show leaves no server id behind.
    EXPECT_EQ(service_->serverIdFor(1), 0u);
}

TEST_F(FreedesktopNotificationServiceTest, ACancelWhileTheServerIsStillAnsweringClosesIt) {
    registerServer();
    ASSERT_TRUE(runTask(service_->initialize({})).has_value());
    // The Notify is on its way; the cancel comes before its answer.
    TaskResult<void> showing(service_->show(
        7, QStringLiteral("Aye Chan"), QStringLiteral("Incoming call"), {}, QStringLiteral("{}")));
    // The server's id isn't known at this point, so the cancel has to be remembered and carried
    // out when the answer brings 41.
    ASSERT_TRUE(runTask(service_->cancel(7), 10000).has_value());
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return showing.isDone(); }, 10000));
    // For its caller the show still succeeds, although the notification is closed at once.
    EXPECT_FALSE(showing.hasFailed());
    ASSERT_TRUE(
        asyncdetail::spinEventLoopUntil([&] { return !server_.closeCalls.isEmpty(); }, 5000));
    EXPECT_EQ(server_.closeCalls, QList<uint>{41});
    EXPECT_EQ(service_->serverIdFor(7), 0u);

    // A show after the cancel stays.
    ASSERT_TRUE(show(7, QStringLiteral("again")));
    EXPECT_EQ(service_->serverIdFor(7), 42u);
    // The remembered cancel was used up by the first show; a second close here would mean that it
    // also hit the new one.
    EXPECT_EQ(server_.closeCalls.size(), 1);
}
