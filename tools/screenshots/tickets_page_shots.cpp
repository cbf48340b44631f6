/*
 * Saves pictures of the tickets page over seeded tickets, once per view for each look and once
 * more at a phone's width. The tickets come from an in-memory repository, put in place by an
 * override in a container of this run's own, so the app's container is left alone. The repository
 * reads the caller's language flag by reference. That fixes the order: set the flag, invalidate
 * the page provider, then push pages, so that tickets are fetched again in the new language. A
 * failed shot does not stop the run but makes its result false.
 */
#include "tickets_page_shots.h"

#include "shot_settle.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "core/session/app_keys.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"
#include "features/request_ticket/presentation/offered/tickets_mobile_page.h"
#include "features/request_ticket/presentation/offered/tickets_page.h"
#include "features/request_ticket/presentation/providers/tickets_providers.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "features/todo/presentation/widgets/todo_empty_view.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QVBoxLayout>

#include <memory>

namespace {

// One seed row. The texts are UTF-8 literals, turned into QString only when a ticket is built from
// the row.
struct ShotTicket {
    const char* title;
    const char* requester;
    WorkRequestBoardStatus lane;
    const char* kind;
    WorkRequestPriority priority;
    // Days from the shot's day; none for no due date.
    std::optional<int> dueInDays;
    // An empty text here, or in the two fields below, means the ticket's own field is not set at
    // all.
    const char* client;
    const char* position;
    const char* department;
};

// Builds the whole list anew on each call, in seed order. Nothing is cached, so a call after a
// change of language gives the other texts under the same ids.
QList<WorkRequest> shotTickets(bool myanmar) {
    using Lane = WorkRequestBoardStatus;
    using P = WorkRequestPriority;
    const ShotTicket english[] = {
        {"Printer on floor 2 jams", "Min Thu", Lane::todo, "support", P::high, std::nullopt,
         "Golden Land Logistics", "Operations Manager", "Operations"},
        {"VPN drops every hour when the office network is busy in the afternoon", "Aye Aye Khaing",
         Lane::todo, "support", P::urgent, -2, "", "Senior Accountant", "Finance"},
        {"Annual leave, 3 days", "Hnin Wai", Lane::todo, "internal", P::medium, std::nullopt, "",
         "", "IT"},
        {"Air conditioner in meeting room B", "Kyaw Zin", Lane::todo, "support", P::medium, 3,
         "Irrawaddy Traders", "", ""},
        {"Laptop for Su Myat", "Su Myat", Lane::pending, "internal", P::low, std::nullopt, "",
         "Designer", "Marketing"},
        {"Outlook will not sync", "Zaw Lin", Lane::ongoing, "support", P::high, 1, "", "", "IT"},
        {"Replace the yard B gate lock", "Ko Ko Naing", Lane::ongoing, "support", P::medium,
         std::nullopt, "Golden Land Logistics", "", ""},
        {"Expense claim: taxi and meals", "Thiri Aung", Lane::completed, "internal", P::medium,
         std::nullopt, "", "", "Finance"},
        {"New starter account", "Min Thu", Lane::rejected, "support", P::low, std::nullopt, "", "",
         ""},
    };
    // Row for row the same lanes, kinds, priorities and due days as the English rows, so both
    // languages show the same picture with other words. Keep the two arrays equally long: the loop
    // below picks one with a conditional, which needs both to have the same array type, size
    // included.
    const ShotTicket burmese[] = {
        {"ဒုတိယထပ်ရှိ ပုံနှိပ်စက် ပိတ်နေသည်", "မင်းသူ", Lane::todo, "support", P::high, std::nullopt, "ရွှေမြေ ထောက်ပို့",
         "လုပ်ငန်းမန်နေဂျာ", "လုပ်ငန်း"},
        {"VPN တစ်နာရီတိုင်း ပြတ်တောက်သည်", "အေးအေး ခိုင်", Lane::todo, "support", P::urgent, -2, "", "စာရင်းကိုင်",
         "ငွေစာရင်း"},
        {"နှစ်ပတ်လည် ခွင့် ၃ ရက်", "ဟန်နီ", Lane::todo, "internal", P::medium, std::nullopt, "", "", "IT"},
        {"အစည်းအဝေးခန်း B လေအေးပေးစက်", "ကျော်ဇင်", Lane::todo, "support", P::medium, 3, "ဧရာဝတီ ကုန်သည်",
         "", ""},
        {"စုမြတ်အတွက် လက်ပ်တော့", "စုမြတ်", Lane::pending, "internal", P::low, std::nullopt, "", "ဒီဇိုင်နာ",
         "စျေးကွက်"},
        {"Outlook မချိတ်ဆက်နိုင်", "ဇော်လင်း", Lane::ongoing, "support", P::high, 1, "", "", "IT"},
        {"ခြံဝင်း B တံခါးသော့ လဲရန်", "ကိုကိုနိုင်", Lane::ongoing, "support", P::medium, std::nullopt,
         "ရွှေမြေ ထောက်ပို့", "", ""},
        {"ငွေတောင်းခံ - တက္ကစီနှင့် အစားအသောက်", "သီရိအောင်", Lane::completed, "internal", P::medium,
         std::nullopt, "", "", "ငွေစာရင်း"},
        {"ဝန်ထမ်းသစ် အကောင့်", "မင်းသူ", Lane::rejected, "support", P::low, std::nullopt, "", "", ""},
    };
    // A fixed day instead of the clock, so creation times are the same on each run.
    const QDateTime day(QDate(2026, 12, 2), QTime(9, 30));
    QList<WorkRequest> tickets;
    int i = 0;
    for (const ShotTicket& seed : myanmar ? burmese : english) {
        WorkRequest ticket;
        // The counter goes up here, before its other uses, so the first ticket counts as 1: id
        // shot-ticket-1, code SPT-00201 (201 padded with zeros to five digits) and requester 101.
        // The ninth gets SPT-00209 and 109.
        ticket.id = QStringLiteral("shot-ticket-%1").arg(++i);
        ticket.trackingCode = QStringLiteral("SPT-%1").arg(200 + i, 5, 10, QLatin1Char('0'));
        ticket.title = QString::fromUtf8(seed.title);
        ticket.requesterId = QString::number(100 + i);
        ticket.requesterName = QString::fromUtf8(seed.requester);
        ticket.boardStatus = seed.lane;
        ticket.kind = QString::fromLatin1(seed.kind);
        ticket.priority = seed.priority;
        // The name follows from the kind: "support" gives the support template, and any other kind
        // gives the leave one. A new kind in the seeds would therefore show as a leave request.
        ticket.templateName =
            ticket.kind == QLatin1String("support")
                ? (myanmar ? QStringLiteral("IT အကူအညီ") : QStringLiteral("IT support"))
                : (myanmar ? QStringLiteral("ခွင့်တောင်းခံ") : QStringLiteral("Leave request"));
        // Tests the first character, which is the terminating zero for an empty literal. The
        // pointer itself must not be null.
        if (*seed.client) {
            ticket.clientName = QString::fromUtf8(seed.client);
        }
        if (*seed.position) {
            ticket.requesterPosition = QString::fromUtf8(seed.position);
        }
        if (*seed.department) {
            ticket.departmentName = QString::fromUtf8(seed.department);
        }
        // Each ticket is a day and an hour older than the one before it, so seed order is newest
        // first. The first falls one day before the shot's day at 8:30, the ninth nine days before
        // it at 0:30.
        ticket.createdAt = day.addDays(-i).addSecs(-3600 * i);
        // Tests whether a count is present, not its value, so 0 would still give a due date. A
        // negative count goes back from the shot's day: -2 is two days earlier at 9:30. Other
        // counts start from the later fixed day: 3 is three days after that one, at 16:30.
        if (seed.dueInDays) {
            // Fixed times: past ones are overdue, later ones years ahead are not.
            ticket.dueDate =
                *seed.dueInDays < 0
                    ? day.addDays(*seed.dueInDays)
                    : QDateTime(QDate(2030, 1, 7), QTime(16, 30)).addDays(*seed.dueInDays);
        }
        tickets.append(ticket);
    }
    return tickets;
}

// The seeded tickets, answered at once; the page only reads. Lists run to three pages, so
// the pagination bar shows.
class ShotTicketRepository final : public RequestTicketRepository {
public:
    // Keeps a reference, not a copy, so the flag must outlive the repository. A temporary passed
    // here would be left dangling.
    explicit ShotTicketRepository(const bool& myanmar) : myanmar_(myanmar) {}

