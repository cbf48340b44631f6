/*
 * Drives the form notifier through the container and the fake backend, from a draft change to the
 * multipart fields that reach the server. A fixture without a row opens a new card, and one with a
 * row edits card c-1. An edit first asks for the pending impact and then posts, while a new card
 * posts directly. Results are read from the form's state, since a failed save shows up there and
 * the submit task still finishes.
 */
#include "expense_approver_fixture.h"

#include "dev_log_capture.h"
#include "fake_http_responder.h"
#include "features/expense_approver/presentation/expense_approver_form_providers.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

// The starting point for edits: two approvers, two departments and an amount of 500000, so one of
// each can be dropped without emptying the draft. The subject type is left at its default, which
// the case "the same type again" relies on being position.
ExpenseApproverRow editedCard() {
    ExpenseApproverRow row = expenseCard("c-1", 500000, 1, {"p-1", "p-2"});
    row.departments = {{"d-1", "Finance", std::nullopt}, {"d-2", "Sales", std::nullopt}};
    return row;
}

struct ExpenseFormFixture : ExpenseWorld {
    explicit ExpenseFormFixture(std::optional<ExpenseApproverRow> row = std::nullopt)
        : key(std::move(row)) {
        // The subscription keeps the form provider, and with it the draft, alive between the calls
        // of a test; an unwatched form is dropped once the fake clock advances.
        formSub = container->listen(expenseApproverFormProvider(key), [](const auto&) {});
        h.backend.on("POST", "/expense-approvers", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(201, QJsonObject{{"data", expenseCardJson("new", 1)}});
        });
        // `saveStatus` is read for each request, so a test can set it after construction. Any
        // value but 200 answers with the duplicate message.
        h.backend.on("POST", "/expense-approvers/c-1", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(
                saveStatus,
                saveStatus == 200
                    ? QJsonValue(QJsonObject{{"data", expenseCardJson("c-1", 1)}})
                    : QJsonValue(QJsonObject{{"message", "expense_approver_subject_duplicated"}}));
        });
    }
    ExpenseApproverFormNotifier& form() {
        return container->read(expenseApproverFormProvider(key));
    }
    const ExpenseApproverFormState& state() { return form().state(); }
    // Gives an empty list when nothing was posted to the path, so a comparison fails cleanly where
    // `last()` on an empty list would be invalid.
    QList<QPair<QString, QString>> lastSent(const QString& path) {
        const auto requests = h.backend.requestsTo(path, "POST");
        return requests.isEmpty() ? QList<QPair<QString, QString>>()
                                  : expenseFormParts(requests.last());
    }

    std::optional<ExpenseApproverRow> key;
    ProviderSubscription formSub;
    int saveStatus = 200;
};

// Complete, changed and idle are separate conditions: an untouched edit is complete but has no
// changes, and an edit with its amount removed has changes but is incomplete.
bool expenseFormCanSend(const ExpenseApproverFormState& s) {
    return s.canSubmit() && s.hasChanges() && !s.isSubmitting;
}

} // namespace

// The unsendable cases fail for two different reasons. Reordered departments, the same type and a
// lone answer about pending requests do not count as changes; a missing or zero amount, no
// departments and emptied approvers leave the draft incomplete.
TEST(ExpenseApproverForm, AnEditIsSendableOnlyAfterARealChange) {
    struct Case {
        const char* what;
        std::function<void(ExpenseApproverFormNotifier&)> change;
        bool sendable;
    } const cases[] = {
        {"nothing", [](auto&) {}, false},
        {"departments reordered",
         [](auto& f) {
             f.setDepartmentIds({"d-2", "d-1"});
         },
         false},
        {"only the answer", [](auto& f) { f.setApplyToPending(ApplyToPending::keep); }, false},
        {"the same type again", [](auto& f) { f.setSubjectType(ApproverSubjectType::position); },
         false},
        {"amount", [](auto& f) { f.setAmount(600000); }, true},
        {"amount removed", [](auto& f) { f.setAmount(std::nullopt); }, false},
        {"amount 0", [](auto& f) { f.setAmount(0); }, false},
        {"another type empties the approvers",
         [](auto& f) { f.setSubjectType(ApproverSubjectType::person); }, false},
        {"a department dropped", [](auto& f) { f.setDepartmentIds({"d-1"}); }, true},
        {"no departments", [](auto& f) { f.setDepartmentIds({}); }, false},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that one change does not carry over into the next.
        ExpenseFormFixture f(editedCard());
        c.change(f.form());
        EXPECT_EQ(expenseFormCanSend(f.state()), c.sendable) << c.what;
    }
    // The table shows only that switching the type blocks sending; this checks the cause, that the
    // approvers picked for the old type are gone.
    ExpenseFormFixture f(editedCard());
    f.form().setSubjectType(ApproverSubjectType::person);
    EXPECT_TRUE(f.state().draft.refIds.isEmpty());
}

