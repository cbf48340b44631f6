/*
 * Checks the list section at two levels: the plain state value and the date rules are called
 * directly, while the notifier runs in a provider container over the real repository and
 * datasource, which talk to a fake HTTP backend. Tests drive the notifier, then compare its state,
 * the visible rows and the number of list requests the backend recorded. Requests finish
 * asynchronously, so a test that looks at rows or counts fetches has to let them settle first. The
 * archive test follows an action from its POST to the refetch of the list.
 */
#include "api_harness.h"

#include "dev_log_capture.h"
#include "fake_http_responder.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using Tab = TicketTemplateTab;
using Audience = TicketTemplateAudience;

// The creation time goes in exactly as given. An empty string makes a row that is listed while no
// date bound is applied and drops out once one is.
QJsonObject templateRow(const QString& id, const QString& createdAt) {
    return QJsonObject{{"id", id}, {"name", "Template " + id}, {"created_at", createdAt}};
}

// The section's state over a repository that talks to the fake backend on loopback.
struct ListFixture {
    ListFixture()
        : container({ticketTemplateRepositoryProvider.overrideWithValue(
                        std::make_shared<TicketTemplateRepositoryImpl>(
                            std::make_shared<TicketTemplateRemoteDatasource>(*h.service)))},
                    &h.time) {
        // The handler reads `rows` when a request arrives, not when it is registered, so a test
        // may fill them after building the fixture and before it first waits. It captures `this`,
        // so the fixture must stay where it was built. The reply ignores the query: any narrowing
        // seen in a test happens on the client.
        h.backend.on("GET", "/work-request-templates", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        });
        stateSub = container.listen(ticketTemplateNotifierProvider,
                                    [this](const TicketTemplateListState&) { ++stateChanges; });
        rowsSub = container.listen(ticketTemplateVisibleRowsProvider,
                                   [](const AsyncValue<QList<TicketTemplate>>&) {});
    }
    TicketTemplateNotifier& list() { return container.read(ticketTemplateNotifierProvider); }
    const TicketTemplateListState& state() { return list().state(); }
    // Matches the list path itself: an archive POST goes to a longer path and does not raise this
    // count, which the archive test relies on.
    qsizetype fetches() const { return h.backend.requestsTo("/work-request-templates").size(); }
    AsyncValue<QList<TicketTemplate>> visible() {
        return container.read(ticketTemplateVisibleRowsProvider);
    }
    // Gives an empty list both when no row matches and when there is no value yet, so call
    // settle() first if the difference matters.
    QStringList visibleIds() {
        QStringList ids;
        const AsyncValue<QList<TicketTemplate>> value = visible();
        if (value.hasValue()) {
            for (const TicketTemplate& row : value.value()) {
                ids << row.id;
            }
        }
        return ids;
    }
    // Waits until `count` fetches were answered and the rows settled.
    void settle(qsizetype count) {
        ASSERT_TRUE(spinUntil([&] { return fetches() >= count && !visible().isLoading(); }));
        // A condition that is never true keeps the event loop running for the full limit. A
        // surplus request then has time to arrive and spoil the exact count checked by the caller.
        spinUntil([] { return false; }, 20);
    }

    // Must be declared before the container, which is built from its service and clock. Members
    // are destroyed in reverse, so the subscriptions go first, then the container, then the
    // harness.
    ApiHarness h;
    ProviderContainer container;
    QJsonArray rows;
    ProviderSubscription stateSub;
    ProviderSubscription rowsSub;
    int stateChanges = 0;
};

} // namespace

TEST(TicketTemplateListStateTest, CopyWithKeepsUngivenFieldsAndClearsOnlyByFlag) {
    TicketTemplateListState s;
    s = s.copyWith({.draftAudience = Audience::position, .selectedId = QStringLiteral("t1")});
    EXPECT_EQ(s.copyWith({}).draftAudience, Audience::position) << "not given keeps";
    // In a change set an empty optional means "not given", so it cannot also mean "set to none".
    // Clearing therefore needs a flag of its own.
    EXPECT_EQ(s.copyWith({.clearDraftAudience = true}).draftAudience, std::nullopt);
    EXPECT_EQ(
        s.copyWith({.draftAudience = Audience::members, .clearDraftAudience = true}).draftAudience,
        std::nullopt)
        << "a set flag wins over a given value";
    EXPECT_EQ(s.copyWith({.clearSelectedId = true}).selectedId, std::nullopt);
}

