/*
 * Tests what a user does to single messages: reacting, deleting, forwarding, expanding a long text
 * and pinning. Most tests open a settled conversation, hold the request an action sends, and look
 * at the state before and after release(). This separates what the notifier shows at once from
 * what the server's answer changes. Requests that must not be sent are checked through the
 * backend's count.
 */
#include "chat_state_fixture.h"

#include "features/conversation/domain/repositories/message_repository.h"

namespace {

// The count is taken from the array, so the two always agree in a reply.
QJsonObject reacted(const QString& id, int minute, const QJsonArray& reacts) {
    QJsonObject row = chatRow(id, minute);
    row.insert("reacts", reacts);
    row.insert("reacts_count", reacts.size());
    return row;
}

QJsonObject reaction(const QString& id, const QString& type, const QString& userId) {
    return QJsonObject{{"id", id}, {"type", type}, {"user_id", userId}, {"user_name", userId}};
}

// Gives each reaction as user:type:id in list order, with "-" where no id is known, as with a
// reaction the server has not confirmed. One comparison then covers content, order and
// confirmation.
QStringList reactionText(const ChatMessage& m) {
    QStringList out;
    for (const MessageReaction& r : m.reactions) {
        out.append(r.userId + ":" + r.type + ":" + r.id.value_or("-"));
    }
    return out;
}

} // namespace

// The user's own reaction shows at once, a second tap on it removes it, and a refusal
// puts the row back as it was.
TEST_F(ChatStateTest, OwnReactionsShowAtOnceAndRollBackWhenRefused) {
    MessageNotifier& n = openSettled(
        "react", QJsonArray{reacted(
                     "m1", 1, QJsonArray{reaction("r1", "👍", "u1"), reaction("r2", "👍", "peer")})});
    // Holds u1:👍:r1 and peer:👍:r2, the exact list that the refusal further down has to bring back.
    const QStringList before = reactionText(*n.state().messageById("m1"));

    // Another emoji replaces the user's reaction locally, without an id or a count change.
    hold("POST", "/message/m1/react");
    // The local change is made before the operation first waits, so the next line can check it
    // without running the event loop. The old entry of u1 is dropped and the new one added at the
    // end, which leaves the count at 2.
    TaskResult<void> adding(n.reactMessage("❤️", "m1", "u1", "Aye"));
    EXPECT_EQ(reactionText(*n.state().messageById("m1")),
              (QStringList{"peer:👍:r2", "u1:❤️:-"}));
    EXPECT_EQ(n.state().messageById("m1")->reactsCount, 2);
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    EXPECT_EQ(h.backend.requestsTo("/message/m1/react").first().field("type"), "❤️");
    release(0, 500, QJsonObject{{"message", "no"}});
    ASSERT_TRUE(until([&] { return adding.isDone(); }));
    // Equality with the saved list means that the id r1 and the old order are restored too, not
    // just the emoji.
    EXPECT_EQ(reactionText(*n.state().messageById("m1")), before);
    EXPECT_TRUE(n.state().error);

    // The same emoji again removes the confirmed reaction; the server's message follows.
    h.backend.onJson(
        "DELETE", "/message/m1/react/r1", 200,
        QJsonObject{{"data", reacted("m1", 1, QJsonArray{reaction("r2", "👍", "peer")})}});
    hold("DELETE", "/message/m1/react/r1");
    TaskResult<void> removing(n.reactMessage("👍", "m1", "u1", "Aye"));
    EXPECT_EQ(reactionText(*n.state().messageById("m1")), (QStringList{"peer:👍:r2"}));
    ASSERT_TRUE(until([&] { return heldCount() == 2; }));
    // Index 1, because the POST answered earlier still occupies index 0.
    release(1, 200,
            QJsonObject{{"data", reacted("m1", 1, QJsonArray{reaction("r2", "👍", "peer")})}});
    ASSERT_TRUE(until([&] { return removing.isDone(); }));
    EXPECT_EQ(reactionText(*n.state().messageById("m1")), (QStringList{"peer:👍:r2"}));
    EXPECT_EQ(n.state().messageById("m1")->reactsCount, 1);
    // The error left by the refused reaction is gone after this success.
    EXPECT_FALSE(n.state().error);
}

TEST_F(ChatStateTest, AReactionOnAnUnsentRowIsSkipped) {
    MessageNotifier& n = openSettled("temp", QJsonArray{chatRow("m1", 1)});
    // The send is held and never answered, so the row keeps its temporary id, which the server
    // could not match to a message.
    hold("POST", "/message/send");
    TaskResult<bool> sending(n.sendMessage("hi", MessageType::text));
    const QString tempId = n.state().messages.last().id;
    ASSERT_TRUE(tempId.startsWith("temp_"));
    finish(n.reactMessage("👍", tempId, "u1", "Aye"));
    EXPECT_TRUE(n.state().messages.last().reactions.isEmpty());
    EXPECT_EQ(requests("/message/" + tempId + "/react"), 0);
    EXPECT_EQ(h.countLog("MessageNotifier: Skipping reaction on optimistic message: " + tempId), 1);
}

