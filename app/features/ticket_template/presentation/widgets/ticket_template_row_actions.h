#pragma once

#include "features/ticket_template/domain/entities/ticket_template.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;
class RowActionDisc;
struct TableIconAction;

// One round action of a template row.
struct TicketTemplateRowAction {
    enum class Kind { view, duplicate, archive, restore };
    Kind kind = Kind::view;
    QString iconPath;
    QColor iconColor;
    QColor background;
    QString tooltip;
    bool isLoading = false;
    std::function<void()> onTap;
};

namespace ticket_template_row_actions {
// "View Detail" always; "Duplicate" and, for a template that is not the system's, "Archive"
// (or "Restore" on the Archived tab) only for managers. A row whose archive or restore runs
// shows its spinner. `context` carries the confirmation dialogs.
QList<TicketTemplateRowAction> of(ProviderContainer& container, QWidget* context,
                                  const TicketTemplate& row, std::function<void()> onView,
                                  std::function<void()> onDuplicate);
// The same as painted table buttons.
QList<TableIconAction> tableActionsOf(const QList<TicketTemplateRowAction>& actions);
// Asks to archive (or restore) `row` and, when confirmed while `context` lives, does it.
QCoro::Task<void> confirmAndRun(ProviderContainer& container, QWidget* context, TicketTemplate row,
                                bool restore);
} // namespace ticket_template_row_actions

// The round row actions of a template card, 8 apart.
class TicketTemplateRowActions : public QWidget {
    Q_OBJECT
public:
    TicketTemplateRowActions(ProviderContainer& container, const TicketTemplate& row,
                             std::function<void()> onView, std::function<void()> onDuplicate,
                             QWidget* parent = nullptr);

    QList<RowActionDisc*> discs() const { return discs_; }
    // The archive or restore disc spins and refuses taps.
    void setBusy(bool busy);

protected:
    // A tap a disc refuses (busy) stops here rather than opening the card below.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<RowActionDisc*> discs_;
    RowActionDisc* archiveDisc_ = nullptr;
};
