#include "features/task/presentation/widgets/board/task_board_lane_cards.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/app_loading_indicator.h"
#include "common_widget/decor/elevation_shadow.h"
#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr int kLoadAheadPx = 200;
constexpr int kDragShadow = 8;
constexpr qreal kDraggedOpacity = 0.35;
// Painted cards kept per lane: a screenful of cards and as many again around it.
constexpr int kKeptImages = 24;

// One card on screen, as a list item named by the task's title, pressed as a tap.
class TaskBoardCardAccessible final : public ActionablePaintedItemAccessible {
public:
    TaskBoardCardAccessible(TaskBoardLaneCards* view, int slot)
        : ActionablePaintedItemAccessible(view), view_(view), slot_(slot) {}

    bool isValid() const override { return view_ && row() >= 0; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid() || kind != QAccessible::Name) {
            return {};
        }
        return view_->cardsModel()->taskAt(row())->title;
    }
    QRect rect() const override {
        return isValid() ? onScreen(view_->cardRect(row()), view_->viewport()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !view_ || !view_->isVisible() || hostHidden();
        state.focusable = true;
        state.focused = isValid() && view_->hasFocus() && view_->currentIndex().row() == row();
        return state;
    }

protected:
    void press() override { view_->openRow(row()); }

private:
    int row() const {
        if (!view_) {
            return -1;
        }
        const auto [first, count] = view_->visibleCards();
        return slot_ < count ? first + slot_ : -1;
    }

    QPointer<TaskBoardLaneCards> view_;
    int slot_;
};

class TaskBoardLaneCardsAccessible final : public PaintedItemsAccessible {
public:
    explicit TaskBoardLaneCardsAccessible(TaskBoardLaneCards* view)
        : PaintedItemsAccessible(view, QAccessible::List) {}

    TaskBoardLaneCards* view() const { return static_cast<TaskBoardLaneCards*>(widget()); }
    int childCount() const override { return view()->visibleCards().second; }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new TaskBoardCardAccessible(view(), slot);
    }
};

QAccessibleInterface* laneCardsFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TaskBoardLaneCards") && object && object->isWidgetType()) {
        return new TaskBoardLaneCardsAccessible(static_cast<TaskBoardLaneCards*>(object));
    }
    return nullptr;
}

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

TaskBoardLaneCardsModel::TaskBoardLaneCardsModel(QObject* parent) : QAbstractListModel(parent) {
}

void TaskBoardLaneCardsModel::setLane(const TaskBoardLane& lane) {
    if (!samePrefix(lane_.rows, lane.rows)) {
        beginResetModel();
        lane_ = lane;
        endResetModel();
        return;
    }
    const int before = taskCount();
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
    if (lane.isLoadingMore && !lane_.isLoadingMore) {
        beginInsertRows({}, taskCount(), taskCount());
        lane_.isLoadingMore = true;
        endInsertRows();
    }
}

const Task* TaskBoardLaneCardsModel::taskAt(int row) const {
    return row >= 0 && row < taskCount() ? &lane_.rows.at(row) : nullptr;
}

int TaskBoardLaneCardsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : taskCount() + (lane_.isLoadingMore ? 1 : 0);
}

QVariant TaskBoardLaneCardsModel::data(const QModelIndex& index, int role) const {
    const Task* task = taskAt(index.row());
    if (task && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)) {
        return task->title;
    }
    return {};
}

// ---- delegate

TaskBoardLaneCardsDelegate::TaskBoardLaneCardsDelegate(TaskBoardLaneCardsModel* model,
                                                       TaskBoardCard::Options options,
                                                       RequestTicketAvatarImages* images,
                                                       QObject* parent)
    : QStyledItemDelegate(parent), model_(model), options_(options), images_(images),
      style_(TaskBoardCard::styleFor(AppTheme::lightTheme())) {
}

void TaskBoardLaneCardsDelegate::setCardWidth(int width) {
    if (width == width_) {
        return;
    }
    width_ = width;
    for (Measured& measured : measured_) {
        measured.layout.reset();
        measured.image = QPixmap();
        measured.paintedOnce = false;
    }
    imaged_.clear();
}

void TaskBoardLaneCardsDelegate::dropImages() {
    for (Measured& measured : measured_) {
        measured.image = QPixmap();
    }
    imaged_.clear();
}

