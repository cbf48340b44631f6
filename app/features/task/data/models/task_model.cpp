/*
 * Turns the server's JSON of a task, and of the task counts, into the entities the rest of the app
 * uses. Text and number keys go through strict readers that throw on a wrong JSON type, so one bad
 * field in a nested subtask fails the read of its parent too. Missing values become a default or
 * stay unset, depending on whether other code tests for presence. Subtasks recurse through the
 * same conversion, while attachments are first read as AttachmentModel and then reduced to what a
 * screen shows.
 */
#include "features/task/data/models/task_model.h"

#include "core/types/json_fields.h"
#include "features/request_ticket/domain/entities/record_history_model.h"
#include "features/request_ticket/domain/entities/work_request_date.h"
#include "utils/format/util_file_size_formatter.h"

#include <QJsonArray>

namespace {

using json_fields::strictText;

// Keys are QStringLiterals: a page reads thousands of them, none of which should allocate.
QString taskText(const QJsonObject& json, const QString& key) {
    // Missing and empty look the same after this, so fields where none has a meaning of its own
    // call strictText directly and stay optional.
    return strictText(json, key).value_or(QString());
}

// Keeps none apart from 0 so that each caller picks its own fallback: the round uses 1, the counts
// use 0, and the step number stays unset.
std::optional<int> taskNumber(const QJsonObject& json, const QString& key) {
    const std::optional<qint64> number = json_fields::strictTruncatedInt(json, key);
    return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

// The other keys are only type-checked.
TaskSourceTicket readSourceTicket(const QJsonObject& json) {
    for (const QString& key :
         {QStringLiteral("tracking_code"), QStringLiteral("title"), QStringLiteral("status")}) {
        // Called only for its throw: a title of 5 fails the reply here, while a missing title
        // passes.
        strictText(json, key);
    }
    return TaskSourceTicket{taskText(json, QStringLiteral("id"))};
}

// The numbers are only type-checked: the record marks presence alone.
TaskGroupProgress readGroupProgress(const QJsonObject& json) {
    for (const QString& key :
         {QStringLiteral("total"), QStringLiteral("completed"), QStringLiteral("verified")}) {
        taskNumber(json, key);
    }
    return TaskGroupProgress{};
}

// A purged file, or one without an address, is still listed with its name and size; it only offers
// nothing to open.
TaskAttachment readAttachment(const AttachmentModel& model) {
    TaskAttachment attachment;
    attachment.id = model.id;
    attachment.fileName = model.fileName.value_or(QString());
    // A negative size gets no label either, and the optional is tested before it is read.
    if (model.size && *model.size > 0) {
        attachment.sizeLabel = UtilFileSizeFormatter::format(*model.size);
    }
    const bool openable = !model.isPurged && !model.fileUrl.isEmpty();
    // The preview needs an image on top of the shared test, so a set previewUrl implies that
    // attachment is set as well.
    if (openable && model.type == AttachmentType::image) {
        attachment.previewUrl = model.fileUrl;
    }
    if (openable) {
        attachment.attachment = model;
    }
    return attachment;
}

// Anything but an array gives an empty list, and elements that are not objects are skipped: an
// object, a null and a 7 give one subtask.
QList<Task> readSubtasks(const QJsonValue& value) {
    QList<Task> subtasks;
    if (!value.isArray()) {
        return subtasks;
    }
    for (const QJsonValue& element : value.toArray()) {
        if (element.isObject()) {
            subtasks.append(TaskModel(element.toObject()).toEntity());
        }
    }
    return subtasks;
}

} // namespace

std::optional<WorkRequestBoardStatus> TaskModel::boardStatusOf(const QJsonValue& value) {
    // The type has to be tested first: toString() turns a non-text into an empty string, which
    // would then read as pending instead of no lane.
    if (!value.isString()) {
        return std::nullopt;
    }
    return WorkRequestBoardStatusApi::fromApiValue(value.toString());
}

Task TaskModel::toEntity() const {
    const QJsonObject& json = json_;
    Task task;
    task.id = taskText(json, QStringLiteral("id"));
    task.trackingCode = taskText(json, QStringLiteral("tracking_code"));
    task.title = taskText(json, QStringLiteral("title"));
    task.description = taskText(json, QStringLiteral("description"));
    // A missing or unknown status reads as open, but a status that is not a text throws before the
    // mapping runs.
    task.status = TaskStatusApi::fromApiValue(strictText(json, QStringLiteral("status")));
    task.boardStatus = boardStatusOf(json.value(QLatin1String("board_status")));
    task.priority = TaskPriorityApi::fromApiValue(strictText(json, QStringLiteral("priority")));
    task.assigneeId = taskText(json, QStringLiteral("assignee_id"));
    task.assigneeName = taskText(json, QStringLiteral("assignee_name"));
    task.assigneeProfile = strictText(json, QStringLiteral("assignee_profile"));
    task.createdBy = taskText(json, QStringLiteral("created_by"));
    task.creatorName = taskText(json, QStringLiteral("creator_name"));
    task.creatorProfile = strictText(json, QStringLiteral("creator_profile"));
    task.dueAt = parseWorkRequestDate(json.value(QLatin1String("due_date")));
    task.round = taskNumber(json, QStringLiteral("round")).value_or(1);
    task.reopenRemark = strictText(json, QStringLiteral("reopen_remark"));
    task.rejectRemark = strictText(json, QStringLiteral("reject_remark"));
    // Only a JSON true counts; 1, the text "true", null and a missing key all give false without a
    // throw.
    task.requiresProof = json.value(QLatin1String("requires_proof")) == QJsonValue(true);
    // Task::canBeSplitBy tests only for presence, so an empty text in place of none would make
    // every task count as a subtask.
    task.parentId = strictText(json, QStringLiteral("parent_id"));
    task.projectName = strictText(json, QStringLiteral("project_name"));
    const QJsonValue groupProgress = json.value(QLatin1String("group_progress"));
    // An empty object still sets the record; null or a missing key leaves it unset.
    if (groupProgress.isObject()) {
        task.groupProgress = readGroupProgress(groupProgress.toObject());
    }
    task.subtasks = readSubtasks(json.value(QLatin1String("subtasks")));
    task.statusHistory =
        RecordHistoryModel::statusHistoryFromJson(json.value(QLatin1String("status_history")));
    task.history = RecordHistoryModel::historyFromJson(json.value(QLatin1String("history")));
    task.workRequestId = strictText(json, QStringLiteral("work_request_id"));
    // No default here: Task::canBeForceCompletedBy refuses any task that has a step number, even
    // 0.
    task.workRequestStepNo = taskNumber(json, QStringLiteral("work_request_step_no"));
    task.source = TaskSourceApi::fromApiValue(strictText(json, QStringLiteral("source")));
    const QJsonValue sourceTicket = json.value(QLatin1String("source_ticket"));
    if (sourceTicket.isObject()) {
        task.sourceTicket = readSourceTicket(sourceTicket.toObject());
    }
    const std::optional<QDateTime> createdAt =
        parseWorkRequestDate(json.value(QLatin1String("created_at")));
    // The entity needs a date, so without a usable one two reads of the same reply give different
    // creation times.
    task.createdAt = createdAt ? *createdAt : QDateTime::currentDateTime();
    task.clientName = strictText(json, QStringLiteral("client_name"));
    task.positionName = strictText(json, QStringLiteral("position_name"));
    task.departmentName = strictText(json, QStringLiteral("department_name"));
    const QList<AttachmentModel> attachments =
        AttachmentModel::listFromJson(json.value(QLatin1String("attachments")));
    task.attachments.reserve(attachments.size());
    for (const AttachmentModel& attachment : attachments) {
        task.attachments.append(readAttachment(attachment));
    }
    return task;
}

// The three counts are taken as sent; remaining is not worked out from total and done, so nothing
// here makes them add up.
TaskSummary TaskSummaryModel::toEntity() const {
    TaskSummary summary;
    summary.total = taskNumber(json_, QStringLiteral("total")).value_or(0);
    summary.done = taskNumber(json_, QStringLiteral("done")).value_or(0);
    summary.remaining = taskNumber(json_, QStringLiteral("remaining")).value_or(0);
    summary.nextDueAt = parseWorkRequestDate(json_.value(QLatin1String("next_due_at")));
    return summary;
}
