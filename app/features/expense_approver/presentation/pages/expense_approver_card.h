#pragma once

#include "features/expense_approver/domain/entities/expense_approver_row.h"

#include <QWidget>

#include <functional>

class ProviderContainer;
class RowActionDisc;

// One card: its approvers, departments and limit, with the action discs the tab allows.
class ExpenseApproverCard : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onEditHistory;
        std::function<void()> onEdit;
        std::function<void()> onArchive;
        std::function<void()> onRestore;
    };

    ExpenseApproverCard(ProviderContainer& container, const ExpenseApproverRow& row,
                        Actions actions, bool busy, QWidget* parent = nullptr);

    const ExpenseApproverRow& row() const { return row_; }
    // The discs shown, in order (edit, archive, restore, edit history where given).
    const QList<RowActionDisc*>& discs() const { return discs_; }
    // The disc with that tooltip, or null.
    RowActionDisc* disc(const QString& tooltip) const;
    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ExpenseApproverRow row_;
    QList<RowActionDisc*> discs_;
    RowActionDisc* busyDisc_ = nullptr;
};
