/*
 * Checks the chat repository between the fake server and a real local cache: how replies are
 * parsed, when a check counts as a change, and what reaches the cached rows. Most tests register a
 * reply for a route, await one repository call and compare its result; the parsing and mapping
 * tests call the models directly. The last two tests are about lifetime, with the repository
 * dropped while a cache write or a server deletion is still under way. There the rows are read
 * straight from the database, since no repository is left to ask.
 */
#include "ask_fixture.h"

#include "core/network/exception_handler.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ask/data/datasources/llm_local_data_source.h"
#include "features/ask/data/db/cached_llm_messages_dao.h"
#include "features/ask/data/db/cached_llm_sessions_dao.h"
#include "features/ask/data/models/llm_check_response_models.h"
#include "features/ask/data/models/llm_message_mapper.h"
#include "features/ask/data/repositories/llm_repository_impl.h"

using ask::ChatMessage;
using ask::LlmCheckResponseModel;
using ask::LlmLocalDataSource;
using ask::LlmMessageMapper;
using ask::LlmMessageSyncResponseModel;
using ask::LlmRepositoryImpl;

namespace {

const QString kLlmGeneric = QString::fromLatin1(ExceptionHandler::somethingWentWrong);

// Every row carries the same created_at, so the order of a result cannot come from sorting by
// time.
QJsonObject llmWire(const QString& id, const QString& role = QStringLiteral("assistant")) {
    return {{"id", id},
            {"session_id", "s1"},
            {"role", role},
            {"content", "text " + id},
            {"created_at", "2024-03-01T10:00:00.500Z"}};
}

QStringList llmIds(const QList<ChatMessage>& messages) {
    QStringList ids;
    for (const ChatMessage& m : messages) {
        ids << m.id;
    }
    return ids;
}

} // namespace

class LlmRepositoryTest : public AskTest {
protected:
    void SetUp() override {
        AskTest::SetUp();
        // The fixture and the repository share the cache object, so both have to let go of it
        // before it can be destroyed.
        local = std::make_shared<LlmLocalDataSource>(db->cachedLlmSessionsDao(),
                                                     db->cachedLlmMessagesDao());
        repo = std::make_unique<LlmRepositoryImpl>(std::make_shared<AiApiService>(*api), local,
                                                   h.time);
    }
    // The body and status are copied into the handler. Registering the same route again replaces
    // the reply, which the tests use to go from a failure to a success.
    void answer(const QByteArray& method, const QString& path, const QJsonValue& body,
                int status = 200) {
        h.backend.on(method, path, [body, status](const FakeHttpRequest&) {
            return FakeHttpReply::json(status, body);
        });
    }

    std::shared_ptr<LlmLocalDataSource> local;
    std::unique_ptr<LlmRepositoryImpl> repo;
};

TEST_F(LlmRepositoryTest, HasChangesSinceDecidesInOrder) {
    const QDateTime t = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
    struct Case {
        const char* name;
        // The values stand in the order latest time, reset, need-to-sync. The last is optional
        // because an absent flag differs from false.
        LlmCheckResult check;
        std::optional<QDateTime> since;
        bool changed;
    };
    // The rules apply from the top: reset means changed, then a present need-to-sync flag decides,
    // and only then are times compared. With {10:01, no reset, false} against 10:00 the answer is
    // unchanged despite the later time. Without a flag, one millisecond later counts as a change,
    // equal times do not, and a missing since does.
    const Case cases[] = {
        {"reset wins over need-to-sync false", {t, true, false}, t, true},
        {"need-to-sync false wins over a later time", {t.addSecs(60), false, false}, t, false},
        {"need-to-sync true", {std::nullopt, false, true}, t, true},
        {"no latest time", {std::nullopt, false, std::nullopt}, t, false},
        {"equal times", {t, false, std::nullopt}, t, false},
        {"later time", {t.addMSecs(1), false, std::nullopt}, t, true},
        {"no since", {t, false, std::nullopt}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.check.hasChangesSince(c.since), c.changed) << c.name;
    }
}

