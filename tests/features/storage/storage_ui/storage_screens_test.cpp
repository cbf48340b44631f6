/*
 * Runs the storage pages, side sheets and their widgets against a fake server, a clock the tests
 * move by hand and a recorder for toasts. The fixture registers the server's replies and shows a
 * Navigator, a test puts a page in it, and until() waits for loads while settle() lets pending
 * events run. Taps and provider calls then go through the real providers to the fake server, and
 * the tests check both the requests that arrive and what the widgets show. Dashboard tests must
 * register a member list before they open the page.
 */
#include "storage_fixture.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/tables/common_data_table.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/no_data_widget.h"
#include "core/session/app_keys.h"
#include "features/attachment/data/repositories/data_storage_repository.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/attachment/presentation/widgets/data_storage_side_sheet.h"
#include "features/storage/presentation/pages/member_storage_side_sheet.h"
#include "features/storage/presentation/pages/module_storage_page.h"
#include "features/storage/presentation/pages/storage_management_page.h"
#include "features/storage/presentation/providers/storage_management_providers.h"
#include "features/storage/presentation/widgets/member_storage_bar.h"
#include "features/storage/presentation/widgets/module_storage_card.h"
#include "features/storage/presentation/widgets/storage_action_button.h"
#include "features/storage/presentation/widgets/storage_clear_views.h"
#include "features/storage/presentation/widgets/storage_dashboard_header.h"
#include "features/storage/presentation/widgets/storage_legend_chips.h"
#include "features/storage/presentation/widgets/storage_member_type_tabs.h"
#include "features/storage/presentation/widgets/storage_segmented_bar.h"
#include "features/storage/presentation/widgets/storage_type_row.h"
#include "features/storage/presentation/widgets/top_storage_users_table.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/format/util_file_size_formatter.h"

#include "recording_toasts.h"

#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The keys are the server's singular names, such as "image". The same names come back in the body
// of a clear request.
QJsonObject breakdownJson(qint64 documents, qint64 images, qint64 audio, qint64 video,
                          qint64 media) {
    return {{"document", documents},
            {"image", images},
            {"audio", audio},
            {"video", video},
            {"media", media}};
}

// The department is a QJsonValue so that a row can carry a JSON null, which the screens have to
// show as a dash.
QJsonObject memberRow(const QString& id, const QString& name, const QJsonValue& department,
                      qint64 used) {
    return {{"user", QJsonObject{{"id", id}, {"name", name}, {"profile_url", ""}}},
            {"department", department},
            {"role", "Staff"},
            {"used_bytes", used}};
}

// The two rows stay the same whatever page numbers and total are passed, so a total of 65 does not
// mean 65 rows. The total also serves as internal_count, and the 1 GiB company total is what each
// member's use is shown against.
QJsonObject membersReply(int currentPage, int lastPage, int total,
                         const QJsonValue& externalCount = QJsonValue::Undefined) {
    QJsonObject body{{"data", QJsonArray{memberRow("7", "Aye Aye", "Finance", 300 * kMiB),
                                         memberRow("8", "Ko Ko", QJsonValue::Null, 2 * kMiB)}},
                     {"meta", QJsonObject{{"current_page", currentPage},
                                          {"last_page", lastPage},
                                          {"per_page", 30},
                                          {"total", total}}},
                     {"total_storage_bytes", 1024 * kMiB},
                     {"internal_count", total}};
    // Undefined leaves the key out of the reply altogether, which is not the same as sending null.
    if (!externalCount.isUndefined()) {
        body.insert("external_count", externalCount);
    }
    return body;
}

// Chat holds 2 MiB of images and 1 MiB of audio, report 1 MiB and note 1 MiB, with report not
// clearable. Clearing the member therefore frees 3 + 1 = 4 MiB. The member's own used_bytes is a
// separate figure of 3 MiB, which the side sheet test reads, so change the two with their tests in
// mind.
QJsonObject sectionsReply() {
    const auto section = [](const char* key, bool clearable, qint64 images, qint64 audio) {
        return QJsonObject{{"section", key},
                           {"clearable", clearable},
                           {"total_bytes", images + audio},
                           {"by_data_type", breakdownJson(0, images, audio, 0, 0)}};
    };
    return {{"data",
             QJsonObject{{"user", QJsonObject{{"id", "7"}, {"name", "Aye Aye"}}},
                         {"role", "Staff"},
                         {"used_bytes", 3 * kMiB},
                         {"by_data_type", breakdownJson(0, 2 * kMiB, kMiB, 0, 0)},
                         {"by_attachment_type", QJsonArray{section("chat", true, 2 * kMiB, kMiB),
                                                           section("report", false, kMiB, 0),
                                                           section("note", true, 0, kMiB)}}}}};
}

