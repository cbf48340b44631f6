/*
 * Checks the notifier behind the list of pending drafts, without a widget: paging, merging, errors
 * with their retries, and deletion. Each test sets the fake backend's answers, opens the list
 * through `openList`, runs the notifier's coroutines with `finish` or holds their requests, and
 * compares the state with the requests sent. The subscription in `sheet` stands in for an open
 * sheet, so it has to be held while the notifier is in use.
 */
#include "report_page_fixture.h"

#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/provider_subscription.h"

namespace {

QStringList draftIds(const MessageDraftListState& state) {
    QStringList ids;
    for (const MessageDraft& draft : state.drafts) {
        ids.append(draft.id);
    }
    return ids;
}

// Each body is made from the id, "body of d2" for "d2", so a later row with another text can be
// told from the first.
QJsonArray draftRows(const QStringList& ids) {
    QJsonArray rows;
    for (const QString& id : ids) {
        rows.append(reportDraft(id, "body of " + id));
    }
    return rows;
}

} // namespace

class ReportPendingDraftsTest : public ReportPageTest {
protected:
    MessageDraftListNotifier& openList() {
        // The subscription comes before the read and is kept in the fixture, so the provider has a
        // listener for as long as the returned reference is used.
        sheet = container->listen(messageDraftListProvider("weekly"), [] {});
        MessageDraftListNotifier& list = container->read(messageDraftListProvider("weekly"));
        EXPECT_TRUE(until([&] { return !list.state().isLoading; }));
        return list;
    }
    // One "page/per_page" entry for each request, such as "1/30", in the order the backend lists
    // them.
    QStringList requestedPages() const {
        QStringList pages;
        for (const FakeHttpRequest& r : h.backend.requestsTo("/message-drafts")) {
            pages.append(r.query.queryItemValue("page") + "/" + r.query.queryItemValue("per_page"));
        }
        return pages;
    }

    ProviderSubscription sheet;
};