TEST(TicketTemplateListStateTest, SearchIsOfferedOnlyWhenTheDraftsDifferFromTheApplied) {
    const QDate day(2026, 3, 1);
    struct Case {
        const char* name;
        TicketTemplateListStateChanges changes;
        bool hasDraft;
        bool canSearch;
    };
    // The query is trimmed before it is compared: " leave " against an applied "leave" is a draft
    // but offers no search, and three spaces count as no query. The last case shows why the two
    // answers are separate: with a kind applied and none drafted there is no draft filter, yet
    // searching is offered because it would remove the applied one.
    const Case cases[] = {
        {"nothing", {}, false, false},
        {"blank query", {.draftQuery = QStringLiteral("   ")}, false, false},
        {"query", {.draftQuery = QStringLiteral(" leave ")}, true, true},
        {"same as applied, untrimmed",
         {.draftQuery = QStringLiteral(" leave "), .appliedQuery = QStringLiteral("leave")},
         true,
         false},
        {"start date only", {.draftStartDate = day}, true, true},
        {"start date applied", {.draftStartDate = day, .appliedStartDate = day}, true, false},
        {"audience", {.draftAudience = Audience::department}, true, true},
        {"applied kind cleared in the draft",
         {.appliedKind = TicketTemplateKind::supportTicket},
         false,
         true},
    };
    for (const Case& c : cases) {
        const TicketTemplateListState s = TicketTemplateListState{}.copyWith(c.changes);
        EXPECT_EQ(s.hasDraftFilters(), c.hasDraft) << c.name;
        EXPECT_EQ(s.canSearch(), c.canSearch) << c.name;
    }
}

TEST(TicketTemplateListStateTest, CreationDaysAreCountedAsWrittenWithBothBoundsInclusive) {
    const QDate start(2026, 3, 10);
    const QDate end(2026, 3, 12);
    const QDateTime zonedLate(QDate(2026, 3, 12), QTime(23, 30), QTimeZone::utc());
    const QDateTime zonedEarly(QDate(2026, 3, 10), QTime(0, 15), QTimeZone::utc());
    // The offset is 23400 seconds, or +06:30, so 01:00 on the 13th is 18:30 UTC on the 12th.
    // Counted by its written date it would fall outside a range ending on the 12th.
    const QDateTime offset =
        QDateTime(QDate(2026, 3, 13), QTime(1, 0), QTimeZone(6 * 3600 + 1800)); // 12th in UTC
    // A time without a zone keeps its own calendar day. If it were converted to UTC, a machine at
    // UTC-5 would turn 23:59 on the 9th into the 10th and the case would depend on where it runs.
    const QDateTime unzoned(QDate(2026, 3, 9), QTime(23, 59), Qt::LocalTime);
    struct Case {
        const char* name;
        std::optional<QDateTime> created;
        std::optional<QDate> start;
        std::optional<QDate> end;
        bool within;
    };
    // A missing bound leaves that side open, while a missing creation time fails once bounds are
    // given. In the swapped case the 12th meets the start of the 12th but lies after the end of
    // the 10th, so nothing can match.
    const Case cases[] = {
        {"no creation time", std::nullopt, start, end, false},
        {"last minute of the end day, UTC", zonedLate, start, end, true},
        {"first minutes of the start day, UTC", zonedEarly, start, end, true},
        {"offset time counted by its UTC day", offset, start, end, true},
        {"offset time after an end of the 11th", offset, std::nullopt, QDate(2026, 3, 11), false},
        {"local time the day before the start", unzoned, start, end, false},
        {"local time on its own day as end", unzoned, std::nullopt, QDate(2026, 3, 9), true},
        {"start alone", zonedLate, start, std::nullopt, true},
        {"start after end", zonedLate, end, start, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ticket_template_list_rules::isWithin(c.created, c.start, c.end), c.within)
            << c.name;
    }
}

