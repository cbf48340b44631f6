/*
 * Tests the ask feature's remote sources, message cache, repositories and answer stream against a
 * fake HTTP backend and a test database supplied by the fixture. A test sets a reply for a path,
 * awaits one call, then compares the typed result with the expected value or error text, and often
 * the recorded request too. Several tests hold a reply back so that an owner can be destroyed, or
 * a stream cancelled, while a request is still open. A reply has to be set before the call that
 * uses it, and a log capture has to exist before the call whose lines it checks.
 */
#include "ask_fixture.h"
#include "result_data.h"

#include "core/network/exception_handler.h"
#include "features/ask/data/datasources/ask_answer_stream.h"
#include "features/ask/data/datasources/ask_message_local_data_source.h"
#include "features/ask/data/datasources/chat_remote_data_source.h"
#include "features/ask/data/datasources/cleanup_remote_data_source.h"
#include "features/ask/data/datasources/message_remote_data_source.h"
#include "features/ask/data/repositories/chat_repository_impl.h"
#include "features/ask/data/repositories/cleanup_repository_impl.h"
#include "features/ask/domain/repositories/message_repository.h"
#include "features/ask/domain/usecases/clear_messages_now_use_case.h"
#include "features/ask/domain/usecases/create_conversation_use_case.h"
#include "features/conversation/data/db/cached_messages_dao.h"

#include <QTimeZone>

#include <SQLiteCpp/Database.h>

using ask::ChatMessage;
using ask::ChatMessageModel;
using ask::MessageRemoteDataSourceImpl;

namespace {

// Replies that arrive with a good status but cannot be parsed are expected to end in this text,
// taken from the handler so that a change of wording does not break the tests.
const QString kGeneric = QString::fromLatin1(ExceptionHandler::somethingWentWrong);

// Keeps the order of the list, so comparing the ids checks the sorting as well as the content.
QStringList askDataIds(const QList<ChatMessageModel>& messages) {
    QStringList ids;
    for (const ChatMessageModel& m : messages) {
        ids << m.id;
    }
    return ids;
}

} // namespace

class AskDataTest : public AskTest {
protected:
    // Returns a temporary. Within await(remote().x()) it lives until the whole expression ends,
    // but a stream obtained from it goes on after the source is gone.
    MessageRemoteDataSourceImpl remote() { return MessageRemoteDataSourceImpl(*api); }
    // A 204 carries no body, while other statuses get a small JSON object, so the two differ in
    // more than the number. The status is captured by value because the handler runs after this
    // function has returned.
    void answerStatus(const QString& path, int status) {
        h.backend.on("POST", path, [status](const FakeHttpRequest&) {
            return status == 204 ? FakeHttpReply::empty(204)
                                 : FakeHttpReply::json(status, QJsonObject{{"ok", true}});
        });
    }
};

TEST_F(AskDataTest, ListRepliesOfEveryShape) {
    // An empty failure means that the reply must succeed with exactly these ids; otherwise only
    // the error text is compared.
    struct Case {
        const char* name;
        int status;
        QJsonValue body;
        QStringList ids;
        QString failure;
    };
    const QJsonObject m1 = askRow("m1", 1);
    QJsonObject noId = askRow("x", 2);
    noId.remove("id");
    QJsonObject noTime = askRow("y", 2);
    noTime.remove("created_at");
    // A missing or odd-shaped list is treated as an empty page, yet one row lacking its id or
    // creation time fails the page as a whole: m1 is sound but is not returned next to the row
    // without an id. A 201 fails even with a good body, and a 500 passes on the server's own
    // message.
    const Case cases[] = {
        {"data list",
         200,
         QJsonObject{{"data", QJsonArray{m1, askRow("m2", 2)}}},
         {"m1", "m2"},
         {}},
        {"data one object", 200, QJsonObject{{"data", m1}}, {"m1"}, {}},
        {"data null", 200, QJsonObject{{"data", QJsonValue::Null}}, {}, {}},
        {"a bare list with a non-object", 200, QJsonArray{m1, 5}, {"m1"}, {}},
        {"a text body", 200, QJsonValue("odd"), {}, {}},
        {"a row without id fails the page",
         200,
         QJsonObject{{"data", QJsonArray{m1, noId}}},
         {},
         kGeneric},
        {"a row without a time fails the page",
         200,
         QJsonObject{{"data", QJsonArray{noTime}}},
         {},
         kGeneric},
        {"created is not ok",
         201,
         QJsonObject{{"data", QJsonArray{m1}}},
         {},
         "Failed to fetch messages"},
        {"refused", 500, QJsonObject{{"message", "down"}}, {}, "down"},
    };
    for (const Case& c : cases) {
        h.backend.onJson("GET", "/message/list", c.status, c.body);
        const Result<ask::MessageListResponse> result =
            await(remote().getMessageList(2, std::nullopt, QStringLiteral("s1")));
        if (c.failure.isEmpty()) {
            // The streamed text is evaluated only when the assertion fails, so error() is not
            // dereferenced on a success.
            ASSERT_TRUE(result.isSuccess()) << c.name << " " << result.error()->toStdString();
            EXPECT_EQ(askDataIds(result.success()->data.data), c.ids) << c.name;
        } else {
            // error() is optional, so an unexpected success compares unequal to the text and fails
            // here as well.
            EXPECT_EQ(result.error(), c.failure) << c.name;
        }
    }
    // Each pass sends the same query, so the first request stands for them. The page size and the
    // trash flag are not passed by the test; they come from the call's defaults.
    const QUrlQuery query = h.backend.requestsTo("/message/list").first().query;
    EXPECT_EQ(query.queryItemValue("slug"), "s1");
    EXPECT_EQ(query.queryItemValue("page"), "2");
    EXPECT_EQ(query.queryItemValue("per_page"), "30");
    EXPECT_EQ(query.queryItemValue("with_trash"), "false");
}

