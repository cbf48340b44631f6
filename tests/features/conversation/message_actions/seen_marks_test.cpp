/*
 * Checks how a read message is reported: as a client event on the socket when possible, otherwise
 * over HTTP. After an event the repository starts a five-second timer, and an echo passed to
 * confirmSeenAck stops it; if it runs out, the mark is sent over HTTP. The cache is marked up to
 * the read message's creation time. Timers run on the harness's virtual clock, while requests and
 * events arrive in real time, so tests advance the one and spin for the other.
 */
#include "message_actions_fixture.h"

#include "core/socket/socket_channels.h"

#include <QJsonObject>

namespace {

const QString seenPath = QStringLiteral("/message/seen/m1");
const QString fallbackLine =
    QStringLiteral("MessageRepository: no MessageSeen echo for m1 in 5s — falling back to HTTP");

// Three cached messages of "team", a minute apart; m1 is the one being read.
QList<ChatMessageModel> seenRows() {
    QList<ChatMessageModel> rows;
    // The minute becomes the last digit of the time, giving 08:00, 08:01 and 08:02, so it has to
    // stay below 10. The sender is u2 because the reader is u1.
    for (const auto& [id, minute] : {std::pair{"m0", 0}, std::pair{"m1", 1}, std::pair{"m2", 2}}) {
        QJsonObject json = actionsMessageJson("message_m1.json");
        json["id"] = id;
        json["sender_id"] = "u2";
        const QString created = QStringLiteral("2024-05-01T08:0%1:00.000Z").arg(minute);
        json["created_at"] = created;
        json["updated_at"] = created;
        rows.append(ChatMessageModel::fromJson(json));
    }
    return rows;
}

// Must equal the created_at that seenRows gives m1, since it is the limit up to which rows are
// marked.
QDateTime m1CreatedAt() {
    return QDateTime::fromString("2024-05-01T08:01:00.000Z", Qt::ISODateWithMs);
}

class SeenMarkTest : public MessageActionsTest {
protected:
    void SetUp() override {
        MessageActionsTest::SetUp();
        h.backend.onJson("POST", seenPath, 200, QJsonObject{{"success", true}});
        // The rows have to be cached before a mark, which changes existing rows.
        awaitAction(local->upsertMessages(slug, seenRows(), h.time.now()));
    }

    // Waits until the cache's mark of `changed` rows was written.
    bool waitForCacheMark(int changed) {
        const QString line =
            QStringLiteral("MessageLocalDataSource: markSeenUpTo team changed=%1").arg(changed);
        return SocketHarness::spin([&] { return logCount(line) > 0; });
    }

    QStringList seenIds() {
        QStringList ids;
        for (const ChatMessageModel& m : awaitAction(local->getMessages(slug, 10))) {
            if (m.isSeen) {
                ids.append(m.id);
            }
        }
        // Sorted so that the comparison does not depend on the order in which the cache returns
        // messages.
        ids.sort();
        return ids;
    }

    Result<bool> seen(std::optional<QString> readerId = QString("u1")) {
        return awaitAction(repo->seenMessage("m1", readerId, m1CreatedAt(), slug));
    }
};

} // namespace

TEST_F(SeenMarkTest, ClientEventMarksTheCacheAndOnlyAMissingEchoFallsBackToHttpOnce) {
    ASSERT_TRUE(connectAs("u1"));

    const Result<bool> result = seen();
    EXPECT_EQ(result.valueOrThrow(), true);
    ASSERT_TRUE(SocketHarness::spin([&] { return h.backend.clientEvents().size() == 1; }));
    const FakeClientEvent event = h.backend.clientEvents().first();
    EXPECT_EQ(event.channel, SocketChannels::privateUser("u1"));
    EXPECT_EQ(event.event, "client-message-seen");
    EXPECT_EQ(event.data, QJsonValue(QJsonObject{{"message_id", "m1"}}));

    // Messages created at or before the read one are marked at once.
    ASSERT_TRUE(waitForCacheMark(2));
    // m0 at 08:00 and m1 at 08:01 are within the limit of 08:01; m2 at 08:02 is not.
    EXPECT_EQ(seenIds(), QStringList({"m0", "m1"}));
    EXPECT_EQ(requestCount(seenPath), 0);

    // Tests both sides of the limit: 4999 ms is too early, and one more makes 5000 and fires the
    // timer.
    h.advance(4999);
    EXPECT_EQ(logCount(fallbackLine), 0);
    h.advance(1);
    EXPECT_EQ(logCount(fallbackLine), 1);
    ASSERT_TRUE(waitForRequests(seenPath, 1));
    ASSERT_TRUE(SocketHarness::spin(
        [&] { return logCount("MessageRepository: seen HTTP fallback sent for m1") == 1; }));

    // The timer is spent: nothing more follows.
    h.advance(20000);
    EXPECT_EQ(logCount(fallbackLine), 1);
    EXPECT_EQ(requestCount(seenPath), 1);
}

