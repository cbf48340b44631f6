/*
 * Feeds socket events to an open conversation and checks what reaches its state, its cache and the
 * backend. Most tests start from openLive(), which leaves one loaded message, m1, and a confirmed
 * subscription; events then arrive through push(), or go straight to a handler where the socket
 * adds nothing to the check. Held replies and a clock moved by hand fix the order of events that
 * would otherwise race. Where nothing should happen, a test drains the event loop before it looks,
 * so a wrong change has had time to show.
 */
#include "chat_state_fixture.h"

#include "core/socket/socket_channels.h"
#include "features/conversation/domain/repositories/message_repository.h"

namespace {

// The part after the dot is the slug that openLive() opens; with another slug, pushes would go to
// a channel the notifier has not joined.
const QString kChannel = QStringLiteral("presence-chat.live");

// Builds a complete event and then marks its row as having attachments, which it does not carry.
// That mark makes the notifier fetch the detail before showing the message.
QJsonObject slimEvent(const QString& id, int minute) {
    QJsonObject event = newMessageEvent(id, minute, "with a file", false);
    QJsonObject row = event.value("data").toObject();
    row.insert("has_attachments", true);
    event.insert("data", row);
    return event;
}

// Keeps the order of the state, which the typing test relies on, and leaves the part after the
// colon empty for a user whose name is not known.
QStringList typingIds(const MessageState& s) {
    QStringList out;
    for (const TypingUser& t : s.typingUsers) {
        out.append(t.userId + ":" + t.name);
    }
    return out;
}

} // namespace

class ChatChannelTest : public ChatStateTest {
protected:
    // The order matters: the socket is connected before subscribing, and the wait for the backend
    // to see the subscription keeps a test from pushing to a channel nobody listens on yet.
    MessageNotifier& openLive() {
        connectSocket();
        MessageNotifier& n = openSettled("live", QJsonArray{chatRow("m1", 1)});
        finish(subscribe(n));
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function that
        // returns void.
        EXPECT_TRUE(until([&] { return h.backend.pusher().isSubscribed(kChannel); }));
        return n;
    }
    // Static and given its own shared_ptr: a coroutine copies by-value parameters into its frame,
    // so the service lives as long as the subscribing does. The notifier is held by reference and
    // has to outlive the task. The bool result is dropped; tests look at the backend instead.
    static QCoro::Task<void> subscribe(MessageNotifier& n, std::shared_ptr<ReverbService> reverb) {
        QCoro::Task<bool> subscribing = n.subscribeToChannel(reverb);
        co_await subscribing;
    }
    QCoro::Task<void> subscribe(MessageNotifier& n) { return subscribe(n, h.service); }
    void push(const QString& event, const QJsonValue& data) {
        h.backend.pushEvent(kChannel, event, data);
    }
};

// Complete payloads are shown at once; slim ones after their detail, or as they came when
// the detail cannot be had. All arrive through the conversation's channel.
TEST_F(ChatChannelTest, CompleteAndSlimNewMessages) {
    MessageNotifier& n = openLive();

    push("NewMessage", newMessageEvent("m2", 2, "hello", false));
    ASSERT_TRUE(until([&] { return n.state().containsMessage("m2"); }));
    // A complete payload needs no detail request.
    EXPECT_EQ(requests("/message/m2"), 0);
    ASSERT_TRUE(until([&] { return cachedIds("live").contains("m2"); }));

    QJsonObject detail = chatRow("m3", 3);
    // The detail's text differs from the event's, so the content shown tells which of the two was
    // used.
    detail.insert("message", "with a file, in full");
    hold("GET", "/message/m3");
    push("NewMessage", slimEvent("m3", 3));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    // Known while its detail loads, not shown yet; the same event again asks nothing more.
    EXPECT_TRUE(n.knowsMessage("m3"));
    EXPECT_FALSE(n.state().containsMessage("m3"));
    push("NewMessage", slimEvent("m3", 3));
    drainEvents();
    // Counted while the first reply is still held, so the second event can only have been absorbed
    // by the pending fetch.
    EXPECT_EQ(requests("/message/m3"), 1);
    release(0, 200, QJsonObject{{"data", detail}});
    ASSERT_TRUE(until([&] { return n.state().containsMessage("m3"); }));
    EXPECT_EQ(n.state().messageById("m3")->content, "with a file, in full");

    // After a failed fetch the event's own row is shown, with its shorter text, so the message is
    // not lost.
    h.backend.onJson("GET", "/message/m4", 500, QJsonObject{{"message", "down"}});
    push("NewMessage", slimEvent("m4", 4));
    ASSERT_TRUE(until([&] { return n.state().containsMessage("m4"); }));
    EXPECT_EQ(n.state().messageById("m4")->content, "with a file");
    EXPECT_EQ(messageIds(n.state().messages), (QStringList{"m1", "m2", "m3", "m4"}));

    // Not a map, not JSON: logged and ignored.
    const MessageList before = n.state().messages;
    push("NewMessage", QJsonValue(QStringLiteral("not json")));
    push("NewMessage", QJsonArray{1, 2});
    drainEvents();
    EXPECT_EQ(n.state().messages.constData(), before.constData());
}

