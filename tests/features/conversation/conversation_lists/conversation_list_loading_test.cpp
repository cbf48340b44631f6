/*
 * Checks how conversation lists load, refresh and page against a fake backend and a local cache. A
 * list with nothing cached fetches page one from the list endpoint. A cached list is shown at once
 * and then asks the check endpoint whether it is behind, and only if so does it drain the sync
 * endpoint page by page, moving a stored cursor forward. Socket replies can start the same sync
 * without a check request. The tests judge this by the published states, the requests the backend
 * received and what the cache holds.
 */
#include "conversation_lists_fixture.h"
#include "core/socket/check/socket_check_providers.h"
#include "dev_log_capture.h"

#include <QJsonDocument>
#include <QUrlQuery>

namespace {

class ConversationListLoadingTest : public ConversationListsTest {
protected:
    // Every state the list publishes, from now on.
    void record(const ConversationListKey& key = chatKey()) {
        // The subscription is kept in a member, so recording goes on after this call returns.
        // Earlier entries in states stay, which is why a test that records twice clears the list
        // itself.
        subscription_ =
            container->listen(conversationListProvider(key),
                              [this](const ConversationListState& state) { states.append(state); });
    }
    QList<ConversationListState> states;

    // Counts sync requests for one kind of list, told apart by the ai_action filter: "none" for
    // chat and "feed" for report lists. Lists that share a filter are counted together.
    int syncRequests(const QString& aiAction = QStringLiteral("none")) {
        int count = 0;
        for (const FakeHttpRequest& request : h.backend.requestsTo("/conversation/sync")) {
            count +=
                request.query.queryItemValue("ai_action", QUrl::FullyDecoded) == aiAction ? 1 : 0;
        }
        return count;
    }

private:
    ProviderSubscription subscription_;
};

} // namespace

TEST_F(ConversationListLoadingTest, AColdListShowsLoadingThenPageOneWithMoreExactlyAtThirtyRows) {
    struct Case {
        int rows;
        bool hasMore;
    };
    // A page holds 30 rows, and only a full one suggests that more exist: 29 rows end the list, 30
    // do not.
    for (const Case c : {Case{29, false}, Case{30, true}}) {
        SCOPED_TRACE(c.rows);
        // Each case has its own key, so the second starts cold and does not find the first one's
        // cache.
        const ConversationListKey key{QStringLiteral("co%1").arg(c.rows),
                                      ConversationListType::chat};
        h.backend.onJson("GET", "/conversation/list", 200,
                         QJsonObject{{"data", conversationRows(1, c.rows)}});
        states.clear();
        record(key);
        finish(list(key).ensureLoaded());

        // At least two states are needed, the empty one that is loading and the loaded one.
        // Further states in between are allowed.
        ASSERT_GE(states.size(), 2);
        EXPECT_TRUE(states.first().isLoading);
        EXPECT_TRUE(states.first().conversations.isEmpty());
        const ConversationListState& last = list(key).state();
        EXPECT_FALSE(last.isLoading);
        EXPECT_TRUE(last.hasFetched);
        EXPECT_EQ(last.conversations.size(), c.rows);
        EXPECT_EQ(last.conversations.first().id, QStringLiteral("c%1").arg(c.rows))
            << "newest first";
        EXPECT_EQ(last.hasMore, c.hasMore);
        EXPECT_EQ(last.currentPage, 1);
        EXPECT_EQ(cachedIds(key).size(), c.rows) << "page 1 is written to the cache";
    }
}

TEST_F(ConversationListLoadingTest, EachListTypeAsksWithItsFilterAndExternalFlag) {
    struct Case {
        ConversationListKey key;
        const char* aiAction;
        const char* external;
    };
    h.backend.onJson("GET", "/conversation/list", 200, QJsonObject{{"data", QJsonArray()}});
    // The client list is the only one with the external flag, and the report list the only one
    // with the "feed" filter.
    for (const Case& c : {Case{{"co1", ConversationListType::chat}, "none", "0"},
                          Case{{"", ConversationListType::client}, "none", "1"},
                          Case{{"co1", ConversationListType::report}, "feed", "0"}}) {
        // Clearing the recorded requests lets every case expect exactly one, whatever ran before
        // it.
        h.backend.clearRequests();
        finish(list(c.key).ensureLoaded());
        const QList<FakeHttpRequest> sent = h.backend.requestsTo("/conversation/list");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().query.queryItemValue("ai_action", QUrl::FullyDecoded), c.aiAction);
        EXPECT_EQ(sent.first().query.queryItemValue("is_external_enabled", QUrl::FullyDecoded),
                  c.external);
    }
}

