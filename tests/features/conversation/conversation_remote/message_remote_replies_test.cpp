/*
 * Checks what the message data source makes of the replies it receives: list and sync pages,
 * change checks, small action replies, empty 204 replies, and the background variants that raise
 * instead of returning a Result. JSON from the fixtures is served by the fake backend, read into a
 * response model and compared field by field, in places also after toEntity. Values missing from a
 * reply are filled from the request or the harness clock, so the test that relies on the clock
 * sets it before its calls.
 */
#include "message_remote_fixture.h"
#include "result_data.h"

#include "core/types/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The text must be a valid ISO time, because the parsed optional is dereferenced without a check.
// Meant for literals.
QDateTime isoTime(const char* text) {
    return *json_fields::parseIsoDateTime(QString::fromLatin1(text));
}

// Keeps order and duplicates, so comparing the result checks the order of the rows as well as
// which ones are there.
QStringList messageIds(const QList<ChatMessageModel>& messages) {
    QStringList ids;
    for (const ChatMessageModel& message : messages) {
        ids.append(message.id);
    }
    return ids;
}

} // namespace

// A page may come as a list with meta, as one message, as a bare list or without data. Each must
// end in the same response type, and a reply without data is an empty page, not a failure.
TEST(MessageRemoteReplies, ListPagesAreReadInEveryShapeTheServerUses) {
    struct Case {
        const char* name;
        QJsonValue reply;
        QStringList ids;
        PageMeta meta;
        std::optional<QString> lastSeenId;
    };
    // Expected for the shapes that bring no paging of their own: one message, a bare list and no
    // data.
    const PageMeta single = MessageListResponse::singlePageMeta();
    const Case cases[] = {
        {"paged list",
         remoteFixture("message_list_page.json"),
         {"m1", "m2"},
         PageMeta{2, 5, 2, 9, std::nullopt},
         QStringLiteral("m2")},
        {"one message under data",
         remoteFixture("message_single.json"),
         {"m1"},
         single,
         std::nullopt},
        {"bare list",
         remoteFixture("message_list_bare_list.json"),
         {"m1", "m2", "m3"},
         single,
         std::nullopt},
        {"no data", QJsonObject{{"message", "ok"}}, {}, single, std::nullopt},
        {"empty list",
         QJsonObject{{"data", QJsonArray{}}},
         {},
         PageMeta{4, 4, 30, 0, std::nullopt},
         std::nullopt},
    };
    for (const Case& c : cases) {
        MessageRemoteFixture f;
        f.h.backend.onJson("GET", QStringLiteral("/message/list"), 200, c.reply);
        MessageListQuery query;
        query.slug = QStringLiteral("s1");
        // Page 4 is requested in each row, but only the empty list takes it into its meta, next to
        // 30, the per_page sent by default. The paged list keeps its own numbers and the other
        // shapes get the single page meta.
        query.page = 4;
        auto result = runTask(f.source.getMessageList(query));
        ASSERT_TRUE(result.has_value()) << c.name;
        // The error text is dereferenced only when the assertion fails, since gtest does not
        // evaluate the streamed part otherwise. On success there would be no text to read.
        ASSERT_TRUE(result->isSuccess()) << c.name << ": " << result->error()->toStdString();
        const MessageListResponse page = *result->data();
        EXPECT_EQ(messageIds(page.messages), c.ids) << c.name;
        EXPECT_EQ(page.meta, c.meta) << c.name;
        // Reduces the last-seen entry to its message id, so that a page without one compares as
        // nullopt.
        EXPECT_EQ(page.lastSeen ? std::optional(page.lastSeen->messageId) : std::nullopt,
                  c.lastSeenId)
            << c.name;
    }
}

// The list is read strictly: one bad entry costs the whole page, and the caller gets the generic
// text instead of the rows that could be read.
TEST(MessageRemoteReplies, AListPageWithABadRowOrLastSeenFailsAsAWhole) {
    for (const char* name :
         {"message_list_bad_last_seen.json", "message_list_unparsable_row.json"}) {
        MessageRemoteFixture f;
        f.h.backend.onJson("GET", QStringLiteral("/message/list"), 200, remoteFixture(name));
        auto result = runTask(f.source.getMessageList({}));
        ASSERT_TRUE(result.has_value()) << name;
        EXPECT_EQ(result->error(), QString::fromLatin1(ExceptionHandler::somethingWentWrong))
            << name;
    }
}

