/*
 * Checks what a conversation shows while it loads and how its list grows, shrinks and reloads.
 * Opening paints cached rows and failed sends first and then asks the server whether there is
 * more; without a cache it goes straight to the newest page. Older rows are looked up in the cache
 * before the server is asked for a page. The tests hold a request to freeze a load halfway, look
 * at the state, then release it by its index. Request counts matter as much as rows, so several
 * tests clear them once the setup is done.
 */
#include "chat_state_fixture.h"

#include "features/conversation/domain/repositories/message_repository.h"

namespace {

constexpr char kSlug[] = "chat";

} // namespace

// The opening paints from the cache before any server reply: the newest 200 of 300 rows,
// oldest first, with the outbox's failed sends among them in time order.
TEST_F(ChatStateTest, OpeningPaintsTheNewestCachedRowsAndFailedSendsBeforeTheServerAnswers) {
    seedCache(kSlug, rowRange(1, 300));
    // The later message is stored first, so the order temp_a, temp_b checked below comes from
    // their times and not from the order of storing.
    seedOutbox(kSlug, "temp_b", "second try", 150);
    seedOutbox(kSlug, "temp_a", "first try", 120);
    // Held before opening, so the load cannot finish and the state below shows only what the cache
    // and the outbox supplied.
    hold("GET", "/message/check");

    MessageNotifier& n = open(kSlug);
    // The newest 200 cached rows, m101 to m300, and the two failed sends, which do not count
    // against the 200.
    ASSERT_TRUE(until([&] { return n.state().messages.size() == 202; }));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));

    const MessageState& s = n.state();
    EXPECT_TRUE(s.isLoading);
    EXPECT_EQ(s.messages.first().id, "m101");
    EXPECT_EQ(s.messages.last().id, "m300");
    EXPECT_TRUE(std::is_sorted(
        s.messages.cbegin(), s.messages.cend(),
        [](const ChatMessage& a, const ChatMessage& b) { return a.createdAt < b.createdAt; }));
    QList<ChatMessage> failed;
    for (const ChatMessage& m : s.messages) {
        if (m.id.startsWith("temp_")) {
            failed.append(m);
        }
    }
    ASSERT_EQ(messageIds(failed), (QStringList{"temp_a", "temp_b"}));
    for (const ChatMessage& m : failed) {
        EXPECT_EQ(m.status, MessageStatus::failed);
        EXPECT_TRUE(m.isMe);
    }
    // Nothing came from the server yet: the only request out is the held check.
    EXPECT_EQ(requests("/message/list"), 0);
    EXPECT_EQ(requests("/message/sync"), 0);
    EXPECT_EQ(h.countLog("MessageNotifier: Painted 200 cached messages for chat"), 1);
    EXPECT_EQ(h.countLog("MessageNotifier: Restored 2 failed sends for chat"), 1);

    // The check reports nothing newer than minute 300, the newest cached row, so the load ends
    // with the same 202 rows.
    release(0, 200, chatCheckReply(false, 300));
    ASSERT_TRUE(until([&] { return !n.state().isLoading; }));
    EXPECT_EQ(n.state().syncStatus, MessageSyncStatus::idle);
    EXPECT_EQ(n.state().messages.size(), 202);
}

TEST_F(ChatStateTest, AConversationWithoutCacheLoadsTheNewestPageWithoutACheck) {
    // The server lists the newest row first, while the state must hold the oldest first. This is
    // page 1 of 3.
    h.backend.onJson(
        "GET", "/message/list", 200,
        chatListReply(QJsonArray{chatRow("m2", 2), chatRow("m1", 1, true)}, 1, 3,
                      QJsonObject{{"message_id", "m1"}, {"message_created_at", chatTime(1)}}));
    MessageNotifier& n = open(kSlug);
    ASSERT_TRUE(until([&] { return !n.state().isLoading && n.state().messages.size() == 2; }));

    EXPECT_EQ(requests("/message/check"), 0);
    EXPECT_EQ(messageIds(n.state().messages), (QStringList{"m1", "m2"}));
    // The value is the next page to ask for, not the last one loaded: after page 1 it is 2.
    EXPECT_EQ(n.state().currentPage, 2);
    EXPECT_TRUE(n.state().hasMore);
    ASSERT_TRUE(n.state().lastSeen);
    EXPECT_EQ(n.state().lastSeen->messageId, "m1");
    // The last seen position is m1, so only m2 comes after it.
    EXPECT_EQ(n.state().unseenCountFor("u1"), 1);
    // The newest page went to the cache.
    EXPECT_TRUE(until([&] { return cachedIds(kSlug) == QStringList{"m1", "m2"}; }));
}

