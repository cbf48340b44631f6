/*
 * Runs the announcement page inside a navigator window, at a desktop or a phone width, and checks
 * what it shows and does for a member with given permissions. Each test builds a PageWorld, whose
 * page sends the first list request by itself, and answers the requests by their order of arrival.
 * The answer helpers return after loading has ended and pending events have run, so the widgets
 * can be checked right after them. Some steps go through the page, others call the list's notifier
 * directly and look at how the page follows. The permission set and the window width are the two
 * inputs that change the layout.
 */
#include "api_harness.h"
#include "recording_toasts.h"
#include "silent_report_scope.h"
#include "test_dirs.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/views/empty_state_view.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "features/announcement/data/datasources/announcement_tag_remote_datasource.h"
#include "features/announcement/presentation/pages/announcement_page.h"
#include "features/announcement/presentation/pages/announcement_tags_page.h"
#include "features/announcement/presentation/providers/announcement_list_providers.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "features/announcement/presentation/widgets/announcement_card.h"
#include "features/auth/data/error_report_scope.h"
#include "features/conversation/data/datasources/core_memory_remote_data_source.h"
#include "features/conversation/data/repositories/core_memory_repository_impl.h"
#include "features/conversation/data/services/core_memory_draft_persistence_service.h"
#include "features/conversation/domain/usecases/get_announcements_use_case.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/create_core_memory_side_sheet.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "shared/toast/app_toast.h"
#include "utils/shared_pref_utils.h"

#include "fake_http_responder.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Titles are "Notice " plus the id. The card, screen reader and tooltip checks compare against
// that text, so a change here has to be made there as well.
QJsonObject feedPage(const QStringList& ids, int page, int lastPage, int total) {
    QJsonArray rows;
    for (const QString& id : ids) {
        rows.append(QJsonObject{{"id", id},
                                {"type", "announcement"},
                                {"title", "Notice " + id},
                                {"content", "Body of " + id},
                                {"status", "sent"},
                                {"created_at", "2026-03-01T08:00:00Z"},
                                {"updated_at", "2026-03-01T08:00:00Z"}});
    }
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", page},
                                            {"last_page", lastPage},
                                            {"per_page", 10},
                                            {"total", total}}}};
}

// Takes a first id and a length, so idRange(11, 10) is "11" to "20", the rows of page 2.
QStringList idRange(int from, int count) {
    QStringList ids;
    for (int i = 0; i < count; ++i) {
        ids.append(QString::number(from + i));
    }
    return ids;
}

