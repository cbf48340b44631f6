/*
 * Runs the dev backend as a child process and checks it from outside: by its printed lines, its
 * HTTP and socket ports and its exit codes. DevBackendProcess starts the program, gathers its
 * output and stops it at the end of the scope. One test takes the addresses from the output and
 * uses them for a health check, a channel authorisation and a subscription; the other starts it
 * with arguments it cannot serve.
 */
#include "fake_backend.h"
#include "http_test_client.h"
#include "pusher_auth.h"
#include "pusher_test_client.h"
#include "test_env_path.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 10000;

class DevBackendProcess {
public:
    explicit DevBackendProcess(const QStringList& arguments) {
        process_.setProgram(testEnvPath("DEV_BACKEND_EXECUTABLE"));
        process_.setArguments(arguments);
        process_.start();
    }
    ~DevBackendProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(kWaitMs);
        }
    }

    QProcess& process() { return process_; }

    // Everything printed so far.
    QString output() {
        // Each read hands over only new bytes, so they are gathered here. Decoding the whole
        // buffer each time keeps a UTF-8 character split between two reads intact.
        output_ += process_.readAllStandardOutput();
        return QString::fromUtf8(output_);
    }

    bool waitForOutput(const QString& text) {
        // The wait also ends when the process exits, so an early exit does not cost the full
        // kWaitMs. The second contains() then tells a found text from a dead process.
        return QTest::qWaitFor(
                   [&] {
                       return output().contains(text) || process_.state() == QProcess::NotRunning;
                   },
                   kWaitMs) &&
               output().contains(text);
    }

    bool waitForExit() {
        return QTest::qWaitFor([&] { return process_.state() == QProcess::NotRunning; }, kWaitMs);
    }

private:
    QProcess process_;
    QByteArray output_;
};

TEST(DevBackendTest, PrintsItsAddressesAndServesHealthAuthAndSocket) {
    // Port 0 lets the system pick a free port, so the real ones must be read from the output.
    DevBackendProcess dev({"--http-port", "0", "--socket-port", "0", "--app-key", "k-test",
                           "--app-secret", "s-test"});
    // The third line is the upload server's address.
    ASSERT_TRUE(QTest::qWaitFor([&dev] {
        // Waits for the line end as well, since a read may stop in the middle of the address.
        const QString output = dev.output();
        const qsizetype at = output.indexOf(QStringLiteral("UPLOAD "));
        return at >= 0 && output.indexOf(QLatin1Char('\n'), at) >= 0;
    })) << dev.output().toStdString();

    const QStringList lines = dev.output().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(
        QRegularExpression(R"(^UPLOAD http://127\.0\.0\.1:\d+$)").match(lines[2]).hasMatch())
        << lines[2].toStdString();
    const auto http = QRegularExpression(R"(^HTTP\s+(http://127\.0\.0\.1:\d+)$)").match(lines[0]);
    const auto socket = QRegularExpression(R"(^SOCKET (ws://127\.0\.0\.1:\d+) \(app key k-test\)$)")
                            .match(lines[1]);
    ASSERT_TRUE(http.hasMatch()) << lines[0].toStdString();
    ASSERT_TRUE(socket.hasMatch()) << lines[1].toStdString();

    HttpTestClient client(http.captured(1));
    const HttpResult health = client.get("/health-check");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.json(), (QJsonObject{{"status", "ok"}}));
    EXPECT_TRUE(dev.waitForOutput("GET /health-check 200\n"));

    PusherTestClient pusher;
    // The socket id is part of what gets signed, so the socket has to connect before the auth
    // request.
    const QString socketId = pusher.connectTo(socket.captured(1), "k-test");
    ASSERT_FALSE(socketId.isEmpty());
    const QString channel = "presence-chat.general";
    const HttpResult auth = client.post(
        "/broadcast/auth",
        QJsonDocument(QJsonObject{{"socket_id", socketId}, {"channel_name", channel}}).toJson(),
        "application/json", "dev-token");
    ASSERT_EQ(auth.status, 200);
    const QString channelData = auth.json().value("channel_data").toString();
    // The signature covers the exact text of channel_data, so the string is used as received, not
    // parsed and written again.
    EXPECT_EQ(auth.json().value("auth").toString(),
              PusherAuth::token("k-test", "s-test", socketId, channel, channelData));
    pusher.subscribe(channel, auth.json().value("auth").toString(), channelData);
    EXPECT_FALSE(pusher.waitForEvent("pusher_internal:subscription_succeeded").isEmpty());
    EXPECT_TRUE(dev.waitForOutput("SOCKET subscribed " + channel + "\n"));
}

TEST(DevBackendTest, ExitsWithAnErrorWhenItCannotServe) {
    // Holds its HTTP port for the whole test, which makes the first case collide.
    FakeBackend busy;
    ASSERT_TRUE(busy.start());
    const struct {
        const char* name;
        QStringList arguments;
        // 1 stands for a port that cannot be bound, 2 for a rejected argument: 70000 is above
        // 65535, and "localhost" is a name, not an IP address.
        int exitCode;
    } cases[] = {
        {"port taken", {"--http-port", QString::number(busy.httpPort()), "--socket-port", "0"}, 1},
        {"port out of range", {"--http-port", "70000"}, 2},
        {"host not an address", {"--host", "localhost", "--http-port", "0"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DevBackendProcess dev(c.arguments);
        ASSERT_TRUE(dev.waitForExit());
        EXPECT_EQ(dev.process().exitCode(), c.exitCode);
        EXPECT_FALSE(dev.process().readAllStandardError().isEmpty());
    }
}

} // namespace
