/*
 * Runs the ticket picker and ticket review notifiers against a fake HTTP backend, with the
 * repository and remote datasource classes wired in between. The first test calls the filter and
 * grouping functions directly on hand-built lists, while the others go through a
 * ProviderContainer. Those register canned replies first, then listen to a provider and keep the
 * subscription in scope while they read state. Replies arrive through the event loop, so a check
 * that depends on one comes after a spinUntil on the matching condition.
 */
#include "api_harness.h"

#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "features/request_ticket/presentation/providers/request_ticket_picker_notifier.h"
#include "features/request_ticket/presentation/providers/request_ticket_review_notifier.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"

#include <QJsonArray>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using request_ticket_sheets::template_picker::TemplateGroup;

// An option without a host keeps hostCompanyName unset, which is what puts e4 into the group with
// the empty company name below.
RequestTicketTemplateOption optionOf(const QString& id, const QString& name, const QString& kind,
                                     RequestTicketCatalogue catalogue,
                                     std::optional<QString> host = std::nullopt) {
    RequestTicketTemplateOption option;
    option.id = id;
    option.name = name;
    option.kind = kind;
    option.catalogue = catalogue;
    option.hostCompanyName = host;
    return option;
}

// Keeps the list order, so comparing the result checks the sequence as well as the membership.
QStringList idsOf(const QList<RequestTicketTemplateOption>& options) {
    QStringList ids;
    for (const auto& option : options) {
        ids << option.id;
    }
    return ids;
}

// The container's initialiser reads h.service and takes the address of h.time, so h has to be
// declared above it. Destruction runs in reverse, which keeps the clock and the backend alive
// until the container is gone.
struct Harness {
    ApiHarness h;
    ProviderContainer container{
        {requestTicketRepositoryProvider.overrideWithValue(
            std::make_shared<RequestTicketRepositoryImpl>(
                std::make_shared<RequestTicketRemoteDatasource>(*h.service)))},
        &h.time};

    // A null host leaves host_company_name out of the object; it is not sent as a JSON null.
    QJsonObject row(const char* id, const char* name, const char* kind,
                    const char* host = nullptr) {
        QJsonObject r{{"id", id}, {"name", name}, {"kind", kind}};
        if (host) {
            r.insert("host_company_name", host);
        }
        return r;
    }
};

} // namespace

TEST(RequestTicketPicker, VisibleTemplatesFollowTheFiltersInOrder) {
    using C = RequestTicketCatalogue;
    // Kind and catalogue are independent: e1 and e3 have the kind "internal" but sit in the
    // external catalogue. Filtering by that kind alone would give i1, e1 and e3, and adding the
    // internal access narrows it to i1.
    const QList<RequestTicketTemplateOption> internal{
        optionOf("i1", "Leave request", "internal", C::internal),
        optionOf("i2", "IT support", "support", C::internal)};
    const QList<RequestTicketTemplateOption> external{
        optionOf("e1", "Freight booking", "internal", C::external, "Golden Land"),
        optionOf("e2", "Stock enquiry", "support", C::external, "Irrawaddy"),
        optionOf("e3", "Warehouse slot", "internal", C::external, "Golden Land"),
        optionOf("e4", "Shared helpdesk", "support", C::external)};
    struct Case {
        const char* what;
        RequestTicketPickerState filters;
        // False passes a null pointer for the external list. The filter then returns the internal
        // entries alone.
        bool withExternal;
        QStringList ids;
    };
    const Case cases[] = {
        {"everything", {}, true, {"i1", "i2", "e1", "e2", "e3", "e4"}},
        {"external never loaded", {}, false, {"i1", "i2"}},
        {"support only", {.kind = "support"}, true, {"i2", "e2", "e4"}},
        {"external only", {.access = C::external}, true, {"e1", "e2", "e3", "e4"}},
        {"a query trimmed and in any case", {.query = "  LEAVE "}, true, {"i1"}},
        {"kind and access together", {.kind = "internal", .access = C::internal}, true, {"i1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(idsOf(request_ticket_picker::visibleTemplates(
                      internal, c.withExternal ? &external : nullptr, c.filters)),
                  c.ids);
    }

    // With no filters the six options fall into four groups: i1 and i2, then e1 and e3 under
    // Golden Land although e2 stands between them, then e2 under Irrawaddy, and last e4, which is
    // external without a company.
    const QList<TemplateGroup> groups = request_ticket_picker::groupsOf(
        request_ticket_picker::visibleTemplates(internal, &external, {}));
    // Fatal on a wrong count, because the lines below index up to groups[3].
    ASSERT_EQ(groups.size(), 4);
    EXPECT_FALSE(groups[0].isExternal);
    EXPECT_EQ(idsOf(groups[0].options), (QStringList{"i1", "i2"}));
    EXPECT_EQ(groups[1].companyName, "Golden Land");
    EXPECT_EQ(idsOf(groups[1].options), (QStringList{"e1", "e3"})) << "grouped by company";
    EXPECT_EQ(groups[2].companyName, "Irrawaddy");
    EXPECT_TRUE(groups[3].isExternal);
    EXPECT_EQ(groups[3].companyName, "");
}

