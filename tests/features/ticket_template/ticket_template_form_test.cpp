/*
 * Tests the ticket template editor from its opening to its save, with a real repository and
 * datasource over a fake HTTP backend. FormFixture ties these together: a test registers replies,
 * opens the form, calls the notifier's operations and then reads the state or the blocking text.
 * The replies must be registered before the action that requests them, and the form must be opened
 * before its state is followed. A few tests skip the notifier and check the state's own rules,
 * such as fromDetail and effectiveSteps, on values they build themselves.
 */
#include "api_harness.h"
#include "ticket_template_fixture.h"

#include "dev_log_capture.h"

#include "fake_http_responder.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"
#include "features/ticket_template/domain/ticket_template_local_ids.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using Kind = TicketTemplateAttributeKind;
using Step = TicketTemplateApprovalStep;

const QString kFormCollection = QStringLiteral("/work-request-templates");

// An editor in a container whose repository talks to the fake backend on loopback.
struct FormFixture {
    // Without a key the editor starts a new template; with one it copies the template of that id.
    // The real repository is kept, so only the HTTP side is faked and the parsing of replies is
    // tested too.
    explicit FormFixture(std::optional<QString> key = std::nullopt)
        : container({ticketTemplateRepositoryProvider.overrideWithValue(
                        std::make_shared<TicketTemplateRepositoryImpl>(
                            std::make_shared<TicketTemplateRemoteDatasource>(*h.service)))},
                    &h.time),
          key(std::move(key)) {}

    // The subscription keeps the editor alive between calls and counts its state changes; closing
    // it lets the container drop the editor, which the submit test relies on. The callback holds
    // this, so a fixture must not be moved or copied once opened.
    void open() {
        subscription = container.listen(ticketTemplateFormProvider(key),
                                        [this](const TicketTemplateFormState&) { ++changes; });
    }
    // Looked up on every call rather than stored, because the container may rebuild or drop the
    // editor behind the provider.
    TicketTemplateFormNotifier& form() { return container.read(ticketTemplateFormProvider(key)); }
    const TicketTemplateFormState& state() { return form().state(); }
    // The English text of what the page shows under the form, or "" for nothing.
    QString shown() {
        // A null QString compares equal to "", so the tables below can write "" for a form that
        // nothing blocks.
        const std::optional<TicketTemplateBlock> block = state().blocker();
        return block ? block->localizedMessage(AppLocalizationsEn()) : QString();
    }
    QString stepId(int index) { return state().approvalSteps.at(index).id; }

    // The order of these members matters: the container's overrides use h.service and h.time, so h
    // has to be built first. Destruction runs the other way, so the subscription ends before its
    // container and the container before the harness.
    ApiHarness h;
    ProviderContainer container;
    std::optional<QString> key;
    ProviderSubscription subscription;
    int changes = 0;
};

// A request form that passes every check: named, each step with an approver and reasons.
void fillValidRequestForm(FormFixture& f, int steps) {
    f.form().setName(QStringLiteral("Leave"));
    // Only adds steps: a form that already has more than asked for keeps the rest, and those are
    // not filled. A new form starts with one step, so asking for 3 adds two.
    while (f.state().approvalSteps.size() < steps) {
        f.form().addApprovalStep();
    }
    for (int i = 0; i < steps; ++i) {
        const QString id = f.stepId(i);
        f.form().setStepApprovers(id, {QStringLiteral("u-") + QString::number(i)});
        // The reason is not flagged as a purchase, so no expense step is inserted and index i
        // still points at the i-th step on the next round.
        f.form().setStepApproveReasons(id, {reason(QStringLiteral("Fine"))});
        f.form().setStepRejectReasons(id, {reason(QStringLiteral("No"))});
    }
}

// Reduces the chain to one word per step, so a test can compare order and length at once: a step
// with a purchase reason followed by a plain one reads step, expense, step.
QStringList stepShape(const TicketTemplateFormState& state) {
    QStringList shape;
    for (const Step& step : state.approvalSteps) {
        shape.append(step.expenseOrigin ? QStringLiteral("expense") : QStringLiteral("step"));
    }
    return shape;
}

TicketTemplateDetail detailWithSteps(const QList<Step>& steps) {
    TicketTemplateDetail detail;
    detail.name = QStringLiteral("Copied");
    detail.steps = steps;
    return detail;
}

