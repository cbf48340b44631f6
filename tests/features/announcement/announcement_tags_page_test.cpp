/*
 * Runs the tags page and the tag search page through their real providers and remote datasource,
 * with canned HTTP replies underneath, and checks the rows, dialogs, toasts and requests that come
 * out. A test sets its replies first, then opens a page or listens to the list provider, which
 * starts the fetch, and waits for the reply before it looks at rows. Pages and tests share one
 * list notifier through the container, so a filter set on the notifier shows up in the page, and a
 * deleted or renamed tag changes the rows without another fetch. Time for the container and the
 * toasts comes from the harness's clock, which a test moves by hand.
 */
#include "api_harness.h"
#include "recording_toasts.h"
#include "silent_report_scope.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/pickers/common_date_picker.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "features/announcement/data/datasources/announcement_tag_remote_datasource.h"
#include "features/announcement/presentation/offered/create_tag_sheet.h"
#include "features/announcement/presentation/pages/announcement_tag_search_page.h"
#include "features/announcement/presentation/pages/announcement_tags_page.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "features/announcement/presentation/widgets/announcement_tag_list_view.h"
#include "features/auth/data/error_report_scope.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_subscription.h"
#include "shared/toast/app_toast.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Takes a wall-clock time in the zone of the machine and writes it as UTC. The filters count local
// days, so the rows must sit at local day edges wherever the tests run: at UTC+1, 09:00 goes out
// as 08:00Z and is read back as 09:00.
QString localIso(QDate day, QTime time) {
    return QDateTime(day, time).toUTC().toString(Qt::ISODate);
}

QJsonObject tagRow(const QString& id, const QString& name, const QString& createdAt) {
    return QJsonObject{{"id", id}, {"name", name}, {"created_at", createdAt}};
}

