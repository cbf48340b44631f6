/*
 * Checks how a template being edited becomes the ordered key and value pairs of the save form, and
 * how its values become the texts people read. Most wire tests start from a request with only a
 * name, set the part under test, call toFormFields and compare the pairs under one key prefix, so
 * both order and absence are pinned. The remaining tests cover the step's helper methods that pick
 * out approvers, reasons and task assignees, and the English and Myanmar labels. No network or
 * widget is involved; the inputs are plain values.
 */
#include "ticket_template_fixture.h"

#include "features/ticket_template/domain/entities/save_ticket_template_request.h"
#include "features/ticket_template/domain/entities/ticket_template.h"
#include "l10n/app_localizations.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using Kind = TicketTemplateAttributeKind;
using Pairs = QList<QPair<QString, QString>>;

// The written pairs whose key starts with `prefix`.
Pairs wireFieldsUnder(const TicketTemplateFormFields& fields, const QString& prefix) {
    Pairs under;
    for (const auto& pair : fields) {
        if (pair.first.startsWith(prefix)) {
            under.append(pair);
        }
    }
    return under;
}

// Gives the first match. The "<absent>" marker keeps a key that was not written apart from one
// written with an empty value.
QString wireValue(const TicketTemplateFormFields& fields, const QString& key) {
    for (const auto& [k, v] : fields) {
        if (k == key) {
            return v;
        }
    }
    return QStringLiteral("<absent>");
}

// Everything but the name stays at its default, so a test shows only the part it is about.
SaveTicketTemplateRequest namedRequest(const QString& name) {
    SaveTicketTemplateRequest request;
    request.name = name;
    return request;
}

// The code is the trimmed name in upper case, with each run of characters other than A-Z, a-z and
// 0-9 turned into one "_" and none left at the ends. " Leave request (HR) " loses its outer
// spaces, " (" becomes one "_" and the closing ")" disappears: LEAVE_REQUEST_HR. In "café 2" the é
// and the space form a single run, hence CAF_2. If nothing remains the code is TEMPLATE. The cut
// to 64 comes last, after the ends were stripped.
TEST(TicketTemplateWire, CodeIsDerivedFromTheTrimmedName) {
    const QString seventy = QStringLiteral("ab ") + QString(64, QLatin1Char('c'));
    struct Case {
        QString name;
        QString sentName;
        QString code;
    } const cases[] = {
        {QStringLiteral(" Leave request (HR) "), QStringLiteral("Leave request (HR)"),
         QStringLiteral("LEAVE_REQUEST_HR")},
        {QStringLiteral("ခွင့်တောင်းခြင်း"), QStringLiteral("ခွင့်တောင်းခြင်း"), QStringLiteral("TEMPLATE")},
        {QStringLiteral("?!… --"), QStringLiteral("?!… --"), QStringLiteral("TEMPLATE")},
        {QStringLiteral("cafe 2"), QStringLiteral("cafe 2"), QStringLiteral("CAFE_2")},
        {QStringLiteral("café 2"), QStringLiteral("café 2"), QStringLiteral("CAF_2")},
        {QStringLiteral("a--b  c"), QStringLiteral("a--b  c"), QStringLiteral("A_B_C")},
        {QStringLiteral("   "), QString(), QStringLiteral("TEMPLATE")},
        // 67 characters before the cut: the "_" at index 2 stays, the rest is cut at 64.
        {seventy, seventy, QStringLiteral("AB_") + QString(61, QLatin1Char('C'))},
        // The cut may leave a "_" last.
        {QString(63, QLatin1Char('x')) + QStringLiteral(" yz"),
         QString(63, QLatin1Char('x')) + QStringLiteral(" yz"),
         QString(63, QLatin1Char('X')) + QStringLiteral("_")},
    };
    for (const Case& c : cases) {
        const TicketTemplateFormFields fields = namedRequest(c.name).toFormFields();
        // Stops before at(0) and at(1), which must not be called on a shorter list.
        ASSERT_GE(fields.size(), 2) << c.name.toStdString();
        // Name first and code second is a fixed order; the head fields test drops the first two
        // pairs on the strength of it.
        EXPECT_EQ(fields.at(0), qMakePair(QStringLiteral("name"), c.sentName));
        EXPECT_EQ(fields.at(1), qMakePair(QStringLiteral("code"), c.code)) << c.name.toStdString();
        EXPECT_LE(fields.at(1).second.size(), 64);
    }
}