TEST_F(LlmRepositoryTest, SyncRepliesOfBothShapes) {
    // Five elements give two messages and one deletion. "gone" is a deletion, the one with an
    // empty id is dropped, "kept" stays a message because the text "true" is not a flag, and the
    // bare 7 is skipped as no object.
    const QJsonArray elements{llmWire("m1"), QJsonObject{{"id", "gone"}, {"is_deleted", true}},
                              QJsonObject{{"id", ""}, {"is_deleted", true}},
                              QJsonObject{{"id", "kept"}, {"is_deleted", "true"}}, 7};
    const QJsonObject nested{{"data", QJsonObject{{"data", elements},
                                                  {"has_next", true},
                                                  {"next_since", "c2"},
                                                  {"next_since_id", "m1"}}}};
    // Here the list and the paging fields sit side by side, while the nested form has them
    // together one level down. Both have to give the same messages.
    const QJsonObject flat{{"data", elements}, {"has_next", false}, {"reset", true}};

    const LlmMessageSyncResponseModel a = LlmMessageSyncResponseModel::fromJson(nested, "s9");
    EXPECT_EQ(llmIds(a.messages), QStringList({"m1", "kept"}));
    EXPECT_EQ(a.deletedIds, QStringList{"gone"});
    EXPECT_TRUE(a.hasNext);
    EXPECT_EQ(a.nextSince, QString("c2"));
    EXPECT_EQ(a.nextSinceId, QString("m1"));
    // "kept" has no session_id, so it takes the session passed to fromJson; a row that names its
    // own session does not need it.
    EXPECT_EQ(a.messages[1].conversationId, "s9") << "the fallback session";

    const LlmMessageSyncResponseModel b = LlmMessageSyncResponseModel::fromJson(flat, "s9");
    EXPECT_EQ(llmIds(b.messages), QStringList({"m1", "kept"}));
    EXPECT_FALSE(b.hasNext);
    EXPECT_TRUE(b.reset);

    const LlmCheckResponseModel check = LlmCheckResponseModel::fromJson(
        {{"data", QJsonObject{{"latest_updated_at", "2024-03-01T10:00:00Z"}, {"reset", true}}}});
    EXPECT_TRUE(check.reset);
    // An absent need_to_sync has to stay unset. Read as false it would mean "no change" and hide a
    // later time.
    EXPECT_FALSE(check.needToSync.has_value());
    EXPECT_TRUE(check.latestUpdatedAt.has_value());
}

TEST_F(LlmRepositoryTest, WrongTypedRepliesGiveTheGenericFailure) {
    struct Case {
        const char* name;
        QString path;
        QJsonObject body;
    };
    // All of these come with status 200, so the failure stems from the wrong type alone. A number
    // such as 1 or a text such as "yes" is not taken for a flag.
    const Case cases[] = {
        {"messages not an array", "/llm/chat-histories/s1", {{"messages", "x"}}},
        {"id not text",
         "/llm/chat-histories/s1",
         {{"messages", QJsonArray{QJsonObject{{"id", 5}}}}}},
        {"sync data not an array", "/llm/chat-histories/s1/sync", {{"data", 3}}},
        {"has_next not a flag",
         "/llm/chat-histories/s1/sync",
         {{"data", QJsonArray{}}, {"has_next", "yes"}}},
        {"reset not a flag", "/llm/chat-histories/s1/check", {{"reset", 1}}},
    };
    // The end of the path picks the repository call that asks for it. Each must fail with the
    // generic text instead of letting a parsing error out to the caller.
    for (const Case& c : cases) {
        answer("GET", c.path, c.body);
        std::optional<QString> error;
        if (c.path.endsWith("/sync")) {
            error = await(repo->syncMessages(std::nullopt, "s1")).error();
        } else if (c.path.endsWith("/check")) {
            error = await(repo->checkMessages("s1", std::nullopt)).error();
        } else {
            error = await(repo->getChatHistoryDetail("s1")).error();
        }
        EXPECT_EQ(error, kLlmGeneric) << c.name;
    }
}

