/*
 * Drives the tags page and its create and rename sheet with key and mouse events, while a virtual
 * clock decides when the typed search goes out. A test first sets what the backend answers,
 * through `tags` or a handler of its own, then builds the container and last the widget on top of
 * it. Results are read either from the requests the backend recorded or from what the widget
 * shows. The widgets work on the container, so they are destroyed before it is disposed.
 */
#include "knowledge_test_support.h"

#include "common_widget/common_button.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/views/empty_state_view.h"
#include "features/knowledge/presentation/offered/knowledge_tags_page.h"
#include "features/knowledge/presentation/widgets/create_knowledge_tag_sheet.h"
#include "framework/navigation/navigator.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

// The tags page and the tag sheet over the fake backend on virtual time.
class KnowledgeTagsPageTest : public KnowledgeFixture {
protected:
    // Adds a third tag without `created_by`, so that row 2 of the table has no creator. The base
    // handler reads `tags` at each request, so setting it after the base SetUp() is early enough.
    void SetUp() override {
        KnowledgeFixture::SetUp();
        tags = QJsonArray{knowledgeTagRow("t1", "HR"), knowledgeTagRow("t2", "Ops")};
        QJsonObject anonymous = knowledgeTagRow("t3", "Misc");
        anonymous.remove("created_by");
        tags.append(anonymous);
    }
    // An ASSERT that fails in here only leaves open(); the calling test goes on with its next
    // line.
    void open(int width = 1200) {
        start();
        page = std::make_unique<KnowledgeTagsPage>(*container);
        page->resize(width, 800);
        page->show();
        ASSERT_TRUE(
            spinUntil([&] { return page->shownBody()->objectName() != "knowledgeTagsLoading"; }));
        settle();
    }
    void TearDown() override {
        sheet.reset();
        page.reset();
        KnowledgeFixture::TearDown();
    }
    // The store's request for all tags carries pagination "0" and is left out, so only loads of
    // the paged list count. A load without a search adds an empty string.
    QStringList nameQueries() const {
        QStringList names;
        for (const FakeHttpRequest& request :
             h.backend.requestsTo("/core-company-knowledge-tags", "GET")) {
            if (request.query.queryItemValue("pagination") != "0") {
                names << request.query.queryItemValue("name");
            }
        }
        return names;
    }
    // As a person types: a programmatic text is no edit.
    void type(const QString& text) {
        // Replacing text is several edits: the backspace empties the field, then each key adds a
        // character. No virtual time is advanced between them, so they belong to one burst.
        QLineEdit* line = page->searchField()->lineEdit();
        if (!line->text().isEmpty()) {
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Backspace);
        }
        if (!text.isEmpty()) {
            QTest::keyClicks(line, text);
        }
    }

    std::unique_ptr<KnowledgeTagsPage> page;
    std::unique_ptr<CreateKnowledgeTagSheet> sheet;
};

TEST_F(KnowledgeTagsPageTest, OneRequestPerBurstOfTyping) {
    open();
    const qsizetype before = nameQueries().size();
    for (const QString& text : {"H", "HR", "HR "}) {
        type(text);
        // Each burst restarts the wait. The three bursts start at 0, 900 and 1800 ms; a timer left
        // running from the first would fire at 1000 ms. The request is due 1000 ms after the last
        // key, which the extra 100 ms below completes.
        h.time.advance(900);
    }
    settle();
    EXPECT_EQ(nameQueries().size(), before);
    h.time.advance(100);
    ASSERT_TRUE(spinUntil([&] { return nameQueries().size() == before + 1; }));
    // The filter trims what was typed.
    EXPECT_EQ(nameQueries().last(), "HR");
}

TEST_F(KnowledgeTagsPageTest, TheTableShowsADashForNoCreatorAndTheEmptyTextsFollowTheSearch) {
    open();
    ASSERT_EQ(page->shownBody()->objectName(), "knowledgeTagRows");
    // Column 0 numbers the rows from 1, column 2 holds the name and column 3 the creator.
    EXPECT_EQ(page->cellText(0, 0), "1");
    EXPECT_EQ(page->cellText(0, 2), "HR");
    EXPECT_EQ(page->cellText(0, 3), "Aye");
    EXPECT_EQ(page->cellText(2, 3), "-");
    type("nothing like it");
    h.time.advance(1000);
    ASSERT_TRUE(spinUntil([&] { return page->shownBody()->objectName() == "knowledgeTagsEmpty"; }));
    EXPECT_EQ(page->emptyState()->title(), "No data here");
    EXPECT_EQ(page->emptyState()->subtitle(), "Try a different search term");
    // With no tags left and the search cleared, the list is empty for another reason, and the
    // texts must change with it. The wait is on the title because the empty view is already
    // showing.
    tags = QJsonArray{};
    type("");
    h.time.advance(1000);
    ASSERT_TRUE(spinUntil([&] { return page->emptyState()->title() == "No tags found"; }));
    EXPECT_EQ(page->emptyState()->subtitle(), "Create tags to organize your knowledge");
}