// Asks whether a label would be visible within its window, so labels inside a hidden parent are
// left out even though findChildren returns them.
QStringList visibleTexts(const QWidget* root) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root->window())) {
            texts << label->text();
        }
    }
    return texts;
}

} // namespace

// Adds a visible Navigator, a toast recorder and default server replies to StorageTest. The toast
// service, its clock and the navigator key are shared by the whole process, so whatever SetUp
// installs TearDown has to remove, or the next test would meet pointers to destroyed objects.
class StorageScreensTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        Navigator::setAnimationsEnabled(false);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        // The types add up to the used figure, 1 + 300 + 0 + 200 + 11 = 512 MiB, which is half of
        // the total and gives the "50% Used" the dashboard test looks for.
        h.backend.onJson(
            "GET", "/storage/overview", 200,
            QJsonObject{
                {"data", QJsonObject{{"used_storage_bytes", 512 * kMiB},
                                     {"total_storage_bytes", 1024 * kMiB},
                                     {"by_data_type", breakdownJson(kMiB, 300 * kMiB, 0, 200 * kMiB,
                                                                    11 * kMiB)}}}});
        h.backend.onJson(
            "GET", "/storage/usage-report", 200,
            QJsonObject{{"data", QJsonArray{QJsonObject{
                                     {"label", "01 Jan"},
                                     {"by_data_type", breakdownJson(kMiB, 2 * kMiB, 0, 0, 0)}}}}});
        // Any id other than 9 gets the same sections. The reply for 9 has no breakdown at all and
        // sends used_bytes as a string, so the sheet must cope with both.
        h.backend.on("GET", "/storage/members/{id}", [](const FakeHttpRequest& request) {
            // Member 9 has stored nothing.
            if (request.params.value("id") == "9") {
                return FakeHttpReply::json(
                    200,
                    QJsonObject{
                        {"data", QJsonObject{{"user", QJsonObject{{"id", "9"}, {"name", "Zaw"}}},
                                             {"role", "Staff"},
                                             {"used_bytes", "0"}}}});
            }
            return FakeHttpReply::json(200, sectionsReply());
        });
        // The handler reads clearStatus when a request arrives, so a test can make clears fail by
        // setting it at any time before the clear.
        h.backend.on("POST", "/storage/members/{id}/clear", [this](const FakeHttpRequest&) {
            return clearStatus == 200
                       ? FakeHttpReply::json(200, QJsonObject{})
                       : FakeHttpReply::json(clearStatus,
                                             QJsonObject{{"message", "Storage is locked"}});
        });
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        navigator->setHome(new QLabel(QStringLiteral("home")));
        // The window has to be shown, because dialog() relies on isVisible(), which is false for
        // any child of a hidden window.
        navigator->show();
        navigatorKey.attach(navigator.get());
    }
    void TearDown() override {
        // The key is detached while the navigator still exists, so that it never points to a
        // deleted one. The navigator goes before the base class is torn down, because its pages
        // were built on the fixture's container.
        navigatorKey.attach(nullptr);
        navigator.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        StorageTest::TearDown();
    }

    // The reply is the same for each query, so tests on searching and paging check the request
    // that was sent and not the rows that came back.
    void serveMembers(const QJsonObject& reply) {
        h.backend.onJson("GET", "/storage/members", 200, reply);
    }
    // One handled event can post another, hence several rounds. The number is fixed, so this suits
    // work that is already queued; for a server reply use until() with a condition.
    void settle() {
        h.time.advance(0);
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }
    // Waits only for the member list, as the overview loads on its own. The check is an EXPECT
    // because ASSERT macros can't be used in a function that returns a value, so after a failed
    // wait the page is still returned and its usersTable() may be null.
    StorageManagementPage* openDashboard(int width = 1280) {
        navigator->resize(width, 800);
        auto* page = new StorageManagementPage(*container, true);
        navigator->setHome(page);
        EXPECT_TRUE(until([page] { return page->usersTable() != nullptr; })) << "the members page";
        settle();
        return page;
    }
    // The confirmation dialog on screen, if any.
    CommonConfirmDialog* dialog() const {
        // The search starts at the window, since a dialog need not be a child of the navigator. A
        // closed dialog can stay in the widget tree for a while, so only a visible one counts.
        for (CommonConfirmDialog* shown :
             navigator->window()->findChildren<CommonConfirmDialog*>()) {
            if (shown->isVisible()) {
                return shown;
            }
        }
        return nullptr;
    }

    RecordingToasts toasts;
    std::unique_ptr<Navigator> navigator;
    // Status for clear requests. Anything but 200 makes the server refuse with a message.
    int clearStatus = 200;
};