void TaskBoardLaneCardsDelegate::restyle(QWidget* view, const QColor& behind) {
    style_ = TaskBoardCard::styleFor(ThemeController::themeOf(view));
    behind_ = behind;
    measured_.clear();
    imaged_.clear();
}

void TaskBoardLaneCardsDelegate::prune() {
    QHash<const Task*, Measured> kept;
    for (int row = 0; row < model_->taskCount(); ++row) {
        const Task* task = model_->taskAt(row);
        auto found = measured_.constFind(task);
        if (found != measured_.constEnd()) {
            kept.insert(task, found.value());
        }
    }
    measured_.swap(kept);
    imaged_.removeIf([this](const Task* task) { return !measured_.contains(task); });
}

TaskBoardLaneCardsDelegate::Measured&
TaskBoardLaneCardsDelegate::measuredOf(const Task& task) const {
    auto found = measured_.find(&task);
    if (found == measured_.end()) {
        found =
            measured_.insert(&task, Measured{TaskBoardCard::titleAdvance(task, style_), nullptr});
    }
    return found.value();
}

int TaskBoardLaneCardsDelegate::cardHeight(int row) const {
    const Task* task = model_->taskAt(row);
    if (!task) {
        return kLoadingRowHeight;
    }
    return TaskBoardCard::heightFor(*task, options_, measuredOf(*task).titleAdvance, width_);
}

const TaskBoardCard::Layout& TaskBoardLaneCardsDelegate::layoutAt(int row,
                                                                  const QWidget* view) const {
    const Task& task = *model_->taskAt(row);
    Measured& measured = measuredOf(task);
    if (!measured.layout || measured.layout->width != width_) {
        measured.layout =
            TaskBoardCard::lay(task, options_, width_, style_, ThemeController::themeOf(view),
                               AppLocalizations::orEnglish(view), QDateTime::currentDateTime());
        ++built_;
    }
    return *measured.layout;
}

const QPixmap& TaskBoardLaneCardsDelegate::imageAt(int row, const QWidget* view) const {
    const Task& task = *model_->taskAt(row);
    const TaskBoardCard::Layout& layout = layoutAt(row, view);
    Measured& measured = measuredOf(task);
    const qreal dpr = view ? view->devicePixelRatioF() : 1.0;
    if (measured.image.isNull() || measured.image.devicePixelRatio() != dpr) {
        QPixmap image(QSize(layout.width, layout.height) * dpr);
        image.setDevicePixelRatio(dpr);
        image.fill(behind_.isValid() ? behind_ : QColor(Qt::transparent));
        QPainter painter(&image);
        TaskBoardCard::paint(painter, QPointF(0, 0), task, layout, ThemeController::themeOf(view),
                             images_);
        painter.end();
        measured.image = image;
        imaged_.removeOne(&task);
        imaged_.append(&task);
        while (imaged_.size() > kKeptImages) {
            measured_[imaged_.takeFirst()].image = QPixmap();
        }
    }
    return measured.image;
}

QSize TaskBoardLaneCardsDelegate::sizeHint(const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
    const int row = index.row();
    const int gap = row + 1 < model_->rowCount() ? TaskBoardCard::kSpacing : 0;
    return {width_, cardHeight(row) + gap};
}

void TaskBoardLaneCardsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const Task* task = model_->taskAt(index.row());
    if (!task) {
        return;
    }
    const QWidget* view = option.widget;
    const TaskBoardCard::Layout& layout = layoutAt(index.row(), view);
    const qreal opacity = !draggedId_.isEmpty() && task->id == draggedId_ ? kDraggedOpacity : 1.0;
    // Scrolling blits the cards it painted before; a card is drawn again only at a new width,
    // in a new look or when it left the few kept.
    Measured& measured = measuredOf(*task);
    painter->save();
    if (opacity < 1.0) {
        painter->setOpacity(painter->opacity() * opacity);
    }
    if (!measured.paintedOnce && measured.image.isNull()) {
        measured.paintedOnce = true;
        TaskBoardCard::paint(*painter, option.rect.topLeft(), *task, layout,
                             ThemeController::themeOf(view), images_);
    } else {
        painter->drawPixmap(option.rect.topLeft(), imageAt(index.row(), view));
    }
    painter->restore();
    if (focusShown_ && (option.state & QStyle::State_HasFocus) && view && view->hasFocus()) {
        keyboard_focus::drawRing(*painter, view,
                                 QRectF(option.rect.topLeft(), QSizeF(layout.width, layout.height)),
                                 TaskBoardCard::kRadius);
    }
}

