/*
 * Runs the check-then-sync sequence of an opening conversation against the repository and verifies
 * the cache, the stored cursor and the requests sent. runChatSync drives the sequence: it reads
 * the cursor, checks for changes, then pulls delta pages, writing each page's rows before it moves
 * the cursor. The fixture starts with m1 and m2 cached, so a first pass asks from m2's update
 * time. Later tests cut a pass short, reset it, or let a page time out to see what the next
 * request looks like.
 */
#include "message_repository_fixture.h"

#include "features/conversation/domain/entities/message_check_result.h"

#include <QUrlQuery>

namespace {

// The update times of m1 to m4, one minute apart. The rows' creation times lie an hour earlier (m3
// is created at 08:03 and updated at 09:03), so a cursor built from the wrong field would not
// match.
constexpr char t1[] = "2024-05-01T09:01:00.000Z";
constexpr char t2[] = "2024-05-01T09:02:00.000Z";
constexpr char t3[] = "2024-05-01T09:03:00.000Z";
constexpr char t4[] = "2024-05-01T09:04:00.000Z";

// What one pass did. An error may come with pages above zero, since pages fetched before the
// failure stay counted and cached.
struct ChatSyncPass {
    int pages = 0;
    bool changed = false;
    bool reset = false;
    std::optional<QString> error;
};

// What the chat state does when a conversation opens: check (client event first, HTTP when
// it cannot go out), then delta pages until the cursor is current; a reset replaces the
// cache with the newest page.
QCoro::Task<ChatSyncPass> runChatSync(MessageRepository& repo, QString slug) {
    ChatSyncPass pass;
    QCoro::Task<std::optional<MessageCursor>> reading = repo.getCachedMessageCursor(slug);
    std::optional<MessageCursor> cursor = co_await reading;
    // Without a cursor there is no time to check from, so the pass ends before any request.
    if (!cursor) {
        pass.error = QStringLiteral("no cursor");
        co_return pass;
    }
    QCoro::Task<Result<bool>> whisper =
        repo.sendMessageCheck(cursor->updatedSince, slug, QStringLiteral("me"));
    const Result<bool> sent = co_await whisper;
    // The repository is built without a socket, so the event has to fail. A success would mean
    // that the HTTP check below is not being exercised.
    if (sent.isSuccess()) {
        pass.error = QStringLiteral("no socket expected");
        co_return pass;
    }
    QCoro::Task<Result<MessageCheckResult>> checking =
        repo.checkMessages(cursor->updatedSince, slug);
    const Result<MessageCheckResult> checked = co_await checking;
    if (checked.isFailure()) {
        pass.error = checked.error();
        co_return pass;
    }
    // The reply is compared with the same time the check was asked with, so "changed" means newer
    // than what this client already has.
    pass.changed = messageCheckHasChangesSince(
        *checked.data(), QDateTime::fromString(cursor->updatedSince, Qt::ISODateWithMs));
    if (!pass.changed) {
        co_return pass;
    }
    // Pins the starting point before any delta rows are cached. If the pass stops after a page's
    // rows are written but before the cursor moves, the stored value still names the start of that
    // page, which is then asked for again instead of being skipped.
    QCoro::Task<void> storing = repo.persistMessageSyncCursor(*cursor, slug);
    co_await storing;
    // Bounds the pass at 20 pages, even for a server that keeps reporting more. Reaching the bound
    // is not an error, and the stored cursor lets the next pass carry on.
    while (pass.pages < 20) {
        QCoro::Task<Result<MessageSyncResponseModel>> paging =
            repo.syncMessages(100, cursor->sinceId, slug, cursor->updatedSince);
        const Result<MessageSyncResponseModel> page = co_await paging;
        if (page.isFailure()) {
            pass.error = page.error();
            co_return pass;
        }
        // Counted only after the failure check, so a failed page does not add to the total.
        ++pass.pages;
        const MessageSyncResponseModel delta = *page.data();
        // Handled before the next cursor is read, because a reset page may carry a null one.
        if (delta.reset) {
            pass.reset = true;
            QCoro::Task<Result<MessageListResponse>> loading = repo.getMessageList(
                slug, 1, 30, std::nullopt, std::nullopt, std::nullopt, false, {});
            const Result<MessageListResponse> newest = co_await loading;
            // Clearing first removes rows the server no longer vouches for, so the newest page has
            // to be written after it. In the other order the new rows would be lost as well.
            QCoro::Task<void> clearing = repo.clearCachedConversation(slug);
            co_await clearing;
            QCoro::Task<void> caching = repo.cacheMessages(newest.data()->messages, slug);
            co_await caching;
            // The stored cursor belongs to the history just dropped. With it gone, the next cursor
            // is taken from the newest cached row.
            QCoro::Task<void> forgetting = repo.clearMessageSyncCursor(slug);
            co_await forgetting;
            co_return pass;
        }
        // Rows go in before the cursor moves. The other way round, a stop between the two steps
        // would leave a cursor that lies past rows never cached.
        QCoro::Task<void> caching = repo.cacheMessages(delta.messages, slug);
        co_await caching;
        if (!delta.nextSince) {
            break;
        }
        const MessageCursor next{*delta.nextSince, delta.nextSinceId};
        // A cursor that did not move would fetch the same page again until the page bound. Time
        // and id are both compared, so a new id at the same time still counts as progress.
        if (next == *cursor) {
            break;
        }
        cursor = next;
        QCoro::Task<void> moving = repo.persistMessageSyncCursor(next, slug);
        co_await moving;
        // Tested after the cursor is stored, so the last page's position is kept too and the next
        // pass starts behind it.
        if (!delta.hasMore) {
            break;
        }
    }
    co_return pass;
}

} // namespace