TEST_F(AskDataTest, SyncRepliesGiveTheirCursorsAsText) {
    struct Case {
        const char* name;
        QJsonValue body;
        QString failure;
        bool hasMore;
        QString nextSince;
        QString nextSinceId;
        bool reset;
    };
    // The since-id is a JSON number here and must come out as the text "42".
    const QJsonObject meta{
        {"has_more", true}, {"next_since", "2024-03-01T09:05:00.000000Z"}, {"next_since_id", 42}};
    // Cursors absent from the meta object become empty strings. The reset flag is found inside a
    // nested data object too. Without a meta object the reply is an error rather than a last page,
    // and a bare list is refused, although the message list accepts one.
    const Case cases[] = {
        {"numeric since-id",
         QJsonObject{{"data", QJsonArray{askRow("m1", 1)}}, {"meta", meta}},
         {},
         true,
         "2024-03-01T09:05:00.000000Z",
         "42",
         false},
        {"no next since, reset in a data object",
         QJsonObject{{"data", QJsonObject{{"data", QJsonArray()}, {"reset", true}}},
                     {"meta", QJsonObject{{"has_more", false}}}},
         {},
         false,
         "",
         "",
         true},
        {"no meta", QJsonObject{{"data", QJsonArray()}}, "Unexpected message sync response", false,
         "", "", false},
        {"not an object", QJsonArray{}, "Failed to sync messages", false, "", "", false},
    };
    for (const Case& c : cases) {
        h.backend.onJson("GET", "/message/sync", 200, c.body);
        const Result<ask::MessageSyncResponse> result =
            await(remote().syncMessages(QString(), "s1", "2024-03-01 09:00:00"));
        // A failed result has no success value, so the checks below must be skipped.
        if (!c.failure.isEmpty()) {
            EXPECT_EQ(result.error(), c.failure) << c.name;
            continue;
        }
        ASSERT_TRUE(result.isSuccess()) << c.name;
        const ask::MessageSyncResponse& sync = result.success()->data;
        EXPECT_EQ(sync.hasMore, c.hasMore) << c.name;
        EXPECT_EQ(sync.nextSince, c.nextSince) << c.name;
        EXPECT_EQ(sync.nextSinceId, c.nextSinceId) << c.name;
        EXPECT_EQ(sync.reset, c.reset) << c.name;
    }
    // The since text must reach the server unchanged, space included; FullyDecoded undoes the
    // percent-encoding before the comparison. With no since-id given, the parameter is left out
    // instead of being sent empty.
    const QUrlQuery query = h.backend.requestsTo("/message/sync").first().query;
    EXPECT_EQ(query.queryItemValue("limit"), "15");
    EXPECT_EQ(query.queryItemValue("since", QUrl::FullyDecoded), "2024-03-01 09:00:00");
    EXPECT_FALSE(query.hasQueryItem("since_id"));
}

