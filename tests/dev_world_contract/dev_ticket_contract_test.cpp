/*
 * Runs the app's ticket and comment repositories against the seeded backend and checks what they
 * read, change and get refused. Each test builds its own world, so a ticket moved or deleted in
 * one test is not seen by the next. Calls go through two helpers: one hands back the result as it
 * came, for refusals, and the other also demands success and unwraps the value. Tests mostly find
 * their tickets by a property of the detail, act on them, then fetch the detail again, because a
 * value read earlier does not follow the server. Two raw requests stand beside the clients: file
 * downloads and the loopback status control.
 */
#include "api_harness.h"

#include "dev_accounts.h"
#include "dev_roles.h"
#include "dev_world.h"
#include "features/request_ticket/data/datasources/record_comment_remote_datasource.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/record_comment_repository_impl.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "test_dirs.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The seeded world with Shwe Pyi's owner (user 1) signed in; the app's own ticket and comment
// clients.
struct TicketContractWorld {
    TicketContractWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user =
            accounts.userWith({QStringLiteral("email"), "aungminthu@shwepyitrading.com.mm"});
        EXPECT_NE(user, nullptr);
        if (user) {
            h.tokens->setToken(accounts.signIn(*user, QStringLiteral("ticket-device"),
                                               QStringLiteral("desktop"), QStringLiteral("Desk")));
        }
    }

    // Runs the coroutine to its end and moves out whatever it produced, a failed Result included.
    // Tests that expect a refusal call this directly, since ok would count the failure against
    // them.
    template <class T> T done(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        EXPECT_TRUE(result.has_value());
        return std::move(*result);
    }

    template <class T> T ok(QCoro::Task<Result<T>> task) {
        Result<T> result = done(std::move(task));
        // The error key is printed with the failure, so the log shows which refusal the server
        // gave.
        EXPECT_TRUE(result.isSuccess()) << result.error().value_or(QString()).toStdString();
        // EXPECT does not stop the test, so a failed call yields an empty value here instead of
        // reading data that is not there.
        return result.isSuccess() ? *result.data() : T{};
    }

    PaginatedWorkRequests page(WorkRequestQuery query) {
        return ok(tickets.getWorkRequests(std::move(query)));
    }

    // Every seeded ticket, page by page.
    QList<WorkRequest> all() {
        // Rows are appended in the order the server sends them, so callers may rely on the list's
        // own order, newest first.
        QList<WorkRequest> rows;
        WorkRequestQuery query;
        for (;;) {
            const PaginatedWorkRequests p = page(query);
            rows += p.items;
            // Either sign ends the walk: no next page, or an empty page even if the meta still
            // promises more, which would otherwise loop on. At 30 a page, 186 tickets take seven
            // requests, the last one bringing six.
            if (!p.meta.hasNextPage() || p.items.isEmpty()) {
                return rows;
            }
            query = query.atPage(query.page + 1);
        }
    }

    // The first ticket whose detail satisfies `wanted`.
    std::optional<WorkRequestDetail>
    firstDetail(const std::function<bool(const WorkRequestDetail&)>& wanted) {
        // Reads the whole list first, then one detail per ticket until one fits, so a rare
        // condition costs many requests. As the list runs newest first, the match is the newest
        // ticket that fits.
        for (const WorkRequest& row : all()) {
            const WorkRequestDetail detail = ok(tickets.getDetail(row.id));
            if (wanted(detail)) {
                // Returned by value: the caller holds a snapshot from before its own changes and
                // can compare it with a later detail.
                return detail;
            }
        }
        return std::nullopt;
    }

    TestDirs dirs;
    // Declared before the two repositories because their initializers use its service; members are
    // built in the order they are declared.
    ApiHarness h;
    RequestTicketRepositoryImpl tickets{
        std::make_shared<RequestTicketRemoteDatasource>(*h.service)};
    RecordCommentRepositoryImpl comments{
        std::make_shared<RecordCommentRemoteDatasource>(*h.service)};
};

// Searches depth first, each comment before its replies and those before the next sibling. The
// pointer leads into the list passed in, so that list must outlive its use.
const RecordComment* findComment(const QList<RecordComment>& list, const QString& id) {
    for (const RecordComment& c : list) {
        if (c.id == id) {
            return &c;
        }
        // A null from one branch just means the id is not below this comment; the loop goes on
        // with the next sibling.
        if (const RecordComment* inner = findComment(c.replies, id)) {
            return inner;
        }
    }
    return nullptr;
}

} // namespace