// Starts each test with m1 and m2 cached and no cursor stored, so the first cursor read comes from
// m2, the newest row, and equals t2.
class MessageCheckSyncTest : public MessageRepoTest {
protected:
    void SetUp() override {
        MessageRepoTest::SetUp();
        serveMembers(QJsonArray{mentionableUser("u1", "Aye", "aye.png", t1)});
        // The conversation painted once: m1 and m2 in the cache.
        h.backend.onJson("GET", "/message/list", 200,
                         listReply({messageRow("m2", "2024-05-01T08:02:00Z", t2),
                                    messageRow("m1", "2024-05-01T08:01:00Z", t1)}));
        const auto first = await(
            repo->getMessageList(slug, 1, 30, std::nullopt, std::nullopt, std::nullopt, false, {}));
        ASSERT_TRUE(first.isSuccess());
        // The page is returned without waiting for its cache write, so the rows must be awaited
        // before a test reads a cursor from them.
        ASSERT_TRUE(waitForCachedCount(2));
    }

    // Serves sync pages by the "since" asked for.
    void serveSyncPages(QHash<QString, QJsonObject> pages) {
        // The pages are captured by value because the handler runs long after this function has
        // returned.
        h.backend.on("GET", "/message/sync", [pages](const FakeHttpRequest& request) {
            // Full decoding turns percent-encoded characters of the time back into plain ones, so
            // it can match the map's keys.
            const QString since = request.query.queryItemValue("since", QUrl::FullyDecoded);
            if (!pages.contains(since)) {
                // A time that no page was given for fails the sync, so a pass that asks from the
                // wrong cursor ends with an error instead of an empty page.
                return FakeHttpReply::json(422, QJsonObject{{"message", "unknown since " + since}});
            }
            return FakeHttpReply::json(200, pages.value(since));
        });
    }
};

