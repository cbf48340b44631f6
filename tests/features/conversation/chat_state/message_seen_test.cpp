#include "chat_state_fixture.h"

#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/providers/seen_dwell_tracker.h"
#include "framework/async/virtual_time_source.h"

namespace {

QStringList seenIds(const MessageState& s) {
    QStringList out;
    for (const ChatMessage& m : s.messages) {
        if (m.isSeen) {
            out.append(m.id);
        }
    }
    return out;
}

QJsonObject seenEvent(const QJsonArray& ids, const QString& reader) {
    return QJsonObject{{"message_ids", ids},
                       {"seen_by", QJsonObject{{"user_id", reader},
                                               {"name", "Reader " + reader},
                                               {"seen_at", "2024-05-01T10:00:00.000Z"}}}};
}

} // namespace

TEST(SeenDwellTrackerTest, OnlyAMessageThatStaysVisibleForTheDwellCountsOnce) {
    VirtualTimeSource time;
    QStringList ended;
    SeenDwellTracker tracker(time, [&](const QString& id) { ended.append(id); });

    tracker.arm("a");
    tracker.arm("b");
    time.advance(200);
    // "b" scrolled away; "a" is armed again, which keeps its first timer.
    tracker.keepOnly({"a"});
    tracker.arm("a");
    time.advance(99);
    EXPECT_TRUE(ended.isEmpty());
    time.advance(1);
    EXPECT_EQ(ended, QStringList{"a"});
    time.advance(1000);
    EXPECT_EQ(ended, QStringList{"a"});

    tracker.arm("c");
    tracker.cancelAll();
    time.advance(1000);
    EXPECT_EQ(ended, QStringList{"a"});
}

// The dwell's message and every older unseen incoming message turn seen at once; only the
// target carries the reader's receipt; the seeded badge is drawn down by what was there
// when it was seeded; one receipt goes out.
TEST_F(ChatStateTest, OneReceiptCascadesOverOlderUnseenMessagesAndDrawsDownTheSeed) {
    struct Case {
        int seed;
        std::optional<int> remaining;
    };
    const Case cases[] = {{10, 6}, {4, std::nullopt}, {3, std::nullopt}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const QString slug = QStringLiteral("seen-%1").arg(++index);
        MessageNotifier& n =
            openSettled(slug, QJsonArray{chatRow("m1", 1, false, true), chatRow("m2", 2, true),
                                         chatRow("m3", 3), chatRow("m4", 4), chatRow("m5", 5),
                                         chatRow("m6", 6), chatRow("m7", 7)});
        n.seedUnreadCount(c.seed, false);
        h.backend.clearRequests();
        h.backend.onJson("POST", "/message/seen/m6", 200, QJsonObject{{"status", "ok"}});

        finish(n.markSeenIfNeeded("m6"));
        EXPECT_EQ(seenIds(n.state()), (QStringList{"m1", "m3", "m4", "m5", "m6"}));
        const ChatMessage target = *n.state().messageById("m6");
        EXPECT_EQ(target.seenUserIds, QStringList{"u1"});
        EXPECT_EQ(target.seenCount, 1);
        EXPECT_TRUE(n.state().messageById("m5")->seenUserIds.isEmpty());
        EXPECT_EQ(n.state().seededUnreadCount, c.remaining);
        EXPECT_EQ(requests("/message/seen/m6"), 1);

        // Own, seen or unknown messages and a second dwell send nothing more.
        for (const char* id : {"m2", "m5", "m6", "nope"}) {
            finish(n.markSeenIfNeeded(id));
        }
        drainEvents();
        EXPECT_EQ(requests("/message/seen/m6"), 1);
        EXPECT_EQ(requests("/message/seen/m5"), 0);
    }
}

