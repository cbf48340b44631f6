/*
 * Tests the knowledge views from the smallest part to the largest: the text layout of a card, the
 * detail panel, the search and its sheet, and the settings page at desktop and smaller sizes. The
 * layout tests call plain functions on entries built by hand, while the panel, search and page
 * tests run over the fake backend. Fixtures that need permissions, a role or a company append
 * overrides before they build the container. A typed search takes two steps throughout: advance
 * virtual time by 350 ms, then spin the event loop until the answer is in.
 */
#include "knowledge_test_support.h"

#include "common_widget/images/common_cached_image.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/views/list_error_view.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/knowledge/presentation/offered/knowledge_settings_page.h"
#include "features/knowledge/presentation/pages/knowledge_detail_page.h"
#include "features/knowledge/presentation/providers/knowledge_search_notifier.h"
#include "features/knowledge/presentation/widgets/knowledge_card.h"
#include "features/knowledge/presentation/widgets/knowledge_detail_loader.h"
#include "features/knowledge/presentation/widgets/knowledge_detail_panel.h"
#include "features/knowledge/presentation/widgets/knowledge_search_sheet.h"
#include "features/role_permission/presentation/current_role_providers.h"
#include "framework/navigation/navigator.h"
#include "shared/delta/delta_text.h"
#include "shared/env.h"
#include "utils/format/util_date_time_parser.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/fields/common_search_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>

namespace {

// Types into a field as a person does, replacing what it holds (programmatic text is not an
// edit and reaches no change callback).
inline void typeText(QLineEdit* line, const QString& text) {
    line->setFocus();
    // Emptying the field is an edit of its own, so going from "zzz" to "zzzz" passes through blank
    // text. No virtual time is advanced in between, so only the final text is searched.
    if (!line->text().isEmpty()) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
    }
    if (!text.isEmpty()) {
        QTest::keyClicks(line, text);
    }
}

// Both times are equal, which a card shows as not edited. Each test then changes just the property
// it is about.
Knowledge entryWith(const QString& id) {
    Knowledge entry;
    entry.id = id;
    entry.title = QStringLiteral("Entry %1").arg(id);
    entry.content = QStringLiteral("[{\"insert\":\"Body %1\\n\"}]").arg(id);
    entry.status = KnowledgeStatus::published;
    entry.authorName = QStringLiteral("Aye Aye");
    entry.createdAt = QDateTime(QDate(2026, 3, 4), QTime(9, 30), Qt::UTC);
    entry.updatedAt = entry.createdAt;
    return entry;
}

UploadedFile attachment(const QString& name, const QString& path, FileType type,
                        std::optional<qint64> size) {
    UploadedFile file;
    file.id = name;
    file.fileName = name;
    file.filePath = path;
    file.type = type;
    // No value means the size is unknown, which is shown like zero bytes.
    file.fileSize = size;
    file.uploadStatus = UploadStatus::completed;
    return file;
}

// A scope guard: the override is cleared even when an ASSERT leaves the test early.
struct ContentHost {
    ContentHost() { Env::setOverrideForTesting(QStringLiteral("CONTENT_HOST"), "cdn.example"); }
    ~ContentHost() { Env::clearOverridesForTesting(); }
};

} // namespace