// The cursor has to survive unchanged, because its two parts go back to the server as since and
// since_id in the next sync.
TEST(MessageRemoteReplies, ASyncPageCarriesItsCursorAsTextAndSkipsNonObjectRows) {
    MessageRemoteFixture f;
    f.h.backend.onJson("GET", QStringLiteral("/message/sync"), 200,
                       remoteFixture("message_sync_page.json"));

    auto result = runTask(f.source.syncMessages(100, std::nullopt, "s1", std::nullopt));

    // The order matters: the task's result must exist before isSuccess is asked on it.
    ASSERT_TRUE(result.has_value() && result->isSuccess());
    const MessageSyncResponseModel page = *result->data();
    EXPECT_EQ(messageIds(page.messages), QStringList({"m1", "m2"}));
    EXPECT_TRUE(page.hasMore);
    // Stays the server's own text, milliseconds included, and is not turned into a date.
    EXPECT_EQ(page.nextSince, QStringLiteral("2024-05-01T09:02:00.000Z"));
    EXPECT_EQ(page.nextSinceId, QStringLiteral("42"));
    EXPECT_TRUE(page.reset);
    // Two rows were read but the total is 17, so it is the number the reply states and not a count
    // of the rows.
    EXPECT_EQ(page.total, 17);
    const MessageSyncResult entity = page.toEntity();
    EXPECT_EQ(entity.messages.size(), 2);
    EXPECT_EQ(entity.nextSinceId, QStringLiteral("42"));
}

// The two checks decide differently about the same question. Messages compare update times, while
// the pinned list goes by the server's flag as soon as the caller has a cached time.
TEST(MessageRemoteReplies, CheckRepliesFollowTheirOwnChangeRules) {
    MessageRemoteFixture f;
    f.h.backend.onJson("GET", QStringLiteral("/message/check"), 200,
                       remoteFixture("message_check_null_seen.json"));
    f.h.backend.onJson("GET", QStringLiteral("/message/pinned-list/check"), 200,
                       remoteFixture("pinned_check_unchanged.json"));

    auto messages = runTask(f.source.checkMessages(std::nullopt, "s1"));
    auto pinned = runTask(f.source.checkPinnedMessages(std::nullopt, "s1"));

    ASSERT_TRUE(messages && messages->isSuccess() && pinned && pinned->isSuccess());
    const MessageCheckResponseModel check = *messages->data();
    // Presence and value are kept apart: a last-seen key holding null counts as present with no
    // value, which differs from a reply that lacks the key.
    EXPECT_TRUE(check.lastSeenPresent);
    EXPECT_FALSE(check.lastSeen.has_value());
    const MessageCheckResult entity = check.toEntity();
    EXPECT_EQ(entity.check.latestUpdatedAtRaw, QStringLiteral("2024-05-02T00:00:00Z"));
    // need_to_sync false does not hide a newer update time from the message list...
    EXPECT_TRUE(messageCheckHasChangesSince(entity, isoTime("2024-05-01T00:00:00Z")));
    // The reply's latest time is exactly this one. Equal does not count as changed, only later
    // does.
    EXPECT_FALSE(messageCheckHasChangesSince(entity, isoTime("2024-05-02T00:00:00Z")));
    // ...but the pinned list follows it once a cached time exists.
    EXPECT_FALSE(pinned->data()->hasChangesSince(QStringLiteral("2024-05-01T00:00:00Z")));
    // With no cached time there is nothing to compare with, so the list counts as changed whatever
    // the flag says.
    EXPECT_TRUE(pinned->data()->hasChangesSince(std::nullopt));
}

