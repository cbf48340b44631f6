/*
 * Checks the announcement list's state, the card layout, the department line and the search filter
 * by the values they give back. The state tests start a load, look at the state while the request
 * is still open, then answer it and spin the event loop until the state follows. Requests and
 * their responders share one index, the order of arrival, so a test waits for arrived(n) before it
 * reads or answers request n - 1. Answering out of that order is how the tests set up races. The
 * card, department and search tests use no backend and run tables of cases built in memory.
 */
#include "api_harness.h"
#include "silent_report_scope.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "features/announcement/presentation/providers/announcement_list_providers.h"
#include "features/announcement/presentation/widgets/announcement_card.h"
#include "features/announcement/presentation/widgets/announcement_detail_panel.h"
#include "features/announcement/presentation/widgets/announcement_search_sheet.h"
#include "features/auth/data/error_report_scope.h"
#include "features/conversation/data/datasources/core_memory_remote_data_source.h"
#include "features/conversation/data/repositories/core_memory_repository_impl.h"
#include "features/conversation/domain/usecases/get_announcements_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/organization_chart/domain/entities/department.h"
#include "framework/state/provider_subscription.h"
#include "l10n/app_localizations.h"

#include "fake_http_responder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// An empty title turns into "A " plus the id, so announcementJson("7") is titled "A 7". Both
// timestamps are equal, so a row made here has not been edited.
QJsonObject announcementJson(const QString& id, const QString& title = {}) {
    return QJsonObject{{"id", id},
                       {"type", "announcement"},
                       {"title", title.isEmpty() ? "A " + id : title},
                       {"content", "Body of " + id},
                       {"status", "sent"},
                       {"created_at", "2026-03-01T08:00:00Z"},
                       {"updated_at", "2026-03-01T08:00:00Z"}};
}

// A page of `ids` with its paging figures.
QJsonObject pageJson(const QStringList& ids, int page, int lastPage, int total) {
    // The paging figures are taken as given and not worked out from the ids. A test can therefore
    // send 10 rows with a total of 25, or move the total between two replies.
    QJsonArray rows;
    for (const QString& id : ids) {
        rows.append(announcementJson(id));
    }
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", page},
                                            {"last_page", lastPage},
                                            {"per_page", 10},
                                            {"total", total}}}};
}

// Every "/announcements" request waits until the test answers it, in any order.
struct ListWorld {
    // The constructor body runs after all members are built, so the subscription in `keep` already
    // exists when the handler is added. The event loop does not turn in between, and `waiting` is
    // ready before the handler can append to it.
    ListWorld()
        : container(
              {getAnnouncementsUseCaseProvider.overrideWith([this](Ref&) {
                   // The remote source, repository and use case are the app's own classes; just
                   // the HTTP backend below them is fake. The lambda reads api.service when the
                   // provider is built, which is why `api` is declared before `container`.
                   auto remote = std::make_shared<CoreMemoryRemoteDataSourceImpl>(*api.service);
                   return std::make_shared<GetAnnouncementsUseCase>(
                       std::make_shared<CoreMemoryRepositoryImpl>(remote, nullptr, nullptr));
               }),
               secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
              &api.time) {
        api.backend.onDeferred("GET", "/announcements",
                               [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                   waiting.append(responder);
                               });
    }
    // Read from the container on each call, so a condition inside spinUntil sees the current state
    // on every turn of the loop.
    AnnouncementListNotifier& list() { return container.read(announcementListProvider); }
    const AnnouncementListState& state() { return list().state(); }
    // Counts what the backend has received, answered or not. Tests compare it after settle() to
    // show that a call sent nothing.
    int requestCount() const { return int(api.backend.requestsTo("/announcements").size()); }
    QUrlQuery query(int index) const {
        return api.backend.requestsTo("/announcements").at(index).query;
    }
    // Waits for the `count`-th request to arrive.
    bool arrived(int count) {
        // `waiting` is never shortened, so this compares with the total since the start. After two
        // requests arrived(2) holds even if both have been answered.
        return spinUntil([&] { return waiting.size() >= count; });
    }
    void answer(int index, const FakeHttpReply& reply) {
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // the call still run.
        ASSERT_LT(index, waiting.size());
        // The entry is a QPointer, which turns null once its responder is deleted. Checking it
        // here gives a failed test in place of a call through a dead pointer.
        ASSERT_TRUE(waiting.at(index));
        waiting.at(index)->send(reply);
    }
    void answerPage(int index, const QStringList& ids, int page, int lastPage, int total) {
        answer(index, FakeHttpReply::json(200, pageJson(ids, page, lastPage, total)));
    }
    // The message travels in the body of a 500 reply, and the tests then look for it in the
    // state's error fields.
    void answerFailure(int index, const QString& message) {
        answer(index, FakeHttpReply::json(500, QJsonObject{{"message", message}}));
    }
    QStringList ids() {
        QStringList shown;
        for (const CoreMemory& item : state().items) {
            shown.append(item.id);
        }
        return shown;
    }
    // Lets any reply that is on its way arrive.
    void settle() {
        // The condition never holds, so the loop runs for the whole time limit. This is the way to
        // show that something does not happen, since there is no event to wait for.
        spinUntil([] { return false; }, 150);
    }

    ApiHarness api;
    // Members are destroyed in reverse order: the subscription goes first, then the container, and
    // the backend last. Keep `api` above `container` and `container` above `keep`.
    ProviderContainer container;
    // Watching the provider is what starts the first load, so request 0 exists in every test
    // without a call for it. The callback is empty because the tests read the state themselves.
    ProviderSubscription keep = container.listen(announcementListProvider, [] {});
    QList<QPointer<FakeHttpResponder>> waiting;
};

// The second argument is a length, not an end: range(21, 10) gives "21" to "30".
QStringList range(int from, int count) {
    QStringList ids;
    for (int i = 0; i < count; ++i) {
        ids.append(QString::number(from + i));
    }
    return ids;
}

} // namespace