TEST_F(LlmRepositoryTest, DetailReadsMessagesInTheServersOrder) {
    // A reply without "messages" is an empty session, not a failure; the failure is kept for a
    // "messages" of the wrong type.
    answer("GET", "/llm/chat-histories/s1", QJsonObject{{"title", "x"}});
    EXPECT_EQ(await(repo->getChatHistoryDetail("s1")).valueOrThrow(), QList<ChatMessage>{});

    QJsonObject noSession = llmWire("m2", "user");
    noSession.remove("session_id");
    answer("GET", "/llm/chat-histories/s1",
           QJsonObject{{"messages", QJsonArray{llmWire("m3"), noSession, "junk"}}});
    // "m3" stays ahead of "m2" as sent, the text "junk" is skipped, and the row without a session
    // takes the one that was asked for.
    const QList<ChatMessage> messages = await(repo->getChatHistoryDetail("s1")).valueOrThrow();
    EXPECT_EQ(llmIds(messages), QStringList({"m3", "m2"}));
    EXPECT_EQ(messages[1].conversationId, "s1");
    EXPECT_EQ(messages[1].senderId, "current_user");

    answer("GET", "/llm/chat-histories/s1", QJsonObject{{"message", "Nope"}}, 404);
    EXPECT_TRUE(await(repo->getChatHistoryDetail("s1")).isFailure());
}

TEST_F(LlmRepositoryTest, ToChatMessageWithAndWithoutRole) {
    struct Case {
        const char* name;
        QJsonObject json;
        QString senderId;
        QString senderName;
        bool mine;
    };
    QJsonObject noRole = llmWire("a");
    noRole.remove("role");
    // Only "user" makes a message the user's own. A missing role and one the mapper does not know,
    // such as "system", both become the assistant.
    const Case cases[] = {
        {"no role", noRole, "assistant", "AI Assistant", false},
        {"user", llmWire("u", "user"), "current_user", "You", true},
        {"other role", llmWire("o", "system"), "assistant", "AI Assistant", false},
    };
    for (const Case& c : cases) {
        const ChatMessage m = LlmMessageMapper::toChatMessage(c.json);
        EXPECT_EQ(m.senderId, c.senderId) << c.name;
        EXPECT_EQ(m.senderName, c.senderName) << c.name;
        EXPECT_EQ(m.isMe, c.mine) << c.name;
        EXPECT_EQ(m.status, ask::MessageStatus::read) << c.name;
    }
}

TEST_F(LlmRepositoryTest, GetChatMessageAndDeletionsReachTheCache) {
    answer("GET", "/llm/chat-messages/m7", QJsonObject{{"data", llmWire("m7")}});
    EXPECT_EQ(await(repo->getChatMessage("m7")).valueOrThrow().id, "m7");

    ChatMessage kept = LlmMessageMapper::toChatMessage(llmWire("m1"));
    awaitVoid(repo->cacheMessages({kept}, "s1"));
    EXPECT_EQ(await(repo->getCachedMessages("s1")).size(), 1);

    // The failing delete has to come before the successful one, as afterwards there would be no
    // cached row left to show that a failure keeps it.
    answer("DELETE", "/llm/delete-session/s1", QJsonObject{{"message", "Oops"}}, 500);
    EXPECT_TRUE(await(repo->deleteSession("s1")).isFailure());
    EXPECT_EQ(await(repo->getCachedMessages("s1")).size(), 1) << "a failed delete keeps the cache";

    answer("DELETE", "/llm/delete-session/s1", QJsonObject{{"success", true}});
    EXPECT_TRUE(await(repo->deleteSession("s1")).isSuccess());
    EXPECT_TRUE(await(repo->getCachedMessages("s1")).isEmpty());
}