TEST(StorageModuleGrid, ColumnsFollowTheAvailableWidth) {
    const struct {
        double width;
        int columns;
    } cases[] = {{887, 1}, {888, 2}, {1307, 2}, {1308, 3}, {2000, 3}, {300, 1}};
    // The limits fit one column for each full 420 px left after taking off 48, held between 1 and
    // 3: 887 leaves 839 and gives 1, 888 leaves 840 and gives 2, 1308 leaves 1260 and gives 3.
    for (const auto& c : cases) {
        EXPECT_EQ(moduleGridColumns(c.width), c.columns) << "width " << c.width;
        const double card = moduleCardWidth(c.width);
        // 24 is the gap between cards and 48 the space at both sides together. At 888 two cards of
        // 408 and one gap make 840, plus 48.
        EXPECT_NEAR(card * c.columns + (c.columns - 1) * 24 + 48, c.width, 1e-9)
            << "cards and gaps fill the row";
    }
}

TEST_F(StorageScreensTest, DashboardShowsTheCompanyFiguresAndTheTopUsers) {
    serveMembers(membersReply(1, 1, 2));
    StorageManagementPage* page = openDashboard();
    // The overview is a request of its own, so a loaded users table does not mean these figures
    // are there.
    ASSERT_TRUE(
        until([page] { return page->overview()->shown() == AsyncValueWidget::Shown::data; }));
    settle();
    const QStringList texts = visibleTexts(page);
    for (const char* expected : {"Welcome!", "Total Storage", "Storage Usage",
                                 "Total Storage Usage Report", "Users using the most storage",
                                 "512.0 MB Used / 1.0 GB Total", "50% Used", "Available"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    }
    auto* total = page->findChild<QLabel*>(QStringLiteral("totalStorageFigures"));
    ASSERT_TRUE(total);
    const QList<StorageLegendChips*> legends = page->findChildren<StorageLegendChips*>();
    ASSERT_FALSE(legends.isEmpty());
    EXPECT_EQ(legends.first()->entryLabels(),
              (QStringList{"Documents and Spread Files", "Images Files", "Audio Files",
                           "Video Files", "Media Files", "Available"}))
        << "every type, also at 0 bytes, then the free space";

    TopStorageUsersTable* users = page->usersTable();
    ASSERT_TRUE(users->table()) << "a table at 1280 wide";
    // The cells are the position, name, department, role and use against the company total; the
    // last cell has no text.
    EXPECT_EQ(users->rowTexts(0),
              (QStringList{"1", "Aye Aye", "Finance", "Staff", "300.0 MB / 1.0 GB", ""}));
    EXPECT_EQ(users->rowTexts(1).mid(0, 3), (QStringList{"2", "Ko Ko", "-"}))
        << "no department shows a dash";
    EXPECT_FALSE(page->paginationBar()) << "a single first page has no bar";
}

TEST_F(StorageScreensTest, NarrowDashboardShowsMemberCards) {
    serveMembers(membersReply(1, 1, 2));
    StorageManagementPage* page = openDashboard(700);
    TopStorageUsersTable* users = page->usersTable();
    EXPECT_FALSE(users->table());
    ASSERT_EQ(users->cards().size(), 2);
    // The label may be cut to fit its card, so the test compares the full text and not what is
    // painted.
    const auto* line =
        users->cards().at(1)->findChild<ElidedLabel*>(QStringLiteral("topStorageUserLine"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->fullText(), QStringLiteral("- · Staff")) << "no department shows a dash";
}

TEST_F(StorageScreensTest, PaginationBarAndTabBadgesFollowThePage) {
    // The bar is shown if there is more than one page or the current page is not the first. The
    // second case has page 2 of 1, as when a list shrinks while its last page is open: without the
    // bar there would be no way back.
    const struct {
        int currentPage;
        int lastPage;
        QJsonValue externalCount;
        bool bar;
        QString externalBadge;
    } cases[] = {
        {1, 1, QJsonValue::Undefined, false, {}},
        {2, 1, 4, true, "4"},
        {1, 3, QJsonValue::Undefined, true, {}},
    };
    // The handler holds a reference to reply, so assigning to it in the loop changes what the
    // server sends next.
    QJsonObject reply = membersReply(1, 1, 65);
    h.backend.on("GET", "/storage/members",
                 [&reply](const FakeHttpRequest&) { return FakeHttpReply::json(200, reply); });
    StorageManagementPage* page = openDashboard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currentPage * 10 + c.lastPage);
        reply = membersReply(c.currentPage, c.lastPage, 65, c.externalCount);
        // The number of requests is taken before the reload. Waiting for "not loading" alone could
        // be met by the finished state of the previous case, so the wait also asks for a new
        // request.
        const qsizetype asked = h.backend.requestsTo("/storage/members", "GET").size();
        container->invalidate(topStorageMembersProvider);
        ASSERT_TRUE(until([&] {
            return h.backend.requestsTo("/storage/members", "GET").size() > asked &&
                   !container->read(topStorageMembersProvider).state().isLoading();
        }));
        settle();
        EXPECT_EQ(page->paginationBar() != nullptr, c.bar);
        // The bar and the tabs are fetched again for each case, since a reload may have replaced
        // the widgets.
        StorageMemberTypeTabs* tabs = page->memberTypeTabs();
        ASSERT_TRUE(tabs);
        EXPECT_EQ(tabs->tab(StorageMemberType::internal)->badgeText(), "65")
            << "the selected tab counts the page's total";
        // The unselected tab has only the server's count to go by, so without external_count it
        // shows no badge at all rather than a 0.
        EXPECT_EQ(tabs->tab(StorageMemberType::external)->hasBadge(), !c.externalBadge.isEmpty());
        EXPECT_EQ(tabs->tab(StorageMemberType::external)->badgeText(), c.externalBadge);
    }
}

