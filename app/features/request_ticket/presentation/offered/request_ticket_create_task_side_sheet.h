/*
 * Declares the task sheet, the arguments it is opened with and the coroutine that shows it. The
 * arguments are split on construction: the purpose becomes the key that selects the form and
 * decides which fields exist, and the candidate list stays with the sheet. Task values live in the
 * form notifier; the widget keeps pointers to its fields and copies of what they last showed, so
 * that it can skip needless rebuilds. The protected overrides answer the close guard's questions
 * from the form's state.
 */
#pragma once

#include "features/request_ticket/domain/entities/work_request_candidate.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_notifier.h"
#include "framework/state/provider_subscription.h"
#include "shared/composer_close/composer_close_mixin.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonDatePicker;
class CommonSelectDropdown;
class CommonSwitch;
class CommonTextField;
class CommonTimePicker;
class CompanyMemberTypeAhead;
class ProviderContainer;
class QLabel;
class QShowEvent;
class QVBoxLayout;
class RequestTicketAvatarImages;
template <class T> class CommonRadio;
namespace request_ticket_sheets::create_task {
class Header;
}

// What the create-task sheet is opened for. Nothing set: a stand-alone task.
struct RequestTicketCreateTaskSheetArgs {
    // The people a ticket's task may go to; empty: the whole company roster.
    QList<WorkRequestCandidate> assignees;
    // When set, the sheet edits an existing task instead of creating one, and its isWorkEditable
    // flag decides whether more than the assignees can be changed.
    std::optional<RequestTicketTaskEdit> edit;
    std::optional<QString> parentId;
    bool parentRequiresProof = false;
    // When set, the assignee field is a dropdown for one person instead of the member picker.
    std::optional<RequestTicketTaskTarget> target;
};

// Opens the task form from the right edge (650 wide on desktop sizes, the screen's width
// otherwise); true when a task was saved, false for any other close.
QCoro::Task<bool> showRequestTicketCreateTaskSideSheet(QWidget* context,
                                                       ProviderContainer& container,
                                                       RequestTicketCreateTaskSheetArgs args = {});

// The sheet's body: the fields of its purpose over one task form. Every close goes through
// the close guard, which asks before typed work is lost and ignores the cross while saving.
class RequestTicketCreateTaskSheet : public QWidget, public ComposerCloseMixin {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 650;
    static constexpr double kCornerRadius = 6;
    // Stored as 0xAARRGGBB, so the leading FF makes it opaque when it is read with
    // QColor::fromRgba.
    static constexpr QRgb kBrand = 0xFF1D2AA6;

    RequestTicketCreateTaskSheet(ProviderContainer& container,
                                 RequestTicketCreateTaskSheetArgs args, QWidget* parent = nullptr);
    ~RequestTicketCreateTaskSheet() override;

    const RequestTicketCreateTaskKey& key() const { return key_; }
    // Valid while the sheet lives, since the sheet's subscription holds the form.
    RequestTicketCreateTaskNotifier& form() const;

    // Null when the purpose has no such field.
    request_ticket_sheets::create_task::Header* header() const { return header_; }
    CommonTextField* titleField() const { return title_; }
    // Empty rather than null when the work cannot be edited.
    QList<CommonRadio<RequestTicketPriority>*> priorityRadios() const { return priorities_; }
    QLabel* startedNote() const { return started_; }
    CommonSelectDropdown* projectField() const { return project_; }
    CommonTextField* relatedField() const { return related_; }
    CommonDatePicker* dueDateField() const { return dueDate_; }
    CommonTimePicker* dueTimeField() const { return dueTime_; }
    QLabel* pastLine() const { return past_; }
    CommonRadio<bool>* forMeRadio() const { return forMe_; }
    CommonRadio<bool>* membersRadio() const { return members_; }
    // The stand-alone or sub-task picker sits in this area, hidden while "For me" is chosen.
    QWidget* memberArea() const { return memberArea_; }
    CompanyMemberTypeAhead* memberPicker() const { return picker_; }
    CommonSelectDropdown* ticketAssigneeField() const { return ticketAssignee_; }
    CommonSwitch* proofSwitch() const { return proof_; }
    CommonTextField* descriptionField() const { return description_; }
    // Changes whenever the file list does, because the field is replaced as a whole. Fetch it
    // again instead of keeping the pointer.
    QWidget* attachmentField() const { return attachments_; }
    QLabel* oneAssigneeLine() const { return oneAssignee_; }
    CommonButton* submitButton() const { return submit_; }