TEST(DevTicketContract, TheTodoPageAndEveryFilterReadFromTheSeededTickets) {
    TicketContractWorld world;
    // With no lane of origin set, this query covers internal and external tickets alike; only the
    // board column is fixed.
    WorkRequestQuery todo;
    todo.boardStatus = WorkRequestBoardStatus::todo;
    const PaginatedWorkRequests first = world.page(todo);
    ASSERT_FALSE(first.items.isEmpty());
    EXPECT_EQ(first.meta.currentPage, 1);
    EXPECT_EQ(first.meta.perPage, 30);
    // The IT desk's backlog runs the lane to a third page.
    EXPECT_EQ(first.items.size(), 30);
    // The three numbers belong together: 75 tickets at 30 a page make 30, 30 and 15, hence at
    // least three pages.
    EXPECT_GE(first.meta.total, 75);
    EXPECT_GE(first.meta.lastPage, 3);
    for (const WorkRequest& row : first.items) {
        EXPECT_EQ(row.boardStatus, WorkRequestBoardStatus::todo) << row.trackingCode.toStdString();
        EXPECT_FALSE(row.id.isEmpty());
        EXPECT_FALSE(row.trackingCode.isEmpty());
    }

    // The sixty, the desk's 115, the review desk's ten and the review showcase, newest first,
    // with every status and lane among them.
    const QList<WorkRequest> all = world.all();
    ASSERT_EQ(all.size(), 186);
    // Sets drop repeats, so their sizes count distinct ids, statuses and lanes however many
    // tickets share one.
    QSet<QString> ids;
    QSet<WorkRequestStatus> statuses;
    QSet<WorkRequestBoardStatus> lanes;
    int overdue = 0, future = 0, amounts = 0, onBehalf = 0, clients = 0, external = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const WorkRequest& row = all[i];
        ids.insert(row.id);
        statuses.insert(row.status);
        lanes.insert(row.boardStatus);
        // The first row has nothing before it. Equal creation times are allowed, so a tie does not
        // break the order.
        if (i > 0) {
            EXPECT_LE(row.createdAt, all[i - 1].createdAt);
        }
        // Each bool adds 0 or 1. A ticket without a due date does not count as future, as the line
        // below asks for a date first.
        overdue += row.isOverdue();
        future += row.dueDate && !row.isOverdue();
        amounts += row.amount.has_value();
        onBehalf += row.onBehalfOfName.has_value();
        clients += row.clientName.has_value();
        external += row.isExternalRequester;
    }
    // As many distinct ids as rows proves that the paging neither repeated a ticket nor, with the
    // size checked above, lost one.
    EXPECT_EQ(ids.size(), 186) << "no ticket on two pages";
    EXPECT_EQ(statuses.size(), 8);
    EXPECT_EQ(lanes.size(), 5);
    EXPECT_GT(overdue, 0);
    EXPECT_GT(future, 0);
    EXPECT_GT(amounts, 0);
    EXPECT_GT(onBehalf, 0);
    EXPECT_GT(clients, 0);
    EXPECT_GT(external, 0);

    // Each filter narrows the list to what it names, and only to that.
    struct Case {
        // Shown with each failed check, since all cases share the same loop.
        const char* name;
        // Sets the filter on a fresh query; what the server then returns is measured against the
        // predicate below.
        std::function<void(WorkRequestQuery&)> apply;
        // The same condition written over a row the client has read, so the expected count comes
        // from the full list and not from the server's filter.
        std::function<bool(const WorkRequest&)> holds;
    };
    // Taken from a real ticket, so the day filter is sure to have at least one match whatever
    // dates the seed uses.
    const QDateTime newest = all.first().createdAt;
    // Two cases carry an extra point. Both lanes together must give back the full list, so their
    // predicate accepts every row. The search term is sent with spaces around it, yet has to match
    // titles containing the bare word in either case.
    const Case cases[] = {
        {"internal lane", [](WorkRequestQuery& q) { q.lanes = {WorkRequestLane::internal}; },
         [](const WorkRequest& r) { return r.kind == QLatin1String("internal"); }},
        {"external lane", [](WorkRequestQuery& q) { q.lanes = {WorkRequestLane::external}; },
         [](const WorkRequest& r) { return r.isSupport(); }},
        {"both lanes",
         [](WorkRequestQuery& q) {
             q.lanes = {WorkRequestLane::internal, WorkRequestLane::external};
         },
         [](const WorkRequest&) { return true; }},
        {"status", [](WorkRequestQuery& q) { q.status = WorkRequestStatus::awaitingRevision; },
         [](const WorkRequest& r) { return r.status == WorkRequestStatus::awaitingRevision; }},
        {"priority", [](WorkRequestQuery& q) { q.priority = WorkRequestPriority::urgent; },
         [](const WorkRequest& r) { return r.priority == WorkRequestPriority::urgent; }},
        {"creator", [](WorkRequestQuery& q) { q.createdBy = QStringLiteral("1"); },
         [](const WorkRequest& r) { return r.requesterId == QLatin1String("1"); }},
        {"search", [](WorkRequestQuery& q) { q.search = QStringLiteral("  laptop "); },
         [](const WorkRequest& r) { return r.title.contains("laptop", Qt::CaseInsensitive); }},
        {"created on the newest day",
         [newest](WorkRequestQuery& q) {
             // The same date at both ends asks for one whole day, so the range has to include its
             // last day as well as its first.
             q.createdFrom = newest.date();
             q.createdTo = newest.date();
         },
         [newest](const WorkRequest& r) { return r.createdAt.date() == newest.date(); }},
    };
    for (const Case& c : cases) {
        WorkRequestQuery query;
        c.apply(query);
        const PaginatedWorkRequests narrowed = world.page(query);
        // Counted over all tickets, because the total in the meta covers every page while the rows
        // below are just the first page.
        const qsizetype expected = std::count_if(all.cbegin(), all.cend(), c.holds);
        // Without this a filter that matches nothing would pass, zero being equal to zero.
        EXPECT_GT(expected, 0) << c.name;
        EXPECT_EQ(narrowed.meta.total, expected) << c.name;
        for (const WorkRequest& row : narrowed.items) {
            // The total alone could be right by chance with the wrong tickets; this checks the
            // rows themselves.
            EXPECT_TRUE(c.holds(row)) << c.name << ": " << row.trackingCode.toStdString();
        }
    }
}