TEST(AnnouncementListStateTest, TabsAskByStatusAndEmptyAtOnce) {
    ListWorld world;
    ASSERT_TRUE(world.arrived(1)) << "page 1 of All as soon as the list is watched";
    EXPECT_FALSE(world.query(0).hasQueryItem("status")) << "All sends no status key at all";
    EXPECT_EQ(world.query(0).queryItemValue("page"), "1");
    EXPECT_EQ(world.query(0).queryItemValue("per_page"), "10");
    world.answerPage(0, range(1, 10), 1, 3, 25);
    ASSERT_TRUE(spinUntil([&] { return world.state().items.size() == 10; }));

    // The task is kept in a local and not awaited. The call runs up to its first suspension before
    // it returns, so the next lines see the state it set before any reply.
    QCoro::Task<void> switching = world.list().setTab(AnnouncementTab::scheduled);
    EXPECT_TRUE(world.state().items.isEmpty()) << "emptied before the reply";
    EXPECT_EQ(world.state().currentPage, 1);
    EXPECT_TRUE(world.state().isLoading);
    ASSERT_TRUE(world.arrived(2));
    EXPECT_EQ(world.query(1).queryItemValue("status"), "scheduled");
    EXPECT_EQ(world.query(1).queryItemValue("page"), "1");

    // The first Scheduled request is still unanswered here, so the repeat is ignored even while
    // that tab is loading.
    QCoro::Task<void> again = world.list().setTab(AnnouncementTab::scheduled);
    world.settle();
    EXPECT_EQ(world.requestCount(), 2) << "the same tab again sends nothing";

    // Switching does not wait for the open Scheduled request. The tab is called released, but the
    // status sent to the server is "sent".
    QCoro::Task<void> released = world.list().setTab(AnnouncementTab::released);
    ASSERT_TRUE(world.arrived(3));
    EXPECT_EQ(world.query(2).queryItemValue("status"), "sent");
    QCoro::Task<void> all = world.list().setTab(AnnouncementTab::all);
    ASSERT_TRUE(world.arrived(4));
    EXPECT_FALSE(world.query(3).hasQueryItem("status"));
}

// The replies come back in reverse order of the requests. The late one has 10 rows and 4 pages
// against 2 rows and 1 page, so a leak would show in the ids as well as in the page count.
TEST(AnnouncementListStateTest, OnlyTheLastStartedRequestChangesTheState) {
    ListWorld world;
    ASSERT_TRUE(world.arrived(1));
    // A fast tab switch: the All reply comes after the Scheduled load started.
    QCoro::Task<void> switching = world.list().setTab(AnnouncementTab::scheduled);
    ASSERT_TRUE(world.arrived(2));
    world.answerPage(1, {"s1", "s2"}, 1, 1, 2);
    ASSERT_TRUE(spinUntil([&] { return !world.state().isLoading; }));
    world.answerPage(0, range(1, 10), 1, 4, 40);
    // A dropped reply changes nothing that could be waited for, so the test gives it time to
    // arrive before looking.
    world.settle();
    EXPECT_EQ(world.ids(), (QStringList{"s1", "s2"}));
    EXPECT_EQ(world.state().totalPages, 1);
    EXPECT_EQ(world.state().tab, AnnouncementTab::scheduled);
}