TEST_F(ChatStateTest, DeletionsLeaveTombstonesOnlyForWhatTheServerDeleted) {
    MessageNotifier& n = openSettled(
        "del", QJsonArray{chatRow("m1", 1), chatRow("m2", 2), chatRow("m3", 3), chatRow("m4", 4)});
    h.backend.onJson("DELETE", "/message/m1", 200, QJsonObject{{"status", "ok"}});
    h.backend.onJson("DELETE", "/message/elsewhere", 200, QJsonObject{{"status", "ok"}});
    h.backend.onJson("DELETE", "/message/m4", 500, QJsonObject{{"message", "no"}});
    h.backend.onJson("POST", "/message/delete-bulk", 200,
                     QJsonObject{{"deleted_ids", QJsonArray{"m2", "m3"}}});

    EXPECT_TRUE(awaitCall(n.deleteMessage("m1")));
    // The row stays in the list with its text and is only marked as deleted.
    EXPECT_TRUE(n.state().messageById("m1")->isDeleted);
    EXPECT_EQ(n.state().messageById("m1")->content, "Text m1");
    // Not loaded: deleted on the server, the list is untouched.
    const MessageList list = n.state().messages;
    EXPECT_TRUE(awaitCall(n.deleteMessage("elsewhere")));
    // The copy shares its storage with the state's list, since QList copies on write. Equal
    // addresses therefore prove that the list was neither changed nor rebuilt, which is stricter
    // than equal contents.
    EXPECT_EQ(n.state().messages.constData(), list.constData());
    // A refusal returns false, sets the error and leaves m4 unmarked.
    EXPECT_FALSE(awaitCall(n.deleteMessage("m4")));
    EXPECT_FALSE(n.state().messageById("m4")->isDeleted);
    EXPECT_TRUE(n.state().error);

    // Three ids go out in one request, but the reply names only m2 and m3. The result and the
    // marks follow the reply, so m4 stays as it was.
    const QStringList deleted = awaitCall(n.deleteMessages({"m2", "m3", "m4"}));
    EXPECT_EQ(h.backend.requestsTo("/message/delete-bulk").size(), 1);
    EXPECT_EQ(deleted, (QStringList{"m2", "m3"}));
    EXPECT_TRUE(n.state().messageById("m2")->isDeleted);
    EXPECT_TRUE(n.state().messageById("m3")->isDeleted);
    EXPECT_FALSE(n.state().messageById("m4")->isDeleted);
    EXPECT_TRUE(awaitCall(n.deleteMessages({})).isEmpty());
}

TEST_F(ChatStateTest, OneForwardAtATimeAndNothingForAnEmptySelection) {
    MessageNotifier& n = openSettled("fwd", QJsonArray{chatRow("m1", 1), chatRow("m2", 2)});
    // Keeps the first forward unanswered, so that the two calls after it meet a busy notifier.
    hold("POST", "/message/m1/forward");
    TaskResult<bool> first(n.forwardMessage("m1", "target"));
    EXPECT_TRUE(n.state().isForwarding);
    EXPECT_FALSE(awaitCall(n.forwardMessage("m2", "target")));
    EXPECT_FALSE(awaitCall(n.forwardMessages({"m2"}, "target")));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    // Gives a request that should not have been sent time to arrive before the counts are checked.
    drainEvents();
    EXPECT_EQ(requests("/message/m2/forward"), 0);
    EXPECT_EQ(requests("/message/forward-bulk"), 0);

    release(0, 200, QJsonObject{{"data", chatRow("f1", 9, true)}});
    ASSERT_TRUE(until([&] { return first.isDone(); }));
    EXPECT_TRUE(first.get());
    EXPECT_FALSE(n.state().isForwarding);
    // Forwarding adds nothing to this conversation.
    EXPECT_EQ(messageIds(n.state().messages), (QStringList{"m1", "m2"}));

    // isForwarding is down again by now, so it is the empty selection that causes this refusal.
    EXPECT_FALSE(awaitCall(n.forwardMessages({}, "target")));
    EXPECT_EQ(requests("/message/forward-bulk"), 0);
}

TEST_F(ChatStateTest, SeeMoreKeepsASeenRowSeen) {
    MessageNotifier& n = openSettled("more", QJsonArray{chatRow("m1", 1, false, true)});
    // The reply brings the full text but says unseen, while the loaded row is already seen. The
    // text has to be taken over and the flag must not fall back.
    QJsonObject full = chatRow("m1", 1, false, false);
    full.insert("message", "the whole long text");
    h.backend.onJson("GET", "/message/m1/see-more", 200, QJsonObject{{"data", full}});
    finish(n.seeMoreMessage("m1"));
    EXPECT_EQ(n.state().messageById("m1")->content, "the whole long text");
    EXPECT_TRUE(n.state().messageById("m1")->isSeen);
}

// However many refetches of one message are asked while one runs, exactly one more follows;
// a message that is not loaded is never fetched.
TEST_F(ChatStateTest, RefetchesOfOneMessageAreCoalesced) {
    MessageNotifier& n = openSettled("pin", QJsonArray{chatRow("m1", 1), chatRow("m2", 2)});
    hold("GET", "/message/m1");
    // The pin shows at once and a refetch starts. The two repeats for m1 come while that refetch
    // is unanswered and merge into one, so three calls lead to two requests.
    n.applyOwnPinChange(true, "m1");
    EXPECT_TRUE(n.state().messageById("m1")->isPinned);
    n.applyOwnPinChange(true, "m1");
    n.applyOwnPinChange(true, "m1");
    n.applyOwnPinChange(true, "absent");
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    QJsonObject pinned = chatRow("m1", 1);
    // The refetched row replaces local knowledge, so it has to carry the pin as well for the last
    // check to hold.
    pinned.insert("is_pinned", true);
    release(0, 200, QJsonObject{{"data", pinned}});
    // The follow-up is sent only after the first answer, which is why it can be waited for here.
    ASSERT_TRUE(until([&] { return heldCount() == 2; }));
    release(1, 200, QJsonObject{{"data", pinned}});
    // A third request would turn up during this, and the exact count of 2 would then fail.
    drainEvents();
    EXPECT_EQ(requests("/message/m1"), 2);
    EXPECT_EQ(requests("/message/absent"), 0);
    EXPECT_TRUE(n.state().messageById("m1")->isPinned);
}