TEST_F(MessageCheckSyncTest, ACheckThatSaysSyncPullsPagesUntilTheCursorIsCurrentThenStops) {
    h.backend.onJson("GET", "/message/check", 200, messageRepoFixture("check_need_to_sync.json"));
    // The chain is t2 to m3 with more to come and next cursor t3, then t3 to m4 with nothing more
    // and next cursor t4: two pages, and t4 is stored.
    serveSyncPages(
        {{t2, syncReply({messageRow("m3", "2024-05-01T08:03:00Z", t3)}, true, t3, "m3")},
         {t3, syncReply({messageRow("m4", "2024-05-01T08:04:00Z", t4)}, false, t4, "m4")}});

    const ChatSyncPass pass = await(runChatSync(*repo, slug));

    ASSERT_FALSE(pass.error) << pass.error->toStdString();
    EXPECT_TRUE(pass.changed);
    EXPECT_EQ(pass.pages, 2);
    EXPECT_EQ(cachedIds(), (QStringList{"m4", "m3", "m2", "m1"}));
    EXPECT_EQ(await(repo->getCachedMessageCursor(slug)), (MessageCursor{t4, QStringLiteral("m4")}));
    const auto syncs = h.backend.requestsTo("/message/sync");
    ASSERT_EQ(syncs.size(), 2);
    // The second request must carry the id as well as the time that the first page handed out.
    EXPECT_EQ(syncs[1].query.queryItemValue("since_id"), QStringLiteral("m3"));
    // The message check went by HTTP because no client event could go out.
    EXPECT_EQ(h.backend.requestsTo("/message/check")
                  .first()
                  .query.queryItemValue("since", QUrl::FullyDecoded),
              QString::fromLatin1(t2));

    // Now current: the next check says nothing changed and no page is fetched.
    h.backend.onJson("GET", "/message/check", 200, messageRepoFixture("check_current.json"));
    const ChatSyncPass again = await(runChatSync(*repo, slug));
    EXPECT_FALSE(again.error);
    EXPECT_FALSE(again.changed);
    // The requests were not cleared, so the two from the first pass are still counted and an
    // unchanged total means no new one.
    EXPECT_EQ(h.backend.requestsTo("/message/sync").size(), 2);
}

TEST_F(MessageCheckSyncTest, ASyncPageThatSaysResetReplacesTheCacheWithTheNewestPage) {
    h.backend.onJson("GET", "/message/check", 200, messageRepoFixture("check_need_to_sync.json"));
    serveSyncPages({{t2, syncReply({}, false, QJsonValue(), QJsonValue(), true)}});
    h.backend.onJson("GET", "/message/list", 200,
                     listReply({messageRow("m9", "2024-05-02T08:00:00Z", "2024-05-02T08:00:00Z")}));

    const ChatSyncPass pass = await(runChatSync(*repo, slug));

    ASSERT_FALSE(pass.error);
    EXPECT_TRUE(pass.reset);
    EXPECT_EQ(cachedIds(), QStringList{"m9"});
    // The cursor now comes from the newest cached row, not from the old stored one.
    const auto cursor = await(repo->getCachedMessageCursor(slug));
    ASSERT_TRUE(cursor);
    // Compared as text: this is m9's update time just as the server wrote it, without
    // milliseconds.
    EXPECT_EQ(cursor->updatedSince, QStringLiteral("2024-05-02T08:00:00Z"));
}

TEST_F(MessageCheckSyncTest, AnInterruptedSyncResumesFromTheStoredCursor) {
    h.backend.onJson("GET", "/message/check", 200, messageRepoFixture("check_need_to_sync.json"));
    // The second page fails: the pass stops with the first page's cursor stored.
    serveSyncPages(
        {{t2, syncReply({messageRow("m3", "2024-05-01T08:03:00Z", t3)}, true, t3, "m3")}});
    // The page for t2 arrives and moves the cursor to t3, which has no page here and gets a 422.
    // One page is counted and t3 with m3 stays stored.
    const ChatSyncPass broken = await(runChatSync(*repo, slug));
    ASSERT_TRUE(broken.error);
    EXPECT_EQ(broken.pages, 1);
    EXPECT_EQ(await(repo->getCachedMessageCursor(slug)), (MessageCursor{t3, QStringLiteral("m3")}));

    h.backend.clearRequests();
    // Only t3 is served now, so a pass that started over from t2 would fail.
    serveSyncPages(
        {{t3, syncReply({messageRow("m4", "2024-05-01T08:04:00Z", t4)}, false, t4, "m4")}});
    const ChatSyncPass resumed = await(runChatSync(*repo, slug));

    ASSERT_FALSE(resumed.error) << resumed.error->toStdString();
    EXPECT_EQ(resumed.pages, 1);
    const auto syncs = h.backend.requestsTo("/message/sync");
    ASSERT_EQ(syncs.size(), 1);
    EXPECT_EQ(syncs[0].query.queryItemValue("since", QUrl::FullyDecoded), QString::fromLatin1(t3));
    EXPECT_EQ(syncs[0].query.queryItemValue("since_id"), QStringLiteral("m3"));
    EXPECT_EQ(cachedIds(), (QStringList{"m4", "m3", "m2", "m1"}));
}

