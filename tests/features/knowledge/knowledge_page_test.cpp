/*
 * Shows the knowledge page and the drafts sheet as real widgets over a fake backend and checks
 * what a user sees. Page tests first set the permissions and the reply for page 1, then call
 * startWith(), which builds a container and the page on it. Drafts tests load the published list
 * in SetUp and open the sheet themselves, because the sheet's own load changes the list's draft
 * count. Widgets are destroyed before the container they were given.
 */
#include "knowledge_test_support.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/views/empty_state_view.h"
#include "features/knowledge/presentation/offered/knowledge_settings_page.h"
#include "features/knowledge/presentation/widgets/knowledge_drafts_sheet.h"
#include "features/knowledge/presentation/widgets/knowledge_empty_state.h"

#include "common_widget/buttons/ink_icon_button.h"
#include <QLabel>
#include <QListView>

// The knowledge base page over the fake backend: what the header offers by permission,
// the list rows and the entry beside them.
class KnowledgePageTest : public KnowledgeFixture {
protected:
    // Builds everything anew, so a test may call it once per case, provided the last page and
    // container are gone. The reply for page 1 must be set before, since the page loads at once.
    void startWith(QSet<QString> slugs) {
        permissions = std::move(slugs);
        std::vector<ProviderOverride> all = overrides();
        // The override reads the member at each lookup and not a copy, which is why the slugs are
        // moved there first.
        all.push_back(hasPermissionProvider.overrideWith(
            [this](Ref&, const QString& slug) { return permissions.contains(slug); }));
        container = std::make_unique<ProviderContainer>(std::move(all), &h.time);
        h.backend.on("GET", "/core-company-knowledges/{id}", [](const FakeHttpRequest& request) {
            QJsonObject row = knowledgeRow(request.param("id"));
            if (request.param("id") == "u1") {
                row.remove("title");
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", row}});
        });
        page = std::make_unique<KnowledgeSettingsPage>(*container);
        page->resize(1200, 800);
        page->show();
        ASSERT_TRUE(spinUntil([&] { return !listState().isLoading; }));
        settle();
    }
    void TearDown() override {
        // The page holds a reference to the container, so it has to go before the base class
        // clears up.
        page.reset();
        KnowledgeFixture::TearDown();
    }
    QString shownBody() const { return page->shownBody()->objectName(); }
    // The pane's title once its entry has come from the server.
    QString paneTitle() {
        const bool loaded = spinUntil([&] { return page->detailTitle() != nullptr; });
        // The text stands in for a null title label, so a pane that never loads fails the
        // comparison instead of crashing the test.
        return loaded ? page->detailTitle()->text() : QStringLiteral("<not loaded>");
    }
    // Waits for one given title. After a click the pane may still show the entry before, which
    // paneTitle() would accept.
    bool paneShows(const QString& title) {
        return spinUntil(
            [&] { return page->detailTitle() && page->detailTitle()->text() == title; });
    }

    QSet<QString> permissions;
    std::unique_ptr<KnowledgeSettingsPage> page;
};

TEST_F(KnowledgePageTest, HeaderOffersWritingAndDraftsByPermission) {
    const QString view = "view_core_knowledge";
    const QString create = "create_core_knowledge";
    const QString edit = "edit_core_knowledge";
    struct Case {
        QSet<QString> slugs;
        int draftCount;
        bool writeShown;
        bool draftsShown;
        bool badgeShown;
        QString badge;
    };
    // The badge is hidden at zero and stops counting after 99, so 100 reads 99+. A user who may
    // neither create nor edit gets a badge of 0 even though the server reports 7.
    const Case cases[] = {
        {{view, create}, 0, true, true, false, "0"},
        {{view, create}, 7, true, true, true, "7"},
        {{view, create}, 99, true, true, true, "99"},
        {{view, create}, 100, true, true, true, "99+"},
        // Editing without creating: the drafts and their count, no write icon.
        {{view, edit}, 7, false, true, true, "7"},
        // Neither: no drafts icon whatever the count.
        {{view}, 7, false, false, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.slugs.values().join(',').toStdString() << " " << c.draftCount);
        pages[1] = knowledgePage(1, 1, 3, c.draftCount);
        startWith(c.slugs);
        EXPECT_EQ(page->writeButton()->isVisible(), c.writeShown);
        EXPECT_EQ(page->draftsButton()->isVisible(), c.draftsShown);
        EXPECT_EQ(page->draftBadge()->isVisible(), c.badgeShown);
        EXPECT_EQ(page->draftBadge()->text(), c.badge);
        // The next case builds its own page and container, so these are taken down here, the page
        // first.
        page.reset();
        container->dispose();
        container.reset();
    }
}

TEST_F(KnowledgePageTest, RowsAreNamedByTitlesAndTheFirstEntryIsShownBeside) {
    QJsonObject reply = knowledgePage(1, 1, 2);
    QJsonArray rows = reply.value("data").toArray();
    QJsonObject untitled = knowledgeRow("u1");
    untitled.remove("title");
    rows.append(untitled);
    // toArray() gave a copy, so the longer array has to be written back into the reply.
    reply["data"] = rows;
    pages[1] = reply;
    startWith({"view_core_knowledge"});

    EXPECT_EQ(shownBody(), "knowledgeListArea");
    QAbstractItemModel* model = page->list()->model();
    ASSERT_EQ(model->rowCount(), 3);
    // Accessible text names a row by its title alone, while the display text adds the body preview
    // on a second line.
    EXPECT_EQ(model->index(0, 0).data(Qt::AccessibleTextRole).toString(), "Entry p1-0");
    EXPECT_EQ(model->index(0, 0).data(Qt::DisplayRole).toString(), "Entry p1-0\nBody p1-0");
    // Without a title the row is its preview alone.
    EXPECT_EQ(model->index(2, 0).data(Qt::DisplayRole).toString(), "Body u1");
    EXPECT_EQ(paneTitle(), "Entry p1-0");

    // A picked id no longer listed falls back to the first entry.
    container->read(selectedKnowledgeIdProvider).set(QStringLiteral("gone"));
    EXPECT_EQ(paneTitle(), "Entry p1-0");

    // Emits the view's signal directly, as a click on that row would, without needing its position
    // on screen.
    page->list()->clicked(model->index(1, 0));
    EXPECT_TRUE(paneShows("Entry p1-1"));
    // Without a title the panel's title line is empty.
    page->list()->clicked(model->index(2, 0));
    EXPECT_TRUE(paneShows(""));
}

TEST_F(KnowledgePageTest, AnEmptyListInvitesOnlyWritersToCreate) {
    for (const bool canCreate : {true, false}) {
        SCOPED_TRACE(canCreate);
        pages[1] = knowledgePage(1, 1, 0);
        startWith(canCreate ? QSet<QString>{"view_core_knowledge", "create_core_knowledge"}
                            : QSet<QString>{"view_core_knowledge"});
        EXPECT_EQ(shownBody(), "knowledgeEmptyState");
        EXPECT_EQ(page->emptyState()->view()->title(), "No knowledge yet!");
        // Without the right to create, the title stays and the invitation is left out.
        EXPECT_EQ(page->emptyState()->view()->subtitle(),
                  canCreate ? "Create your first knowledge article to get started." : "");
        page.reset();
        container->dispose();
        container.reset();
    }
}

// The drafts sheet over its notifier: the count it brings, deletes and late replies.
class KnowledgeDraftsTest : public KnowledgeFixture {
protected:
    void SetUp() override {
        KnowledgeFixture::SetUp();
        pages[1] = knowledgePage(1, 1, 3, 2);
        // The drafts list reports 12 drafts where the published list says 2, so it is plain which
        // reply a count came from.
        draftPages[1] = knowledgePage(1, 1, 3, 12);
        // Deletes are not answered but queued, so a test can act between the request and its
        // reply.
        h.backend.onDeferred("DELETE", "/core-company-knowledges/{id}",
                             [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                 deletes.push_back(responder);
                             });
        start();
        watchList();
        ASSERT_TRUE(spinUntil([&] { return !listState().isLoading; }));
    }
    void TearDown() override {
        // The sheet was built on the container and has to be gone before the base class takes that
        // down.
        sheet.reset();
        KnowledgeFixture::TearDown();
    }
    void openSheet() {
        sheet = std::make_unique<KnowledgeDraftsSheet>(*container, nullptr);
        sheet->show();
        ASSERT_TRUE(spinUntil([&] { return !drafts().state().isLoading; }));
        settle();
    }
    KnowledgeDraftsNotifier& drafts() { return container->read(knowledgeDraftsProvider); }
    void answerDelete(const FakeHttpReply& reply) {
        // The entry is a guarded pointer that turns null once its responder is destroyed, so both
        // the queue and the pointer are checked.
        ASSERT_TRUE(spinUntil([&] { return !deletes.empty() && deletes.front(); }));
        QPointer<FakeHttpResponder> responder = deletes.front();
        deletes.erase(deletes.begin());
        responder->send(reply);
        settle();
    }
    int deleteRequests() const {
        return int(h.backend.requestsTo("/core-company-knowledges/p1-0", "DELETE").size());
    }