TEST_F(AskDataTest, CheckAndSingleMessageReplies) {
    h.backend.onJson("GET", "/message/check", 200, QJsonArray{1});
    EXPECT_EQ(await(remote().checkMessages(std::nullopt, "s1")).error(),
              "Failed to check messages");

    // A time that cannot be read leaves latestUpdatedAt unset and does not fail the check, so
    // need_to_sync still arrives.
    h.backend.onJson("GET", "/message/check", 200,
                     QJsonObject{{"data", QJsonObject{{"latest_updated_at", "not a time"},
                                                      {"need_to_sync", true}}}});
    // Yangon is 6 h 30 min ahead of UTC, so 15:30 there must be sent as 09:00 with a Z.
    const QDateTime since = QDateTime(QDate(2024, 3, 1), QTime(15, 30), QTimeZone("Asia/Yangon"));
    const Result<ask::MessageCheckResponse> check = await(remote().checkMessages(since, "s1"));
    ASSERT_TRUE(check.isSuccess());
    EXPECT_FALSE(check.success()->data.latestUpdatedAt);
    EXPECT_EQ(check.success()->data.needToSync, true);
    EXPECT_FALSE(check.success()->data.reset);
    // The last request is the one to read, as the earlier check was made without a since time.
    EXPECT_EQ(h.backend.requestsTo("/message/check")
                  .last()
                  .query.queryItemValue("since", QUrl::FullyDecoded),
              "2024-03-01T09:00:00.000Z");

    // The body is a valid row in both 201 replies, so the status alone causes these failures.
    h.backend.onJson("GET", "/message/m1/see-more", 201, askRow("m1", 1));
    EXPECT_EQ(await(remote().seeMoreMessage("m1")).error(), "Failed to fetch full message");
    h.backend.onJson("GET", "/message/m1", 201, askRow("m1", 1));
    EXPECT_EQ(await(remote().getMessageById("m1")).error(), "Failed to fetch message");
    h.backend.onJson("GET", "/message/m1", 200, QJsonObject{{"data", askRow("m1", 1, "full")}});
    const Result<ChatMessageModel> byId = await(remote().getMessageById("m1"));
    ASSERT_TRUE(byId.isSuccess());
    EXPECT_EQ(byId.success()->data.content, "full");
}

// Walks one cache through filling, pruning, deletion, a damaged row and replacement. Each step
// starts from the rows left by the one before, so the order of the blocks matters.
TEST_F(AskDataTest, TheCacheWindowKeepsTheTenNewestServerMessages) {
    ask::AskMessageLocalDataSource local(db->cachedMessagesDao());
    const QString s = QString::fromLatin1(slug);
    QList<ChatMessage> messages;
    for (int i = 1; i <= 10; ++i) {
        // Zero padding gives m01 to m10, so the ids sort as text in the same order as their times.
        messages.append(
            ChatMessageModel::fromJson(askRow(QStringLiteral("m%1").arg(i, 2, 10, QChar('0')), i)));
    }
    // Two more at the time of the newest: the larger id counts as newer.
    messages.append(ChatMessageModel::fromJson(askRow("m10a", 10)));
    messages.append(ChatMessageModel::fromJson(askRow("m10b", 10)));
    // Local and device-made messages never reach the cache.
    for (const char* id : {"temp_user_1", "user_2"}) {
        // Time 20 is later than that of the server rows, so these two would head the window if
        // they were let in.
        messages.append(ChatMessageModel::fromJson(askRow(id, 20)));
    }
    ChatMessage local1;
    local1.id = "ai_stream_3";
    local1.timestamp = h.time.now();
    messages.append(local1);
    // Has to exist before the first write, because the pruning line is logged during that call.
    DevLogCapture log;
    awaitVoid(local.cacheMessages(h.time.now(), messages, s));
    // Twelve server messages compete for ten places: m10, m10a and m10b share a time and are
    // ordered by id, and m01 and m02 drop out.
    EXPECT_EQ(cachedIds(), (QStringList{"m10b", "m10a", "m10", "m09", "m08", "m07", "m06", "m05",
                                        "m04", "m03"}));
    // The count of 2 also shows that the three device-made messages were not stored and then
    // pruned, which would have made it 5.
    EXPECT_TRUE(
        log.lines.contains("AskMessageLocalDataSource: pruned 2 overflow messages for ask-u1"));

    // A flagged deletion leaves; the others are written.
    QJsonObject deleted = askRow("m10b", 10);
    deleted.insert("is_deleted", true);
    awaitVoid(local.cacheMessages(
        h.time.now(),
        {ChatMessageModel::fromJson(deleted), ChatMessageModel::fromJson(askRow("m11", 11))}, s));
    EXPECT_EQ(cachedIds().mid(0, 3), (QStringList{"m11", "m10a", "m10"}));
    EXPECT_FALSE(cachedIds().contains("m10b"));

    // The window reads back newest first; a row that does not read is skipped.
    await(db->run([](SQLite::Database& database) {
        // Only the JSON text is damaged. The id column stays intact, which is how the log can
        // still name m10.
        return database.exec(
            "UPDATE cached_messages SET raw_json = 'not json' WHERE message_id = 'm10'");
    }));
    const QList<ChatMessageModel> window = await(local.getCachedMessages(s));
    EXPECT_EQ(askDataIds(window).mid(0, 3), (QStringList{"m11", "m10a", "m09"}));
    EXPECT_TRUE(log.lines.contains("AskMessageLocalDataSource: row parse failed: m10"));
    // A null slug yields an empty list, not the rows of another conversation.
    EXPECT_TRUE(await(local.getCachedMessages(QString())).isEmpty());

    // The cursor is the updated_at text of the row updated last, when it has one.
    const std::optional<MessageCursor> cursor = await(local.getCursor(s));
    ASSERT_TRUE(cursor);
    // m11 was updated last, so the cursor carries its time.
    EXPECT_EQ(cursor->updatedSince, askTime(11));
    QJsonObject noUpdate = askRow("m12", 12);
    noUpdate.remove("updated_at");
    // With the last argument true the batch replaces the window instead of merging into it, so m12
    // is the only row left. It has no updated_at, and the cursor is then absent rather than built
    // from the creation time.
    awaitVoid(local.cacheMessages(h.time.now(), {ChatMessageModel::fromJson(noUpdate)}, s, true));
    EXPECT_EQ(cachedIds(), QStringList{"m12"});
    EXPECT_FALSE(await(local.getCursor(s)));
}

