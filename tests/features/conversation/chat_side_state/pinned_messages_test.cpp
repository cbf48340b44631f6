/*
 * Runs the pinned-message list of one conversation against the fake backend: cached pages, paging,
 * pin and unpin, the sync check over socket or HTTP, and channel events. A test registers its
 * replies, and seeds the cache if it wants one, before its first pins() call, because that call
 * brings the notifier up and its first load may start at once. From then on it waits with until()
 * under virtual time and judges the result by the notifier's state and by the requests the backend
 * recorded.
 */
#include "chat_state_fixture.h"

#include "core/socket/families/socket_family_signals.h"
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"
#include "features/conversation/presentation/providers/pinned_messages_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include <QUrlQuery>

namespace {

const QString kPinSlug = QStringLiteral("pins-chat");

// Both ends are included and the number serves as id and minute alike: pinnedRows(31, 45) gives
// the 15 rows p31 to p45, each a minute after the one before. The array is empty when first is
// greater than last.
QJsonArray pinnedRows(int first, int last) {
    QJsonArray rows;
    for (int i = first; i <= last; ++i) {
        rows.append(chatRow(QStringLiteral("p%1").arg(i), i));
    }
    return rows;
}

// The meta values are taken as given and not worked out from the rows, so a test can let the
// server count more than it sends, such as one row with a total of 3.
QJsonObject pinnedPage(const QJsonArray& rows, int page, int lastPage, int total) {
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", page},
                                            {"last_page", lastPage},
                                            {"per_page", 30},
                                            {"total", total}}}};
}

class PinnedMessagesTest : public ChatStateTest {
protected:
    // Call it before the first pins(), so that the notifier finds the rows when it starts. The
    // total is stored apart from the rows: 30 rows with a total of 45 make a cache that knows of a
    // further page.
    void seedPinnedCache(const QJsonArray& rows, qint64 total, const QString& cursor) {
        auto local = container->read(pinnedMessagesLocalDataSourceProvider);
        QList<ChatMessageModel> models;
        for (const QJsonValue& row : rows) {
            models.append(ChatMessageModel::fromJson(row.toObject()));
        }
        finish(local->savePage(local->generation(), models, kPinSlug, total));
        finish(local->saveCursor(cursor, kPinSlug));
    }

    // The first call subscribes to the provider and keeps the subscription in watch_, so the
    // provider has a listener for the rest of the test and later calls go on with the same
    // notifier and its state.
    PinnedMessagesNotifier& pins() {
        if (!watch_) {
            watch_.emplace(container->listen(pinnedMessagesProvider(kPinSlug), [] {}));
        }
        return container->read(pinnedMessagesProvider(kPinSlug));
    }

    // Both flags have to be down at the same moment. Tests call it after the expected row count is
    // reached, so that the next action does not meet a load still in progress.
    bool settled() {
        return until([&] { return !pins().state().isLoading && !pins().state().isLoadingMore; });
    }

    // Lists the page numbers in the order the requests came, which lets a test check both how many
    // were sent and their sequence. A request without a page parameter would appear as 0. Requests
    // to the /check path are not counted here.
    QList<int> pagesAsked() const {
        QList<int> pages;
        for (const FakeHttpRequest& r :
             h.backend.requestsTo(QStringLiteral("/message/pinned-list"))) {
            pages.append(r.query.queryItemValue(QStringLiteral("page")).toInt());
        }
        return pages;
    }

    // Sets the provider that carries socket check replies directly, with no frame sent over the
    // fake socket. The counter rises with each post, so two replies with the same content still
    // differ as values.
    void postPinnedReply(const QString& slug, bool needToSync) {
        ConversationScopedCheckPost post;
        post.gen = ++gen_;
        post.slug = slug;
        post.result.needToSync = needToSync;
        post.result.latestUpdatedAtRaw = chatTime(1);
        container->read(pinnedMessagesSocketCheckResultProvider).set(post);
    }

    std::optional<ProviderSubscription> watch_;
    std::uint64_t gen_ = 0;

    void TearDown() override {
        // The subscription has to go while the container it came from still exists, hence before
        // the base class tears down.
        watch_.reset();
        ChatStateTest::TearDown();
    }
};

