/*
 * Exercises how an open conversation finds out that its cache is behind, and what it does next.
 * With a connected socket a load asks by whisper and falls back to an HTTP check when no reply
 * comes in time; without one it checks over HTTP at once. A reply that reports news leads to a
 * drain of sync pages, and a reset or a drain that runs too long leads to the newest list page
 * instead. Each case seeds the cache, sets the fake routes, opens the conversation and then moves
 * the clock by hand, so routes and holds must be in place before the step that uses them.
 */
#include "chat_state_fixture.h"

#include "features/conversation/domain/repositories/message_repository.h"

namespace {

constexpr char kChat[] = "chat";

// A sync route whose pages all say there is more, each with a cursor one minute on.
void serveEndlessDelta(FakeBackend& backend, int* served) {
    // The counter goes up before the page is built, so the first page carries d1 at minute 101,
    // later than the seeded rows. It is captured by pointer and must outlive the requests to this
    // route.
    backend.on("GET", "/message/sync", [served](const FakeHttpRequest&) {
        const int page = ++*served;
        return FakeHttpReply::json(
            200, chatSyncReply(QJsonArray{chatRow(QStringLiteral("d%1").arg(page), 100 + page)},
                               true, chatTime(100 + page), QStringLiteral("d%1").arg(page)));
    });
}

} // namespace

TEST_F(ChatStateTest, TwoQuickChecksSendOneWhisperAndOneSilentRefreshFollowsTheReply) {
    connectSocket();
    seedCache(kChat, rowRange(1, 5));
    MessageNotifier& n = open(kChat);
    ASSERT_TRUE(until([&] { return whispers() == 1 && !n.state().isLoading; }));
    EXPECT_EQ(container->read(pendingMessageCheckSlugProvider).state(), QString(kChat));

    // A second check while the reply is awaited only repaints from the cache.
    finish(n.requestMessageCheck());
    // Running the pending events gives an unwanted second whisper the time to go out before the
    // count is read.
    drainEvents();
    EXPECT_EQ(whispers(), 1);
    EXPECT_EQ(requests("/message/check"), 0);

    // Records the silent flag of each loading state seen after the reply. The first entry matters:
    // a refresh that starts loud and turns silent later would fail here.
    std::vector<bool> silentLoads;
    ProviderSubscription watch = container->listen(messageListProvider(kChat), [&] {
        const MessageState& s = container->read(messageListProvider(kChat)).state();
        if (s.isLoading) {
            silentLoads.push_back(s.isSilentRefreshing);
        }
    });
    // The reply reports nothing new, so the load that follows can only come from the check asked
    // for during the wait. That load sends the second whisper.
    postSocketReply(kChat, false, 5);
    ASSERT_TRUE(until([&] { return whispers() == 2; }));
    drainEvents();
    // The wait above ends as soon as the count reaches two; the drain and this repeated check rule
    // out a third whisper.
    EXPECT_EQ(whispers(), 2);
    ASSERT_FALSE(silentLoads.empty());
    EXPECT_TRUE(silentLoads.front());
    // The replies came by socket: no HTTP check at all.
    EXPECT_EQ(requests("/message/check"), 0);
    EXPECT_EQ(n.state().syncStatus, MessageSyncStatus::idle);
}

TEST_F(ChatStateTest, AReplyAfterTheHttpFallbackStartedIsDeferredIntoOneRefresh) {
    connectSocket();
    seedCache(kChat, rowRange(1, 5));
    hold("GET", "/message/check");
    MessageNotifier& n = open(kChat);
    ASSERT_TRUE(until([&] { return whispers() == 1 && !n.state().isLoading; }));

    // Ends the wait for the socket reply. The HTTP check is held, so it is still in flight when
    // the late reply arrives below.
    h.advance(MessageNotifier::checkReplyWaitMs);
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    EXPECT_EQ(h.countLog("MessageNotifier: MessageNotifier: no socket reply in 5s — HTTP fallback"),
              1);

    // This reply reports news at minute 9, which would normally start a sync. No sync and no
    // whisper here means that it is parked while the HTTP check runs.
    postSocketReply(kChat, true, 9);
    drainEvents();
    EXPECT_EQ(requests("/message/sync"), 0);
    EXPECT_EQ(whispers(), 1);

    release(0, 200, chatCheckReply(false, 5));
    // The deferred reply became one silent refresh: a new whisper, nothing else.
    ASSERT_TRUE(until([&] { return whispers() == 2; }));
    drainEvents();
    EXPECT_EQ(whispers(), 2);
    EXPECT_EQ(requests("/message/sync"), 0);
}

