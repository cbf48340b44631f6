#include "features/ticket_template/data/models/ticket_template_models.h"

#include "core/types/json_fields.h"
#include "features/ticket_template/domain/entities/ticket_template.h"
#include "features/ticket_template/domain/entities/ticket_template_detail.h"
#include "features/ticket_template/domain/entities/ticket_template_step_candidates.h"

#include <QJsonArray>

#include <cmath>

namespace {

using json_fields::isMissing;

[[noreturn]] void ttWrongType(const QString& key, const char* expected) {
    throw JsonShapeError("template key \"" + key.toStdString() + "\" is not " + expected);
}

std::optional<QString> ttText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return std::nullopt;
    }
    if (!value.isString()) {
        ttWrongType(key, "a text");
    }
    return value.toString();
}

QString ttTextOr(const QJsonObject& json, const QString& key) {
    return ttText(json, key).value_or(QString());
}

bool ttBool(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return false;
    }
    if (!value.isBool()) {
        ttWrongType(key, "a boolean");
    }
    return value.toBool();
}

QJsonArray ttList(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return {};
    }
    if (!value.isArray()) {
        ttWrongType(key, "a list");
    }
    return value.toArray();
}

// Lenient: a value that is not a list reads as empty.
QJsonArray ttLenientList(const QJsonObject& json, const QString& key) {
    return json.value(key).toArray();
}

// Lenient: a text as it is, nothing for anything else.
std::optional<QString> ttLenientText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

// Lenient: any value other than null as its text form.
std::optional<QString> ttAnyText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (isMissing(value)) {
        return std::nullopt;
    }
    return json_fields::textOf(value);
}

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

std::optional<TicketTemplateAudienceRef> ttAudience(const QJsonObject& json) {
    const std::optional<QString> type = ttText(json, QStringLiteral("audience_type"));
    const std::optional<QString> targetId = ttText(json, QStringLiteral("audience_id"));
    const std::optional<QString> name = ttText(json, kTtName);
    const std::optional<TicketTemplateAudience> audience =
        type ? TicketTemplateAudienceApi::fromApiValue(*type) : std::nullopt;
    if (!audience) {
        return std::nullopt;
    }
    return TicketTemplateAudienceRef{*audience, targetId, name};
}

std::optional<TicketTemplateActorSpec> ttActor(const QJsonObject& json) {
    const std::optional<QString> sourceText = ttText(json, QStringLiteral("source"));
    const QString refId = ttTextOr(json, QStringLiteral("ref_id"));
    const QString scope = ttTextOr(json, QStringLiteral("scope"));
    const std::optional<QString> name = ttText(json, kTtName);
    const std::optional<QString> profile = ttText(json, QStringLiteral("profile"));
    const std::optional<TicketTemplateActorSource> source =
        sourceText ? TicketTemplateActorApi::sourceFromValue(*sourceText) : std::nullopt;
    if (!source || refId.isEmpty()) {
        return std::nullopt;
    }
    return TicketTemplateActorSpec{*source, refId, TicketTemplateActorApi::scopeFromValue(scope),
                                   name, profile};
}

std::optional<TicketTemplateAttribute> ttAttribute(const QJsonObject& json) {
    const std::optional<QString> type = ttText(json, QStringLiteral("type"));
    const std::optional<QString> id = ttText(json, QStringLiteral("id"));
    const std::optional<QString> key = ttText(json, QStringLiteral("key"));
    const QString label = ttTextOr(json, kTtLabel);
    const std::optional<TicketTemplateAttributeKind> kind =
        type ? TicketTemplateAttributeKindApi::fromApiType(*type) : std::nullopt;
    if (!kind) {
        return std::nullopt;
    }
    TicketTemplateAttribute attribute;
    attribute.id = id ? *id : key.value_or(QString());
    attribute.kind = *kind;
    attribute.label = label;
    if (*kind == TicketTemplateAttributeKind::inputTextField) {
        attribute.placeholder = ttTextOr(json, QStringLiteral("placeholder"));
    } else {
        attribute.entries = ttTextItems(ttList(json, QStringLiteral("options")));
    }
    return attribute;
}