// Two numbers run side by side over the fields that are really written: the index in the key from
// 0 and the f_ key from 1. A field left out uses up neither, so there are no gaps. Options are
// renumbered the same way: of " ", "Red ", "" and "Blue" only Red and Blue remain, as 0 and 1.
TEST(TicketTemplateWire, FieldsAreWrittenTrimmedAndRenumbered) {
    struct Case {
        const char* what;
        QList<TicketTemplateAttribute> attributes;
        // The whole list of pairs under "fields", so an unexpected extra pair fails the case as
        // well as a missing one.
        Pairs expected;
    } const cases[] = {
        {"blank and padded options are trimmed and dropped",
         {templateAttribute(
             Kind::dropdown, QStringLiteral(" Colour "),
             {QStringLiteral(" "), QStringLiteral("Red "), QString(), QStringLiteral("Blue")})},
         {{"fields[0][key]", "f_1"},
          {"fields[0][label]", "Colour"},
          {"fields[0][type]", "select"},
          {"fields[0][options][0]", "Red"},
          {"fields[0][options][1]", "Blue"}}},
        {"a dropdown of blanks leaves its index and key number to the next field",
         {templateAttribute(Kind::dropdown, QStringLiteral("Empty"), {QStringLiteral("  ")}),
          templateAttribute(Kind::multipleChoice, QStringLiteral("Size"), {QStringLiteral("S")})},
         {{"fields[0][key]", "f_1"},
          {"fields[0][label]", "Size"},
          {"fields[0][type]", "radio"},
          {"fields[0][options][0]", "S"}}},
        {"a check box without a label is written as Checkbox",
         {templateAttribute(Kind::checkBox, QStringLiteral("  "), {QStringLiteral("Yes")})},
         {{"fields[0][key]", "f_1"},
          {"fields[0][label]", "Checkbox"},
          {"fields[0][type]", "checkbox"},
          {"fields[0][options][0]", "Yes"}}},
        {"dropdown and multiple choice take their default labels",
         {templateAttribute(Kind::dropdown, QString(), {QStringLiteral("a")}),
          templateAttribute(Kind::multipleChoice, QString(), {QStringLiteral("b")})},
         {{"fields[0][key]", "f_1"},
          {"fields[0][label]", "Dropdown"},
          {"fields[0][type]", "select"},
          {"fields[0][options][0]", "a"},
          {"fields[1][key]", "f_2"},
          {"fields[1][label]", "Multiple Choice"},
          {"fields[1][type]", "radio"},
          {"fields[1][options][0]", "b"}}},
        {"a blank text field is not written; a blank placeholder is left out",
         {templateAttribute(Kind::inputTextField, QStringLiteral("  "), {}, QStringLiteral("hint")),
          templateAttribute(Kind::inputTextField, QStringLiteral(" Reason "), {},
                            QStringLiteral("  "))},
         {{"fields[0][key]", "f_1"}, {"fields[0][label]", "Reason"}, {"fields[0][type]", "text"}}},
        {"text fields never write their entries",
         {templateAttribute(Kind::inputTextField, QStringLiteral("Note"), {QStringLiteral("stray")},
                            QStringLiteral(" Type here "))},
         {{"fields[0][key]", "f_1"},
          {"fields[0][label]", "Note"},
          {"fields[0][type]", "text"},
          {"fields[0][placeholder]", "Type here"}}},
    };
    for (const Case& c : cases) {
        SaveTicketTemplateRequest request = namedRequest(QStringLiteral("T"));
        request.attributes = c.attributes;
        // The prefix "fields" picks the template's own fields only; those of a step start with
        // "steps[".
        EXPECT_EQ(wireFieldsUnder(request.toFormFields(), QStringLiteral("fields")), c.expected)
            << c.what;
    }
}