TEST(DevTicketContract, DetailsCarryApprovalsFieldsFilesAndPanelsForTheSignedInUser) {
    TicketContractWorld world;
    // No single ticket shows every case, so the loop collects what it meets across the whole world
    // and the checks on coverage come after it. Checks that hold for each ticket stay inside the
    // loop.
    QSet<RequestTicketFieldType> types;
    QSet<WorkRequestVerb> verbs;
    bool skipped = false, purchase = false, myTurn = false, requester = false, task = false,
         stranded = false, edited = false, moved = false;
    std::optional<WorkRequestDetail> withFiles;
    for (const WorkRequest& row : world.all()) {
        const WorkRequestDetail d = world.ok(world.tickets.getDetail(row.id));
        EXPECT_EQ(d.request.id, row.id);
        for (const RequestTicketField& f : d.fields) {
            types.insert(f.type);
        }
        for (const WorkRequestApproval& a : d.approvals) {
            // A verb means the step has been decided, and a decided step must name who acted and
            // when. Open steps have no verb and are passed over.
            if (a.verb) {
                verbs.insert(*a.verb);
                EXPECT_TRUE(a.approverName.has_value()) << row.trackingCode.toStdString();
                EXPECT_TRUE(a.actedAt.has_value());
            }
            // Both parts must be on the same approval: a skipped step without a reason does not
            // set the flag.
            skipped |= a.isSkipped && a.skipReason.has_value();
            purchase |= !a.purchaseRequestOptions.isEmpty();
        }
        myTurn |= d.panel.isMyTurn;
        requester |= d.panel.isRequester;
        task |= d.panel.canCreateTask;
        stranded |= d.panel.isStranded;
        // ASSERT leaves the test here, since taking the first entry of an empty list is not
        // allowed.
        ASSERT_FALSE(d.history.isEmpty());
        EXPECT_EQ(d.history.first().action, RecordHistoryAction::created);
        edited |= std::any_of(d.history.cbegin(), d.history.cend(), [](const auto& e) {
            return e.action == RecordHistoryAction::edited && !e.changedKeys.isEmpty();
        });
        ASSERT_FALSE(d.statusHistory.isEmpty());
        // The first entry records the ticket's arrival, so it has no lane to come from. The last
        // entry must end in the lane the list shows, which ties the two endpoints together.
        EXPECT_FALSE(d.statusHistory.first().fromBoardStatus.has_value());
        EXPECT_EQ(d.statusHistory.last().toBoardStatus, row.boardStatus);
        // One entry is the arrival alone; a second one means the ticket has changed since.
        moved |= d.statusHistory.size() > 1;
        // Four attachments is the mark of the ticket examined below. If several had four, the last
        // one met, the oldest, would be kept.
        if (d.attachments.size() == 4) {
            withFiles = d;
        }
    }
    // Exact sizes tie the seed to the enums: a value the seed does not use makes the count fall
    // short.
    EXPECT_EQ(types.size(), 8) << "submitted fields of every type";
    EXPECT_EQ(verbs.size(), 4) << "decided with every verb";
    EXPECT_TRUE(skipped);
    EXPECT_TRUE(purchase);
    EXPECT_TRUE(myTurn);
    EXPECT_TRUE(requester);
    EXPECT_TRUE(task);
    EXPECT_TRUE(stranded);
    EXPECT_TRUE(edited);
    EXPECT_TRUE(moved);

    // A picture, a purged picture, a PDF and a Word file, served by the backend.
    ASSERT_TRUE(withFiles.has_value());
    const QList<RequestTicketAttachment>& files = withFiles->attachments;
    EXPECT_TRUE(files[0].previewUrl.has_value());
    // The purged file keeps its name row and size label but has neither a preview nor an
    // attachment to open.
    EXPECT_FALSE(files[1].previewUrl.has_value());
    EXPECT_FALSE(files[1].attachment.has_value()) << "a purged file cannot be opened";
    EXPECT_FALSE(files[1].sizeLabel.isEmpty());
    // The opening bytes of each file type, by the file's position; a Word file is a zip archive,
    // hence PK. The empty entry keeps the indexes in step with the attachments and is not used, as
    // the loop skips 1.
    const QByteArray magic[] = {"\x89PNG", "", "%PDF", "PK\x03\x04"};
    for (int i : {0, 2, 3}) {
        ASSERT_TRUE(files[i].attachment.has_value()) << i;
        const HttpResponse file =
            world.done(world.h.repo->downloadBytes(files[i].attachment->fileUrl));
        EXPECT_EQ(file.statusCode, 200) << i;
        EXPECT_TRUE(file.body.startsWith(magic[i])) << files[i].name.toStdString();
    }
}