TEST_F(PinnedMessagesTest, ThirtyCachedOfFortyFivePaintAtOnceAndPageTwoLoadsOnDemand) {
    // A full page of 30 with a total of 45 is enough for the cache to be shown as page one. The
    // last page follows from these numbers: 45 rows at 30 a page make 2.
    seedPinnedCache(pinnedRows(1, 30), 45, chatTime(1));
    // No socket: the check goes over HTTP at once and finds nothing new.
    h.backend.onJson("GET", "/message/pinned-list/check", 200, chatCheckReply(false, 1));
    h.backend.onJson("GET", "/message/pinned-list", 200, pinnedPage(pinnedRows(31, 45), 2, 2, 45));

    ASSERT_TRUE(until([&] { return pins().state().messages.size() == 30; }));
    EXPECT_FALSE(pins().state().isLoading);
    EXPECT_EQ(pins().state().meta.lastPage, 2);
    EXPECT_EQ(pins().state().total, 45);
    ASSERT_TRUE(until([&] { return requests("/message/pinned-list/check") == 1; }));
    // An absent request cannot be waited for, so pending events are run first to give an unwanted
    // page request the chance to show up.
    drainEvents();
    EXPECT_TRUE(pagesAsked().isEmpty()); // the cache was trusted
    ASSERT_TRUE(pins().state().canLoadMore());

    finish(pins().loadMore());
    // The cached rows count as page one, so paging goes straight to page 2 and its 15 rows bring
    // the list to 45.
    EXPECT_EQ(pagesAsked(), QList<int>{2});
    EXPECT_EQ(pins().state().messages.size(), 45);
    EXPECT_EQ(pins().state().messages.last().id, QStringLiteral("p45"));
    EXPECT_FALSE(pins().state().canLoadMore());
}

TEST_F(PinnedMessagesTest, ShortCacheIsNotTrustedAndLoadsPageOne) {
    // Three rows are fewer than the stored total of 10, so the cache has a gap and page one is
    // fetched in place of a check. In the silence test below, 3 rows of 3 are complete and are
    // kept.
    seedPinnedCache(pinnedRows(1, 3), 10, chatTime(1));
    h.backend.onJson("GET", "/message/pinned-list", 200, pinnedPage(pinnedRows(1, 10), 1, 1, 10));
    ASSERT_TRUE(until([&] { return pins().state().messages.size() == 10; }));
    EXPECT_EQ(pagesAsked(), QList<int>{1});
    EXPECT_EQ(requests("/message/pinned-list/check"), 0);
}

struct SilenceCase {
    const char* name;
    // nullopt means that no reply is posted at all.
    std::optional<QString> replySlug; // a socket reply posted before the 5 s pass
    // The exact number of HTTP checks expected by the end of the test, not a minimum.
    int httpChecks;
};

class PinnedCheckSilenceTest : public PinnedMessagesTest,
                               public testing::WithParamInterface<SilenceCase> {};

// With the socket up the check goes out as a whisper first, and HTTP is only the fallback. The
// clock is moved to 4000 ms, where a reply may be posted, then to 4999 ms, where no HTTP check may
// exist yet, and then to 5000 ms, where the wait runs out.
TEST_P(PinnedCheckSilenceTest, HttpCheckOnlyAfterFiveSecondsWithoutAReply) {
    connectSocket();
    seedPinnedCache(pinnedRows(1, 3), 3, chatTime(1));
    h.backend.onJson("GET", "/message/pinned-list/check", 200, chatCheckReply(false, 1));
    pins();
    ASSERT_TRUE(until([&] { return whispers(QStringLiteral("client-pinned-list-check")) == 1; }));
    EXPECT_EQ(pins().state().messages.size(), 3);

    h.advance(4000);
    if (GetParam().replySlug) {
        // The reply says there is nothing to sync, so even the matching one leads to no page
        // request.
        postPinnedReply(*GetParam().replySlug, false);
    }
    h.advance(999);
    drainEvents();
    EXPECT_EQ(requests("/message/pinned-list/check"), 0);
    h.advance(1);
    // Only a case that expects a check can wait for one; the case with 0 relies on the exact count
    // after the last advance.
    if (GetParam().httpChecks > 0) {
        ASSERT_TRUE(until([&] { return requests("/message/pinned-list/check") > 0; }));
    }
    // Long enough for the wait to have come round again, yet short of the HTTP client's
    // 10 s connect time-out: a check whose reply the client has not read yet would
    // otherwise time out and go out again.
    h.advance(9000);
    drainEvents();
    EXPECT_EQ(requests("/message/pinned-list/check"), GetParam().httpChecks);
    EXPECT_TRUE(pagesAsked().isEmpty());
}

// A reply for another slug must not end the wait, so it gives the same count as silence. The name
// becomes part of the test's name, so it has to be unique and made of characters GoogleTest
// accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, PinnedCheckSilenceTest,
    testing::Values(SilenceCase{"NoReply", std::nullopt, 1},
                    SilenceCase{"ReplyForAnotherConversation", QStringLiteral("other-chat"), 1},
                    SilenceCase{"ReplyForThisConversation", kPinSlug, 0}),
    [](const testing::TestParamInfo<SilenceCase>& info) { return info.param.name; });