TEST(TicketTemplateWire, StepsAreNamedAndNumberedInListOrder) {
    SaveTicketTemplateRequest request = namedRequest(QStringLiteral("T"));
    // The arguments are deliberately not in alphabetical order. Numbers and names that follow the
    // list, not these texts, are the only way to get the expected pairs.
    request.steps = {approvalStep(QStringLiteral("z")), approvalStep(QStringLiteral("a")),
                     approvalStep(QStringLiteral("m"))};
    const TicketTemplateFormFields fields = request.toFormFields();
    // A step with nothing else set writes just its number and its name, both counted from 1 while
    // the index counts from 0.
    const Pairs expected = {{"steps[0][step_no]", "1"}, {"steps[0][name]", "Step 1"},
                            {"steps[1][step_no]", "2"}, {"steps[1][name]", "Step 2"},
                            {"steps[2][step_no]", "3"}, {"steps[2][name]", "Step 3"}};
    EXPECT_EQ(wireFieldsUnder(fields, QStringLiteral("steps")), expected);
}

// Mode "selected" is written only when there is somebody to select. Assignee `all` ignores ids
// left over from an earlier choice, and a department choice without ids falls back to "all"
// instead of sending "selected" with an empty list.
TEST(TicketTemplateWire, TaskAssignmentWritesItsModeAndAssignees) {
    struct Case {
        const char* what;
        TicketTemplateAssignee assignee;
        QStringList targets;
        Pairs expected;
    } const cases[] = {
        {"anybody: mode all and no assignees, even with stale ids",
         TicketTemplateAssignee::all,
         {QStringLiteral("u-1")},
         {{"steps[0][task_assign]", "1"}, {"steps[0][task_assignee_mode]", "all"}}},
        {"members",
         TicketTemplateAssignee::members,
         {QStringLiteral("u-1")},
         {{"steps[0][task_assign]", "1"},
          {"steps[0][task_assignee_mode]", "selected"},
          {"steps[0][task_assignees][0][source]", "user"},
          {"steps[0][task_assignees][0][ref_id]", "u-1"},
          {"steps[0][task_assignees][0][scope]", "company"}}},
        {"departments without ids: mode all",
         TicketTemplateAssignee::department,
         {},
         {{"steps[0][task_assign]", "1"}, {"steps[0][task_assignee_mode]", "all"}}},
    };
    for (const Case& c : cases) {
        SaveTicketTemplateRequest request = namedRequest(QStringLiteral("T"));
        TicketTemplateApprovalStep step = approvalStep(QStringLiteral("s"));
        // The assignee and its ids are set along with this flag; task_assign=1 is the pair that
        // carries it.
        step.taskAssign = true;
        step.taskAssignee = c.assignee;
        step.taskAssigneeTargetIds = c.targets;
        request.steps = {step};
        // The prefix stops in the middle of a word so that it catches task_assign,
        // task_assignee_mode and task_assignees together, and leaves out step_no and name.
        EXPECT_EQ(wireFieldsUnder(request.toFormFields(), QStringLiteral("steps[0][task")),
                  c.expected)
            << c.what;
    }
}

// The pairs between the code and the steps: kind, audience, then assignees. An external template
// goes to "everyone" where an internal one goes to "company".
TEST(TicketTemplateWire, HeadFieldsFollowKindAudienceAndAssigneeMode) {
    struct Case {
        TicketTemplateKind kind;
        bool external;
        // No value and `none` are different: without a value no assignee_mode is written at all,
        // while `none` is written as "none".
        std::optional<TicketTemplateAssigneeMode> mode;
        Pairs expected;
    } const cases[] = {
        {TicketTemplateKind::requestForm,
         false,
         std::nullopt,
         {{"kind", "internal"}, {"audiences[0][audience_type]", "company"}}},
        {TicketTemplateKind::supportTicket,
         true,
         TicketTemplateAssigneeMode::selected,
         {{"kind", "support"},
          {"audiences[0][audience_type]", "everyone"},
          {"assignee_mode", "selected"},
          {"assignees[0][source]", "department"},
          {"assignees[0][ref_id]", "d-1"},
          {"assignees[0][scope]", "company"}}},
        {TicketTemplateKind::supportTicket,
         false,
         TicketTemplateAssigneeMode::none,
         {{"kind", "support"},
          {"audiences[0][audience_type]", "company"},
          {"assignee_mode", "none"}}},
    };
    for (const Case& c : cases) {
        SaveTicketTemplateRequest request = namedRequest(QStringLiteral("T"));
        request.kind = c.kind;
        request.isExternal = c.external;
        request.assigneeMode = c.mode;
        // The actor carries the display name "IT" as well, which must not show up among the
        // expected pairs; only source, ref_id and scope are written.
        if (c.mode == TicketTemplateAssigneeMode::selected) {
            request.assignees = {{TicketTemplateActorSource::department,
                                  QStringLiteral("d-1"),
                                  TicketTemplateActorScope::company,
                                  QStringLiteral("IT"),
                                  {}}};
        }
        TicketTemplateFormFields fields = request.toFormFields();
        // Takes off name and code, which the code test covers, so the rest can be compared as a
        // whole.
        fields.remove(0, 2);
        EXPECT_EQ(fields, c.expected);
    }
}

