/*
 * Checks how template JSON becomes domain objects, feeding stored fixtures and small inline
 * objects through the models' fromJson. One test goes the whole way round, from a detail through
 * the form state and save request to form fields, and compares the result with a stored body. Two
 * reading styles are held apart: some step keys accept several JSON types and fall back to a
 * default, while other keys throw JsonShapeError on a wrong type. The tests share helpers but no
 * changing state, so their order does not matter.
 */
#include "ticket_template_fixture.h"

#include "core/types/json_fields.h"
#include "features/ticket_template/data/models/ticket_template_models.h"
#include "features/ticket_template/domain/entities/ticket_template.h"
#include "features/ticket_template/domain/entities/ticket_template_detail.h"
#include "features/ticket_template/domain/entities/ticket_template_step_candidates.h"
#include "features/ticket_template/presentation/form/ticket_template_form_state.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Text that does not parse becomes an empty object without any error, so the literals passed in
// must be valid JSON. With a typo, a case would test `{}` instead of what it shows.
QJsonObject readObject(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The template sits under "data", as in a server reply, and is unwrapped before the model sees it.
// The detail test and the round trip both start here, so a change to the fixture affects both.
TicketTemplateDetail richDetail() {
    return TicketTemplateDetailModel::fromJson(
        templateFixture(QStringLiteral("template_detail_rich.json"))
            .toObject()
            .value(QStringLiteral("data"))
            .toObject());
}

TEST(TicketTemplateRead, ListRowsReadKindAudiencesAndTimes) {
    const QJsonArray rows =
        templateFixture(QStringLiteral("template_list.json")).toObject().value("data").toArray();
    const TicketTemplate leave = TicketTemplateModel::fromJson(rows.at(0).toObject());
    EXPECT_EQ(leave.id, QStringLiteral("tpl-1"));
    EXPECT_EQ(leave.kind, TicketTemplateKind::requestForm);
    EXPECT_EQ(leave.audiences,
              (QList{TicketTemplateAudience::members, TicketTemplateAudience::externalClient,
                     TicketTemplateAudience::department}));
    ASSERT_TRUE(leave.createdAt.has_value());
    // Compares the moment in UTC, so the result does not depend on the machine's time zone.
    EXPECT_EQ(leave.createdAt->toUTC(),
              QDateTime(QDate(2026, 2, 3), QTime(9, 15), QTimeZone::utc()));

    const TicketTemplate support = TicketTemplateModel::fromJson(rows.at(1).toObject());
    EXPECT_EQ(support.kind, TicketTemplateKind::supportTicket);
    EXPECT_TRUE(support.systemTemplate);
    EXPECT_FALSE(support.createdAt.has_value()) << "an unparsable time gives none";

    // Values the row does not give in a usable form end in defaults: a request form, not a system
    // template, no creation time.
    const TicketTemplate odd = TicketTemplateModel::fromJson(rows.at(3).toObject());
    EXPECT_EQ(odd.kind, TicketTemplateKind::requestForm);
    EXPECT_FALSE(odd.systemTemplate);
    EXPECT_FALSE(odd.createdAt.has_value());
}

TEST(TicketTemplateRead, DetailReadsEveryPartAndSkipsWhatItCannotUse) {
    const TicketTemplateDetail detail = richDetail();
    EXPECT_EQ(detail.id, QStringLiteral("tpl-42"));
    EXPECT_TRUE(detail.isExternal);
    // Sizes are asserted fatally before indexing, because at() must not be called with an index
    // past the end of the list.
    ASSERT_EQ(detail.audiences.size(), 2);
    EXPECT_EQ(detail.audiences.at(0),
              (TicketTemplateAudienceRef{TicketTemplateAudience::members, QStringLiteral("u-1"),
                                         QStringLiteral("Aye Aye")}));
    EXPECT_EQ(detail.audiences.at(1).audience, TicketTemplateAudience::externalClient);
    EXPECT_EQ(detail.assigneeMode, TicketTemplateAssigneeMode::all);
    EXPECT_EQ(detail.rejectOptionLabels, QStringList{QStringLiteral("Too expensive")});

    ASSERT_EQ(detail.attributes.size(), 4);
    EXPECT_EQ(detail.attributes.at(0).placeholder, QStringLiteral("e.g. X1 Carbon"));
    EXPECT_EQ(detail.attributes.at(1).id, QStringLiteral("f_2")) << "the id falls back to key";
    // Entries are kept as written, with blank, empty and space-padded ones included. Any tidying
    // has to happen after the read.
    EXPECT_EQ(detail.attributes.at(1).entries, (QStringList{" ", "Red ", "", "Blue"}));
    EXPECT_EQ(detail.attributes.at(3).kind, TicketTemplateAttributeKind::multipleChoice);
    // Qt treats null and empty strings as equal, so this accepts either.
    EXPECT_EQ(detail.attributes.at(3).label, QString());

    ASSERT_EQ(detail.steps.size(), 3);
    const TicketTemplateApprovalStep& first = detail.steps.at(0);
    EXPECT_TRUE(first.purchaseRequestEnabled);
    // The limit is held as text, not as a number, so digits and separators survive unchanged.
    EXPECT_EQ(first.maxAmount, QStringLiteral("500000"));
    ASSERT_EQ(first.actors.size(), 2);
    EXPECT_EQ(first.actors.at(1).profile, QStringLiteral("k.png"));
    // Reasons keep their surrounding spaces too. The flag in each pair tells whether choosing the
    // reason asks for a purchase request.
    EXPECT_EQ(first.approveReasons, (QList<TicketTemplateStepReason>{{" Within budget ", false},
                                                                     {"Needs purchase", true}}));
    EXPECT_TRUE(first.attributeEnabled);
    EXPECT_FALSE(first.taskAssign);

    const TicketTemplateApprovalStep& expense = detail.steps.at(1);
    EXPECT_TRUE(expense.expenseOrigin);
    EXPECT_EQ(expense.mode, WorkRequestStepMode::assign);
    EXPECT_TRUE(expense.taskAssign);
    EXPECT_EQ(expense.taskAssignee, TicketTemplateAssignee::all);

    const TicketTemplateApprovalStep& third = detail.steps.at(2);
    EXPECT_FALSE(third.attributeEnabled);
    EXPECT_EQ(third.taskAssignee, TicketTemplateAssignee::position);
    // The kind of assignee comes from the first entry, and ids from other sources are dropped,
    // since one step holds a single kind.
    EXPECT_EQ(third.taskAssigneeTargetIds, (QStringList{"p-5", "p-6"}))
        << "mixed sources keep the first one's ids only";
}

TEST(TicketTemplateRead, ASavedTemplateReopensAsItWasWritten) {
    const TicketTemplateFormFields fields =
        TicketTemplateFormState::fromDetail(richDetail()).toRequest().toFormFields();
    // Compares the whole JSON value, so a missing, extra or changed key fails. The order of object
    // keys does not count, but the order inside arrays does.
    EXPECT_EQ(QJsonValue(formFieldsJson(fields)),
              templateFixture(QStringLiteral("save_form_rich.json")));
}

TEST(TicketTemplateRead, AssigneeModeAndSourceRules) {
    // Without an "assignee_mode" the mode follows the list: two users give `selected`, an empty
    // list gives `all`. An unknown mode such as "odd" with one position also reads as `selected`.
    struct Case {
        const char* json;
        TicketTemplateAssigneeMode mode;
        // For mode `none` the assignee still reads as `all`, so code has to look at the mode first
        // to tell nobody from everybody.
        TicketTemplateAssignee assignee;
        // Ids follow the source of the first entry: user A, department D, user B gives A and B.
        // With an explicit mode of `all` the listed ids are ignored and this is empty.
        QStringList ids;
    } const cases[] = {
        {R"({"assignees":[{"source":"user","ref_id":"a"},{"source":"user","ref_id":"b"}]})",
         TicketTemplateAssigneeMode::selected,
         TicketTemplateAssignee::members,
         {"a", "b"}},
        {R"({"assignees":[]})", TicketTemplateAssigneeMode::all, TicketTemplateAssignee::all, {}},
        {R"({"assignee_mode":"odd","assignees":[{"source":"position","ref_id":"p"}]})",
         TicketTemplateAssigneeMode::selected,
         TicketTemplateAssignee::position,
         {"p"}},
        {R"({"assignee_mode":"selected","assignees":[{"source":"user","ref_id":"A"},
            {"source":"department","ref_id":"D"},{"source":"user","ref_id":"B"}]})",
         TicketTemplateAssigneeMode::selected,
         TicketTemplateAssignee::members,
         {"A", "B"}},
        {R"({"assignee_mode":"all","assignees":[{"source":"user","ref_id":"a"}]})",
         TicketTemplateAssigneeMode::all,
         TicketTemplateAssignee::all,
         {}},
        {R"({"assignee_mode":"none"})",
         TicketTemplateAssigneeMode::none,
         TicketTemplateAssignee::all,
         {}},
    };
    for (const Case& c : cases) {
        const TicketTemplateDetail detail = TicketTemplateDetailModel::fromJson(readObject(c.json));
        EXPECT_EQ(detail.assigneeMode, c.mode) << c.json;
        EXPECT_EQ(detail.assignee(), c.assignee) << c.json;
        EXPECT_EQ(detail.assigneeTargetIds(), c.ids) << c.json;
    }
}

