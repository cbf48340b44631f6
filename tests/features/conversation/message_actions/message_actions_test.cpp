/*
 * Checks sending, reacting, forwarding and deleting through the repository, from the HTTP request
 * to the returned model and, where it matters, the cached rows. A test first registers the
 * backend's reply, then awaits the repository call, then looks at the result, the recorded
 * requests and the developer log. Caching and outbox writes are separate repository calls, so the
 * tests make them explicitly after a send or a reaction. The last test runs one refusal through a
 * table of operations.
 */
#include "message_actions_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace {

// The chat state's optimistic copy of a send that failed.
ChatMessage optimisticSend(const QString& tempId, const QString& text) {
    // The status is already failed and the upload id is set, because the outbox test expects both
    // to come back from storage unchanged.
    ChatMessage message;
    message.id = tempId;
    message.senderId = "u1";
    message.senderName = "Aye";
    message.content = text;
    message.status = MessageStatus::failed;
    message.isMe = true;
    message.createdAt = QDateTime::fromString("2024-05-01T08:59:00Z", Qt::ISODate);
    message.timestamp = message.createdAt;
    message.uploadIds = QStringList{"up-1"};
    return message;
}

} // namespace

TEST_F(MessageActionsTest, SendPassesTheTypeNameAndComesBackHydrated) {
    h.backend.onJson("POST", "/message/send", 200, actionsFixture("sent_m9.json"));

    // The type goes in as an enum value and must reach the server as its name, here "image".
    const Result<ChatMessageModel> result =
        awaitAction(repo->sendMessage(30, "Hi there", MessageType::image, QString("m1"), slug,
                                      std::nullopt, QStringList{"up-1"}));
    // The streamed text is evaluated only when the assertion fails, so error() is not dereferenced
    // on success.
    ASSERT_TRUE(result.isSuccess()) << result.error()->toStdString();
    const ChatMessageModel& sent = result.success()->data;
    EXPECT_EQ(sent.id, "m9");
    // The server left the avatar empty; the directory fills it in, keeping the raw JSON.
    EXPECT_EQ(sent.senderAvatar, QString(aveAvatar));
    EXPECT_EQ(sent.rawJson.value("id").toString(), "m9");

    // Checking the count first stops the test before first() could run on an empty list.
    ASSERT_EQ(requestCount("/message/send"), 1);
    const FakeHttpRequest request = h.backend.requestsTo("/message/send").first();
    EXPECT_EQ(request.field("type"), "image");
    EXPECT_EQ(request.field("slug"), "team");
    EXPECT_EQ(request.field("message"), "Hi there");
}

TEST_F(MessageActionsTest, FailedSendStaysInTheOutboxUntilTheServerCopyReplacesIt) {
    h.backend.onJson("POST", "/message/send", 500, QJsonObject{});
    // A 500 with an empty body has no message of its own, so the caller gets the general text. It
    // is an expected kind of failure and must not be logged as an unexpected error.
    const Result<ChatMessageModel> failed =
        awaitAction(repo->sendMessage(std::nullopt, "Hi there", MessageType::text, std::nullopt,
                                      slug, std::nullopt, QStringList{"up-1"}));
    EXPECT_EQ(failed.error(), QString("Something went wrong on our side. Please try again."));
    EXPECT_EQ(logCount("MessageRepository: Unexpected error"), 0);
    // The repository itself keeps nothing of a failed send: the chat state saves it.
    EXPECT_TRUE(awaitAction(repo->getPendingSends(std::nullopt, "u1", "Aye", slug)).isEmpty());

    awaitAction(repo->savePendingSend(optimisticSend("temp_1", "Hi there"), slug));
    // The outbox read takes the sender's avatar, id and name as arguments. The checks on the
    // returned row cover its id, status, text and upload ids.
    const QList<ChatMessage> pending =
        awaitAction(repo->getPendingSends(QString(aveAvatar), "u1", "Aye", slug));
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].id, "temp_1");
    EXPECT_EQ(pending[0].status, MessageStatus::failed);
    EXPECT_EQ(pending[0].content, "Hi there");
    EXPECT_EQ(pending[0].uploadIds, QStringList{"up-1"});

    // The retry succeeds: the server copy is cached and the outbox row goes.
    h.backend.onJson("POST", "/message/send", 200, actionsFixture("sent_m9.json"));
    // The retry is built from the row read back, not from the original values, so a field lost in
    // storage would change what is sent again.
    const Result<ChatMessageModel> retried =
        awaitAction(repo->sendMessage(std::nullopt, pending[0].content, pending[0].messageType,
                                      std::nullopt, slug, std::nullopt, pending[0].uploadIds));
    ASSERT_TRUE(retried.isSuccess());
    // The server copy is cached before the outbox row is removed. In this order the message is in
    // at least one of the two places at any moment; the other way round it would be in neither for
    // a while.
    awaitAction(repo->cacheMessages({retried.success()->data}, slug));
    awaitAction(repo->removePendingSend("temp_1"));

    EXPECT_TRUE(awaitAction(repo->getPendingSends(std::nullopt, "u1", "Aye", slug)).isEmpty());
    const QList<ChatMessageModel> cached = awaitAction(local->getMessages(slug, 10));
    // One row is left, under the server's id m9, so the temporary id has not leaked into the
    // message cache.
    ASSERT_EQ(cached.size(), 1);
    EXPECT_EQ(cached[0].id, "m9");
}

