#include "knowledge_test_support.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "features/knowledge/presentation/offered/knowledge_settings_page.h"

#include <QLabel>
#include <QListView>
#include <QToolButton>

// The knowledge base page over the fake backend: what the header offers by permission,
// the list rows and the entry beside them.
class KnowledgePageTest : public KnowledgeFixture {
protected:
    void startWith(QSet<QString> slugs) {
        permissions = std::move(slugs);
        std::vector<ProviderOverride> all = overrides();
        all.push_back(hasPermissionProvider.overrideWith(
            [this](Ref&, const QString& slug) { return permissions.contains(slug); }));
        container = std::make_unique<ProviderContainer>(std::move(all), &h.time);
        page = std::make_unique<KnowledgeSettingsPage>(*container);
        page->resize(1200, 800);
        page->show();
        ASSERT_TRUE(spinUntil([&] { return !listState().isLoading; }));
        settle();
    }
    void TearDown() override {
        page.reset();
        KnowledgeFixture::TearDown();
    }
    QString shownBody() const { return page->shownBody()->objectName(); }

    QSet<QString> permissions;
    std::unique_ptr<KnowledgeSettingsPage> page;
};

TEST_F(KnowledgePageTest, HeaderOffersWritingAndDraftsOnlyToWriters) {
    struct Case {
        bool canCreate;
        int draftCount;
        bool writeShown;
        bool badgeShown;
        QString badge;
    };
    const Case cases[] = {
        {true, 0, true, false, "0"},    {true, 7, true, true, "7"},    {true, 99, true, true, "99"},
        {true, 100, true, true, "99+"}, {false, 7, false, false, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.canCreate << " " << c.draftCount);
        pages[1] = knowledgePage(1, 1, 3, c.draftCount);
        startWith(c.canCreate ? QSet<QString>{"view_core_knowledge", "create_core_knowledge"}
                              : QSet<QString>{"view_core_knowledge"});
        EXPECT_EQ(page->writeButton()->isVisible(), c.writeShown);
        EXPECT_EQ(page->draftCountLabel()->isVisible(), c.badgeShown);
        EXPECT_EQ(page->draftCountLabel()->text(), c.badge);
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
    reply["data"] = rows;
    pages[1] = reply;
    startWith({"view_core_knowledge"});

    EXPECT_EQ(shownBody(), "knowledgeListArea");
    QAbstractItemModel* model = page->list()->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 0).data(Qt::AccessibleTextRole).toString(), "Entry p1-0");
    EXPECT_EQ(model->index(0, 0).data(Qt::DisplayRole).toString(), "Entry p1-0\nBody p1-0");
    // Without a title the row is its preview alone.
    EXPECT_EQ(model->index(2, 0).data(Qt::DisplayRole).toString(), "Body u1");
    EXPECT_EQ(page->detailTitle()->text(), "Entry p1-0");

    // A picked id no longer listed falls back to the first entry.
    container->read(selectedKnowledgeIdProvider).set(QStringLiteral("gone"));
    EXPECT_EQ(page->detailTitle()->text(), "Entry p1-0");

    page->list()->clicked(model->index(1, 0));
    EXPECT_EQ(page->detailTitle()->text(), "Entry p1-1");
    page->list()->clicked(model->index(2, 0));
    EXPECT_TRUE(page->detailTitle()->isHidden());
}

TEST_F(KnowledgePageTest, AnEmptyListInvitesOnlyWritersToCreate) {
    for (const bool canCreate : {true, false}) {
        SCOPED_TRACE(canCreate);
        pages[1] = knowledgePage(1, 1, 0);
        startWith(canCreate ? QSet<QString>{"view_core_knowledge", "create_core_knowledge"}
                            : QSet<QString>{"view_core_knowledge"});
        EXPECT_EQ(shownBody(), "knowledgeEmptyState");
        EXPECT_EQ(page->emptyLabel()->text(),
                  canCreate ? "No knowledge yet!\nCreate your first knowledge article to get "
                              "started."
                            : "No knowledge yet!");
        page.reset();
        container->dispose();
        container.reset();
    }
}