TEST_F(PinnedMessagesTest, RemovalBeforeTheNextPageFetchesTheCurrentPageAgainWithoutDuplicates) {
    // The server's pages shift by one once p5 is unpinned.
    bool unpinned = false;
    // The handler cuts its page from the full list on every request. Before the unpin page 1 is p1
    // to p30; afterwards it is p1 to p31 without p5, and page 2 holds the 14 rows p32 to p45.
    // Going straight to page 2 would therefore miss p31.
    h.backend.on("GET", "/message/pinned-list", [&](const FakeHttpRequest& r) {
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        QJsonArray all = pinnedRows(1, 45);
        if (unpinned) {
            // Index 4 is p5, as the rows start at p1.
            all.removeAt(4);
        }
        QJsonArray rows;
        for (int i = (page - 1) * 30; i < std::min<int>(page * 30, all.size()); ++i) {
            rows.append(all[i]);
        }
        return FakeHttpReply::json(200, pinnedPage(rows, page, 2, int(all.size())));
    });
    h.backend.on("POST", "/message/p5/unpin", [&](const FakeHttpRequest&) {
        unpinned = true;
        return FakeHttpReply::json(200, QJsonObject{{"data", chatRow("p5", 5)}});
    });
    ASSERT_TRUE(until([&] { return pins().state().messages.size() == 30; }));
    ASSERT_TRUE(settled());

    EXPECT_TRUE(awaitCall(pins().unpin(QStringLiteral("p5"))));
    EXPECT_EQ(pins().state().messages.size(), 29);
    EXPECT_EQ(pins().state().total, 44);

    // The first call asks for page 1 again and gains only p31, taking the list from 29 to 30 rows.
    // The second asks for page 2 and adds 14, which makes 44.
    finish(pins().loadMore());
    finish(pins().loadMore());
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 1, 2}));
    QStringList ids = messageIds(pins().state().messages);
    EXPECT_EQ(ids.size(), 44);
    // The size must stay at 44 after this; a smaller number would mean that the repeated page had
    // added rows twice.
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 44);
    EXPECT_FALSE(ids.contains(QStringLiteral("p5")));
}

TEST_F(PinnedMessagesTest, UnpinningTheLastLoadedWhileTheServerCountsMoreReloads) {
    int served = 0;
    h.backend.on("GET", "/message/pinned-list", [&](const FakeHttpRequest&) {
        ++served;
        // The first reply shows one row but counts 3. Once p1 is unpinned the list is empty while
        // 2 are still counted, and that mismatch is what calls for the second request.
        return FakeHttpReply::json(200, served == 1 ? pinnedPage(pinnedRows(1, 1), 1, 1, 3)
                                                    : pinnedPage(pinnedRows(2, 3), 1, 1, 2));
    });
    h.backend.onJson("POST", "/message/p1/unpin", 200, QJsonObject{{"data", chatRow("p1", 1)}});
    ASSERT_TRUE(until([&] { return pins().state().messages.size() == 1; }));

    EXPECT_TRUE(awaitCall(pins().unpin(QStringLiteral("p1"))));
    ASSERT_TRUE(until([&] { return pins().state().messages.size() == 2; }));
    EXPECT_EQ(served, 2);
    EXPECT_EQ(pins().state().total, 2);
}

TEST_F(PinnedMessagesTest, PinPutsANewMessageFirstAndLeavesAKnownOneAlone) {
    h.backend.onJson("GET", "/message/pinned-list", 200, pinnedPage(pinnedRows(1, 2), 1, 1, 2));
    h.backend.onJson("POST", "/message/p2/pin", 200, QJsonObject{{"data", chatRow("p2", 2)}});
    h.backend.onJson("POST", "/message/p9/pin", 200, QJsonObject{{"data", chatRow("p9", 9)}});
    h.backend.onJson("POST", "/message/p8/pin", 500, QJsonObject{{"message", "No"}});
    ASSERT_TRUE(until([&] { return pins().state().messages.size() == 2; }));
    ASSERT_TRUE(settled());

    // Only the id is filled in, which is enough to recognise a row already in the list. p2 keeps
    // its place and the total stays at 2, although the server accepted the pin.
    ChatMessage known;
    known.id = QStringLiteral("p2");
    EXPECT_TRUE(awaitCall(pins().pin(known)));
    EXPECT_EQ(messageIds(pins().state().messages), (QStringList{"p1", "p2"}));
    EXPECT_EQ(pins().state().total, 2);

    ChatMessage fresh;
    fresh.id = QStringLiteral("p9");
    EXPECT_TRUE(awaitCall(pins().pin(fresh)));
    EXPECT_EQ(messageIds(pins().state().messages), (QStringList{"p9", "p1", "p2"}));
    EXPECT_EQ(pins().state().total, 3);

    // A refusal returns false and sets the error, and the total stays at 3.
    ChatMessage refused;
    refused.id = QStringLiteral("p8");
    EXPECT_FALSE(awaitCall(pins().pin(refused)));
    EXPECT_TRUE(pins().state().error.has_value());
    EXPECT_EQ(pins().state().total, 3);
}