// The tags over a fake backend on loopback, a navigator of a desktop or a phone width, and the
// toasts recorded.
struct TagsPageWorld {
    // The width picks the layout: 1280 gives the desktop one with its search field, while the
    // tests that pass 420 get the smaller one. The repository override reads api through this when
    // it is called, so api has to outlive the container.
    explicit TagsPageWorld(int width = 1280)
        : container(
              {announcementTagRepositoryProvider.overrideWith(
                   [this](Ref&) -> std::shared_ptr<AnnouncementTagRepository> {
                       return std::make_shared<AnnouncementTagRemoteDatasource>(*api.service);
                   }),
               secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
              &api.time) {
        Navigator::setAnimationsEnabled(false);
        // These two are static settings that hold plain pointers into this object, which is why
        // the destructor has to take them back.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&api.time);
        navigator.resize(width, 800);
        navigator.setHome(new QWidget);
        navigator.show();
    }
    // The body runs before the members are destroyed, so the toast service and its clock are unset
    // while both still exist. Without this the next test in the process would start with pointers
    // to dead objects.
    ~TagsPageWorld() {
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // A later call replaces the reply for this path. The refresh test builds on that: four rows
    // first, then one, then none.
    void serve(const QJsonArray& rows) {
        api.backend.onJson("GET", "/core-company-memory-tags", 200, QJsonObject{{"data", rows}});
    }
    AnnouncementTagListNotifier& list() { return container.read(announcementTagListProvider); }
    // Does not start the fetch itself: list() is read after a request has arrived, because the &&
    // stops at the count before that. A page must be open or a subscription held first, or this
    // waits until it times out and returns false.
    bool loaded() {
        return spinUntil([&] {
            return api.backend.requestsTo("/core-company-memory-tags").size() > 0 &&
                   !list().state().isLoading;
        });
    }
    // Returns with the page pushed and pending events handled, but does not wait for the tags.
    // Follow it with loaded() before checking rows.
    AnnouncementTagsPage* open() {
        auto* page = new AnnouncementTagsPage(container, &navigator);
        navigator.push(new PageRoute(page));
        QCoreApplication::processEvents();
        return page;
    }
    static QStringList names(const AnnouncementTagListView* view) {
        QStringList out;
        for (const AnnouncementTag& tag : view->tags()) {
            out << tag.name;
        }
        return out;
    }
    // The dialog or sheet on top of the navigator, once it is there.
    template <class T> T* topOf() {
        // Takes the last match among the navigator's descendants, and returns null if none appears
        // in time. A dialog that is closed but not yet destroyed still counts, so a test that
        // opens a second one has to tell the two apart itself.
        T* found = nullptr;
        spinUntil([&] {
            const QList<T*> all = navigator.findChildren<T*>();
            found = all.isEmpty() ? nullptr : all.last();
            return found != nullptr;
        });
        return found;
    }

    // The order matters. The container is built with a pointer to api.time, so api comes first;
    // destruction runs backwards, so the navigator goes before the container, and the container
    // before the toasts and the backend.
    ApiHarness api;
    RecordingToasts toasts;
    ProviderContainer container;
    Navigator navigator;
};

const QDate kDay(2026, 3, 10);

// The times sit on the edges of kDay: t2 in its last minute, t3 at the first moment of the next
// day, t4 at noon the day before. The names overlap too, so that "pay" finds t1 and t4, and
// "urgent" finds t2 and t4.
QJsonArray fourTags() {
    return {tagRow("t1", "Payroll", localIso(kDay, QTime(9, 0))),
            tagRow("t2", "Urgent notice", localIso(kDay, QTime(23, 59))),
            tagRow("t3", "Night shift", localIso(kDay.addDays(1), QTime(0, 0))),
            tagRow("t4", "Payday urgent", localIso(kDay.addDays(-1), QTime(12, 0)))};
}

} // namespace

TEST(AnnouncementTagsPageTest, EveryKeystrokeNarrowsTheRows) {
    TagsPageWorld world;
    world.serve(fourTags());
    AnnouncementTagsPage* page = world.open();
    ASSERT_TRUE(world.loaded());
    ASSERT_TRUE(page->isDesktopLayout());
    ASSERT_NE(page->searchField(), nullptr);
    EXPECT_EQ(page->shownArea(), page->list());

    struct Case {
        QString typed;
        QStringList shown;
    };
    // The query is trimmed at its ends and matched in any case, but a space inside it counts: "t
    // s" is found in "Night shift", across the two words.
    const Case cases[] = {
        {"", {"Payroll", "Urgent notice", "Night shift", "Payday urgent"}},
        {"pay", {"Payroll", "Payday urgent"}},
        {"  URGENT ", {"Urgent notice", "Payday urgent"}},
        {"t s", {"Night shift"}},
        {"zzz", {}},
    };
    QLineEdit* field = page->searchField()->lineEdit();
    for (const Case& c : cases) {
        // keyClicks types into whatever the field holds, so the previous query has to go first.
        // Clearing also brings back the full list, which the first case, with nothing typed,
        // checks.
        field->clear();
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(TagsPageWorld::names(page->list()), c.shown) << c.typed.toStdString();
        // Compares two booleans, so it fails both when the empty view is missing and when it
        // covers rows that exist.
        EXPECT_EQ(page->shownArea() == page->emptyView(), c.shown.isEmpty())
            << "\"No tags yet\" for " << c.typed.toStdString();
    }
}

TEST(AnnouncementTagsPageTest, DaysCountWholeAndAStartAfterTheEndListsNothing) {
    TagsPageWorld world;
    world.serve(fourTags());
    AnnouncementTagsPage* page = world.open();
    ASSERT_TRUE(world.loaded());
    struct Case {
        std::optional<QDate> start;
        std::optional<QDate> end;
        QStringList shown;
    };
    // Both ends are inclusive and either may be open. The last case runs from 11 March to 10
    // March, which is accepted as it stands and matches nothing; the dates are not swapped.
    const Case cases[] = {
        {kDay, kDay, {"Payroll", "Urgent notice"}}, // 23:59 in, 00:00 the next day out
        {kDay.addDays(1), std::nullopt, {"Night shift"}},
        {std::nullopt, kDay.addDays(-1), {"Payday urgent"}},
        {kDay.addDays(1), kDay, {}},
    };
    for (const Case& c : cases) {
        // The cases share one page and one notifier, so both ends are set each time; a nullopt
        // removes the day the case before left behind.
        world.list().setFilterStartDate(c.start);
        world.list().setFilterEndDate(c.end);
        EXPECT_EQ(TagsPageWorld::names(page->list()), c.shown);
        EXPECT_EQ(page->shownArea() == page->emptyView(), c.shown.isEmpty());
        EXPECT_EQ(page->startField()->value(), c.start);
        EXPECT_EQ(page->endField()->value(), c.end);
    }
    // The last case left the start at kDay plus one day, hence the 11th.
    EXPECT_EQ(page->startField()->shownText(), "11 Mar 2026");
    EXPECT_FALSE(page->startField()->clearRect().isEmpty()) << "a set day can be cleared";
    // The click must land inside the clear area, whose rectangle is in the field's own
    // coordinates. It has to reach the notifier's state as well as the text, and the area goes
    // away once there is no day to clear.
    QTest::mouseClick(page->startField(), Qt::LeftButton, {},
                      page->startField()->clearRect().center());
    EXPECT_FALSE(world.list().state().filterStartDate);
    EXPECT_EQ(page->startField()->shownText(), "Start Date");
    EXPECT_TRUE(page->startField()->clearRect().isEmpty());
}

TEST(AnnouncementTagsPageTest, DeletingTheFilteredTagAfterTheQuestionShowsAllTagsAgain) {
    TagsPageWorld world;
    world.serve(fourTags());
    world.api.backend.onJson("DELETE", "/core-company-memory-tags/t3", 200, QJsonObject{});
    AnnouncementTagsPage* page = world.open();
    ASSERT_TRUE(world.loaded());
    // Four tags and the "All Tags" entry make five. After the delete the count drops to four.
    ASSERT_EQ(page->tagFilter()->options().size(), 5) << "\"All Tags\" and every tag";
    EXPECT_EQ(page->tagFilter()->options().first().label, "All Tags");
    EXPECT_EQ(page->tagFilter()->shownText(), "Choose Tags");

    // The filter is set by id, and the dropdown shows the name that belongs to it.
    world.list().setFilterTag(QStringLiteral("t3"));
    EXPECT_EQ(TagsPageWorld::names(page->list()), QStringList{"Night shift"});
    EXPECT_EQ(page->tagFilter()->shownText(), "Night shift");

    // "Cancel" keeps the tag; "Delete" deletes it.
    QCoro::Task<void> asking = page->confirmDelete(page->list()->tags().first());
    // confirmDelete has run as far as its question and now waits for the answer. The task is kept
    // in a variable so the test can click in the meantime and then see it finish.
    CommonInfoDialog* dialog = world.topOf<CommonInfoDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), "Are you sure?");
    EXPECT_EQ(dialog->messageLabel()->text(), "This action cannot be undone");
    ASSERT_NE(dialog->cancelButton(), nullptr);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return asking.isReady(); }));
    EXPECT_TRUE(world.api.backend.requestsTo("/core-company-memory-tags/t3", "DELETE").isEmpty());

    QCoro::Task<void> again = page->confirmDelete(page->list()->tags().first());
    // The cancelled dialog may still be a child of the navigator, so finding one is not enough:
    // the wait ends when the last one is a different object from the first.
    ASSERT_TRUE(spinUntil([&] {
        const auto all = world.navigator.findChildren<CommonInfoDialog*>();
        return !all.isEmpty() && all.last() != dialog;
    }));
    dialog = world.navigator.findChildren<CommonInfoDialog*>().last();
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !world.list().state().isSaving && again.isReady(); }));
    EXPECT_EQ(world.api.backend.requestsTo("/core-company-memory-tags/t3", "DELETE").size(), 1);
    // A filter left on the id of a deleted tag would match nothing and leave the page empty, so
    // the delete drops it as well.
    EXPECT_FALSE(world.list().state().filterTagId);
    EXPECT_EQ(page->tagFilter()->shownText(), "Choose Tags") << "back to no filter";
    EXPECT_EQ(page->tagFilter()->options().size(), 4);
    // The backend would still answer a GET with all four tags, so three rows show that the list
    // was changed in place and not fetched again.
    EXPECT_EQ(TagsPageWorld::names(page->list()),
              (QStringList{"Payroll", "Urgent notice", "Payday urgent"}));
}