// A failing receipt is sent again after 1, 2 and 4 s, then given up and its id released;
// the message stays seen here, and the next receipt of a newer message covers it.
TEST_F(ChatStateTest, AFailingReceiptRetriesThreeTimesThenGivesUp) {
    MessageNotifier& n = openSettled("retry", QJsonArray{chatRow("m1", 1), chatRow("m2", 2)});
    h.backend.onJson("POST", "/message/seen/m2", 500, QJsonObject{{"message", "down"}});
    // The next retry is armed once the failure has come back.
    const auto failuresHandled = [&](int count) {
        return until([&] {
            return h.countLog("MessageRepository: Error marking message as seen - down") == count;
        });
    };
    finish(n.markSeenIfNeeded("m2"));
    ASSERT_EQ(requests("/message/seen/m2"), 1);
    EXPECT_TRUE(n.seenReceiptEmitted("m2"));

    for (const std::int64_t delay : {1000, 2000, 4000}) {
        SCOPED_TRACE(delay);
        const int before = requests("/message/seen/m2");
        h.advance(delay - 1);
        drainEvents();
        EXPECT_EQ(requests("/message/seen/m2"), before);
        h.advance(1);
        ASSERT_TRUE(failuresHandled(before + 1));
    }
    ASSERT_TRUE(until([&] {
        return h.countLog("MessageNotifier: markSeenIfNeeded gave up on m2 after 3 attempts") == 1;
    }));
    EXPECT_FALSE(n.seenReceiptEmitted("m2"));
    h.advance(60000);
    drainEvents();
    EXPECT_EQ(requests("/message/seen/m2"), 4);
    // Not rolled back: the list keeps showing it seen.
    EXPECT_TRUE(n.state().messageById("m2")->isSeen);

    h.backend.onJson("POST", "/message/seen/m3", 200, QJsonObject{{"status", "ok"}});
    n.handleNewMessage(newMessageEvent("m3", 3, "later", false));
    ASSERT_TRUE(until([&] { return n.state().containsMessage("m3"); }));
    finish(n.markSeenIfNeeded("m3"));
    EXPECT_EQ(requests("/message/seen/m3"), 1);
}

TEST_F(ChatStateTest, AReceiptForADeletedMessageIsNotRetried) {
    MessageNotifier& n = openSettled("gone", QJsonArray{chatRow("m1", 1)});
    h.backend.onJson("POST", "/message/seen/m1", 500, QJsonObject{{"message", "down"}});
    finish(n.markSeenIfNeeded("m1"));
    n.markMessageDeletedLocally("m1");
    h.advance(10000);
    drainEvents();
    EXPECT_EQ(requests("/message/seen/m1"), 1);
}

TEST_F(ChatStateTest, AnotherMembersReceiptForOwnMessagesMergesOnceAndIsCached) {
    MessageNotifier& n = openSettled(
        "receipts", QJsonArray{chatRow("o1", 1, true), chatRow("o2", 2, true), chatRow("p3", 3)});
    n.handleMessageSeen(seenEvent(QJsonArray{"o1", "o2", "p3"}, "peer"));
    const MessageState first = n.state();
    for (const char* id : {"o1", "o2", "p3"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(first.messageById(id)->seenUserIds, QStringList{"peer"});
        EXPECT_EQ(first.messageById(id)->seenCount, 1);
    }
    // The user's own seen flag is not this event's business.
    EXPECT_FALSE(first.messageById("p3")->isSeen);

    n.handleMessageSeen(seenEvent(QJsonArray{"o1", "o2"}, "peer"));
    EXPECT_EQ(n.state().messageById("o1")->seenCount, 1);
    EXPECT_EQ(n.state().messageById("o1")->seenUserIds, QStringList{"peer"});

    // Only the own messages' receipts go to the cache.
    ASSERT_TRUE(until([&] {
        const QList<ChatMessageModel> cached =
            awaitCall(repository()->getCachedMessages(QStringLiteral("u1"), 10, "receipts", {}));
        int withPeer = 0;
        for (const ChatMessageModel& m : cached) {
            withPeer += m.seenUserIds.contains("peer") ? 1 : 0;
        }
        return withPeer == 2;
    }));

    // Malformed events are ignored.
    const MessageState before = n.state();
    n.handleMessageSeen(QJsonObject{{"message_ids", QJsonArray{}}});
    n.handleMessageSeen(QJsonValue(QStringLiteral("not json")));
    n.handleMessageSeen(QJsonValue(42));
    EXPECT_EQ(n.state().messages.constData(), before.messages.constData());
}