TEST(AnnouncementListStateTest, PagesRefreshReloadAndAFailedPageKeepsTheShownOne) {
    ListWorld world;
    ASSERT_TRUE(world.arrived(1));
    world.answerPage(0, range(1, 10), 1, 5, 45);
    ASSERT_TRUE(spinUntil([&] { return !world.state().isLoading; }));

    QCoro::Task<void> third = world.list().fetchPage(3);
    ASSERT_TRUE(world.arrived(2));
    EXPECT_EQ(world.ids(), range(1, 10)) << "items stay while a page loads";
    world.answerPage(1, range(21, 10), 3, 5, 45);
    ASSERT_TRUE(spinUntil([&] { return world.state().currentPage == 3; }));
    EXPECT_EQ(world.ids(), range(21, 10));

    QCoro::Task<void> fourth = world.list().fetchPage(4);
    ASSERT_TRUE(world.arrived(3));
    // Page 4 fails while page 3 is shown. Rows, current page and page count all stay those of page
    // 3, and only the error fields change.
    world.answerFailure(2, "Server is tired");
    ASSERT_TRUE(spinUntil([&] { return world.state().pageLoadFailed; }));
    EXPECT_EQ(world.ids(), range(21, 10));
    EXPECT_EQ(world.state().currentPage, 3);
    EXPECT_EQ(world.state().totalPages, 5);
    EXPECT_EQ(world.state().error, "Server is tired");
    // The message and the failure flag are separate: the message can be cleared once it has been
    // shown, while pageLoadFailed lasts until another load starts.
    world.list().clearError();
    EXPECT_FALSE(world.state().error);
    EXPECT_TRUE(world.state().pageLoadFailed) << "clearing the message keeps the failure";

    struct Case {
        const char* name;
        std::function<QCoro::Task<void>(AnnouncementListNotifier&)> run;
        QString page;
    };
    // The order matters: refresh runs straight after the failed page 4, so its "3" shows that the
    // failed page never became the current one.
    const Case cases[] = {
        {"refresh asks the shown page", [](auto& list) { return list.refresh(); }, "3"},
        {"reload asks page 1", [](auto& list) { return list.reload(); }, "1"},
    };
    // Requests 0 to 2 are used up, so 3 is the index of the next one. Waiting for it takes
    // arrived(sent + 1), that is 4 for the first row and 5 for the second.
    int sent = 3;
    for (const Case& row : cases) {
        QCoro::Task<void> running = row.run(world.list());
        ASSERT_TRUE(world.arrived(sent + 1)) << row.name;
        EXPECT_EQ(world.query(sent).queryItemValue("page"), row.page) << row.name;
        // Checked before the reply is sent, so it is the start of the load that clears the flag
        // and not its success.
        EXPECT_FALSE(world.state().pageLoadFailed) << row.name;
        world.answerPage(sent, range(21, 10), 3, 5, 45);
        ASSERT_TRUE(spinUntil([&] { return !world.state().isLoading; })) << row.name;
        ++sent;
    }
}