TEST_F(AskDataTest, TheFirstPageReplacesTheWindowAndSyncCarriesDeletionsOnly) {
    seedCache(askRows(1, 3));
    // Replies are matched to the page number, not to the order of the calls: page 2 is asked for
    // first, yet page 1 still brings m4 and m5.
    servePages({askRows(4, 5), askRows(6, 7)});
    const std::shared_ptr<ask::MessageRepository> repository =
        container->read(ask::messageRepositoryProvider);
    const Result<QList<ChatMessage>> second = await(repository->getMessageList(2, 30, slug));
    ASSERT_TRUE(second.isSuccess());
    // Gives a cache write started by the call the chance to run, so the check below would notice
    // one.
    drainEvents();
    EXPECT_EQ(cachedIds(), (QStringList{"m3", "m2", "m1"}));
    const Result<QList<ChatMessage>> first = await(repository->getMessageList(1, 30, slug));
    ASSERT_TRUE(first.isSuccess());
    // The cache is polled because the write may finish after the page has been returned to the
    // caller.
    EXPECT_TRUE(until([&] { return cachedIds() == QStringList{"m5", "m4"}; }));

    QJsonObject gone = askRow("m4", 4);
    gone.insert("is_deleted", true);
    h.backend.onJson("GET", "/message/sync", 200,
                     QJsonObject{{"data", QJsonArray{askRow("m9", 9), gone}},
                                 {"meta", QJsonObject{{"has_more", false}}}});
    const Result<ask::AskMessageSyncResult> sync =
        await(repository->syncMessages(std::nullopt, slug, askTime(1)));
    ASSERT_TRUE(sync.isSuccess());
    // The reply holds m9 as well, but only the row flagged as deleted belongs in this list.
    EXPECT_EQ(sync.success()->data.deletedIds, QStringList{"m4"});
}