TEST_F(SeenMarkTest, EchoWithinFiveSecondsCancelsTheFallback) {
    ASSERT_TRUE(connectAs("u1"));
    ASSERT_TRUE(seen().isSuccess());

    h.advance(4000);
    repo->confirmSeenAck({"m1"});
    EXPECT_EQ(logCount("MessageRepository: seen echo confirmed for m1"), 1);
    // A second echo, or one for a message without a timer, is ignored quietly.
    const int linesBefore = h.logLines("MessageRepository:").size();
    // The timer of m1 ended with the first echo and m7 never had one, so neither may add a log
    // line.
    repo->confirmSeenAck({"m1", "m7"});
    EXPECT_EQ(h.logLines("MessageRepository:").size(), linesBefore);

    h.advance(20000);
    EXPECT_EQ(logCount(fallbackLine), 0);
    EXPECT_EQ(requestCount(seenPath), 0);
}

TEST_F(SeenMarkTest, MarkingAgainRestartsTheFiveSeconds) {
    ASSERT_TRUE(connectAs("u1"));
    ASSERT_TRUE(seen().isSuccess());
    h.advance(3000);
    // The second mark comes at 3000 ms. The next check, at 7999, is past the first mark's limit of
    // 5000, yet nothing has fired; the fallback comes at 8000, and just once.
    ASSERT_TRUE(seen().isSuccess());

    h.advance(4999);
    EXPECT_EQ(logCount(fallbackLine), 0);
    h.advance(1);
    EXPECT_EQ(logCount(fallbackLine), 1);
    ASSERT_TRUE(waitForRequests(seenPath, 1));
    h.advance(10000);
    EXPECT_EQ(logCount(fallbackLine), 1);
}

TEST_F(SeenMarkTest, DisposeStopsPendingFallbacks) {
    ASSERT_TRUE(connectAs("u1"));
    ASSERT_TRUE(seen().isSuccess());
    // Disposing before the five seconds are over must drop the waiting timer, or it would still
    // fire during the advance below.
    repo->dispose();
    h.advance(10000);
    EXPECT_EQ(logCount(fallbackLine), 0);
}

TEST_F(SeenMarkTest, WithoutSocketOrReaderTheMarkGoesOverHttpAtOnce) {
    struct Case {
        const char* name;
        bool connect;
        std::optional<QString> reader;
        QString whyLine;
    };
    // The order matters: the socket is connected at the first case that wants it and stays
    // connected, so "socket down" has to come first.
    const QList<Case> cases = {
        {"socket down", false, QString("u1"),
         "MessageRepository: seen whisper not sent for m1 — socket unavailable"},
        {"no reader", true, std::nullopt,
         "MessageRepository: seen whisper skipped for m1 — no readerId"},
        {"empty reader", true, QString(""),
         "MessageRepository: seen whisper skipped for m1 — no readerId"},
    };
    bool connected = false;
    int httpCalls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.connect && !connected) {
            ASSERT_TRUE(connectAs("u1"));
            connected = true;
        }
        // The last two cases share a log line, so the check looks for one more than before, not
        // for a fixed count.
        const int whyBefore = logCount(c.whyLine);
        EXPECT_EQ(seen(c.reader).valueOrThrow(), true);
        // Over HTTP the request has been made by the time the call returns, so no spinning is
        // needed here.
        EXPECT_EQ(requestCount(seenPath), ++httpCalls);
        EXPECT_EQ(logCount(c.whyLine), whyBefore + 1);
        EXPECT_GE(logCount("MessageRepository: Message marked as seen successfully"), httpCalls);
    }
    EXPECT_TRUE(h.backend.clientEvents().isEmpty());
    ASSERT_TRUE(SocketHarness::spin([&] { return seenIds() == QStringList({"m0", "m1"}); }));
    // No echo is awaited after an HTTP mark.
    h.advance(10000);
    EXPECT_EQ(logCount(fallbackLine), 0);
    EXPECT_EQ(requestCount(seenPath), httpCalls);
}

TEST_F(SeenMarkTest, RefusedHttpMarkFailsAndLeavesTheCacheUnmarked) {
    // Replaces the successful reply from SetUp. The socket is not connected, so the mark goes
    // straight to HTTP and meets the refusal.
    h.backend.onJson("POST", seenPath, 403, QJsonObject{{"message", "Not a member"}});
    const Result<bool> result = seen();
    EXPECT_EQ(result.error(), QString("Not a member"));
    EXPECT_EQ(logCount("MessageRepository: Error marking message as seen - Not a member"), 1);
    // The cache follows the server on this path: a refused mark leaves all three rows unseen.
    EXPECT_TRUE(seenIds().isEmpty());
}