TEST(DevTicketContract, MovesAndDecisionsChangeTheWorldAndRefusalsCarryTheServersKey) {
    TicketContractWorld world;
    // A support ticket on the board the owner may move.
    const auto movable = world.firstDetail([](const WorkRequestDetail& d) {
        // The panel says whether this user may move the ticket; starting in To Do makes the move
        // to Ongoing a real change.
        return d.panel.canChangeStatus && d.request.boardStatus == WorkRequestBoardStatus::todo;
    });
    ASSERT_TRUE(movable.has_value());
    const WorkRequest moved =
        world.ok(world.tickets.changeStatus(movable->request.id, WorkRequestBoardStatus::ongoing));
    EXPECT_EQ(moved.boardStatus, WorkRequestBoardStatus::ongoing);
    EXPECT_TRUE(moved.movementStartedAt.has_value());
    // The detail held in movable is a copy from before the move, so the new history has to be
    // fetched.
    const WorkRequestDetail afterMove = world.ok(world.tickets.getDetail(movable->request.id));
    // One move adds exactly one entry, and that entry names both lanes and the person who moved
    // it.
    ASSERT_EQ(afterMove.statusHistory.size(), movable->statusHistory.size() + 1);
    EXPECT_EQ(afterMove.statusHistory.last().fromBoardStatus, WorkRequestBoardStatus::todo);
    EXPECT_EQ(afterMove.statusHistory.last().toBoardStatus, WorkRequestBoardStatus::ongoing);
    EXPECT_EQ(afterMove.statusHistory.last().actorName, "Aung Min Thu");
    WorkRequestQuery todo;
    todo.boardStatus = WorkRequestBoardStatus::todo;
    for (const WorkRequest& row : world.page(todo).items) {
        EXPECT_NE(row.id, movable->request.id) << "it left the To Do lane";
    }
    // The ticket is already in Ongoing, so the same move again is refused and the repository
    // passes on the server's key as the error.
    const Result<WorkRequest> again = world.done(
        world.tickets.changeStatus(movable->request.id, WorkRequestBoardStatus::ongoing));
    EXPECT_EQ(again.error(), "work_request_status_unchanged");

    // The owner's turn on a request form: an approval advances the step.
    const auto turn = world.firstDetail([](const WorkRequestDetail& d) { return d.canDecide(); });
    ASSERT_TRUE(turn.has_value());
    // Kept from before the decision, to find that step's approval and to see whether the ticket
    // has moved past it.
    const int step = *turn->panel.currentStepNo;
    const WorkRequest decided = world.ok(
        world.tickets.decide(turn->request.id, WorkRequestVerb::approve, QString(),
                             QStringLiteral("  Approved for this quarter "), QString(), {}));
    // Two good outcomes: on the last step the ticket becomes approved, otherwise its step number
    // goes up, say from 1 to 2. A missing step counts as 0 and so passes only with the approved
    // status.
    EXPECT_TRUE(decided.status == WorkRequestStatus::approved ||
                decided.currentStepNo.value_or(0) > step);
    const WorkRequestDetail afterDecision = world.ok(world.tickets.getDetail(turn->request.id));
    const auto approval =
        std::find_if(afterDecision.approvals.cbegin(), afterDecision.approvals.cend(),
                     [step](const WorkRequestApproval& a) { return a.stepNo == step; });
    ASSERT_NE(approval, afterDecision.approvals.cend());
    EXPECT_EQ(approval->verb, WorkRequestVerb::approve);
    // Sent with spaces at both ends and stored without them.
    EXPECT_EQ(approval->remark, "Approved for this quarter");
    EXPECT_EQ(approval->approverName, "Aung Min Thu");
    // The next step may fall to the same person, so being on turn is fine in itself; being on turn
    // for the step just decided is not.
    EXPECT_FALSE(afterDecision.panel.isMyTurn && afterDecision.panel.currentStepNo == step);

    // Not the owner's turn: the server's key comes back.
    const auto notMine = world.firstDetail([](const WorkRequestDetail& d) {
        // Support tickets are left out and the ticket must still be in review, so that the turn is
        // the one reason left to refuse.
        return !d.request.isSupport() && d.request.status == WorkRequestStatus::inReview &&
               !d.panel.isMyTurn;
    });
    ASSERT_TRUE(notMine.has_value());
    const Result<WorkRequest> refused = world.done(world.tickets.decide(
        notMine->request.id, WorkRequestVerb::approve, QString(), QString(), QString(), {}));
    EXPECT_EQ(refused.error(), "work_request_not_your_turn");
}

TEST(DevTicketContract, LookupsOfferClientsTheirPeopleDepartmentsAndAssignees) {
    TicketContractWorld world;
    const QList<RequestTicketOption> clients = world.ok(world.tickets.getClientOptions());
    ASSERT_EQ(clients.size(), 3);
    EXPECT_EQ(clients.first().name, "Golden Land Logistics");
    const QList<WorkRequestCandidate> people =
        world.ok(world.tickets.getClientUsers(clients.first().id));
    ASSERT_EQ(people.size(), 4);
    EXPECT_EQ(people.first().name, "Su Myat Noe");
    // The last client has no people: the call succeeds with an empty list, and ok would report it
    // if it failed instead.
    EXPECT_TRUE(world.ok(world.tickets.getClientUsers(clients.last().id)).isEmpty());

    // The rows without an id (or with an empty one) and the non-object are left out.
    const QList<RequestTicketOption> departments = world.ok(world.tickets.getDepartmentOptions());
    ASSERT_EQ(departments.size(), 4);
    // The id is looked up by name, so the test does not depend on how the seed numbers its
    // departments.
    const auto it = std::find_if(departments.cbegin(), departments.cend(),
                                 [](const RequestTicketOption& d) { return d.name == "IT"; });
    ASSERT_NE(it, departments.cend());
    const QList<WorkRequestCandidate> assignees =
        world.ok(world.tickets.getAssigneeOptions(it->id));
    ASSERT_EQ(assignees.size(), 2);
    for (const WorkRequestCandidate& c : assignees) {
        // The whole list is compared, so a person who also belonged to a second department would
        // fail here.
        EXPECT_EQ(c.departments, QStringList{"IT"}) << c.name.toStdString();
    }
}