TEST(TicketTemplateForm, NewFormStartsWithOneStepAndCopiesFollowTheirDetail) {
    FormFixture fresh;
    fresh.open();
    EXPECT_EQ(fresh.state().step, TicketTemplateFormStep::request);
    EXPECT_EQ(fresh.state().kind, TicketTemplateKind::requestForm);
    ASSERT_EQ(fresh.state().approvalSteps.size(), 1);
    EXPECT_EQ(fresh.state().approvalSteps.at(0).mode, WorkRequestStepMode::decide);
    EXPECT_EQ(fresh.shown(), QStringLiteral("Enter a template name"));

    FormFixture copy(QStringLiteral("tpl-42"));
    // The reply has to be in place before the editor opens, since opening it starts the loading of
    // the detail.
    copy.h.backend.onJson("GET", kFormCollection + QStringLiteral("/tpl-42"), 200,
                          templateFixture(QStringLiteral("template_detail_rich.json")));
    copy.open();
    EXPECT_TRUE(copy.state().approvalSteps.isEmpty()) << "still loading: blank, no steps";
    EXPECT_TRUE(copy.state().name.isEmpty());
    ASSERT_TRUE(spinUntil([&copy] { return !copy.state().approvalSteps.isEmpty(); }));
    EXPECT_EQ(copy.state().name, QStringLiteral("Laptop purchase (IT)"));
    EXPECT_TRUE(copy.state().isExternal);
    EXPECT_TRUE(copy.state().attributeEnabled);
    EXPECT_EQ(copy.state().approvalSteps.size(), 3);
    EXPECT_TRUE(copy.state().canSubmit());

    // A new value of the detail rebuilds the editor from it, dropping edits.
    copy.form().setName(QStringLiteral("Edited"));
    copy.container.invalidate(ticketTemplateDetailProvider(QStringLiteral("tpl-42")));
    // Two waits are needed. The reload may pass through the blank loading state, whose empty name
    // already differs from "Edited", so the first wait can end before the detail is back. The
    // second holds on until the steps are there.
    ASSERT_TRUE(spinUntil([&copy] { return copy.state().name != QStringLiteral("Edited"); }));
    ASSERT_TRUE(spinUntil([&copy] { return !copy.state().approvalSteps.isEmpty(); }));
    EXPECT_EQ(copy.state().name, QStringLiteral("Laptop purchase (IT)"));

    FormFixture failed(QStringLiteral("gone"));
    failed.h.backend.onJson("GET", kFormCollection + QStringLiteral("/gone"), 404,
                            QJsonObject{{"message", "not found"}});
    failed.open();
    // Waits on the detail and not on the form: the form is blank both while loading and after the
    // failure, so its state could not tell when the reply has been handled.
    ASSERT_TRUE(spinUntil([&failed] {
        return failed.container.read(ticketTemplateDetailProvider(QStringLiteral("gone")))
            .state()
            .hasError();
    }));
    EXPECT_EQ(failed.state(), TicketTemplateFormState::blank());
}