TEST_F(KnowledgeTagsPageTest, RenameIsOfferedOnlyForADifferentTrimmedName) {
    const std::optional<KnowledgeTag> hr = KnowledgeTag{"t1", "HR", "Aye", {}};
    struct Case {
        std::optional<KnowledgeTag> existing;
        QString typed;
        bool can;
    };
    // The typed text is trimmed before it is compared: " HR  " becomes "HR", equal to the existing
    // name, so there is nothing to rename. Without an existing tag, text that is not blank is
    // enough.
    const Case cases[] = {
        {std::nullopt, "   ", false}, {std::nullopt, " Legal ", true}, {hr, "HR", false},
        {hr, " HR  ", false},         {hr, "HR team", true},           {hr, "", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CreateKnowledgeTagSheet::canSubmit(c.typed, c.existing), c.can)
            << c.typed.toStdString();
    }
    start();
    sheet = std::make_unique<CreateKnowledgeTagSheet>(*container, hr);
    sheet->show();
    EXPECT_EQ(sheet->nameField()->text(), "HR");
    EXPECT_FALSE(sheet->submitEnabled());
    sheet->nameField()->setText("HR team");
    settle();
    EXPECT_TRUE(sheet->submitEnabled());
    // Checked without settle(), so the button has to follow the field within the same call.
    sheet->nameField()->setText("HR");
    EXPECT_FALSE(sheet->submitEnabled());
}

TEST_F(KnowledgeTagsPageTest, ANewNameIsSentTrimmedAndAFailedSaveKeepsTheSheet) {
    int status = 422;
    h.backend.on("POST", "/core-company-knowledge-tags", [&](const FakeHttpRequest&) {
        return status == 201
                   ? FakeHttpReply::json(201, QJsonObject{{"data", knowledgeTagRow("t9", "Legal")}})
                   : FakeHttpReply::json(422, QJsonObject{{"message", "name_taken"}});
    });
    start();
    sheet = std::make_unique<CreateKnowledgeTagSheet>(*container, std::nullopt);
    sheet->show();
    // Disabled in the first frame, then following the field.
    EXPECT_FALSE(sheet->submitEnabled());
    sheet->nameField()->setText("  Legal ");
    settle();
    ASSERT_TRUE(sheet->submitEnabled());
    // A QCoro task starts running when it is called, so the request is under way while the test
    // spins for the toast.
    QCoro::Task<void> failing = sheet->submit();
    ASSERT_TRUE(spinUntil([&] { return !toasts.shown.empty(); }));
    settle();
    EXPECT_EQ(sheet->nameField()->text(), "  Legal ");
    EXPECT_TRUE(sheet->isVisible());
    const FakeHttpRequest sent =
        h.backend.requestsTo("/core-company-knowledge-tags", "POST").last();
    // Both checks are needed: the first alone would also pass for an untrimmed "  Legal ", which
    // contains "Legal".
    EXPECT_TRUE(sent.body.contains("Legal"));
    EXPECT_FALSE(sent.body.contains("  Legal "));
}

// The page on a navigator, so the tag sheet really opens.
TEST_F(KnowledgeTagsPageTest, APressedEditIconOpensTheTagSheetForItsRow) {
    Navigator::setAnimationsEnabled(false);
    start();
    // A local navigator is gone at the end of the test body, before TearDown() disposes the
    // container its page reads from.
    Navigator navigator;
    auto* shown = new KnowledgeTagsPage(*container);
    navigator.setHome(shown);
    navigator.resize(1200, 800);
    navigator.show();
    ASSERT_TRUE(spinUntil([&] { return shown->shownBody()->objectName() == "knowledgeTagRows"; }));
    settle();
    PaintedTableView* view = shown->table()->view();
    // Row 1 is the second tag, "Ops", and column 4 holds the row's actions, of which number 0 is
    // edit.
    const QModelIndex actionCell = view->model()->index(1, 4);
    const QPoint icon = view->actionRect(actionCell, 0).center();
    // Through the window, as the pointer does: whatever lies over the table takes the click.
    const QPoint at = view->viewport()->mapTo(&navigator, icon);
    QTest::mouseMove(navigator.windowHandle(), at);
    QTest::mousePress(navigator.windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(navigator.windowHandle(), Qt::LeftButton, {}, at);
    CreateKnowledgeTagSheet* opened = nullptr;
    ASSERT_TRUE(spinUntil(
        [&] { return (opened = navigator.findChild<CreateKnowledgeTagSheet*>()) != nullptr; }));
    EXPECT_EQ(opened->nameField()->text(), "Ops");
}
