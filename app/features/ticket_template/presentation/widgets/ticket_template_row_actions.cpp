/*
 * Decides which actions a template row offers and delivers them in two shapes: a plain list that
 * can be converted for painted table cells, and a widget that turns the list into discs. Archive
 * and restore share one path, where the action's callback starts a coroutine that asks for
 * confirmation and then calls the action notifier. The list is a snapshot, because permissions,
 * tab and busy state are read while it is built. A later change shows only through a new list or,
 * for the discs, through setBusy.
 */
#include "features/ticket_template/presentation/widgets/ticket_template_row_actions.h"

#include "common_widget/decor/row_action_disc.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/tables/table_cell.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>

namespace {

// These are the same in both themes, unlike `ticket_template_colors::accent`, which equals this
// blue only in the light one.
const QColor kRowActionBlue = QColor::fromRgba(0xFF2437E0);
const QColor kRowActionBlueBg = QColor::fromRgba(0xFFEBEDFF);
const QColor kRowActionRed = QColor::fromRgba(0xFFC60D0D);
const QColor kRowActionRedBg = QColor::fromRgba(0xFFFFEBEB);

} // namespace

namespace ticket_template_row_actions {

// Actions are appended in display order, with an early return where the rights end: one action
// without the manage permission, two for a system template, three otherwise.
QList<TicketTemplateRowAction> of(ProviderContainer& container, QWidget* context,
                                  const TicketTemplate& row, std::function<void()> onView,
                                  std::function<void()> onDuplicate) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    QList<TicketTemplateRowAction> actions;
    actions.append({TicketTemplateRowAction::Kind::view, QStringLiteral("assets/svgs/search.svg"),
                    kRowActionBlue, kRowActionBlueBg,
                    texts.ticketTemplateTexts().ticket_template_view_detail(), false,
                    std::move(onView)});
    if (!container.read(currentPermissionsProvider)
             .contains(QStringLiteral("manage_work_request_template"))) {
        return actions;
    }
    actions.append({TicketTemplateRowAction::Kind::duplicate,
                    QStringLiteral("assets/svgs/copy_icon.svg"), kRowActionBlue, kRowActionBlueBg,
                    texts.ticketTemplateTexts().ticket_template_duplicate(), false,
                    std::move(onDuplicate)});
    if (row.systemTemplate) {
        return actions;
    }
    // The open tab, not the row, decides between archive and restore.
    const bool archived =
        container.read(ticketTemplateNotifierProvider).state().tab == TicketTemplateTab::archived;
    const bool busy = container.read(ticketTemplateActionProvider).state().busyId == row.id;
    // The callback may be called after the context widget is gone, so it holds a QPointer, which
    // turns null when the widget is destroyed, and its own copy of the row. The container is held
    // as a plain pointer and has to outlive the actions.
    QPointer<QWidget> guard(context);
    ProviderContainer* owner = &container;
    auto run = [owner, guard, row, archived] {
        if (guard) {
            // Nothing waits for this task: a QCoro task starts running when it is called and
            // carries on after its handle is dropped.
            QCoro::Task<void> asking = confirmAndRun(*owner, guard, row, archived);
            Q_UNUSED(asking);
        }
    };
    if (archived) {
        actions.append({TicketTemplateRowAction::Kind::restore,
                        QStringLiteral("assets/svgs/archive_icon.svg"), kRowActionBlue,
                        kRowActionBlueBg, texts.ticketTemplateTexts().ticket_template_restore(),
                        busy, run});
    } else {
        actions.append({TicketTemplateRowAction::Kind::archive,
                        QStringLiteral("assets/svgs/archive_in_icon.svg"), kRowActionRed,
                        kRowActionRedBg, texts.ticketTemplateTexts().ticket_template_archive(),
                        busy, run});
    }
    return actions;
}

QList<TableIconAction> tableActionsOf(const QList<TicketTemplateRowAction>& actions) {
    QList<TableIconAction> out;
    for (const TicketTemplateRowAction& action : actions) {
        // All but the kind is carried over; the background becomes the idle colour and the icon
        // colour the accent.
        TableIconAction cell;
        cell.iconPath = action.iconPath;
        cell.idleColor = action.background;
        cell.accentColor = action.iconColor;
        cell.tooltip = action.tooltip;
        cell.isLoading = action.isLoading;
        cell.onTap = action.onTap;
        out.append(cell);
    }
    return out;
}

// `row` is taken by value so that the coroutine owns a copy across both waits; a reference could
// dangle once the caller has returned.
QCoro::Task<void> confirmAndRun(ProviderContainer& container, QWidget* context, TicketTemplate row,
                                bool restore) {
    QPointer<QWidget> alive(context);
    ProviderContainer* owner = &container;
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    CommonConfirmDialogOptions options;
    options.title = restore ? texts.ticketTemplateTexts().ticket_template_restore()
                            : texts.ticketTemplateTexts().ticket_template_archive();
    options.message = restore ? texts.ticketTemplateTexts().ticket_template_restore_message()
                              : texts.ticketTemplateTexts().ticket_template_archive_message();
    options.confirmText = options.title;
    options.cancelText = texts.cancel();
    // Only archiving gets the red confirm button; restoring keeps the default of the options.
    if (!restore) {
        options.confirmBgColor = QColor::fromRgba(0xFFEF4444);
    }
    QCoro::Task<bool> asking = showCommonConfirmDialog(context, options);
    const bool confirmed = co_await asking;
    // The context can be destroyed while the dialog is open. The row is then left alone even if
    // the answer was yes.
    if (!confirmed || !alive) {
        co_return;
    }
    TicketTemplateActionNotifier& actions = owner->read(ticketTemplateActionProvider);
    QCoro::Task<void> running = restore ? actions.restore(row) : actions.archive(row);
    co_await running;
}

} // namespace ticket_template_row_actions

TicketTemplateRowActions::TicketTemplateRowActions(ProviderContainer& container,
                                                   const TicketTemplate& row,
                                                   std::function<void()> onView,
                                                   std::function<void()> onDuplicate,
                                                   QWidget* parent)
    : QWidget(parent) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // The dialogs hang on the parent when there is one, so a pending confirmation depends on the
    // parent's lifetime and survives the destruction of this widget alone.
    for (const TicketTemplateRowAction& action : ticket_template_row_actions::of(
             container, parent ? parent : this, row, std::move(onView), std::move(onDuplicate))) {
        auto* disc = new RowActionDisc(action.iconPath, action.iconColor, action.background,
                                       action.tooltip, action.onTap, this);
        disc->setIsLoading(action.isLoading);
        // This disc is remembered because setBusy has to reach it later; a row has at most one of
        // the two kinds.
        if (action.kind == TicketTemplateRowAction::Kind::archive ||
            action.kind == TicketTemplateRowAction::Kind::restore) {
            archiveDisc_ = disc;
        }
        discs_.append(disc);
        line->addWidget(disc);
    }
}

// Does nothing for a row without an archive or restore disc, such as a system template or a viewer
// without the permission.
void TicketTemplateRowActions::setBusy(bool busy) {
    if (archiveDisc_) {
        archiveDisc_->setIsLoading(busy);
    }
}

// Qt hands an ignored mouse event to the parent widget, and a plain QWidget ignores it by default,
// so both the press and the release are accepted explicitly.
void TicketTemplateRowActions::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void TicketTemplateRowActions::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