TEST(AnnouncementListStateTest, AppendsStopAtTheLastPageAndAfterAFailureUntilRetried) {
    ListWorld world;
    ASSERT_TRUE(world.arrived(1));
    world.answerPage(0, range(1, 10), 1, 3, 25);
    ASSERT_TRUE(spinUntil([&] { return !world.state().isLoading; }));

    QCoro::Task<void> second = world.list().loadMore();
    EXPECT_TRUE(world.state().isLoadingMore);
    // Called while the first append is still open, when isLoadingMore is already set. A second
    // request here would fetch page 2 twice.
    QCoro::Task<void> twice = world.list().loadMore();
    ASSERT_TRUE(world.arrived(2));
    world.settle();
    EXPECT_EQ(world.requestCount(), 2) << "no second append while one runs";
    EXPECT_EQ(world.query(1).queryItemValue("page"), "2");
    // A failed append reports through loadMoreError, and the rows already shown stay as they are.
    world.answerFailure(1, "Network down");
    ASSERT_TRUE(spinUntil([&] { return world.state().loadMoreError.has_value(); }));
    EXPECT_EQ(world.ids(), range(1, 10));
    EXPECT_FALSE(world.state().isLoadingMore);

    // The stored loadMoreError blocks loadMore(), so scrolling near the end cannot repeat a
    // failing request over and over. retryLoadMore() clears the error first and then sends.
    QCoro::Task<void> blocked = world.list().loadMore();
    world.settle();
    EXPECT_EQ(world.requestCount(), 2) << "after a failed append only a retry appends";

    QCoro::Task<void> retry = world.list().retryLoadMore();
    EXPECT_FALSE(world.state().loadMoreError);
    ASSERT_TRUE(world.arrived(3));
    // The server moved: page 2 now starts with the last row of page 1.
    world.answerPage(2, QStringList{"10"} + range(11, 9), 2, 3, 26);
    // The reply holds "10" to "19". Added to "1" to "10" that makes 20 rows with "10" twice, as
    // the append does not remove duplicates. The total moves from 25 to 26 with this reply.
    ASSERT_TRUE(spinUntil([&] { return world.state().currentPage == 2; }));
    EXPECT_EQ(world.state().items.size(), 20);
    EXPECT_EQ(world.ids().count("10"), 2) << "overlapping pages are kept as sent";
    EXPECT_EQ(world.state().total, 26);

    QCoro::Task<void> third = world.list().loadMore();
    ASSERT_TRUE(world.arrived(4));
    world.answerPage(3, range(21, 6), 3, 3, 26);
    ASSERT_TRUE(spinUntil([&] { return world.state().currentPage == 3; }));
    // Current page and last page are both 3 now, so this call returns without sending and without
    // leaving isLoadingMore set.
    QCoro::Task<void> past = world.list().loadMore();
    world.settle();
    EXPECT_EQ(world.requestCount(), 4) << "nothing after the last page";
    EXPECT_FALSE(world.state().isLoadingMore);
}

// Three id ranges tell the sources apart: 1 to 10 is the first page, 11 to 20 the append, and 101
// to 110 the reload.
TEST(AnnouncementListStateTest, APageLoadDuringAnAppendDropsTheAppend) {
    ListWorld world;
    ASSERT_TRUE(world.arrived(1));
    world.answerPage(0, range(1, 10), 1, 3, 25);
    ASSERT_TRUE(spinUntil([&] { return !world.state().isLoading; }));
    QCoro::Task<void> appending = world.list().loadMore();
    ASSERT_TRUE(world.arrived(2));
    QCoro::Task<void> reloading = world.list().reload();
    EXPECT_FALSE(world.state().isLoadingMore) << "the page load clears the append's flags";
    ASSERT_TRUE(world.arrived(3));
    QCoro::Task<void> meanwhile = world.list().loadMore();
    world.settle();
    EXPECT_EQ(world.requestCount(), 3) << "no append during a page load";
    // The append is answered first, while the reload is still open. Its rows must not be added, or
    // the list would mix two loads.
    world.answerPage(1, range(11, 10), 2, 3, 25);
    world.settle();
    EXPECT_EQ(world.ids(), range(1, 10)) << "the append's reply is dropped";
    world.answerPage(2, range(101, 10), 1, 3, 25);
    ASSERT_TRUE(spinUntil([&] { return !world.state().isLoading; }));
    EXPECT_EQ(world.ids(), range(101, 10));
    EXPECT_EQ(world.state().currentPage, 1);
}

namespace {

// The id comes from the status alone, so two items of one status get the same id. A test that puts
// them in one list has to set its own ids, as the search test does.
CoreMemory announcementAt(const QString& status, const QDateTime& created,
                          std::optional<QDateTime> scheduled, std::optional<QDateTime> sent,
                          const QDateTime& updated, bool forced) {
    CoreMemory item;
    item.id = QStringLiteral("a-") + status;
    item.type = QStringLiteral("announcement");
    item.title = QStringLiteral("Fire drill");
    item.content = QStringLiteral("Meet at the gate");
    item.status = status;
    item.createdAt = created;
    item.updatedAt = updated;
    item.scheduledAt = scheduled;
    item.sentAt = sent;
    item.forceRead = forced;
    return item;
}

} // namespace