std::optional<TicketTemplateStepReason> ttReason(const QJsonObject& json) {
    const std::optional<QString> label = ttText(json, kTtLabel);
    const bool purchase = ttBool(json, QStringLiteral("is_purchase_request"));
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
        std::optional<T> value = read(item.toObject());
        if (value) {
            values.append(std::move(*value));
        }
    }
    return values;
}

QString ttExpenseLimit(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        return json_fields::textOf(value);
    }
    return QString();
}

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
    step.attributes =
        ttObjects<TicketTemplateAttribute>(ttList(json, QStringLiteral("fields")), ttAttribute);
    step.attributeEnabled = !step.attributes.isEmpty();

    QList<TicketTemplateActorSpec> taskAssignees;
    if (ttLenientText(json, QStringLiteral("task_assignee_mode")) == QStringLiteral("selected")) {
        taskAssignees = ttObjects<TicketTemplateActorSpec>(
            ttList(json, QStringLiteral("task_assignees")), ttActor);
    }
    const std::optional<TicketTemplateActorSource> taskSource =
        taskAssignees.isEmpty()
            ? std::nullopt
            : std::optional<TicketTemplateActorSource>(taskAssignees.first().source);
    step.taskAssignee = TicketTemplateAssigneeSource::assigneeOf(taskSource);
    for (const TicketTemplateActorSpec& spec : taskAssignees) {
        if (spec.source == *taskSource) {
            step.taskAssigneeTargetIds.append(spec.refId);
        }
    }

    step.id = ttTextOr(json, QStringLiteral("id"));
    step.mode = WorkRequestStepModeApi::fromApiValue(ttText(json, QStringLiteral("mode")));
    step.expenseOrigin = ttLenientText(json, QStringLiteral("origin")) == QStringLiteral("expense");
    step.purchaseRequestEnabled =
        ttLenientText(json, QStringLiteral("approver_mode")) == QStringLiteral("expense");
    step.maxAmount = ttExpenseLimit(json.value(QStringLiteral("expense_limit_amount")));
    step.actors =
        ttObjects<TicketTemplateActorSpec>(ttList(json, QStringLiteral("actors")), ttActor);
    step.approveReasons = ttObjects<TicketTemplateStepReason>(
        ttList(json, QStringLiteral("approve_options")), ttReason);
    step.rejectReasons = ttObjects<TicketTemplateStepReason>(
        ttList(json, QStringLiteral("reject_options")), ttReason);
    step.taskAssign = ttTaskAssign(json.value(QStringLiteral("task_assign")));
    return step;
}

TicketTemplateCandidate ttCandidate(const QJsonObject& json) {
    TicketTemplateCandidate candidate;
    candidate.id = ttTextOr(json, QStringLiteral("id"));
    candidate.name = ttTextOr(json, kTtName);
    candidate.profile = ttAnyText(json, QStringLiteral("profile"));
    candidate.position = ttAnyText(json, QStringLiteral("position"));
    for (const QJsonValue& department : ttLenientList(json, QStringLiteral("departments"))) {
        if (!department.isObject()) {
            continue;
        }
        const QString name = ttTextOr(department.toObject(), kTtName);
        if (!name.isEmpty()) {
            candidate.departmentNames.append(name);
        }
    }
    return candidate;
}

QList<TicketTemplateCandidate> ttCandidates(const QJsonArray& items) {
    return ttObjects<TicketTemplateCandidate>(
        items, [](const QJsonObject& json) { return std::optional(ttCandidate(json)); });
}

