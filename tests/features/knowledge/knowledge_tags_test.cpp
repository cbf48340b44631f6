/*
 * Checks the tag providers without widgets: the filter that chooses a paged list, the paging of
 * that list and the store with all tags that feeds the picker. Both kinds of list request go to
 * the same path and differ in `pagination`, "1" for a page and "0" for the whole store. Handlers a
 * test needs are registered before start(), and a subscription is held while the providers are
 * read. Tasks are run to their end with runTask(), so state and recorded requests can be compared
 * right after.
 */
#include "knowledge_test_support.h"

class KnowledgeTagsTest : public KnowledgeFixture {
protected:
    // The comparison adds 0 or 1 per request. Checking `pagination` keeps the store's request for
    // all tags out of the count.
    int tagRequestsFor(int page) const {
        int count = 0;
        for (const FakeHttpRequest& request :
             h.backend.requestsTo("/core-company-knowledge-tags", "GET")) {
            count += request.query.queryItemValue("pagination") == "1" &&
                     request.query.queryItemValue("page").toInt() == page;
        }
        return count;
    }
    // Read from the container on each call, so it needs start() first.
    KnowledgeTagStoreNotifier& store() { return container->read(knowledgeTagStoreProvider); }
};

TEST_F(KnowledgeTagsTest, ABlankSearchIsTheEmptySearch) {
    start();
    ProviderSubscription visible = container->listen(visibleKnowledgeTagsProvider, [] {});
    ASSERT_TRUE(
        spinUntil([&] { return !container->read(visibleKnowledgeTagsProvider).isLoading; }));
    container->read(knowledgeTagFilterProvider).setSearchQuery("   ");
    settle();
    // Compares addresses, not contents: there is one notifier per search text, so the same object
    // means that three blanks ended at the list for the empty search.
    EXPECT_EQ(&knowledgeTagPageNotifier(*container),
              &container->read(knowledgeTagPageList(QString())));
    EXPECT_EQ(tagRequestsFor(1), 1) << "the same list, not loaded again";
    EXPECT_FALSE(
        h.backend.requestsTo("/core-company-knowledge-tags").last().query.hasQueryItem("name"));

    // Trimmed to "Op", this is a new search and so a second request for page 1. The fake backend
    // keeps tags whose name contains the text: "Ops" does, "HR" does not.
    container->read(knowledgeTagFilterProvider).setSearchQuery(" Op ");
    ASSERT_TRUE(spinUntil([&] { return tagRequestsFor(1) == 2; }));
    ASSERT_TRUE(
        spinUntil([&] { return !container->read(visibleKnowledgeTagsProvider).isLoading; }));
    EXPECT_EQ(
        h.backend.requestsTo("/core-company-knowledge-tags").last().query.queryItemValue("name"),
        "Op");
    ASSERT_EQ(container->read(visibleKnowledgeTagsProvider).rows.size(), 1);
    EXPECT_EQ(container->read(visibleKnowledgeTagsProvider).rows.first().name, "Ops");
}

TEST_F(KnowledgeTagsTest, AFailedFurtherPageIsAskedAgainOnTheNextScroll) {
    // Takes the route over from the fixture's handler, whose answers carry no `meta`. Here there
    // are three pages of 30 rows, and ids such as p2-0 are unique across pages.
    h.backend.on("GET", "/core-company-knowledge-tags", [this](const FakeHttpRequest& request) {
        const int page = request.query.queryItemValue("page").toInt();
        if (failTagPages.count(page)) {
            // A 202 with an empty body is a failure to the client, as the loadMoreError below
            // shows.
            return FakeHttpReply::json(202, QJsonObject{});
        }
        QJsonArray rows;
        for (int i = 0; i < 30; ++i) {
            rows.append(knowledgeTagRow(QStringLiteral("p%1-%2").arg(page).arg(i), "T"));
        }
        return FakeHttpReply::json(
            200, QJsonObject{{"data", rows},
                             {"meta", QJsonObject{{"current_page", page}, {"last_page", 3}}}});
    });
    failTagPages.insert(2);
    start();
    ProviderSubscription visible = container->listen(visibleKnowledgeTagsProvider, [] {});
    KnowledgeTagPageNotifier& page = knowledgeTagPageNotifier(*container);
    ASSERT_TRUE(spinUntil([&] { return !page.state().isLoading; }));
    runTask(page.loadMore());
    ASSERT_TRUE(page.state().loadMoreError);
    EXPECT_TRUE(page.state().canLoadMore()) << "a failed page does not stop paging";
    // The error of the first try is still set here, and loadMore() must ask again in spite of it.
    runTask(page.loadMore());
    EXPECT_EQ(tagRequestsFor(2), 2) << "the scroll asked again";
    failTagPages.clear();
    runTask(page.retryLoadMore());
    EXPECT_EQ(tagRequestsFor(2), 3);
    EXPECT_FALSE(page.state().loadMoreError);
    // 30 rows of page 1 and 30 of page 2: the two failed tries neither added rows nor moved on to
    // page 3.
    EXPECT_EQ(page.state().rows.size(), 60);
}