// Covers the combination of parts that the other tests take one at a time. On a mismatch the
// written form is printed as indented JSON, ready to be compared with the recorded file.
TEST(TicketTemplateWire, RichTemplateMatchesTheRecordedSaveForm) {
    const QJsonArray written = formFieldsJson(richSaveRequest().toFormFields());
    const QJsonValue recorded = templateFixture(QStringLiteral("save_form_rich.json"));
    EXPECT_EQ(QJsonValue(written), recorded)
        << QJsonDocument(written).toJson(QJsonDocument::Indented).toStdString();
}

// One running index spans both lists. Position p-1 and p-2 take 0 and 1, member u-1 takes 2, the
// department without ids takes none, and the kept references go on with 3 and 4.
TEST(TicketTemplateWire, AudienceChangeListsTargetsThenKeptReferences) {
    UpdateTemplateAudiencesRequest request;
    // One entry is written for each id, not for each audience type, so an audience with an empty
    // id list vanishes from the form.
    request.audienceTargets = {
        {TicketTemplateAudience::position, {QStringLiteral("p-1"), QStringLiteral("p-2")}},
        {TicketTemplateAudience::members, {QStringLiteral("u-1")}},
        {TicketTemplateAudience::department, {}},
    };
    // A kept reference without an id still writes its type, unlike a target without ids. Its label
    // "Clients" is for display and is not sent.
    request.keptAudiences = {
        {TicketTemplateAudience::externalClient, std::nullopt, QStringLiteral("Clients")},
        {TicketTemplateAudience::externalClient, QStringLiteral("c-9"), {}}};
    const Pairs expected = {
        {"audiences[0][audience_type]", "position"}, {"audiences[0][audience_id]", "p-1"},
        {"audiences[1][audience_type]", "position"}, {"audiences[1][audience_id]", "p-2"},
        {"audiences[2][audience_type]", "user"},     {"audiences[2][audience_id]", "u-1"},
        {"audiences[3][audience_type]", "external"}, {"audiences[4][audience_type]", "external"},
        {"audiences[4][audience_id]", "c-9"},
    };
    EXPECT_EQ(request.toFormFields(), expected);
}

// An expense step is reduced to number, name, origin and its own fields. The approver and both
// lists of reasons are filled in here precisely to show that they are not written.
TEST(TicketTemplateWire, ExpenseStepsWriteOnlyTheirOriginAndOwnParts) {
    SaveTicketTemplateRequest request = namedRequest(QStringLiteral("T"));
    TicketTemplateApprovalStep expense = approvalStep(QStringLiteral("e"), {QStringLiteral("u-1")});
    expense.expenseOrigin = true;
    expense.approveReasons = {reason(QStringLiteral("ok"))};
    expense.rejectReasons = {reason(QStringLiteral("no"))};
    // The step's fields are numbered on their own, starting again at index 0 and key f_1, and are
    // written under the step's prefix.
    expense.attributeEnabled = true;
    expense.attributes = {templateAttribute(Kind::inputTextField, QStringLiteral("Receipt"))};
    request.steps = {expense};
    const Pairs expected = {{"steps[0][step_no]", "1"},
                            {"steps[0][name]", "Step 1"},
                            {"steps[0][origin]", "expense"},
                            {"steps[0][fields][0][key]", "f_1"},
                            {"steps[0][fields][0][label]", "Receipt"},
                            {"steps[0][fields][0][type]", "text"}};
    EXPECT_EQ(wireFieldsUnder(request.toFormFields(), QStringLiteral("steps")), expected);
    // The full comparison above already rules this key out; naming it makes a failure point
    // straight at max_amount.
    EXPECT_EQ(wireValue(request.toFormFields(), QStringLiteral("steps[0][max_amount]")),
              QStringLiteral("<absent>"));
}