TEST_F(ConversationListLoadingTest, ACachedListPaintsAtOnceAndAQuietCheckKeepsTheStateObject) {
    seedCache(conversationRows(1, 5));
    h.backend.onJson("GET", "/conversation/check", 200, conversationCheckReply(false, 5));
    // Recording must start before the load, or the first painted state would be missed.
    record();
    finish(list().ensureLoaded());

    ASSERT_FALSE(states.isEmpty());
    EXPECT_FALSE(states.first().isLoading) << "painted from the cache, never a spinner";
    EXPECT_EQ(conversationIds(states.first().conversations),
              (QStringList{"c5", "c4", "c3", "c2", "c1"}));
    EXPECT_FALSE(states.first().hasMore);
    const qsizetype published = states.size();

    // This asks the backend again, giving the second check request. The socket result after it is
    // a default one that reports nothing new, so the count stays at 2.
    finish(list().loadConversations(true));
    finish(list().applySocketCheckResult(ConversationCheckResult{}));
    EXPECT_EQ(h.backend.requestsTo("/conversation/check").size(), 2);
    EXPECT_EQ(states.size(), published) << "nothing visible changed";
}

TEST_F(ConversationListLoadingTest, AnEmptyDrainStoresTheGateFloorAndTheNextCheckFindsNothing) {
    seedCache(conversationRows(1, 3));
    const QString latest = conversationTime(10);
    h.backend.on("GET", "/conversation/check", [latest](const FakeHttpRequest& request) {
        // The backend reports news until the client sends the latest time as "since", so the
        // second check turns quiet only if the first round stored that time.
        const bool behind = request.query.queryItemValue("since", QUrl::FullyDecoded) != latest;
        return FakeHttpReply::json(200, conversationCheckReply(behind, 10));
    });
    h.backend.onJson("GET", "/conversation/sync", 200, conversationSyncPage(QJsonArray()));
    finish(list().ensureLoaded());
    // The sync returned no rows to take a cursor from. The time therefore moves up to the one the
    // check reported, while the id stays that of c3, the newest cached row. Without this step each
    // check would lead to another empty sync.
    ASSERT_EQ(storedCursor(), (ConversationCursor{latest, "c3"}));

    finish(list().loadConversations(true));
    EXPECT_EQ(h.backend.requestsTo("/conversation/sync").size(), 1);
    EXPECT_EQ(h.backend.requestsTo("/conversation/check")
                  .last()
                  .query.queryItemValue("since", QUrl::FullyDecoded),
              latest);
}

TEST_F(ConversationListLoadingTest, ADrainStopsAtThePageCapOrWhenTheCursorStalls) {
    struct Case {
        bool stall;
        int syncRequests;
        const char* line;
    };
    // Without a stall the drain ends after 20 pages, and the log line tells that the rest waits
    // for the next check. With a stall it ends after one.
    for (const Case c : {Case{false, 20, "page cap reached — resuming on the next gate"},
                         Case{true, 1, "cursor did not advance — stopping"}}) {
        SCOPED_TRACE(c.line);
        const ConversationListKey key{c.stall ? "stall" : "cap", ConversationListType::chat};
        seedCache(conversationRows(1, 2), key);
        // The reported time, minute 500, is far past what 20 pages reach. The last of them ends at
        // minute 30, so the drain cannot stop because it has caught up.
        h.backend.onJson("GET", "/conversation/check", 200, conversationCheckReply(true, 500));
        int served = 0;
        h.backend.on("GET", "/conversation/sync", [&served, c](const FakeHttpRequest& request) {
            ++served;
            // Every page brings one new row: the first is c101 at minute 11, the twentieth c120 at
            // minute 30.
            const QJsonArray rows{conversationRow(100 + served, 10 + served)};
            if (c.stall) {
                // Sending back the request's own time and id leaves the cursor where it was. Going
                // on would ask for the same page again.
                return FakeHttpReply::json(
                    200, conversationSyncPage(
                             rows, true, request.query.queryItemValue("since", QUrl::FullyDecoded),
                             request.query.queryItemValue("since_id", QUrl::FullyDecoded)));
            }
            return FakeHttpReply::json(
                200, conversationSyncPage(rows, true, conversationTime(10 + served),
                                          QStringLiteral("c%1").arg(100 + served)));
        });
        // The capture has to exist before the load starts, or the line written during the drain is
        // lost.
        DevLogCapture log;
        finish(list(key).ensureLoaded());

        EXPECT_EQ(served, c.syncRequests);
        EXPECT_TRUE(log.lines.join('\n').contains(QString::fromUtf8(c.line)));
        // Two cached rows plus one per page served make 22 at the cap and 3 after the stall.
        // Stopping early does not throw away the rows already received.
        EXPECT_EQ(list(key).state().conversations.size(), 2 + c.syncRequests)
            << "what was drained is shown";
    }
}

