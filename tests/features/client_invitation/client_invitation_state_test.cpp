/*
 * Checks the list state behind the page: loading, tabs, search, paging, resend and cancel. The
 * tests call the notifier, look at the state while the request is held, then answer and look
 * again. Most of the rules concern overlap: which of two answers counts, which calls are dropped
 * while another runs, and how long a row stays marked as busy. A finished action leaves a flag or
 * an error in the state until the matching consume call clears it.
 */
#include "client_invitation_fixture.h"

#include "dev_log_capture.h"
#include "fake_http_reply.h"

#include <gtest/gtest.h>

namespace {

using Status = ClientInvitationStatus;

// Keeps the order of the rows, so comparisons also cover sorting.
QStringList shownIds(const ClientInvitationState& state) {
    QStringList ids;
    for (const ClientInvitation& invitation : state.invitations) {
        ids << invitation.id;
    }
    return ids;
}

// Sent with status 422 by the tests below to make a request fail.
QJsonObject failureBody(const QString& message) {
    return {{"message", message}};
}

// The first load of Pending, page 1, answered with `ids`.
void loadFirstPage(ClientInvitationFixture& f, const QStringList& ids, int lastPage = 1) {
    f.answer(kClientList, 200, clientPage(ids, 1, lastPage));
    ASSERT_TRUE(spinUntil([&] { return !f.state().isLoading; }));
}

// A field of copyWith() left out keeps its value, while one given as an empty optional is cleared.
// The form has no such distinction, so dropping it takes the clearForm flag.
TEST(ClientInvitationState, CopyWithTellsNotGivenFromNoneAndFormOnlyByFlag) {
    ClientInvitationState s;
    s = s.copyWith({.error = std::optional<QString>("e"),
                    .form = InviteFormState{},
                    .resendingId = std::optional<QString>("r1")});
    EXPECT_EQ(s.copyWith({}).error, std::optional<QString>("e"));
    EXPECT_EQ(s.copyWith({.error = std::optional<QString>()}).error, std::nullopt);
    EXPECT_TRUE(s.copyWith({}).form.has_value());
    EXPECT_FALSE(s.copyWith({.clearForm = true}).form.has_value());
    // Setting one row mark must leave the other alone, since a resend and a cancel can run at the
    // same time.
    EXPECT_EQ(s.copyWith({.revokingId = std::optional<QString>("v")}).resendingId,
              std::optional<QString>("r1"));

    // A fresh state has no rows but is loading, so "empty" must wait for an answer; a failed load
    // is not an empty result either.
    EXPECT_FALSE(ClientInvitationState{}.isEmptyResult()) << "still loading";
    EXPECT_TRUE(ClientInvitationState{}.copyWith({.isLoading = false}).isEmptyResult());
    EXPECT_FALSE(ClientInvitationState{}
                     .copyWith({.isLoading = false, .error = std::optional<QString>("x")})
                     .isEmptyResult());

    // The order of the tabs on screen: approved, invited, revoked. The page opens on the middle
    // one.
    EXPECT_EQ(client_invitation_tabs::indexOf(Status::approved), 0);
    EXPECT_EQ(client_invitation_tabs::indexOf(Status::invited), 1);
    EXPECT_EQ(client_invitation_tabs::indexOf(Status::revoked), 2);
}

// Answers that overtake each other must not mix: the tab chosen last decides which rows are shown,
// whatever the order of the replies.
TEST(ClientInvitationState, FirstShowLoadsPendingPageOneAndTheLastTabWins) {
    ClientInvitationFixture f;
    EXPECT_TRUE(f.state().isLoading);
    const QPointer<FakeHttpResponder> first = f.next(kClientList);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->request().query.queryItemValue("status"), QStringLiteral("invited"));
    EXPECT_EQ(first->request().query.queryItemValue("page"), QStringLiteral("1"));
    first->send(FakeHttpReply::json(200, clientPage({"p1", "p2"})));
    ASSERT_TRUE(spinUntil([&] { return !f.state().isLoading; }));
    EXPECT_EQ(shownIds(f.state()), (QStringList{"p1", "p2"}));

    QCoro::Task<void> toAccepted = f.notifier().selectTab(Status::approved);
    QCoro::Task<void> toCancelled = f.notifier().selectTab(Status::revoked);
    // Waits until both tab requests have arrived: one from the first load plus two makes three.
    spinUntil([&] { return f.requestCount(kClientList) == 3; });
    // next() hands out requests by arrival, so the first is for the approved tab and the second
    // for the revoked one.
    const QPointer<FakeHttpResponder> accepted = f.next(kClientList);
    const QPointer<FakeHttpResponder> cancelled = f.next(kClientList);
    ASSERT_TRUE(accepted && cancelled);
    EXPECT_EQ(shownIds(f.state()), (QStringList{"p1", "p2"})) << "old rows stay meanwhile";
    cancelled->send(FakeHttpReply::json(200, clientPage({"c1"})));
    ASSERT_TRUE(spinUntil([&] { return !f.state().isLoading; }));
    // The older request is answered last, with three rows that would replace c1 if late answers
    // were accepted.
    accepted->send(FakeHttpReply::json(200, clientPage({"a1", "a2", "a3"})));
    // Nothing is expected to change, so there is no condition to wait for; the loop is just given
    // time to read the reply.
    f.settle();
    EXPECT_EQ(f.state().tab, Status::revoked);
    EXPECT_EQ(shownIds(f.state()), (QStringList{"c1"}));
}

