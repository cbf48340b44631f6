#pragma once

#include "features/request_ticket/domain/entities/work_request_detail.h"
#include "features/ticket_template/domain/entities/ticket_template_step_candidates.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QLabel;
class RequestTicketAvatar;

// The template's approvers of each step by step number; empty without a template.
using ResolvedByStep = QMap<int, TicketTemplateStepCandidates>;

namespace approval_steps {

// How one approval step shows, in this order.
enum class StepState { future, skipped, inReview, approved, rejected, revised };

StepState stepStateOf(const WorkRequestApproval& approval, bool isCurrent);
// The accent of a state: none for future and skipped steps.
std::optional<QColor> accentOf(StepState state, const QWidget* context);
bool isMuted(StepState state);
// The persons of a step: the panel's for the step, else (current step) the panel's
// candidates, else the template preview's, without pictures.
QList<WorkRequestCandidate> peopleFor(const WorkRequestDetail& detail,
                                      const WorkRequestApproval& approval,
                                      const ResolvedByStep& resolvedByStep);
bool isExpenseStep(const WorkRequestApproval& approval, const ResolvedByStep& resolvedByStep);
// An undecided expense step nobody is named for: the authorised expense approver takes it.
bool expenseNoteApplies(const WorkRequestApproval& approval, bool isExpenseStep, int personCount);
// "d MMM yyyy • h:mm a" of the decision, empty without one.
QString formattedActedAt(const WorkRequestApproval& approval);

// "Approval Persons" in the given colour.
class PersonsLabel : public QLabel {
    Q_OBJECT
public:
    explicit PersonsLabel(const QColor& color, QWidget* parent = nullptr);
};

// Every person's avatar (32, ringed in the surface colour), person i at 22 × i; one tap target
// opening the persons sheet.
class AvatarRow : public QWidget {
    Q_OBJECT
public:
    AvatarRow(ProviderContainer& container, QList<WorkRequestCandidate> persons,
              QWidget* parent = nullptr);
    const QList<RequestTicketAvatar*>& avatars() const { return avatars_; }
    static int rowWidth(int count);
    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ProviderContainer& container_;
    QList<WorkRequestCandidate> persons_;
    QList<RequestTicketAvatar*> avatars_;
};

// A fully rounded pill: its text in `ink` on `fill`.
class Pill : public QWidget {
    Q_OBJECT
public:
    Pill(const QString& text, const QColor& ink, const QColor& fill, int size, int weight,
         QWidget* parent = nullptr);
    QString text() const;
    QColor fill() const { return fill_; }
    QColor ink() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    QColor fill_;
};

// "<n> Persons" in brand text on the brand tint.
Pill* makePersonsPill(int count, QWidget* parent);
// The state's pill: "Approved", "Rejected", "Revised" or "IN REVIEW".
Pill* makeStatePill(StepState state, QWidget* parent);

// "Activities": the approver, the decision time and the verb with its option and remark.
class Activity : public QWidget {
    Q_OBJECT
public:
    Activity(ProviderContainer& container, const WorkRequestApproval& approval,
             QWidget* parent = nullptr);
    QLabel* nameLabel() const { return name_; }
    QLabel* verbLabel() const { return verb_; }
    // Null when the option is empty.
    QLabel* optionLabel() const { return option_; }
    // Null when the remark is empty.
    QWidget* remarkChip() const { return remark_; }

private:
    QLabel* name_;
    QLabel* verb_;
    QLabel* option_ = nullptr;
    QWidget* remark_ = nullptr;
};

// "View Remark": opens the remark sheet.
class ViewRemarkChip : public QWidget {
    Q_OBJECT
public:
    explicit ViewRemarkChip(QString remark, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString remark_;
};

// The note that the authorised expense approver takes the step, in the warning colour.
class ExpenseNote : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseNote(QWidget* parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
};

// One approval step: title and pill, persons, expense note, skip reason and activity.
class StepTile : public QWidget {
    Q_OBJECT
public:
    StepTile(ProviderContainer& container, const WorkRequestApproval& approval, bool isCurrent,
             QList<WorkRequestCandidate> persons, bool isExpenseStep, QWidget* parent = nullptr);

    StepState state() const { return state_; }
    std::optional<QColor> accent() const;
    bool isMuted() const { return approval_steps::isMuted(state_); }
    QColor backgroundColor() const;
    QColor borderColor() const;
    qreal borderWidth() const { return state_ == StepState::inReview ? 1.5 : 1.0; }
    QLabel* titleLabel() const { return title_; }
    // The pill at the right of the title: the persons pill when muted, else the state's.
    Pill* titlePill() const { return titlePill_; }
    // Null when the row is left out.
    AvatarRow* avatarRow() const { return avatarRow_; }
    ExpenseNote* expenseNote() const { return expenseNote_; }
    QLabel* skipReasonLabel() const { return skipReason_; }
    Activity* activity() const { return activity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StepState state_;
    QLabel* title_;
    Pill* titlePill_;
    AvatarRow* avatarRow_ = nullptr;
    ExpenseNote* expenseNote_ = nullptr;
    QLabel* skipReason_ = nullptr;
    Activity* activity_ = nullptr;
};

// A ticket card with a red border: nobody resolves a step, the template needs a fix.
class StrandedNote : public QWidget {
    Q_OBJECT
public:
    explicit StrandedNote(QWidget* parent = nullptr);
    QLabel* textLabel() const { return label_; }

private:
    QLabel* label_;
};

} // namespace approval_steps

// "Approval Information": one step tile per approval, in order.
class RequestTicketApprovalInfoCard : public QWidget {
    Q_OBJECT
public:
    RequestTicketApprovalInfoCard(ProviderContainer& container, const WorkRequestDetail& detail,
                                  const ResolvedByStep& resolvedByStep, QWidget* parent = nullptr);
    const QList<approval_steps::StepTile*>& tiles() const { return tiles_; }

private:
    QList<approval_steps::StepTile*> tiles_;
};