// A NewMessage frame big enough for the socket to read off the UI thread: the message is
// read there too, shown whole and in its turn; one that does not read is reported.
TEST_F(ChatChannelTest, BigNewMessagesAreShownWholeOrReportedLikeSmallOnes) {
    MessageNotifier& n = openLive();
    // 1 << 20 is 1,048,576 characters, which makes the frame large enough for the path off the UI
    // thread.
    const QString body(1 << 20, u'x');
    QJsonObject broken = newMessageEvent("m9", 9, body, false);
    QJsonObject row = broken.value("data").toObject();
    // A number where the id should be text makes this event unreadable, while its size still sends
    // it the same way as the good one.
    row.insert("id", 9);
    broken.insert("data", row);

    push("NewMessage", newMessageEvent("m2", 2, body, false));
    push("NewMessage", broken);
    // The small message follows two big ones and could overtake them if each were handled as soon
    // as it was read. It also shows that the broken one does not hold up what comes after it.
    push("NewMessage", newMessageEvent("m3", 3, "small", false));
    ASSERT_TRUE(until([&] { return n.state().containsMessage("m3"); }));
    ASSERT_TRUE(until([&] { return n.state().containsMessage("m2"); }));
    EXPECT_EQ(n.state().messageById("m2")->content, body);
    EXPECT_EQ(messageIds(n.state().messages), (QStringList{"m1", "m2", "m3"}));
    // One line for one broken event: the failure is reported once, and the good messages around it
    // add none.
    EXPECT_EQ(h.log.lines.filter("Error handling socket newMessage: ").size(), 1);
    EXPECT_EQ(requests("/message/m2"), 0);
}

TEST_F(ChatChannelTest, AMessageDeletedWhileItsDetailLoadsIsNeverShown) {
    MessageNotifier& n = openLive();
    // Holding the detail keeps m5 pending, so the deletion is sure to arrive in the middle of the
    // fetch.
    hold("GET", "/message/m5");
    push("NewMessage", slimEvent("m5", 5));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    // A numeric id is taken as its text.
    push("MessageDeleted", QJsonObject{{"message_id", 5}});
    push("MessageDeleted", QJsonObject{{"data", QJsonObject{{"message_id", "m5"}}}});
    // The reply is released only after the deletion has been handled; the other way round, m5
    // would be shown first and the drop never tested.
    ASSERT_TRUE(until(
        [&] { return h.countLog("MessageNotifier: Socket MessageDeleted: messageId=m5") == 1; }));
    release(0, 200, QJsonObject{{"data", chatRow("m5", 5)}});
    ASSERT_TRUE(until([&] {
        return h.countLog("MessageNotifier: Pending insert dropped — m5 deleted mid-fetch") == 1;
    }));
    EXPECT_FALSE(n.state().containsMessage("m5"));
    // The id is forgotten as well, not just kept off the list.
    EXPECT_FALSE(n.knowsMessage("m5"));
    EXPECT_EQ(h.countLog("MessageNotifier: Socket MessageDeleted: messageId=5"), 1);

    // A third payload shape, with the id under "id". A loaded message stays in the list and is
    // marked deleted instead of being removed.
    push("MessageDeleted", QJsonObject{{"id", "m1"}});
    ASSERT_TRUE(until([&] { return n.state().messageById("m1")->isDeleted; }));
}