TEST(AnnouncementTagsPageTest, OnlyFailuresAfterOpeningToastAndEachOnce) {
    TagsPageWorld world;
    // The first fetch fails before the page opens (the editor's tag section started it).
    world.api.backend.onJson("GET", "/core-company-memory-tags", 500, QJsonObject{});
    // Listening starts the fetch with no page open and keeps the provider watched, so the error is
    // already in the state when the page arrives.
    ProviderSubscription early = world.container.listen(announcementTagListProvider, [] {});
    ASSERT_TRUE(world.loaded());
    ASSERT_TRUE(world.list().state().error);

    AnnouncementTagsPage* page = world.open();
    // The condition is never true, so this uses up its whole time and gives an unwanted toast the
    // chance to appear before the next line says there is none.
    spinUntil([] { return false; }, 50);
    EXPECT_TRUE(world.toasts.texts().isEmpty()) << "an error from before the page is not told";
    EXPECT_EQ(page->shownArea(), page->emptyView());

    // A status the client does not take: its own failure text.
    world.api.backend.onJson("DELETE", "/core-company-memory-tags/t9", 202, QJsonObject{});
    for (int i = 0; i < 2; ++i) {
        // value_or(true) makes a task that brought no result fail the check too, instead of
        // passing for a refused delete.
        EXPECT_FALSE(runTask(world.list().deleteTag(QStringLiteral("t9"))).value_or(true));
        ASSERT_TRUE(spinUntil([&] { return world.toasts.texts().size() == i + 1; }));
        // The error has to return to null between the rounds: the second failure has the same
        // text, and counts as a change because nothing stands in its place.
        ASSERT_TRUE(spinUntil([&] { return !world.list().state().error; })) << "then cleared";
        // Past the toasts' own two-second repeat guard.
        world.api.time.advance(2100);
    }
    EXPECT_EQ(world.toasts.texts(), (QStringList{"Failed to delete tag", "Failed to delete tag"}))
        << "the same failure twice toasts twice";
}

