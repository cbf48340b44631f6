/*
 * Builds the ticket template entities from the API's JSON: the list row, the full detail with its
 * approval steps, and the actor preview. Each public fromJson reads its plain fields itself and
 * sends nested lists through ttObjects, which applies a small reader to each object and drops the
 * ones that yield nothing. Entries with an unknown type or source are thus skipped, while a
 * JsonShapeError passes up and ends the whole read. The readers share no changing state, but
 * within a reader some fields are derived from others read before them.
 */
#include "features/ticket_template/data/models/ticket_template_models.h"

#include "core/types/json_fields.h"
#include "features/ticket_template/domain/entities/ticket_template.h"
#include "features/ticket_template/domain/entities/ticket_template_detail.h"
#include "features/ticket_template/domain/entities/ticket_template_step_candidates.h"

#include <QJsonArray>

#include <cmath>

namespace {

using json_fields::isMissing;

// Being noreturn, it lets a caller carry on after the check without a return of its own. For
// "step_no" the text is: template key "step_no" is not a number.
[[noreturn]] void ttWrongType(const QString& key, const char* expected) {
    throw JsonShapeError("template key \"" + key.toStdString() + "\" is not " + expected);
}

// Keeps order, duplicates and empty texts, and skips items that are not strings: ["a", 3, ""]
// gives "a" and "".
QStringList ttTextItems(const QJsonArray& items) {
    QStringList texts;
    for (const QJsonValue& item : items) {
        if (item.isString()) {
            texts.append(item.toString());
        }
    }
    return texts;
}

const QString kTtLabel = QStringLiteral("label");
const QString kTtName = QStringLiteral("name");

// The three fields are read before the entry can be dropped, so a value the strict reader rejects
// still counts in an entry of unknown type.
std::optional<TicketTemplateAudienceRef> ttAudience(const QJsonObject& json) {
    const std::optional<QString> type =
        json_fields::strictText(json, QStringLiteral("audience_type"));
    const std::optional<QString> targetId =
        json_fields::strictText(json, QStringLiteral("audience_id"));
    const std::optional<QString> name = json_fields::strictText(json, kTtName);
    const std::optional<TicketTemplateAudience> audience =
        type ? TicketTemplateAudienceApi::fromApiValue(*type) : std::nullopt;
    // Only the type is required; target id and name stay optional in the result.
    if (!audience) {
        return std::nullopt;
    }
    return TicketTemplateAudienceRef{*audience, targetId, name};
}

// An actor needs a known source and a non-empty ref_id, or it is left out. As in ttAudience, all
// fields are read before that is decided.
std::optional<TicketTemplateActorSpec> ttActor(const QJsonObject& json) {
    const std::optional<QString> sourceText =
        json_fields::strictText(json, QStringLiteral("source"));
    const QString refId = json_fields::strictText(json, QStringLiteral("ref_id"), {});
    const QString scope = json_fields::strictText(json, QStringLiteral("scope"), {});
    const std::optional<QString> name = json_fields::strictText(json, kTtName);
    const std::optional<QString> profile = json_fields::strictText(json, QStringLiteral("profile"));
    const std::optional<TicketTemplateActorSource> source =
        sourceText ? ticket_template_actor_api::sourceFromValue(*sourceText) : std::nullopt;
    if (!source || refId.isEmpty()) {
        return std::nullopt;
    }
    // The scope can't drop an actor: its text, empty or not, goes to scopeFromValue as it is.
    return TicketTemplateActorSpec{*source, refId, ticket_template_actor_api::scopeFromValue(scope),
                                   name, profile};
}

// Reads one form field; a missing or unknown type drops it, since the kind decides which further
// keys are read.
std::optional<TicketTemplateAttribute> ttAttribute(const QJsonObject& json) {
    const std::optional<QString> type = json_fields::strictText(json, QStringLiteral("type"));
    const std::optional<QString> id = json_fields::strictText(json, QStringLiteral("id"));
    const std::optional<QString> key = json_fields::strictText(json, QStringLiteral("key"));
    const QString label = json_fields::strictText(json, kTtLabel, {});
    const std::optional<TicketTemplateAttributeKind> kind =
        type ? TicketTemplateAttributeKindApi::fromApiType(*type) : std::nullopt;
    if (!kind) {
        return std::nullopt;
    }
    TicketTemplateAttribute attribute;
    // Falls back from id to key, then to an empty id: {"key": "cost"} without an id gets the id
    // "cost".
    attribute.id = id ? *id : key.value_or(QString());
    attribute.kind = *kind;
    attribute.label = label;
    // A text field reads its placeholder and ignores "options"; the other kinds do the reverse, so
    // one of the two members keeps its default.
    if (*kind == TicketTemplateAttributeKind::inputTextField) {
        attribute.placeholder = json_fields::strictText(json, QStringLiteral("placeholder"), {});
    } else {
        attribute.entries = ttTextItems(
            json_fields::strictArray(json, QStringLiteral("options")).value_or(QJsonArray()));
    }
    return attribute;
}

std::optional<TicketTemplateStepReason> ttReason(const QJsonObject& json) {
    const std::optional<QString> label = json_fields::strictText(json, kTtLabel);
    const bool purchase =
        json_fields::strictBool(json, QStringLiteral("is_purchase_request")).value_or(false);
    // A reason without a label is dropped even when its purchase flag is set; a reason without the
    // flag counts as no purchase request.
    if (!label) {
        return std::nullopt;
    }
    return TicketTemplateStepReason{*label, purchase};
}

// Reads the object items of a list with `read`, skipping other items and empty results.
template <class T, class Read> QList<T> ttObjects(const QJsonArray& items, Read read) {
    QList<T> values;
    for (const QJsonValue& item : items) {
        if (!item.isObject()) {
            continue;
        }
        // An empty result skips just this item, whereas an exception from `read` leaves the loop
        // and loses the items already gathered.
        std::optional<T> value = read(item.toObject());
        if (value) {
            values.append(std::move(*value));
        }
    }
    return values;
}

// Accepts the flag as a boolean, number or text. Texts must match exactly, so "1" and "true" are
// on but "TRUE" and "2" are off, while the number 2 is on. Null, a missing key, a list or an
// object is off.
bool ttTaskAssign(const QJsonValue& value) {
    if (value.isBool()) {
        return value.toBool();
    }
    if (value.isDouble()) {
        return value.toDouble() != 0;
    }
    if (value.isString()) {
        return value.toString() == QStringLiteral("1") ||
               value.toString() == QStringLiteral("true");
    }
    return false;
}

TicketTemplateApprovalStep ttStep(const QJsonObject& json) {
    TicketTemplateApprovalStep step;
    step.attributes = ttObjects<TicketTemplateAttribute>(
        json_fields::strictArray(json, QStringLiteral("fields")).value_or(QJsonArray()),
        ttAttribute);
    // Follows the fields that were kept, not those sent: a step whose fields all have unknown
    // types ends up disabled.
    step.attributeEnabled = !step.attributes.isEmpty();

    QList<TicketTemplateActorSpec> taskAssignees;
    // The assignee list is looked at only in "selected" mode; in other modes it stays empty and
    // assigneeOf gets no source, whatever the reply lists.
    if (json_fields::lenientText(json, QStringLiteral("task_assignee_mode")) ==
        QStringLiteral("selected")) {
        taskAssignees = ttObjects<TicketTemplateActorSpec>(
            json_fields::strictArray(json, QStringLiteral("task_assignees")).value_or(QJsonArray()),
            ttActor);
    }
    // A step holds one assignee source, so the first assignee kept sets it. The cast is needed
    // because nullopt and the bare enum have no common type for the conditional.
    const std::optional<TicketTemplateActorSource> taskSource =
        taskAssignees.isEmpty()
            ? std::nullopt
            : std::optional<TicketTemplateActorSource>(taskAssignees.first().source);
    step.taskAssignee = ticket_template_assignee_source::assigneeOf(taskSource);
    for (const TicketTemplateActorSpec& spec : taskAssignees) {
        // Assignees from another source are left out: if ids 7, 8 and 9 have the sources of a
        // user, a role and a user, the targets are 7 and 9. The source is set here, as the loop
        // runs only for a non-empty list.
        if (spec.source == *taskSource) {
            step.taskAssigneeTargetIds.append(spec.refId);
        }
    }

    step.id = json_fields::strictText(json, QStringLiteral("id"), {});
    step.mode = work_request_step_mode_api::fromApiValue(
        json_fields::strictText(json, QStringLiteral("mode")));
    // This flag and the next compare with the same word but read different keys, "origin" and
    // "approver_mode", so one can be set without the other.
    step.expenseOrigin =
        json_fields::lenientText(json, QStringLiteral("origin")) == QStringLiteral("expense");
    step.purchaseRequestEnabled = json_fields::lenientText(json, QStringLiteral("approver_mode")) ==
                                  QStringLiteral("expense");
    step.maxAmount = json_fields::lenientTextOrNumber(
        json.value(QStringLiteral("expense_limit_amount")), json_fields::NumberText::shortest);
    step.actors = ttObjects<TicketTemplateActorSpec>(
        json_fields::strictArray(json, QStringLiteral("actors")).value_or(QJsonArray()), ttActor);
    // Options of a step are objects with a label and a purchase flag; those of the template itself
    // are plain texts, read by ttTextItems.
    step.approveReasons = ttObjects<TicketTemplateStepReason>(
        json_fields::strictArray(json, QStringLiteral("approve_options")).value_or(QJsonArray()),
        ttReason);
    step.rejectReasons = ttObjects<TicketTemplateStepReason>(
        json_fields::strictArray(json, QStringLiteral("reject_options")).value_or(QJsonArray()),
        ttReason);
    step.taskAssign = ttTaskAssign(json.value(QStringLiteral("task_assign")));
    return step;
}

// Always yields a candidate, even one with an empty id or name, so the caller's list is as long as
// the objects in the reply.
TicketTemplateCandidate ttCandidate(const QJsonObject& json) {
    TicketTemplateCandidate candidate;
    candidate.id = json_fields::strictText(json, QStringLiteral("id"), {});
    candidate.name = json_fields::strictText(json, kTtName, {});
    candidate.profile = json_fields::looseText(json, QStringLiteral("profile"));
    candidate.position = json_fields::looseText(json, QStringLiteral("position"));
    for (const QJsonValue& department :
         json_fields::lenientArray(json, QStringLiteral("departments"))) {
        if (!department.isObject()) {
            continue;
        }
        const QString name = json_fields::strictText(department.toObject(), kTtName, {});
        // Departments without a name are skipped, so departmentNames holds no empty entries and
        // may be shorter than the list sent.
        if (!name.isEmpty()) {
            candidate.departmentNames.append(name);
        }
    }
    return candidate;
}

// ttObjects expects an optional from its reader, so the candidate is wrapped in one that is never
// empty.
QList<TicketTemplateCandidate> ttCandidates(const QJsonArray& items) {
    return ttObjects<TicketTemplateCandidate>(
        items, [](const QJsonObject& json) { return std::optional(ttCandidate(json)); });
}

std::optional<TicketTemplateExpenseTier> ttTier(const QJsonObject& json) {
    const QString roleId = json_fields::strictText(json, QStringLiteral("role_id"), {});
    const QString roleName = json_fields::strictText(json, QStringLiteral("role_name"), {});
    // The role id only decides whether the tier is kept; it is not stored, and the tier carries
    // the role's name instead.
    if (roleId.isEmpty()) {
        return std::nullopt;
    }
    TicketTemplateExpenseTier tier;
    tier.roleName = roleName;
    // The amount stays text and is not parsed; without one it is an empty string.
    tier.amount = json_fields::looseText(json, QStringLiteral("amount")).value_or(QString());
    tier.candidates = ttCandidates(json_fields::lenientArray(json, QStringLiteral("candidates")));
    return tier;
}

} // namespace

