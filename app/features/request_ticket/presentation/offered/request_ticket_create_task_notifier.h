#pragma once

#include "features/request_ticket/domain/request_ticket_priority.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

class TimeSource;

// The create-task form of a standalone task (no parent, no ticket, no proof, no attachments).
struct RequestTicketCreateTaskState {
    QString title;
    QString description;
    RequestTicketPriority priority = RequestTicketPriority::normal;
    std::optional<QDate> dueDate;
    std::optional<QTime> dueTime;
    bool assignToMe = true;
    QStringList assigneeIds;
    // The signed-in user, the assignee while assigned to me.
    QString currentUserId;
    bool isSubmitting = false;
    bool isSaved = false;
    std::optional<QString> error;

    std::optional<QDateTime> dueMoment() const;
    bool isDueAtPast(const QDateTime& now) const;
    QStringList assignees() const;
    bool canSave(const QDateTime& now) const;

    bool operator==(const RequestTicketCreateTaskState&) const = default;
};

class RequestTicketCreateTaskNotifier : public Notifier<RequestTicketCreateTaskState> {
public:
    static constexpr char logName[] = "RequestTicketCreateTaskNotifier";

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    void setPriority(RequestTicketPriority priority);
    void setDueDate(std::optional<QDate> date);
    void setDueTime(std::optional<QTime> time);
    void setAssignToMe(bool toMe);
    void setAssignees(const QStringList& ids);
    // Only when an error is set.
    void clearError();
    QCoro::Task<void> submit();

    bool canSave() const;
    bool isDueAtPast() const;

protected:
    RequestTicketCreateTaskState build(Ref& ref) override;

private:
    TimeSource* time_ = nullptr;
};

// The standalone task's form; auto-disposed.
extern const NotifierProvider<RequestTicketCreateTaskNotifier>
    requestTicketCreateTaskNotifierProvider;