TEST_F(KnowledgeTagsTest, CreatingFromThePickerPutsTheTagFirstAndReloadsThePage) {
    h.backend.onJson("POST", "/core-company-knowledge-tags", 201,
                     QJsonObject{{"data", knowledgeTagRow("t9", "Legal")}});
    // A rename is a POST to the tag's own path, and its answer is the bare row, without the `data`
    // wrapper of the create answer.
    h.backend.on("POST", "/core-company-knowledge-tags/{id}", [](const FakeHttpRequest& request) {
        return FakeHttpReply::json(200, knowledgeTagRow(request.param("id"), "Human resources"));
    });
    start();
    // The options are listened to before the page list, so the store's request is the first one
    // recorded. The check on `pagination` below relies on that order.
    ProviderSubscription options = container->listen(knowledgeTagOptionsProvider, [] {});
    ProviderSubscription visible = container->listen(visibleKnowledgeTagsProvider, [] {});
    ASSERT_TRUE(
        spinUntil([&] { return container->read(knowledgeTagOptionsProvider).size() == 2; }));
    ASSERT_TRUE(spinUntil([&] { return tagRequestsFor(1) == 1; }));
    EXPECT_EQ(h.backend.requestsTo("/core-company-knowledge-tags")
                  .first()
                  .query.queryItemValue("pagination"),
              "0")
        << "the store asks for all tags";

    const TagVocabulary vocabulary = knowledgeTagVocabulary();
    const std::optional<TagCreateOutcome> outcome =
        runTask(vocabulary.create(*container, QStringLiteral(" Legal ")));
    // Two optionals in a row: the one runTask() returns and the tag inside the outcome. Both must
    // hold a value before the id is read.
    ASSERT_TRUE(outcome && outcome->tag);
    EXPECT_EQ(outcome->tag->id, "t9");
    EXPECT_EQ(h.backend.requestsTo("/core-company-knowledge-tags", "POST")
                  .last()
                  .multipartParts()
                  .value(0)
                  .body,
              "Legal")
        << "the name is trimmed";
    const QList<TagOption> now = container->read(knowledgeTagOptionsProvider);
    ASSERT_EQ(now.size(), 3);
    // The order is now t9, t1, t2, which is why the renamed t1 is looked up at index 1 below.
    EXPECT_EQ(now.first(), (TagOption{"t9", "Legal"}));
    ASSERT_TRUE(spinUntil([&] { return tagRequestsFor(1) == 2; })) << "the tags page reloads";

    ASSERT_TRUE(*runTask(store().updateTag("t1", "Human resources")));
    EXPECT_EQ(container->read(knowledgeTagOptionsProvider).at(1),
              (TagOption{"t1", "Human resources"}))
        << "a rename keeps its place";
}

TEST_F(KnowledgeTagsTest, AFailedCreateIsReportedOnce) {
    // The answer has status 200 and a row without an id, and no tag may come out of it.
    h.backend.onJson("POST", "/core-company-knowledge-tags", 200,
                     QJsonObject{{"data", QJsonObject{{"name", "x"}}}});
    start();
    ProviderSubscription options = container->listen(knowledgeTagOptionsProvider, [] {});
    const std::optional<TagCreateOutcome> outcome =
        runTask(knowledgeTagVocabulary().create(*container, QStringLiteral("x")));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->tag);
    EXPECT_EQ(outcome->error, "Failed to create tag");
    // The error travels in the outcome alone. Were it kept in the store too, whoever watches the
    // store could report it a second time.
    EXPECT_FALSE(store().state().error) << "the store forgot it";
    EXPECT_FALSE(store().state().isSaving);
}
