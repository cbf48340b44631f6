/*
 * Checks the invite form from the typed address to the sent invitation. The first test looks at
 * the values InviteFormState derives from its fields; the others drive the notifier over the fake
 * backend: an address leads to a company lookup, a resolved lookup opens the company step, and a
 * choice plus agreement allows the send. Replies are held back to look at the state between
 * request and answer. The typing delay runs on virtual time, so it passes only when a test
 * advances the clock.
 */
#include "client_invitation_fixture.h"

#include "fake_http_reply.h"

#include <gtest/gtest.h>

namespace {

using Status = ClientInvitationStatus;

// With `hostMember` set the address belongs to the host's own side, and the form must not go on
// even if the list holds a free company.
QJsonObject lookupBody(const QJsonArray& companies, bool hostMember = false) {
    return {{"data", QJsonObject{{"is_host_member", hostMember}, {"companies", companies}}}};
}

// A linked company is listed in the reply but does not count as one that can be chosen.
QJsonObject company(const QString& id, bool linked = false) {
    return {{"id", id}, {"name", "Company " + id}, {"already_linked", linked}};
}

QJsonObject termsBody() {
    return {{"data", QJsonArray{QJsonObject{{"language", "en"},
                                            {"title", "Terms"},
                                            {"items", QJsonArray{QJsonObject{{"heading", "H"}}}},
                                            {"agreement", QJsonObject{{"text", "I agree"}}}}}}};
}

// The list loaded and the form open with its terms in.
void openFormWithTerms(ClientInvitationFixture& f) {
    // The list request went out when the fixture subscribed. It is answered first so that no load
    // is running while the form is tested.
    f.answer(kClientList, 200, clientPage({"p1"}));
    f.notifier().openForm();
    f.answer(kClientTerms, 200, termsBody());
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(spinUntil([&] { return f.state().terms.has_value(); }));
}

// Valid only while the form is open, as the optional is read without a check. Tests call it again
// after each step instead of keeping the reference.
const InviteFormState& form(ClientInvitationFixture& f) {
    return *f.state().form;
}

// Being resolved depends on the address and its lookup, while advancing also depends on the step.
// The two are listed apart because they differ: at the company step without a choice the address
// is resolved, yet the form cannot advance.
TEST(InviteFormState, DerivedValues) {
    const ClientCompanyLookup open{false, {{"1", "One", true}, {"2", "Two", false}}};
    struct Case {
        const char* what;
        InviteFormState form;
        bool resolved;
        bool canAdvance;
    } const cases[] = {
        {"no lookup yet", {.email = " a@b.co "}, false, false},
        {"resolved", {.email = " a@b.co ", .lookup = open}, true, true},
        {"invalid address", {.email = "a@b", .lookup = open}, false, false},
        {"lookup running", {.email = "a@b.co", .lookup = open, .isLookingUp = true}, false, false},
        {"lookup failed", {.email = "a@b.co", .lookup = open, .lookupError = "x"}, false, false},
        {"host member",
         {.email = "a@b.co", .lookup = ClientCompanyLookup{true, open.companies}},
         false,
         false},
        {"all linked",
         {.email = "a@b.co", .lookup = ClientCompanyLookup{false, {{"1", "One", true}}}},
         false,
         false},
        {"company step without a choice",
         {.step = InviteStep::company, .email = "a@b.co", .lookup = open},
         true,
         false},
        {"company step with a choice",
         {.step = InviteStep::company,
          .email = "a@b.co",
          .lookup = open,
          .selected = open.companies[1]},
         true,
         true},
        {"terms never advances",
         {.step = InviteStep::terms,
          .email = "a@b.co",
          .lookup = open,
          .selected = open.companies[1]},
         true,
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.form.isEmailResolved(), c.resolved) << c.what;
        EXPECT_EQ(c.form.canAdvance(), c.canAdvance) << c.what;
    }
    // The step is left at its default, which shows that canSubmit() does not look at it; agreement
    // is the one thing still lacking.
    InviteFormState ready{.email = "a@b.co", .lookup = open, .selected = open.companies[1]};
    EXPECT_FALSE(ready.canSubmit());
    ready.agreedToTerms = true;
    EXPECT_TRUE(ready.canSubmit());
}

// The wait counts from the last change. The second address is set after 500, and at 1000 only 500
// have passed for it, so nothing is sent; another 100 brings it to 600 and the lookup goes out.
TEST(InviteFlow, LookupWaitsForTypingToStopAndNeverStartsForAnInvalidAddress) {
    ClientInvitationFixture f;
    openFormWithTerms(f);
    f.notifier().setEmail(QStringLiteral("a@b"));
    f.h.time.advance(1000);
    f.settle();
    EXPECT_EQ(f.requestCount(kClientLookup), 0);
    // Asking for the companies skips the wait but not the address check.
    QCoro::Task<void> atOnce = f.notifier().browseCompanies();
    f.settle();
    EXPECT_EQ(f.requestCount(kClientLookup), 0) << "an invalid address is never looked up";

    f.notifier().setEmail(QStringLiteral("ann@acme.co"));
    f.h.time.advance(500);
    f.notifier().setEmail(QStringLiteral("ann@acme.com "));
    f.h.time.advance(500);
    f.settle();
    EXPECT_EQ(f.requestCount(kClientLookup), 0) << "each change restarts the wait";
    f.h.time.advance(100);
    const QPointer<FakeHttpResponder> lookup = f.next(kClientLookup);
    ASSERT_TRUE(lookup);
    // The address was typed with a trailing blank and is sent without it. Full decoding makes the
    // comparison independent of how the "@" was escaped in the URL.
    EXPECT_EQ(lookup->request().query.queryItemValue("email", QUrl::FullyDecoded),
              QStringLiteral("ann@acme.com"));
    // Certain to hold here, because the request has been taken but not yet answered.
    EXPECT_TRUE(form(f).isLookingUp);
    lookup->send(FakeHttpReply::json(200, lookupBody({company("c1")})));
    ASSERT_TRUE(spinUntil([&] { return !form(f).isLookingUp; }));
    EXPECT_TRUE(form(f).isEmailResolved());
}

TEST(InviteFlow, SubmittingTheFieldLooksUpAtOnceAndTypingOnDropsTheOldAnswer) {
    ClientInvitationFixture f;
    openFormWithTerms(f);
    f.notifier().setEmail(QStringLiteral("old@acme.co"));
    QCoro::Task<void> atOnce = f.notifier().browseCompanies();
    const QPointer<FakeHttpResponder> old = f.next(kClientLookup);
    ASSERT_TRUE(old);
    // Changes the address while the lookup for the old one is still out, so the reply sent next
    // belongs to an address no longer in the field.
    f.notifier().setEmail(QStringLiteral("new@acme.co"));
    old->send(FakeHttpReply::json(200, lookupBody({company("old")})));
    // Virtual time has not moved since the address changed, so this request cannot come from the
    // typing timer; it follows from the lookup already under way.
    const QPointer<FakeHttpResponder> current = f.next(kClientLookup);
    ASSERT_TRUE(current) << "the current address is looked up next";
    EXPECT_EQ(current->request().query.queryItemValue("email", QUrl::FullyDecoded),
              QStringLiteral("new@acme.co"));
    EXPECT_FALSE(form(f).lookup.has_value()) << "the old answer is never shown";
    current->send(FakeHttpReply::json(200, lookupBody({company("new")})));
    ASSERT_TRUE(spinUntil([&] { return form(f).lookup.has_value(); }));
    // value(0) gives an empty company for an empty list, so a missing entry fails the comparison
    // instead of crashing.
    EXPECT_EQ(form(f).lookup->companies.value(0).id, QStringLiteral("new"));
    // Lets the timer started by the last setEmail() run out. A third request would mean it did not
    // notice that this address is already resolved.
    f.h.time.advance(1000);
    f.settle();
    EXPECT_EQ(f.requestCount(kClientLookup), 2) << "the pending timer finds the lookup done";
}

// Walks the whole form once. It starts from the approved tab so that the switch to the invited tab
// after the send can be seen.
TEST(InviteFlow, StepsAgreementAndSendSwitchToPending) {
    ClientInvitationFixture f;
    f.answer(kClientList, 200, clientPage({"p1"}));
    QCoro::Task<void> toAccepted = f.notifier().selectTab(Status::approved);
    f.answer(kClientList, 200, clientPage({"a1"}));
    f.notifier().openForm();
    // The terms request is still unanswered here, so the agreement has to be ignored, not
    // remembered for later.
    f.notifier().setAgreedToTerms(true);
    EXPECT_FALSE(form(f).agreedToTerms) << "no agreement before the terms are in";
    f.answer(kClientTerms, 200, termsBody());
    ASSERT_TRUE(spinUntil([&] { return f.state().terms.has_value(); }));

    f.notifier().setEmail(QStringLiteral("ann@acme.co"));
    QCoro::Task<void> browsing = f.notifier().browseCompanies();
    f.answer(kClientLookup, 200, lookupBody({company("c1", true), company("c2")}));
    ASSERT_TRUE(spinUntil([&] { return form(f).isEmailResolved(); }));
    f.notifier().nextStep();
    EXPECT_EQ(form(f).step, InviteStep::company);
    f.notifier().nextStep();
    EXPECT_EQ(form(f).step, InviteStep::company) << "no company chosen yet";
    // c1 is already linked, so the first selectable company is c2, and the sent parts below must
    // name it.
    f.notifier().selectCompany(form(f).lookup->selectable().first());
    f.notifier().nextStep();
    EXPECT_EQ(form(f).step, InviteStep::terms);
    f.notifier().previousStep();
    EXPECT_EQ(form(f).selected->id, QStringLiteral("c2")) << "going back keeps the choice";
    // previousStep() went back to the company step; the choice was kept, so one step forward
    // reaches the terms again.
    f.notifier().nextStep();
    f.notifier().setAgreedToTerms(true);

    // Empty until the send has finished, which keeps "no result yet" apart from a result of false.
    std::optional<bool> sent;
    // What the coroutine needs comes as parameters: a capture would live in the lambda, a
    // temporary gone before the reply comes.
    auto sending = [](QCoro::Task<bool> submitting, std::optional<bool>* out) -> QCoro::Task<void> {
        const bool answer = co_await submitting;
        *out = answer;
    }(f.notifier().submitForm(), &sent);
    // submitForm() sets this before it first waits, so it can be read without running the event
    // loop.
    EXPECT_TRUE(f.state().isSubmitting);
    const QPointer<FakeHttpResponder> invite = f.next(kClientList, "POST");
    ASSERT_TRUE(invite);
    QList<QPair<QString, QString>> parts;
    for (const FakeHttpPart& part : invite->request().multipartParts()) {
        parts.append({part.name, QString::fromUtf8(part.body)});
    }
    // Lists are compared in order, so a change in the order of the form parts also fails here.
    EXPECT_EQ(parts, (QList<QPair<QString, QString>>{{"email", "ann@acme.co"},
                                                     {"company_name", "Company c2"},
                                                     {"client_company_id", "c2"}}));
    invite->send(FakeHttpReply::json(201, QJsonObject{{"data", clientRow("new")}}));
    ASSERT_TRUE(spinUntil([&] { return sent.has_value(); }));
    EXPECT_TRUE(*sent);
    EXPECT_TRUE(f.state().justCreated);
    EXPECT_EQ(f.state().tab, Status::invited);
    // The two earlier list requests were already taken from the queue, so this is the reload that
    // follows the send.
    const QPointer<FakeHttpResponder> reload = f.next(kClientList);
    ASSERT_TRUE(reload);
    EXPECT_EQ(reload->request().query.queryItemValue("status"), QStringLiteral("invited"));
    EXPECT_EQ(reload->request().query.queryItemValue("page"), QStringLiteral("1"));

    f.notifier().closeForm();
    f.notifier().consumeCreated();
    f.notifier().openForm();
    EXPECT_EQ(form(f), InviteFormState{}) << "a reopened form starts empty";
    f.settle();
    // The terms live in the state and not in the form, so they outlast closeForm().
    EXPECT_EQ(f.requestCount(kClientTerms), 1) << "the terms are not fetched again";
}

// Four replies that must leave the form at the email step. The first offers a free company, so
// only the host member flag can be what blocks it. Only the refused lookup sets an error; the
// others are valid answers with nothing to choose.
TEST(InviteFlow, HostMemberAndFailedLookupsBlockTheNextStep) {
    struct Case {
        const char* what;
        int status;
        QJsonObject body;
        bool error;
    } const cases[] = {
        {"own member", 200, lookupBody({company("c1")}, true), false},
        {"every company linked", 200, lookupBody({company("c1", true)}), false},
        {"nothing found", 200, lookupBody({}), false},
        {"lookup refused", 422, QJsonObject{{"message", "Bad address"}}, true},
    };
    for (const Case& c : cases) {
        // A new fixture per case, so no address, lookup or request carries over.
        ClientInvitationFixture f;
        openFormWithTerms(f);
        f.notifier().setEmail(QStringLiteral("ann@acme.co"));
        QCoro::Task<void> browsing = f.notifier().browseCompanies();
        f.answer(kClientLookup, c.status, c.body);
        ASSERT_TRUE(spinUntil([&] { return !form(f).isLookingUp; })) << c.what;
        EXPECT_EQ(form(f).lookupError.has_value(), c.error) << c.what;
        f.notifier().nextStep();
        EXPECT_EQ(form(f).step, InviteStep::email) << c.what;
        // One added blank counts as an edit, although the trimmed address is the same.
        f.notifier().setEmail(QStringLiteral("ann@acme.co "));
        EXPECT_FALSE(form(f).lookupError.has_value()) << "editing clears " << c.what;
    }
}

TEST(InviteFlow, ClosingDuringASendLeavesNoFormAndAFailedSendKeepsIt) {
    ClientInvitationFixture f;
    openFormWithTerms(f);
    f.notifier().setEmail(QStringLiteral("ann@acme.co"));
    QCoro::Task<void> browsing = f.notifier().browseCompanies();
    f.answer(kClientLookup, 200, lookupBody({company("c1")}));
    ASSERT_TRUE(spinUntil([&] { return form(f).isEmailResolved(); }));
    // The steps are not walked through here: a company and the agreement are enough for
    // submitForm().
    f.notifier().selectCompany(form(f).lookup->companies.first());
    f.notifier().setAgreedToTerms(true);

    QCoro::Task<bool> failing = f.notifier().submitForm();
    f.answer(kClientList, 422, QJsonObject{{"message", "Already invited"}}, "POST");
    ASSERT_TRUE(spinUntil([&] { return !f.state().isSubmitting; }));
    EXPECT_TRUE(f.state().actionError.has_value());
    EXPECT_TRUE(f.state().form.has_value()) << "every input stays";
    // Clears the first failure before the second send.
    f.notifier().consumeActionError();

    QCoro::Task<bool> sending = f.notifier().submitForm();
    const QPointer<FakeHttpResponder> invite = f.next(kClientList, "POST");
    ASSERT_TRUE(invite);
    // Read while the reply is still held, thus at the moment the user closes the sheet.
    const bool createdWhenClosed = f.state().justCreated;
    f.notifier().closeForm();
    invite->send(FakeHttpReply::json(201, QJsonObject{{"data", clientRow("new")}}));
    ASSERT_TRUE(spinUntil([&] { return !f.state().isSubmitting; }));
    EXPECT_FALSE(createdWhenClosed) << "the page read no success when the sheet closed";
    // The success that arrives late must not bring the closed form back.
    EXPECT_FALSE(f.state().form.has_value());
}

// Guards against double sends. A refused call finishes at once with false, which is why isDone()
// is checked without waiting.
TEST(InviteFlow, ASendWhileOneIsOutOrAfterOneSucceededSendsNothing) {
    ClientInvitationFixture f;
    openFormWithTerms(f);
    f.notifier().setEmail(QStringLiteral("ann@acme.co"));
    QCoro::Task<void> browsing = f.notifier().browseCompanies();
    f.answer(kClientLookup, 200, lookupBody({company("c1")}));
    ASSERT_TRUE(spinUntil([&] { return form(f).isEmailResolved(); }));
    f.notifier().selectCompany(form(f).lookup->companies.first());
    f.notifier().setAgreedToTerms(true);

    TaskResult<bool> first(f.notifier().submitForm());
    TaskResult<bool> whileOut(f.notifier().submitForm());
    ASSERT_TRUE(whileOut.isDone());
    EXPECT_FALSE(whileOut.get());
    f.answer(kClientList, 201, QJsonObject{{"data", clientRow("new")}}, "POST");
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    EXPECT_TRUE(first.get());
    // The sheet is closing: a press queued behind the answer meets a done form.
    TaskResult<bool> afterwards(f.notifier().submitForm());
    ASSERT_TRUE(afterwards.isDone());
    EXPECT_FALSE(afterwards.get());
    f.settle();
    // Only POST is counted, since list loads use the same path with GET.
    EXPECT_EQ(f.requestCount(kClientList, "POST"), 1);
}

} // namespace