// The card's lines for one width, as the list paints them.
TEST(KnowledgeCardLayoutTest, LinesFollowTheEntry) {
    const KnowledgeCardTexts texts{QStringLiteral("Draft"), QStringLiteral("Edited on")};
    struct Case {
        const char* name;
        std::function<void(Knowledge&)> change;
        bool desktop;
        QString title;
        int previewLines;
        bool draftChip;
        QString timestampStart;
        bool italic;
    };
    const QDateTime created = entryWith("x").createdAt;
    // Built with the same formatter and the same change to local time as the card, so the test
    // passes in any time zone.
    const QString createdDot = UtilDateTimeParser::formatDateDotAmPm(created.toLocalTime());
    // The cases at 500 ms and at one second enclose the limit from which an entry counts as
    // edited. A missing title stays an empty line, with no text put in its place.
    const Case cases[] = {
        {"plain", [](Knowledge&) {}, false, "Entry x", 1, false, createdDot, false},
        {"no title", [](Knowledge& e) { e.title.reset(); }, false, "", 1, false, createdDot, false},
        {"empty body", [](Knowledge& e) { e.content = "[{\"insert\":\"\\n\"}]"; }, false, "Entry x",
         0, false, createdDot, false},
        // Saved again half a second later: still the creation time, upright.
        {"0.5 s edit", [](Knowledge& e) { e.updatedAt = e.createdAt.addMSecs(500); }, false,
         "Entry x", 1, false, createdDot, false},
        {"edited", [](Knowledge& e) { e.updatedAt = e.createdAt.addSecs(1); }, false, "Entry x", 1,
         false, "Edited on ", true},
        {"draft", [](Knowledge& e) { e.status = KnowledgeStatus::draft; }, false, "Entry x", 1,
         true, createdDot, false},
        // Desktop always shows the creation time beside the calendar.
        {"desktop edited", [](Knowledge& e) { e.updatedAt = e.createdAt.addDays(3); }, true,
         "Entry x", 1, false, UtilDateTimeParser::formatDateWithAmPm(created.toLocalTime()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh entry for each case, so no change leaks into the next one.
        Knowledge entry = entryWith("x");
        c.change(entry);
        // 320 is the width and 3 the most preview lines. These bodies have one line at most, so
        // neither limit cuts anything here.
        const KnowledgeCardLayout layout = KnowledgeCardLayout::make(
            entry, knowledgeCardPreview(entry.content), 320, 3, c.desktop, QFont(), texts);
        EXPECT_EQ(layout.title, c.title);
        EXPECT_EQ(layout.previewLines.size(), c.previewLines);
        EXPECT_EQ(layout.draft, c.draftChip);
        // Only the start is compared, because the edited form goes on with a date after "Edited on
        // ".
        EXPECT_TRUE(layout.timestamp.startsWith(c.timestampStart))
            << layout.timestamp.toStdString();
        EXPECT_EQ(layout.italicTimestamp, c.italic);
        EXPECT_EQ(layout.calendarIcon, c.desktop);
    }
}

TEST(KnowledgeCardLayoutTest, PreviewTrimsLinesAndKeepsBulletsAndNumbers) {
    // In a delta the list attribute sits on the line break and applies to the text before it:
    // "first" becomes a bullet through the break that follows it.
    const QString delta = QStringLiteral(
        "[{\"insert\":\"  Intro  \\n\"},{\"insert\":\"first\"},"
        "{\"insert\":\"\\n\",\"attributes\":{\"list\":\"bullet\"}},{\"insert\":\"step\"},"
        "{\"insert\":\"\\n\",\"attributes\":{\"list\":\"ordered\"}}]");
    EXPECT_EQ(knowledgeCardPreview(delta), "Intro\n• first\n1. step");
    Knowledge entry = entryWith("t");
    entry.tags = {KnowledgeTag{"1", "HR", "", {}}, KnowledgeTag{"2", "Finance", "", {}}};
    const KnowledgeCardLayout layout = KnowledgeCardLayout::make(
        entry, knowledgeCardPreview(delta), 320, 2, true, QFont(), {"Draft", "Edited on"});
    // Three lines into a limit of two: the last line that fits gets " …" to show that more
    // follows.
    EXPECT_EQ(layout.previewLines, QStringList({"Intro", "• first …"}));
    EXPECT_EQ(layout.tagNames, QStringList({"HR", "Finance"}));
}

// The preview reads only the head of a body; it must agree with the full outline there.
TEST(KnowledgeCardLayoutTest, PreviewAgreesWithTheFullOutline) {
    // Chosen to upset a reader that stops early: escaped quotes and Unicode, an embedded picture,
    // numbering across indents and a blank line, brackets inside a link, text that is no JSON, and
    // JSON that breaks off.
    const QString cases[] = {
        "[{\"insert\":\"Quote \\\"this\\\" \\u1000\\u103b\\\\ end\\n\"}]",
        "[{\"insert\":{\"image\":\"x.png\"}},{\"insert\":\"after\\n\"}]",
        "[{\"insert\":\"a\"},{\"insert\":\"\\n\",\"attributes\":{\"list\":\"ordered\",\"indent\":1}"
        "},"
        "{\"insert\":\"b\"},{\"insert\":\"\\n\",\"attributes\":{\"list\":\"ordered\"}},"
        "{\"insert\":\"\\n\"},{\"insert\":\"c\"},{\"insert\":\"\\n\",\"attributes\":{\"list\":"
        "\"ordered\"}}]",
        "[{\"insert\":\"bold\",\"attributes\":{\"bold\":true,\"link\":\"https://x/[1]\"}},"
        "{\"insert\":\" rest\\none\\ntwo\\nthree\\nfour\\nfive\\n\"}]",
        "plain text\n\n  second  ",
        "[{\"insert\":\"broken\"",
    };
    for (const QString& content : cases) {
        SCOPED_TRACE(content.toStdString());
        QStringList outline;
        for (const QString& line : deltaToOutlineText(content).split('\n')) {
            // The preview equals the first four outline lines that are not blank, trimmed. For the
            // bold case these are "bold rest", "one", "two" and "three"; "four" and "five" are
            // left out.
            if (!line.trimmed().isEmpty() && outline.size() < 4) {
                outline << line.trimmed();
            }
        }
        EXPECT_EQ(knowledgeCardPreview(content), outline.join('\n'));
    }
    // An empty delta is no preview at all.
    EXPECT_EQ(knowledgeCardPreview("[]"), "");
}

TEST(KnowledgeAttachmentTest, SizesInKilobytesWithOneDecimal) {
    // A kilobyte is 1024 bytes: 1536 / 1024 gives 1.5. There is no larger unit, so 1048576 bytes
    // read 1024.0 KB.
    const std::pair<std::optional<qint64>, QString> cases[] = {
        {std::nullopt, "0.0 KB"}, {0, "0.0 KB"}, {1536, "1.5 KB"}, {1048576, "1024.0 KB"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(knowledgeAttachmentSizeText(bytes), text);
    }
}

// The panel over a container with the member's permissions, role and company.
class KnowledgePanelTest : public KnowledgeFixture {
protected:
    // Used in place of start(), which would build a container without these three overrides.
    void startWith(QSet<QString> slugs, QString role = "Manager") {
        permissions = std::move(slugs);
        std::vector<ProviderOverride> all = overrides();
        // Looks into `permissions` at the moment it is asked, through the fixture, and keeps no
        // copy of the set.
        all.push_back(hasPermissionProvider.overrideWith(
            [this](Ref&, const QString& slug) { return permissions.contains(slug); }));
        all.push_back(currentRoleNameProvider.overrideWithValue(role));
        Company company;
        company.name = QStringLiteral("Velmora Trading");
        all.push_back(currentCompanyProvider.overrideWithValue(std::optional<Company>(company)));
        container = std::make_unique<ProviderContainer>(std::move(all), &h.time);
    }
    QSet<QString> permissions;
};

TEST_F(KnowledgePanelTest, EditOnlyForOwnEntriesWithThePermission) {
    struct Case {
        bool mine;
        bool permitted;
        bool closeForm;
        bool edit;
    };
    // The edit button needs all three: an own entry, the permission and not the close form. The
    // last row meets the first two and still has no button.
    const Case cases[] = {{true, true, false, true},
                          {true, false, false, false},
                          {false, true, false, false},
                          {false, false, false, false},
                          {true, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mine << c.permitted << c.closeForm);
        startWith(c.permitted ? QSet<QString>{"edit_core_knowledge"} : QSet<QString>{});
        Knowledge entry = entryWith("e");
        entry.isMine = c.mine;
        // Passing a close callback is what selects the close form; nullptr gives the ordinary one.
        KnowledgeDetailPanel panel(
            *container, entry, [] {}, [] {}, c.closeForm ? std::function<void()>([] {}) : nullptr);
        // Buttons that do not apply are not built at all, so the checks are for null pointers and
        // not for visibility.
        EXPECT_EQ(panel.editButton() != nullptr, c.edit);
        EXPECT_EQ(panel.closeButton() != nullptr, c.closeForm);
        // The close form is for reading: no preview either.
        EXPECT_EQ(panel.previewButton() != nullptr, !c.closeForm);
        // The role line is the member's, so only under their own entries.
        const QStringList footer = c.mine ? QStringList{"Aye Aye", "Manager", "Velmora Trading"}
                                          : QStringList{"Aye Aye", "Velmora Trading"};
        EXPECT_EQ(panel.footerLines(), footer);
        container->dispose();
        container.reset();
    }
}

TEST_F(KnowledgePanelTest, AnEmptyRoleNameLeavesNoLineAndDraftsCarryTheChip) {
    startWith({}, QString());
    Knowledge entry = entryWith("d");
    entry.isMine = true;
    entry.status = KnowledgeStatus::draft;
    entry.title.reset();
    KnowledgeDetailPanel panel(*container, entry);
    // The empty role is left out altogether, so no blank line stands between the author and the
    // company.
    EXPECT_EQ(panel.footerLines(), QStringList({"Aye Aye", "Velmora Trading"}));
    EXPECT_NE(panel.draftChip(), nullptr);
    EXPECT_EQ(panel.title()->text(), "");
    EXPECT_TRUE(panel.metaText().contains("Created By Aye Aye"));
}

TEST_F(KnowledgePanelTest, ServerAddressesAreFetchedNeverReadFromDisk) {
    ContentHost host;
    startWith({});
    QTemporaryDir dir;
    const QString local = dir.filePath("secret.png");
    QFile file(local);
    // The file really exists, so a panel that read local paths would find something to open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    Knowledge entry = entryWith("a");
    // Four pictures, one for each form a path can take: relative, absolute on disk, a file:
    // address and a full https address. The document at the end is the only one that is no
    // picture.
    entry.attachments = {
        attachment("relative.png", "knowledge/relative.png", FileType::image, 1536),
        attachment("local.png", local, FileType::image, std::nullopt),
        attachment("scheme.png", "file://" + local, FileType::image, 10),
        attachment("full.png", "https://files.example/full.png", FileType::image, 10),
        attachment("notes.pdf", "knowledge/notes.pdf", FileType::other, std::nullopt),
    };
    QWidget desktop;
    desktop.resize(1200, 800);
    // The width of the parent decides the form: 1200 gives thumbnails, and 500 further down gives
    // cards. Each parent is declared before its panel, so the panel is destroyed first and not
    // deleted a second time by the parent.
    KnowledgeDetailPanel panel(*container, entry, {}, {}, {}, &desktop);
    ASSERT_NE(panel.attachments(), nullptr);
    ASSERT_EQ(panel.thumbnails().size(), 4);
    for (const CommonCachedImage* image : panel.thumbnails()) {
        SCOPED_TRACE(image->fullUrl().toStdString());
        EXPECT_TRUE(image->fullUrl().startsWith("https://")) << image->fullUrl().toStdString();
    }
    // A relative path is put behind the content host and a fixed folder; the host is the one
    // ContentHost has set.
    EXPECT_EQ(panel.thumbnails().at(0)->fullUrl(),
              "https://cdn.example/tolvik-ai-chat/knowledge/relative.png");
    // Looks at the keys of the image cache as well, since a right address on the widget alone does
    // not show what was asked for.
    for (const QString& fetched : pictures->entries.keys()) {
        EXPECT_FALSE(fetched.startsWith('/') || fetched.startsWith("file:"))
            << fetched.toStdString();
    }
    // Desktop: thumbnails for the images, a card with its size for the other file.
    EXPECT_EQ(panel.attachmentSizes(), QStringList({"0.0 KB"}));
    // Smaller sizes: every attachment as a card, images first.
    QWidget small;
    small.resize(500, 800);
    KnowledgeDetailPanel narrow(*container, entry, {}, {}, {}, &small);
    // 1536 bytes read 1.5 KB, 10 bytes round down to 0.0 KB, and an unknown size reads the same.
    EXPECT_EQ(narrow.attachmentSizes(),
              QStringList({"1.5 KB", "0.0 KB", "0.0 KB", "0.0 KB", "0.0 KB"}));
    for (const CommonCachedImage* image : narrow.thumbnails()) {
        EXPECT_TRUE(image->fullUrl().startsWith("https://")) << image->fullUrl().toStdString();
    }
}

// The search sheet's notifier on virtual time against the fake backend.
class KnowledgeSearchTest : public KnowledgeFixture {
protected:
    void SetUp() override {
        KnowledgeFixture::SetUp();
        start();
        // Held for the whole test, so each read of the provider meets the same running search.
        subscriptions.push_back(container->listen(knowledgeSearchProvider, [] {}));
    }
    KnowledgeSearchNotifier& search() { return container->read(knowledgeSearchProvider); }
    // Texts in the order they were sent. A list request without a search would show up as an empty
    // string, so the checks for an empty list also rule that out.
    QStringList searches() const {
        QStringList texts;
        for (const FakeHttpRequest& request :
             h.backend.requestsTo("/core-company-knowledges", "GET")) {
            texts << request.query.queryItemValue("search");
        }
        return texts;
    }
};

TEST_F(KnowledgeSearchTest, KeystrokesUnder350MsApartMakeOneRequestForTheWholeText) {
    EXPECT_TRUE(searches().isEmpty());
    for (const QString& text : {"o", "on", "onb", "onbo"}) {
        search().setQuery(text);
        // Four waits of 349 ms are 1396 ms in all, far beyond 350, and still nothing is sent,
        // because each change starts the wait again. One more millisecond completes 350 ms after
        // "onbo".
        h.time.advance(349);
    }
    EXPECT_TRUE(searches().isEmpty());
    h.time.advance(1);
    ASSERT_TRUE(spinUntil([&] { return !search().state().isLoading && searches().size() == 1; }));
    EXPECT_EQ(searches(), QStringList({"onbo"}));
    EXPECT_TRUE(search().state().hasSearched);
    // The fake backend does not filter entries by search text, so these are the three rows of the
    // default page.
    EXPECT_EQ(search().state().results.size(), 3);
    const FakeHttpRequest sent = h.backend.requestsTo("/core-company-knowledges", "GET").last();
    EXPECT_EQ(sent.query.queryItemValue("page"), "1");
    EXPECT_FALSE(sent.query.hasQueryItem("status"));
}

TEST_F(KnowledgeSearchTest, BlanksSendNothingAndGoBackToTheFirstMessage) {
    search().setQuery("hr");
    h.time.advance(350);
    // The first search must be finished, so that there are results to clear and exactly one
    // request to count from.
    ASSERT_TRUE(spinUntil([&] { return !search().state().isLoading && !searches().isEmpty(); }));
    search().setQuery("   ");
    h.time.advance(350);
    settle();
    EXPECT_EQ(searches().size(), 1);
    EXPECT_FALSE(search().state().hasSearched);
    EXPECT_TRUE(search().state().results.isEmpty());
    // The query keeps the blanks as typed, although they count as no search.
    EXPECT_EQ(search().state().query, "   ");
}

TEST_F(KnowledgeSearchTest, ALateAnswerIsDroppedAndAFailureEmptiesTheResults) {
    // Held before the first search, so both requests wait and the test chooses which one is
    // answered first.
    heldPages = {1};
    search().setQuery("old");
    h.time.advance(350);
    // Waiting for each request in turn fixes the order in `held`: index 0 is "old" and index 1 is
    // "new".
    ASSERT_TRUE(spinUntil([&] { return held[1].size() == 1; }));
    search().setQuery("new");
    h.time.advance(350);
    ASSERT_TRUE(spinUntil([&] { return held[1].size() == 2; }));
    // The newer search answers first; the older one's rows never show.
    QPointer<FakeHttpResponder> older = held[1][0];
    QPointer<FakeHttpResponder> newer = held[1][1];
    newer->send(FakeHttpReply::json(200, knowledgePage(1, 1, 2)));
    ASSERT_TRUE(spinUntil([&] { return !search().state().isLoading; }));
    // The older answer has no rows and the newer one two, so a late answer that got through would
    // change the size from 2 to 0.
    older->send(FakeHttpReply::json(200, knowledgePage(1, 1, 0)));
    settle();
    EXPECT_EQ(search().state().results.size(), 2);

    // The hold has to go first: the handler checks it before failures, so the request would wait
    // instead of fail.
    heldPages.clear();
    failPages = {1};
    search().setQuery("broken");
    h.time.advance(350);
    ASSERT_TRUE(spinUntil([&] { return search().state().error.has_value(); }));
    // Two rows were showing before this search, so the failure must have removed them.
    EXPECT_TRUE(search().state().results.isEmpty());
    EXPECT_FALSE(search().state().isLoading);
}

TEST_F(KnowledgeSearchTest, TheSheetShowsOneStateAtATime) {
    // The sheet works on the same container as search(), so the test can wait on the notifier's
    // state and then read the sheet's texts.
    KnowledgeSearchSheet sheet(*container, [](const Knowledge&) {});
    EXPECT_EQ(sheet.messageTitle(), "No data here");
    EXPECT_EQ(sheet.messageSubtitle(), "Type something to search Knowledge!");
    EXPECT_FALSE(sheet.searchField()->showsResetIcon());
    pages[1] = knowledgePage(1, 1, 0);
    typeText(sheet.searchField()->lineEdit(), "zzz");
    h.time.advance(350);
    // isLoading is false before the first search too; hasSearched tells that the answer has
    // arrived.
    ASSERT_TRUE(
        spinUntil([&] { return !search().state().isLoading && search().state().hasSearched; }));
    EXPECT_EQ(sheet.messageTitle(), "No data here");
    // The hint to type something belongs to the time before a search. A search without results
    // keeps the title but has no second line.
    EXPECT_EQ(sheet.messageSubtitle(), "");
    failPages = {1};
    typeText(sheet.searchField()->lineEdit(), "zzzz");
    h.time.advance(350);
    ASSERT_TRUE(spinUntil([&] { return search().state().error.has_value(); }));
    EXPECT_FALSE(sheet.messageTitle().isEmpty());
    EXPECT_EQ(sheet.messageSubtitle(), "");
    // The search before this one found nothing; what counts here is that the error stands alone,
    // without cards.
    EXPECT_TRUE(sheet.resultCards().isEmpty());
    failPages.clear();
    pages[1] = knowledgePage(1, 1, 2);
    typeText(sheet.searchField()->lineEdit(), "entry");
    h.time.advance(350);
    ASSERT_TRUE(spinUntil([&] { return sheet.resultCards().size() == 2; }));
    for (const KnowledgeCard* card : sheet.resultCards()) {
        EXPECT_FALSE(card->isSelected());
    }
}

// The page at both sizes: footer, pane and where a search result goes.
class KnowledgePageSizesTest : public KnowledgeFixture {
protected:
    // The answers for the first page must be set before this call, because it waits until the list
    // has loaded.
    void startAt(int width, QSet<QString> slugs = {"view_core_knowledge"}) {
        permissions = std::move(slugs);
        std::vector<ProviderOverride> all = overrides();
        all.push_back(hasPermissionProvider.overrideWith(
            [this](Ref&, const QString& slug) { return permissions.contains(slug); }));
        container = std::make_unique<ProviderContainer>(std::move(all), &h.time);
        // Answers any id with an entry of that id, also one the list does not hold. A stale pick
        // therefore would load, and the fall back to the first entry has to come from the page.
        h.backend.on("GET", "/core-company-knowledges/{id}", [](const FakeHttpRequest& request) {
            return FakeHttpReply::json(200,
                                       QJsonObject{{"data", knowledgeRow(request.param("id"))}});
        });
        page = std::make_unique<KnowledgeSettingsPage>(*container);
        page->resize(width, 800);
        page->show();
        ASSERT_TRUE(spinUntil([&] { return !listState().isLoading; }));
        settle();
    }
    void TearDown() override {
        // The page reads from the container and goes before the base TearDown() disposes it.
        page.reset();
        KnowledgeFixture::TearDown();
    }
    QSet<QString> permissions;
    std::unique_ptr<KnowledgeSettingsPage> page;
};

TEST_F(KnowledgePageSizesTest, TheFooterShowsWhilePagingAndRetriesAFailedPage) {
    // Thirty rows overflow the 800 pixel high page, and the last page number 2 says there is more
    // to load.
    pages[1] = knowledgePage(1, 2, 30);
    // Holding page 2 keeps the list in its loading state long enough to look at the footer.
    heldPages = {2};
    startAt(1200);
    ASSERT_TRUE(page->isDesktopLayout());
    // Reaching the end of the scroll range is what asks for the next page.
    page->list()->verticalScrollBar()->setValue(page->list()->verticalScrollBar()->maximum());
    ASSERT_TRUE(spinUntil([&] { return listState().isLoadingMore; }));
    settle();
    EXPECT_TRUE(page->model()->hasFooter());
    // 30 entries and one row for the footer, which therefore sits at index 30 below.
    EXPECT_EQ(page->model()->rowCount(), 31);
    releaseOldest(2, FakeHttpReply::json(202, QJsonObject{{"message", "down"}}));
    ASSERT_TRUE(spinUntil([&] { return listState().loadMoreError.has_value(); }));
    settle();
    QWidget* footer = page->list()->indexWidget(page->model()->index(30));
    ASSERT_NE(footer, nullptr);
    auto* error = footer->findChild<ListErrorView*>();
    ASSERT_NE(error, nullptr);
    // Lifted before the click, otherwise the retry would be held like the first request.
    heldPages.clear();
    pages[2] = knowledgePage(2, 2, 5);
    error->retryButton()->click();
    // 30 entries and the 5 of page 2. Page 2 is the last, so the footer row goes away and the row
    // count equals the number of entries.
    ASSERT_TRUE(spinUntil([&] { return listState().items.size() == 35; }));
    settle();
    EXPECT_FALSE(page->model()->hasFooter());
    EXPECT_EQ(page->model()->rowCount(), 35);
}

// Cards are laid out with the list; painting and scrolling only draw them, also in a view
// that keeps its rows at the width they had before the scroll bar showed.
TEST(KnowledgeCardDelegateTest, PaintingLaysNoCardOutAgain) {
    QListView list;
    // Model and delegate are children of the list and are deleted with it.
    auto* model = new KnowledgeListModel(&list);
    auto* delegate = new KnowledgeCardDelegate(model, &list);
    list.setModel(model);
    list.setItemDelegate(delegate);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Small enough that 30 cards do not fit, so the scroll bar appears and takes some of the
    // width.
    list.resize(340, 400);
    list.show();
    QList<Knowledge> entries;
    for (int i = 0; i < 30; ++i) {
        Knowledge entry;
        entry.id = QString::number(i);
        entry.title = QStringLiteral("Entry %1").arg(i);
        entry.content = QStringLiteral(R"([{"insert":"Check the racks before the shift\n"}])");
        entry.createdAt = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
        entry.updatedAt = entry.createdAt;
        entries.append(entry);
    }
    model->setEntries(entries);
    QCoreApplication::processEvents();
    QScrollBar* bar = list.verticalScrollBar();
    const auto scrollThrough = [&] {
        // The maximum is read again at each step, because it can change while cards are laid out.
        for (int y = 0; y <= bar->maximum(); y += 120) {
            bar->setValue(y);
            // repaint() paints at once, while update() could merge several positions into one
            // painting.
            list.viewport()->repaint();
        }
        QCoreApplication::processEvents();
    };
    // The first pass may still lay out for the width the scroll bar leaves.
    scrollThrough();
    // Without a scroll range the second pass would paint a single position and show nothing about
    // scrolling.
    ASSERT_GT(bar->maximum(), 0);
    // The counter is taken after the first pass, so anything the second pass lays out shows as a
    // difference.
    const int made = delegate->madeLayouts();
    scrollThrough();
    EXPECT_EQ(delegate->madeLayouts(), made);
}

TEST_F(KnowledgePageSizesTest, AFailedFirstPageRetriesFromTheListArea) {
    // Set before the page exists, as its first load must already fail.
    failPages = {1};
    startAt(1200);
    // With no entries to keep, the error takes the place of the whole list, not of a footer row.
    EXPECT_EQ(page->shownBody()->objectName(), "knowledgeListError");
    auto* error = page->shownBody()->findChild<ListErrorView*>();
    ASSERT_NE(error, nullptr);
    failPages.clear();
    error->retryButton()->click();
    ASSERT_TRUE(spinUntil([&] { return listState().items.size() == 3; }));
    settle();
    EXPECT_EQ(page->shownBody()->objectName(), "knowledgeListArea");
}

TEST_F(KnowledgePageSizesTest, PaneAndPaddingBySizeAndPermission) {
    struct Case {
        int width;
        QSet<QString> slugs;
        int rows;
        bool pane;
        QMargins padding;
        bool write;
    };
    const QString view = "view_core_knowledge";
    // The rows differ in width, permission and number of entries. At 500 wide the bottom padding
    // is 88 with the write button and 16 without it, so 72 are kept free for the button.
    const Case cases[] = {
        {1200, {view}, 3, true, QMargins(4, 4, 4, 4), false},
        // An empty list at desktop size is one column without a pane.
        {1200, {view, "create_core_knowledge"}, 0, false, QMargins(4, 4, 4, 4), true},
        {500, {view, "create_core_knowledge"}, 3, false, QMargins(16, 8, 16, 88), true},
        // Editing without creating: no floating button, so no room kept for it.
        {500, {view, "edit_core_knowledge"}, 3, false, QMargins(16, 8, 16, 16), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.rows);
        pages[1] = knowledgePage(1, 1, c.rows);
        startAt(c.width, c.slugs);
        if (c.pane) {
            // Nothing has been picked, so the pane opens the first entry, p1-0.
            ASSERT_TRUE(spinUntil([&] { return page->detailTitle() != nullptr; }));
            EXPECT_EQ(page->detailTitle()->text(), "Entry p1-0");
        } else {
            EXPECT_EQ(page->detailLoader(), nullptr);
        }
        EXPECT_EQ(page->listPadding(), c.padding);
        EXPECT_EQ(page->writeButton()->isVisible(), c.write);
        // The page goes before its container, and the next case builds both again through
        // startAt().
        page.reset();
        container->dispose();
        container.reset();
    }
}

TEST_F(KnowledgePageSizesTest, ASearchResultGoesWhereTheSizeSaidWhenTheSheetOpened) {
    startAt(1200);
    // The pane follows this provider: setting an id is enough to change the entry it shows.
    container->read(selectedKnowledgeIdProvider).set(QStringLiteral("p1-2"));
    settle();
    ASSERT_TRUE(spinUntil(
        [&] { return page->detailTitle() && page->detailTitle()->text() == "Entry p1-2"; }));
    // A stale pick falls back to the first entry.
    container->read(selectedKnowledgeIdProvider).set(QStringLiteral("gone"));
    ASSERT_TRUE(spinUntil(
        [&] { return page->detailTitle() && page->detailTitle()->text() == "Entry p1-0"; }));
}

// The page on a navigator, so the search sheet and the detail page really open.
class KnowledgeSearchChoiceTest : public KnowledgeFixture {
protected:
    void SetUp() override {
        KnowledgeFixture::SetUp();
        Navigator::setAnimationsEnabled(false);
        std::vector<ProviderOverride> all = overrides();
        // Every permission is granted, so what the tests see depends on the size alone.
        all.push_back(
            hasPermissionProvider.overrideWith([](Ref&, const QString&) { return true; }));
        container = std::make_unique<ProviderContainer>(std::move(all), &h.time);
        h.backend.on("GET", "/core-company-knowledges/{id}", [](const FakeHttpRequest& request) {
            return FakeHttpReply::json(200,
                                       QJsonObject{{"data", knowledgeRow(request.param("id"))}});
        });
        navigator = std::make_unique<Navigator>();
        page = new KnowledgeSettingsPage(*container);
        // The page lives under the navigator. The fixture's own pointer is only for reaching it
        // and must not be used once the navigator is reset.
        navigator->setHome(page);
    }
    void TearDown() override {
        navigator.reset();
        KnowledgeFixture::TearDown();
    }
    // Opens the sheet at `openWidth`, then picks the second result at `chooseWidth`.
    void chooseAfterResize(int openWidth, int chooseWidth) {
        navigator->resize(openWidth, 800);
        navigator->show();
        ASSERT_TRUE(spinUntil([&] { return listState().items.size() == 3; }));
        page->openSearchSheet();
        KnowledgeSearchSheet* sheet = nullptr;
        ASSERT_TRUE(
            spinUntil([&] { return (sheet = navigator->findChild<KnowledgeSearchSheet*>()); }));
        // Resized while the sheet is open: this separates the size at opening from the size at the
        // choice. A sheet that looked at the width only on the tap would swap the results of the
        // two tests.
        navigator->resize(chooseWidth, 800);
        typeText(sheet->searchField()->lineEdit(), "entry");
        h.time.advance(350);
        // All three default rows come back whatever the text is, and index 1 is the entry p1-1.
        ASSERT_TRUE(spinUntil([&] { return sheet->resultCards().size() == 3; }));
        sheet->resultCards().at(1)->tap();
        // Gives the sheet time to close and the choice time to take effect before the tests look.
        settle();
    }
    std::unique_ptr<Navigator> navigator;
    KnowledgeSettingsPage* page = nullptr;
};

TEST_F(KnowledgeSearchChoiceTest, OpenedAtDesktopSizeAChoicePicksTheEntry) {
    chooseAfterResize(1200, 500);
    EXPECT_EQ(container->read(selectedKnowledgeIdProvider).state(), std::optional<QString>("p1-1"));
    // The window is 500 wide by now, yet no detail page may open.
    EXPECT_EQ(navigator->findChild<KnowledgeDetailPage*>(), nullptr);
    EXPECT_EQ(navigator->findChild<KnowledgeSearchSheet*>(), nullptr);
}

TEST_F(KnowledgeSearchChoiceTest, OpenedAtASmallerSizeAChoicePushesTheDetailPage) {
    chooseAfterResize(500, 1200);
    // The selection stays empty: the choice went to a page of its own and not to the pane.
    EXPECT_EQ(container->read(selectedKnowledgeIdProvider).state(), std::nullopt);
    KnowledgeDetailPage* detail = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (detail = navigator->findChild<KnowledgeDetailPage*>()); }));
    // Its edit action comes with the loaded entry, the member's own with the permission.
    ASSERT_TRUE(spinUntil([&] { return detail->editAction() != nullptr; }));
    EXPECT_EQ(detail->appBar()->title(), "Knowledge Detail");
}