TEST(TicketTemplateForm, FromDetailFallsBackToTemplateReasonsAndReadsAssignees) {
    const auto member = [](const char* id) { return TicketTemplateActorSpec::member(id); };
    const TicketTemplateActorSpec department{
        TicketTemplateActorSource::department, "D", TicketTemplateActorScope::company, {}, {}};
    // bare and own are two versions of the same first step, s1: one with no reasons, the other
    // with an approve reason but no reject reason. Swapping them shows that each side falls back
    // separately.
    Step bare = approvalStep("s1");
    Step own = approvalStep("s1");
    own.approveReasons = {reason("Own approve", true)};
    Step second = approvalStep("s2");
    struct Case {
        const char* what;
        TicketTemplateDetail detail;
        QList<TicketTemplateStepReason> approve;
        QList<TicketTemplateStepReason> reject;
        bool assigneeEnabled;
        TicketTemplateAssignee assignee;
        QStringList ids;
    };
    TicketTemplateDetail fallback = detailWithSteps({bare, second});
    fallback.approveOptionLabels = {"Budget ok", "Urgent"};
    fallback.rejectOptionLabels = {"Too much"};
    TicketTemplateDetail ownReasons = fallback;
    ownReasons.steps = {own, second};
    TicketTemplateDetail support = detailWithSteps({bare});
    support.kind = TicketTemplateKind::supportTicket;
    support.assigneeMode = TicketTemplateAssigneeMode::selected;
    // The department between the two members checks that the reading follows one source: the
    // expected result is members with A and B, and D is left out.
    support.assignees = {member("A"), department, member("B")};
    TicketTemplateDetail supportNone = support;
    supportNone.assigneeMode = TicketTemplateAssigneeMode::none;
    // Starts from support, so the selected mode and the three assignees stay. Only the kind
    // differs, and with it only the enabled flag: members, A and B are still read, but the
    // assignment counts as off.
    TicketTemplateDetail requestSelected = support;
    requestSelected.kind = TicketTemplateKind::requestForm;
    const Case cases[] = {
        {"template-level texts fill an empty first step",
         fallback,
         {reason("Budget ok"), reason("Urgent")},
         {reason("Too much")},
         false,
         TicketTemplateAssignee::all,
         {}},
        {"own reasons win; only the missing side falls back",
         ownReasons,
         {reason("Own approve", true)},
         {reason("Too much")},
         false,
         TicketTemplateAssignee::all,
         {}},
        {"support, selected, mixed sources",
         support,
         {},
         {},
         true,
         TicketTemplateAssignee::members,
         {"A", "B"}},
        {"support with mode none", supportNone, {}, {}, false, TicketTemplateAssignee::all, {}},
        {"request form whatever its mode",
         requestSelected,
         {},
         {},
         false,
         TicketTemplateAssignee::members,
         {"A", "B"}},
    };
    for (const Case& c : cases) {
        const TicketTemplateFormState state = TicketTemplateFormState::fromDetail(c.detail);
        EXPECT_EQ(state.step, TicketTemplateFormStep::request) << c.what;
        EXPECT_EQ(state.approvalSteps.at(0).approveReasons, c.approve) << c.what;
        EXPECT_EQ(state.approvalSteps.at(0).rejectReasons, c.reject) << c.what;
        // The template-level texts go to the first step only, so the second one stays without
        // reasons even though the detail offers "Budget ok" and "Urgent".
        if (c.detail.steps.size() > 1) {
            EXPECT_TRUE(state.approvalSteps.at(1).approveReasons.isEmpty()) << c.what;
        }
        EXPECT_EQ(state.assigneeEnabled, c.assigneeEnabled) << c.what;
        EXPECT_EQ(state.assignee, c.assignee) << c.what;
        EXPECT_EQ(state.assigneeTargetIds, c.ids) << c.what;
    }
    // A detail without steps gives a form without steps; the one default step belongs to a new
    // form, not to a copy.
    EXPECT_TRUE(
        TicketTemplateFormState::fromDetail(TicketTemplateDetail{}).approvalSteps.isEmpty());
}

TEST(TicketTemplateForm, KindChangesReshapeTheChain) {
    FormFixture f;
    f.open();
    fillValidRequestForm(f, 3);
    // A copy is needed here, because state() returns a reference to the state that the next calls
    // replace.
    const TicketTemplateFormState before = f.state();
    const int changesBefore = f.changes;
    f.form().setKind(TicketTemplateKind::requestForm);
    EXPECT_EQ(f.state(), before);
    EXPECT_EQ(f.changes, changesBefore) << "the same kind changes nothing";

    // Three steps shrink to the first, which keeps its id and approvers but loses its reasons, as
    // support tickets do not use them.
    f.form().setKind(TicketTemplateKind::supportTicket);
    ASSERT_EQ(f.state().approvalSteps.size(), 1);
    EXPECT_EQ(f.state().approvalSteps.at(0).id, before.approvalSteps.at(0).id);
    EXPECT_TRUE(f.state().approvalSteps.at(0).approveReasons.isEmpty());
    EXPECT_TRUE(f.state().approvalSteps.at(0).rejectReasons.isEmpty());
    EXPECT_EQ(f.state().approvalSteps.at(0).actors, before.approvalSteps.at(0).actors);

    // The assignee type is set before the targets because choosing another type empties them.
    // Switching back to a request form then turns the assignment off and clears p-1, while the
    // chosen type, position, is kept.
    f.form().setAssigneeEnabled(true);
    f.form().setAssignee(TicketTemplateAssignee::position);
    f.form().setAssigneeTargets({QStringLiteral("p-1")});
    f.form().setKind(TicketTemplateKind::requestForm);
    EXPECT_EQ(f.state().approvalSteps.size(), 1) << "dropped steps do not come back";
    EXPECT_TRUE(f.state().approvalSteps.at(0).approveReasons.isEmpty());
    EXPECT_FALSE(f.state().assigneeEnabled);
    EXPECT_TRUE(f.state().assigneeTargetIds.isEmpty());
    EXPECT_EQ(f.state().assignee, TicketTemplateAssignee::position);

    // A copy still loading has no steps; choosing a kind gives it one.
    TicketTemplateFormState empty = TicketTemplateFormState::blank();
    // The chain function is called directly with an id source that always returns "n", which makes
    // the whole new step predictable and lets it be compared with newStep in one go.
    const QList<Step> made = ticket_template_steps::chainForKind(
        TicketTemplateKind::supportTicket, empty.approvalSteps, [] { return QStringLiteral("n"); });
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.at(0), ticket_template_steps::newStep(QStringLiteral("n")));
}