// The page in a window of a desktop or a phone width, over "/announcements" requests the test
// answers one by one, with the member's permissions as given.
struct PageWorld {
    // The default width lies above the 1024 limit the tests use for the desktop layout, so a test
    // that names no width gets the two panes.
    PageWorld(QSet<QString> slugs, int width = 1400)
        : permissions(std::move(slugs)),
          container(
              {getAnnouncementsUseCaseProvider.overrideWith([this](Ref&) {
                   auto remote = std::make_shared<CoreMemoryRemoteDataSourceImpl>(*api.service);
                   return std::make_shared<GetAnnouncementsUseCase>(
                       std::make_shared<CoreMemoryRepositoryImpl>(remote, nullptr, nullptr));
               }),
               hasPermissionProvider.overrideWith(
                   [this](Ref&, const QString& slug) { return permissions.contains(slug); }),
               announcementTagRepositoryProvider.overrideWith(
                   [this](Ref&) -> std::shared_ptr<AnnouncementTagRepository> {
                       // Tags go through the real data source to the same fake backend, which
                       // answers with an empty list, so opening the editor or the tags page needs
                       // no extra setup.
                       return std::make_shared<AnnouncementTagRemoteDatasource>(*api.service);
                   }),
               createCoreMemoryProvider.overrideWith([] {
                   // The editor's notifier gets empty parts. The tests open and close the editor
                   // but never submit from it.
                   return std::make_unique<CreateCoreMemoryNotifier>(
                       CreateCoreMemoryNotifier::Parts{});
               }),
               coreMemoryDraftCompanyIdProvider.overrideWith(
                   [](Ref&) { return QStringLiteral("1"); }),
               coreMemoryDraftServiceProvider.overrideWith([this](Ref&) {
                   // Drafts are kept in a preferences file in this world's own test directory, so
                   // one test's drafts do not reach another.
                   return std::make_shared<CoreMemoryDraftPersistenceService>(prefs);
               }),
               secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
              &api.time) {
        // Without animations, pushing and popping a page has no transition that the tests would
        // have to sit through.
        Navigator::setAnimationsEnabled(false);
        // Toasts go to a recorder and take their time from the harness clock. Both are static
        // settings that point into this object, so the destructor has to clear them.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&api.time);
        // The handlers must be in place before the page is built, because the page is what starts
        // the first list request.
        api.backend.onDeferred("GET", "/announcements",
                               [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                   waiting.append(responder);
                               });
        api.backend.onJson("GET", "/core-company-memory-tags", 200,
                           QJsonObject{{"data", QJsonArray{}}});
        // The window gets its size before the page is created, so the page meets the right width
        // from the start and does not switch layout later.
        navigator.resize(width, 900);
        page = new AnnouncementPage(container, &navigator);
        navigator.setHome(page);
        navigator.show();
    }
    ~PageWorld() {
        // This runs before the members are destroyed, so AppToast lets go of `toasts` and
        // `api.time` while they still exist.
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    const AnnouncementListState& state() {
        return container.read(announcementListProvider).state();
    }
    bool arrived(int count) {
        return spinUntil([&] { return waiting.size() >= count; });
    }
    QUrlQuery query(int index) {
        // Waits for the request by itself, so a test can ask for the query right after the action.
        // If the request never comes the result is an empty query, and the caller's comparison
        // fails instead of reading past the end of the list.
        if (!arrived(index + 1)) {
            return {};
        }
        return api.backend.requestsTo("/announcements").at(index).query;
    }
    // Answers request `index` and lets the page follow.
    void answerPage(int index, const QStringList& ids, int page, int lastPage, int total) {
        ASSERT_TRUE(arrived(index + 1));
        waiting.at(index)->send(FakeHttpReply::json(200, feedPage(ids, page, lastPage, total)));
        // Waits on isLoading and not on isLoadingMore. A test that answers an append and then
        // checks the cards needs its own condition, such as the card count reaching 20.
        ASSERT_TRUE(spinUntil([&] { return !state().isLoading; }));
        // The state has changed by now, and this turn of the event loop lets queued widget updates
        // run before the caller looks at the page.
        QCoreApplication::processEvents();
    }
    void answerFailure(int index, const QString& message) {
        ASSERT_TRUE(arrived(index + 1));
        waiting.at(index)->send(FakeHttpReply::json(500, QJsonObject{{"message", message}}));
        // A failed load ends isLoading too, so the same wait works here. The error text may
        // already have been shown and cleared when this returns.
        ASSERT_TRUE(spinUntil([&] { return !state().isLoading; }));
        QCoreApplication::processEvents();
    }
    std::optional<QString> paneId() {
        // This is the item the page really shows, which can differ from the selected id: with
        // nothing selected the page falls back to the first item.
        const std::optional<CoreMemory> shown = page->shownItem();
        return shown ? std::optional<QString>(shown->id) : std::nullopt;
    }
    QStringList cardTitles() {
        QStringList titles;
        // The page may have no card list, for instance when the whole page is an empty state. The
        // result is then an empty list, as with a list that has no cards.
        if (AnnouncementCardList* list = page->cardList()) {
            for (int row = 0; row < list->cards()->cardCount(); ++row) {
                titles.append(list->cards()->cardTitle(row));
            }
        }
        return titles;
    }
    // Looks for the sheet anywhere below the navigator, since the editor is opened on top of the
    // page and not inside it.
    bool editorShown() { return !navigator.findChildren<CreateCoreMemorySideSheet*>().isEmpty(); }

    // Declared ahead of `container` because the permission override reads it through `this`.
    QSet<QString> permissions;
    TestDirs dirs;
    // Needs `dirs` above it for the file path. The preferences are fully loaded before the
    // container is built, so the draft service never gets a store that is still opening.
    std::shared_ptr<SharedPrefUtils> prefs = [this] {
        auto opened = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        runTask(opened->init());
        return opened;
    }();
    ApiHarness api;
    RecordingToasts toasts;
    ProviderContainer container;
    // Declared after `container`, so the window and the page in it are destroyed while the
    // providers they use still exist.
    Navigator navigator;
    // Not owned through this pointer: the page is created with the navigator as its parent.
    AnnouncementPage* page = nullptr;
    QList<QPointer<FakeHttpResponder>> waiting;
};

const QSet<QString> kWriter{"view_announcement", "create_announcement", "edit_announcement"};

} // namespace

TEST(AnnouncementPageTest, CreateTagsAndTheInvitationFollowThePermission) {
    struct Case {
        QSet<QString> slugs;
        int width;
        bool offers;
    };
    // Both roles are tried at both widths, as the desktop and the phone layout each have to apply
    // the permission.
    const Case cases[] = {
        {kWriter, 1400, true},
        {{"view_announcement"}, 1400, false},
        {kWriter, 420, true},
        {{"view_announcement"}, 420, false},
    };
    for (const Case& c : cases) {
        const std::string name = (c.offers ? "writer at " : "reader at ") + std::to_string(c.width);
        // A new world for each row, because the permissions and the width are fixed when it is
        // built.
        PageWorld world(c.slugs, c.width);
        world.answerPage(0, idRange(1, 3), 1, 1, 3);
        EXPECT_EQ(world.page->isDesktopLayout(), c.width > 1024) << name;
        EXPECT_EQ(world.page->createButton() != nullptr, c.offers) << name;
        EXPECT_EQ(world.page->tagsButton() != nullptr, c.offers) << name;

        // Empty on All page 1: the invitation only for writers.
        QCoro::Task<void> reloading = world.container.read(announcementListProvider).reload();
        // An empty first page on the All tab is the one case that invites to create something. The
        // invitation is the empty state's subtitle, so a reader sees the empty state without it.
        world.answerPage(1, {}, 1, 1, 0);
        ASSERT_NE(world.page->emptyState(), nullptr) << name;
        EXPECT_EQ(world.page->emptyState()->subtitle().isEmpty(), !c.offers) << name;
        // On the desktop this case replaces both panes, and the tabs, the detail pane and the tags
        // icon go with them. The create button stays for those who may use it.
        if (c.width > 1024) {
            EXPECT_EQ(world.page->tabRow(), nullptr) << "the whole-page empty state has no tabs";
            EXPECT_EQ(world.page->pane(), nullptr);
            EXPECT_EQ(world.page->tagsButton(), nullptr) << "nor the tags icon";
            EXPECT_EQ(world.page->createButton() != nullptr, c.offers);
        }
    }
}

TEST(AnnouncementPageTest, AnEmptyScheduledTabKeepsBothPanesAndInvitesNobody) {
    PageWorld world(kWriter);
    world.answerPage(0, idRange(1, 3), 1, 1, 3);
    EXPECT_EQ(world.paneId(), "1") << "nothing selected: the first";
    // The selection is set in the provider and not by a click, which shows that the pane follows
    // the shared state.
    world.container.read(selectedAnnouncementIdProvider).set(QStringLiteral("2"));
    EXPECT_EQ(world.paneId(), "2");

    world.page->chooseTab(AnnouncementTab::scheduled);
    // Checked before the new tab's reply, so the old selection is gone as soon as the tab changes
    // and cannot name an item the new list lacks.
    EXPECT_FALSE(world.container.read(selectedAnnouncementIdProvider).state())
        << "a tab change clears the selection";
    EXPECT_EQ(world.query(1).queryItemValue("status"), "scheduled");
    world.answerPage(1, {}, 1, 1, 0);
    // Unlike on the All tab, an empty result here leaves the tabs in place, so the member can
    // still switch to another one.
    ASSERT_NE(world.page->tabRow(), nullptr);
    ASSERT_NE(world.page->pane(), nullptr);
    EXPECT_FALSE(world.paneId());
    EXPECT_TRUE(world.page->emptyState()->subtitle().isEmpty()) << "invites only on All";

    world.page->chooseTab(AnnouncementTab::released);
    // Ids from 21 up cannot be left over from the first tab, so "21" in the pane must come from
    // this reply.
    world.answerPage(2, idRange(21, 2), 1, 1, 2);
    EXPECT_EQ(world.paneId(), "21") << "the new tab's first";
    EXPECT_EQ(world.cardTitles().size(), 2);
}

TEST(AnnouncementPageTest, ThePageBarStaysWhileBeyondPageOne) {
    PageWorld world(kWriter);
    {
        // This second world lives in its own block and is gone before the first one is answered.
        // AppToast's settings are static, so its end clears them for both; a test that checks
        // toasts should keep to one world at a time.
        PageWorld single(kWriter);
        single.answerPage(0, idRange(1, 3), 1, 1, 3);
        // isVisibleTo asks whether the bar would be seen if the page were, so the answer does not
        // depend on the window itself being on screen.
        EXPECT_FALSE(single.page->pageBar()->isVisibleTo(single.page)) << "one page: no bar";
    }
    world.answerPage(0, idRange(1, 10), 1, 3, 25);
    ASSERT_NE(world.page->pageBar(), nullptr);
    EXPECT_TRUE(world.page->pageBar()->isVisibleTo(world.page));

    QCoro::Task<void> second = world.container.read(announcementListProvider).fetchPage(2);
    world.answerPage(1, idRange(11, 10), 2, 3, 25);
    EXPECT_EQ(world.page->pageBar()->currentPage(), 2);
    // Nothing is selected, so the pane moves on to the first row of the new page.
    EXPECT_EQ(world.paneId(), "11");

    // The server now holds one page: the bar stays so page 1 can be reached.
    QCoro::Task<void> again = world.container.read(announcementListProvider).refresh();
    // The reply has no rows and says page 2 of 1. Going by the page count alone the bar would
    // vanish and leave the member on an empty page, so being beyond page 1 keeps it visible too.
    world.answerPage(2, {}, 2, 1, 5);
    EXPECT_TRUE(world.page->pageBar()->isVisibleTo(world.page));
    EXPECT_EQ(world.state().currentPage, 2);

    QCoro::Task<void> first = world.container.read(announcementListProvider).fetchPage(1);
    // Now the current page and the page count are both 1, and both reasons for showing the bar are
    // gone.
    world.answerPage(3, idRange(1, 5), 1, 1, 5);
    EXPECT_FALSE(world.page->pageBar()->isVisibleTo(world.page)) << "one page of five";
}

TEST(AnnouncementPageTest, TwoEqualFailuresInARowToastTwice) {
    PageWorld world(kWriter);
    world.answerPage(0, idRange(1, 3), 1, 1, 3);
    // The counter is also the request index: 0 was the first load, so the two refreshes are
    // requests 1 and 2.
    for (int i = 1; i <= 2; ++i) {
        QCoro::Task<void> loading = world.container.read(announcementListProvider).refresh();
        world.answerFailure(i, QStringLiteral("Server is busy"));
        // The message is emptied once its toast is out. The second failure, with the same words,
        // is then a change from nothing to a message and brings its own toast.
        ASSERT_TRUE(spinUntil([&] { return !world.state().error; })) << "cleared after its toast";
        // Moves the harness clock that AppToast reads, so time passes for the toasts without a
        // real wait.
        world.api.time.advance(2100);
    }
    EXPECT_EQ(world.toasts.texts(), (QStringList{"Server is busy", "Server is busy"}));
    EXPECT_EQ(world.cardTitles().size(), 3) << "the list keeps what it showed";
}

TEST(AnnouncementPageTest, AfterTheEditorDesktopRefreshesThePageAndPhonesStartAgain) {
    for (const int width : {1400, 420}) {
        const bool desktop = width > 1024;
        PageWorld world(kWriter, width);
        world.answerPage(0, idRange(1, 10), 1, 3, 25);
        // Index of the next request to answer; the first load was number 0.
        int next = 1;
        // The two layouts reach page 2 in different ways. The desktop replaces its rows with 11 to
        // 20, while the phone adds them below 1 to 10.
        if (desktop) {
            QCoro::Task<void> second = world.container.read(announcementListProvider).fetchPage(2);
            world.answerPage(next++, idRange(11, 10), 2, 3, 25);
        } else {
            QCoro::Task<void> more = world.container.read(announcementListProvider).loadMore();
            world.answerPage(next++, idRange(11, 10), 2, 3, 25);
        }
        // On the desktop index 0 is "11". On the phone index 12 is "13", a row that came with the
        // appended page.
        const std::optional<CoreMemory> edited = world.state().items.value(desktop ? 0 : 12);
        ASSERT_TRUE(edited);
        // The task stays open as long as the editor does, so it is kept here and checked at the
        // end of the loop.
        QCoro::Task<void> editing = world.page->openEditor(edited);
        ASSERT_TRUE(spinUntil([&] { return world.editorShown(); })) << width;
        // Opening the editor sets the tag selection from the item, which has no tags in these
        // replies.
        EXPECT_EQ(world.container.read(selectedAnnouncementTagIdsProvider).state(), QStringList())
            << "the edited item's tags (none)";
        // The number of requests so far is also the index of the next one, which is the load that
        // follows the closing of the editor.
        const int before = int(world.api.backend.requestsTo("/announcements").size());
        world.navigator.pop();
        ASSERT_TRUE(world.arrived(before + 1)) << width;
        EXPECT_EQ(world.query(before).queryItemValue("page"), desktop ? "2" : "1")
            << (desktop ? "the same page again" : "the feed from its start");
        world.answerPage(before, idRange(desktop ? 11 : 1, 10), desktop ? 2 : 1, 3, 25);
        // Ten rows in both layouts. The phone held twenty before, so its appended page was dropped
        // and not kept below the new first page.
        EXPECT_EQ(world.state().items.size(), 10);
        // openEditor() finishes only after the editor has been closed, and the task must be done
        // before the world goes away.
        ASSERT_TRUE(spinUntil([&] { return editing.isReady(); }));
    }
}

TEST(AnnouncementPageTest, TheTagsIconOpensTheTagsPage) {
    PageWorld world(kWriter);
    world.answerPage(0, idRange(1, 3), 1, 1, 3);
    ASSERT_NE(world.page->tagsButton(), nullptr);
    EXPECT_EQ(world.page->tagsButton()->toolTip(), "Tags");
    world.page->openTagsPage();
    ASSERT_TRUE(spinUntil(
        [&] { return !world.navigator.findChildren<AnnouncementTagsPage*>().isEmpty(); }));
    AnnouncementTagsPage* tags = world.navigator.findChildren<AnnouncementTagsPage*>().first();
    // The world's default width of 1400 applies to the tags page as well, since it opens in the
    // same window.
    EXPECT_TRUE(tags->isDesktopLayout()) << "sized by the window it opens in";
    EXPECT_EQ(tags->appBar()->title(), "Announcement Tags");
}

TEST(AnnouncementPageTest, CardsAnswerPointerKeysAndScreenReaders) {
    struct Case {
        int width;
        // What opening the second card does: the desktop selects it, a phone opens its sheet.
        bool selects;
    };
    for (const Case& c : {Case{1400, true}, Case{420, false}}) {
        PageWorld world(kWriter, c.width);
        world.answerPage(0, idRange(1, 3), 1, 1, 3);
        AnnouncementCardList* list = world.page->cardList();
        ASSERT_NE(list, nullptr) << c.width;
        // The cards have to be laid out first, because the clicks and the tooltip below take their
        // positions from the card and title boxes.
        ASSERT_TRUE(spinUntil([&] { return list->visibleCards().second == 3; })) << c.width;
        // On the desktop this compares the selected id. On a phone it just tells whether a detail
        // sheet is open and does not look at the id, so closeSheet() has to run after each step or
        // the old sheet would pass the next check.
        const auto opened = [&](const QString& id) {
            if (c.selects) {
                return world.container.read(selectedAnnouncementIdProvider).state() ==
                       std::optional<QString>(id);
            }
            const QList<AnnouncementDetailSheet*> sheets =
                world.navigator.findChildren<AnnouncementDetailSheet*>();
            return !sheets.isEmpty();
        };
        const auto closeSheet = [&] {
            // Does nothing on the desktop, where opening a card selects it and leaves nothing to
            // close.
            if (!c.selects) {
                world.navigator.pop();
                ASSERT_TRUE(spinUntil([&] {
                    return world.navigator.findChildren<AnnouncementDetailSheet*>().isEmpty();
                }));
            }
        };

        // A click on the second card.
        const QPoint second = list->cardRect(1).center();
        // The mouse event goes to the viewport, since that is the widget that receives clicks in a
        // scrolling view, and the card boxes are in its coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        EXPECT_TRUE(spinUntil([&] { return opened("2"); })) << c.width << " click";
        if (c.selects) {
            EXPECT_EQ(world.paneId(), "2");
            EXPECT_TRUE(list->cards()->isSelected(1));
            EXPECT_FALSE(list->cards()->isSelected(0)) << "one selected card";
        }
        closeSheet();

        // Return on the third.
        list->setFocus();
        list->setCurrentIndex(list->cards()->index(2));
        // Keys go to the list itself, which holds the focus, and act on its current index. Index 2
        // is the third card.
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(spinUntil([&] { return opened("3"); })) << c.width << " Return";
        closeSheet();

        // Screen readers: the cards on screen as list items named by title, pressed to open.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
        // Qt keeps and owns this interface, so the test does not delete it.
        ASSERT_NE(face, nullptr);
        ASSERT_EQ(face->childCount(), 3) << c.width;
        QAccessibleInterface* first = face->child(0);
        EXPECT_EQ(first->role(), QAccessible::ListItem);
        EXPECT_EQ(first->text(QAccessible::Name), "Notice 1");
        // Accessible boxes are in screen coordinates, so the card's and the list's can be compared
        // directly.
        EXPECT_TRUE(first->rect().intersects(face->rect()));
        ASSERT_NE(first->actionInterface(), nullptr);
        // A screen reader opens a card through this action, without a mouse position or the focus.
        first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(spinUntil([&] { return opened("1"); })) << c.width << " press action";
        closeSheet();

        // The title's tooltip is the whole title, over the title only.
        QHelpEvent onTitle(QEvent::ToolTip, list->titleRect(0).center(),
                           list->viewport()->mapToGlobal(list->titleRect(0).center()));
        // sendEvent delivers the event before it returns, so the tooltip's text can be read on the
        // next line and the event can live on the stack.
        QCoreApplication::sendEvent(list->viewport(), &onTitle);
        EXPECT_EQ(QToolTip::text(), "Notice 1") << c.width;
        // The second width expects the same words, so the tooltip is taken down before it starts.
        QToolTip::hideText();
    }
}

TEST(AnnouncementPageTest, TheFeedAppendsPagesWithoutLayingEarlierCardsOutAgain) {
    PageWorld world(kWriter, 420);
    world.answerPage(0, idRange(1, 10), 1, 3, 25);
    AnnouncementCardList* list = world.page->cardList();
    ASSERT_NE(list, nullptr);
    // Waits until the first ten cards have been laid out. Taken earlier, the count below would be
    // too low and the comparison at the end would fail.
    ASSERT_TRUE(spinUntil([&] { return list->cardDelegate()->layoutsBuilt() >= 10; }));
    QCoreApplication::processEvents();
    const int laidOut = list->cardDelegate()->layoutsBuilt();

    // Near the end the feed asks for page 2 by itself.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // Nothing calls loadMore() here; moving the scroll bar to its end is enough to make the feed
    // send the request.
    ASSERT_TRUE(world.arrived(2));
    EXPECT_EQ(world.query(1).queryItemValue("page"), "2");
    world.answerPage(1, idRange(11, 10), 2, 3, 25);
    ASSERT_TRUE(spinUntil([&] { return list->cards()->cardCount() == 20; }));
    QCoreApplication::processEvents();
    // Ten more layouts for ten new cards. Had the append laid out the first ten again, the count
    // would have grown by at least 20.
    EXPECT_EQ(list->cardDelegate()->layoutsBuilt(), laidOut + 10) << "only the new page's cards";
    // Index 10 is the first appended card. The new rows come after the old ones, and the first
    // card is still the same.
    EXPECT_EQ(list->cards()->cardTitle(10), "Notice 11");
    EXPECT_EQ(list->cards()->cardTitle(0), "Notice 1");
}
