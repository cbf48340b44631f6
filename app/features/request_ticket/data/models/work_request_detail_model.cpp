/*
 * Builds the whole detail of one ticket from a single JSON object: the ticket itself, its approval
 * steps, the submitted form with its answers, the attachments, the action panel and the histories.
 * `toEntity` drives the read and hands each part to a helper or to another model. The helpers
 * share the strict readers, so a wrongly typed key deep inside a step or a person fails the whole
 * detail. People are read by one function wherever they appear, in the panel as well as in its
 * steps.
 */
#include "features/request_ticket/data/models/work_request_detail_model.h"

#include "core/types/json_fields.h"
#include "features/request_ticket/data/models/request_ticket_attachment_model.h"
#include "features/request_ticket/data/models/request_ticket_field_model.h"
#include "features/request_ticket/data/models/work_request_model.h"
#include "features/request_ticket/domain/entities/record_history_model.h"
#include "features/request_ticket/domain/entities/work_request_date.h"

#include <QJsonArray>

namespace {

using json_fields::strictText;

// The objects of a list key; a present value that is no list fails the detail.
QList<QJsonObject> detailObjects(const QJsonObject& json, const QString& key) {
    // The outer optional separates a missing key, which gives an empty list, from a wrong type,
    // which throws before the next line.
    const std::optional<QJsonArray> array = json_fields::strictArray(json, key);
    return array ? json_fields::objectElements(*array) : QList<QJsonObject>();
}

// The texts of a list key, other elements dropped.
QStringList detailTexts(const QJsonObject& json, const QString& key) {
    const std::optional<QJsonArray> array = json_fields::strictArray(json, key);
    return array ? json_fields::lenientTextArray(*array) : QStringList();
}

// Keeps a missing number apart from 0. An approval turns the missing case into 0, the panel leaves
// its current step unset, and a candidate step without a number is dropped.
std::optional<int> detailInt(const QJsonObject& json, const QString& key) {
    const std::optional<qint64> number = json_fields::strictTruncatedInt(json, key);
    return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

// A missing flag is false, so a permission such as "can_create_task" has to be granted explicitly
// by the reply.
bool detailFlag(const QJsonObject& json, const QString& key) {
    return json_fields::strictBool(json, key).value_or(false);
}

// Reads one person. Id and name fall back to an empty text, while profile and position stay unset
// when missing, so callers can tell the two cases apart.
WorkRequestCandidate candidateOf(const QJsonObject& json) {
    WorkRequestCandidate candidate;
    candidate.id = strictText(json, QStringLiteral("id"), QString());
    candidate.name = strictText(json, QStringLiteral("name"), QString());
    candidate.profile = strictText(json, QStringLiteral("profile"));
    candidate.position = strictText(json, QStringLiteral("position"));
    for (const QJsonObject& department : detailObjects(json, QStringLiteral("departments"))) {
        const QString name = strictText(department, QStringLiteral("name"), QString());
        // Departments are kept by name alone; one without a name would show up as an empty entry,
        // so it is left out.
        if (!name.isEmpty()) {
            candidate.departments.append(name);
        }
    }
    return candidate;
}

// "purchase_request_options" is read loosely: anything but an object offers none.
QStringList purchaseRequestOptionsOf(const QJsonObject& json) {
    const std::optional<QJsonObject> options =
        json_fields::lenientObject(json, QStringLiteral("purchase_request_options"));
    return options ? json_fields::lenientTextArray(options->value(QStringLiteral("approve")))
                   : QStringList();
}

// Reads one approval step. The details of the decision (approver, verb, option, remark, time) may
// all be missing without failing the step.
WorkRequestApproval approvalOf(const QJsonObject& json) {
    WorkRequestApproval step;
    step.id = strictText(json, QStringLiteral("id"), QString());
    step.stepNo = detailInt(json, QStringLiteral("step_no")).value_or(0);
    step.name = strictText(json, QStringLiteral("name"), QString());
    step.isSkipped = detailFlag(json, QStringLiteral("is_skipped"));
    step.skipReason = strictText(json, QStringLiteral("skip_reason"));
    step.approveOptions = detailTexts(json, QStringLiteral("approve_options"));
    step.rejectOptions = detailTexts(json, QStringLiteral("reject_options"));
    step.purchaseRequestOptions = purchaseRequestOptionsOf(json);
    for (const QJsonObject& field : detailObjects(json, QStringLiteral("fields"))) {
        // These fields have the shape of a template's form fields and share that model. Submitted
        // fields carry a value too and are read in `readSubmitted` instead.
        step.fields.append(RequestTicketFieldModel(field).toEntity());
    }
    step.approverName = strictText(json, QStringLiteral("approver_name"));
    step.approverProfile = strictText(json, QStringLiteral("approver_profile"));
    step.verb = WorkRequestVerbApi::fromApiValue(strictText(json, QStringLiteral("verb")));
    step.optionLabel = strictText(json, QStringLiteral("option_label"));
    step.remark = strictText(json, QStringLiteral("remark"));
    step.actedAt = parseWorkRequestDate(json.value(QStringLiteral("acted_at")));
    return step;
}

// A check box's value "A, , B ,C": the trimmed parts that are not empty.
QStringList splitTicks(const QString& value) {
    QStringList ticks;
    // The parts are views into `value`, so each one kept is copied into a text of its own before
    // the list is returned.
    for (const QStringView part : QStringView(value).split(QLatin1Char(','))) {
        const QStringView trimmed = part.trimmed();
        if (!trimmed.isEmpty()) {
            ticks.append(trimmed.toString());
        }
    }
    return ticks;
}

// Tells which field types need a list of options. A submitted field of these types gets its
// options from the chosen values.
bool offersChoices(RequestTicketFieldType type) {
    return type == RequestTicketFieldType::radio || type == RequestTicketFieldType::select ||
           type == RequestTicketFieldType::checkbox;
}

// The submitted form: each object is numbered by its place among the objects, so a keyless
// one, though skipped, still moves the numbers of the fields after it.
void readSubmitted(const QJsonObject& json, WorkRequestDetail& detail) {
    const QList<QJsonObject> objects = detailObjects(json, QStringLiteral("fields"));
    detail.fields.reserve(objects.size());
    // Starts at -1 because it is raised before the key check. With three objects of which the
    // second has no key, the two fields kept get sort orders 0 and 2.
    int number = -1;
    for (const QJsonObject& object : objects) {
        ++number;
        const QString key = strictText(object, QStringLiteral("key"), QString());
        // The key links a field to its answer, so an object without one cannot be used. Its other
        // keys are not read and cannot throw.
        if (key.isEmpty()) {
            continue;
        }
        RequestTicketField field;
        field.type =
            RequestTicketFieldTypeApi::fromApiValue(strictText(object, QStringLiteral("type")));
        const QString value = strictText(object, QStringLiteral("value"), QString());
        const bool checkbox = field.type == RequestTicketFieldType::checkbox;
        // Only a check box is split at commas: "A, B" gives two choices there, but stays the
        // single choice "A, B" for a radio or select field. An empty value gives no choice at all.
        QStringList chosen = checkbox ? splitTicks(value) : QStringList();
        if (!checkbox && !value.isEmpty()) {
            chosen.append(value);
        }
        field.id = strictText(object, QStringLiteral("id"), QString());
        field.label = strictText(object, QStringLiteral("label"), QString());
        field.key = key;
        field.sortOrder = number;
        // Has to copy `chosen` before the answer below removes duplicates and moves it away. A
        // check box value "A, B, A" gives the options A, B, A and the ticks A, B.
        if (offersChoices(field.type)) {
            field.options = chosen;
        }
        RequestTicketAnswer answer;
        if (checkbox) {
            chosen.removeDuplicates();
            answer.ticked = std::move(chosen);
        } else {
            answer.text = value;
        }
        detail.fields.append(std::move(field));
        detail.answers.insert(key, std::move(answer));
    }
}

// Maps a step number to the people who can be picked for that step, so a lookup by number does not
// depend on the order of the list.
QMap<int, QList<WorkRequestCandidate>> stepCandidatesOf(const QJsonObject& panel) {
    QMap<int, QList<WorkRequestCandidate>> steps;
    for (const QJsonObject& step : detailObjects(panel, QStringLiteral("steps"))) {
        const std::optional<int> stepNo = detailInt(step, QStringLiteral("step_no"));
        if (!stepNo) {
            continue;
        }
        // Inserting replaces an earlier entry, so when two steps share a number the later one's
        // people are kept.
        steps.insert(*stepNo, WorkRequestDetailModel::candidatesFromJson(
                                  step.value(QStringLiteral("candidates"))));
    }
    return steps;
}

// Reads what the viewer can do with the ticket. Only the panel itself is read loosely: once it is
// an object, a wrongly typed key inside it fails the detail like any other.
WorkRequestPanel panelOf(const QJsonObject& json) {
    const std::optional<QJsonObject> found =
        json_fields::lenientObject(json, QStringLiteral("panel"));
    if (!found) {
        return WorkRequestPanel();
    }
    // Refers into `found`, which has to outlive every read below.
    const QJsonObject& panel = *found;
    WorkRequestPanel result;
    result.currentStepNo = detailInt(panel, QStringLiteral("current_step_no"));
    result.isDirect = detailFlag(panel, QStringLiteral("is_direct"));
    result.canChangeStatus = detailFlag(panel, QStringLiteral("can_change_status"));
    result.assignees =
        WorkRequestDetailModel::candidatesFromJson(panel.value(QStringLiteral("assignees")));
    result.candidates =
        WorkRequestDetailModel::candidatesFromJson(panel.value(QStringLiteral("candidates")));
    result.taskAssignees =
        WorkRequestDetailModel::candidatesFromJson(panel.value(QStringLiteral("task_assignees")));
    result.isStranded = detailFlag(panel, QStringLiteral("is_stranded"));
    result.isMyTurn = detailFlag(panel, QStringLiteral("is_my_turn"));
    result.isRequester = detailFlag(panel, QStringLiteral("is_requester"));
    result.canCreateTask = detailFlag(panel, QStringLiteral("can_create_task"));
    result.openTaskCount = detailInt(panel, QStringLiteral("open_task_count")).value_or(0);
    result.stepCandidates = stepCandidatesOf(panel);
    return result;
}

} // namespace

// Static, so that the panel helpers and the lookups can read people without building a detail
// model. The order of the list is kept.
QList<WorkRequestCandidate> WorkRequestDetailModel::candidatesFromJson(const QJsonValue& value) {
    if (json_fields::isMissing(value)) {
        return {};
    }
    // A missing value has already returned, so what gets here is present but no list. The error
    // names "candidates" whichever key the caller took the value from.
    if (!value.isArray()) {
        json_fields::wrongType(QStringLiteral("candidates"), "a list");
    }
    QList<WorkRequestCandidate> candidates;
    const QList<QJsonObject> objects = json_fields::objectElements(value.toArray());
    candidates.reserve(objects.size());
    for (const QJsonObject& object : objects) {
        candidates.append(candidateOf(object));
    }
    return candidates;
}

// Fills the record part by part; a throw from any part leaves no partial detail behind, since the
// record is local.
WorkRequestDetail WorkRequestDetailModel::toEntity() const {
    WorkRequestDetail detail;
    // The ticket's own keys lie at the same level as the detail's, so the ticket model reads the
    // same object.
    detail.request = WorkRequestModel(json_).toEntity();
    detail.description = strictText(json_, QStringLiteral("description"));
    const QList<QJsonObject> steps = detailObjects(json_, QStringLiteral("approvals"));
    detail.approvals.reserve(steps.size());
    for (const QJsonObject& step : steps) {
        detail.approvals.append(approvalOf(step));
    }
    // Fills both the fields and the answers, because each answer is stored under the key of its
    // field.
    readSubmitted(json_, detail);
    // These three lists have readers of their own that read anything but a list as empty.
    detail.attachments =
        requestTicketAttachmentsFromJson(json_.value(QStringLiteral("attachments")));
    detail.panel = panelOf(json_);
    detail.history = RecordHistoryModel::historyFromJson(json_.value(QStringLiteral("history")));
    detail.statusHistory =
        RecordHistoryModel::statusHistoryFromJson(json_.value(QStringLiteral("status_history")));
    return detail;
}