TEST(TicketTemplateForm, CustomFieldOperations) {
    FormFixture f;
    f.open();
    f.form().setName(QStringLiteral("Fields"));
    f.form().setAttributeEnabled(true);
    f.form().addAttribute(Kind::dropdown);
    f.form().addAttribute(Kind::inputTextField);
    ASSERT_EQ(f.state().attributes.size(), 2);
    // Held by value, since the edits below replace the list this attribute comes from.
    const TicketTemplateAttribute dropdown = f.state().attributes.at(0);
    EXPECT_EQ(dropdown.kind, Kind::dropdown);
    EXPECT_TRUE(dropdown.label.isEmpty());
    EXPECT_NE(dropdown.id, f.state().attributes.at(1).id);
    EXPECT_EQ(f.shown(), QStringLiteral("Give every attribute a label and at least one option"));

    const QList<TicketTemplateAttribute> before = f.state().attributes;
    // An edit or removal with an unknown id must leave the fields as they are, and in particular
    // must not add the stranger as a new field.
    TicketTemplateAttribute stranger = dropdown;
    stranger.id = QStringLiteral("nobody");
    stranger.label = QStringLiteral("x");
    f.form().setAttribute(stranger);
    f.form().removeAttribute(QStringLiteral("nobody"));
    EXPECT_EQ(f.state().attributes, before);

    TicketTemplateAttribute edited = dropdown;
    // The blank entry is kept as typed: the state stores what the user entered, and blanks are
    // judged only when the form is checked.
    edited.entries = {QStringLiteral(" "), QStringLiteral("One")};
    edited.kind = Kind::checkBox;
    f.form().setAttribute(edited);
    EXPECT_EQ(f.state().attributes.at(0).entries, edited.entries);
    EXPECT_EQ(f.state().attributes.at(0).kind, Kind::dropdown) << "the kind never changes";

    f.form().setAttributeEnabled(false);
    EXPECT_EQ(f.shown(), QString()) << "fields off lift their block";
    EXPECT_TRUE(f.state().toRequest().attributes.isEmpty()) << "and are not sent";
    f.form().setAttributeEnabled(true);
    EXPECT_EQ(f.state().attributes.size(), 2) << "the same fields come back";
    // This takes out the text field, which has no label. The dropdown that remains has no label
    // either, but its entry "One" is enough to make it complete, as in the third row of the table
    // below.
    f.form().removeAttribute(f.state().attributes.at(1).id);
    EXPECT_EQ(f.shown(), QString());

    // A text field is complete when its label has more than spaces, and its placeholder or entries
    // do not count. The other kinds need at least one entry that is not blank: {"", "a"} passes
    // without a label, while {" ", ""} fails despite having one.
    struct Case {
        TicketTemplateAttribute attribute;
        bool complete;
    } const cases[] = {
        {templateAttribute(Kind::inputTextField, " ", {}, "placeholder"), false},
        {templateAttribute(Kind::inputTextField, " x", {}, ""), true},
        {templateAttribute(Kind::dropdown, "", {"", "a"}), true},
        {templateAttribute(Kind::checkBox, "Label", {" ", ""}), false},
        {templateAttribute(Kind::multipleChoice, "Label", {}), false},
        {templateAttribute(Kind::inputTextField, "", {"entries"}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.attribute.isComplete(), c.complete) << c.attribute.label.toStdString();
    }
}

TEST(TicketTemplateForm, LocalIdsNeverRepeat) {
    // The time is the same for every call, so the ids can differ only in the part after the dash.
    // The part before it is the time in microseconds: 1700000000123 milliseconds become
    // 1700000000123000.
    const QDateTime frozen = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123);
    QSet<QString> ids;
    for (int i = 0; i < 10'000; ++i) {
        ids.insert(ticket_template_local_ids::next(frozen));
    }
    EXPECT_EQ(ids.size(), 10'000);
    const QString one = ticket_template_local_ids::next(frozen);
    EXPECT_TRUE(one.startsWith(QStringLiteral("1700000000123000-"))) << one.toStdString();
}

TEST(TicketTemplateForm, BlockersNameTheFirstProblemAndItsStep) {
    // onRequest is the text expected on the first page and onApproval the one expected after
    // trying to go on; "" means that nothing blocks. Every case starts from a fresh form, so
    // arrange has to set all it needs, the name included.
    struct Case {
        const char* what;
        std::function<void(FormFixture&)> arrange;
        QString onRequest;
        QString onApproval;
    };
    const Case cases[] = {
        {"a name of spaces", [](FormFixture& f) { f.form().setName("   "); },
         "Enter a template name", "Enter a template name"},
        {"all good", [](FormFixture& f) { fillValidRequestForm(f, 2); }, "", ""},
        {"second step without a filled reject reason",
         [](FormFixture& f) {
             fillValidRequestForm(f, 2);
             // The list is not empty, but its only reason is made of spaces, which counts as
             // having none.
             f.form().setStepRejectReasons(f.stepId(1), {reason("  ")});
         },
         "", "Add at least one reject reason — Step 2"},
        {"approvers are checked over every step before reasons",
         [](FormFixture& f) {
             fillValidRequestForm(f, 3);
             // Step 1 lacks a reason and step 3 lacks an approver, yet step 3 is named: the check
             // for approvers runs through the whole chain before the one for reasons begins.
             f.form().setStepApproveReasons(f.stepId(0), {});
             f.form().setStepApprovers(f.stepId(2), {});
         },
         "", "Choose who approves this step — Step 3"},
        {"approve before reject within a step",
         [](FormFixture& f) {
             fillValidRequestForm(f, 2);
             f.form().setStepApproveReasons(f.stepId(1), {});
             f.form().setStepRejectReasons(f.stepId(1), {});
         },
         "", "Add at least one approve reason — Step 2"},
        {"support ticket without an approver: no step number; reasons ignored",
         [](FormFixture& f) {
             f.form().setName("Help");
             // The added step is gone again after the change of kind, which leaves a single step.
             // That is why the expected text carries no step number.
             f.form().addApprovalStep();
             f.form().setKind(TicketTemplateKind::supportTicket);
         },
         "", "Choose who approves this step"},
        {"task assignment to positions without any",
         [](FormFixture& f) {
             fillValidRequestForm(f, 2);
             f.form().setStepTaskAssign(f.stepId(1), true);
             f.form().setStepTaskAssignee(f.stepId(1), TicketTemplateAssignee::position);
         },
         "", "Choose who this step's tasks are assigned to — Step 2"},
        {"a step field without a label",
         [](FormFixture& f) {
             fillValidRequestForm(f, 1);
             f.form().setStepAttributeEnabled(f.stepId(0), true);
             f.form().addStepAttribute(f.stepId(0), TicketTemplateAttributeKind::inputTextField);
         },
         "", "Give every attribute a label and at least one option — Step 1"},
        {"step fields switched off do not block",
         [](FormFixture& f) {
             fillValidRequestForm(f, 1);
             // The field is added without switching the step's fields on, so it stays incomplete
             // but is not checked. The case before this one differs by the switch and is blocked.
             f.form().addStepAttribute(f.stepId(0), TicketTemplateAttributeKind::inputTextField);
         },
         "", ""},
    };
    for (const Case& c : cases) {
        FormFixture f;
        f.open();
        c.arrange(f);
        // goNext moves only when the request page has no problem, so moved has to match an empty
        // onRequest. goBack then brings either outcome to the first page, and the second goNext
        // shows the approval page's text. With a name of spaces the form never leaves the first
        // page, so both columns hold the same text.
        f.form().goNext();
        const bool moved = f.state().step == TicketTemplateFormStep::approval;
        EXPECT_EQ(moved, c.onRequest.isEmpty()) << c.what;
        f.form().goBack();
        EXPECT_EQ(f.shown(), c.onRequest) << c.what;
        f.form().goNext();
        EXPECT_EQ(f.shown(), c.onApproval) << c.what;
        EXPECT_EQ(f.state().canSubmit(), c.onApproval.isEmpty()) << c.what;
    }

    FormFixture none;
    none.open();
    none.form().setName(QStringLiteral("No steps"));
    // The steps are cleared on a copy of the state, because the form itself refuses to remove its
    // first step.
    TicketTemplateFormState stepless = none.state();
    stepless.approvalSteps.clear();
    EXPECT_EQ(stepless.approvalBlocker(),
              (TicketTemplateBlock{TicketTemplateBlocker::stepsRequired, std::nullopt}));
    // The number in a block is the one shown to the user, counted from 1. The expected text is put
    // together from the translated parts, so the check covers their order and separator and does
    // not depend on the wording.
    const TicketTemplateBlock numbered{TicketTemplateBlocker::stepApproversRequired, 2};
    EXPECT_EQ(numbered.localizedMessage(AppLocalizationsMy()),
              AppLocalizationsMy().ticketTemplateTexts().template_step_approvers_required() +
                  QStringLiteral(" — ") +
                  AppLocalizationsMy().ticketTemplateTexts().ticket_template_step() +
                  QStringLiteral(" 2"));
}

TEST(TicketTemplateForm, PurchaseReasonsBringTheirExpenseSteps) {
    FormFixture f;
    f.open();
    fillValidRequestForm(f, 2);
    const QString first = f.stepId(0);
    const QString second = f.stepId(1);

    // The flagged reason inserts an expense step right behind its own step, which moves the second
    // step from index 1 to index 2. Ids taken beforehand remain valid while indexes do not.
    f.form().setStepApproveReasons(first, {reason("Fine"), reason("Buy it", true)});
    EXPECT_EQ(stepShape(f.state()), (QStringList{"step", "expense", "step"}));
    EXPECT_EQ(f.stepId(2), second);
    const QString expenseId = f.stepId(1);
    EXPECT_EQ(f.shown(), QString()) << "an expense step needs no approvers or reasons";

    // Only the label of the flagged reason changes. The expense step must be kept and not made
    // anew, or the settings made on it would be lost with its id.
    f.form().setStepApproveReasons(first, {reason("Fine"), reason("Buy now", true)});
    EXPECT_EQ(f.stepId(1), expenseId) << "a kept expense step keeps its id";

    // Assigning to members without naming any leaves the assignment incomplete. The message says
    // Step 2 because expense steps are counted in the numbering like the others.
    f.form().setStepTaskAssign(expenseId, true);
    f.form().setStepTaskAssignee(expenseId, TicketTemplateAssignee::members);
    f.form().goNext();
    EXPECT_EQ(f.shown(), QStringLiteral("Choose who this step's tasks are assigned to — Step 2"))
        << "expense steps still check their task assignment";
    f.form().setStepTaskAssign(expenseId, false);

    struct Case {
        const char* what;
        QList<TicketTemplateStepReason> reasons;
    } const removals[] = {
        {"flag cleared", {reason("Fine"), reason("Buy now", false)}},
        {"label blanked", {reason("Fine"), reason("  ", true)}},
    };
    for (const Case& c : removals) {
        // Every round first brings the expense step back, so each removal is tested from the same
        // three-step chain. A purchase flag on a blank label is treated like no flag at all.
        f.form().setStepApproveReasons(first, {reason("Fine"), reason("Buy", true)});
        ASSERT_EQ(stepShape(f.state()), (QStringList{"step", "expense", "step"}));
        f.form().setStepApproveReasons(first, c.reasons);
        EXPECT_EQ(stepShape(f.state()), (QStringList{"step", "step"})) << c.what;
    }

    f.form().setStepApproveReasons(second, {reason("Fine", true)});
    EXPECT_EQ(stepShape(f.state()), (QStringList{"step", "step", "expense"}));
}

TEST(TicketTemplateForm, StepRemovalKeepsTheFirstAndExpenseSteps) {
    FormFixture f;
    f.open();
    fillValidRequestForm(f, 2);
    f.form().setStepApproveReasons(f.stepId(0), {reason("Buy", true)});
    // The index is 2 and not 1, because the purchase reason set just before has put an expense
    // step between the two.
    f.form().setStepApproveReasons(f.stepId(2), {reason("Buy", true)});
    ASSERT_EQ(stepShape(f.state()), (QStringList{"step", "expense", "step", "expense"}));
    const QList<Step> chain = f.state().approvalSteps;

    // These ids stand for the first step, both expense steps and a step that does not exist. An
    // expense step goes only along with the step it belongs to.
    for (const QString& untouchable :
         {chain.at(0).id, chain.at(1).id, chain.at(3).id, QStringLiteral("unknown")}) {
        f.form().removeApprovalStep(untouchable);
        EXPECT_EQ(f.state().approvalSteps, chain) << untouchable.toStdString();
    }
    // Removing the second step takes its expense step with it, so four steps become two and the
    // first pair is unchanged.
    f.form().removeApprovalStep(chain.at(2).id);
    ASSERT_EQ(f.state().approvalSteps.size(), 2);
    EXPECT_EQ(f.state().approvalSteps.at(0), chain.at(0));
    EXPECT_EQ(f.state().approvalSteps.at(1), chain.at(1));
}

TEST(TicketTemplateForm, SupportAssigneeSwitching) {
    FormFixture f;
    f.open();
    f.form().setName(QStringLiteral("Help desk"));
    f.form().setKind(TicketTemplateKind::supportTicket);
    f.form().setStepApprovers(f.stepId(0), {QStringLiteral("u-1")});
    f.form().goNext();
    f.form().setAssigneeEnabled(true);
    f.form().setAssignee(TicketTemplateAssignee::members);
    f.form().setAssigneeTargets({QStringLiteral("u-2")});
    EXPECT_EQ(f.shown(), QString());

    // Another type of assignee empties the targets, since the user id u-2 would mean nothing as a
    // position. The form is blocked until a position is chosen.
    f.form().setAssignee(TicketTemplateAssignee::position);
    EXPECT_TRUE(f.state().assigneeTargetIds.isEmpty());
    EXPECT_EQ(f.shown(), QStringLiteral("Choose who a raised ticket is assigned to"));
    f.form().setAssigneeTargets({QStringLiteral("p-1")});
    EXPECT_EQ(f.shown(), QString());
    SaveTicketTemplateRequest request = f.state().toRequest();
    EXPECT_EQ(request.assigneeMode, TicketTemplateAssigneeMode::selected);
    ASSERT_EQ(request.assignees.size(), 1);
    EXPECT_EQ(request.assignees.at(0).source, TicketTemplateActorSource::position);

    // Assigning to all needs no targets, so the emptied list does not block and the request goes
    // out without assignees.
    f.form().setAssignee(TicketTemplateAssignee::all);
    EXPECT_EQ(f.shown(), QString());
    EXPECT_EQ(f.state().toRequest().assigneeMode, TicketTemplateAssigneeMode::all);
    EXPECT_TRUE(f.state().toRequest().assignees.isEmpty());

    f.form().setAssignee(TicketTemplateAssignee::department);
    f.form().setAssigneeTargets({QStringLiteral("d-1")});
    f.form().setAssigneeEnabled(false);
    EXPECT_TRUE(f.state().assigneeTargetIds.isEmpty());
    EXPECT_EQ(f.state().toRequest().assigneeMode, TicketTemplateAssigneeMode::none);

    // A support ticket saves its first step only, without what support tickets ignore.
    f.form().setStepTaskAssign(f.stepId(0), true);
    // Works on a copy to build a state the form's own operations would not leave behind: a support
    // ticket with a second step, reasons and an amount. effectiveSteps has to drop all of these
    // and the task assignment, and keep the approver.
    TicketTemplateFormState extra = f.state();
    extra.approvalSteps.append(approvalStep(QStringLiteral("later"), {QStringLiteral("u-5")}));
    extra.approvalSteps[0].approveReasons = {reason(QStringLiteral("kept?"))};
    extra.approvalSteps[0].maxAmount = QStringLiteral("10");
    const QList<Step> effective = extra.effectiveSteps();
    ASSERT_EQ(effective.size(), 1);
    EXPECT_TRUE(effective.at(0).approveReasons.isEmpty());
    EXPECT_FALSE(effective.at(0).taskAssign);
    EXPECT_TRUE(effective.at(0).maxAmount.isEmpty());
    EXPECT_EQ(effective.at(0).actors.size(), 1);
}

TEST(TicketTemplateForm, SubmitCreatesReportsFailuresAndIgnoresClosedForms) {
    FormFixture ok;
    ok.h.backend.onJson("POST", kFormCollection, 201,
                        QJsonObject{{"data", QJsonObject{{"id", "new-7"}, {"name", "Leave"}}}});
    ok.open();
    // The result has two levels: the outer optional tells whether the task finished, the inner one
    // whether a template was saved. A refused submit therefore has an outer value and an empty
    // inner one.
    const auto refused = runTask(ok.form().submit());
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->has_value());
    EXPECT_TRUE(ok.h.backend.requestsTo(kFormCollection).isEmpty()) << "blocked: nothing sent";
    fillValidRequestForm(ok, 1);
    const auto saved = runTask(ok.form().submit());
    ASSERT_TRUE(saved.has_value() && saved->has_value());
    EXPECT_EQ((*saved)->id, QStringLiteral("new-7"));
    EXPECT_FALSE(ok.state().isSubmitting);
    EXPECT_EQ(ok.h.backend.requestsTo(kFormCollection, "POST").size(), 1);

    FormFixture failing;
    // A 202 is a success by HTTP's own classes, yet creating a template expects 201, so the form
    // has to report it as a failure and keep the entered steps.
    failing.h.backend.onJson("POST", kFormCollection, 202, QJsonObject{});
    failing.open();
    fillValidRequestForm(failing, 1);
    const TicketTemplateFormState before = failing.state();
    const auto failed = runTask(failing.form().submit());
    ASSERT_TRUE(failed.has_value());
    EXPECT_FALSE(failed->has_value());
    EXPECT_FALSE(failing.state().isSubmitting);
    EXPECT_EQ(failing.state().error, QStringLiteral("Failed to create ticket template"));
    EXPECT_EQ(failing.state().approvalSteps, before.approvalSteps);
    failing.form().setName(QStringLiteral("Still there"));
    EXPECT_TRUE(failing.state().error.has_value()) << "the error stays until cleared";
    failing.form().clearError();
    EXPECT_FALSE(failing.state().error.has_value());

    FormFixture closing;
    // The responder is kept so that the reply can be sent later by hand. QPointer is null until
    // the request has arrived and becomes null again if the responder is deleted.
    QPointer<FakeHttpResponder> held;
    closing.h.backend.onDeferred(
        "POST", kFormCollection,
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    closing.open();
    fillValidRequestForm(closing, 1);
    TaskResult<std::optional<TicketTemplate>> pending(closing.form().submit());
    ASSERT_TRUE(spinUntil([&held] { return !held.isNull(); }));
    EXPECT_TRUE(closing.state().isSubmitting);
    // The first save is still waiting for its reply, so this one has to return at once with
    // nothing and without sending a request; the count at the end confirms a single POST.
    const auto second = runTask(closing.form().submit());
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(second->has_value()) << "a second save while one runs is ignored";
    closing.subscription.close();
    // The editor is not dropped at the moment the subscription closes; running the work that is
    // due on the fake clock does it. Reading form() or state() after this would build a new
    // editor, so the rest uses only the pending task.
    closing.h.time.advance(0);
    ASSERT_FALSE(closing.container.exists(ticketTemplateFormProvider(std::nullopt)));
    // A refusal that arrives after the form closed is not recorded anywhere.
    DevLogCapture log;
    held->send(FakeHttpReply::json(202, QJsonObject{}));
    ASSERT_TRUE(spinUntil([&pending] { return pending.isDone(); }));
    EXPECT_FALSE(pending.get().has_value());
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.startsWith(QLatin1String(TicketTemplateFormNotifier::logName)))
            << line.toStdString();
    }
    EXPECT_EQ(closing.h.backend.requestsTo(kFormCollection, "POST").size(), 1);
}

TEST(TicketTemplateProviders, TheRepositoryNeedsTheApiAddress) {
    Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"), QStringLiteral(""));
    ProviderContainer container;
    try {
        // The repository is not overridden in this container, so reading the provider runs its
        // real construction, which must throw an error that names DEFAULT_URL.
        container.read(ticketTemplateRepositoryProvider);
        ADD_FAILURE() << "built without DEFAULT_URL";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("DEFAULT_URL"), std::string::npos) << error.what();
    }
    // Overrides hold for the whole process and would otherwise reach the tests that run later.
    Env::clearOverridesForTesting();
}

} // namespace
