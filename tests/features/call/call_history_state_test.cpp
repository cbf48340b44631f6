/*
 * Drives the call list, peer list, peer status and detail providers in a container against a fake
 * HTTP backend, and checks both the resulting state and the requests that were sent. Two clocks
 * are at work: the search delay runs on a test clock moved by hand, while replies arrive through
 * the event loop and are awaited with spinUntil. Tests therefore register the backend handler,
 * listen to a provider, wait until it settles, and then act. Checks that no request was made first
 * call settleCallLoopback where a late one could still be on its way.
 */
#include "call_test_support.h"

#include "dev_log_capture.h"
#include "fake_http_responder.h"
#include "features/call/presentation/call_shell_providers.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

// `count` rows from id `first`, with peers cycling through `peers` (empty: no peer).
QJsonArray historyRows(int first, int count, const QStringList& peers = {}) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        QJsonObject row{{"id", first + i}, {"direction", "outbound"}};
        // The test also keeps the modulo away from a size of zero. With three peers, row 3 gets
        // the first peer again.
        if (!peers.isEmpty()) {
            row.insert("peer", QJsonObject{{"id", peers[i % peers.size()]}, {"name", "Peer"}});
        }
        rows.append(row);
    }
    return rows;
}

// The offset doubles as the first id, so pages at offsets 0 and 30 with 30 rows hold ids 0 to 29
// and 30 to 59.
QJsonObject historyPage(int offset, int count, int total, const QStringList& peers = {}) {
    return QJsonObject{{"data", historyRows(offset, count, peers)},
                       {"meta", QJsonObject{{"offset", offset}, {"total", total}}}};
}

// Shared by the list tests. The state is read from the container at each call, so a condition
// polled by spinUntil sees the newest one.
struct HistoryState {
    CallHarness h;

    const AsyncValue<CallLogListState>& logs() {
        return h.container.read(callLogsProvider).state();
    }
    // A load in progress does not count as settled, even when a value is already there.
    bool settled() { return logs().hasValue() && !logs().isLoading(); }
    QList<FakeHttpRequest> historyRequests() const {
        return h.api.backend.requestsTo("/calls/history");
    }
    // Passes the text on as typed; trimming is left to the code being tested.
    void setQuery(const QString& text) { h.container.read(callLogSearchQueryProvider).set(text); }
};

TEST(CallHistoryState, SearchesAreDebouncedAndClearingLoadsAtOnce) {
    HistoryState s;
    s.h.api.backend.onJson("GET", "/calls/history", 200, historyPage(0, 3, 3));
    // The handle is kept until the end of the test, so the list has a listener throughout.
    auto screen = s.h.container.listen(callLogsProvider, [] {});
    ASSERT_TRUE(spinUntil([&] { return s.settled(); }));
    EXPECT_EQ(s.historyRequests().size(), 1);

    s.setQuery(" ma");
    s.h.api.time.advance(200);
    // The second change restarts the delay. It comes at 200 ms, so at 499 ms nothing has been
    // sent, and the one further millisecond completes 300 ms since the last change.
    s.setQuery("ma ma ");
    s.h.api.time.advance(299);
    settleCallLoopback();
    EXPECT_EQ(s.historyRequests().size(), 1);
    s.h.api.time.advance(1);
    ASSERT_TRUE(spinUntil([&] { return s.historyRequests().size() == 2; }));
    ASSERT_TRUE(spinUntil([&] { return s.settled(); }));
    // The spaces around the text are trimmed, the one inside is kept.
    EXPECT_EQ(s.historyRequests().last().query.queryItemValue("search", QUrl::FullyDecoded),
              "ma ma");

    // Blank text counts as no search. The clock is not moved before the request is awaited, so a
    // clear that waited for the delay would time out here.
    s.setQuery("   ");
    ASSERT_TRUE(spinUntil([&] { return s.historyRequests().size() == 3; }));
    EXPECT_FALSE(s.historyRequests().last().query.hasQueryItem("search"));
    settleCallLoopback();
    // Runs well past the delay to show that clearing left no second, delayed request behind.
    s.h.api.time.advance(1000);
    settleCallLoopback();
    EXPECT_EQ(s.historyRequests().size(), 3);
}