    bool isStandalone() const { return key_.isStandalone(); }
    bool isEdit() const { return key_.edit.has_value(); }
    // True for any new task. An edit decides it by its own flag.
    bool isWorkEditable() const { return !key_.edit || key_.edit->isWorkEditable; }

protected:
    void showEvent(QShowEvent* event) override;
    bool isMutating() const override;
    bool canSave() const override;
    bool canCommit() const override;
    ClosePromptTexts closePrompt() const override;
    std::optional<ClosePromptTexts> blockedClosePrompt() const override;
    QCoro::Task<void> onSave() override;
    void closeWithoutSaving() override;

private:
    void applyPadding();
    QWidget* buildFields();
    QWidget* labelled(const QString& label, bool required, QWidget* field);
    QWidget* buildPriority();
    QWidget* buildDueRow();
    QWidget* buildAssignees();
    QWidget* buildProof();
    QWidget* buildAttachments();
    void rebuildAttachmentField(const QList<UploadedFile>& files);
    void refreshProjects();
    void refreshTicketAssignees();
    void apply(const RequestTicketCreateTaskState& state);
    void close(bool saved);

    // Not owned; it must outlive the sheet, whose callbacks and destructor still use it.
    ProviderContainer& container_;
    // Fixed by the constructor. Every lookup of the form goes through it, so changing it would
    // point the fields at a different form than the subscription.
    RequestTicketCreateTaskKey key_;
    QVBoxLayout* column_ = nullptr;
    // The caller's people for a ticket task. Empty means the roster provider is read instead.
    QList<WorkRequestCandidate> candidates_;
    // Keeps the form alive and delivers its changes to apply(). The destructor clears it
    // explicitly, ahead of the other members.
    ProviderSubscription formSubscription_;
    RequestTicketAvatarImages* avatars_ = nullptr;

    request_ticket_sheets::create_task::Header* header_ = nullptr;
    CommonTextField* title_ = nullptr;
    QList<CommonRadio<RequestTicketPriority>*> priorities_;
    QLabel* started_ = nullptr;
    CommonSelectDropdown* project_ = nullptr;
    QLabel* projectError_ = nullptr;
    CommonTextField* related_ = nullptr;
    CommonDatePicker* dueDate_ = nullptr;
    CommonTimePicker* dueTime_ = nullptr;
    QLabel* past_ = nullptr;
    CommonRadio<bool>* forMe_ = nullptr;
    CommonRadio<bool>* members_ = nullptr;
    QWidget* memberArea_ = nullptr;
    CompanyMemberTypeAhead* picker_ = nullptr;
    CommonSelectDropdown* ticketAssignee_ = nullptr;
    QLabel* assigneeError_ = nullptr;
    CommonSwitch* proof_ = nullptr;
    CommonTextField* description_ = nullptr;
    // Stays in place for the sheet's lifetime, while attachments_ inside it is swapped for a new
    // field.
    QWidget* attachmentSlot_ = nullptr;
    QVBoxLayout* attachmentColumn_ = nullptr;
    QWidget* attachments_ = nullptr;
    // This and the next two record what the attachment, assignee and project fields last showed.
    // They are compared with each new state and do not hold the form's actual values.
    QList<UploadedFile> shownFiles_;
    QStringList shownAssigneeIds_;
    std::optional<QString> shownProjectId_;
    QLabel* oneAssignee_ = nullptr;
    CommonButton* submit_ = nullptr;
    // The last error shown as a toast, reset shortly afterwards so that an equal error can be
    // shown again.
    std::optional<QString> shownError_;
    // True from the moment a close is under way; apply() and close() then do nothing. It returns
    // to false if the route does not close.
    bool closed_ = false;
};
