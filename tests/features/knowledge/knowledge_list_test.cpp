/*
 * Checks the list of knowledge entries: loading, paging, local edits after a save, the draft
 * count, the selection and the detail of one entry. Replies come from a fake backend set up by
 * page number, and a page can be made to fail or be held back, which lets a test pick the order in
 * which requests and replies meet. These settings have to be in place before the request they are
 * meant for. The fixture keeps the provider container and its subscriptions across a test.
 */
#include "knowledge_test_support.h"

#include "framework/state/value_notifier.h"

class KnowledgeListTest : public KnowledgeFixture {
protected:
    void startList() {
        start();
        watchList();
        // Checked before the event loop runs again, so the loading flag must be set when the list
        // is created and not when its request goes out.
        ASSERT_TRUE(listState().isLoading) << "a fresh list shows its load at once";
        ASSERT_TRUE(spinUntil([&] { return !listState().isLoading; }));
    }
    Knowledge entry(const QString& id, KnowledgeStatus status, const QString& title = {}) {
        Knowledge row;
        row.id = id;
        row.status = status;
        // An empty title becomes no title at all, the form an untitled entry has in the model.
        row.title = title.isEmpty() ? std::nullopt : std::optional<QString>(title);
        return row;
    }
};

TEST_F(KnowledgeListTest, LoadsPublishedEntriesWithTheDraftCount) {
    pages[1] = knowledgePage(1, 1, 3, 4);
    startList();
    // Row ids are made of the page number and the row's index from zero, so three rows on page 1
    // are p1-0 to p1-2.
    EXPECT_EQ(knowledgeIds(listState().items), (QStringList{"p1-0", "p1-1", "p1-2"}));
    EXPECT_EQ(listState().draftCount, 4);
    EXPECT_FALSE(listState().hasMore);
    const FakeHttpRequest sent = h.backend.requestsTo("/core-company-knowledges", "GET").first();
    EXPECT_EQ(sent.query.queryItemValue("status"), "published");
    EXPECT_FALSE(sent.query.hasQueryItem("search"));
}