// Works on one step that is changed as the test goes on, so the order of the blocks matters:
// approvers, then reasons, then task assignees.
TEST(TicketTemplateStepValues, ApproversReasonsAndTaskSpecs) {
    TicketTemplateApprovalStep step = approvalStep(QStringLiteral("s"), {QStringLiteral("u-1")});
    // A position placed between two members, to show that member ids are picked by source and keep
    // their order.
    step.actors.append({TicketTemplateActorSource::position,
                        QStringLiteral("p-1"),
                        TicketTemplateActorScope::requesterDepartment,
                        {},
                        {}});
    step.actors.append(TicketTemplateActorSpec::member(QStringLiteral("u-2")));
    EXPECT_EQ(step.memberApproverIds(),
              (QStringList{QStringLiteral("u-1"), QStringLiteral("u-2")}));

    // The old members are dropped, the other actors keep their place at the front, and the new
    // members follow in the given order: u-1, p-1, u-2 becomes p-1, u-9, u-3.
    const TicketTemplateApprovalStep replaced =
        step.withMemberApprovers({QStringLiteral("u-9"), QStringLiteral("u-3")});
    ASSERT_EQ(replaced.actors.size(), 3);
    EXPECT_EQ(replaced.actors.at(0).refId, QStringLiteral("p-1"));
    // The actor that is kept has to keep its scope too, not only its id.
    EXPECT_EQ(replaced.actors.at(0).scope, TicketTemplateActorScope::requesterDepartment);
    EXPECT_EQ(replaced.actors.at(1), TicketTemplateActorSpec::member(QStringLiteral("u-9")));
    EXPECT_EQ(replaced.actors.at(2), TicketTemplateActorSpec::member(QStringLiteral("u-3")));
    EXPECT_EQ(replaced.id, step.id);

    // One blank reason, one padded with spaces, and one purchase request reason without text. Only
    // the padded one counts as filled, and it comes back with its spaces, so trimming is used for
    // the test of blankness and not for the value.
    step.approveReasons = {reason(QStringLiteral(" ")), reason(QStringLiteral(" keep ")),
                           reason(QString(), true)};
    EXPECT_EQ(step.filledApproveReasons(), (QList{reason(QStringLiteral(" keep "))}));
    EXPECT_FALSE(step.hasPurchaseRequestReason()) << "a blank purchase reason does not count";

    struct Case {
        TicketTemplateAssignee assignee;
        // No value means that no specs are expected, even though two ids are set for each case.
        std::optional<TicketTemplateActorSource> source;
    } const cases[] = {
        {TicketTemplateAssignee::all, std::nullopt},
        {TicketTemplateAssignee::members, TicketTemplateActorSource::user},
        {TicketTemplateAssignee::position, TicketTemplateActorSource::position},
        {TicketTemplateAssignee::department, TicketTemplateActorSource::department},
    };
    for (const Case& c : cases) {
        step.taskAssignee = c.assignee;
        // Two ids, so that the checks on the second spec show that each id gets its own and that
        // they stay in order.
        step.taskAssigneeTargetIds = {QStringLiteral("x"), QStringLiteral("y")};
        const QList<TicketTemplateActorSpec> specs = step.taskAssigneeSpecs();
        if (!c.source) {
            EXPECT_TRUE(specs.isEmpty());
            // Skips the checks below, which dereference the optional source and index the second
            // spec.
            continue;
        }
        ASSERT_EQ(specs.size(), 2);
        EXPECT_EQ(specs.at(1).source, *c.source);
        EXPECT_EQ(specs.at(1).refId, QStringLiteral("y"));
        EXPECT_EQ(specs.at(1).scope, TicketTemplateActorScope::company);
    }
}