// Covers two kinds of gap: a message id taken from the request and times taken from the clock.
TEST(MessageRemoteReplies, SmallRepliesFillTheirGapsFromTheRequestAndTheClock) {
    MessageRemoteFixture f;
    // Set before the calls, since the missing times are filled in while the replies are read. The
    // date differs from those expected from the fixtures, so a filled time cannot be mistaken for
    // a served one.
    f.h.time.setNow(isoTime("2024-06-01T12:00:00Z"));
    f.h.backend.onJson("POST", QStringLiteral("/message/{id}/buzz"), 200,
                       remoteFixture("buzz_without_message_id.json"));
    f.h.backend.onJson("POST", QStringLiteral("/message/{id}/comments"), 201,
                       remoteFixture("comment_created.json"));
    f.h.backend.onJson("POST", QStringLiteral("/message/forward-bulk"), 200,
                       remoteFixture("forward_bulk.json"));
    f.h.backend.onJson("POST", QStringLiteral("/message/delete-bulk"), 200,
                       remoteFixture("delete_bulk.json"));
    f.h.backend.onJson("GET", QStringLiteral("/message/{id}/edit-logs"), 200,
                       remoteFixture("edit_logs.json"));

    auto buzz = runTask(f.source.buzzMessage("m7", {"u2"}));
    auto comment = runTask(f.source.createComment("ok", "m7", "s1"));
    auto forwarded = runTask(f.source.forwardMessagesBulk({"m1"}, "s2"));
    auto deleted = runTask(f.source.deleteMessagesBulk({"m1", "m3", "m4"}));
    auto logs = runTask(f.source.getEditLogs("m7"));

    ASSERT_TRUE(buzz && comment && forwarded && deleted && logs);
    // The id m7 is the one passed to the call. The 3 cannot come from the request, which names a
    // single user.
    EXPECT_EQ(*buzz->data(), (BuzzResult{"m7", 3, isoTime("2024-05-01T10:00:00Z")}));
    const CommentResponseModel made = *comment->data();
    EXPECT_EQ(made.id, QStringLiteral("5"));
    EXPECT_EQ(made.name, QStringLiteral("Aye"));
    EXPECT_EQ(made.reactions, QList<CommentReact>({{"1", "u2", "Bo", "like"}}));
    EXPECT_EQ(made.createdAt, isoTime("2024-05-01T10:00:00Z"));
    // The created time comes from the reply, but the updated time falls back to the clock.
    EXPECT_EQ(made.updatedAt, f.h.time.now());
    EXPECT_EQ(*forwarded->data(), QStringList({"n1", "11"}));
    // Three ids were sent and two come back: when the reply has a body, it decides what counts as
    // deleted.
    EXPECT_EQ(*deleted->data(), QStringList({"m1", "m3"}));
    const QList<EditLogEntry> entries = *logs->data();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0],
              (EditLogEntry{"e1", {"u1", "Aye"}, "old text", isoTime("2024-05-01T10:00:00Z")}));
    // An entry without editor or old text is kept, with empty values and the current time, and
    // does not fail the whole log.
    EXPECT_EQ(entries[1], (EditLogEntry{"e2", {}, std::nullopt, f.h.time.now()}));
}

// A 204 has no body to read, so each operation needs its own substitute: bulk delete returns the
// ids it was given, removing a comment reaction succeeds without a value, and delete gives true.
TEST(MessageRemoteReplies, ReplyBodiesMissingOnNoContentStillReportWhatHappened) {
    MessageRemoteFixture f;
    f.h.backend.on("POST", QStringLiteral("/message/delete-bulk"),
                   [](const FakeHttpRequest&) { return FakeHttpReply::empty(204); });
    f.h.backend.on("DELETE", QStringLiteral("/message/{id}/comments/{c}/react/{r}"),
                   [](const FakeHttpRequest&) { return FakeHttpReply::empty(204); });
    f.h.backend.on("DELETE", QStringLiteral("/message/{id}"),
                   [](const FakeHttpRequest&) { return FakeHttpReply::empty(204); });

    auto deleted = runTask(f.source.deleteMessagesBulk({"m1", "m2"}));
    auto unreacted = runTask(f.source.removeCommentReact("c1", "m1", "r1"));
    auto removed = runTask(f.source.deleteMessage("m1"));

    ASSERT_TRUE(deleted && unreacted && removed);
    EXPECT_EQ(dataCopy(*deleted), QStringList({"m1", "m2"}));
    // Success is asserted first, because the next line reads the data, which is there but holds an
    // empty optional.
    ASSERT_TRUE(unreacted->isSuccess());
    EXPECT_EQ(*unreacted->data(), std::nullopt);
    EXPECT_EQ(dataCopy(*removed), true);
}