TEST_F(StorageScreensTest, SearchReachesTheListOncePerPauseAndTabsReturnToPageOne) {
    serveMembers(membersReply(1, 3, 65));
    StorageManagementPage* page = openDashboard();
    // Starts away from page 1, since otherwise the return to page 1 could not be seen. The
    // requests are cleared only after this page change has settled, so that it isn't counted as
    // part of the search.
    container->read(storageDashboardFilterProvider).setPage(3);
    settle();
    h.backend.clearRequests();
    QTest::keyClicks(page->header()->searchField()->lineEdit(), QStringLiteral("ay"));
    // The search waits for 350 ms without a key press: nothing may be sent at 349, and the next
    // millisecond releases it. Both keys then travel in one request.
    h.time.advance(349);
    settle();
    EXPECT_TRUE(h.backend.requestsTo("/storage/members", "GET").isEmpty());
    h.time.advance(1);
    ASSERT_TRUE(until([&] { return !h.backend.requestsTo("/storage/members", "GET").isEmpty(); }));
    const FakeHttpRequest request = h.backend.requestsTo("/storage/members", "GET").last();
    EXPECT_EQ(request.query.queryItemValue("search"), "ay");
    EXPECT_EQ(request.query.queryItemValue("page"), "1") << "a search returns to page 1";
    EXPECT_EQ(h.backend.requestsTo("/storage/members", "GET").size(), 1);

    // The search reloads the list, and the tabs may be missing until it is back.
    ASSERT_TRUE(until([page] { return page->memberTypeTabs() != nullptr; }));
    // Moves to page 2 first, so that the tab's return to page 1 shows up in the filter.
    container->read(storageDashboardFilterProvider).setPage(2);
    page->memberTypeTabs()->tab(StorageMemberType::external)->tap();
    const StorageDashboardFilter filter = container->read(storageDashboardFilterProvider).state();
    EXPECT_EQ(filter.memberType, StorageMemberType::external);
    EXPECT_EQ(filter.page, 1);
}

TEST_F(StorageScreensTest, MemberClearShowsOneToastAndModuleClearNone) {
    serveMembers(membersReply(1, 1, 2));
    StorageManagementPage* page = openDashboard();
    ASSERT_TRUE(page);
    StorageClearRequest request;
    request.module = StorageModule::chat;
    request.memberId = QStringLiteral("7");
    request.addType(StorageFileType::images);
    // The clear is started through the provider and not through a page, so the only widget that
    // could react with a toast is the dashboard.
    finish(container->read(storageClearProvider).clear(request, 2 * kMiB));
    settle();
    EXPECT_TRUE(toasts.texts().isEmpty()) << "module clears report on their own page";
    // Drops the result of the module clear, so that the member clear starts from a fresh state.
    container->read(storageClearProvider).reset();

    finish(container->read(storageClearProvider).clearMember(QStringLiteral("7")));
    settle();
    EXPECT_EQ(toasts.texts(ToastKind::success),
              QStringList{"You have successfully cleared 4.0 MB of storage."})
        << "chat (3 MB) and note (1 MB) are clearable; report is not";
    // Counts toasts of any kind, so a second one next to the success would fail here. Two sections
    // are cleared, but they are reported together.
    EXPECT_EQ(toasts.shown.size(), 1u);
    // Nothing on the dashboard shows a result view, so the state has to return to idle without the
    // test resetting it.
    EXPECT_EQ(container->read(storageClearProvider).state().phase, StorageClearPhase::idle);
}