TEST(DevTicketContract, ADepartmentOfTenAndTemplateFieldsWithRequiredAndSortOrder) {
    TicketContractWorld world;
    const QList<RequestTicketOption> departments = world.ok(world.tickets.getDepartmentOptions());
    const auto care =
        std::find_if(departments.cbegin(), departments.cend(),
                     [](const RequestTicketOption& d) { return d.name == "Customer Care"; });
    ASSERT_NE(care, departments.cend());
    // The full ten must come back in one answer; the call takes no page.
    EXPECT_EQ(world.ok(world.tickets.getAssigneeOptions(care->id)).size(), 10);

    struct Case {
        // The three lists below run in parallel: the entry at each position describes the same
        // field.
        const char* templateId;
        QStringList labels;
        QList<bool> required;
        QList<RequestTicketFieldType> types;
    };
    const QList<Case> cases = {
        // Sent as Condition, Model: read back by sort order.
        {"tpl-1-2",
         {"Model", "Condition"},
         {false, false},
         {RequestTicketFieldType::text, RequestTicketFieldType::radio}},
        {"tpl-1-4",
         {"Photos of the problem", "Where is it?"},
         {false, false},
         {RequestTicketFieldType::attachment, RequestTicketFieldType::text}},
        {"tpl-1-5",
         {"Amount", "Receipts"},
         {true, true},
         {RequestTicketFieldType::text, RequestTicketFieldType::checkbox}},
    };
    for (const Case& c : cases) {
        // Adds the template id to any failure inside this round of the loop.
        SCOPED_TRACE(c.templateId);
        const QList<RequestTicketField> fields =
            world.ok(world.tickets.getTemplateFields(QString::fromLatin1(c.templateId)));
        QStringList labels;
        QList<bool> required;
        QList<RequestTicketFieldType> types;
        for (const RequestTicketField& f : fields) {
            labels << f.label;
            required << f.isRequired;
            types << f.type;
        }
        // Lists compare position by position, so this checks the sort order as well as the labels.
        // For tpl-1-2, Condition before Model would fail though both are there.
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(required, c.required);
        EXPECT_EQ(types, c.types);
    }
}

TEST(DevTicketContract, CommentThreadsNestRepliesAndKeepEveryEdit) {
    TicketContractWorld world;
    WorkRequestQuery query;
    const WorkRequest newest = world.page(query).items.first();
    // A thread is named by its kind and the record's id together; the kind matters further down,
    // where a task has a thread of its own.
    const RecordCommentThread thread{RecordCommentKind::workRequest, newest.id};
    const QList<RecordComment> list = world.ok(world.comments.getComments(thread));
    ASSERT_GE(list.size(), 4);

    // Replies three deep, an edited comment and a deleted one.
    const RecordComment& top = list.first();
    ASSERT_EQ(top.replies.size(), 1);
    ASSERT_EQ(top.replies.first().replies.size(), 1);
    // A reference into the list fetched above, which stays alive and unchanged while later calls
    // fetch their own lists.
    const RecordComment& deepest = top.replies.first().replies.first();
    const auto edited = std::find_if(list.cbegin(), list.cend(),
                                     [](const RecordComment& c) { return c.editCount > 0; });
    ASSERT_NE(edited, list.cend());
    EXPECT_TRUE(edited->isMine);
    const auto deleted = std::find_if(list.cbegin(), list.cend(),
                                      [](const RecordComment& c) { return c.isDeleted; });
    // The deleted comment keeps its place in the thread, with its text gone.
    ASSERT_NE(deleted, list.cend());
    EXPECT_TRUE(deleted->content.isEmpty());
    EXPECT_TRUE(std::any_of(list.cbegin(), list.cend(), [](const RecordComment& c) {
        return !c.attachments.isEmpty() && c.attachments.first().previewUrl.has_value();
    }));

    // The thread's history has each version of the edited comment and the deletion.
    const QList<RecordCommentHistoryEntry> history = world.ok(world.comments.getHistory(thread));
    // The history mixes entries of all comments in the thread, so they are filtered by id, and
    // deletions are left out of the versions.
    const auto versions = std::count_if(history.cbegin(), history.cend(), [&](const auto& e) {
        return e.commentId == edited->id && !e.isDeletion;
    });
    // The first text counts as a version too: a comment edited once has two entries, one edited
    // twice has three.
    EXPECT_EQ(versions, edited->editCount + 1);
    EXPECT_TRUE(std::any_of(history.cbegin(), history.cend(), [&](const auto& e) {
        return e.commentId == deleted->id && e.isDeletion;
    }));

    // A reply to the deepest reply nests a level further; an edit counts and is kept.
    const RecordComment reply = world.ok(
        world.comments.postComment(thread, QStringLiteral(" On its way "), deepest.id, {}));
    // Comment text keeps its outer spaces, unlike a ticket's title or a decision's remark.
    EXPECT_EQ(reply.content, " On its way ");
    EXPECT_TRUE(reply.isMine);
    const QList<RecordComment> after = world.ok(world.comments.getComments(thread));
    // The new reply sits below the third level, out of sight of a search over the top-level list,
    // so the search has to go down the tree.
    const RecordComment* nested = findComment(after, deepest.id);
    ASSERT_NE(nested, nullptr);
    // Exactly one reply shows that it was hung under its parent once and not added beside it.
    ASSERT_EQ(nested->replies.size(), 1);
    EXPECT_EQ(nested->replies.first().id, reply.id);
    const RecordComment changed =
        world.ok(world.comments.editComment(thread, reply.id, QStringLiteral("Delivered")));
    EXPECT_EQ(changed.content, "Delivered");
    EXPECT_EQ(changed.editCount, 1);
    const QList<RecordCommentHistoryEntry> later = world.ok(world.comments.getHistory(thread));
    // One entry for the posting and one for the edit.
    ASSERT_EQ(later.size(), history.size() + 2);
    EXPECT_EQ(later.last().contentAfter, "Delivered");
    // Someone else's comment is not the user's to edit.
    const Result<RecordComment> refused =
        world.done(world.comments.editComment(thread, top.id, QStringLiteral("Mine now")));
    EXPECT_EQ(refused.error(), "comment_not_yours");

    // A task's thread lives on its own path.
    const RecordCommentThread taskThread{RecordCommentKind::task, QStringLiteral("7001")};
    const RecordComment onTask =
        world.ok(world.comments.postComment(taskThread, QStringLiteral("Checked"), {}, {}));
    const QList<RecordComment> taskComments = world.ok(world.comments.getComments(taskThread));
    // A count of one also shows that the task's thread was empty before this post.
    ASSERT_EQ(taskComments.size(), 1);
    EXPECT_EQ(taskComments.first().id, onTask.id);
    // The other half of the check: the task's comment must not turn up in the ticket's thread. The
    // list is a temporary, which is fine since the pointer is only compared with null.
    EXPECT_EQ(findComment(world.ok(world.comments.getComments(thread)), onTask.id), nullptr);
}