TEST_F(ChatChannelTest, ReactionEventsAreCheckedBeforeTheyApply) {
    MessageNotifier& n = openLive();
    struct Case {
        QJsonObject payload;
        QStringList reactions;
        int count;
        const char* logLine;
    };
    // The cases run in order on the same message, each starting from the reactions the one before
    // left. The update swaps peer's reaction and keeps the count at 1, while events with an
    // unknown action or missing fields leave it alone. The final removal finds nothing to remove,
    // and the count stays at 0 instead of going negative.
    const Case cases[] = {
        {{{"message_id", "m1"},
          {"user_id", "peer"},
          {"id", "r1"},
          {"type", "👍"},
          {"action", "added"}},
         {"peer:👍"},
         1,
         nullptr},
        // The same reaction id again changes nothing.
        {{{"message_id", "m1"},
          {"user_id", "peer"},
          {"id", "r1"},
          {"type", "👍"},
          {"action", "added"}},
         {"peer:👍"},
         1,
         nullptr},
        {{{"message_id", "m1"},
          {"user_id", "peer"},
          {"id", "r2"},
          {"type", "❤️"},
          {"action", "updated"}},
         {"peer:❤️"},
         1,
         nullptr},
        {{{"message_id", "m1"},
          {"user_id", "peer"},
          {"id", "r3"},
          {"type", "😀"},
          {"action", "boosted"}},
         {"peer:❤️"},
         1,
         "MessageNotifier: MessageReacted: unknown action \"boosted\""},
        {{{"message_id", "m1"}, {"user_id", "peer"}, {"action", "added"}},
         {"peer:❤️"},
         1,
         "MessageNotifier: MessageReacted: added with no id/type — ignored"},
        {{{"message_id", "m1"}, {"action", "added"}, {"id", "r4"}, {"type", "👍"}},
         {"peer:❤️"},
         1,
         "MessageNotifier: MessageReacted: no message_id/user_id"},
        {{{"message_id", "m1"}, {"user_id", "other"}, {"action", "removed"}},
         {"peer:❤️"},
         1,
         nullptr},
        {{{"data", QJsonObject{{"message_id", "m1"}, {"user_id", "peer"}, {"action", "removed"}}}},
         {},
         0,
         nullptr},
        {{{"message_id", "m1"}, {"user_id", "peer"}, {"action", "removed"}}, {}, 0, nullptr},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        // The log grows over the whole test, so each case checks for one more line than before,
        // not for a total.
        const int logsBefore = c.logLine ? h.countLog(c.logLine) : 0;
        n.handleMessageReacted(c.payload);
        // Many cases expect no change, so the wait below would pass at once; draining first lets a
        // wrong change show.
        drainEvents();
        ASSERT_TRUE(until([&] {
            QStringList shown;
            const std::optional<ChatMessage> message = n.state().messageById("m1");
            for (const MessageReaction& r : message->reactions) {
                shown.append(r.userId + ":" + r.type);
            }
            return shown == c.reactions;
        }));
        // The count is kept apart from the list of reactions, so it is checked on its own.
        EXPECT_EQ(n.state().messageById("m1")->reactsCount, c.count);
        if (c.logLine) {
            EXPECT_EQ(h.countLog(c.logLine), logsBefore + 1);
        }
    }
}

TEST_F(ChatChannelTest, PinAndEditEventsRefetchTheLoadedMessage) {
    MessageNotifier& n = openLive();
    QJsonObject pinned = chatRow("m1", 1);
    pinned.insert("is_pinned", true);
    // The event carries just an id, so the pinned flag can only come from this refetched row.
    h.backend.onJson("GET", "/message/m1", 200, QJsonObject{{"data", pinned}});
    push("MessagePinned", QJsonObject{{"id", "m1"}});
    ASSERT_TRUE(until([&] { return n.state().messageById("m1")->isPinned; }));
    // None of these three may cause a fetch: "elsewhere" and 7 name messages that are not loaded,
    // and the last names none. Only that last one is logged as missing its id.
    push("MessagePinned", QJsonObject{{"message_id", "elsewhere"}});
    push("MessageModified", QJsonObject{{"data", QJsonObject{{"id", 7}}}});
    push("MessageModified", QJsonObject{});
    drainEvents();
    EXPECT_EQ(requests("/message/elsewhere"), 0);
    EXPECT_EQ(h.countLog("MessageNotifier: MessageModified: missing message id in payload"), 1);
    EXPECT_EQ(requests("/message/m1"), 1);
}