TEST(AnnouncementTagsPageTest, ReopeningStartsWithoutAQueryButKeepsTheFilters) {
    TagsPageWorld world;
    world.serve(fourTags());
    AnnouncementTagsPage* page = world.open();
    ASSERT_TRUE(world.loaded());
    QTest::keyClicks(page->searchField()->lineEdit(), "pay");
    world.list().setFilterEndDate(kDay);
    // "pay" leaves Payroll of the 10th and Payday urgent of the 9th, both within the end day.
    EXPECT_EQ(TagsPageWorld::names(page->list()), (QStringList{"Payroll", "Payday urgent"}));
    world.navigator.pop();
    // Back to the home route alone, so the second page does not open over the first.
    ASSERT_TRUE(spinUntil([&] { return world.navigator.routes().size() == 1; }));

    AnnouncementTagsPage* again = world.open();
    EXPECT_TRUE(again->searchField()->text().isEmpty());
    EXPECT_TRUE(world.list().state().searchQuery.isEmpty()) << "no hidden query filters";
    EXPECT_EQ(world.list().state().filterEndDate, kDay);
    EXPECT_EQ(again->endField()->value(), kDay);
    // Without the query, Urgent notice at 23:59 on the 10th joins the rows, while Night shift on
    // the 11th stays out because the end day was kept.
    EXPECT_EQ(TagsPageWorld::names(again->list()),
              (QStringList{"Payroll", "Urgent notice", "Payday urgent"}));
    EXPECT_EQ(world.api.backend.requestsTo("/core-company-memory-tags").size(), 1)
        << "the session's list is not fetched again";
}