TEST_F(ChatStateTest, AResetReplyReplacesTheCachedConversationWithTheNewestPage) {
    connectSocket();
    seedCache(kChat, rowRange(1, 5));
    // The new rows share no id with the cached m1 to m5, so a leftover from the old conversation
    // would show in the id lists below.
    h.backend.onJson("GET", "/message/list", 200, chatListReply(rowRange(50, 52), 1, 1));
    MessageNotifier& n = open(kChat);
    ASSERT_TRUE(until([&] { return whispers() == 1 && !n.state().isLoading; }));

    // The reply says there is nothing new, so only its reset flag, the last argument, can cause
    // the list request.
    postSocketReply(kChat, false, 5, true);
    ASSERT_TRUE(until([&] {
        return requests("/message/list") == 1 && !n.state().isLoading &&
               n.state().messages.size() == 3;
    }));
    EXPECT_EQ(messageIds(n.state().messages), (QStringList{"m50", "m51", "m52"}));
    // The cache is written apart from the visible state, so it needs a wait of its own.
    ASSERT_TRUE(until([&] { return cachedIds(kChat).size() == 3; }));
    EXPECT_EQ(cachedIds(kChat), (QStringList{"m50", "m51", "m52"}));
    // The cursor at minute 5 belonged to the rows that were thrown away. The check is only that it
    // is no longer that one, not which value replaced it.
    EXPECT_FALSE(awaitCall(repository()->getCachedMessageCursor(kChat)) ==
                 (MessageCursor{chatTime(5), {}}));
}

TEST_F(ChatStateTest, DrainsStopAtTwentyPagesResumeAfterASecondAndThenTakeTheNewestPage) {
    // No socket is connected here, so the check goes over HTTP without a wait for a whisper reply.
    seedCache(kChat, rowRange(1, 5));
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 5));
    MessageNotifier& n = open(kChat);
    ASSERT_TRUE(until([&] { return !n.state().isLoading && n.state().messages.size() == 5; }));

    int served = 0;
    serveEndlessDelta(h.backend, &served);
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(true, 200));
    h.backend.onJson("GET", "/message/list", 200, chatListReply(rowRange(300, 302), 1, 1));
    // A silent refresh is not an opening load, so it drains up to the cap.
    finish(n.loadMessages({}, true, true));
    ASSERT_TRUE(
        until([&] { return served == 20 && n.state().syncStatus == MessageSyncStatus::idle; }));
    drainEvents();
    EXPECT_EQ(served, 20);
    EXPECT_EQ(requests("/message/list"), 0);
    // The five cached rows and one row from each of the 20 pages: the rows fetched before the cap
    // are kept.
    EXPECT_EQ(n.state().messages.size(), 25);
    EXPECT_EQ(
        h.countLog("MessageNotifier: message delta: page cap reached — resuming on the next gate"),
        1);

    // One millisecond short of the pause nothing may be fetched; the next single millisecond
    // starts the second pass.
    h.advance(MessageNotifier::drainContinuationMs - 1);
    drainEvents();
    EXPECT_EQ(served, 20);
    h.advance(1);
    // The second capped pass replaces the cache with the newest page.
    ASSERT_TRUE(until([&] { return requests("/message/list") == 1 && !n.state().isLoading; }));
    // Another 20 pages on top of the first 20: the second pass gets the full cap again before it
    // gives up on deltas.
    EXPECT_EQ(served, 40);
    ASSERT_TRUE(until([&] { return n.state().messages.size() == 3; }));
    EXPECT_EQ(messageIds(n.state().messages), (QStringList{"m300", "m301", "m302"}));
    ASSERT_TRUE(until([&] { return cachedIds(kChat).size() == 3; }));
}

// Uses the same endless route as the capped drain, but here the load is the opening one, so it
// gives up after two pages and takes the list.
TEST_F(ChatStateTest, TheOpeningLoadTakesTheNewestPageAfterTwoDeltaPages) {
    seedCache(kChat, rowRange(1, 5));
    int served = 0;
    serveEndlessDelta(h.backend, &served);
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(true, 200));
    h.backend.onJson("GET", "/message/list", 200, chatListReply(rowRange(300, 302), 1, 1));
    MessageNotifier& n = open(kChat);
    ASSERT_TRUE(until([&] { return requests("/message/list") == 1 && !n.state().isLoading; }));
    EXPECT_EQ(served, 2);
    ASSERT_TRUE(until([&] { return cachedIds(kChat).size() == 3; }));
    EXPECT_EQ(messageIds(n.state().messages), (QStringList{"m300", "m301", "m302"}));
}