TEST(DevTicketContract, ASubmittedTicketIsPendingWithATrackingCodeAndReadsBack) {
    TicketContractWorld world;
    SubmitWorkRequestRequest request;
    request.templateId = QStringLiteral("tpl-1-1");
    request.title = QStringLiteral("  Annual leave in January ");
    request.priority = WorkRequestPriority::urgent;
    // A fixed UTC time, so the comparison with the date read back does not depend on the time zone
    // of the machine.
    request.dueDate = QDateTime(QDate(2027, 1, 10), QTime(9, 30), QTimeZone::utc());
    // Answers are keyed by field id. The first part holds typed text, the second the ticked
    // options, so each field fills one part and leaves the other empty.
    request.answers.insert(QStringLiteral("f_1"),
                           RequestTicketAnswer{QStringLiteral("Annual"), {}});
    request.answers.insert(QStringLiteral("f_3"),
                           RequestTicketAnswer{QString(), {"Medical certificate", "Other"}});
    const WorkRequest created = world.ok(world.tickets.submit(request));
    EXPECT_FALSE(created.id.isEmpty());
    EXPECT_FALSE(created.trackingCode.isEmpty());
    // The title went in with spaces at both ends and is stored without them.
    EXPECT_EQ(created.title, "Annual leave in January");
    EXPECT_EQ(created.status, WorkRequestStatus::inReview);
    // Status and lane are separate values: the approval is in review while the board shows the
    // ticket as pending.
    EXPECT_EQ(created.boardStatus, WorkRequestBoardStatus::pending);
    EXPECT_EQ(created.priority, WorkRequestPriority::urgent);
    EXPECT_EQ(created.dueDate, request.dueDate);
    EXPECT_EQ(created.templateName, "Leave request");
    EXPECT_EQ(created.currentStepNo, 1);

    const WorkRequestDetail detail = world.ok(world.tickets.getDetail(created.id));
    EXPECT_TRUE(detail.panel.isRequester);
    EXPECT_TRUE(detail.canEdit());
    // The order of the ticked options has to survive the round trip, not just the options.
    EXPECT_EQ(detail.answerFor(QStringLiteral("f_3")).ticked,
              (QStringList{"Medical certificate", "Other"}));
    EXPECT_EQ(detail.answerFor(QStringLiteral("f_1")).text, "Annual");
    WorkRequestQuery pending;
    pending.boardStatus = WorkRequestBoardStatus::pending;
    // The list runs newest first, so the ticket just made has to lead its lane.
    EXPECT_EQ(world.page(pending).items.first().id, created.id) << "the newest ticket";

    // Before any decision the requester may edit it: the change joins its history.
    UpdateWorkRequestRequest edit{created.id, QStringLiteral("Annual leave, 12 to 16 January"),
                                  QStringLiteral("Back on the 17th"), WorkRequestPriority::high};
    // Sent again unchanged, so the answers should not show up among the changed keys below.
    edit.answers = request.answers;
    const WorkRequest updated = world.ok(world.tickets.update(edit));
    EXPECT_EQ(updated.title, "Annual leave, 12 to 16 January");
    EXPECT_EQ(updated.priority, WorkRequestPriority::high);
    // An edit replaces the ticket's values and does not merge them: a date left out is a date
    // removed.
    EXPECT_FALSE(updated.dueDate.has_value()) << "an edit without a due date clears it";
    const WorkRequestDetail edited = world.ok(world.tickets.getDetail(created.id));
    // The creation and the one edit.
    ASSERT_EQ(edited.history.size(), 2);
    EXPECT_EQ(edited.history.last().action, RecordHistoryAction::edited);
    // The exact list in its exact order. The due date is in it because the edit dropped it.
    EXPECT_EQ(edited.history.last().changedKeys,
              (QStringList{"title", "description", "priority", "due_date"}));
    EXPECT_EQ(edited.description, "Back on the 17th");

    // The requester may still delete it; then it is gone.
    const Result<void> removed = world.done(world.tickets.deleteWorkRequest(created.id));
    EXPECT_TRUE(removed.isSuccess()) << removed.error().value_or(QString()).toStdString();
    // A success from the delete is not proof enough; reading the ticket again has to fail.
    EXPECT_TRUE(world.done(world.tickets.getDetail(created.id)).isFailure());

    // A copy of the request that was accepted above, with just the template changed, so the
    // refusal can have no other cause.
    SubmitWorkRequestRequest unknown = request;
    unknown.templateId = QStringLiteral("tpl-9-1");
    EXPECT_EQ(world.done(world.tickets.submit(unknown)).error(), "work_request_template_not_found");
}