// Pages follow the server's next flag, or its page numbers when it sends none; a draft the
// server repeats on a later page is updated in place.
TEST_F(ReportPendingDraftsTest, PagesFollowHasNextAndMergeById) {
    struct Case {
        const char* what;
        QJsonObject first;
        QJsonObject second;
        QStringList ids;
        bool hasMoreAfter;
    };
    // The second page repeats "d2" with a new text. Merging by id gives three drafts with the
    // change at index 1; plain appending would give four.
    const QJsonArray repeated{reportDraft("d2", "d2 changed"), reportDraft("d3", "three")};
    // By numbers, page 2 of 3 leaves more to load. In the second case the page numbers passed as
    // last page are not sent, and the flag alone decides: true after page 1, false after page 2.
    const Case cases[] = {
        {"page numbers only",
         reportDraftPage(draftRows({"d1", "d2"}), 1, 3),
         reportDraftPage(repeated, 2, 3),
         {"d1", "d2", "d3"},
         true},
        {"next link",
         reportDraftPage(draftRows({"d1", "d2"}), 1, 1, true),
         reportDraftPage(repeated, 2, 2, false),
         {"d1", "d2", "d3"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.backend.clearRequests();
        // The handler refers to this turn's case, and the next turn registers its own before it
        // opens the list.
        h.backend.on("GET", "/message-drafts", [&](const FakeHttpRequest& request) {
            return FakeHttpReply::json(200, request.query.queryItemValue("page") == "1" ? c.first
                                                                                        : c.second);
        });
        MessageDraftListNotifier& list = openList();
        EXPECT_TRUE(list.state().hasMore);
        finish(list.loadMore());
        EXPECT_EQ(draftIds(list.state()), c.ids);
        EXPECT_EQ(list.state().drafts.at(1).message, "d2 changed");
        EXPECT_EQ(list.state().currentPage, 2);
        EXPECT_EQ(list.state().hasMore, c.hasMoreAfter);
        EXPECT_EQ(requestedPages(), (QStringList{"1/30", "2/30"}));
        // Dropping the subscription and letting zero-delay work run releases the provider. The
        // next turn needs a fresh notifier, since it expects page 1 to be requested again.
        sheet = ProviderSubscription();
        h.time.advance(0);
        drainEvents();
    }
}

// A failed further page holds the list still until "Retry"; the first page's failure shows in
// place of the list.
TEST_F(ReportPendingDraftsTest, LoadMoreErrorWaitsForRetry) {
    bool secondFails = true;
    h.backend.on("GET", "/message-drafts", [&](const FakeHttpRequest& request) {
        if (request.query.queryItemValue("page") == "1") {
            return FakeHttpReply::json(200, reportDraftPage(draftRows({"d1"}), 1, 2));
        }
        // The handler reads the flag by reference, so clearing it below changes the answer without
        // a new handler. A 202 counts as a failure here although it is a 2xx status.
        if (secondFails) {
            return FakeHttpReply::json(202, QJsonObject{});
        }
        return FakeHttpReply::json(200, reportDraftPage(draftRows({"d2"}), 2, 2));
    });
    MessageDraftListNotifier& list = openList();
    finish(list.loadMore());
    EXPECT_EQ(list.state().loadMoreError, QString("Failed to fetch drafts"));
    // With an error standing, these two calls send nothing: the count stays at 2, page 1 and the
    // failed page 2.
    finish(list.loadMore());
    finish(list.loadMore());
    EXPECT_EQ(requestedPages().size(), 2);

    secondFails = false;
    // The retry asks once more for the page that failed, making three requests, and its draft
    // joins the one already loaded.
    finish(list.retryLoadMore());
    EXPECT_FALSE(list.state().loadMoreError.has_value());
    EXPECT_EQ(draftIds(list.state()), (QStringList{"d1", "d2"}));
    EXPECT_FALSE(list.state().hasMore);
    EXPECT_EQ(requestedPages().size(), 3);
}

TEST_F(ReportPendingDraftsTest, AFailedFirstPageLeavesTheListEmptyWithItsError) {
    h.backend.onJson("GET", "/message-drafts", 202, QJsonObject{});
    MessageDraftListNotifier& list = openList();
    EXPECT_TRUE(list.state().drafts.isEmpty());
    // A first page's failure goes to `error`, while a further page's goes to `loadMoreError`. A
    // new `load()` clears it on success.
    EXPECT_EQ(list.state().error, QString("Failed to fetch drafts"));

    h.backend.onJson("GET", "/message-drafts", 200, reportDraftPage(draftRows({"d1"}), 1, 1));
    finish(list.load());
    EXPECT_EQ(draftIds(list.state()), QStringList{"d1"});
    EXPECT_FALSE(list.state().error.has_value());
}

// Two quick taps on one draft's delete send one request; the answer's key is held for the
// toast, a failure keeps the draft.
TEST_F(ReportPendingDraftsTest, DeletingTwiceSendsOneRequest) {
    h.backend.onJson("GET", "/message-drafts", 200, reportDraftPage(draftRows({"d1", "d2"}), 1, 1));
    MessageDraftListNotifier& list = openList();
    // Holding the answer keeps the first deletion open while the second is called. A QCoro task
    // starts running when it is called, so both are under way before anything is awaited.
    hold("DELETE", "/message-drafts/d1");
    QCoro::Task<void> first = list.deleteDraft("d1");
    QCoro::Task<void> second = list.deleteDraft("d1");
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    // One more drain after the first request arrives gives a second one the chance to show up
    // before the count is checked.
    drainEvents();
    EXPECT_EQ(requests("/message-drafts/d1"), 1);
    EXPECT_TRUE(list.state().deletingIds.contains("d1"));
    release(0, 200, QJsonObject{});
    ASSERT_TRUE(until([&] { return list.state().deletingIds.isEmpty(); }));
    EXPECT_EQ(draftIds(list.state()), QStringList{"d2"});
    // The key stays in the state until it is consumed, so a listener can show it once and then
    // clear it.
    EXPECT_EQ(list.state().successMessageKey, QString("draft_deleted_successfully"));
    list.consumeSuccessMessage();
    EXPECT_FALSE(list.state().successMessageKey.has_value());

    // After a failure the draft stays and its id leaves `deletingIds`, so it is not left marked as
    // being deleted.
    h.backend.onJson("DELETE", "/message-drafts/d2", 202, QJsonObject{});
    finish(list.deleteDraft("d2"));
    EXPECT_EQ(draftIds(list.state()), QStringList{"d2"});
    EXPECT_EQ(list.state().error, QString("Failed to delete draft"));
    EXPECT_TRUE(list.state().deletingIds.isEmpty());
}
