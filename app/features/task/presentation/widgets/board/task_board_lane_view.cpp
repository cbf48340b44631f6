/*
 * Shows one lane's provider value as a board column and turns drops into moves. Each value goes
 * through showValue, which either updates the cards in place or lets the body build a new widget.
 * A drop arrives as a task (drop) or as a dragged id (acceptsId, then takeId), and both end in
 * take, which opens the reject sheet or starts the move. The lane's rows are not changed by the
 * drop itself; they change when the provider sends a new value.
 */
#include "features/task/presentation/widgets/board/task_board_lane_view.h"

#include "common_widget/views/async_value_widget.h"
#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "features/task/presentation/widgets/board/task_board_lane_cards.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

// The switch has no default, so a compiler can warn when a new status is not handled. `rejected`
// breaks out to the final return, which also gives every path a colour. The values are AARRGGBB:
// 0xFFD97706 is opaque with red D9, green 77 and blue 06.
QColor taskBoardLaneStatusColor(WorkRequestBoardStatus status) {
    switch (status) {
    case WorkRequestBoardStatus::pending:
        return QColor::fromRgba(0xFF8A8A8A);
    case WorkRequestBoardStatus::todo:
        return QColor::fromRgba(0xFF1D2AA6);
    case WorkRequestBoardStatus::ongoing:
        return QColor::fromRgba(0xFFD97706);
    case WorkRequestBoardStatus::completed:
        return QColor::fromRgba(0xFF10B981);
    case WorkRequestBoardStatus::rejected:
        break;
    }
    return QColor::fromRgba(0xFFC60D0D);
}

// ---- header and empty lane

TaskBoardLaneHeader::TaskBoardLaneHeader(WorkRequestBoardStatus status, QWidget* parent)
    : BoardLaneHeader(
          taskBoardLaneStatusColor(status),
          [status](const AppLocalizations& texts) {
              return WorkRequestBoardStatusApi::localizedTitle(status, texts);
          },
          BoardLaneHeaderLook{}, parent) {
    setObjectName(QStringLiteral("taskBoardLaneHeader"));
}

TaskBoardEmptyLane::TaskBoardEmptyLane(WorkRequestBoardStatus status, QWidget* parent)
    : BoardEmptyLane(taskBoardLaneStatusColor(status), AppTextStyle{14, 500}, parent) {
    setObjectName(QStringLiteral("taskBoardEmptyLane"));
}

// ---- lane

TaskBoardLaneView::TaskBoardLaneView(ProviderContainer& container, TaskBoardLaneKey key,
                                     RequestTicketAvatarImages* images, Hooks hooks,
                                     QWidget* parent)
    : BoardLaneBox(new TaskBoardLaneHeader(key.status), QByteArray(TaskBoardLaneCards::mimeType),
                   BoardLaneBoxLook{}, parent),
      container_(container), key_(key), images_(images), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("taskBoardLane"));
    setAcceptDrops(key.scope == TaskScope::mine);
    // Invalidates the provider for this key only, so a retry leaves the other lanes alone.
    body()->setOnRetry([this] { container_.invalidate(taskBoardLaneProvider(key_)); });
    container_.listen(
        taskBoardLaneProvider(key_), this,
        [this](const AsyncValue<TaskBoardLane>& value) { showValue(value); }, true);
}

// The pointer alone is not enough: the cards may still exist while the body shows something else,
// so both the body's state and its content are checked.
TaskBoardLaneCards* TaskBoardLaneView::cards() const {
    return body()->shown() == AsyncValueWidget::Shown::data && body()->content() == cards_.data()
               ? cards_.data()
               : nullptr;
}

TaskBoardEmptyLane* TaskBoardLaneView::emptyLane() const {
    return body()->shown() == AsyncValueWidget::Shown::data && body()->content() == empty_.data()
               ? empty_.data()
               : nullptr;
}

void TaskBoardLaneView::showValue(const AsyncValue<TaskBoardLane>& value) {
    // The badge keeps the last known total through a reload or a failed one.
    const TaskBoardLane* lane = value.valueOrNull();
    header()->setCount(lane ? std::optional<qint64>(lane->meta.total) : std::nullopt);

    const TaskQuery query = container_.read(taskBoardLaneQueryProvider(key_));
    // Without a shown query, as on the first load, the cause is a refresh.
    const auto cause = shownQuery_ && !(*shownQuery_ == query)
                           ? AsyncValueWidget::LoadingCause::reload
                           : AsyncValueWidget::LoadingCause::refresh;
    const bool showsData = value.hasValue() && !value.hasError() &&
                           (!value.isLoading() || cause == AsyncValueWidget::LoadingCause::reload);
    // Recorded only once the value has settled. If it were stored while the new query still loads,
    // the next loading value would look like a refresh and the cards would give way to the
    // spinner.
    if (showsData && !value.isLoading()) {
        shownQuery_ = query;
    }
    // Cards shown and cards to show: the same list takes the new rows (it keeps its place).
    if (showsData && !value.value().rows.isEmpty() && cards()) {
        cards_->setLane(value.value());
        return;
    }
    // Still empty: the view on screen depends only on the status, so it can stay.
    if (showsData && value.value().rows.isEmpty() && emptyLane()) {
        return;
    }
    // Reached for loading and error states and when the lane switches between empty and filled,
    // for example from no tasks to three.
    body()->setValue<TaskBoardLane>(
        value,
        [this](const TaskBoardLane& shown) -> QWidget* {
            if (shown.rows.isEmpty()) {
                empty_ = new TaskBoardEmptyLane(key_.status);
                return empty_;
            }
            cards_ = new TaskBoardLaneCards(container_, key_, images_);
            cards_->setOnOpen([this](const Task& task) {
                if (hooks_.openTask) {
                    hooks_.openTask(task);
                }
            });
            cards_->setLane(shown);
            return cards_;
        },
        cause);
}

bool TaskBoardLaneView::canAccept(const Task& task) const {
    return key_.scope == TaskScope::mine && task.canMoveTo(key_.status);
}

bool TaskBoardLaneView::drop(const Task& task) {
    // Cleared before the test, so a refused drop does not leave the lane highlighted.
    setDropHover(false);
    if (!canAccept(task)) {
        return false;
    }
    take(task);
    return true;
}

bool TaskBoardLaneView::acceptsId(const QString& id) const {
    if (!hooks_.findTask) {
        return false;
    }
    const std::optional<Task> task = hooks_.findTask(id);
    return task && canAccept(*task);
}

// Expects an id that acceptsId has agreed to, as canAccept is not asked again. The task is looked
// up afresh, and an id no longer found does nothing.
void TaskBoardLaneView::takeId(const QString& id) {
    if (const std::optional<Task> task = hooks_.findTask(id)) {
        take(*task);
    }
}

void TaskBoardLaneView::take(const Task& task) {
    if (key_.status == WorkRequestBoardStatus::rejected) {
        // The reason comes first; the sheet alone changes the board.
        if (hooks_.openRejectSheet) {
            hooks_.openRejectSheet(task.id);
        }
        return;
    }
    // The move runs on after the handle is dropped; its progress shows through the provider's
    // state, which blocks further moves in the cards.
    QCoro::Task<void> moving = container_.read(taskBoardMoveProvider).move(task, key_.status);
    Q_UNUSED(moving);
}

QColor TaskBoardLaneView::wash(const AppThemeData& theme) const {
    return ticketColumnWash(key_.status, theme);
}

QColor TaskBoardLaneView::ink(const AppThemeData& theme) const {
    return ticketColumnInk(theme, key_.status);
}