TEST(DevTicketContract, ATicketSentBackForRevisionIsResubmittedToTheSameStep) {
    TicketContractWorld world;
    const auto revise = world.firstDetail([](const WorkRequestDetail& d) {
        // Being the requester matters, since it is the requester who sends the ticket in again.
        return d.request.status == WorkRequestStatus::awaitingRevision && d.panel.isRequester;
    });
    ASSERT_TRUE(revise.has_value());
    const int step = *revise->panel.currentStepNo;
    // The step still holds its revise decision at this point; resubmitting has to clear it.
    ASSERT_EQ(revise->currentApproval()->verb, WorkRequestVerb::revise);
    EXPECT_FALSE(revise->canEdit()) << "a decided step closes the edit";

    // Title, priority and due date are taken over from the ticket and the description alone is
    // new, which is why the history lists that single key afterwards.
    ResubmitWorkRequestRequest again{revise->request.id, revise->request.title,
                                     QStringLiteral("Away 12 to 16 January; Hnin Wai Phyo covers"),
                                     revise->request.priority, revise->request.dueDate};
    const WorkRequest resubmitted = world.ok(world.tickets.resubmit(again));
    EXPECT_EQ(resubmitted.status, WorkRequestStatus::inReview);
    // The ticket returns to the step that sent it back and does not start again at the first one.
    EXPECT_EQ(resubmitted.currentStepNo, step);
    const WorkRequestDetail after = world.ok(world.tickets.getDetail(revise->request.id));
    EXPECT_FALSE(after.currentApproval()->verb.has_value()) << "the step decides again";
    ASSERT_EQ(after.statusHistory.size(), revise->statusHistory.size() + 1);
    // This entry records a change of status and not of lane, so it is read through from and to,
    // which hold the server's own names.
    EXPECT_EQ(after.statusHistory.last().from, "awaiting_revision");
    EXPECT_EQ(after.statusHistory.last().to, "in_review");
    EXPECT_EQ(after.history.last().changedKeys, QStringList{"description"});

    // The first call took the ticket out of awaiting revision, so the same request a second time
    // is refused.
    const Result<WorkRequest> twice = world.done(world.tickets.resubmit(again));
    EXPECT_EQ(twice.error(), "work_request_not_awaiting_revision");
}

TEST(DevTicketContract, TheDeskBacklogFillsTheLanesAndOneTicketRefusesTheBoard) {
    TicketContractWorld world;
    // Takes the total from the meta, so one request counts the whole lane however many pages it
    // has. Limiting it to external tickets keeps request forms out of the count.
    const auto laneTotal = [&world](WorkRequestBoardStatus lane) {
        WorkRequestQuery query;
        query.boardStatus = lane;
        query.lanes = {WorkRequestLane::external};
        return world.page(query).meta.total;
    };
    EXPECT_GE(laneTotal(WorkRequestBoardStatus::todo), 75);
    EXPECT_GE(laneTotal(WorkRequestBoardStatus::ongoing), 40);

    // The one ticket whose lane follows its task: the server refuses a board move of it.
    const auto refused = world.firstDetail([](const WorkRequestDetail& d) {
        // Nothing in the ticket's own fields marks it as special to the app, so it is found by its
        // title.
        return d.request.title == QLatin1String("Server room door needs a new lock");
    });
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->request.boardStatus, WorkRequestBoardStatus::todo);
    EXPECT_TRUE(refused->request.isMovable()) << "the app offers the drag; the server refuses";
    const Result<WorkRequest> answer = world.done(
        world.tickets.changeStatus(refused->request.id, WorkRequestBoardStatus::ongoing));
    EXPECT_EQ(answer.error(), "work_request_not_direct_lane");
    // A refusal must leave the ticket as it was, so the lane is read again from the server.
    EXPECT_EQ(world.ok(world.tickets.getDetail(refused->request.id)).request.boardStatus,
              WorkRequestBoardStatus::todo);
}