// ---- view

TaskBoardLaneCards::TaskBoardLaneCards(ProviderContainer& container, TaskBoardLaneKey key,
                                       RequestTicketAvatarImages* images, QWidget* parent)
    : QListView(parent), container_(container), key_(key),
      model_(new TaskBoardLaneCardsModel(this)),
      delegate_(new TaskBoardLaneCardsDelegate(
          model_,
          TaskBoardCard::Options{key.scope == TaskScope::mine,
                                 TaskScopeViews::showsAssignee(key.scope)},
          images, this)) {
    static const bool accessible = [] {
        QAccessible::installFactory(laneCardsFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("taskBoardLaneCards"));
    keyboard_focus::track();
    setModel(model_);
    setItemDelegate(delegate_);
    delegate_->restyle(this, ticketColumnWash(key_.status, ThemeController::themeOf(this)));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(false);
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // The lane's wash shows through: no base colour behind the cards.
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    verticalScrollBar()->setSingleStep(24);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadMore(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { scheduleLoadCheck(); });
    container_.listen(
        taskBoardMoveProvider, this,
        [this](const TaskBoardMoveState& state) { moving_ = state.isMoving; }, true);
}

TaskBoardLaneCards::~TaskBoardLaneCards() = default;

void TaskBoardLaneCards::setLane(const TaskBoardLane& lane) {
    model_->setLane(lane);
    delegate_->prune();
    syncLoadingRow();
    scheduleLoadCheck();
}

void TaskBoardLaneCards::syncLoadingRow() {
    const int row = model_->taskCount();
    if (model_->lane().isLoadingMore) {
        const QModelIndex index = model_->index(row);
        if (!indexWidget(index)) {
            auto* spinner = AppLoadingIndicator::centered(35);
            spinner->setObjectName(QStringLiteral("taskBoardLaneLoadingRow"));
            setIndexWidget(index, spinner);
            loadingRow_ = spinner;
        }
    } else if (loadingRow_) {
        loadingRow_->deleteLater();
        loadingRow_ = nullptr;
    }
}

bool TaskBoardLaneCards::canDrag(int row) const {
    const Task* task = model_->taskAt(row);
    if (!task || key_.scope != TaskScope::mine || moving_) {
        return false;
    }
    for (WorkRequestBoardStatus status : WorkRequestBoardStatusApi::values) {
        if (task->canMoveTo(status)) {
            return true;
        }
    }
    return false;
}

void TaskBoardLaneCards::openRow(int row) {
    const Task* task = model_->taskAt(row);
    if (task && onOpen_) {
        // The tap may take the board away: hand over a copy.
        const Task opened = *task;
        onOpen_(opened);
    }
}

std::pair<int, int> TaskBoardLaneCards::visibleCards() const {
    const int count = model_->taskCount();
    if (count == 0) {
        return {0, 0};
    }
    const QModelIndex top = indexAt(QPoint(1, 0));
    int first = top.isValid() ? top.row() : 0;
    first = std::min(first, count - 1);
    const QRect shown = viewport()->rect();
    int last = first;
    while (last + 1 < count && visualRect(model_->index(last + 1)).intersects(shown)) {
        ++last;
    }
    if (!visualRect(model_->index(first)).intersects(shown)) {
        return {0, 0};
    }
    return {first, last - first + 1};
}

QRect TaskBoardLaneCards::cardRect(int row) const {
    const QRect rect = visualRect(model_->index(row));
    return QRect(rect.topLeft(), QSize(delegate_->cardWidth(), delegate_->cardHeight(row)));
}

QPixmap TaskBoardLaneCards::dragPixmap(int row) const {
    const Task* task = model_->taskAt(row);
    if (!task) {
        return {};
    }
    const TaskBoardCard::Layout& layout = delegate_->layoutAt(row, this);
    const qreal dpr = devicePixelRatioF();
    const QSize size(layout.width + 2 * kDragShadow, layout.height + 2 * kDragShadow);
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(kDragShadow, kDragShadow, layout.width, layout.height);
    // Raised: elevation 8 on a transparent surface.
    paintElevationShadow(painter, card, TaskBoardCard::kRadius, kDragShadow, 3, 10);
    TaskBoardCard::paint(painter, card.topLeft(), *task, layout, ThemeController::themeOf(this),
                         nullptr);
    return pixmap;
}

void TaskBoardLaneCards::startCardDrag(int row, const QPoint& grabbedAt) {
    const Task* task = model_->taskAt(row);
    if (!task) {
        return;
    }
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(mimeType), task->id.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(dragPixmap(row));
    drag->setHotSpot(grabbedAt - cardRect(row).topLeft() + QPoint(kDragShadow, kDragShadow));
    draggedId_ = task->id;
    delegate_->setDraggedId(draggedId_);
    viewport()->update();
    QPointer<TaskBoardLaneCards> self(this);
    drag->exec(Qt::MoveAction);
    if (!self) {
        return;
    }
    draggedId_.clear();
    delegate_->setDraggedId({});
    viewport()->update();
}

void TaskBoardLaneCards::scheduleLoadCheck() {
    if (loadCheckQueued_) {
        return;
    }
    loadCheckQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        loadCheckQueued_ = false;
        maybeLoadMore();
    });
}