TEST(AnnouncementTagsPageTest, SmallerSizesPullToRefreshAndKeepTheRowsMeanwhile) {
    TagsPageWorld world(420);
    world.serve(fourTags());
    AnnouncementTagsPage* page = world.open();
    ASSERT_FALSE(page->isDesktopLayout());
    EXPECT_EQ(page->searchField(), nullptr);
    ASSERT_NE(page->floatingButton(), nullptr);
    ASSERT_NE(page->searchAction(), nullptr);
    // Must be checked before loaded(), while there are neither rows nor a reply.
    EXPECT_EQ(page->shownArea(), page->loadingView()) << "nothing loaded yet";
    ASSERT_TRUE(world.loaded());
    EXPECT_EQ(page->shownArea(), page->list());

    // A slow refresh: the rows stay, no loading indicator.
    world.api.backend.onJson("GET", "/core-company-memory-tags", 200,
                             QJsonObject{{"data", QJsonArray{fourTags().at(0)}}});
    QCoro::Task<void> pulling = page->refresh();
    // refresh() sets the loading flag before it first gives way, so it can be seen right after the
    // call. Loading with rows at hand keeps the list up, unlike the first load above.
    EXPECT_TRUE(world.list().state().isLoading);
    EXPECT_EQ(page->shownArea(), page->list());
    ASSERT_TRUE(spinUntil([&] { return pulling.isReady(); }));
    EXPECT_EQ(TagsPageWorld::names(page->list()), QStringList{"Payroll"});
    EXPECT_EQ(world.api.backend.requestsTo("/core-company-memory-tags").size(), 2);

    // The empty view pulls too.
    world.serve({});
    QCoro::Task<void> emptied = page->refresh();
    ASSERT_TRUE(spinUntil([&] { return emptied.isReady(); }));
    ASSERT_EQ(page->shownArea(), page->emptyView());
    QWidget* box = page->emptyView()->findChild<QWidget*>("announcementTagPullBox");
    ASSERT_NE(box, nullptr);
    // A scroll area takes its mouse events on the viewport, so the pull is sent there and not to
    // the box.
    QWidget* target = qobject_cast<QAbstractScrollArea*>(box)->viewport();
    const QPoint top(target->width() / 2, 10);
    QTest::mousePress(target, Qt::LeftButton, {}, top);
    // The pull ends five pixels past the threshold, just enough to count.
    QTest::mouseRelease(target, Qt::LeftButton, {},
                        top + QPoint(0, AnnouncementTagListView::kPullDistance + 5));
    // The fourth request is the one from the pull: one for opening, two for the refresh() calls,
    // then this.
    ASSERT_TRUE(spinUntil([&] {
        return world.api.backend.requestsTo("/core-company-memory-tags").size() == 4 &&
               !world.list().state().isLoading;
    }));
}