TEST(TicketTemplateRead, StepKeysReadLeniently) {
    struct Case {
        const char* step;
        // True for the boolean, for the text "true" and for the number 1. The text "yes", the
        // number 0 and an object read as false instead of failing.
        bool taskAssign;
        // Text is taken as it stands, so "12,000" keeps its comma; a number is turned into text,
        // so 1500.5 becomes "1500.5". An array or a missing key gives an empty string.
        QString maxAmount;
        // Set by the exact text "expense". A number in its place, like the 7 in the last case,
        // reads as false.
        bool expenseOrigin;
    } const cases[] = {
        {R"({"task_assign":"true"})", true, "", false},
        {R"({"task_assign":1,"expense_limit_amount":"12,000"})", true, "12,000", false},
        {R"({"task_assign":true,"expense_limit_amount":1500.5})", true, "1500.5", false},
        {R"({"task_assign":"yes","expense_limit_amount":[1]})", false, "", false},
        {R"({"task_assign":0,"origin":"expense"})", false, "", true},
        {R"({"task_assign":{},"origin":7,"approver_mode":3,"task_assignee_mode":5})", false, "",
         false},
    };
    for (const Case& c : cases) {
        // Wraps the single step in a minimal template, for example
        // `{"steps":[{"task_assign":"true"}]}`.
        const QByteArray json = QByteArray(R"({"steps":[)") + c.step + "]}";
        const TicketTemplateDetail detail =
            TicketTemplateDetailModel::fromJson(QJsonDocument::fromJson(json).object());
        // Also catches a malformed literal, which would parse to an empty object and leave no
        // steps to index.
        ASSERT_EQ(detail.steps.size(), 1) << c.step;
        EXPECT_EQ(detail.steps.at(0).taskAssign, c.taskAssign) << c.step;
        EXPECT_EQ(detail.steps.at(0).maxAmount, c.maxAmount) << c.step;
        EXPECT_EQ(detail.steps.at(0).expenseOrigin, c.expenseOrigin) << c.step;
    }
}

