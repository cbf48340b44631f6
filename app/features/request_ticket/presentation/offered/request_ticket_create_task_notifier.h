#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/presentation/providers/request_ticket_attachment_intake.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_family.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

class TimeSource;

// The task a form edits, as its detail knows it.
struct RequestTicketTaskEdit {
    QString assigneeId;
    QString description;
    std::optional<QDateTime> dueAt;
    // Still in to-do or pending: everything may change, not only the assignee.
    bool isWorkEditable = true;
    RequestTicketPriority priority = RequestTicketPriority::normal;
    QString taskId;
    QString title;

    bool operator==(const RequestTicketTaskEdit&) const = default;
};

// The ticket a task is made for. No step number for a support ticket.
struct RequestTicketTaskTarget {
    std::optional<int> stepNo;
    QString trackingCode;
    QString workRequestId;

    bool operator==(const RequestTicketTaskTarget&) const = default;
};

// Which task form: equal keys share one form. The empty key is a stand-alone task.
struct RequestTicketCreateTaskKey {
    std::optional<RequestTicketTaskEdit> edit;
    std::optional<QString> parentId;
    bool parentRequiresProof = false;
    std::optional<RequestTicketTaskTarget> ticket;

    bool isStandalone() const { return !edit && !parentId && !ticket; }

    bool operator==(const RequestTicketCreateTaskKey&) const = default;
};

size_t qHash(const RequestTicketTaskEdit& edit, size_t seed = 0);
size_t qHash(const RequestTicketTaskTarget& target, size_t seed = 0);
size_t qHash(const RequestTicketCreateTaskKey& key, size_t seed = 0);

struct RequestTicketCreateTaskState {
    QString title;
    RequestTicketPriority priority = RequestTicketPriority::normal;
    std::optional<QString> projectId;
    std::optional<QDate> dueDate;
    std::optional<QTime> dueTime;
    QStringList assigneeIds;
    bool assignToMe = true;
    // The signed-in user, "" when none; the assignee while assigned to me.
    QString currentUserId;
    QString relatedTrackingCode;
    bool fromTicket = false;
    // The form's upload queue, mirrored.
    QList<UploadedFile> attachments;
    bool requiresProof = false;
    bool initialRequiresProof = false;
    QString description;
    bool isSubmitting = false;
    bool isSaved = false;
    // A message or error key, until the sheet has shown it.
    std::optional<QString> error;
    std::optional<RequestTicketTaskEdit> editSeed;

    // What a copy replaces. The user, the ticket flag, the first proof value and the seed
    // never change; the error is dropped unless given, so any change clears a shown one.
    struct Changes {
        std::optional<QString> title;
        std::optional<RequestTicketPriority> priority;
        std::optional<QString> projectId;
        std::optional<QDate> dueDate;
        std::optional<QTime> dueTime;
        std::optional<QStringList> assigneeIds;
        std::optional<bool> assignToMe;
        std::optional<QString> relatedTrackingCode;
        std::optional<QList<UploadedFile>> attachments;
        std::optional<bool> requiresProof;
        std::optional<QString> description;
        std::optional<bool> isSubmitting;
        std::optional<bool> isSaved;
        std::optional<QString> error;
        bool clearDueDate = false;
        bool clearDueTime = false;
    };
    RequestTicketCreateTaskState copyWith(const Changes& changes) const;

    bool isEdit() const { return editSeed.has_value(); }
    std::optional<QDateTime> dueAt() const;
    bool isDueAtPast(const QDateTime& now) const;
    QStringList effectiveAssigneeIds() const;
    bool isLinked() const;
    bool takesOneAssignee() const;
    bool attachmentsNeedOneAssignee() const;
    bool hasTitleChange() const;
    bool hasDescriptionChange() const;
    bool hasPriorityChange() const;
    bool hasDueChange() const;
    bool hasAssigneeChange() const;
    bool hasChanges() const;
    // An edit follows the update rule; a new task needs every part filled in and valid.
    bool canSubmit(const QDateTime& now) const;
    bool canUpdate(const QDateTime& now) const;
    bool canSave(const QDateTime& now) const;
    // Something closing the form would lose.
    bool hasInput() const;

    bool operator==(const RequestTicketCreateTaskState&) const = default;
};

// One task form: for a ticket, stand-alone, a sub-task or an edit, by its key. Its files go
// through its own upload queue (scope "work_request_task"), followed from build on.
class RequestTicketCreateTaskNotifier : public Notifier<RequestTicketCreateTaskState> {
public:
    static constexpr char logName[] = "RequestTicketCreateTaskNotifier";
    static constexpr char uploadScope[] = "work_request_task";

    explicit RequestTicketCreateTaskNotifier(const RequestTicketCreateTaskKey& key) : key_(key) {}

    const RequestTicketCreateTaskKey& key() const { return key_; }
    // The edited task, else the parent, else the ticket, else "standalone".
    AttachmentUploadKey uploadKey() const;

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    void setPriority(RequestTicketPriority priority);
    void setProject(const QString& projectId);
    void setRequiresProof(bool required);
    void setAssignToMe(bool toMe);
    void setDueDate(std::optional<QDate> date);
    void setDueTime(std::optional<QTime> time);
    void setAssignee(const QString& memberId);
    // A form that takes one assignee keeps only the member just added.
    void setAssignees(const QStringList& ids);
    // A related code makes the form take one assignee: a longer choice is cut to its first.
    void setRelatedTrackingCode(const QString& code);
    // Only when an error is set.
    void clearError();
    void reportAttachmentError();
    // Creates or updates by the key. A created task without a parent bumps the ticket lists
    // even when the form has gone meanwhile.
    QCoro::Task<void> submit();

    // The state's rules against the container's clock.
    bool canSubmit() const;
    bool canSave() const;
    bool isDueAtPast() const;

    RequestTicketAttachmentIntake& intake() { return *intake_; }

protected:
    RequestTicketCreateTaskState build(Ref& ref) override;

private:
    void change(const RequestTicketCreateTaskState::Changes& changes);
    QDateTime now() const;
    QCoro::Task<void> create();
    QCoro::Task<void> update();

    RequestTicketCreateTaskKey key_;
    TimeSource* time_ = nullptr;
    std::optional<RequestTicketAttachmentIntake> intake_;
};

// The task forms; each disposed once nobody watches it.
extern const NotifierProviderFamily<RequestTicketCreateTaskNotifier, RequestTicketCreateTaskKey>
    requestTicketCreateTaskNotifierProvider;