std::optional<TicketTemplateExpenseTier> ttTier(const QJsonObject& json) {
    const QString roleId = ttTextOr(json, QStringLiteral("role_id"));
    const QString roleName = ttTextOr(json, QStringLiteral("role_name"));
    if (roleId.isEmpty()) {
        return std::nullopt;
    }
    TicketTemplateExpenseTier tier;
    tier.roleName = roleName;
    tier.amount = ttAnyText(json, QStringLiteral("amount")).value_or(QString());
    tier.candidates = ttCandidates(ttLenientList(json, QStringLiteral("candidates")));
    return tier;
}

} // namespace

TicketTemplate TicketTemplateModel::fromJson(const QJsonObject& json) {
    TicketTemplate row;
    row.id = ttTextOr(json, QStringLiteral("id"));
    row.name = ttTextOr(json, kTtName);
    row.kind = TicketTemplateKindDisplay::fromApiValue(ttText(json, QStringLiteral("kind")));
    row.systemTemplate = ttBool(json, QStringLiteral("is_system"));
    for (const QJsonValue& item : ttList(json, QStringLiteral("audience_types"))) {
        if (!item.isString()) {
            continue;
        }
        if (const auto audience = TicketTemplateAudienceApi::fromApiValue(item.toString())) {
            row.audiences.append(*audience);
        }
    }
    if (const std::optional<QString> created = ttText(json, QStringLiteral("created_at"))) {
        row.createdAt = json_fields::parseIsoDateTime(*created);
    }
    return row;
}

TicketTemplateDetail TicketTemplateDetailModel::fromJson(const QJsonObject& json) {
    TicketTemplateDetail detail;
    detail.id = ttTextOr(json, QStringLiteral("id"));
    detail.name = ttTextOr(json, kTtName);
    detail.kind = TicketTemplateKindDisplay::fromApiValue(ttText(json, QStringLiteral("kind")));
    ttBool(json, QStringLiteral("is_system"));
    detail.isExternal = ttBool(json, QStringLiteral("is_external"));
    detail.audiences =
        ttObjects<TicketTemplateAudienceRef>(ttList(json, QStringLiteral("audiences")), ttAudience);
    detail.assignees =
        ttObjects<TicketTemplateActorSpec>(ttList(json, QStringLiteral("assignees")), ttActor);
    const std::optional<QString> mode = ttText(json, QStringLiteral("assignee_mode"));
    const std::optional<TicketTemplateAssigneeMode> readMode =
        mode ? TicketTemplateAssigneeModeApi::fromApiValue(*mode) : std::nullopt;
    detail.assigneeMode =
        readMode.value_or(detail.assignees.isEmpty() ? TicketTemplateAssigneeMode::all
                                                     : TicketTemplateAssigneeMode::selected);
    detail.approveOptionLabels = ttTextItems(ttList(json, QStringLiteral("approve_options")));
    detail.rejectOptionLabels = ttTextItems(ttList(json, QStringLiteral("reject_options")));
    detail.attributes =
        ttObjects<TicketTemplateAttribute>(ttList(json, QStringLiteral("fields")), ttAttribute);
    for (const QJsonValue& item : ttList(json, QStringLiteral("steps"))) {
        if (item.isObject()) {
            detail.steps.append(ttStep(item.toObject()));
        }
    }
    return detail;
}

TicketTemplateStepCandidates TicketTemplateActorPreviewModel::fromJson(const QJsonObject& json) {
    TicketTemplateStepCandidates step;
    const QJsonValue number = json.value(QStringLiteral("step_no"));
    if (!isMissing(number)) {
        if (!number.isDouble()) {
            ttWrongType(QStringLiteral("step_no"), "a number");
        }
        step.stepNo = static_cast<int>(std::trunc(number.toDouble()));
    }
    step.approverMode = TicketTemplateApproverModeApi::fromApiValue(
        ttLenientText(json, QStringLiteral("approver_mode")));
    step.candidates = ttCandidates(ttLenientList(json, QStringLiteral("candidates")));
    step.tiers = ttObjects<TicketTemplateExpenseTier>(
        ttLenientList(json, QStringLiteral("expense_tiers")), ttTier);
    return step;
}