TEST_F(LlmRepositoryTest, ACacheWriteLeftRunningOutlivesTheRepository) {
    // A new session drops the repository while the notifier's unawaited writes still run.
    const std::weak_ptr<LlmLocalDataSource> cache = local;
    local.reset();
    // The writes start with the call and run on unawaited. With the fixture's pointer reset above,
    // the repository is the one other owner, so after repo.reset() the running writes themselves
    // must keep the cache alive.
    QCoro::Task<void> messages =
        repo->cacheMessages({LlmMessageMapper::toChatMessage(llmWire("m1"))}, "s1");
    QCoro::Task<void> sessions = repo->cacheSessions("chatgpt", {});
    repo.reset();
    EXPECT_FALSE(cache.expired()) << "the cache went while its writes were running";

    // Awaiting consumes the tasks. Once both have finished nothing holds the cache any more, and
    // the row has still been written.
    awaitVoid(std::move(messages));
    awaitVoid(std::move(sessions));
    EXPECT_TRUE(cache.expired());
    const auto stored = await(db->cachedLlmMessagesDao().messagesForSession("s1"));
    ASSERT_EQ(stored.size(), 1);
}

TEST_F(LlmRepositoryTest, ADeletionAnsweredAfterTheRepositoryWentLeavesTheCacheAlone) {
    struct Case {
        const char* name;
        QString path;
        std::function<QCoro::Task<Result<bool>>(LlmRepositoryImpl&)> deleting;
    };
    const Case cases[] = {
        {"one session", "/llm/delete-session/s1",
         [](LlmRepositoryImpl& r) { return r.deleteSession("s1"); }},
        {"a provider's sessions", "/llm/sessions/by-provider",
         [](LlmRepositoryImpl& r) { return r.deleteSessionsByProvider("openai"); }},
    };
    // The provider matches the one in the second deletion, so that deletion would cover this
    // session if it touched the cache.
    const ChatHistorySessionModel session =
        ChatHistorySessionModel::fromJson(QJsonObject{{"id", "s1"},
                                                      {"llm_config_id", "cfg"},
                                                      {"provider", "openai"},
                                                      {"title", "Title s1"},
                                                      {"created_at", "2024-03-01T10:00:00.000Z"},
                                                      {"updated_at", "2024-03-01T10:00:00.123Z"}});
    for (const Case& c : cases) {
        // Each pass drops its repository, so the next needs a new one over the same cache.
        repo = std::make_unique<LlmRepositoryImpl>(std::make_shared<AiApiService>(*api), local,
                                                   h.time);
        awaitVoid(repo->cacheSessions("openai", {session}));
        awaitVoid(repo->cacheMessages({LlmMessageMapper::toChatMessage(llmWire("m1"))}, "s1"));
        hold("DELETE", c.path);
        // The count before the request also serves as the index of the one about to be held: with
        // none held so far it is 0, the wait is for a count of 1, and release(0, ...) answers that
        // request.
        const int held = heldCount();
        QCoro::Task<Result<bool>> deleting = c.deleting(*repo);
        ASSERT_TRUE(until([&] { return heldCount() == held + 1; })) << c.name;
        // Signed out while the server works on it: the repository goes with its providers.
        repo.reset();
        release(held, 200, QJsonObject{{"success", true}});
        // The caller still learns that the server deleted the session, although the repository has
        // gone. The checks below show that one message and one session stay cached, so the late
        // reply wrote nothing.
        EXPECT_TRUE(await(std::move(deleting)).isSuccess()) << c.name;
        drainEvents();
        EXPECT_EQ(await(db->cachedLlmMessagesDao().messagesForSession("s1")).size(), 1) << c.name;
        EXPECT_EQ(await(db->cachedLlmSessionsDao().sessionsForProvider("openai")).size(), 1)
            << c.name;
    }
}
