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

// The ticket tab of the call note sheet.
struct CallTicketFormState {
    std::optional<QString> templateId;
    QString title;
    RequestTicketPriority priority = RequestTicketPriority::normal;
    std::optional<QDate> dueDate;
    std::optional<QTime> dueTime;
    bool assignToMe = true;
    // The chosen member; at most one, as a ticket has one assignee.
    QStringList assigneeIds;
    QString description;
    bool isSubmitting = false;
    bool isSaved = false;
    // A message or server error key, shown once.
    std::optional<QString> error;

    // The local due moment; none unless both the date and the time are set.
    std::optional<QDateTime> dueMoment() const;
    bool isDueAtPast(const QDateTime& now) const;
    bool canSubmit(const QDateTime& now) const;

    // Fields not given are kept, except `error`, which becomes none unless given.
    struct Changes {
        std::optional<QString> templateId;
        std::optional<QString> title;
        std::optional<RequestTicketPriority> priority;
        std::optional<QDate> dueDate;
        bool clearDueDate = false;
        std::optional<QTime> dueTime;
        bool clearDueTime = false;
        std::optional<bool> assignToMe;
        std::optional<QStringList> assigneeIds;
        std::optional<QString> description;
        std::optional<bool> isSubmitting;
        std::optional<bool> isSaved;
        std::optional<QString> error;
    };
    CallTicketFormState copyWith(const Changes& changes) const;

    bool operator==(const CallTicketFormState&) const = default;
};

// Raises a request ticket from the call. A created ticket bumps the work-request revision even
// when the sheet closed meanwhile; the rest of the outcome is then dropped.
class CallTicketFormNotifier : public Notifier<CallTicketFormState> {
public:
    static constexpr char logName[] = "CallTicketFormNotifier";

    void setTemplate(const QString& templateId);
    void setTitle(const QString& title);
    void setPriority(RequestTicketPriority priority);
    void setDueDate(std::optional<QDate> date);
    void setDueTime(std::optional<QTime> time);
    void setAssignToMe(bool toMe);
    // A ticket has one assignee: the member chosen last.
    void setAssignees(const QStringList& ids);
    void setDescription(const QString& description);
    void clearError();
    QCoro::Task<void> submit();

    bool canSubmit() const;
    bool isDueAtPast() const;

protected:
    CallTicketFormState build(Ref& ref) override;

private:
    TimeSource* time_ = nullptr;
};

// Auto-disposed: every opening of the sheet starts empty.
extern const NotifierProvider<CallTicketFormNotifier> callTicketFormProvider;