TEST_F(StorageScreensTest, DeleteAsksFirstAndClearsOnlyWhenConfirmed) {
    serveMembers(membersReply(1, 1, 2));
    StorageManagementPage* page = openDashboard(700);
    // Delete is the third action button of a card. It is looked up at each use, because the cards
    // may be rebuilt between the two passes.
    const auto deleteOf = [page](int card) {
        return page->usersTable()->cards().at(card)->findChildren<StorageActionButton*>().at(2);
    };
    // Cancel has to come first: once the confirmed pass has posted, the check that no request was
    // sent could no longer hold.
    for (const bool confirm : {false, true}) {
        deleteOf(0)->tap();
        ASSERT_TRUE(until([this] { return dialog() != nullptr; }));
        EXPECT_EQ(dialog()->messageLabel()->text(),
                  "All storage for Aye Aye will be permanently deleted. This cannot be undone.");
        if (confirm) {
            dialog()->confirmButton()->click();
        } else {
            dialog()->cancelButton()->click();
        }
        settle();
        if (confirm) {
            ASSERT_TRUE(until([this] {
                // One request goes out for each clearable section, chat and note; report is left
                // out.
                return h.backend.requestsTo("/storage/members/7/clear", "POST").size() == 2;
            }));
        } else {
            EXPECT_TRUE(h.backend.requestsTo("/storage/members/7/clear", "POST").isEmpty());
        }
        // Waits until the dialog is gone, or the next pass could take the old one for the new.
        ASSERT_TRUE(until([this] { return dialog() == nullptr; }));
    }
}

TEST_F(StorageScreensTest, SuccessViewCallsDoneAfterThreeSecondsAndNeverOnceGone) {
    int done = 0;
    // The view takes the test clock, so its three seconds pass only when the test advances it.
    auto* view = new StorageClearSuccessView(
        5 * kMiB, [&done] { ++done; }, &h.time);
    navigator->setHome(view);
    EXPECT_EQ(view->messageText(), "You have successfully cleared 5.0 MB of storage.");
    h.time.advance(2999);
    EXPECT_EQ(done, 0);
    h.time.advance(1);
    EXPECT_EQ(done, 1);
    // More time after the callback must not call it again.
    h.time.advance(10000);
    EXPECT_EQ(done, 1) << "once";

    // This view is never given to the navigator, so the test deletes it itself, 1 s into its wait.
    // Its callback refers to a local of the test; a timer that outlived the view would raise done
    // to 2 here.
    auto* gone = new StorageClearSuccessView(
        1, [&done] { ++done; }, &h.time);
    h.time.advance(1000);
    delete gone;
    h.time.advance(5000);
    EXPECT_EQ(done, 1) << "a page left before 3 s never calls back";
}