TEST_F(MessageActionsTest, ReactionsComeBackWithReactorsNamedAndReachTheCache) {
    h.backend.onJson("POST", "/message/m1/react", 200, actionsFixture("reacted_m1.json"));
    h.backend.onJson("DELETE", "/message/m1/react/7", 200, actionsFixture("message_m1.json"));
    // Caching m1 first gives the later cacheReaction calls a row to change.
    awaitAction(repo->cacheMessages(
        {ChatMessageModel::fromJson(actionsMessageJson("message_m1.json"))}, slug));

    const Result<ChatMessageModel> added = awaitAction(repo->reactMessage("like", "m1", slug));
    ASSERT_TRUE(added.isSuccess()) << added.error()->toStdString();
    ASSERT_EQ(added.success()->data.reactions.size(), 1);
    // Copied out of the result because its id is needed again further down, for the cache and for
    // the removal.
    const MessageReaction reaction = added.success()->data.reactions[0];
    EXPECT_EQ(reaction.userId, "u2");
    EXPECT_EQ(reaction.name, QString("Bo"));
    EXPECT_EQ(reaction.profile, QString(boAvatar));
    EXPECT_EQ(added.success()->data.senderAvatar, QString(aveAvatar));
    EXPECT_EQ(logCount("MessageRepository: Reacting to message m1 with like"), 1);
    EXPECT_EQ(logCount("MessageRepository: Reaction added, updated message: m1"), 1);

    // Fatal on purpose: the id is optional and is dereferenced below, and the DELETE reply is
    // registered for reaction 7 alone.
    ASSERT_EQ(reaction.id, QString("7"));
    // The first argument picks the direction: true adds the reaction to the cached message, false
    // takes it away.
    awaitAction(repo->cacheReaction(true, "like", "m1", *reaction.id, "u2"));
    QList<ChatMessageModel> cached = awaitAction(local->getMessages(slug, 10));
    ASSERT_EQ(cached.size(), 1);
    ASSERT_EQ(cached[0].reactions.size(), 1);
    EXPECT_EQ(cached[0].reactions[0].type, "like");

    // The removal returns the updated message but the cached row is changed by the separate call
    // below, as it was when the reaction was added.
    const Result<ChatMessageModel> removed =
        awaitAction(repo->removeReaction("m1", *reaction.id, slug));
    ASSERT_TRUE(removed.isSuccess()) << removed.error()->toStdString();
    EXPECT_TRUE(removed.success()->data.reactions.isEmpty());
    EXPECT_EQ(logCount("MessageRepository: Removing reaction 7 from message m1"), 1);

    awaitAction(repo->cacheReaction(false, "like", "m1", *reaction.id, "u2"));
    cached = awaitAction(local->getMessages(slug, 10));
    ASSERT_EQ(cached.size(), 1);
    EXPECT_TRUE(cached[0].reactions.isEmpty());
}

TEST_F(MessageActionsTest, ForwardedCopyIsReturnedAsTheServerSentIt) {
    h.backend.onJson("POST", "/message/m1/forward", 200, actionsFixture("forwarded_m20.json"));
    // The target is "other", not the conversation whose directory SetUp filled. The avatar and the
    // reactor's name therefore stay without a value, where a send or a reaction in "team" gets
    // them filled in.
    const Result<ChatMessageModel> result = awaitAction(repo->forwardMessage("m1", "other"));
    ASSERT_TRUE(result.isSuccess()) << result.error()->toStdString();
    EXPECT_EQ(result.success()->data.id, "m20");
    EXPECT_FALSE(result.success()->data.senderAvatar.has_value());
    ASSERT_EQ(result.success()->data.reactions.size(), 1);
    EXPECT_FALSE(result.success()->data.reactions[0].name.has_value());
    EXPECT_EQ(logCount("MessageRepository: Message forwarded successfully: m20"), 1);
}

TEST_F(MessageActionsTest, DeletionsReportTrueWhateverTheServerFlag) {
    h.backend.onJson("DELETE", "/message/m1", 200, QJsonObject{{"success", false}});
    // The HTTP status decides the outcome: a 200 gives true even though the body says success is
    // false.
    EXPECT_EQ(awaitAction(repo->deleteMessage("m1")).valueOrThrow(), true);
    EXPECT_EQ(logCount("MessageRepository: Message deleted: m1"), 1);
}