TEST_F(KnowledgeListTest, EmptyResultOnlyAfterASuccessfulEmptyReply) {
    struct Case {
        const char* name;
        bool fail;
        QJsonObject page;
        bool empty;
        bool hasError;
    };
    const Case cases[] = {
        {"empty reply", false, knowledgePage(1, 1, 0), true, false},
        {"failed first page", true, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failPages.clear();
        if (c.fail) {
            failPages.insert(1);
        }
        pages[1] = c.page;
        if (container) {
            // The listeners go before the container they listen to. The container is null in the
            // first case, and later ones need a new list, because an old one would already be
            // loaded.
            subscriptions.clear();
            container->dispose();
        }
        start();
        watchList();
        // No rows yet, but the answer is still open, so the empty view must not flash up.
        EXPECT_FALSE(listState().isEmptyResult()) << "not while loading";
        ASSERT_TRUE(spinUntil([&] { return !listState().isLoading; }));
        EXPECT_EQ(listState().isEmptyResult(), c.empty);
        EXPECT_EQ(listState().error.has_value(), c.hasError);
    }
}

TEST_F(KnowledgeListTest, PagesOnWhileTheServerHasMoreAndStopsAfterAFailedPage) {
    pages[1] = knowledgePage(1, 3, 2);
    pages[2] = knowledgePage(2, 3, 2);
    // Set now, though page 3 is not asked for until the end of the test.
    failPages.insert(3);
    pages[3] = knowledgePage(3, 3, 2);
    startList();
    EXPECT_TRUE(listState().hasMore) << "page 1 of 3 without a next flag";

    // Holding the reply keeps the first call open while the second is made. With an instant answer
    // the second could ask for page 3 instead.
    heldPages.insert(2);
    TaskResult<void> first(list().loadMore());
    TaskResult<void> second(list().loadMore());
    ASSERT_TRUE(spinUntil([&] { return !held[2].empty(); }));
    // Gives a wrong second request time to arrive before the requests are counted.
    settle();
    EXPECT_EQ(pageRequests(2), 1) << "two quick calls send one request";
    heldPages.erase(2);
    releaseOldest(2, pageReply(2));
    ASSERT_TRUE(spinUntil([&] { return first.isDone() && second.isDone(); }));
    EXPECT_EQ(listState().items.size(), 4);
    EXPECT_EQ(listState().currentPage, 2);

    runTask(list().loadMore());
    ASSERT_TRUE(listState().loadMoreError);
    // Scrolling may call loadMore() again and again, so a standing error has to stop it.
    // retryLoadMore() is the way past the error.
    runTask(list().loadMore());
    EXPECT_EQ(pageRequests(3), 1) << "no page while the error stands";
    failPages.clear();
    runTask(list().retryLoadMore());
    // The failed request and the retry. Three pages of two rows then give the six items.
    EXPECT_EQ(pageRequests(3), 2);
    EXPECT_FALSE(listState().loadMoreError);
    EXPECT_EQ(listState().items.size(), 6);
    EXPECT_FALSE(listState().hasMore);
}

TEST_F(KnowledgeListTest, AnOlderFirstPageAfterANewerOneIsDropped) {
    heldPages.insert(1);
    start();
    watchList();
    ASSERT_TRUE(spinUntil([&] { return held[1].size() == 1; }));
    TaskResult<void> newer(list().load());
    ASSERT_TRUE(spinUntil([&] { return held[1].size() == 2; }));
    // The newer request answers first, then the older one.
    QPointer<FakeHttpResponder> older = held[1].front();
    held[1].erase(held[1].begin());
    releaseOldest(1, FakeHttpReply::json(200, knowledgePage(1, 1, 1, 9)));
    ASSERT_TRUE(spinUntil([&] { return newer.isDone(); }));
    // Differs from the newer reply in both values, 3 rows and 1 draft against 1 row and 9 drafts,
    // so a late overwrite would show.
    older->send(FakeHttpReply::json(200, knowledgePage(1, 1, 3, 1)));
    settle();
    EXPECT_EQ(listState().items.size(), 1);
    EXPECT_EQ(listState().draftCount, 9);
    EXPECT_FALSE(listState().isLoading);
}

TEST_F(KnowledgeListTest, UpsertRemoveAndTheDraftCount) {
    pages[1] = knowledgePage(1, 1, 3, 1);
    startList();
    struct Case {
        const char* name;
        Knowledge saved;
        QStringList ids;
        std::optional<QString> titleOfFirstEdited;
    };
    // The cases share one list and build on each other: n1, added by the first, is in the ids the
    // later ones expect.
    const Case cases[] = {
        {"new published goes first",
         entry("n1", KnowledgeStatus::published),
         {"n1", "p1-0", "p1-1", "p1-2"},
         std::nullopt},
        {"edited published stays in place",
         entry("p1-1", KnowledgeStatus::published, "Renamed"),
         {"n1", "p1-0", "p1-1", "p1-2"},
         QStringLiteral("Renamed")},
        {"saved as draft leaves",
         entry("p1-0", KnowledgeStatus::draft),
         {"n1", "p1-1", "p1-2"},
         std::nullopt},
        {"new draft changes nothing",
         entry("d1", KnowledgeStatus::draft),
         {"n1", "p1-1", "p1-2"},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list().upsert(c.saved);
        EXPECT_EQ(knowledgeIds(listState().items), c.ids);
        if (c.titleOfFirstEdited) {
            // Index 2 is p1-1 in n1, p1-0, p1-1, p1-2: the renamed entry has kept its place.
            EXPECT_EQ(listState().items.at(2).title, c.titleOfFirstEdited);
        }
    }
    // Removing an id that is not listed must leave the state alone, so both its address and its
    // value are compared.
    const KnowledgeListState* before = &listState();
    const KnowledgeListState copy = listState();
    list().remove("absent");
    EXPECT_EQ(&listState(), before);
    EXPECT_EQ(listState(), copy);
    list().remove("n1");
    EXPECT_EQ(knowledgeIds(listState().items), (QStringList{"p1-1", "p1-2"}));

    struct Count {
        int set;
        int bump;
        int expected;
    };
    // The count does not end below zero: 0 - 1 gives 0, and so does a set of -5. Ordinary values
    // just add up, 2 + 1 = 3.
    for (const Count& c : {Count{0, -1, 0}, Count{-5, 0, 0}, Count{2, 1, 3}}) {
        list().setDraftCount(c.set);
        list().bumpDraftCount(c.bump);
        EXPECT_EQ(listState().draftCount, c.expected);
    }
}

TEST_F(KnowledgeListTest, SelectedOrFirstFallsBackToTheFirstEntry) {
    startList();
    container->read(selectedKnowledgeIdProvider).set(QStringLiteral("p1-2"));
    EXPECT_EQ(listState().selectedOrFirstId(container->read(selectedKnowledgeIdProvider).state()),
              "p1-2");
    // Covers an id that has left the list and no selection at all; both give the first row.
    EXPECT_EQ(listState().selectedOrFirstId(QStringLiteral("gone")), "p1-0");
    EXPECT_EQ(listState().selectedOrFirstId(std::nullopt), "p1-0");
}

TEST_F(KnowledgeListTest, TheDetailRaisesTheRepositoryMessage) {
    h.backend.onJson("GET", "/core-company-knowledges/{id}", 202, QJsonObject{});
    // Both routes fit k1, and this exact one answers it. k2 is left with the 202, whose missing
    // entry turns into an error.
    h.backend.onJson("GET", "/core-company-knowledges/k1", 200,
                     QJsonObject{{"data", knowledgeRow("k1")}});
    start();
    // Both subscriptions stay alive to the end, so the two details keep a listener while they load
    // and are read.
    ProviderSubscription ok = container->listen(knowledgeDetailProvider("k1"), [] {});
    ProviderSubscription bad = container->listen(knowledgeDetailProvider("k2"), [] {});
    ASSERT_TRUE(spinUntil([&] {
        return !container->read(knowledgeDetailProvider("k1")).state().isLoading() &&
               !container->read(knowledgeDetailProvider("k2")).state().isLoading();
    }));
    EXPECT_EQ(container->read(knowledgeDetailProvider("k1")).state().value().id, "k1");
    const auto& failed = container->read(knowledgeDetailProvider("k2")).state();
    ASSERT_TRUE(failed.hasError());
    EXPECT_EQ(failed.error().message, "Failed to fetch knowledge");
}
