/*
 * Feeds one lane's tasks to a painted list and answers what that list asks about each row.
 * TaskBoardLaneCards::setLane passes a new lane to the model, and the delegate reads the tasks
 * back from that model by row to measure, lay out and paint them. While a further page loads, the
 * row after the last task is the loading row, for which taskAt gives null; the delegate
 * dereferences the task unchecked, so it must be asked about task rows only.
 */
#include "features/task/presentation/widgets/board/task_board_lane_cards.h"

#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

namespace {

// Compares addresses, not contents: a replaced record counts as different even under the same id,
// which makes setLane reset. An empty `shorter` matches anything, so a first fill takes the insert
// path.
bool samePrefix(const TaskRows& shorter, const TaskRows& longer) {
    if (shorter.size() > longer.size()) {
        return false;
    }
    for (qsizetype row = 0; row < shorter.size(); ++row) {
        if (&shorter.at(row) != &longer.at(row)) {
            return false;
        }
    }
    return true;
}

} // namespace

// ---- model

TaskBoardLaneCardsModel::TaskBoardLaneCardsModel(QObject* parent) : PaintedLaneModel(parent) {
}

void TaskBoardLaneCardsModel::setLane(const TaskBoardLane& lane) {
    if (!samePrefix(lane_.rows, lane.rows)) {
        beginResetModel();
        lane_ = lane;
        endResetModel();
        return;
    }
    // From here the first `before` records are unchanged and only the tail can differ. Say 20
    // tasks plus the loading row become 40 tasks without one: row 20 is removed, then rows 20 to
    // 39 are inserted. If the lane were still loading, the row would return at 40.
    const int before = taskCount();
    // The loading row goes first because it holds the index the first new task needs.
    if (lane_.isLoadingMore && (!lane.isLoadingMore || lane.rows.size() != before)) {
        beginRemoveRows({}, before, before);
        lane_.isLoadingMore = false;
        endRemoveRows();
    }
    if (lane.rows.size() > before) {
        beginInsertRows({}, before, int(lane.rows.size()) - 1);
        lane_.rows = lane.rows;
        endInsertRows();
    }
    lane_.rows = lane.rows;
    lane_.meta = lane.meta;
    // Tests the model's own flag, which the removal above may have cleared, so a loading row that
    // stayed is not inserted twice.
    if (lane.isLoadingMore && !lane_.isLoadingMore) {
        beginInsertRows({}, taskCount(), taskCount());
        lane_.isLoadingMore = true;
        endInsertRows();
    }
}

const Task* TaskBoardLaneCardsModel::taskAt(int row) const {
    return row >= 0 && row < taskCount() ? &lane_.rows.at(row) : nullptr;
}

QString TaskBoardLaneCardsModel::cardId(int row) const {
    const Task* task = taskAt(row);
    return task ? task->id : QString();
}

QString TaskBoardLaneCardsModel::cardTitle(int row) const {
    const Task* task = taskAt(row);
    return task ? task->title : QString();
}

// ---- delegate

TaskBoardLaneCardsDelegate::TaskBoardLaneCardsDelegate(TaskBoardLaneCardsModel* model,
                                                       TaskBoardCard::Options options,
                                                       RequestTicketAvatarImages* images,
                                                       QObject* parent)
    : PaintedLaneDelegate(model, TaskBoardCard::kSpacing, TaskBoardCard::kRadius, parent),
      model_(model), options_(options), images_(images),
      style_(TaskBoardCard::styleFor(AppTheme::lightTheme())) {
}

const TaskBoardCard::Layout& TaskBoardLaneCardsDelegate::layoutAt(int row,
                                                                  const QWidget* view) const {
    return static_cast<const TaskBoardCard::Layout&>(cardLayoutAt(row, view));
}

void TaskBoardLaneCardsDelegate::restyleCards(const QWidget* view) {
    // The constructor has no view to ask and starts from the light theme; this replaces those
    // fonts with the ones for the view's theme.
    style_ = TaskBoardCard::styleFor(ThemeController::themeOf(view));
}

qreal TaskBoardLaneCardsDelegate::measureCard(int row) const {
    return TaskBoardCard::titleAdvance(*model_->taskAt(row), style_);
}

int TaskBoardLaneCardsDelegate::heightFor(int row, qreal measure, int width) const {
    return TaskBoardCard::heightFor(*model_->taskAt(row), options_, measure, width);
}

std::shared_ptr<const PaintedCardLayout>
TaskBoardLaneCardsDelegate::layCard(int row, int width, const QWidget* view) const {
    // The time is read once per layout, so whatever the layout derives from it stays fixed until
    // the card is laid out again.
    return TaskBoardCard::lay(*model_->taskAt(row), options_, width, style_,
                              ThemeController::themeOf(view), AppLocalizations::orEnglish(view),
                              QDateTime::currentDateTime());
}

void TaskBoardLaneCardsDelegate::paintCard(QPainter& painter, const QPointF& origin, int row,
                                           const PaintedCardLayout& layout, const QWidget* view,
                                           bool forDrag) const {
    TaskBoardCard::paint(painter, origin, *model_->taskAt(row),
                         static_cast<const TaskBoardCard::Layout&>(layout),
                         ThemeController::themeOf(view), forDrag ? nullptr : images_);
}

// ---- view

TaskBoardLaneCards::TaskBoardLaneCards(ProviderContainer& container, TaskBoardLaneKey key,
                                       RequestTicketAvatarImages* images, QWidget* parent)
    : PaintedLaneCards(QByteArray(mimeType), parent), container_(container), key_(key),
      model_(new TaskBoardLaneCardsModel(this)),
      delegate_(new TaskBoardLaneCardsDelegate(
          model_,
          TaskBoardCard::Options{key.scope == TaskScope::mine,
                                 TaskScopeViews::showsAssignee(key.scope)},
          images, this)) {
    setObjectName(QStringLiteral("taskBoardLaneCards"));
    setUp(model_, delegate_);
    // The move provider takes no lane key, so a move started in one lane blocks moves in each lane
    // that listens here.
    container_.listen(
        taskBoardMoveProvider, this,
        [this](const TaskBoardMoveState& state) { setMovesBlocked(state.isMoving); }, true);
}

TaskBoardLaneCards::~TaskBoardLaneCards() = default;

void TaskBoardLaneCards::setLane(const TaskBoardLane& lane) {
    // The model changes first, so laneChanged() already finds the new rows.
    model_->setLane(lane);
    laneChanged();
}

bool TaskBoardLaneCards::cardMovable(int row) const {
    const Task* task = model_->taskAt(row);
    if (!task || key_.scope != TaskScope::mine) {
        return false;
    }
    // One allowed target status is enough; a task that can move nowhere is not movable, even on
    // the `mine` scope.
    for (WorkRequestBoardStatus status : WorkRequestBoardStatusApi::values) {
        if (task->canMoveTo(status)) {
            return true;
        }
    }
    return false;
}

void TaskBoardLaneCards::openCard(int row) {
    const Task* task = model_->taskAt(row);
    if (task && onOpen_) {
        // The tap may take the board away: hand over a copy.
        const Task opened = *task;
        onOpen_(opened);
    }
}

void TaskBoardLaneCards::requestMore() {
    // Dropping the QCoro task does not cancel the coroutine. Nothing is awaited here: new rows
    // arrive later through setLane.
    QCoro::Task<void> loading = container_.read(taskBoardLaneProvider(key_)).loadMore();
    Q_UNUSED(loading);
}

QColor TaskBoardLaneCards::laneWash() const {
    return ticketColumnWash(key_.status, ThemeController::themeOf(this));
}