TEST_F(StorageScreensTest, ModulePageTicksClearsAndComesBackFresh) {
    auto* page = new ModuleStoragePage(*container, QStringLiteral("7"), &h.time);
    navigator->setHome(page);
    // Three cards match the three sections of the reply, in its order: chat, report, note.
    ASSERT_TRUE(until([page] { return page->grid() && page->grid()->cards().size() == 3; }));
    settle();
    EXPECT_EQ(page->grid()->columns(), 2) << "1280 wide";
    QList<ModuleStorageCard*> cards = page->grid()->cards();
    // These pointers are good only while this grid is on screen. After the clear the success view
    // takes its place and a new grid follows, so the test does not use them past that point.
    ModuleStorageCard* chat = cards.at(0);
    ModuleStorageCard* report = cards.at(1);
    ModuleStorageCard* note = cards.at(2);

    // The click goes to the real check box, so this covers the path a user takes and not just the
    // provider's rule.
    QTest::mouseClick(report->box(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(report->isActive()) << "a module that cannot be cleared is never selectable";
    EXPECT_FALSE(report->clearButton());

    QTest::mouseClick(chat->box(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(chat->isSelectable());
    ASSERT_TRUE(chat->clearButton());
    EXPECT_FALSE(chat->clearButton()->hasAction()) << "nothing ticked: disabled";
    // Taken after chat has become active, since that change may rebuild other cards. From here on
    // only the ticks can raise the count.
    const int noteBuilds = note->buildCount();
    container->read(moduleSelectionProvider).toggle(StorageFileType::images);
    container->read(moduleSelectionProvider).toggle(StorageFileType::audio);
    settle();
    EXPECT_EQ(note->buildCount(), noteBuilds) << "ticking rebuilds only the active card";
    // The preview adds up what the ticked types hold in this module: 2 MiB of images and 1 MiB of
    // audio.
    const StorageClearRequestPreview preview = chat->preview(chat->ticked());
    EXPECT_EQ(preview.bytes, 3 * kMiB);
    EXPECT_EQ(preview.request.dataTypes,
              (QList<StorageFileType>{StorageFileType::images, StorageFileType::audio}));

    QTest::mouseClick(note->box(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(container->read(moduleSelectionProvider).state().ticked.empty())
        << "another module drops the ticks";
    // Going back to chat does not bring the old ticks back, so images is ticked again. Audio stays
    // off, and the dialog then speaks of 2.0 MB and not 3.0 MB.
    QTest::mouseClick(chat->box(), Qt::LeftButton);
    container->read(moduleSelectionProvider).toggle(StorageFileType::images);
    settle();

    chat->clearButton()->click();
    ASSERT_TRUE(until([this] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->messageLabel()->text(),
              "2.0 MB will be permanently deleted. This cannot be undone.");
    dialog()->confirmButton()->click();
    ASSERT_TRUE(until([page] { return page->phase() == StorageClearPhase::success; }));
    const QList<FakeHttpRequest> posts = h.backend.requestsTo("/storage/members/7/clear", "POST");
    // A module clear sends a single request that names its section and only the ticked types,
    // unlike a member clear, which sends one for each clearable section.
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(posts.first().body).object(),
              (QJsonObject{{"section", "chat"}, {"data_types", QJsonArray{"image"}}}));
    // The cast gives null if the page shows any other body, so the check also proves that the
    // success view has replaced the grid.
    auto* success = qobject_cast<StorageClearSuccessView*>(page->body());
    ASSERT_TRUE(success);
    EXPECT_EQ(success->messageText(), "You have successfully cleared 2.0 MB of storage.");
    // Runs out the success view's wait, after which the page loads its grid again.
    h.time.advance(3000);
    ASSERT_TRUE(until([page] { return page->grid() && page->grid()->cards().size() == 3; }));
    EXPECT_FALSE(container->read(moduleSelectionProvider).state().module)
        << "the grid comes back with no module active";
    // The page reports the result in its own body, so a toast would say it twice.
    EXPECT_TRUE(toasts.shown.empty());
}

TEST_F(StorageScreensTest, MemberSheetShowsTheDetailAndItsClearButton) {
    // The quota is 0 although 3 MiB are used. The sheet has to show 0% here and must not divide by
    // the quota.
    auto* sheet = new MemberStorageSideSheet(*container, QStringLiteral("7"), 0);
    navigator->setHome(sheet);
    ASSERT_TRUE(until([sheet] { return sheet->clearButton() != nullptr; }));
    settle();
    const QStringList texts = visibleTexts(sheet);
    for (const char* expected : {"Aye Aye", "Staff", "Company co1", "Total Storage Usage",
                                 "3.0 MB Used / 0 B Total", "0% Used"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    }
    QStringList sizes;
    for (const StorageTypeRow* row : sheet->findChildren<StorageTypeRow*>()) {
        sizes << row->sizeText();
    }
    // One row for each type in fixed order: documents, images, audio, video, media. Types without
    // bytes are listed as well.
    EXPECT_EQ(sizes, (QStringList{"0 B", "2.0 MB", "1.0 MB", "0 B", "0 B"}));
    EXPECT_TRUE(sheet->clearButton()->hasAction()) << "bytes used: enabled";
    const QList<StorageBarSegment> segments = sheet->findChild<StorageSegmentedBar*>()->segments();
    ASSERT_EQ(segments.size(), 2) << "a quota of 0: the types fill the bar, no free part";
    EXPECT_FALSE(segments.at(0).isFree || segments.at(1).isFree);

    navigator->setHome(new QLabel(QStringLiteral("home")));
    // Member 9 has a real quota of 1 GiB but no breakdown in the reply. The sheet must still build
    // its bar, as one free segment.
    auto* idle = new MemberStorageSideSheet(*container, QStringLiteral("9"), 1024 * kMiB);
    navigator->setHome(idle);
    ASSERT_TRUE(until([idle] { return idle->clearButton() != nullptr; }));
    EXPECT_FALSE(idle->clearButton()->hasAction()) << "nothing stored: disabled";
    EXPECT_TRUE(visibleTexts(idle).contains("0% Used"));
    const QList<StorageBarSegment> track = idle->findChild<StorageSegmentedBar*>()->segments();
    ASSERT_EQ(track.size(), 1);
    EXPECT_TRUE(track.first().isFree) << "all track colour";
}

TEST(MemberStorageBar, FillShowsANubAndTakesTheUsageColour) {
    // On a 200 px bar 39 of 100 fills 78 px. Any use above 0 gets at least 6 px, so 1 byte of a
    // million is still seen, while 0 bytes draw nothing. The colour changes at exactly 40% and
    // 70%. With a quota of 0 the fraction counts as 0: the bar keeps the first colour and shows
    // only the 6 px.
    const struct {
        qint64 used;
        qint64 quota;
        double width;
        QRgb color;
    } cases[] = {
        {0, 100, 0, 0xFF10B981},   {1, 1'000'000, 6, 0xFF10B981}, {39, 100, 78, 0xFF10B981},
        {40, 100, 80, 0xFFFF9800}, {69, 100, 138, 0xFFFF9800},    {70, 100, 140, 0xFFF44336},
        {5, 0, 6, 0xFF10B981},
    };
    for (const auto& c : cases) {
        MemberStorageUsage member;
        member.usedBytes = c.used;
        member.quotaBytes = c.quota;
        EXPECT_DOUBLE_EQ(MemberStorageBar::fillWidth(member, 200), c.width) << c.used;
        EXPECT_EQ(memberStorageBarColor(member.usedFraction()), QColor::fromRgba(c.color))
            << c.used << "/" << c.quota;
    }
}

TEST_F(StorageScreensTest, DataStorageSheetRowsToggleThroughTheServer) {
    h.backend.onJson("POST", "/settings", 200, QJsonObject{{"status", "ok"}});
    auto* sheet = new DataStorageSideSheet(*container);
    navigator->setHome(sheet);
    settle();
    DataStoragePage* page = sheet->page();
    using Row = DataStoragePage::Row;
    const struct {
        Row row;
        const char* icon;
    } rows[] = {{Row::photos, "assets/svgs/video_folder_icon.svg"},
                {Row::videos, "assets/svgs/image_folder_icon.svg"},
                {Row::audio, "assets/svgs/microphone_icon.svg"},
                {Row::documentsAndFiles, "assets/svgs/document_folder_icon.svg"}};
    for (const auto& r : rows) {
        EXPECT_EQ(page->rowIcon(r.row), r.icon);
        EXPECT_FALSE(page->checkBox(r.row)->value()) << "a fresh install shows all unchecked";
    }
    const QStringList texts = visibleTexts(sheet);
    for (const char* expected : {"Data & Storage", "Media Auto-Download", "Photos", "Videos",
                                 "Audio Files", "Files Auto-Download", "Documents & files"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    }
    QTest::mouseClick(page->checkBox(Row::photos)->box(), Qt::LeftButton);
    // Checked with no wait after the click, so the new value can't come from the server's reply.
    EXPECT_TRUE(page->checkBox(Row::photos)->value()) << "the box flips at once";
    ASSERT_TRUE(until([this] { return h.backend.requestsTo("/settings", "POST").size() == 1; }));
    EXPECT_EQ(
        QJsonDocument::fromJson(h.backend.requestsTo("/settings", "POST").first().body).object(),
        (QJsonObject{{"key", "auto_download"}, {"value", QJsonArray{"photo"}}}));
    // The local store must follow the server's acceptance, so this waits for the repository and
    // not for the box, which has already changed.
    ASSERT_TRUE(until([this] {
        return container->read(dataStorageRepositoryProvider)->loadAutoDownloadSettings().photos;
    })) << "the accepted save is stored";

    // Replaces the accepting reply for the same route, so the next save is refused.
    h.backend.onJson("POST", "/settings", 500, QJsonObject{{"message", "settings_down"}});
    QTest::mouseClick(page->checkBox(Row::audio)->box(), Qt::LeftButton);
    // The box is switched on by the click and goes back when the refusal arrives, so the wait is
    // for the value to be false again.
    ASSERT_TRUE(until([page] { return !page->checkBox(Row::audio)->value(); }))
        << "a refused save springs back";
    // Only the refused change is undone; the setting saved before it stays.
    EXPECT_TRUE(page->checkBox(Row::photos)->value());
    EXPECT_EQ(toasts.texts(ToastKind::error).size(), 1);
}

TEST_F(StorageScreensTest, AnEmptyListSaysWhetherASearchFoundNothing) {
    const struct {
        bool searching;
        const char* message;
    } cases[] = {{false, "No members found"}, {true, "No results found"}};
    for (const auto& c : cases) {
        // The table is built on its own with an empty member list. The flag alone chooses the
        // message, since an empty list looks the same with and without a search.
        TopStorageUsersTable table(*container, {}, c.searching, {}, {}, {});
        auto* empty = table.findChild<NoDataWidget*>();
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->message(), c.message);
        EXPECT_FALSE(table.table());
        EXPECT_TRUE(table.cards().isEmpty());
    }
}

TEST_F(StorageScreensTest, SheetsOpenFromTheRightAtTheirWidths) {
    h.backend.onJson("GET", "/settings", 200, QJsonObject{{"data", QJsonArray{}}});
    // On a narrow window the sheet asks for all of it; the sheet frame's shadow strip
    // takes a few pixels of that.
    const struct {
        int window;
        int minWidth;
        int maxWidth;
    } cases[] = {{1280, 384, 384}, {800, 760, 800}};
    // 30% of 1280 is 384, which has to match exactly. At 800 the sheet takes the whole window, and
    // the range leaves up to 40 px for the frame.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        navigator->resize(c.window, 800);
        auto* home = new QLabel(QStringLiteral("home"));
        navigator->setHome(home);
        settle();
        // The result stands for the open sheet and is done once the sheet has closed.
        TaskResult<void> dataStorage(showDataStorageSideSheet(home, *container));
        ASSERT_TRUE(until([this] {
            auto* sheet = navigator->window()->findChild<DataStorageSideSheet*>();
            return sheet && sheet->isVisible();
        }));
        settle();
        const int width = navigator->window()->findChild<DataStorageSideSheet*>()->width();
        EXPECT_GE(width, c.minWidth) << "30 % of a desktop window, else all of it";
        EXPECT_LE(width, c.maxWidth);
        // Closes the sheet and waits for its task to end, so that the next pass finds its own
        // sheet and not the one from this pass.
        navigator->popUntilFirst();
        ASSERT_TRUE(until([&dataStorage] { return dataStorage.isDone(); }));
    }
    navigator->resize(1280, 800);
    auto* home = new QLabel(QStringLiteral("home"));
    navigator->setHome(home);
    settle();
    TaskResult<void> member(
        MemberStorageSideSheet::open(home, *container, QStringLiteral("7"), 1024 * kMiB));
    ASSERT_TRUE(until([this] {
        auto* sheet = navigator->window()->findChild<MemberStorageSideSheet*>();
        return sheet && sheet->clearButton();
    }));
    // The member sheet is 520 wide at a window width of 1280, where the data storage sheet takes
    // 384.
    EXPECT_EQ(navigator->window()->findChild<MemberStorageSideSheet*>()->width(), 520);
}

TEST_F(StorageScreensTest, RefusedClearsShowOneErrorWhereTheirScopeIsShown) {
    serveMembers(membersReply(1, 1, 2));
    clearStatus = 422;
    StorageManagementPage* dashboard = openDashboard();
    ASSERT_TRUE(dashboard);
    finish(container->read(storageClearProvider).clearMember(QStringLiteral("7")));
    settle();
    // The member has two clearable sections and the server refuses any clear, yet the user sees
    // one error and not one for each section.
    ASSERT_EQ(toasts.texts(ToastKind::error).size(), 1);
    EXPECT_TRUE(toasts.texts(ToastKind::success).isEmpty());
    EXPECT_EQ(container->read(storageClearProvider).state().phase, StorageClearPhase::idle);

    // The same text within 2 s would be dropped as a repeat.
    h.time.advance(2500);
    auto* page = new ModuleStoragePage(*container, QStringLiteral("7"), &h.time);
    // Replaces the dashboard, so the next refusal can only be reported by the module page.
    navigator->setHome(page);
    ASSERT_TRUE(until([page] { return page->grid() && page->grid()->cards().size() == 3; }));
    StorageClearRequest request;
    request.module = StorageModule::chat;
    request.memberId = QStringLiteral("7");
    request.addType(StorageFileType::audio);
    finish(container->read(storageClearProvider).clear(request, kMiB));
    settle();
    // The recorder still holds the dashboard's error, so 2 means exactly one more.
    EXPECT_EQ(toasts.texts(ToastKind::error).size(), 2) << "the module page reports its own";
    EXPECT_EQ(container->read(storageClearProvider).state().phase, StorageClearPhase::idle);
    // After a refusal the grid returns without the clock being moved: the three second wait
    // belongs to the success view only.
    ASSERT_TRUE(until([page] { return page->grid() && page->grid()->cards().size() == 3; }))
        << "the grid is back";
}