// Where a failure goes depends on whether rows are shown: without rows it fills `error`, with rows
// it goes to `actionError` and the rows stay.
TEST(ClientInvitationState, FailuresShowTheErrorViewOrAToastOverRows) {
    ClientInvitationFixture g;
    g.answer(kClientList, 422, failureBody("Server down"));
    ASSERT_TRUE(spinUntil([&] { return !g.state().isLoading; }));
    ASSERT_TRUE(g.state().error.has_value());
    EXPECT_FALSE(g.state().actionError.has_value());
    EXPECT_TRUE(g.state().invitations.isEmpty());

    QCoro::Task<void> retrying = g.notifier().retry();
    // Both changes are visible before any reply, so the error view gives way to loading as soon as
    // retry is pressed.
    EXPECT_TRUE(g.state().isLoading);
    EXPECT_FALSE(g.state().error.has_value());
    // The last page is 2, so that the following goToPage(2) is a valid request.
    g.answer(kClientList, 200, clientPage({"p1"}, 1, 2));
    ASSERT_TRUE(spinUntil([&] { return !g.state().isLoading; }));
    EXPECT_EQ(shownIds(g.state()), QStringList{"p1"});

    QCoro::Task<void> paging = g.notifier().goToPage(2);
    g.answer(kClientList, 422, failureBody("Server down"));
    ASSERT_TRUE(spinUntil([&] { return !g.state().isLoading; }));
    EXPECT_FALSE(g.state().error.has_value());
    EXPECT_TRUE(g.state().actionError.has_value());
    EXPECT_EQ(shownIds(g.state()), QStringList{"p1"}) << "rows stay under a toast";
    g.notifier().consumeActionError();
    EXPECT_FALSE(g.state().actionError.has_value());

    // The rows on screen are still those of page 1, but the failed request was for page 2, and
    // that is the one to repeat.
    QCoro::Task<void> again = g.notifier().retry();
    const QPointer<FakeHttpResponder> repeated = g.next(kClientList);
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->request().query.queryItemValue("page"), QStringLiteral("2"))
        << "retry repeats the page last asked for";
}

TEST(ClientInvitationState, RequestsThatChangeNothingAreNotSent) {
    ClientInvitationFixture f;
    // With three pages, page 2 exists, so the goToPage(2) below is dropped because of the running
    // load and not because of its number.
    loadFirstPage(f, {"p1"}, 3);
    ASSERT_EQ(f.requestCount(kClientList), 1);

    QCoro::Task<void> same = f.notifier().goToPage(1);
    // Trimmed, this equals the search already in force, which is none, so there is nothing to
    // load.
    QCoro::Task<void> blank = f.notifier().search(QStringLiteral("   "));
    f.settle();
    EXPECT_EQ(f.requestCount(kClientList), 1);

    QCoro::Task<void> searching = f.notifier().search(QStringLiteral("  acme "));
    // The trimmed text is in the state at once, before the reply.
    EXPECT_EQ(f.state().query, QStringLiteral("acme"));
    QCoro::Task<void> whileLoading = f.notifier().goToPage(2);
    // Differs from the running search only in blanks, so it is the same search after trimming.
    QCoro::Task<void> sameSearch = f.notifier().search(QStringLiteral("acme  "));
    f.settle();
    // The first load and the one search; the two calls made during that search added nothing.
    EXPECT_EQ(f.requestCount(kClientList), 2);
    const QPointer<FakeHttpResponder> searched = f.next(kClientList);
    ASSERT_TRUE(searched);
    EXPECT_EQ(searched->request().query.queryItemValue("search"), QStringLiteral("acme"));
    // A new search starts at page 1.
    EXPECT_EQ(searched->request().query.queryItemValue("page"), QStringLiteral("1"));
}