TEST_F(ChatStateTest, SyncPagesThatDoNotMoveOnStopTheDrainQuietly) {
    struct Case {
        const char* name;
        QJsonObject page;
        const char* logLine;
    };
    // The second cursor equals the time of the cached m5. Following either page would ask for the
    // same place again without end.
    const Case cases[] = {
        {"has more without a cursor", chatSyncReply(QJsonArray{chatRow("d1", 10)}, true, {}),
         "MessageNotifier: message delta: has_more without a next cursor — stopping"},
        {"a cursor that does not advance",
         chatSyncReply(QJsonArray{chatRow("d1", 10)}, true, chatTime(5)),
         "MessageNotifier: message delta: cursor did not advance — stopping"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A slug for each case keeps the cache and the state of the first case out of the second.
        const QString slug = QStringLiteral("quiet-%1").arg(++index);
        seedCache(slug, QJsonArray{chatRow("m5", 5)});
        h.backend.onJson("GET", "/message/check", 200, chatCheckReply(true, 10));
        h.backend.onJson("GET", "/message/sync", 200, c.page);
        h.backend.clearRequests();
        MessageNotifier& n = open(slug);
        // The cached m5 and the d1 of the page: a page that stops the drain still delivers its
        // rows.
        ASSERT_TRUE(until([&] { return !n.state().isLoading && n.state().messages.size() == 2; }));
        drainEvents();
        EXPECT_EQ(requests("/message/sync"), 1);
        EXPECT_EQ(requests("/message/list"), 0);
        EXPECT_EQ(h.countLog(c.logLine), 1);
        EXPECT_EQ(n.state().syncStatus, MessageSyncStatus::idle);
        EXPECT_FALSE(n.state().deltaSyncFailed);
        EXPECT_FALSE(n.state().error);
    }
}

// Four automatic retries, each after a longer random wait (attempt n waits between half and
// all of 500 ms * 2^n), then "failed" until the user taps to retry.
TEST_F(ChatStateTest, AFailingCatchUpRetriesFourTimesWithGrowingDelaysThenWaitsForTheUser) {
    seedCache(kChat, rowRange(1, 5));
    h.backend.onJson("GET", "/message/check", 500, QJsonObject{{"message", "down"}});
    MessageNotifier& n = open(kChat);
    ASSERT_TRUE(until([&] { return n.state().syncStatus == MessageSyncStatus::failed; }));
    EXPECT_TRUE(n.state().deltaSyncFailed);
    EXPECT_TRUE(n.state().error);
    EXPECT_FALSE(n.state().isLoading);
    ASSERT_EQ(requests("/message/check"), 1);
    // The next retry is armed once a failure has come back.
    const auto failuresHandled = [&](int count) {
        // Counts failures that were handled, not requests sent. A request is counted before its
        // answer is processed, and moving the clock then would pass the moment before the retry
        // timer exists.
        return until([&] {
            return h.logLines("ExceptionHandler: uri: ").filter("/message/check,").size() == count;
        });
    };
    ASSERT_TRUE(failuresHandled(1));

    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE(attempt);
        // The full waits are 500, 1000, 2000 and 4000 ms, so the 8000 limit is not reached in this
        // loop.
        const std::int64_t full = std::min<std::int64_t>(500LL << attempt, 8000);
        // For the first attempt this moves to 249 ms, just before the earliest retry at 250; the
        // 251 ms below complete the 500 by which it must have run.
        h.advance(full / 2 - 1);
        drainEvents();
        EXPECT_EQ(requests("/message/check"), attempt + 1);
        h.advance(full / 2 + 1);
        ASSERT_TRUE(failuresHandled(attempt + 2));
        EXPECT_EQ(n.state().syncStatus, MessageSyncStatus::failed);
    }
    h.advance(60000);
    drainEvents();
    // The opening check and four retries make five. The extra minute would have brought out a
    // further automatic retry.
    EXPECT_EQ(requests("/message/check"), 5);
    EXPECT_EQ(n.state().syncStatus, MessageSyncStatus::failed);

    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 5));
    // A QCoro task runs at once up to its first suspension, so the change to syncing is visible
    // before any event is processed.
    QCoro::Task<void> tapping = n.retryMessageSync();
    Q_UNUSED(tapping);
    EXPECT_EQ(n.state().syncStatus, MessageSyncStatus::syncing);
    ASSERT_TRUE(until(
        [&] { return n.state().syncStatus == MessageSyncStatus::idle && !n.state().isLoading; }));
    EXPECT_FALSE(n.state().deltaSyncFailed);
    EXPECT_FALSE(n.state().error);
    EXPECT_EQ(requests("/message/check"), 6);
}

TEST_F(ChatStateTest, ACheckReplyForAnotherConversationNeverReachesThisOne) {
    connectSocket();
    seedCache(kChat, rowRange(1, 5));
    MessageNotifier& n = open(kChat);
    ASSERT_TRUE(until([&] { return whispers() == 1 && !n.state().isLoading; }));

    // The reply for the other slug reports news at minute 90; if it were taken for this
    // conversation, a sync request would follow.
    postSocketReply("other", true, 90);
    drainEvents();
    EXPECT_EQ(requests("/message/sync"), 0);
    // Still waiting for its own reply: the fallback runs after 5 s.
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 5));
    h.advance(MessageNotifier::checkReplyWaitMs);
    ASSERT_TRUE(until([&] { return requests("/message/check") == 1; }));
}