TEST(ExpenseApproverForm, ANewCardNeedsEverythingAndNeverAsksTheImpact) {
    ExpenseFormFixture f;
    // A new card counts as changed from the start, so completeness alone decides whether it can be
    // sent.
    EXPECT_TRUE(f.state().hasChanges());
    EXPECT_FALSE(f.state().canSubmit());
    EXPECT_EQ(f.state().applyToPending, ApplyToPending::recompute);
    f.form().setRefIds({"p-1"});
    f.form().setDepartmentIds({"d-1"});
    EXPECT_FALSE(f.state().canSubmit()) << "no amount";
    f.form().setAmount(250000);
    ASSERT_TRUE(f.state().canSubmit());
    // The second submit starts while the first still waits for its reply, because the event loop
    // only spins afterwards. Both tasks must finish, yet just one may post.
    TaskResult<void> first(f.form().submit());
    TaskResult<void> whileOut(f.form().submit());
    ASSERT_TRUE(spinUntil([&] { return first.isDone() && whileOut.isDone(); }));
    EXPECT_TRUE(f.state().saved);
    ASSERT_TRUE(runTask(f.form().submit()).has_value());
    EXPECT_EQ(f.h.backend.requestsTo("/expense-approvers", "POST").size(), 1)
        << "neither a save while one is out nor one after it succeeded is sent";
    EXPECT_TRUE(f.h.backend.requestsTo("/expense-approvers/pending-impact").isEmpty());
    // The whole list is compared, so an added field such as `apply_to_pending` would fail here, as
    // would a changed order.
    EXPECT_EQ(f.lastSent("/expense-approvers"),
              (QList<QPair<QString, QString>>{{"subject_type", "position"},
                                              {"amount", "250000"},
                                              {"ref_ids[0]", "p-1"},
                                              {"department_ids[0]", "d-1"}}));
}

// The first case picks keep, but the server needs no confirmation, so the field must be absent
// from the request. In the other two the chosen value is sent as its name.
TEST(ExpenseApproverForm, AnUpdateSendsTheAnswerOnlyWhenTheServerNeedsOne) {
    struct Case {
        bool required;
        ApplyToPending chosen;
        std::optional<QString> sent;
    } const cases[] = {
        {false, ApplyToPending::keep, std::nullopt},
        {true, ApplyToPending::keep, QStringLiteral("keep")},
        {true, ApplyToPending::recompute, QStringLiteral("recompute")},
    };
    for (const Case& c : cases) {
        ExpenseFormFixture f(editedCard());
        f.impactRequired = c.required;
        // The list is filled, watched and settled before the save, so that one fetch is already
        // counted and the saved card has a loaded list to go into.
        f.cards = {expenseCardJson("c-1", 500000, 1)};
        ProviderSubscription list =
            f.container->listen(expenseApproverCardsProvider, [](const auto&) {});
        ASSERT_TRUE(f.settle(1));
        f.form().setApplyToPending(c.chosen);
        f.form().setAmount(700000);
        ASSERT_TRUE(runTask(f.form().submit()).has_value());
        EXPECT_TRUE(f.state().saved);
        const auto sent = f.lastSent("/expense-approvers/c-1");
        const auto answer = std::find_if(sent.begin(), sent.end(), [](const auto& field) {
            return field.first == "apply_to_pending";
        });
        EXPECT_EQ(answer == sent.end() ? std::nullopt : std::optional<QString>(answer->second),
                  c.sent);
        EXPECT_EQ(f.fetches(), 1) << "the saved card is placed without a fetch";
    }
}

