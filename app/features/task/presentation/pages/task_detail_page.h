#pragma once

#include "features/request_ticket/domain/entities/request_ticket_attachment.h"
#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_notifier.h"
#include "features/task/domain/entities/task.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class CommonButton;
class CommonOutlinedButton;
class CommonTextField;
class ProviderContainer;
class QScrollArea;
class RequestTicketSectionCard;
class RequestTicketTopBar;
struct TaskDetailState;
template <typename T> class CommonRadio;

namespace task_detail {

// The lane options in the order the page shows them.
inline constexpr WorkRequestBoardStatus kLaneOptions[] = {
    WorkRequestBoardStatus::pending, WorkRequestBoardStatus::todo, WorkRequestBoardStatus::ongoing,
    WorkRequestBoardStatus::completed, WorkRequestBoardStatus::rejected};

// What the page offers `userId` on `task` with `state`.
struct Offer {
    bool edit = false;
    bool editEnabled = false;
    bool createSubtask = false;
    bool completeEnabled = false;
    bool proofNote = false;
    QHash<WorkRequestBoardStatus, bool> lanes;
};
Offer offerFor(const Task& task, const std::optional<QString>& userId,
               const TaskDetailState& state);
// The proof the user owes is given (or none is owed).
bool proofRuleHolds(const Task& task, const std::optional<QString>& userId,
                    const TaskDetailState& state);

// The form's seed for editing the task: urgent first, else normal without a due date, else
// scheduled.
RequestTicketTaskEdit editSeedOf(const Task& task);
RequestTicketPriority radioOf(const Task& task);
// The task's files as the ticket attachment list shows them, in their order.
QList<RequestTicketAttachment> asTicketAttachments(const QList<TaskAttachment>& attachments);
// "—" for no lane, "Complete" for the completed lane, else the lane's title.
QString statusLabel(const AppLocalizations& texts, std::optional<WorkRequestBoardStatus> lane);
TicketStatusSide statusSide(const QWidget* context, const RecordStatusChange& change, bool isFrom);

} // namespace task_detail

// The body of one task: the header card, the left and right cards (in one column on narrow
// windows) and the Edit and Complete actions. It follows the task's detail state for the
// enabled controls; the task itself is given.
class TaskDetailBody : public QWidget {
    Q_OBJECT
public:
    TaskDetailBody(ProviderContainer& container, Task task, QWidget* parent = nullptr);
    ~TaskDetailBody() override;

    const Task& task() const { return task_; }
    // The titles of the cards shown, left cards first ("" for the untitled info card).
    QStringList cardTitles() const;
    RequestTicketSectionCard* card(const QString& title) const;
    // Null while absent.
    CommonOutlinedButton* editButton() const { return edit_; }
    CommonButton* completeButton() const { return complete_; }
    CommonTextField* proofField() const { return proof_; }
    QWidget* createSubtaskButton() const { return createSubtask_; }
    CommonRadio<WorkRequestBoardStatus>* laneOption(WorkRequestBoardStatus lane) const;
    bool laneOptionEnabled(WorkRequestBoardStatus lane) const;
    QString infoValue(int row) const;

    void openEdit();
    void openCreateSubtask();
    void pickLane(WorkRequestBoardStatus lane);
    void pressComplete();

private:
    void follow(const TaskDetailState& state);
    std::optional<QString> userId() const;
    bool isTopmost() const;
    QWidget* buildHeader();
    QWidget* buildInfo();
    QWidget* buildStatusCard();

    ProviderContainer& container_;
    Task task_;
    QList<RequestTicketSectionCard*> cards_;
    QList<QWidget*> untitled_;
    QList<QPointer<class QLabel>> infoValues_;
    CommonOutlinedButton* edit_ = nullptr;
    CommonButton* complete_ = nullptr;
    CommonTextField* proof_ = nullptr;
    QWidget* createSubtask_ = nullptr;
    QWidget* statusCard_ = nullptr;
    QHash<WorkRequestBoardStatus, CommonRadio<WorkRequestBoardStatus>*> lanes_;
    QHash<WorkRequestBoardStatus, bool> laneEnabled_;
    bool opening_ = false;
};

// The full page of one task: the top bar "Task Detail" over the task as it loads (the
// previous task stays while it reloads; a failure shows the error view with retry). A failed
// action's message is shown once as a toast.
class TaskDetailPage : public QWidget {
    Q_OBJECT
public:
    TaskDetailPage(ProviderContainer& container, QString taskId, QWidget* parent = nullptr);
    ~TaskDetailPage() override;

    QString taskId() const { return taskId_; }
    RequestTicketTopBar* topBar() const { return topBar_; }
    AsyncValueWidget* taskArea() const { return area_; }
    // Null while the task is not shown.
    TaskDetailBody* body() const;

private:
    void showTask();

    ProviderContainer& container_;
    QString taskId_;
    RequestTicketTopBar* topBar_;
    AsyncValueWidget* area_;
    QPointer<TaskDetailBody> body_;
};