// Here a bad reply surfaces as an exception: a format error for an unusable body or status, and
// the HTTP client's own error for a refused request.
TEST(MessageRemoteReplies, BackgroundVariantsRaiseInsteadOfFailing) {
    struct Case {
        const char* name;
        QString path;
        FakeHttpReply reply;
        // The three operations return different models, so each call boils its model down to one
        // bool that is true when the expected content arrived.
        std::function<TaskResult<bool>(MessageRemoteDataSourceImpl&)> call;
        std::optional<QString> formatError; // none: the HTTP client's own error
    };
    // The task is handed to the inner coroutine as a parameter, not captured. Parameters are moved
    // into the coroutine's frame, while captures would die with the temporary lambda at its first
    // suspension.
    auto list = [](MessageRemoteDataSourceImpl& s) {
        return TaskResult<bool>([](QCoro::Task<MessageListResponse> t) -> QCoro::Task<bool> {
            const MessageListResponse page = co_await t;
            co_return !page.messages.isEmpty();
        }(s.fetchNewestMessagePageForBackground("s1")));
    };
    auto check = [](MessageRemoteDataSourceImpl& s) {
        return TaskResult<bool>([](QCoro::Task<MessageCheckResponseModel> t) -> QCoro::Task<bool> {
            const MessageCheckResponseModel reply = co_await t;
            co_return reply.lastSeenPresent;
        }(s.fetchMessageCheckForBackground(std::nullopt, "s1")));
    };
    // True only for two rows together with the cursor id 42, so a page that was read just in part
    // fails the row.
    auto sync = [](MessageRemoteDataSourceImpl& s) {
        return TaskResult<bool>([](QCoro::Task<MessageSyncResponseModel> t) -> QCoro::Task<bool> {
            const MessageSyncResponseModel page = co_await t;
            co_return page.messages.size() == 2 && page.nextSinceId == QStringLiteral("42");
        }(s.fetchMessageSyncPageForBackground(15, std::nullopt, "s1", std::nullopt)));
    };
    // getMessageList takes this body as a page of one message, but the background list raises on
    // it.
    const QJsonValue single = remoteFixture("message_single.json");
    // The background list is also stricter about status: a proper page sent with 203 raises a
    // format error that names the status.
    const Case cases[] = {
        {"list page", "/message/list",
         FakeHttpReply::json(200, remoteFixture("message_list_page.json")), list, std::nullopt},
        {"list of one message", "/message/list", FakeHttpReply::json(200, single), list,
         "message list: status 200"},
        {"list accepted but not 200", "/message/list",
         FakeHttpReply::json(203, remoteFixture("message_list_page.json")), list,
         "message list: status 203"},
        {"check", "/message/check",
         FakeHttpReply::json(200, remoteFixture("message_check_null_seen.json")), check,
         std::nullopt},
        {"check not an object", "/message/check", FakeHttpReply::json(200, QJsonArray{}), check,
         "message check: status 200"},
        {"sync page", "/message/sync",
         FakeHttpReply::json(200, remoteFixture("message_sync_page.json")), sync, std::nullopt},
        {"sync without meta", "/message/sync",
         FakeHttpReply::json(200, remoteFixture("message_sync_no_meta.json")), sync,
         "message sync: status 200"},
        {"rate limited", "/message/sync", FakeHttpReply::json(429, QJsonObject{}), sync,
         std::nullopt},
    };
    for (const Case& c : cases) {
        MessageRemoteFixture f;
        // The handler owns a copy of the reply and does not refer back to the row.
        f.h.backend.on("GET", c.path, [reply = c.reply](const FakeHttpRequest&) { return reply; });
        TaskResult<bool> result = c.call(f.source);
        ASSERT_TRUE(spinUntil([&] { return result.isDone(); })) << c.name;
        // The format error is tested first because it occurs with 2xx statuses too. The 429 row
        // has no format text, so it falls to the second branch, and what remains must succeed.
        if (c.formatError) {
            EXPECT_EQ(formatErrorOf(result), c.formatError) << c.name;
        } else if (c.reply.status >= 400) {
            const auto error = requestErrorOf(result);
            ASSERT_TRUE(error) << c.name;
            EXPECT_EQ(error->response()->statusCode, c.reply.status) << c.name;
        } else {
            // Asserted before get(), which would throw the stored exception again and hide the
            // name of the row.
            ASSERT_FALSE(result.hasFailed()) << c.name;
            EXPECT_TRUE(result.get()) << c.name;
        }
    }
}