TEST_F(AskDataTest, AFirstPageArrivingAfterTheProvidersWentWritesNothing) {
    seedCache(askRows(1, 2));
    hold("GET", "/message/list");
    std::shared_ptr<ask::MessageRepository> repository =
        container->read(ask::messageRepositoryProvider);
    ask::MessageRepository* calling = repository.get();
    // Dropping the test's own reference lets the container's reset destroy the repository. The raw
    // pointer is good only for starting the call and must not be used after that reset.
    repository.reset();
    QCoro::Task<Result<QList<ChatMessage>>> loading = calling->getMessageList(1, 30, slug);
    // The request must be on its way before the container goes, so that the coroutine is suspended
    // in the middle of the call when its repository is destroyed.
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    // The signed-out container takes the repository with it while the page is on its way.
    container.reset();
    release(0, 200, QJsonObject{{"data", askRows(4, 5)}});
    const Result<QList<ChatMessage>> page = await(std::move(loading));
    ASSERT_TRUE(page.isSuccess());
    // The caller still receives both rows; only the cache write is dropped.
    EXPECT_EQ(page.success()->data.size(), 2);
    drainEvents();
    EXPECT_EQ(cachedIds(), (QStringList{"m2", "m1"}));
}

TEST_F(AskDataTest, CleanupCallsAndTheirWallTimes) {
    const QTimeZone yangon("Asia/Yangon");
    auto remoteCleanup = std::make_shared<ask::CleanupRemoteDataSourceImpl>(*api, yangon);
    // The use case shares its data source with the direct retention calls further down.
    ask::ClearMessagesNowUseCase clearNow(
        std::make_shared<ask::CleanupRepositoryImpl>(remoteCleanup), h.time);
    struct Case {
        int status;
        std::optional<QString> failure;
    };
    // Both 200 and 201 count as cleared. A 204 is a failure here, although it is a 2xx status.
    for (const Case& c : {Case{200, std::nullopt}, Case{201, std::nullopt},
                          Case{204, QStringLiteral("Failed to clear messages")}}) {
        answerStatus("/conversation/s1/messages/clear-by-time", c.status);
        const Result<bool> cleared = await(clearNow.call("s1"));
        EXPECT_EQ(cleared.error(), c.failure) << c.status;
        // A failure carries no data at all, not false.
        EXPECT_EQ(dataCopy(cleared), c.failure ? std::nullopt : std::optional<bool>(true));
    }
    const QJsonObject sent =
        h.backend.requestsTo("/conversation/s1/messages/clear-by-time").first().jsonObject();
    // The range starts at the Unix epoch written as Yangon wall time: 00:00 UTC plus 6 h 30 min.
    EXPECT_EQ(sent.value("from").toString(), "1970-01-01 06:30:00");
    EXPECT_EQ(sent.value("to").toString(),
              ask::CleanupRemoteDataSourceImpl::formatDateTime(h.time.now(), yangon));
    // Single digits are padded: month 3, day 7 and 9:05:03 become 03, 07 and 09:05:03.
    EXPECT_EQ(ask::CleanupRemoteDataSourceImpl::formatDateTime(
                  QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3), yangon), yangon),
              "2025-03-07 09:05:03");

    for (const Case& c :
         {Case{201, std::nullopt}, Case{204, QStringLiteral("Failed to set retention")}}) {
        answerStatus("/conversation/s1/retention", c.status);
        EXPECT_EQ(await(remoteCleanup->setRetention(7, "s1")).error(), c.failure) << c.status;
    }
    // A message in the server's reply takes the place of the fixed failure text.
    h.backend.onJson("POST", "/conversation/s1/retention", 422,
                     QJsonObject{{"message", "The retention days field is invalid."}});
    EXPECT_EQ(await(remoteCleanup->setRetention(7, "s1")).error(),
              "The retention days field is invalid.");
    const QJsonValue days = h.backend.requestsTo("/conversation/s1/retention")
                                .first()
                                .jsonObject()
                                .value("retention_days");
    // QJsonValue reports JSON numbers as doubles, so this tells the number 7 from the string "7".
    EXPECT_TRUE(days.isDouble());
    EXPECT_EQ(days.toInt(), 7);
}

TEST_F(AskDataTest, TheChatRepositoryAnswersThatItsCallsAreNotAvailable) {
    ask::CreateConversationUseCase create(std::make_shared<ask::ChatRepositoryImpl>(
        std::make_shared<ask::ChatRemoteDataSourceImpl>(*api, h.time)));
    DevLogCapture log;
    const Result<QJsonObject> made =
        await(create.call("private", "Room", "c1", ask::AiActionType::none, {"x"}));
    EXPECT_EQ(made.error(), "This operation is not available.");
    // The call is turned down locally, so no request of any kind may reach the backend.
    EXPECT_TRUE(h.backend.requests().isEmpty());
    EXPECT_TRUE(
        log.lines.contains("ChatRemoteDataSource: createConversation (private) is not available"));
}