void TaskBoardLaneCards::maybeLoadMore() {
    const TaskBoardLane& lane = model_->lane();
    if (lane.isLoadingMore || !lane.meta.hasNextPage()) {
        return;
    }
    // The heights of rows just added count before the scroll range is read.
    executeDelayedItemsLayout();
    const QScrollBar* bar = verticalScrollBar();
    if (bar->value() >= bar->maximum() - kLoadAheadPx) {
        QCoro::Task<void> loading = container_.read(taskBoardLaneProvider(key_)).loadMore();
        Q_UNUSED(loading);
    }
}

void TaskBoardLaneCards::resizeEvent(QResizeEvent* event) {
    delegate_->setCardWidth(viewport()->width());
    QListView::resizeEvent(event);
    scheduleDelayedItemsLayout();
    scheduleLoadCheck();
}

void TaskBoardLaneCards::mousePressEvent(QMouseEvent* event) {
    delegate_->setFocusShown(false);
    const QModelIndex index = indexAt(event->position().toPoint());
    pressedRow_ =
        event->button() == Qt::LeftButton && model_->taskAt(index.row()) ? index.row() : -1;
    pressedAt_ = event->position().toPoint();
    dragged_ = false;
    QListView::mousePressEvent(event);
}

void TaskBoardLaneCards::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && pressedRow_ >= 0) {
        // No long press: a card that may move follows the pointer as soon as it moves.
        if (!dragged_ &&
            (event->position().toPoint() - pressedAt_).manhattanLength() >=
                QApplication::startDragDistance() &&
            canDrag(pressedRow_)) {
            dragged_ = true;
            startCardDrag(pressedRow_, pressedAt_);
        }
        return;
    }
    QListView::mouseMoveEvent(event);
}

void TaskBoardLaneCards::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = pressedRow_;
    const bool dragged = dragged_;
    pressedRow_ = -1;
    dragged_ = false;
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && pressed >= 0 && !dragged &&
        indexAt(event->position().toPoint()).row() == pressed) {
        openRow(pressed);
    }
}

void TaskBoardLaneCards::keyPressEvent(QKeyEvent* event) {
    delegate_->setFocusShown(true);
    viewport()->update();
    const int row = currentIndex().row();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space) &&
        model_->taskAt(row)) {
        openRow(row);
        return;
    }
    // The spinner row takes no focus.
    if (event->key() == Qt::Key_Down && row + 1 >= model_->taskCount()) {
        return;
    }
    QListView::keyPressEvent(event);
}

void TaskBoardLaneCards::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        delegate_->setFocusShown(true);
        if (!currentIndex().isValid() && model_->taskCount() > 0) {
            setCurrentIndex(model_->index(0));
        }
    }
    QListView::focusInEvent(event);
}

void TaskBoardLaneCards::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        delegate_->restyle(this, ticketColumnWash(key_.status, ThemeController::themeOf(this)));
        scheduleDelayedItemsLayout();
        viewport()->update();
    }
}
