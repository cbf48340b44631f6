#pragma once

#include "core/types/result.h"
#include "features/task/domain/entities/task.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

struct TaskDetailStateChanges;

// What a task's detail page is typing and whether one of its actions runs.
struct TaskDetailState {
    QString proofNote;
    QString rejectRemark;
    bool isBusy = false;
    std::optional<QString> error;

    // The texts and isBusy keep their value when not given; error always takes the given
    // one, so a copy without it clears the message.
    TaskDetailState copyWith(const TaskDetailStateChanges& changes) const;
    bool hasProofNote() const { return !proofNote.trimmed().isEmpty(); }

    bool operator==(const TaskDetailState&) const = default;
};

struct TaskDetailStateChanges {
    std::optional<QString> proofNote;
    std::optional<QString> rejectRemark;
    std::optional<bool> isBusy;
    std::optional<QString> error;
};

// What reject hands to its sheet: the sheet shows the error itself, not the page.
struct TaskRejectOutcome {
    std::optional<QString> error;
    bool isRejected = false;

    bool operator==(const TaskRejectOutcome&) const = default;
};

// The actions of one task's detail page. One action at a time; an accepted one is handed
// on through TaskChangeSync before the page is told it finished. An action that ends after
// the page closed hands nothing on.
class TaskDetailNotifier : public Notifier<TaskDetailState> {
public:
    static constexpr char logName[] = "TaskDetailNotifier";

    explicit TaskDetailNotifier(QString taskId) : taskId_(std::move(taskId)) {}

    void setProofNote(const QString& text);
    void setRejectRemark(const QString& text);
    void clearError();
    // Force-completes when `userId` may, else completes (with the trimmed proof note when
    // the user owes proof). None, or the failure message.
    QCoro::Task<std::optional<QString>> complete(Task task, std::optional<QString> userId);
    QCoro::Task<std::optional<QString>> markOngoing();
    QCoro::Task<TaskRejectOutcome> reject();
    // After an edit or a subtask made elsewhere: this task, every list, the summary, the lanes.
    void refreshTaskAndQueues();

protected:
    TaskDetailState build(Ref& ref) override;

private:
    using Request = std::function<QCoro::Task<Result<Task>>()>;
    QCoro::Task<std::optional<QString>> runAction(QString label, Request request, bool keepsError);

    QString taskId_;
};