TEST_F(AskDataTest, AnAskConversationAnsweredAfterItsSourceWentStillReadsTheClock) {
    hold("POST", "/conversation/create/ask");
    auto source = std::make_unique<ask::ChatRemoteDataSourceImpl>(*api, h.time);
    // The task is kept unawaited so that the source can be destroyed between sending the request
    // and receiving its reply.
    QCoro::Task<Result<ask::ChatConversationModel>> creating =
        source->createAskConversation("c1", "Ask", "ask");
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    // From here on the coroutine may not reach anything through its source. The clock belongs to
    // the fixture and is still alive when the reply is parsed.
    source.reset();
    release(0, 201,
            QJsonObject{{"data", QJsonObject{{"id", "7"}, {"name", "Ask"}, {"slug", "ask-7"}}}});
    const Result<ask::ChatConversationModel> made = await(std::move(creating));
    ASSERT_TRUE(made.isSuccess()) << made.error()->toStdString();
    EXPECT_EQ(made.success()->data.slug, "ask-7");
    // No time in the reply: the clock's now stands in.
    EXPECT_EQ(made.success()->data.createdAt, h.time.now());
}

TEST_F(AskDataTest, TheAnswerStreamEndsEveryWayAndSendsNothingWithoutASlug) {
    // QPointer turns null when the responder is deleted, so the closing checks below accept either
    // a deleted responder or one that is no longer open.
    QPointer<FakeHttpResponder> responder;
    h.backend.onDeferred("POST", "/message/ask",
                         [&responder](const FakeHttpRequest&, FakeHttpResponder* r) {
                             responder = r;
                             r->beginEventStream();
                         });
    // Starts one read and runs the event loop until it ends. It suits reads that need nothing more
    // from the test; where the server has to write first, the read is started by hand. EXPECT is
    // used because ASSERT cannot return from a lambda that yields a value.
    const auto pull = [this](ask::AskAnswerStream& stream) {
        TaskResult<std::optional<ask::AskStreamChunk>> next(stream.next());
        EXPECT_TRUE(until([&] { return next.isDone(); }));
        return next.get();
    };

    // No slug: one error chunk, nothing sent.
    const std::shared_ptr<ask::AskAnswerStream> noSlug =
        remote().sendMessageStream(std::nullopt, "Hi", QString(), "text", std::nullopt);
    const std::optional<ask::AskStreamChunk> refused = pull(*noSlug);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->errorMessage, "Slug cannot be empty");
    EXPECT_FALSE(pull(*noSlug));
    // Counted after both reads, so a request sent only on the first read would be seen as well.
    EXPECT_EQ(requests("/message/ask"), 0);

    // Data without an event name is skipped; nothing after done is read.
    const std::shared_ptr<ask::AskAnswerStream> answered =
        remote().sendMessageStream(std::nullopt, "Hi", slug, "text", std::nullopt);
    // Started now and collected later, since the server can write only once the request has
    // arrived.
    TaskResult<std::optional<ask::AskStreamChunk>> first(answered->next());
    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    responder->write("data: {\"text\":\"nameless\"}\n\n");
    responder->writeEvent(R"({"text":"one"})", "delta");
    ASSERT_TRUE(until([&] { return first.isDone(); }));
    EXPECT_EQ(first.get()->text, "one");
    responder->writeEvent("{}", "done");
    // Written before the done chunk is read, so this text may already be waiting when the stream
    // ends and must still not come out.
    responder->writeEvent(R"({"text":"after the end"})", "delta");
    EXPECT_EQ(pull(*answered)->kind, ask::AskStreamEventKind::done);
    EXPECT_FALSE(pull(*answered));
    ASSERT_TRUE(until([&] { return !responder || !responder->isOpen(); }));

    // Cancelled before the first chunk: nothing is delivered and the request goes.
    responder.clear();
    const std::shared_ptr<ask::AskAnswerStream> cancelled =
        remote().sendMessageStream(std::nullopt, "Hi", slug, "text", std::nullopt);
    TaskResult<std::optional<ask::AskStreamChunk>> waiting(cancelled->next());
    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    // Cancelling must complete the read that is already waiting, with an empty value instead of an
    // error chunk.
    cancelled->cancel();
    ASSERT_TRUE(until([&] { return waiting.isDone(); }));
    EXPECT_FALSE(waiting.get());
    EXPECT_TRUE(until([&] { return !responder || !responder->isOpen(); }));
}