// Every guarded call hands the server's refusal on unchanged and logs its own error line.
TEST_F(MessageActionsTest, RefusalsKeepTheServersMessage) {
    using Outcome = std::function<QCoro::Task<std::optional<QString>>(MessageRepositoryImpl&)>;
    // The operations return Results of different types, so this coroutine reduces them to their
    // optional error and lets one table hold them all. The task is taken by value, which keeps it
    // alive in the coroutine frame while it is awaited; a reference could dangle by then.
    const auto errorOf = [](auto task) -> QCoro::Task<std::optional<QString>> {
        auto result = co_await task;
        co_return result.error();
    };
    // One row per operation: the route to refuse, the call that should reach it, and the middle
    // part of the log line it should leave.
    struct Case {
        const char* name;
        QByteArray method;
        QString path;
        Outcome call;
        QString errorLine; // empty: the operation logs no error line
    };
    const QList<Case> cases = {
        {"edit", "POST", "/message/m1/edit",
         [&](MessageRepositoryImpl& r) {
             return errorOf(r.editMessage("x", "m1", std::nullopt, slug, std::nullopt));
         },
         "Error editing message"},
        {"detail", "GET", "/message/m1",
         [&](MessageRepositoryImpl& r) { return errorOf(r.getMessageDetail("m1", slug)); },
         "Error fetching detail"},
        {"see more", "GET", "/message/m1/see-more",
         [&](MessageRepositoryImpl& r) { return errorOf(r.seeMoreMessage("m1", slug)); },
         "Error fetching see more"},
        {"react", "POST", "/message/m1/react",
         [&](MessageRepositoryImpl& r) { return errorOf(r.reactMessage("like", "m1", slug)); },
         "Error reacting to message"},
        {"forward", "POST", "/message/m1/forward",
         [&](MessageRepositoryImpl& r) { return errorOf(r.forwardMessage("m1", "other")); },
         "Error forwarding message"},
        {"delete", "DELETE", "/message/m1",
         [&](MessageRepositoryImpl& r) { return errorOf(r.deleteMessage("m1")); },
         "Error deleting message"},
        {"forward bulk", "POST", "/message/forward-bulk",
         [&](MessageRepositoryImpl& r) {
             return errorOf(r.forwardMessagesBulk({"m1", "m2"}, "other"));
         },
         "Error forwarding messages"},
        {"delete bulk", "POST", "/message/delete-bulk",
         [&](MessageRepositoryImpl& r) {
             return errorOf(r.deleteMessagesBulk({"m1", "m2"}));
         },
         "Error deleting messages"},
        {"buzz", "POST", "/message/m1/buzz",
         [&](MessageRepositoryImpl& r) { return errorOf(r.buzzMessage("m1", {"u2"})); },
         "Error buzzing message"},
        {"comments", "GET", "/message/m1/comments",
         [&](MessageRepositoryImpl& r) { return errorOf(r.getComments("m1", slug)); },
         "Error fetching comments"},
        {"edit logs", "GET", "/message/m1/edit-logs",
         [&](MessageRepositoryImpl& r) { return errorOf(r.getEditLogs("m1")); },
         "Error fetching edit logs"},
        {"pin", "POST", "/message/m1/pin",
         [&](MessageRepositoryImpl& r) { return errorOf(r.pinMessage("m1", slug)); },
         "Error pinning message"},
        {"unpin", "POST", "/message/m1/unpin",
         [&](MessageRepositoryImpl& r) { return errorOf(r.unpinMessage("m1", slug)); },
         "Error unpinning message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is registered inside the loop, just before the call. GET and DELETE on
        // /message/m1 are separate rows, so the method matters as well as the path.
        h.backend.onJson(c.method, c.path, 403, QJsonObject{{"message", "Not a member"}});
        const std::optional<QString> error = awaitAction(c.call(*repo));
        EXPECT_EQ(error, QString("Not a member"));
        // Requests are counted by path, without the method. "detail" and "delete" share
        // /message/m1, so the count is at least 2 by the time "delete" is checked, and an exact 1
        // would fail.
        EXPECT_GE(requestCount(c.path), 1);
        // Whole lines are compared, so "Error forwarding message" is not counted again for the
        // bulk line "Error forwarding messages". The error lines all differ, which is why one
        // match is expected per row.
        EXPECT_EQ(logCount("MessageRepository: " + c.errorLine + " - Not a member"), 1);
    }
    // A refusal is a known outcome, so none of the cases may have ended in the branch for
    // unexpected errors.
    EXPECT_EQ(h.logLines("MessageRepository: Unexpected error").size(), 0);
}