TEST(CallHistoryState, FurtherPagesComeOneAtATimeAndAFailureWaitsForARetry) {
    HistoryState s;
    int failuresLeft = 1;
    s.h.api.backend.on("GET", "/calls/history", [&](const FakeHttpRequest& request) {
        const int offset = request.query.queryItemValue("offset").toInt();
        // The counter goes down only for requests at offset 30, because the left side is tested
        // first. The first of them finds 1 and fails; the next finds 0 and succeeds.
        if (offset == 30 && failuresLeft-- > 0) {
            return FakeHttpReply::json(500, QJsonObject{{"message", "history_down"}});
        }
        // The first page has 30 of 31 rows and the second has the last one, so hasMore is true
        // after the first and false after the second.
        return FakeHttpReply::json(200, historyPage(offset, offset == 0 ? 30 : 1, 31));
    });
    auto screen = s.h.container.listen(callLogsProvider, [] {});
    CallLogsNotifier& notifier = s.h.container.read(callLogsProvider);

    // While the first page loads.
    TaskResult<void> early(notifier.loadMore());
    ASSERT_TRUE(spinUntil([&] { return s.settled(); }));
    EXPECT_EQ(s.logs().value().entries.size(), 30);
    EXPECT_TRUE(s.logs().value().hasMore);
    EXPECT_EQ(s.logs().value().nextOffset, 30);
    // The loadMore made during the first load sent nothing, and it was not queued for later
    // either.
    EXPECT_EQ(s.historyRequests().size(), 1);

    // A second call while a page is loading does nothing; the first fails.
    DevLogCapture log;
    TaskResult<void> first(notifier.loadMore());
    // The flag is already set when loadMore first gives up control. That is what lets a second
    // call, made before any reply, see that a page is on its way.
    EXPECT_TRUE(s.logs().value().isLoadingMore);
    TaskResult<void> second(notifier.loadMore());
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    EXPECT_EQ(s.historyRequests().size(), 2);
    EXPECT_EQ(s.logs().value().loadMoreError, "history_down");
    EXPECT_FALSE(s.logs().value().isLoadingMore);
    // A failed page leaves the rows already loaded in place.
    EXPECT_EQ(s.logs().value().entries.size(), 30);
    EXPECT_TRUE(log.lines.contains("CallLogsNotifier: Load more failed: history_down"));

    // After a failure only the retry fetches, at the same offset.
    runTask(notifier.loadMore());
    // Without this rule a list that asks for more whenever its end is visible would repeat the
    // failing request over and over.
    EXPECT_EQ(s.historyRequests().size(), 2);
    runTask(notifier.retryLoadMore());
    ASSERT_EQ(s.historyRequests().size(), 3);
    // The failure did not move the offset on, so no row is skipped by the retry.
    EXPECT_EQ(s.historyRequests().last().query.queryItemValue("offset"), "30");
    EXPECT_EQ(s.logs().value().entries.size(), 31);
    EXPECT_FALSE(s.logs().value().hasMore);
    EXPECT_EQ(s.logs().value().loadMoreError, std::nullopt);

    // After the last page.
    runTask(notifier.loadMore());
    EXPECT_EQ(s.historyRequests().size(), 3);
}

TEST(CallHistoryState, AQueryChangeDropsAPageInFlight) {
    HistoryState s;
    // The responder belongs to the backend side, so it is watched with a QPointer, which turns
    // null if the object is deleted.
    QPointer<FakeHttpResponder> held;
    s.h.api.backend.onDeferred(
        "GET", "/calls/history", [&](const FakeHttpRequest& request, FakeHttpResponder* responder) {
            const int offset = request.query.queryItemValue("offset").toInt();
            if (offset == 30) {
                held = responder;
                return;
            }
            responder->send(FakeHttpReply::json(200, historyPage(0, 30, 90)));
        });
    auto screen = s.h.container.listen(callLogsProvider, [] {});
    ASSERT_TRUE(spinUntil([&] { return s.settled(); }));
    CallLogsNotifier& notifier = s.h.container.read(callLogsProvider);
    TaskResult<void> more(notifier.loadMore());
    ASSERT_TRUE(spinUntil([&] { return !held.isNull(); }));

    s.setQuery("ko");
    // The old page is answered after the query has changed but before the delay has run out, so
    // the new search has not been sent yet.
    held->send(FakeHttpReply::json(200, historyPage(30, 30, 90)));
    ASSERT_TRUE(spinUntil([&] { return more.isDone(); }));
    s.h.api.time.advance(300);
    // The three requests are the first page, the held page and the first page of the search.
    ASSERT_TRUE(spinUntil([&] { return s.historyRequests().size() == 3 && s.settled(); }));
    // Sixty entries here would mean that the old page had been added to the list of the new query.
    EXPECT_EQ(s.logs().value().entries.size(), 30);
    EXPECT_EQ(s.logs().value().nextOffset, 30);
}

TEST(CallHistoryState, APeerListSendsThePeerAndNeverTheSearch) {
    HistoryState s;
    s.h.api.backend.onJson("GET", "/calls/history", 200, historyPage(0, 30, 40));
    // Set before the peer list is first read, so the search is there to be picked up if the list
    // used it.
    s.setQuery("ignored");
    auto screen = s.h.container.listen(peerCallLogsProvider("u-7"), [] {});
    const auto peerLogs = [&]() -> const AsyncValue<CallLogListState>& {
        return s.h.container.read(peerCallLogsProvider("u-7")).state();
    };
    ASSERT_TRUE(spinUntil([&] { return peerLogs().hasValue() && !peerLogs().isLoading(); }));
    // The second page is fetched as well, because it has to repeat the peer in its own request.
    runTask(s.h.container.read(peerCallLogsProvider("u-7")).loadMore());
    const auto sent = s.historyRequests();
    ASSERT_EQ(sent.size(), 2);
    for (const FakeHttpRequest& request : sent) {
        EXPECT_EQ(request.query.queryItemValue("peer_id"), "u-7");
        EXPECT_FALSE(request.query.hasQueryItem("search"));
    }
    // The backend sends the same 30 rows both times, so 60 entries also show that rows are
    // appended without comparing their ids.
    EXPECT_EQ(peerLogs().value().entries.size(), 60);
}