    // Filters the seeds by lane. A query without a lane gets all nine tickets. The requested page
    // number is echoed in the meta data but does not change the items, so page 2 of a lane holds
    // the same tickets as page 1.
    QCoro::Task<Result<PaginatedWorkRequests>> getWorkRequests(WorkRequestQuery query) override {
        PaginatedWorkRequests page;
        for (const WorkRequest& ticket : shotTickets(myanmar_)) {
            if (!query.boardStatus || ticket.boardStatus == *query.boardStatus) {
                page.items.append(ticket);
            }
        }
        page.meta.total = query.boardStatus ? page.items.size() : page.items.size();
        page.meta.perPage = 30;
        page.meta.currentPage = query.page;
        // Only a query for the to-do lane reports three pages. An empty lane compares unequal to
        // it and so reports one, as the other lanes do.
        page.meta.lastPage = query.boardStatus == WorkRequestBoardStatus::todo ? 3 : 1;
        if (page.meta.lastPage == 3) {
            // 75 tickets at 30 a page make three pages (30, 30 and 15), in step with the last page
            // set above.
            page.meta.total = 75;
        }
        co_return Success<PaginatedWorkRequests>{page};
    }
    // From here on each call ends in the same failure, so a page that asks for details or tries to
    // change something gets an error and no data.
    QCoro::Task<Result<WorkRequestDetail>> getDetail(QString) override { co_return refused(); }
    QCoro::Task<Result<QList<RequestTicketTemplateOption>>>
    getTemplateOptions(RequestTicketCatalogue) override {
        co_return refused();
    }
    QCoro::Task<Result<QList<RequestTicketField>>> getTemplateFields(QString) override {
        co_return refused();
    }
    QCoro::Task<Result<QList<RequestTicketOption>>> getClientOptions() override {
        co_return refused();
    }
    QCoro::Task<Result<QList<WorkRequestCandidate>>> getClientUsers(QString) override {
        co_return refused();
    }
    QCoro::Task<Result<QList<RequestTicketOption>>> getDepartmentOptions() override {
        co_return refused();
    }
    QCoro::Task<Result<QList<WorkRequestCandidate>>> getAssigneeOptions(QString) override {
        co_return refused();
    }
    QCoro::Task<Result<WorkRequest>> submit(SubmitWorkRequestRequest) override {
        co_return refused();
    }
    QCoro::Task<Result<WorkRequest>> update(UpdateWorkRequestRequest) override {
        co_return refused();
    }
    QCoro::Task<Result<WorkRequest>> resubmit(ResubmitWorkRequestRequest) override {
        co_return refused();
    }
    QCoro::Task<Result<void>> deleteWorkRequest(QString) override { co_return refused(); }
    QCoro::Task<Result<WorkRequest>> decide(QString, WorkRequestVerb, QString, QString, QString,
                                            RequestTicketAnswers) override {
        co_return refused();
    }
    QCoro::Task<Result<WorkRequest>> changeStatus(QString, WorkRequestBoardStatus) override {
        co_return refused();
    }
    QCoro::Task<Result<WorkRequest>> close(QString, QString) override { co_return refused(); }
    QCoro::Task<Result<WorkRequest>> reopenTask(QString, QString) override { co_return refused(); }
    QCoro::Task<Result<void>> createTask(CreateTicketTaskRequest) override { co_return refused(); }
    QCoro::Task<Result<void>> updateTask(QString, UpdateTicketTaskRequest) override {
        co_return refused();
    }

private:
    // A single Failure converts to each Result type returned above, Result<void> included, so one
    // helper serves them all.
    static Failure refused() { return Failure{QStringLiteral("unexpected_error")}; }
    // Read at the time of each query, so a new look needs no new repository and no new override.
    const bool& myanmar_;
};

// Tells whether the page has created the widget for its present view mode. For modes other than
// the column one, a list or a table will do. Both pointers are null until then, which makes this
// usable as a wait condition.
bool pageShown(const TicketsPage& page) {
    if (page.shownViewMode() == TicketViewMode::column) {
        return page.board() != nullptr;
    }
    return page.list() != nullptr || page.table() != nullptr;
}

} // namespace