TEST(TicketTemplateListStateTest, TheTabAfterASaveFollowsTheSavedAudiences) {
    const auto saved = [](QList<Audience> audiences) {
        TicketTemplate t;
        t.id = QStringLiteral("n1");
        t.audiences = std::move(audiences);
        return t;
    };
    struct Case {
        Tab current;
        QList<Audience> audiences;
        Tab shown;
    };
    // An external client among the audiences wins over internal ones. With no audiences the
    // current tab stays, and `all` stays because it already shows the saved template; `archived`
    // moves to `all`.
    const Case cases[] = {
        {Tab::archived, {Audience::externalClient}, Tab::all},
        {Tab::internal, {Audience::members, Audience::externalClient}, Tab::external},
        {Tab::external, {Audience::position}, Tab::internal},
        {Tab::internal, {}, Tab::internal},
        {Tab::all, {Audience::externalClient}, Tab::all},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps the filters and route of one case out of the next.
        ListFixture f;
        f.list().selectTab(c.current);
        f.list().setQuery(QStringLiteral("x"));
        f.list().applyFilters();
        f.list().openDuplicate(QStringLiteral("t9"));
        f.list().onSaved(saved(c.audiences));
        // Comparing with a default state that differs in its tab alone proves that saving also
        // drops the query, both drafted and applied, the route and the selected id set above.
        TicketTemplateListState expected;
        expected.tab = c.shown;
        EXPECT_EQ(f.state(), expected) << int(c.current);
    }
}

TEST(TicketTemplateListStateTest, OnlyTabAndAppliedServerFiltersFetchAgain) {
    ListFixture f;
    f.rows = QJsonArray{templateRow("a", "2026-03-01T10:00:00Z"),
                        templateRow("b", "2026-03-05T10:00:00Z"), templateRow("c", "")};
    f.settle(1);
    EXPECT_EQ(f.visibleIds(), (QStringList{"a", "b", "c"}));

    // Steps build on each other: `fetches` is the running total since the fixture started, and
    // filters applied in one step still hold in the next.
    struct Step {
        const char* name;
        std::function<void(TicketTemplateNotifier&)> act;
        qsizetype fetches;
        QStringList visible;
    };
    const Step steps[] = {
        {"draft query only",
         [](auto& n) { n.setQuery(QStringLiteral("lea")); },
         1,
         {"a", "b", "c"}},
        {"a start date applied narrows without a fetch",
         [](auto& n) {
             // Clears the "lea" left by the step before; otherwise it would be applied together
             // with the date. With a start of 2 March, row a (1 March) and row c (no time) go and
             // b (5 March) stays.
             n.setQuery(QString());
             n.setStartDate(QDate(2026, 3, 2));
             n.applyFilters();
         },
         1,
         {"b"}},
        {"route changes do not fetch",
         [](auto& n) { n.openDetail(QStringLiteral("b")); },
         1,
         {"b"}},
        {"start after end shows nothing",
         [](auto& n) {
             // The start of 2 March is still applied, so an end of 1 March turns the range around.
             n.setEndDate(QDate(2026, 3, 1));
             n.applyFilters();
         },
         1,
         {}},
        {"an audience applied fetches",
         [](auto& n) {
             // The backend returns the same three rows here; the list stays empty because the
             // reversed dates are still applied.
             n.setAudience(TicketTemplateAudience::position);
             n.applyFilters();
         },
         2,
         {}},
        {"the tab fetches", [](auto& n) { n.selectTab(TicketTemplateTab::archived); }, 3, {}},
        {"reset keeps the tab and fetches with no filters",
         [](auto& n) { n.resetFilters(); },
         4,
         {"a", "b", "c"}},
    };
    for (const Step& step : steps) {
        step.act(f.list());
        // For a step that should not fetch, the count is already reached, so it is the extra spin
        // in settle() that would reveal a stray request.
        f.settle(step.fetches);
        EXPECT_EQ(f.fetches(), step.fetches) << step.name;
        EXPECT_EQ(f.visibleIds(), step.visible) << step.name;
    }
    const FakeHttpRequest last = f.h.backend.requestsTo("/work-request-templates").last();
    EXPECT_EQ(last.query.queryItemValue("status"), "archived");
    EXPECT_FALSE(last.query.hasQueryItem("audience_type"));
    EXPECT_EQ(f.state().route, TicketTemplateRoute::detail) << "reset keeps the pane";
}

TEST(TicketTemplateListStateTest, FilterEditsStartFromTheAppliedValuesAndCanBeAbandoned) {
    ListFixture f;
    f.list().setAudience(Audience::department);
    f.list().setStartDate(QDate(2026, 1, 1));
    f.list().applyFilters();
    f.list().setAudience(Audience::members);
    // Passing none means different things here: the audience setter ignores it, while the date
    // setter below clears the draft.
    f.list().setAudience(std::nullopt);
    EXPECT_EQ(f.state().draftAudience, Audience::members) << "none keeps the draft";
    f.list().setStartDate(std::nullopt);
    EXPECT_EQ(f.state().draftStartDate, std::nullopt);
    EXPECT_EQ(f.state().appliedStartDate, QDate(2026, 1, 1)) << "only the draft is cleared";

    // Copies the applied values over the draft, which brings back the department and the date and
    // discards the unapplied edits. Draft and applied then agree, so there is nothing to search
    // for.
    f.list().beginFilterEdit();
    EXPECT_EQ(f.state().draftAudience, Audience::department);
    EXPECT_EQ(f.state().draftStartDate, QDate(2026, 1, 1));
    EXPECT_FALSE(f.state().canSearch());

    f.list().setQuery(QStringLiteral("   "));
    f.list().applyFilters();
    EXPECT_EQ(f.state().appliedQuery, "");
}