TEST(DevTicketContract, TheLoopbackControlMovesATicketOnTheServerAlone) {
    TicketContractWorld world;
    WorkRequestQuery todo;
    todo.boardStatus = WorkRequestBoardStatus::todo;
    // The query stays the same for the count before and after the move, so the two totals can be
    // compared.
    todo.lanes = {WorkRequestLane::external};
    const PaginatedWorkRequests before = world.page(todo);
    ASSERT_FALSE(before.items.isEmpty());
    // Posts straight to the debug path without the app's clients, so the move happens behind the
    // app's back. Returns the status code with the body, because the refusals below are told apart
    // by both.
    const auto poke = [&world](const QString& id, const QString& status) {
        QNetworkAccessManager manager;
        QNetworkRequest request(
            QUrl(world.h.url(QStringLiteral("/debug/work-requests/%1/status").arg(id))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply =
            manager.post(request, QJsonDocument(QJsonObject{{"status", status}}).toJson());
        // The reply fills in while events are processed; code and body are read once it has
        // finished.
        spinUntil([reply] { return reply->isFinished(); });
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return std::pair<int, QJsonObject>{code, body};
    };
    // A ticket the board may move: not the refusing one.
    QString id;
    // The one ticket that refuses board moves also sits in this lane and would make the control
    // fail for another reason.
    for (const WorkRequest& row : before.items) {
        if (row.title != QLatin1String("Server room door needs a new lock")) {
            id = row.id;
            break;
        }
    }
    ASSERT_FALSE(id.isEmpty());
    const auto [status, body] = poke(id, QStringLiteral("ongoing"));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body.value("board_status").toString(), "ongoing");
    // The app's client sees the move on its next read: the lane it left has one ticket fewer.
    EXPECT_EQ(world.page(todo).meta.total, before.meta.total - 1);
    EXPECT_EQ(world.ok(world.tickets.getDetail(id)).request.boardStatus,
              WorkRequestBoardStatus::ongoing);

    const auto [again, refusal] = poke(id, QStringLiteral("ongoing"));
    // The control keeps the board's rule on unchanged lanes and gives the same key in its message;
    // an unknown ticket is a 404 instead.
    EXPECT_EQ(again, 422);
    EXPECT_EQ(refusal.value("message").toString(), "work_request_status_unchanged");
    EXPECT_EQ(poke(QStringLiteral("wr-none"), QStringLiteral("ongoing")).first, 404);
}

TEST(DevTicketContract, TheOwnerRaisesTicketsAndAStaffMemberOnlySeesThem) {
    TicketContractWorld world;
    DevAccounts& accounts = DevAccounts::of(world.h.backend);
    DevRoles& roles = DevRoles::of(world.h.backend);
    DevAccounts::User* aung =
        accounts.userWith({QStringLiteral("email"), "aungminthu@shwepyitrading.com.mm"});
    ASSERT_NE(aung, nullptr);
    // One user, two companies: what he may do depends on the membership's role in that company and
    // not on the account.
    struct Case {
        const char* company;
        bool creates;
    };
    const Case cases[] = {{"Shwe Pyi", true}, {"Golden Land", false}};
    for (const Case& c : cases) {
        // Holds a copy of the membership, so it stays valid after the loop over the list has
        // ended.
        std::optional<DevAccounts::Membership> found;
        for (const DevAccounts::Membership& m : accounts.memberships(aung->id)) {
            const DevAccounts::Company* company = accounts.company(m.companyId);
            // The company name is matched by its beginning, so the table above can use short
            // names.
            if (company && company->name.startsWith(QLatin1String(c.company))) {
                found = m;
            }
        }
        ASSERT_TRUE(found.has_value()) << c.company;
        const QStringList slugs = roles.membershipRole(found->companyId, found->role).permissions;
        // Viewing is expected in both companies; only raising tickets tells them apart.
        EXPECT_TRUE(slugs.contains("view_work_request")) << c.company;
        EXPECT_EQ(slugs.contains("create_work_request"), c.creates) << c.company;
    }
}

TEST(DevTicketContract, TheOldestTicketShowsTheRareCasesOfTheReviewPage) {
    TicketContractWorld world;
    const QList<WorkRequest> all = world.all();
    ASSERT_FALSE(all.isEmpty());
    // The list runs newest first, so its last entry is the oldest ticket.
    const WorkRequestDetail d = world.ok(world.tickets.getDetail(all.last().id));
    EXPECT_EQ(d.request.title, "Fourth floor fit-out");
    EXPECT_FALSE(d.request.isSupport());
    ASSERT_EQ(d.approvals.size(), 3);
    EXPECT_EQ(d.panel.stepCandidates.value(1).size(), 10) << "ten people on one step";
    // Step 2 is also the current step, and with nobody able to decide it the ticket counts as
    // stranded, as checked below.
    EXPECT_TRUE(d.panel.stepCandidates.value(2).isEmpty()) << "nobody for the expense step";
    EXPECT_EQ(d.panel.currentStepNo, 2);
    EXPECT_TRUE(d.panel.isStranded);
    // A missing remark reads as an empty text of length 0 and fails here, so there is no need to
    // check first that it is set.
    EXPECT_GT(d.approvals[0].remark.value_or(QString()).size(), 300) << "a long remark";
    // The description is a delta with two member mentions.
    const QJsonDocument delta = QJsonDocument::fromJson(d.description.value_or(QString()).toUtf8());
    // A plain text description would not parse into an array, so this tells the delta form from
    // ordinary text.
    ASSERT_TRUE(delta.isArray());
    // Counts the mention marks in the raw text, without walking the parsed delta.
    EXPECT_EQ(d.description->count(QStringLiteral("@[")), 2);
}