// The internal list loads and the external one fails with a 500. The merged list must then hold
// the internal rows and carry no error; the next test covers the opposite case.
TEST(RequestTicketPicker, SelectionRulesAndTheListsStates) {
    Harness f;
    f.h.backend.onJson("GET", "/work-request-templates", 200,
                       QJsonObject{{"data", QJsonArray{f.row("i1", "Leave request", "internal"),
                                                       f.row("i2", "IT support", "support")}}});
    f.h.backend.onJson("GET", "/work-request-templates/external", 500,
                       QJsonObject{{"message", "boom"}});
    const ProviderSubscription open =
        f.container.listen(requestTicketTemplateGroupsProvider, [] {});
    RequestTicketPickerNotifier& picker = f.container.read(requestTicketPickerNotifierProvider);
    spinUntil([&] { return !f.container.read(requestTicketVisibleTemplatesProvider).isLoading(); });
    const auto& visible = f.container.read(requestTicketVisibleTemplatesProvider);
    ASSERT_FALSE(visible.hasError()) << "a failed external list is left out";
    EXPECT_EQ(idsOf(visible.value()), (QStringList{"i1", "i2"}));
    // The fake backend gives the same rows whatever the query says, so a lost usable_only
    // parameter would not show in the ids above and is checked on the request itself.
    EXPECT_EQ(f.h.backend.requestsTo("/work-request-templates")
                  .first()
                  .query.queryItemValue("usable_only"),
              "1");

    picker.toggleSelected("i1");
    // "it" matches "IT support" but not "Leave request", so i1 stays selected even while the query
    // filters it out of view.
    picker.setQuery("it");
    EXPECT_EQ(picker.state().selectedId, "i1") << "a query keeps the selection";
    picker.setQuery("");
    picker.setKind("support");
    EXPECT_FALSE(picker.state().selectedId) << "a kind drops it";
    picker.toggleSelected("i2");
    picker.toggleSelected("i2");
    EXPECT_FALSE(picker.state().selectedId) << "a second tap clears it";
    picker.toggleSelected("i2");
    // i2 belongs to the internal catalogue and would still pass this filter, yet the selection
    // goes. Changing the access clears it without asking whether the chosen option still matches.
    picker.setAccess(RequestTicketCatalogue::internal);
    EXPECT_FALSE(picker.state().selectedId) << "access drops it";
    picker.setKind("internal");
    // nullopt takes the access filter off, and the kind set one step earlier survives that.
    picker.setAccess(std::nullopt);
    EXPECT_EQ(picker.state().kind, "internal") << "a kind is only replaced";
    EXPECT_FALSE(picker.state().access);
}

// The external list loads here and the internal one fails. The groups then have an error and no
// value, so the external row is not offered by itself.
TEST(RequestTicketPicker, AFailedInternalListIsTheError) {
    Harness f;
    f.h.backend.onJson("GET", "/work-request-templates", 500, QJsonObject{{"message", "down"}});
    f.h.backend.onJson("GET", "/work-request-templates/external", 200,
                       QJsonObject{{"data", QJsonArray{f.row("e1", "Freight", "internal", "GL")}}});
    const ProviderSubscription open =
        f.container.listen(requestTicketTemplateGroupsProvider, [] {});
    spinUntil([&] { return f.container.read(requestTicketTemplateGroupsProvider).hasError(); });
    EXPECT_TRUE(f.container.read(requestTicketTemplateGroupsProvider).hasError());
    EXPECT_FALSE(f.container.read(requestTicketTemplateGroupsProvider).hasValue());
}