TEST(TicketTemplateListStateTest, RoutesCarryTheirTemplateAndSelectingTheSameTabChangesNothing) {
    ListFixture f;
    const int before = f.stateChanges;
    f.list().selectTab(Tab::all);
    EXPECT_EQ(f.stateChanges, before);

    f.list().openDuplicate(QStringLiteral("t1"));
    EXPECT_EQ(f.state().route, TicketTemplateRoute::duplicate);
    EXPECT_EQ(f.state().selectedId, "t1");
    f.list().openDetail(QStringLiteral("t2"));
    EXPECT_EQ(f.state().route, TicketTemplateRoute::detail);
    EXPECT_EQ(f.state().selectedId, "t2");
    // Opening the create form has to drop the "t2" left by the detail route, or the new template
    // would carry another one's id.
    f.list().openCreate();
    EXPECT_EQ(f.state().route, TicketTemplateRoute::create);
    EXPECT_EQ(f.state().selectedId, std::nullopt);
    f.list().openDetail(QStringLiteral("t3"));
    f.list().closePane();
    EXPECT_EQ(f.state().route, TicketTemplateRoute::list);
    EXPECT_EQ(f.state().selectedId, std::nullopt);
}

TEST(TicketTemplateListStateTest, OneArchiveAtATimeAndEachOutcomeOnce) {
    ListFixture f;
    f.settle(1);
    FakeHttpResponder* pending = nullptr;
    // The responder is kept instead of answered, so the first archive stays in flight until the
    // test sends its reply.
    f.h.backend.onDeferred(
        "POST", "/work-request-templates/t1/archive",
        [&pending](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    f.h.backend.onJson("POST", "/work-request-templates/t2/archive", 500, QJsonObject{});
    ProviderSubscription keep =
        f.container.listen(ticketTemplateActionProvider, [](const TicketTemplateActionState&) {});
    TicketTemplateActionNotifier& actions = f.container.read(ticketTemplateActionProvider);
    TicketTemplate one;
    one.id = QStringLiteral("t1");
    TicketTemplate two;
    two.id = QStringLiteral("t2");

    TaskResult<void> first(actions.archive(one));
    EXPECT_EQ(actions.state().busyId, "t1");
    TaskResult<void> second(actions.archive(two));
    EXPECT_TRUE(second.isDone()) << "a second action is refused at once";
    ASSERT_TRUE(spinUntil([&] { return pending != nullptr; }));
    // Checked after the first request has arrived, by which time a request from the refused call
    // could have shown up too.
    EXPECT_TRUE(f.h.backend.requestsTo("/work-request-templates/t2/archive").isEmpty());

    pending->send(FakeHttpReply::json(200, QJsonObject{{"data", templateRow("t1", "")}}));
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    EXPECT_EQ(actions.state(), (TicketTemplateActionState{std::nullopt, std::nullopt, true}));
    f.settle(2);
    EXPECT_EQ(f.fetches(), 2) << "a success fetches the list again";
    // Returns the state to its default, so a success that was already reported is not seen a
    // second time.
    actions.clearMessages();
    EXPECT_EQ(actions.state(), TicketTemplateActionState{});

    DevLogCapture log;
    // The same template that was refused earlier is accepted now, because the first action has
    // ended and cleared the busy id. This time the backend answers 500.
    TaskResult<void> failed(actions.archive(two));
    ASSERT_TRUE(spinUntil([&] { return failed.isDone(); }));
    EXPECT_EQ(actions.state().busyId, std::nullopt);
    ASSERT_TRUE(actions.state().error.has_value());
    EXPECT_FALSE(actions.state().succeeded);
    EXPECT_TRUE(
        log.lines.filter(QStringLiteral("TicketTemplateActionNotifier: Archive/restore failed: "))
            .size() == 1);
    // Gives an unwanted refetch time to reach the backend before the count is compared.
    spinUntil([] { return false; }, 20);
    EXPECT_EQ(f.fetches(), 2) << "a failure leaves the list";
}