// While a load runs, refreshes fold into one more load that takes the last silent flag;
// a plain load asked for meanwhile is dropped.
TEST_F(ChatStateTest, RefreshesDuringALoadMakeOneMoreLoadWithTheLastSilentFlag) {
    seedCache(kSlug, rowRange(1, 5));
    hold("GET", "/message/check");
    MessageNotifier& n = open(kSlug);
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    ASSERT_TRUE(n.state().isLoading);

    // The flags alternate, so the expected result, silent, is the last one asked for. Taking the
    // first flag would give a loud load.
    for (bool silent : {false, true, false, true}) {
        QCoro::Task<void> asking = n.loadMessages({}, true, silent);
        Q_UNUSED(asking);
    }
    QCoro::Task<void> plain = n.loadMessages();
    Q_UNUSED(plain);
    drainEvents();
    // None of the five calls may send a request of its own while the first check is open.
    EXPECT_EQ(heldCount(), 1);

    // The listener starts while the first load is still running and may record states of that load
    // too. That is why the last entry is checked below, not the first.
    std::vector<bool> silentWhileLoading;
    ProviderSubscription watch = container->listen(messageListProvider(kSlug), [&] {
        const MessageState& s = container->read(messageListProvider(kSlug)).state();
        if (s.isLoading) {
            silentWhileLoading.push_back(s.isSilentRefreshing);
        }
    });
    // Ending the first load lets the folded refresh start; its check becomes the second held
    // request, with index 1.
    release(0, 200, chatCheckReply(false, 5));
    ASSERT_TRUE(until([&] { return heldCount() == 2; }));
    release(1, 200, chatCheckReply(false, 5));
    ASSERT_TRUE(until([&] { return !n.state().isLoading; }));
    drainEvents();

    // Four refreshes gave one more check, and the plain load gave none, even after everything has
    // settled.
    EXPECT_EQ(heldCount(), 2);
    ASSERT_FALSE(silentWhileLoading.empty());
    EXPECT_TRUE(silentWhileLoading.back());
    // The flag has to be cleared with the end of the load, or a later state would still count as a
    // silent refresh.
    EXPECT_FALSE(n.state().isSilentRefreshing);
}

TEST_F(ChatStateTest, OlderPagesComeFromTheCacheFirstThenTheServer) {
    struct Case {
        const char* name;
        int cachedFirst;  // rows m<cachedFirst>..m40 are cached
        int loaded;       // rows in the list after trimming
        int expectedPage; // page asked of the server, 0 for none
        bool hasMoreAfter;
    };
    // 30 loaded and nothing older cached: page 3; 14 loaded: no server call, no more.
    const Case cases[] = {
        {"30 loaded, nothing older cached", 11, 30, 3, true},
        {"14 loaded, nothing older cached", 27, 14, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loaded count differs between the cases, so it is enough to give each its own
        // conversation.
        const QString slug = QStringLiteral("older-%1").arg(c.loaded);
        seedCache(slug, rowRange(c.cachedFirst, 40));
        h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 40));
        h.backend.onJson("GET", "/message/list", 200,
                         chatListReply(rowRange(1, 10), c.expectedPage, 4));
        h.backend.clearRequests();
        MessageNotifier& n = open(slug);
        ASSERT_TRUE(until([&] { return !n.state().isLoading && !n.state().messages.isEmpty(); }));
        ASSERT_EQ(n.state().messages.size(), c.loaded);

        finish(n.loadMoreMessages());
        ASSERT_TRUE(until([&] { return !n.state().isLoading; }));
        // The numbers fit server pages of 15 rows. Thirty loaded rows are two full pages, so page
        // 3 is next; 14 rows do not fill the first page, so there can be nothing older and no
        // request is made.
        if (c.expectedPage == 0) {
            EXPECT_EQ(requests("/message/list"), 0);
            EXPECT_FALSE(n.state().hasMore);
        } else {
            ASSERT_EQ(requests("/message/list"), 1);
            EXPECT_EQ(h.backend.requestsTo("/message/list").first().query.queryItemValue("page"),
                      QString::number(c.expectedPage));
            // The reply holds m1 to m10, which end right before the oldest loaded row m11, so all
            // ten are new.
            EXPECT_EQ(n.state().messages.size(), c.loaded + 10);
            EXPECT_EQ(n.state().currentPage, c.expectedPage + 1);
        }
    }
}