    std::vector<QPointer<FakeHttpResponder>> deletes;
    std::unique_ptr<KnowledgeDraftsSheet> sheet;
};

TEST_F(KnowledgeDraftsTest, OpeningTakesTheDraftCountOfTheDraftsList) {
    ASSERT_EQ(listState().draftCount, 2);
    openSheet();
    EXPECT_EQ(drafts().state().items.size(), 3);
    // The list still said 2 before the sheet opened; the count in the drafts reply replaces it.
    EXPECT_EQ(listState().draftCount, 12);
}

TEST_F(KnowledgeDraftsTest, ADeleteTappedTwiceSendsOneRequestAndLowersTheCountOnce) {
    openSheet();
    QCoro::Task<void> first = drafts().deleteDraft("p1-0");
    // The first call runs as far as its request before returning, so the id is already marked as
    // being deleted. The second call finds the mark and sends nothing.
    QCoro::Task<void> second = drafts().deleteDraft("p1-0");
    EXPECT_TRUE(drafts().state().deletingIds.contains("p1-0"));
    answerDelete(FakeHttpReply::json(204, QJsonValue()));
    EXPECT_EQ(deleteRequests(), 1);
    // 12 - 1: two decrements would have given 10.
    EXPECT_EQ(listState().draftCount, 11);
    EXPECT_EQ(knowledgeIds(drafts().state().items), (QStringList{"p1-1", "p1-2"}));
    EXPECT_TRUE(drafts().state().deletingIds.isEmpty());
    EXPECT_EQ(toasts.texts().count("Draft deleted successfully"), 1);
    // The sheet clears the message after its toast, so a later state change cannot show it again.
    EXPECT_FALSE(drafts().state().successMessageKey);
}

TEST_F(KnowledgeDraftsTest, AFailedDeleteToastsAndKeepsTheDraft) {
    openSheet();
    QCoro::Task<void> deleting = drafts().deleteDraft("p1-0");
    answerDelete(FakeHttpReply::json(500, QJsonObject{{"message", "Delete refused"}}));
    EXPECT_EQ(drafts().state().items.size(), 3);
    // The row and the count change on a confirmed delete, so a refused one has nothing to restore.
    EXPECT_EQ(listState().draftCount, 12);
    EXPECT_EQ(toasts.texts(ToastKind::error).count(), 1);
    // Shown once, then cleared.
    EXPECT_FALSE(drafts().state().error);
}

TEST_F(KnowledgeDraftsTest, AReplyAfterTheSheetClosedChangesNothing) {
    openSheet();
    QCoro::Task<void> deleting = drafts().deleteDraft("p1-0");
    // The request must be out before the sheet closes, otherwise there would be no late reply to
    // test.
    ASSERT_TRUE(spinUntil([&] { return !deletes.empty(); }));
    sheet.reset();
    settle();
    // A step of zero lets the virtual clock run work that is already due, after which the
    // notifier, with no listener left, must be gone.
    h.time.advance(0);
    EXPECT_FALSE(container->exists(knowledgeDraftsProvider));
    // The reply reaches a delete whose notifier no longer exists. It must neither lower the count
    // from 12 nor raise a toast.
    answerDelete(FakeHttpReply::json(204, QJsonValue()));
    EXPECT_EQ(listState().draftCount, 12);
    EXPECT_TRUE(toasts.texts().isEmpty());
}