TEST_F(ConversationListLoadingTest, AFailureSetsTheErrorOnlyOnAnEmptyList) {
    // Both endpoints fail, as the two lists use different ones: the cold list asks for page one,
    // the cached list only runs a check.
    h.backend.onJson("GET", "/conversation/list", 422, QJsonObject{});
    h.backend.onJson("GET", "/conversation/check", 422, QJsonObject{});
    const ConversationListKey painted{"painted", ConversationListType::chat};
    seedCache(conversationRows(1, 2), painted);

    finish(list(painted).ensureLoaded());
    // The cached list keeps its two rows and shows no error, because the user still has something
    // to look at.
    EXPECT_FALSE(list(painted).state().error);
    EXPECT_EQ(list(painted).state().conversations.size(), 2);
    EXPECT_TRUE(list(painted).state().hasMore);

    finish(list().ensureLoaded());
    ASSERT_TRUE(list().state().error);
    EXPECT_FALSE(list().state().error->isEmpty());
    // A failed first load still counts as fetched, so the state is an error and not endless
    // loading.
    EXPECT_TRUE(list().state().hasFetched);
    EXPECT_FALSE(list().state().isLoading);
}

TEST_F(ConversationListLoadingTest, AcceptsAsATable) {
    struct Case {
        QJsonObject fields;
        bool chat, client, report;
    };
    // "feed" decides first, so a row that is also external belongs to the report list alone. Rows
    // in a collection or in the archive fit none of the three lists, and an unknown ai_action is
    // treated as ordinary chat.
    const Case cases[] = {
        {{}, true, false, false},
        {{{"is_external_enabled", true}}, false, true, false},
        {{{"ai_action", "feed"}}, false, false, true},
        {{{"ai_action", "feed"}, {"is_external_enabled", true}}, false, false, true},
        {{{"collection_id", "k1"}}, false, false, false},
        {{{"is_archived", true}}, false, false, false},
        {{{"ai_action", "other"}}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QJsonDocument(c.fields).toJson(QJsonDocument::Compact).toStdString());
        const ConversationModel row = ConversationModel::fromJson(conversationRow(1, 1, c.fields));
        EXPECT_EQ(conversationListTypeAccepts(ConversationListType::chat, row), c.chat);
        EXPECT_EQ(conversationListTypeAccepts(ConversationListType::client, row), c.client);
        EXPECT_EQ(conversationListTypeAccepts(ConversationListType::report, row), c.report);
    }
}

TEST_F(ConversationListLoadingTest, ASocketReplyWithoutAKeyRefreshesEveryFetchedList) {
    const ConversationListKey report{"co1", ConversationListType::report};
    seedCache(conversationRows(1, 2));
    QJsonArray feeds;
    feeds.append(conversationRow(7, 7, {{"ai_action", "feed"}}));
    seedCache(feeds, report);
    h.backend.onJson("GET", "/conversation/check", 200, conversationCheckReply(false, 7));
    // Both lists are loaded before the socket reply is posted, because a reply without a key
    // reaches only lists that were already fetched.
    finish(list().ensureLoaded());
    finish(list(report).ensureLoaded());
    // The sync pages are empty, so the request counts are all that changes in what this test looks
    // at.
    h.backend.onJson("GET", "/conversation/sync", 200, conversationSyncPage(QJsonArray()));

    SocketCheckResult result;
    result.needToSync = true;
    // Minute 9 is later than the newest row of either list, minute 2 for chat and minute 7 for
    // report, so both are behind. The raw text and the parsed time must describe the same moment.
    result.latestUpdatedAtRaw = conversationTime(9);
    result.latestUpdatedAt = QDateTime::fromString(result.latestUpdatedAtRaw, Qt::ISODateWithMs);
    container->read(conversationSocketCheckResultProvider).post(ConversationListKey{}, result);
    ASSERT_TRUE(until([&] { return syncRequests("none") == 1 && syncRequests("feed") == 1; }));

    container->read(conversationSocketCheckResultProvider).post(report, result);
    ASSERT_TRUE(until([&] { return syncRequests("feed") == 2; }));
    // Gives an unwanted chat request time to arrive. Without the wait the next line could pass
    // simply by looking too early.
    settle();
    EXPECT_EQ(syncRequests("none"), 1) << "a reply for one list concerns only that list";
}

TEST_F(ConversationListLoadingTest, NextPageAppendsRowsNotYetListed) {
    h.backend.on("GET", "/conversation/list", [](const FakeHttpRequest& request) {
        const int page = request.query.queryItemValue("page", QUrl::FullyDecoded).toInt();
        // Page 1 holds c31 to c60 and page 2 holds c25 to c31. c31 comes twice, as happens when
        // new rows shift the pages between two requests, so 30 rows plus 6 new ones make 36.
        return FakeHttpReply::json(
            200,
            QJsonObject{{"data", page == 1 ? conversationRows(31, 60) : conversationRows(25, 31)}});
    });
    finish(list().ensureLoaded());
    finish(list().loadMoreConversations());
    EXPECT_EQ(list().state().conversations.size(), 36);
    EXPECT_EQ(list().state().currentPage, 2);
    // Page 2 brought 7 rows, fewer than a full page of 30, and that ends the paging.
    EXPECT_FALSE(list().state().hasMore);
    EXPECT_EQ(list().state().conversations.last().id, QStringLiteral("c25"));
}