// Returns false at once without a navigator. Otherwise it goes through all looks and returns
// whether each picture was shown and saved.
bool saveTicketsPageShots(QWidget& window, MyApp& app,
                          const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // Declared before the container, and so destroyed after it: the repository inside the
    // container refers to this variable.
    bool myanmar = false;
    ProviderContainer container(
        {requestTicketRepositoryProvider.overrideWithValue(
             std::make_shared<ShotTicketRepository>(myanmar)),
         currentPermissionsProvider.overrideWithValue(QSet<QString>{
             QStringLiteral("view_work_request"), QStringLiteral("create_work_request")})});
    // The callback does nothing. The subscription is held to the end of the function so that the
    // notifier has a listener also between one page and the next.
    ProviderSubscription keep =
        container.listen(ticketsNotifierProvider, [](const TicketsState&) {});
    struct Shot {
        const char* name;
        TicketViewMode mode;
        bool filterSheet;
    };
    const Shot shots[] = {{"tickets_page_lists", TicketViewMode::lists, false},
                          {"tickets_page_column", TicketViewMode::column, false},
                          {"tickets_page_table", TicketViewMode::table, false},
                          {"tickets_filter_sheet", TicketViewMode::lists, true}};
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        // Must come before the invalidation: the next fetch reads the flag, and tickets already
        // fetched are in the previous look's language.
        myanmar = look.myanmar;
        container.invalidate(ticketsPageProvider);
        for (const Shot& shot : shots) {
            // The mode lives in the shared notifier and carries over from the shot before, so it
            // is set each time, before the page is built.
            container.read(ticketsNotifierProvider).selectViewMode(shot.mode);
            TicketsPage::Options options;
            options.onSectionBack = [] {};
            options.emptyView = [] { return new TodoEmptyView; };
            auto* page = new TicketsPage(container, std::move(options));
            navigator->push(new PageRoute(page, QStringLiteral("ticketsPageShots")));
            const bool shown = settleUntil([page] { return pageShown(*page); }, 3000);
            settleFor(300);
            if (shot.filterSheet) {
                page->openFilterSheet();
                settleFor(600);
            }
            // The save comes before the old result in the chain, so an earlier failure does not
            // skip this picture. A page that never showed its content is not saved.
            ok = shown && save(window, QString::fromLatin1(shot.name) + look.suffix()) && ok;
            // The page pointer must not be used after this.
            navigator->popUntilFirst();
            settleFor(200);
        }
        // The phone page, at a phone's width.
        const QSize before = window.size();
        // Both the layout's size constraint and the window's minimum size can hold a window wider
        // than 420, so they are lifted before the resize.
        if (window.layout()) {
            window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        }
        window.setMinimumSize(0, 0);
        window.resize(420, 860);
        settleFor(200);
        container.read(ticketsNotifierProvider).selectViewMode(TicketViewMode::lists);
        auto* phone = new TicketsMobilePage(container, nullptr);
        navigator->push(new PageRoute(phone, QStringLiteral("ticketsMobileShots")));
        const bool shown = settleUntil([phone] { return pageShown(*phone->page()); }, 3000);
        settleFor(300);
        ok = shown && save(window, QStringLiteral("tickets_mobile_page") + look.suffix()) && ok;
        navigator->popUntilFirst();
        // Back to the full size before the next look, whose first pages are the wide ones.
        window.resize(before);
        settleFor(200);
    }
    kShotLooks[0].apply(app);
    return ok;
}