TEST_F(ChatStateTest, OlderRowsServedFromTheCacheNeedNoServerCall) {
    // Opening loads the newest 200 of these rows, m31 to m230, which leaves m1 to m30 in the cache
    // for paging.
    seedCache(kSlug, rowRange(1, 230));
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 230));
    MessageNotifier& n = open(kSlug);
    ASSERT_TRUE(until([&] { return !n.state().isLoading && n.state().messages.size() == 200; }));
    h.backend.clearRequests();

    // Fifteen rows at or before the oldest loaded one: that one and 14 older.
    finish(n.loadMoreMessages(true));
    // The lookup returns m17 to m31. The oldest loaded row m31 is among them and is not added
    // twice, so 200 becomes 214.
    EXPECT_EQ(n.state().messages.size(), 214);
    EXPECT_EQ(n.state().messages.first().id, "m17");
    EXPECT_EQ(requests("/message/list"), 0);
    EXPECT_EQ(h.countLog("MessageNotifier: Served 14 older messages from cache"), 1);
}

TEST_F(ChatStateTest, AFailedOlderPagePausesScrollPagingUntilResumed) {
    // All 30 cached rows are loaded on opening, so the next older page has to come from the
    // failing server route.
    seedCache(kSlug, rowRange(11, 40));
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 40));
    h.backend.onJson("GET", "/message/list", 500, QJsonObject{{"message", "down"}});
    MessageNotifier& n = open(kSlug);
    ASSERT_TRUE(until([&] { return !n.state().isLoading && n.state().messages.size() == 30; }));
    h.backend.clearRequests();

    // The argument marks a call from the scroll edge, the kind that a failure pauses.
    finish(n.loadMoreMessages(true));
    ASSERT_EQ(requests("/message/list"), 1);
    EXPECT_TRUE(n.state().error);
    EXPECT_FALSE(n.state().isLoading);

    // Scroll-edge paging is paused; a direct call (as ensureMessageLoaded makes) runs.
    finish(n.loadMoreMessages(true));
    EXPECT_EQ(requests("/message/list"), 1);
    finish(n.loadMoreMessages());
    // The direct call reached the server despite the pause and failed as well; the scroll call
    // after it runs because paging was resumed.
    EXPECT_EQ(requests("/message/list"), 2);
    n.resumeOlderPaging();
    finish(n.loadMoreMessages(true));
    EXPECT_EQ(requests("/message/list"), 3);
}