TEST(AnnouncementTagSearchPageTest, SearchesOnlyWhenAskedAndRerunsAfterTheSheetOnlyThen) {
    TagsPageWorld world(420);
    world.serve(fourTags());
    world.api.backend.onJson(
        "POST", "/core-company-memory-tags/t1", 200,
        QJsonObject{{"data", tagRow("t1", "Salary", localIso(kDay, QTime(9, 0)))}});
    // The search works on the tags already in the list notifier, so the list is loaded and kept
    // watched before the search page opens.
    ProviderSubscription keep = world.container.listen(announcementTagListProvider, [] {});
    ASSERT_TRUE(world.loaded());
    auto* page = new AnnouncementTagSearchPage(world.container, &world.navigator);
    world.navigator.push(new PageRoute(page));
    EXPECT_EQ(page->shown(), AnnouncementTagSearchPage::Shown::hint);

    // Days alone do not search.
    page->startField()->setValue(kDay);
    world.container.read(announcementTagSearchProvider).setStartDate(kDay);
    EXPECT_EQ(page->shown(), AnnouncementTagSearchPage::Shown::hint);

    // A tag sheet opened before any search leaves the hint.
    QCoro::Task<void> before = page->openTag(world.list().state().tags.first());
    CreateTagSheet* sheet = world.topOf<CreateTagSheet>();
    ASSERT_NE(sheet, nullptr);
    // Closes the sheet without saving, which lets openTag finish. Rerunning the search here would
    // replace the hint with results nobody asked for.
    world.navigator.pop();
    ASSERT_TRUE(spinUntil([&] { return before.isReady(); }));
    EXPECT_EQ(page->shown(), AnnouncementTagSearchPage::Shown::hint) << "no search was run";

    QTest::keyClicks(page->queryField()->lineEdit(), "pay");
    EXPECT_EQ(page->shown(), AnnouncementTagSearchPage::Shown::hint) << "typing is not asking";
    QTest::keyClick(page->queryField()->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(page->shown(), AnnouncementTagSearchPage::Shown::results);
    // "pay" also matches Payday urgent, but that tag is from 9 March and the start day set earlier
    // drops it.
    EXPECT_EQ(TagsPageWorld::names(page->results()), QStringList{"Payroll"})
        << "the day of 10 March onwards";

    // Renamed through the sheet opened from the result: the search runs again and drops it.
    QCoro::Task<void> renaming = page->openTag(page->results()->tags().first());
    ASSERT_TRUE(spinUntil([&] { return world.navigator.findChildren<CreateTagSheet*>().size(); }));
    sheet = world.navigator.findChildren<CreateTagSheet*>().last();
    sheet->nameField()->setText(QStringLiteral("Salary"));
    // Started but not waited for: what counts is that openTag finishes, which it does once the
    // sheet has saved and closed.
    QCoro::Task<void> saving = sheet->submit();
    Q_UNUSED(saving);
    ASSERT_TRUE(spinUntil([&] { return renaming.isReady(); }));
    // The rerun still asks for "pay" from 10 March. Salary no longer matches and Payday urgent is
    // too early, so nothing is left.
    EXPECT_EQ(page->shown(), AnnouncementTagSearchPage::Shown::none);

    page->queryField()->lineEdit()->clear();
    world.container.read(announcementTagSearchProvider).setStartDate(std::nullopt);
    page->searchButton()->click();
    // Salary stands in the first place, where Payroll was, so the rename changed the loaded list
    // itself and not just the search results.
    EXPECT_EQ(TagsPageWorld::names(page->results()),
              (QStringList{"Salary", "Urgent notice", "Night shift", "Payday urgent"}))
        << "an empty search lists every tag";

    const QPointer<AnnouncementTagSearchPage> closed(page);
    world.navigator.pop();
    // Popping may destroy the page later than the call returns. The search state is let go after
    // its last watcher, so the page has to be gone before the clock is run.
    ASSERT_TRUE(spinUntil([&] { return closed.isNull(); }));
    // The unwatched state goes on the container's (virtual) clock.
    world.api.time.advance(0);
    auto* next = new AnnouncementTagSearchPage(world.container, &world.navigator);
    world.navigator.push(new PageRoute(next));
    EXPECT_EQ(next->shown(), AnnouncementTagSearchPage::Shown::hint) << "its state went with it";
    EXPECT_FALSE(next->startField()->value());
}