TEST(AnnouncementCardTest, DateLineBadgeAndForcedPlacement) {
    // Built in local time because the card shows local time, so the expected texts hold in
    // whatever time zone the test runs.
    const QDateTime created(QDate(2026, 3, 1), QTime(9, 5), Qt::LocalTime);
    // Four days and six hours after 1 March 09:05 is 5 March 15:05, shown as 03:05 PM.
    const QDateTime later = created.addDays(4).addSecs(3600 * 6);
    struct Case {
        const char* name;
        CoreMemory item;
        bool compact;
        QString date;
        QString badge;
    };
    // A scheduled time counts only while the item is waiting; a sent item shows its creation even
    // if it was scheduled once. A draft without a scheduled time shows its creation too, yet wears
    // the SCHEDULED badge. An update time equal to the creation means unedited, and 60 seconds
    // later is enough for "Edited".
    const Case cases[] = {
        {"sent, unedited", announcementAt("sent", created, {}, created, created, false), false,
         "01 Mar 2026 09:05 AM", "RELEASED"},
        {"edited sent", announcementAt("sent", created, {}, created, created.addSecs(60), true),
         false, "Edited 01 Mar 2026 09:05 AM", "RELEASED"},
        {"waiting", announcementAt("scheduled", created, later, {}, created, true), true,
         "Scheduled for: 05 Mar 2026 03:05 PM", "SCHEDULED"},
        {"edited and waiting", announcementAt("scheduled", created, later, {}, later, false), true,
         "Edited Scheduled for: 05 Mar 2026 03:05 PM", "SCHEDULED"},
        {"a scheduled one once sent shows its creation",
         announcementAt("sent", created, later, later, created, false), false,
         "01 Mar 2026 09:05 AM", "RELEASED"},
        {"a draft counts as scheduled", announcementAt("draft", created, {}, {}, created, false),
         false, "01 Mar 2026 09:05 AM", "SCHEDULED"},
    };
    for (const Case& row : cases) {
        QWidget host;
        const AnnouncementCard::Style style = AnnouncementCard::styleFor(&host);
        // At the widths of the feed's and the column's cards.
        const auto card =
            AnnouncementCard::lay(row.item, style, row.compact ? 396 : 316, row.compact, 2);
        EXPECT_EQ(card->dateLine(), row.date) << row.name;
        EXPECT_EQ(!card->edited.isEmpty(), row.date.startsWith("Edited ")) << row.name;
        // The badge has a parent and a unique_ptr as well. It is declared after `host`, so it is
        // deleted first and takes itself out of the host's children, which avoids a second delete.
        std::unique_ptr<QWidget> badge(buildAnnouncementStatusBadge(row.item, &host));
        EXPECT_EQ(static_cast<QLabel*>(badge.get())->text(), row.badge) << row.name;
        // The forced mark depends on two things: whether the item is forced at all, and whether
        // the card is compact.
        const AnnouncementCard::Forced placement =
            !row.item.forceRead ? AnnouncementCard::Forced::none
            : row.compact       ? AnnouncementCard::Forced::onDateLine
                                : AnnouncementCard::Forced::inCorner;
        EXPECT_EQ(card->forced, placement) << row.name;
        const QRectF bounds(0, 0, card->width, card->height);
        if (placement == AnnouncementCard::Forced::onDateLine) {
            // On the date line, after the date.
            EXPECT_GE(card->forcedBox.left(), card->date.right()) << row.name;
            // The date's box is stretched sideways by 1000 on both sides and keeps its height, so
            // the check is about sharing a line and not about touching the date.
            EXPECT_TRUE(card->forcedBox.intersects(card->date.adjusted(-1000, 0, 1000, 0)))
                << row.name;
        } else if (placement == AnnouncementCard::Forced::inCorner) {
            // In the lower right corner, clear of the date.
            EXPECT_EQ(card->forcedBox.right(), bounds.right() - 8) << row.name;
            // The margin is 8 on both edges. QRectF::bottom() is top plus height, so on a card 100
            // high the box ends at 92.
            EXPECT_EQ(card->forcedBox.bottom(), bounds.bottom() - 8) << row.name;
            EXPECT_GE(card->forcedBox.left(), card->date.right()) << row.name;
        }
        // An item that is not forced has no mark to place, so its box is left out of this check.
        EXPECT_TRUE(bounds.contains(card->forcedBox) || placement == AnnouncementCard::Forced::none)
            << row.name;
    }
}