// Starts on page 2 of 2, because only from there can a reload of page 1 be told from a reload of
// the current page.
TEST(ClientInvitationState, CancelReloadsPageOneAndHoldsItsMarkUntilThen) {
    ClientInvitationFixture f;
    loadFirstPage(f, {"p1"}, 2);
    QCoro::Task<void> paging = f.notifier().goToPage(2);
    f.answer(kClientList, 200, clientPage({"p31", "p32"}, 2, 2));
    ASSERT_TRUE(spinUntil([&] { return f.state().meta.currentPage == 2; }));

    QCoro::Task<void> cancelling = f.notifier().revoke(QStringLiteral("p31"));
    // Dropped, since one cancel is already running; the count at the end confirms that p32 was
    // never sent.
    QCoro::Task<void> second = f.notifier().revoke(QStringLiteral("p32"));
    EXPECT_EQ(f.state().revokingId, std::optional<QString>("p31"));
    f.answer(kClientList + QStringLiteral("/p31/revoke"), 200,
             QJsonObject{{"data", clientRow("p31")}}, "POST");
    const QPointer<FakeHttpResponder> reload = f.next(kClientList);
    ASSERT_TRUE(reload);
    EXPECT_EQ(reload->request().query.queryItemValue("page"), QStringLiteral("1"));
    // The row is still on screen until the reload arrives, so letting go of the mark earlier would
    // offer it for cancelling again.
    EXPECT_EQ(f.state().revokingId, std::optional<QString>("p31")) << "until the reload is in";
    reload->send(FakeHttpReply::json(200, clientPage({"p1"}, 1, 1)));
    ASSERT_TRUE(spinUntil([&] { return !f.state().revokingId; }));
    EXPECT_EQ(f.state().meta.currentPage, 1);
    EXPECT_EQ(f.requestCount(kClientList + QStringLiteral("/p32/revoke"), "POST"), 0);
}

// Resends exclude each other, but a resend and a cancel do not.
TEST(ClientInvitationState, ResendRunsOneAtATimeAndReportsOnce) {
    ClientInvitationFixture f;
    loadFirstPage(f, {"p1", "p2"});
    QCoro::Task<void> resending = f.notifier().resend(QStringLiteral("p1"));
    QCoro::Task<void> ignored = f.notifier().resend(QStringLiteral("p2"));
    // Its request is never answered here, so the cancel stays under way while the resend finishes.
    QCoro::Task<void> cancelling = f.notifier().revoke(QStringLiteral("p2"));
    EXPECT_EQ(f.state().resendingId, std::optional<QString>("p1"));
    EXPECT_EQ(f.state().revokingId, std::optional<QString>("p2")) << "a cancel may run beside";
    f.answer(kClientList + QStringLiteral("/p1/resend"), 200,
             QJsonObject{{"data", clientRow("p1")}}, "POST");
    ASSERT_TRUE(spinUntil([&] { return !f.state().resendingId; }));
    EXPECT_TRUE(f.state().justResent);
    EXPECT_EQ(f.requestCount(kClientList + QStringLiteral("/p2/resend"), "POST"), 0);
    EXPECT_EQ(f.requestCount(kClientList), 1) << "a resend does not reload";
    f.notifier().consumeResent();
    // Once consumed, the flag stays down until another resend succeeds, so the success is reported
    // once.
    EXPECT_FALSE(f.state().justResent);

    // Allowed again because the earlier resend is over; this time a failure must raise the error
    // and not the success flag.
    QCoro::Task<void> failing = f.notifier().resend(QStringLiteral("p1"));
    f.answer(kClientList + QStringLiteral("/p1/resend"), 422, failureBody("Too soon"), "POST");
    ASSERT_TRUE(spinUntil([&] { return !f.state().resendingId; }));
    EXPECT_FALSE(f.state().justResent);
    EXPECT_TRUE(f.state().actionError.has_value());
}

TEST(ClientInvitationState, AnAnswerAfterThePageWentChangesNothing) {
    // Created before the fixture so that it catches log lines from the start and outlives the
    // notifier.
    DevLogCapture log;
    ClientInvitationFixture f;
    const QPointer<FakeHttpResponder> first = f.next(kClientList);
    ASSERT_TRUE(first);
    // Drops the only watcher while the first request is still out, as when the user leaves the
    // page.
    f.subscription.reset();
    // Runs what is due at once on the virtual clock without moving it, so the notifier can be
    // disposed of before the reply arrives.
    f.h.time.advance(0);
    first->send(FakeHttpReply::json(200, clientPage({"p1"})));
    f.settle();
    EXPECT_TRUE(log.lines.filter(QStringLiteral("ClientInvitationNotifier: ")).isEmpty());
    // A new watch starts from scratch.
    f.subscription.emplace(
        f.container.listen(clientInvitationNotifierProvider, [](const ClientInvitationState&) {}));
    EXPECT_TRUE(f.state().invitations.isEmpty());
    // Rows from the late reply would show here if it had reached the new state.
    EXPECT_TRUE(f.state().isLoading);
}

// Opening works on a row taken from the loaded list, so a first page has to be in before it.
TEST(ClientInvitationState, TemplateAccessOpensAndCloses) {
    ClientInvitationFixture f;
    loadFirstPage(f, {"p1"});
    f.notifier().openTemplateAccess(f.state().invitations.first());
    EXPECT_EQ(f.state().openedClient->id, QStringLiteral("p1"));
    f.notifier().closeTemplateAccess();
    EXPECT_FALSE(f.state().openedClient.has_value());
}

} // namespace
