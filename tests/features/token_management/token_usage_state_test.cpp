/*
 * Drives the token usage list through its notifier and checks both the state it holds and the
 * requests it sends. open() serves a first page of 15 rows out of 40, after which a test changes
 * the search, role or page and waits with until() for the reply. holdReplies() keeps the
 * responders in arrival order instead, so that a test can answer a newer request before an older
 * one. Where nothing should happen, a test spins the event loop briefly on a condition that stays
 * false and then counts requests.
 */
#include "token_usage_fixture.h"

#include "fake_http_responder.h"

#include <QUrlQuery>

namespace {

class TokenUsageListTest : public TokenUsageFixture {
protected:
    TokenUsageListNotifier& list() { return container->read(tokenUsageListProvider); }
    const TokenUsageListState& state() { return list().state(); }

    // Every member request waits until the test answers it.
    void holdReplies() {
        h.backend.onDeferred("GET", "/token-usage/members",
                             [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                 held.push_back(responder);
                             });
    }
    void answer(int index, const QJsonObject& body, int status = 200) {
        held[size_t(index)]->send(FakeHttpReply::json(status, body));
    }
    QString queryOf(int index) const {
        return h.backend.requestsTo("/token-usage/members", "GET")[index].query.toString(
            QUrl::FullyDecoded);
    }
    // Opens the list, as the page does, and waits for its first page.
    void open(const QJsonObject& first = page(1, 15, 1, 3, 15, 40)) {
        // The reply has to be registered before watch(), because listening starts the first load.
        h.backend.onJson("GET", "/token-usage/members", 200, first);
        watch(tokenUsageListProvider);
        ASSERT_TRUE(until([&] { return !state().isLoading; }));
    }

    // Counts from the moment holdReplies() ran, while queryOf() counts every member request: after
    // open(), held[0] is the request that queryOf(1) describes.
    std::vector<FakeHttpResponder*> held;
};

} // namespace

TEST_F(TokenUsageListTest, TypingWaitsOneSecondAfterTheLastChange) {
    open();
    list().search("A");
    h.time.advance(500);
    list().search("Ay");
    // The change at 500 ms restarted the wait, so at 1499 ms after the first letter nothing may
    // have been sent.
    h.time.advance(999);
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(memberRequests(), 1);
    EXPECT_EQ(state().search, "Ay");
    h.time.advance(1);
    ASSERT_TRUE(until([&] { return memberRequests() == 2; }));
    EXPECT_EQ(queryOf(1), "page=1&per_page=15&search=Ay");

    // Typed away and back within the second: still one request.
    ASSERT_TRUE(until([&] { return !state().isLoading; }));
    list().search("Ayx");
    list().search("Ay");
    h.time.advance(1000);
    ASSERT_TRUE(until([&] { return memberRequests() == 3; }));
    EXPECT_EQ(queryOf(2), "page=1&per_page=15&search=Ay");
}

TEST_F(TokenUsageListTest, ARoleLoadsAtOnceAndOnlyWhenItChanges) {
    open();
    // No role is selected yet, so clearing it is no change. Of these three calls just the first
    // "r1" sends a request.
    list().selectRole(std::nullopt);
    list().selectRole(QString("r1"));
    list().selectRole(QString("r1"));
    ASSERT_TRUE(until([&] { return memberRequests() == 2 && !state().isLoading; }));
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(memberRequests(), 2);
    EXPECT_EQ(queryOf(1), "page=1&per_page=15&role_id=r1");

    // A pending search still fires after a role change, with both filters.
    list().search("Ko");
    list().selectRole(std::nullopt);
    ASSERT_TRUE(until([&] { return memberRequests() == 3; }));
    // The role change sent request 3 at once and left the search's wait running. When the second
    // is over, request 4 carries the search and no longer the role.
    h.time.advance(1000);
    ASSERT_TRUE(until([&] { return memberRequests() == 4; }));
    EXPECT_EQ(queryOf(3), "page=1&per_page=15&search=Ko");
    EXPECT_TRUE(state().isFiltered());
}

TEST_F(TokenUsageListTest, PagesNumberTheirRowsFromTheServersPageSize) {
    open();
    EXPECT_EQ(state().startIndex, 1);
    EXPECT_EQ(state().generation, 1);
    h.backend.onJson("GET", "/token-usage/members", 200, page(31, 10, 3, 3, 15, 40));
    list().goToPage(3);
    // Page 3 at 15 rows a page starts at (3 - 1) * 15 + 1 = 31.
    ASSERT_TRUE(until([&] { return state().startIndex == 31; }));
    EXPECT_EQ(state().members.size(), 10);
    EXPECT_EQ(state().generation, 2);
    EXPECT_FALSE(state().hasMore());
    // Asking for the page already shown sends nothing, so the count stays at 2.
    list().goToPage(3);
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(memberRequests(), 2);

    // The server now reports 20 rows a page, so page 2 starts at 21; reckoning with the earlier 15
    // would give 16.
    h.backend.onJson("GET", "/token-usage/members", 200, page(21, 20, 2, 2, 20, 40));
    list().goToPage(2);
    ASSERT_TRUE(until([&] { return state().startIndex == 21; }));
}