TEST_F(ChatStateTest, TrimAndReloadAfterCacheClearKeepWhatTheyMust) {
    seedCache(kSlug, rowRange(1, 51));
    seedOutbox(kSlug, "temp_x", "unsent", 60);
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 51));
    MessageNotifier& n = open(kSlug);
    ASSERT_TRUE(until([&] { return !n.state().isLoading && n.state().messages.size() == 52; }));

    n.trimToRecent();
    // From 52 rows the two oldest go. The unsent message counts towards the 50, so m3 to m51 and
    // temp_x remain.
    EXPECT_EQ(n.state().messages.size(), 50);
    EXPECT_EQ(n.state().messages.first().id, "m3");
    EXPECT_EQ(n.state().currentPage, 1);
    // The copy shares its buffer with the state. An equal data pointer after the second trim
    // proves that a list already short enough is neither rebuilt nor detached.
    const MessageList before = n.state().messages;
    n.trimToRecent();
    EXPECT_EQ(n.state().messages.constData(), before.constData());

    // The cache is gone: only the unsent message stays while everything else reloads.
    finish(repository()->clearCachedConversation(kSlug));
    // The sync cursor goes together with the rows: it describes a cache that no longer exists.
    finish(repository()->clearMessageSyncCursor(kSlug));
    hold("GET", "/message/list");
    // The task runs up to its first suspension right here, so the next line sees the emptied list
    // before the list request has been answered.
    QCoro::Task<void> reloading = n.reloadAfterCacheClear();
    Q_UNUSED(reloading);
    EXPECT_EQ(messageIds(n.state().messages), (QStringList{"temp_x"}));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    release(0, 200, chatListReply(rowRange(70, 72), 1, 1));
    ASSERT_TRUE(until([&] { return !n.state().isLoading; }));
    // The unsent message is from minute 60 and therefore sorts before the rows of minutes 70 to
    // 72.
    EXPECT_EQ(messageIds(n.state().messages), (QStringList{"temp_x", "m70", "m71", "m72"}));
}

TEST_F(ChatStateTest, EnsureMessageLoadedPagesUntilFoundOrNothingMoreComes) {
    // These are 231 rows, of which opening loads m51 to m250.
    seedCache(kSlug, rowRange(20, 250));
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 250));
    MessageNotifier& n = open(kSlug);
    ASSERT_TRUE(until([&] { return !n.state().isLoading && n.state().messages.size() == 200; }));

    EXPECT_TRUE(awaitCall(n.ensureMessageLoaded("m200")));
    // Each step adds 14 older rows from the cache: the oldest goes from m51 to m37 and then to
    // m23. The hunt stops there because m25 is now loaded, and m22 stays out.
    EXPECT_TRUE(awaitCall(n.ensureMessageLoaded("m25")));
    EXPECT_TRUE(n.state().containsMessage("m23"));
    EXPECT_FALSE(n.state().containsMessage("m22"));
    // Below the cache the server has nothing older: the hunt stops without the message.
    h.backend.onJson("GET", "/message/list", 200, chatListReply(QJsonArray{}, 16, 16));
    // The cache can still give m20 to m22, then the server answers with an empty page. Without a
    // stop on such a page the hunt would not end.
    EXPECT_FALSE(awaitCall(n.ensureMessageLoaded("m3")));
}

// A slow member directory holds the opening for at most 2 s: names come later.
TEST_F(ChatStateTest, TheMemberDirectoryWaitIsCappedAtTwoSeconds) {
    seedCache(kSlug, rowRange(1, 5));
    hold("GET", "/conversation/chat/mentionable-users");
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 5));
    MessageNotifier& n = open(kSlug);
    // The cached rows are visible although the directory request is still open; only the check has
    // to wait for it.
    ASSERT_TRUE(until([&] { return n.state().messages.size() == 5 && heldCount() == 1; }));
    // The 2 s budget is armed once the failed sends have been read back, which a loaded
    // machine can finish after the cache paint: wait for it before moving time.
    ASSERT_TRUE(until([&] {
        return h.time.nextDueInMs() ==
               std::optional<std::int64_t>(MessageNotifier::directoryWaitMs);
    }));
    EXPECT_EQ(requests("/message/check"), 0);

    // The last millisecond of the budget decides: the check must not go out before it, and must go
    // out once it has passed.
    h.advance(MessageNotifier::directoryWaitMs - 1);
    drainEvents();
    EXPECT_EQ(requests("/message/check"), 0);
    h.advance(1);
    ASSERT_TRUE(until([&] { return !n.state().isLoading; }));
    EXPECT_EQ(requests("/message/check"), 1);
    EXPECT_EQ(h.countLog("MessageNotifier: member directory warm-up over budget for chat — names "
                         "resolve on the next repaint"),
              1);
    // The directory answers only after the load has ended, so the load cannot have depended on
    // this reply.
    release(0, 200, QJsonObject{{"data", QJsonArray()}});
}