TEST(TicketTemplateRead, StrictKeysOfAnotherTypeFailTheWholeRead) {
    // Each literal has one wrong type, so the throw can be traced to that key. A mistake deep
    // inside a step or an actor fails the whole template, not just its own entry. Note that "true"
    // as text is refused for "is_external" although "task_assign" accepts it.
    const char* failing[] = {
        R"({"is_external":"true"})",
        R"({"name":7})",
        R"({"audiences":"user"})",
        R"({"fields":[{"type":"text","label":12}]})",
        R"({"audiences":[{"audience_type":"user","name":3}]})",
        R"({"steps":[{"actors":[{"source":"user","ref_id":5}]}]})",
        R"({"steps":[{"approve_options":[{"label":"ok","is_purchase_request":"1"}]}]})",
        R"({"steps":[{"id":9}]})",
        R"({"steps":{"0":{}}})",
        R"({"is_system":1})",
    };
    for (const char* json : failing) {
        EXPECT_THROW(TicketTemplateDetailModel::fromJson(readObject(json)), JsonShapeError) << json;
    }
    EXPECT_THROW(TicketTemplateModel::fromJson(readObject(R"({"audience_types":"user"})")),
                 JsonShapeError);
    // A number is the wrong type and throws, unlike text that cannot be parsed as a time, which
    // reads as no creation time.
    EXPECT_THROW(TicketTemplateModel::fromJson(readObject(R"({"created_at":20260101})")),
                 JsonShapeError);

    // Null counts as absent, even for strict keys. Array elements that are not objects are passed
    // over in "audiences", and an approval reason may come without a label.
    const char* passing[] = {
        R"({"audiences":[4,"user",{"audience_type":"user"}]})",
        R"({"name":null,"is_external":null,"steps":null})",
        R"({"fields":[{"type":"text","label":"ok","placeholder":null}]})",
        R"({"steps":[{"approve_options":[{"is_purchase_request":true}]}]})",
    };
    for (const char* json : passing) {
        EXPECT_NO_THROW(TicketTemplateDetailModel::fromJson(readObject(json))) << json;
    }
    // Not throwing does not show what became of the odd entries. Of the three, the number 4 and
    // the bare text "user" are dropped and the one object remains.
    const TicketTemplateDetail skipped = TicketTemplateDetailModel::fromJson(
        readObject(R"({"audiences":[4,"user",{"audience_type":"user"}]})"));
    EXPECT_EQ(skipped.audiences.size(), 1);
}