TEST(ExpenseApproverForm, FailuresStayOnTheSheetAndComeBackEachTime) {
    ExpenseFormFixture f(editedCard());
    f.saveStatus = 422;
    f.form().setAmount(1);
    std::optional<QString> seen;
    int shown = 0;
    // Counts each step into an error that differs from the last state seen. `clearError` resets
    // `seen` to empty, so the same message counts again: failure 1, clear, failure 2. Without the
    // clear in between the second one would look unchanged.
    ProviderSubscription errors = f.container->listen(expenseApproverFormProvider(f.key),
                                                      [&](const ExpenseApproverFormState& s) {
                                                          if (s.error && s.error != seen) {
                                                              ++shown;
                                                          }
                                                          seen = s.error;
                                                      });
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The submit finishes normally even though the server answers 422; the failure is visible
        // only in the state.
        ASSERT_TRUE(runTask(f.form().submit()).has_value());
        EXPECT_EQ(f.state().error, "expense_approver_subject_duplicated");
        EXPECT_FALSE(f.state().isSubmitting);
        EXPECT_FALSE(f.state().saved);
        f.form().clearError();
    }
    EXPECT_EQ(shown, 2) << "the same failure twice is told twice";

    // A failed impact check has to stop the save: the error is shown and logged, and no update
    // reaches c-1, because it is not known whether an answer is needed.
    ExpenseFormFixture impactFails(editedCard());
    impactFails.impactStatus = 500;
    impactFails.form().setAmount(9);
    DevLogCapture log;
    ASSERT_TRUE(runTask(impactFails.form().submit()).has_value());
    EXPECT_TRUE(impactFails.state().error.has_value());
    EXPECT_TRUE(impactFails.h.backend.requestsTo("/expense-approvers/c-1").isEmpty());
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const QString& line) {
        return line.startsWith("ExpenseApproverFormNotifier: Pending impact failed: ");
    }));
}

TEST(ExpenseApproverForm, ASaveOutlivesItsClosedSheet) {
    // Uses the plain world because the subscription has to be dropped in the middle of the test
    // and the create reply has to be held back.
    ExpenseWorld w;
    QPointer<FakeHttpResponder> held;
    w.h.backend.onDeferred(
        "POST", "/expense-approvers",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    auto formSub = std::make_unique<ProviderSubscription>(
        w.container->listen(expenseApproverFormProvider(std::nullopt), [](const auto&) {}));
    ExpenseApproverFormNotifier& form =
        w.container->read(expenseApproverFormProvider(std::nullopt));
    form.setRefIds({"p-1"});
    form.setDepartmentIds({"d-1"});
    form.setAmount(5);
    TaskResult<void> saving(form.submit());
    // Waits until the create request has reached the backend, so the sheet closes while the save
    // is really out.
    ASSERT_TRUE(spinUntil([&] { return !held.isNull(); }));
    formSub.reset();
    // This would run the disposal timer of an unwatched form. The provider must survive it,
    // because the save still in progress needs its notifier.
    w.h.time.advance(0); // an unwatched provider goes on a zero-delay timer
    ASSERT_TRUE(w.container->exists(expenseApproverFormProvider(std::nullopt)));
    held->send(FakeHttpReply::json(201, QJsonObject{{"data", expenseCardJson("new", 5)}}));
    ASSERT_TRUE(spinUntil([&] { return saving.isDone(); }));
    // Lets work queued behind the finished save run first; the next zero advance then fires the
    // disposal that nothing holds back any more. `form` must not be used after that.
    spinUntil([] { return false; }, 20);
    w.h.time.advance(0);
    EXPECT_FALSE(w.container->exists(expenseApproverFormProvider(std::nullopt)));
}