// Walks lists of expected texts in step with each enum's `values` array. The expected texts and
// the loop bounds are written out by hand, so a new or reordered enum value needs both adjusted.
TEST(TicketTemplateLabels, EveryValueHasAnEnglishAndAMyanmarLabel) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    // True as soon as one character lies in the Myanmar block, U+1000 to U+109F. Digits, spaces or
    // Latin words beside it do not matter.
    const auto myanmarScript = [](const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() >= 0x1000 && c.unicode() <= 0x109F) {
                return true;
            }
        }
        return false;
    };
    // The English text is compared exactly. For Myanmar it is enough that the text is in that
    // script, which catches a label left in English without fixing the translation.
    const auto check = [&](const QString& english, const QString& myanmar, const char* expected) {
        EXPECT_EQ(english, QString::fromUtf8(expected));
        EXPECT_TRUE(myanmarScript(myanmar)) << expected;
    };
    const char* kinds[] = {"Request Form", "Support Ticket"};
    const char* approvers[] = {"Approval Persons", "Acceptable Persons"};
    for (int i = 0; i < 2; ++i) {
        const TicketTemplateKind kind = TicketTemplateKindDisplay::values[i];
        check(TicketTemplateKindDisplay::localizedTitle(kind, en),
              TicketTemplateKindDisplay::localizedTitle(kind, my), kinds[i]);
        check(TicketTemplateKindDisplay::localizedApproverLabel(kind, en),
              TicketTemplateKindDisplay::localizedApproverLabel(kind, my), approvers[i]);
    }
    // Title and target label differ for the last audience only: "External client" against
    // "Clients".
    const char* audiences[] = {"Persons", "Position", "Department", "External client"};
    const char* targets[] = {"Persons", "Position", "Department", "Clients"};
    for (int i = 0; i < 4; ++i) {
        const TicketTemplateAudience audience = TicketTemplateAudienceApi::values[i];
        check(TicketTemplateAudienceDisplay::localizedTitle(audience, en),
              TicketTemplateAudienceDisplay::localizedTitle(audience, my), audiences[i]);
        check(TicketTemplateAudienceDisplay::localizedTargetLabel(audience, en),
              TicketTemplateAudienceDisplay::localizedTargetLabel(audience, my), targets[i]);
    }
    const char* fieldKinds[] = {"Multiple Choice", "Input Text Field", "Check box", "Dropdown"};
    const char* addLabels[] = {"Add Option", "Add Field", "Add Option", "Add Option"};
    // The labels written to the form when the user gave none, which are not the displayed ones:
    // "Checkbox" is sent where "Check box" is shown. The input text field has no default, which
    // fits the fields test, where a text field without a label is not written.
    const char* written[] = {"Multiple Choice", "", "Checkbox", "Dropdown"};
    for (int i = 0; i < 4; ++i) {
        const TicketTemplateAttributeKind kind = TicketTemplateAttributeKindApi::values[i];
        check(TicketTemplateAttributeKindDisplay::localizedTitle(kind, en),
              TicketTemplateAttributeKindDisplay::localizedTitle(kind, my), fieldKinds[i]);
        check(TicketTemplateAttributeKindDisplay::localizedAddLabel(kind, en),
              TicketTemplateAttributeKindDisplay::localizedAddLabel(kind, my), addLabels[i]);
        EXPECT_EQ(TicketTemplateAttributeKindApi::defaultWrittenLabel(kind),
                  QString::fromUtf8(written[i]));
    }
}

TEST(TicketTemplateLabels, ListRowTexts) {
    const AppLocalizationsEn en;
    TicketTemplate row;
    // A row without audiences reads as "All", and one without a creation time as a dash, so the
    // default row never shows an empty cell here.
    EXPECT_EQ(row.localizedAudienceLabel(en), QStringLiteral("All"));
    EXPECT_EQ(row.localizedKindLabel(en), QStringLiteral("Request Form"));
    EXPECT_EQ(row.formattedCreatedAt(), QStringLiteral("—"));

    row.audiences = {TicketTemplateAudience::department, TicketTemplateAudience::externalClient};
    row.kind = TicketTemplateKind::supportTicket;
    // Local time, so the expected text does not depend on the time zone of the machine. 14:07 is
    // shown as 02:07 PM.
    row.createdAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7));
    EXPECT_EQ(row.localizedAudienceLabel(en), QStringLiteral("Department, External client"));
    EXPECT_EQ(row.localizedKindLabel(en), QStringLiteral("Support Ticket"));
    EXPECT_EQ(row.formattedCreatedAt(), QStringLiteral("05 Mar 2026 02:07 PM"));

    // The system flag wins over the kind: the row is still a support ticket, yet its label becomes
    // "Default".
    row.systemTemplate = true;
    EXPECT_EQ(row.localizedKindLabel(en), QStringLiteral("Default"));
}

} // namespace