TEST_F(MessageCheckSyncTest, ACheckEventNeedsAUserIdAndASocket) {
    // There is no socket in this call either, yet the user error comes back: the user id is tested
    // first.
    const Result<bool> noUser = await(repo->sendMessageCheck(QString(t2), slug, QString()));
    EXPECT_EQ(noUser.error(), QString::fromUtf8(MessageRepositoryImpl::checkNoUser));
    const Result<bool> noSocket = await(repo->sendMessageCheck(QString(t2), slug, QString("me")));
    EXPECT_EQ(noSocket.error(), QString::fromUtf8(MessageRepositoryImpl::checkNotSent));
}

TEST_F(MessageCheckSyncTest, ASyncPageThatTimesOutMakesTheNextPageOfThatConversationSmaller) {
    // Never answers, so the receive time-out is the only thing that can end an attempt.
    h.backend.onDeferred("GET", "/message/sync", [](const FakeHttpRequest&, FakeHttpResponder*) {});
    TaskResult<Result<MessageSyncResponseModel>> timedOut(
        repo->syncMessages(30, std::nullopt, slug, QString(t2)));
    // The client repeats a timed-out GET three times before giving up.
    for (int attempt = 0; attempt < 4; ++attempt) {
        ASSERT_TRUE(
            spinUntil([&] { return h.backend.requestsTo("/message/sync").size() == attempt + 1; }));
        // The clock may move only once the time-out is armed. Advancing earlier would pass the
        // time with no timer to fire, and the attempt would then wait on.
        ASSERT_TRUE(
            waitForOnlyTimerDueIn(h.time, MessageRemoteDataSourceImpl::pageReceiveTimeoutMs));
        h.time.advance(MessageRemoteDataSourceImpl::pageReceiveTimeoutMs);
        // Four attempts have three pauses between them. After the fourth time-out no delay is
        // drawn, and the call fails.
        if (attempt < 3) {
            ASSERT_TRUE(spinUntil([&] { return h.draws.size() == std::size_t(attempt) + 1; }));
            // The recorded draw is the pause the client chose, so advancing by exactly that much
            // starts the next attempt.
            h.time.advance(h.draws.back());
        }
    }
    ASSERT_TRUE(spinUntil([&] { return timedOut.isDone(); }));
    ASSERT_TRUE(timedOut.get().isFailure());

    h.backend.onJson("GET", "/message/sync", 200, syncReply({}, false, t2, "m2"));
    const auto next = await(repo->syncMessages(100, std::nullopt, slug, QString(t2)));
    ASSERT_TRUE(next.isSuccess());
    const auto syncs = h.backend.requestsTo("/message/sync");
    // The caller's limit is not used: the first asked for the full page, the next for half.
    EXPECT_EQ(syncs.first().query.queryItemValue("limit"), QStringLiteral("100"));
    EXPECT_EQ(syncs.last().query.queryItemValue("limit"), QStringLiteral("50"));

    // Another conversation keeps the full page.
    h.backend.clearRequests();
    await(repo->syncMessages(100, std::nullopt, "chat-2", QString(t2)));
    EXPECT_EQ(h.backend.requestsTo("/message/sync").first().query.queryItemValue("limit"),
              QStringLiteral("100"));
}
