/*
 * Shows a scope's tasks as lanes in a sideways scroll area. The filter state decides which lanes
 * exist: showLanes() rebuilds them when the set of statuses changes, and placeLanes() sizes them
 * by hand, both then and on every resize. Lanes reach back to the board through hooks for finding
 * a task, opening it or opening the reject sheet. A second listener turns a move's error into a
 * toast and then clears it.
 */
#include "features/task/presentation/widgets/board/task_board.h"

#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "features/task/presentation/widgets/board/task_board_lane_cards.h"
#include "features/task/presentation/widgets/board/task_board_lane_view.h"
#include "features/task/presentation/widgets/task_detail_page_opener.h"
#include "features/task/presentation/widgets/task_reject_side_sheet.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "shared/toast/app_toast.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

TaskBoard::TaskBoard(ProviderContainer& container, TaskScope scope, QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope),
      images_(new RequestTicketAvatarImages(container, this)), scroll_(new QScrollArea(this)),
      row_(new QWidget) {
    setObjectName(QStringLiteral("taskBoard"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The scroll area must not resize the row, because placeLanes() sets its size from the lanes.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    row_->setObjectName(QStringLiteral("taskBoardRow"));
    row_->setAutoFillBackground(false);
    // The row was made without a parent; setWidget() takes ownership of it.
    scroll_->setWidget(row_);
    openTask_ = [this](const Task& task) { openTaskDetailPage(this, container_, task.id); };
    openRejectSheet_ = [this](const QString& id) {
        QCoro::Task<void> sheet = showTaskRejectSideSheet(this, container_, id);
        Q_UNUSED(sheet);
    };
    // A newly loaded picture may belong to a card in any lane, so every lane that has cards drops
    // its kept images and repaints.
    connect(images_, &RequestTicketAvatarImages::imageReady, this, [this] {
        for (TaskBoardLaneView* lane : std::as_const(lanes_)) {
            if (TaskBoardLaneCards* cards = lane->cards()) {
                cards->cardsDelegate()->dropImages();
                cards->viewport()->update();
            }
        }
    });

    container_.listen(
        myTasksNotifierProvider(scope_), this,
        [this](const MyTasksState& state) {
            // A status filter leaves one lane; without it the scope's own list of statuses is
            // used.
            showLanes(state.status ? QList<WorkRequestBoardStatus>{*state.status}
                                   : TaskScopeViews::boardStatuses(scope_));
        },
        true);
    container_.listen(
        taskBoardMoveProvider, this,
        [this](const TaskBoardMoveState& state) { showMoveError(state.error); }, true);
}

TaskBoard::~TaskBoard() = default;

int TaskBoard::laneWidthFor(int laneCount, double available) {
    if (laneCount <= 0 || !std::isfinite(available)) {
        return kMinLaneWidth;
    }
    // Three lanes in 1000 px share 1000 − 32 = 968, so each gets 322. Two lanes in 500 px would
    // get 242 and are raised to 260, which makes the row scroll.
    const double each = std::floor((available - double(kLaneGap) * (laneCount - 1)) / laneCount);
    return each > kMinLaneWidth ? int(each) : kMinLaneWidth;
}

TaskBoardLaneView* TaskBoard::lane(WorkRequestBoardStatus status) const {
    for (TaskBoardLaneView* lane : lanes_) {
        if (lane->key().status == status) {
            return lane;
        }
    }
    // A status whose lane is filtered away gives null, so callers have to check.
    return nullptr;
}

int TaskBoard::laneWidth() const {
    return laneWidthFor(int(lanes_.size()), scroll_->width());
}

void TaskBoard::setTaskOpener(std::function<void(const Task&)> open) {
    // The lanes' hooks look up openTask_ at each tap, so a new opener also serves lanes that
    // already exist.
    openTask_ = std::move(open);
}

void TaskBoard::setRejectSheetOpener(std::function<void(const QString&)> open) {
    openRejectSheet_ = std::move(open);
}

std::optional<Task> TaskBoard::findTask(const QString& id) const {
    for (TaskBoardLaneView* lane : lanes_) {
        if (TaskBoardLaneCards* cards = lane->cards()) {
            const TaskBoardLaneCardsModel* model = cards->cardsModel();
            for (int row = 0; row < model->taskCount(); ++row) {
                if (model->taskAt(row)->id == id) {
                    // Returned as a copy, so the caller's task does not depend on the lane's model
                    // afterwards.
                    return *model->taskAt(row);
                }
            }
        }
    }
    return std::nullopt;
}

void TaskBoard::showLanes(const QList<WorkRequestBoardStatus>& statuses) {
    // Filter changes that leave the statuses alone keep the lane widgets, and with them whatever
    // the lanes hold.
    if (statuses == statuses_) {
        return;
    }
    statuses_ = statuses;
    // Lanes no longer shown let their providers go.
    qDeleteAll(lanes_);
    // The lanes were just deleted, so the list is emptied before anything can walk its dangling
    // pointers.
    lanes_.clear();
    TaskBoardLaneView::Hooks hooks;
    hooks.findTask = [this](const QString& id) { return findTask(id); };
    hooks.openTask = [this](const Task& task) {
        if (openTask_) {
            openTask_(task);
        }
    };
    hooks.openRejectSheet = [this](const QString& id) {
        if (openRejectSheet_) {
            openRejectSheet_(id);
        }
    };
    for (WorkRequestBoardStatus status : statuses) {
        auto* lane = new TaskBoardLaneView(container_, TaskBoardLaneKey{scope_, status}, images_,
                                           hooks, row_);
        lanes_.append(lane);
        // A child added to a parent that is already visible stays hidden until it is shown.
        lane->show();
    }
    placeLanes();
}

void TaskBoard::placeLanes() {
    const int count = int(lanes_.size());
    const int width = laneWidthFor(count, scroll_->width());
    // Four lanes in 900 px are 260 each, so the total is 1040 + 48 = 1088 and the scroll bar's
    // height is taken off the lanes.
    const int total = count * width + kLaneGap * std::max(0, count - 1);
    // Lanes wider together than the board leave room below them for the sideways scroll bar.
    const int height =
        scroll_->height() -
        (total > scroll_->width() ? scroll_->horizontalScrollBar()->sizeHint().height() : 0);
    int x = 0;
    for (TaskBoardLaneView* lane : std::as_const(lanes_)) {
        lane->setGeometry(x, 0, width, height);
        x += width + kLaneGap;
    }
    // x ends one gap past the last lane, so that gap is taken off again; with no lanes the result
    // would be −16 and is held at 0.
    row_->resize(std::max(0, x - kLaneGap), height);
}

void TaskBoard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Has to come before placeLanes(), which reads the scroll area's width and height.
    scroll_->setGeometry(rect());
    placeLanes();
}

void TaskBoard::showMoveError(const std::optional<QString>& error) {
    // The listener also gets states without an error, such as the one after clearError() below,
    // and these end here.
    if (!error) {
        return;
    }
    const QString message =
        AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *error);
    AppToast::Options options;
    options.isError = true;
    AppToast::show(message, options);
    // Cleared, so that the same refusal shows again next time.
    container_.read(taskBoardMoveProvider).clearError();
}