TEST(CallHistoryState, PeerStatusesAreLookedUpOncePerSetOfPeers) {
    // The three rows with peers u-9, u-2, u-9 give the key "u-2,u-9": sorted and without
    // duplicates. Without peers or without a PBX there is nothing to ask.
    struct Case {
        const char* what;
        bool pbx;
        QStringList peers;
        int presenceRequests;
    } const cases[] = {
        {"peers with a PBX", true, {"u-9", "u-2", "u-9"}, 1},
        {"no peers", true, {}, 0},
        {"no PBX", false, {"u-9"}, 0},
    };
    for (const Case& c : cases) {
        HistoryState s;
        s.h.signIn(CallHarness::company("c1", c.pbx));
        s.h.api.backend.onJson("GET", "/calls/history", 200, historyPage(0, 30, 31, c.peers));
        s.h.api.backend.on("GET", "/calls/presences", [](const FakeHttpRequest& request) {
            QJsonArray rows;
            for (const QString& id : presenceIdsOf(request)) {
                rows.append(QJsonObject{{"user_id", id},
                                        {"has_account", true},
                                        {"connected", true},
                                        {"line_state", id == "u-9" ? "talking" : "available"}});
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        });
        auto screen = s.h.container.listen(callLogPeerStatusProvider, [] {});
        ASSERT_TRUE(spinUntil([&] { return s.settled(); })) << c.what;
        const auto statuses = [&]() -> const AsyncValue<QMap<QString, CallPeerStatus>>& {
            return s.h.container.read(callLogPeerStatusProvider).state();
        };
        // The provider must settle in the cases without a request too, with an empty map and not
        // an endless load.
        ASSERT_TRUE(spinUntil([&] { return statuses().hasValue() && !statuses().isLoading(); }))
            << c.what;
        // A further page with the same peers changes the list, not the key.
        runTask(s.h.container.read(callLogsProvider).loadMore());
        settleCallLoopback();
        EXPECT_EQ(s.h.requestsTo("/calls/presences"), c.presenceRequests) << c.what;
        if (c.presenceRequests > 0) {
            EXPECT_EQ(s.h.container.read(callLogPeerIdsProvider), "u-2,u-9");
            // A line state of "talking" is shown as busy, and "available" stays available.
            EXPECT_EQ(statuses().value(),
                      (QMap<QString, CallPeerStatus>{{"u-2", CallPeerStatus::available},
                                                     {"u-9", CallPeerStatus::busy}}));
        } else {
            EXPECT_TRUE(statuses().value().isEmpty()) << c.what;
        }
    }
}

TEST(CallHistoryState, ADetailIsLoadedOrFailsWithTheServerMessage) {
    CallHarness h;
    h.api.backend.onJson("GET", "/calls/history/101", 200, callFixture("call_detail.json"));
    h.api.backend.onJson("GET", "/calls/history/102", 404,
                         QJsonObject{{"message", "call_not_found"}});
    auto shown = h.container.listen(callDetailProvider("101"), [] {});
    auto missing = h.container.listen(callDetailProvider("102"), [] {});
    // Done means no longer loading, so a failure counts as well as a value.
    const auto done = [&](const QString& id) {
        return !h.container.read(callDetailProvider(id)).state().isLoading();
    };
    ASSERT_TRUE(spinUntil([&] { return done("101") && done("102"); }));
    EXPECT_EQ(h.container.read(callDetailProvider("101")).state().value().recordings.size(), 3);
    EXPECT_EQ(h.container.read(callDetailProvider("102")).state().error().message,
              "call_not_found");
}

TEST(CallHistoryState, ACopyClearsTheLoadMoreErrorUnlessGivenOne) {
    CallLogListState failed;
    failed.entries = {CallLogEntry{}};
    failed.hasMore = true;
    failed.nextOffset = 30;
    failed.loadMoreError = QStringLiteral("history_down");
    // Fields that are not named keep their values, except loadMoreError, which is cleared. A new
    // attempt thus drops the old error without saying so, and code that wants to keep it must pass
    // it again.
    const CallLogListState copy = failed.copyWith({.isLoadingMore = true});
    EXPECT_EQ(copy.loadMoreError, std::nullopt);
    EXPECT_EQ(copy.entries, failed.entries);
    EXPECT_EQ(copy.nextOffset, 30);
    EXPECT_TRUE(copy.isLoadingMore);
    EXPECT_EQ(failed.copyWith({.loadMoreError = QStringLiteral("again")}).loadMoreError, "again");
}

} // namespace
