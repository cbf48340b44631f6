#pragma once

#include "features/request_ticket/domain/entities/work_request_detail.h"
#include "features/request_ticket/presentation/widgets/review/request_ticket_review_footer.h"

#include <QCoroTask>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class AsyncValueWidget;
class ProviderContainer;
class QScrollArea;
class RequestTicketTopBar;
class Route;
struct TicketTemplateStepCandidates;

namespace request_ticket_review {
class CardColumn;
}

// The page of one ticket: its header, the cards of what it holds and what happened to it, and
// a footer with exactly the actions the server's panel opens to the signed-in user. The state
// and the actions are the review notifier's; the page chooses what to show and which sheet or
// dialog to open. A reload after an action keeps the content on screen and rebuilds only the
// cards whose part of the ticket changed.
class RequestTicketReviewPage : public QWidget {
    Q_OBJECT
public:
    RequestTicketReviewPage(ProviderContainer& container, QString ticketId,
                            QWidget* parent = nullptr);
    ~RequestTicketReviewPage() override;

    const QString& ticketId() const { return ticketId_; }
    RequestTicketTopBar* topBar() const { return topBar_; }
    AsyncValueWidget* body() const { return body_; }
    // Null until the detail first arrives.
    request_ticket_review::ReviewFooter* footer() const { return footer_; }
    QWidget* header() const { return header_; }
    // The cards shown, by key ("due", "description", "attachments", "requestInformation";
    // "attributes", "changeStatus", "statusHistory", "createTask", "approvals", "comments",
    // "historyLog"), in the order of each column.
    QStringList leftCardKeys() const { return leftKeys_; }
    QStringList rightCardKeys() const { return rightKeys_; }
    QWidget* card(const QString& key) const { return cards_.value(key); }
    // Both columns side by side (desktop size), else one.
    bool isTwoColumns() const { return twoColumns_; }

    // What the footer's buttons run.
    QCoro::Task<void> runAction(request_ticket_review::FooterAction action);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Holds;

    void showDetail();
    void apply(const WorkRequestDetail& detail);
    void place();
    void buildDeferred();
    void followReview();
    void followPreview();
    QWidget* content();
    QWidget* buildCard(const QString& key, const WorkRequestDetail& detail);
    bool cardChanged(const QString& key, const WorkRequestDetail& before,
                     const WorkRequestDetail& after) const;
    void restyleChangeStatus(bool busy);

    QCoro::Task<void> decisionFlow(WorkRequestVerb verb);
    QCoro::Task<void> acceptFlow();
    QCoro::Task<void> remarkFlow(bool close);
    QCoro::Task<void> deleteFlow();
    void pushForm(bool resubmit);

    ProviderContainer& container_;
    QString ticketId_;
    std::unique_ptr<Holds> holds_;
    RequestTicketTopBar* topBar_;
    AsyncValueWidget* body_;
    QPointer<QScrollArea> scroll_;
    request_ticket_review::CardColumn* headerColumn_ = nullptr;
    request_ticket_review::CardColumn* left_ = nullptr;
    request_ticket_review::CardColumn* right_ = nullptr;
    request_ticket_review::ReviewFooter* footer_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* columns_ = nullptr;
    std::optional<WorkRequestDetail> detail_;
    QMap<int, TicketTemplateStepCandidates> resolved_;
    QHash<QString, QPointer<QWidget>> cards_;
    QStringList leftKeys_;
    QStringList rightKeys_;
    // Cards of the first detail made after the first paint.
    QStringList deferred_;
    QPointer<QWidget> changeStatusRadios_;
    bool twoColumns_ = false;
    // The cards stand in their columns (the page has been shown since they changed).
    bool placed_ = false;
    bool previewFollowed_ = false;
    bool answersShown_ = false;
    std::optional<QString> lastError_;
    bool closing_ = false;
};

// Pushes the ticket's review page on the navigator of `context`; null without one.
Route* openRequestTicketReview(QWidget* context, ProviderContainer& container,
                               const QString& ticketId);

// Opens the create-task sheet for the ticket's current step (none for a support ticket) with
// the panel's task assignees, else its assignees; true when a task was created.
QCoro::Task<bool> openTicketTaskSheet(QWidget* context, ProviderContainer& container,
                                      WorkRequestDetail detail);