TEST_F(PinnedMessagesTest, AFailedFurtherPageBlocksPagingUntilRetried) {
    int served = 0;
    h.backend.on("GET", "/message/pinned-list", [&](const FakeHttpRequest& r) {
        ++served;
        const int page = r.query.queryItemValue(QStringLiteral("page")).toInt();
        // Only the first request for page 2 fails, being the second one served. The retry is the
        // third and gets the row p31.
        if (page == 2 && served == 2) {
            return FakeHttpReply::json(500, QJsonObject{{"message", "down"}});
        }
        return FakeHttpReply::json(200, page == 1 ? pinnedPage(pinnedRows(1, 30), 1, 2, 31)
                                                  : pinnedPage(pinnedRows(31, 31), 2, 2, 31));
    });
    ASSERT_TRUE(until([&] { return pins().state().messages.size() == 30; }));
    ASSERT_TRUE(settled());
    finish(pins().loadMore());
    EXPECT_TRUE(pins().state().loadMoreError.has_value());
    // Page 2 of 2 is still missing, yet the stored error holds paging back; retryLoadMore() is the
    // way past it.
    EXPECT_FALSE(pins().state().canLoadMore());
    EXPECT_EQ(h.countLog(QStringLiteral("PinnedMessagesNotifier: PinnedMessages: page 2 failed: ") +
                         *pins().state().loadMoreError),
              1);
    finish(pins().retryLoadMore());
    EXPECT_EQ(pins().state().messages.size(), 31);
    EXPECT_FALSE(pins().state().loadMoreError.has_value());
}

TEST_F(PinnedMessagesTest, ChannelEventsRemoveRefreshAndReload) {
    connectSocket();
    h.backend.onJson("GET", "/message/pinned-list", 200, pinnedPage(pinnedRows(1, 3), 1, 1, 3));
    // The MessageModified event below carries only an id, so the new text can reach the list only
    // through this single-message reply.
    QJsonObject edited = chatRow("p1", 1);
    edited.insert("message", "Edited p1");
    h.backend.onJson("GET", "/message/p1", 200, QJsonObject{{"data", edited}});
    // The conversation's message list owns the channel; the pinned list only binds to it.
    MessageNotifier& chat = openSettled(kPinSlug, pinnedRows(1, 3));
    QCoro::Task<bool> subscribing = chat.subscribeToChannel(h.service);
    ASSERT_TRUE(awaitCall(std::move(subscribing)));
    ASSERT_TRUE(until([&] { return pins().state().messages.size() == 3; }));
    ASSERT_TRUE(settled());
    const QString channel = QStringLiteral("presence-chat.") + kPinSlug;

    h.backend.pushEvent(channel, "MessageDeleted", QJsonObject{{"message_id", "p2"}});
    ASSERT_TRUE(until([&] { return pins().state().messages.size() == 2; }));
    EXPECT_EQ(messageIds(pins().state().messages), (QStringList{"p1", "p3"}));
    EXPECT_EQ(pins().state().total, 2);

    h.backend.pushEvent(channel, "MessageModified",
                        QJsonObject{{"data", QJsonObject{{"id", "p1"}}}});
    ASSERT_TRUE(until([&] { return pins().state().messages.value(0).content == "Edited p1"; }));

    const int pagesBefore = int(pagesAsked().size());
    // p3 is already listed, so the event shows its effect as one more page request. The canned
    // page still contains p2, and its return to the list, from 2 rows to 3, proves that the reload
    // was applied.
    h.backend.pushEvent(channel, "MessagePinned", QJsonObject{{"message_id", "p3"}});
    ASSERT_TRUE(until([&] { return pagesAsked().size() == pagesBefore + 1; }));
    ASSERT_TRUE(until([&] { return pins().state().messages.size() == 3; }));
}

} // namespace
