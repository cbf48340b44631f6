#pragma once

#include "features/task/domain/entities/task_enums.h"
#include "features/task/presentation/providers/quick_create_task_state.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

#include <optional>

// The quick-create input of one task scope: validates it and sends it as a task. "Past" is
// measured on the container's clock, so the checks follow virtual time in tests.
class QuickCreateTaskNotifier : public Notifier<QuickCreateTaskState> {
public:
    static constexpr char logName[] = "QuickCreateTaskNotifier";
    static constexpr char selectDueDateKey[] = "select_due_date";
    static constexpr char dueTimePassedKey[] = "due_time_passed";

    explicit QuickCreateTaskNotifier(TaskScope scope) : scope_(scope) {}

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    void setPriority(std::optional<RequestTicketPriority> priority);
    void setAssignees(const QList<CompanyMember>& assignees);
    // A day and a time chosen together; none clears both.
    void setDueAt(std::optional<QDateTime> dueAt);
    // Keeps a chosen time, else 23:59 of the day; none clears day and time.
    void setDueDate(std::optional<QDate> day);
    // On the day already chosen; none goes back to 23:59.
    void setDueTime(std::optional<QTime> time);
    void expand();
    // Back to the initial state: closed, every field empty.
    void collapse();
    void clearError();
    QCoro::Task<void> submit();

    // Urgent stays urgent; normal, scheduled and no choice are medium.
    static TaskPriority taskPriorityOf(std::optional<RequestTicketPriority> priority);

    TaskScope scope() const { return scope_; }

protected:
    QuickCreateTaskState build(Ref& ref) override;

private:
    bool isPast(const std::optional<QDateTime>& time) const;
    QDateTime at(QDate day, QTime time) const;
    void refuseAsPassed();

    TaskScope scope_;
};