// Reads the short row form, where "audience_types" is a list of plain words; the detail form has
// "audiences" as objects with targets.
TicketTemplate TicketTemplateModel::fromJson(const QJsonObject& json) {
    TicketTemplate row;
    row.id = json_fields::strictText(json, QStringLiteral("id"), {});
    row.name = json_fields::strictText(json, kTtName, {});
    row.kind = TicketTemplateKindDisplay::fromApiValue(
        json_fields::strictText(json, QStringLiteral("kind")));
    row.systemTemplate = json_fields::strictBool(json, QStringLiteral("is_system")).value_or(false);
    for (const QJsonValue& item :
         json_fields::strictArray(json, QStringLiteral("audience_types")).value_or(QJsonArray())) {
        if (!item.isString()) {
            continue;
        }
        // Unknown words are passed over and a repeated one is added again, so the list is not a
        // set.
        if (const auto audience = TicketTemplateAudienceApi::fromApiValue(item.toString())) {
            row.audiences.append(*audience);
        }
    }
    // createdAt keeps its default when the reply has no date.
    if (const std::optional<QString> created =
            json_fields::strictText(json, QStringLiteral("created_at"))) {
        row.createdAt = json_fields::parseIsoDateTime(*created);
    }
    return row;
}

// Starts from an empty detail and fills it key by key; the assignees must be read before the
// assignee mode, which can depend on them.
TicketTemplateDetail TicketTemplateDetailModel::fromJson(const QJsonObject& json) {
    TicketTemplateDetail detail;
    detail.id = json_fields::strictText(json, QStringLiteral("id"), {});
    detail.name = json_fields::strictText(json, kTtName, {});
    detail.kind = TicketTemplateKindDisplay::fromApiValue(
        json_fields::strictText(json, QStringLiteral("kind")));
    json_fields::strictBool(json, QStringLiteral("is_system")).value_or(false);
    detail.isExternal =
        json_fields::strictBool(json, QStringLiteral("is_external")).value_or(false);
    detail.audiences = ttObjects<TicketTemplateAudienceRef>(
        json_fields::strictArray(json, QStringLiteral("audiences")).value_or(QJsonArray()),
        ttAudience);
    detail.assignees = ttObjects<TicketTemplateActorSpec>(
        json_fields::strictArray(json, QStringLiteral("assignees")).value_or(QJsonArray()),
        ttActor);
    const std::optional<QString> mode =
        json_fields::strictText(json, QStringLiteral("assignee_mode"));
    const std::optional<TicketTemplateAssigneeMode> readMode =
        mode ? ticket_template_assignee_mode_api::fromApiValue(*mode) : std::nullopt;
    // A missing or unknown mode is inferred from the assignees kept: two valid ones give selected,
    // none gives all. A list whose entries ttActor all dropped counts as none.
    detail.assigneeMode =
        readMode.value_or(detail.assignees.isEmpty() ? TicketTemplateAssigneeMode::all
                                                     : TicketTemplateAssigneeMode::selected);
    detail.approveOptionLabels = ttTextItems(
        json_fields::strictArray(json, QStringLiteral("approve_options")).value_or(QJsonArray()));
    detail.rejectOptionLabels = ttTextItems(
        json_fields::strictArray(json, QStringLiteral("reject_options")).value_or(QJsonArray()));
    detail.attributes = ttObjects<TicketTemplateAttribute>(
        json_fields::strictArray(json, QStringLiteral("fields")).value_or(QJsonArray()),
        ttAttribute);
    for (const QJsonValue& item :
         json_fields::strictArray(json, QStringLiteral("steps")).value_or(QJsonArray())) {
        if (item.isObject()) {
            // ttStep has no empty result, so each object in the list becomes a step, in the order
            // sent.
            detail.steps.append(ttStep(item.toObject()));
        }
    }
    return detail;
}

TicketTemplateStepCandidates TicketTemplateActorPreviewModel::fromJson(const QJsonObject& json) {
    TicketTemplateStepCandidates step;
    const QJsonValue number = json.value(QStringLiteral("step_no"));
    // A missing step number leaves the default in place, but one of another type, such as the text
    // "2", fails the read.
    if (!isMissing(number)) {
        if (!number.isDouble()) {
            ttWrongType(QStringLiteral("step_no"), "a number");
        }
        // The fraction is cut off, not rounded: 2.9 becomes 2.
        step.stepNo = static_cast<int>(std::trunc(number.toDouble()));
    }
    step.approverMode = ticket_template_approver_mode_api::fromApiValue(
        json_fields::lenientText(json, QStringLiteral("approver_mode")));
    step.candidates = ttCandidates(json_fields::lenientArray(json, QStringLiteral("candidates")));
    // Both lists are read whatever the approver mode is, so a step may carry candidates, tiers,
    // both or neither.
    step.tiers = ttObjects<TicketTemplateExpenseTier>(
        json_fields::lenientArray(json, QStringLiteral("expense_tiers")), ttTier);
    return step;
}