TEST(AnnouncementCardTest, DepartmentLineNamesOnlyWhenEveryIdIsActive) {
    QWidget host;
    const QList<Department> active{{.id = "d1", .name = "Head Office"},
                                   {.id = "d2", .name = "Sales & Marketing"}};
    struct Case {
        QStringList ids;
        const QList<Department>* departments;
        QString line;
    };
    // With every id known the names are joined, and not in the order of the ids: d2, d1 still
    // gives Head Office first. One unknown id, or no list at all, turns the whole line into a
    // count of the ids, so d2 with the unknown d3 gives 2.
    const Case cases[] = {
        {{"d2", "d1"}, &active, "Head Office, Sales & Marketing"},
        {{"d2"}, &active, "Sales & Marketing"},
        {{"d2", "d3"}, &active, "Department (2)"},
        {{"d1"}, nullptr, "Department (1)"},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(announcementDepartmentLine(row.ids, row.departments, &host), row.line)
            << row.ids.join(',').toStdString();
    }
}

TEST(AnnouncementSearchTest, TitleOrReadableBodyAndTheShownDay) {
    const QDateTime created(QDate(2026, 3, 1), QTime(10, 0), Qt::LocalTime);
    const QDateTime scheduled(QDate(2026, 3, 9), QTime(8, 0), Qt::LocalTime);
    // A rich body is stored as a JSON list of text pieces with attributes. It contains words such
    // as "insert" and "bold" that the reader never sees, and the table below makes sure they find
    // nothing.
    const QJsonArray ops{
        QJsonObject{{"insert", "Kyaukpyu port"}, {"attributes", QJsonObject{{"bold", true}}}},
        QJsonObject{{"insert", "\n"}}};
    CoreMemory rich = announcementAt("sent", created, {}, created, created, false);
    rich.id = "rich";
    rich.title = QStringLiteral("Shipment");
    rich.content = QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
    CoreMemory waiting = announcementAt("scheduled", created, scheduled, {}, created, false);
    waiting.id = "waiting";
    waiting.title = QStringLiteral("Fire Drill");
    // Scheduled for and sent on 9 March but created on 1 March. The day filter has to use the day
    // the card shows, so this one is found under 1 March.
    CoreMemory sentLater = announcementAt("sent", created, scheduled, scheduled, created, false);
    sentLater.id = "sent";
    sentLater.title = QStringLiteral("Payroll");
    const QList<CoreMemory> items{rich, waiting, sentLater};

    struct Case {
        const char* name;
        QString query;
        std::optional<QDate> day;
        QStringList found;
    };
    // Text and day both have to match, and an empty query matches by day alone. The query "  FIRE
    // dr " loses its outer blanks and its case, and is then found inside "Fire Drill".
    const Case cases[] = {
        {"a word only in the body", "kyaukpyu", {}, {"rich"}},
        {"blanks and case", "  FIRE dr ", {}, {"waiting"}},
        {"the delta's JSON is not searched", "insert", {}, {}},
        {"attribute names neither", "bold", {}, {}},
        {"a day alone", "", QDate(2026, 3, 1), {"rich", "sent"}},
        {"waiting on its scheduled day", "", QDate(2026, 3, 9), {"waiting"}},
        {"text and day together", "payroll", QDate(2026, 3, 1), {"sent"}},
        {"no match", "nothing", {}, {}},
    };
    // One filter serves all rows of the table, so its cache is filled once and reused. Eight
    // searches over three items leave three cached texts.
    AnnouncementSearchFilter filter;
    for (const Case& row : cases) {
        QStringList found;
        for (const CoreMemory& item : filter.filter(items, row.query, row.day)) {
            found.append(item.id);
        }
        EXPECT_EQ(found, row.found) << row.name;
    }
    EXPECT_EQ(filter.cachedTexts(), 3) << "the readable text is worked out once per item";
    // A query of blanks without a day counts as no search, while a day alone is one.
    EXPECT_TRUE(AnnouncementSearchFilter::isIdle("   ", std::nullopt));
    EXPECT_FALSE(AnnouncementSearchFilter::isIdle("", QDate(2026, 3, 1)));
}