TEST(TicketTemplateRead, ActorPreviewKeepsStepsTiersAndCandidates) {
    const QJsonArray steps =
        templateFixture(QStringLiteral("actor_preview.json")).toObject().value("data").toArray();
    const TicketTemplateStepCandidates first =
        TicketTemplateActorPreviewModel::fromJson(steps.at(0).toObject());
    EXPECT_EQ(first.stepNo, 1) << "the number is truncated";
    EXPECT_EQ(first.approverMode, TicketTemplateApproverMode::manual);
    ASSERT_EQ(first.candidates.size(), 1);
    EXPECT_EQ(first.candidates.at(0).profile, QStringLiteral("12"));
    EXPECT_EQ(first.candidates.at(0).position, QStringLiteral("Lead"));
    EXPECT_EQ(first.candidates.at(0).departmentNames, QStringList{QStringLiteral("IT")});
    // A manual step carries its people directly, while the expense step below has none of its own
    // and lists them under its tiers.
    EXPECT_TRUE(first.tiers.isEmpty());

    const TicketTemplateStepCandidates second =
        TicketTemplateActorPreviewModel::fromJson(steps.at(1).toObject());
    EXPECT_EQ(second.approverMode, TicketTemplateApproverMode::expense);
    EXPECT_TRUE(second.candidates.isEmpty());
    ASSERT_EQ(second.tiers.size(), 2);
    EXPECT_EQ(second.tiers.at(0).roleName, QStringLiteral("Manager"));
    EXPECT_EQ(second.tiers.at(0).amount, QStringLiteral("100000"));
    ASSERT_EQ(second.tiers.at(0).candidates.size(), 1);
    // A profile that was not given stays unset instead of becoming an empty string, so callers
    // have to test for it.
    EXPECT_FALSE(second.tiers.at(0).candidates.at(0).profile.has_value());
    EXPECT_TRUE(second.tiers.at(0).candidates.at(0).departmentNames.isEmpty());
    // Like a step's limit, a tier's amount stays text, here with its separators.
    EXPECT_EQ(second.tiers.at(1).amount, QStringLiteral("1,000,000"));

    // Leniency covers the fraction but not the type: a step number written as text throws. The two
    // checks below show the same strictness inside tiers and inside a candidate's departments.
    EXPECT_THROW(TicketTemplateActorPreviewModel::fromJson(readObject(R"({"step_no":"1"})")),
                 JsonShapeError);
    EXPECT_THROW(TicketTemplateActorPreviewModel::fromJson(
                     readObject(R"({"expense_tiers":[{"role_id":3}]})")),
                 JsonShapeError);
    EXPECT_THROW(TicketTemplateActorPreviewModel::fromJson(
                     readObject(R"({"candidates":[{"departments":[{"name":1}]}]})")),
                 JsonShapeError);
}

TEST(TicketTemplateRead, AudienceAndKindTexts) {
    // Matching is exact and case-sensitive, so "User" gives none. Two texts, "external" and
    // "everyone", lead to the same audience, which means the original text cannot be recovered
    // from the value.
    struct Case {
        QString text;
        std::optional<TicketTemplateAudience> audience;
    } const cases[] = {
        {"user", TicketTemplateAudience::members},
        {"position", TicketTemplateAudience::position},
        {"department", TicketTemplateAudience::department},
        {"external", TicketTemplateAudience::externalClient},
        {"everyone", TicketTemplateAudience::externalClient},
        {"company", std::nullopt},
        {"User", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TicketTemplateAudienceApi::fromApiValue(c.text), c.audience)
            << c.text.toStdString();
    }
    EXPECT_EQ(TicketTemplateKindDisplay::fromApiValue(QStringLiteral("support")),
              TicketTemplateKind::supportTicket);
    // Unlike an audience, a kind has a fallback: a missing, wrongly cased or empty text reads as a
    // request form, so callers get a kind in each of these cases.
    for (const std::optional<QString>& other :
         {std::optional<QString>(), std::optional<QString>("Support"),
          std::optional<QString>("")}) {
        EXPECT_EQ(TicketTemplateKindDisplay::fromApiValue(other), TicketTemplateKind::requestForm);
    }
}

} // namespace
