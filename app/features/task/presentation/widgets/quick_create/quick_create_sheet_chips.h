#pragma once

#include "features/member/domain/entities/company_member.h"
#include "features/task/domain/entities/task_enums.h"
#include "features/task/presentation/providers/quick_create_task_state.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AnchoredDropdown;
class ProviderContainer;
class QLayout;

// A square tappable cross, its corners rounded by its size.
class QuickCreateClearCross : public QAbstractButton {
    Q_OBJECT
public:
    // The icon is two thirds of `size` unless given.
    QuickCreateClearCross(qreal size, std::function<void()> onTap,
                          std::optional<qreal> iconSize = std::nullopt, QWidget* parent = nullptr);

    qreal iconSide() const { return iconSize_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal size_;
    qreal iconSize_;
};

// A pill of the sheet: tinted icon, label and, with a clear action, a cross that runs only
// that action.
class QuickCreateSheetPill : public QAbstractButton {
    Q_OBJECT
public:
    QuickCreateSheetPill(const QString& iconPath, const QString& label, std::function<void()> onTap,
                         qreal iconWidth, qreal iconHeight, std::function<void()> onClear = {},
                         QWidget* parent = nullptr);

    QString label() const { return text(); }
    // Null without a clear action.
    QuickCreateClearCross* clearCross() const { return cross_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont labelFont() const;

    QString iconPath_;
    qreal iconWidth_;
    qreal iconHeight_;
    QuickCreateClearCross* cross_ = nullptr;
};

// One chosen member of the sheet: its avatar and a cross that removes it.
class QuickCreateAssigneeAvatarPill : public QAbstractButton {
    Q_OBJECT
public:
    QuickCreateAssigneeAvatarPill(ProviderContainer& container, const CompanyMember& member,
                                  std::function<void()> onTap, std::function<void()> onRemove,
                                  QWidget* parent = nullptr);

    QuickCreateClearCross* removeCross() const { return cross_; }
    const QString& memberId() const { return memberId_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString memberId_;
    QuickCreateClearCross* cross_;
};

// The pills of the sheet: priority, due date, due time (with a due date) and, when
// assigning is allowed, the assignees.
class QuickCreateSheetChips : public QWidget {
    Q_OBJECT
public:
    QuickCreateSheetChips(ProviderContainer& container, TaskScope scope, bool canAssign,
                          QWidget* parent = nullptr);

    // The pills shown now, in order.
    QList<QWidget*> pills() const;
    AnchoredDropdown* priorityDropdown() const { return priorityDropdown_; }

private:
    void refresh(const QuickCreateTaskState& state);
    QCoro::Task<void> pickDueDate();
    QCoro::Task<void> pickDueTime();
    void openAssignees();

    ProviderContainer& container_;
    TaskScope scope_;
    bool canAssign_;
    QLayout* flow_;
    QPointer<AnchoredDropdown> priorityDropdown_;
    std::optional<QuickCreateTaskState> drawn_;
};