TEST(RequestTicketReview, OneActionAtATimeAndWhatADecisionSends) {
    Harness f;
    const QJsonObject ticket{{"data", QJsonObject{{"id", "wr-1"},
                                                  {"tracking_code", "TC-1"},
                                                  {"title", "T"},
                                                  {"status", "in_review"}}}};
    // Filled when the decide request reaches the backend. The decision stays in flight until the
    // test replies through it, and the pointer turns null by itself if the responder is deleted.
    QPointer<FakeHttpResponder> held;
    f.h.backend.onDeferred("POST", "/work-requests/{id}/decide",
                           [&held](const FakeHttpRequest&, FakeHttpResponder* r) { held = r; });
    f.h.backend.onJson("POST", "/work-requests/{id}/status", 200, ticket);
    f.h.backend.onJson("GET", "/work-requests/{id}", 200, ticket);
    const ProviderSubscription open =
        f.container.listen(requestTicketReviewNotifierProvider("wr-1"), [] {});
    RequestTicketReviewNotifier& review =
        f.container.read(requestTicketReviewNotifierProvider("wr-1"));
    review.setStepAnswerText("cost", "CC-4");
    review.toggleStepAnswerChoice("tools", "Laptop");
    review.toggleStepAnswerChoice("tools", "Mouse");
    review.setStepAnswerText("blank", "");

    // The third argument is only whitespace and produces no part in the body, while " 120 " is
    // trimmed and goes out as amount=120.
    TaskResult<bool> deciding(review.decide(WorkRequestVerb::approve, QStringLiteral("Ok"),
                                            QStringLiteral("   "), QStringLiteral(" 120 ")));
    TaskResult<bool> second(review.changeStatus(WorkRequestBoardStatus::ongoing));
    // Both conditions matter: a non-null held shows that the decision has reached the server and
    // is unanswered, so the second action is refused against one that is really running.
    spinUntil([&] { return !held.isNull() && second.isDone(); });
    EXPECT_FALSE(second.get()) << "refused while the decision runs";
    EXPECT_TRUE(f.h.backend.requestsTo("/work-requests/wr-1/status").isEmpty());

    QStringList sent;
    for (const FakeHttpPart& part :
         f.h.backend.requestsTo("/work-requests/wr-1/decide").first().multipartParts()) {
        sent << part.name + "=" + QString::fromUtf8(part.body);
    }
    // The order of the parts is checked too. The two choices for "tools" travel as one part joined
    // by a comma and a space, and the empty answer for "blank" is left out.
    EXPECT_EQ(sent, (QStringList{"verb=approve", "option=Ok", "amount=120", "fields[cost]=CC-4",
                                 "fields[tools]=Laptop, Mouse"}));
    // The 422 ends the decision with false, and the message in its body becomes the state's error.
    held->send(FakeHttpReply::json(422, QJsonObject{{"message", "work_request_already_moved"}}));
    spinUntil([&] { return deciding.isDone(); });
    EXPECT_FALSE(deciding.get());
    EXPECT_EQ(review.state().error, "work_request_already_moved");
    EXPECT_EQ(review.state().stepAnswerFor("cost").text, "CC-4") << "kept for another try";
    EXPECT_TRUE(review.state().answersStepFields({}));
    review.clearError();
    EXPECT_FALSE(review.state().error);

    // This is the status change that was refused above. It goes through now, so a failed decision
    // must release the hold on further actions.
    TaskResult<bool> moving(review.changeStatus(WorkRequestBoardStatus::ongoing));
    spinUntil([&] { return moving.isDone(); });
    EXPECT_TRUE(moving.get());
    // A refused change, a failed decision and one success leave the revision at 1, so the first
    // two do not count as changes.
    EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), 1);
}

TEST(RequestTicketReview, DeletingLeavesTheDetailAlone) {
    Harness f;
    f.h.backend.onJson("DELETE", "/work-requests/{id}", 200, QJsonObject{{"data", QJsonObject{}}});
    f.h.backend.onJson("GET", "/work-requests/{id}", 200,
                       QJsonObject{{"data", QJsonObject{{"id", "wr-1"}, {"title", "T"}}}});
    const ProviderSubscription detail =
        f.container.listen(requestTicketDetailProvider("wr-1"), [] {});
    // Waits for the first load, so that exactly one GET has been made before the delete.
    spinUntil(
        [&] { return !f.container.read(requestTicketDetailProvider("wr-1")).state().isLoading(); });
    const ProviderSubscription open =
        f.container.listen(requestTicketReviewNotifierProvider("wr-1"), [] {});
    RequestTicketReviewNotifier& review =
        f.container.read(requestTicketReviewNotifierProvider("wr-1"));
    runTask(review.deleteTicket());
    EXPECT_TRUE(review.state().isDeleted);
    EXPECT_FALSE(review.state().isBusy);
    EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), 1);
    // The condition cannot come true, so the event loop runs until the limit and a refetch set off
    // by the new revision would have time to reach the backend.
    spinUntil([] { return false; }, 30);
    // The DELETE goes to the same path, hence the filter on the method. Still one GET means the
    // deleted ticket was not fetched again, even with a listener on its detail.
    EXPECT_EQ(f.h.backend.requestsTo("/work-requests/wr-1", "GET").size(), 1);
}