TEST_F(TokenUsageListTest, AppendingKeepsTheNumberingAndStopsAfterAFailure) {
    open();
    h.backend.onJson("GET", "/token-usage/members", 200, page(16, 15, 2, 3, 15, 40));
    QCoro::Task<void> more = list().loadMore();
    ASSERT_TRUE(until([&] { return state().members.size() == 30; }));
    // An append leaves the first row's number and the generation alone, whereas goToPage()
    // replaces the rows and raises the generation.
    EXPECT_EQ(state().startIndex, 1);
    EXPECT_EQ(state().generation, 1);
    EXPECT_EQ(state().members[15].name, "Member 16");
    EXPECT_EQ(queryOf(1), "page=2&per_page=15");

    // A 202 with an empty object counts as a failed load, and its status ends up in the message.
    h.backend.onJson("GET", "/token-usage/members", 202, QJsonObject{});
    QCoro::Task<void> failing = list().loadMore();
    ASSERT_TRUE(until([&] { return state().loadMoreError.has_value(); }));
    EXPECT_EQ(*state().loadMoreError, "Failed to load token usage (202)");
    EXPECT_EQ(state().members.size(), 30);
    QCoro::Task<void> blocked = list().loadMore();
    spinUntil([] { return false; }, 50);
    // The three are the first page, page 2 and the failed page 3. While loadMoreError is set,
    // loadMore() sends nothing; retryLoadMore() asks for page 3 again.
    EXPECT_EQ(memberRequests(), 3);

    h.backend.onJson("GET", "/token-usage/members", 200, page(31, 10, 3, 3, 15, 40));
    QCoro::Task<void> retried = list().retryLoadMore();
    ASSERT_TRUE(until([&] { return state().members.size() == 40; }));
    EXPECT_FALSE(state().loadMoreError);
    EXPECT_EQ(queryOf(3), "page=3&per_page=15");
    EXPECT_FALSE(state().hasMore());
}

TEST_F(TokenUsageListTest, OnlyTheNewestReplacingLoadWritesTheState) {
    open();
    holdReplies();
    list().selectRole(QString("old"));
    ASSERT_TRUE(until([&] { return held.size() == 1; }));
    list().selectRole(QString("new"));
    ASSERT_TRUE(until([&] { return held.size() == 2; }));
    answer(1, page(100, 2, 1, 1, 15, 2));
    ASSERT_TRUE(until([&] { return state().members.size() == 2; }));
    // The older reply comes last, with five rows. Had it been written, the two rows of the newer
    // role would be gone.
    answer(0, page(200, 5, 1, 1, 15, 5));
    spinUntil([] { return false; }, 100);
    EXPECT_EQ(state().members.size(), 2);
    EXPECT_EQ(state().members[0].name, "Member 100");
    EXPECT_FALSE(state().isLoading);
}

TEST_F(TokenUsageListTest, AnAppendOvertakenByASearchIsDropped) {
    open();
    holdReplies();
    QCoro::Task<void> more = list().loadMore();
    ASSERT_TRUE(until([&] { return held.size() == 1; }));
    EXPECT_TRUE(state().isLoadingMore);
    list().search("Zaw");
    h.time.advance(1000);
    ASSERT_TRUE(until([&] { return held.size() == 2; }));
    // The search's load clears the append's flag although the append's reply is still held.
    EXPECT_FALSE(state().isLoadingMore);
    answer(1, page(7, 1, 1, 1, 15, 1));
    ASSERT_TRUE(until([&] { return state().members.size() == 1; }));
    answer(0, page(16, 15, 2, 3, 15, 40));
    spinUntil([] { return false; }, 100);
    EXPECT_EQ(state().members.size(), 1);
    // Generation 1 was the first page and 2 is the search result.
    EXPECT_EQ(state().generation, 2);
}

TEST_F(TokenUsageListTest, AFailedFirstPageLeavesNoRowsUntilRefresh) {
    h.backend.onJson("GET", "/token-usage/members", 202, QJsonObject{});
    watch(tokenUsageListProvider);
    ASSERT_TRUE(until([&] { return state().error.has_value(); }));
    EXPECT_EQ(*state().error, "Failed to load token usage (202)");
    EXPECT_TRUE(state().members.isEmpty());
    EXPECT_EQ(state().generation, 0);
    h.backend.onJson("GET", "/token-usage/members", 200, page(1, 3, 1, 1, 15, 3));
    list().refresh();
    ASSERT_TRUE(until([&] { return state().members.size() == 3; }));
    EXPECT_FALSE(state().error);
}

TEST_F(TokenUsageListTest, LeavingThePageDropsALateReplyAndThePendingSearch) {
    open();
    holdReplies();
    list().search("Su");
    list().refresh();
    ASSERT_TRUE(until([&] { return held.size() == 1; }));
    // Dropping the only listener stands for leaving the page; the spin after it lets the disposal
    // run before the held reply goes out.
    subscriptions.clear();
    spinUntil([] { return false; }, 50);
    answer(0, page(1, 15, 1, 3, 15, 40));
    h.time.advance(2000);
    spinUntil([] { return false; }, 100);
    // The two are the first page and the refresh. 2000 ms is past the one-second search wait, so a
    // surviving wait would have sent a third.
    EXPECT_EQ(memberRequests(), 2);
}