TEST_F(ChatChannelTest, TypingShowsWhoTypesUntilSixSecondsAfterTheLastWhisper) {
    MessageNotifier& n = openLive();
    h.backend.onJson(
        "GET", "/conversation/live/mentionable-users", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "peer"}, {"name", "Peer"}}}}});
    // Loads the member names first, so peer gets a name while stranger, who is not in the
    // directory, is shown without one.
    finish(repository()->warmMemberDirectory("live"));

    // Own and anonymous whispers, and one naming someone else than its frame's sender.
    n.handleUserTyping(QJsonObject{{"user_id", "u1"}, {"is_typing", true}}, std::nullopt);
    n.handleUserTyping(QJsonObject{{"is_typing", true}}, std::nullopt);
    // The payload claims peer but the frame names mallory as its sender, so it is dropped.
    n.handleUserTyping(QJsonObject{{"user_id", "peer"}, {"is_typing", true}}, QString("mallory"));
    drainEvents();
    EXPECT_TRUE(n.state().typingUsers.isEmpty());

    n.handleUserTyping(QJsonObject{{"user_id", "peer"}, {"is_typing", true}}, QString("peer"));
    n.handleUserTyping(QJsonObject{{"user_id", "stranger"}, {"is_typing", true}}, std::nullopt);
    ASSERT_TRUE(until([&] { return n.state().typingUsers.size() == 2; }));
    EXPECT_EQ(typingIds(n.state()), (QStringList{"peer:Peer", "stranger:"}));

    // Both began at 0. Peer whispers again at 4000 and moves behind stranger, which is how the
    // wait knows the whisper arrived. At 6000 stranger runs out, while peer now lasts until 10000.
    h.advance(4000);
    push("client-user-typing", QJsonObject{{"user_id", "peer"}, {"is_typing", true}});
    ASSERT_TRUE(until([&] { return typingIds(n.state()).first() == "stranger:"; }));
    h.advance(2000);
    EXPECT_EQ(typingIds(n.state()), QStringList{"peer:Peer"});
    // Brings the clock to 9999, one millisecond short of peer's limit; the single step after it
    // finds the exact edge.
    h.advance(3999);
    EXPECT_EQ(typingIds(n.state()), QStringList{"peer:Peer"});
    h.advance(1);
    EXPECT_TRUE(n.state().typingUsers.isEmpty());

    n.handleUserTyping(QJsonObject{{"user_id", "peer"}, {"is_typing", true}}, std::nullopt);
    ASSERT_TRUE(until([&] { return n.state().typingUsers.size() == 1; }));
    // An explicit stop clears the entry at once, without moving the clock.
    n.handleUserTyping(QJsonObject{{"user_id", "peer"}, {"is_typing", false}}, std::nullopt);
    EXPECT_TRUE(n.state().typingUsers.isEmpty());
}

// Through the socket: the server names each whisper's sender, and a whisper that claims to
// come from someone else is not shown.
TEST_F(ChatChannelTest, ARelayedWhisperIsBelievedOnlyFromTheMemberWhoSentIt) {
    MessageNotifier& n = openLive();
    // The false whisper goes first, so once carol's shows up the earlier frame has had its turn
    // and was refused, not merely late.
    h.backend.pusher().relayAs(kChannel, "client-user-typing",
                               QJsonObject{{"user_id", "peer"}, {"is_typing", true}},
                               QStringLiteral("mallory"));
    h.backend.pusher().relayAs(kChannel, "client-user-typing",
                               QJsonObject{{"user_id", "carol"}, {"is_typing", true}},
                               QStringLiteral("carol"));
    ASSERT_TRUE(until([&] { return !n.state().typingUsers.isEmpty(); }));
    drainEvents();
    // No directory was loaded in this test, so carol has no name after the colon.
    EXPECT_EQ(typingIds(n.state()), QStringList{"carol:"});
}

TEST_F(ChatChannelTest, SubscribingTwiceSubscribesOnceAndLeavingWhileOpeningLeavesNothing) {
    connectSocket();
    MessageNotifier& n = openSettled("live", QJsonArray{chatRow("m1", 1)});
    // Both tasks are started before either is waited for, so the second call meets a subscription
    // that is still opening.
    TaskResult<void> first(subscribe(n));
    TaskResult<void> second(subscribe(n));
    ASSERT_TRUE(until([&] { return first.isDone() && second.isDone(); }));
    ASSERT_TRUE(until([&] { return h.backend.pusher().isSubscribed(kChannel); }));
    EXPECT_EQ(h.backend.pusher().subscriberCount(kChannel), 1);

    // One call is enough to leave, although subscribing was asked for twice.
    n.unsubscribeFromChannel();
    ASSERT_TRUE(until([&] { return !h.backend.pusher().isSubscribed(kChannel); }));

    // Left again before the subscription could open: nothing stays behind.
    TaskResult<void> opening(subscribe(n));
    n.unsubscribeFromChannel();
    // The abandoned subscription still has to finish, so that its caller is not left waiting.
    ASSERT_TRUE(until([&] { return opening.isDone(); }));
    drainEvents();
    EXPECT_FALSE(h.backend.pusher().isSubscribed(kChannel));
    // Checks the effect as well as the backend's record: an event sent after leaving must not
    // reach the list.
    push("NewMessage", newMessageEvent("m9", 9, "late", false));
    drainEvents();
    EXPECT_FALSE(n.state().containsMessage("m9"));
}
