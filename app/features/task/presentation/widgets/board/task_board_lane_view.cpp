#include "features/task/presentation/widgets/board/task_board_lane_view.h"

#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/elided_label.h"
#include "common_widget/views/async_value_widget.h"
#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "features/task/presentation/widgets/board/task_board_lane_cards.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>

namespace {

constexpr int kHeaderHeight = 32;
constexpr int kDot = 8;
constexpr int kBadgeHeight = 20;
constexpr qreal kBoxBorder = 1.5;
constexpr qreal kBoxRadius = 8;
constexpr int kBoxPadding = 8;

} // namespace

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

// ---- header

TaskBoardLaneHeader::TaskBoardLaneHeader(WorkRequestBoardStatus status, QWidget* parent)
    : QWidget(parent), status_(status), title_(new ElidedLabel({}, this)) {
    setObjectName(QStringLiteral("taskBoardLaneHeader"));
    setFixedHeight(kHeaderHeight);
    retranslate();
}

void TaskBoardLaneHeader::setCount(std::optional<qint64> count) {
    if (count == count_) {
        return;
    }
    count_ = count;
    resizeEvent(nullptr);
    update();
}

QString TaskBoardLaneHeader::title() const {
    return title_->fullText();
}

QSize TaskBoardLaneHeader::sizeHint() const {
    return {260, kHeaderHeight};
}

int TaskBoardLaneHeader::badgeWidth() const {
    if (!count_) {
        return 0;
    }
    const QFontMetrics metrics(
        AppTheme::font(ThemeController::themeOf(this), AppTextStyle{12, 600}));
    return std::max(kBadgeHeight, metrics.horizontalAdvance(QString::number(*count_)) + 12);
}

void TaskBoardLaneHeader::retranslate() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    title_->setFont(AppTheme::font(theme, AppTextStyle{14, 600}));
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
    title_->setPalette(palette);
    title_->setFullText(
        WorkRequestBoardStatusApi::localizedTitle(status_, AppLocalizations::orEnglish(this)));
}

void TaskBoardLaneHeader::resizeEvent(QResizeEvent*) {
    const int left = kDot + 8;
    const int badge = badgeWidth();
    const int room = std::max(0, width() - left - (badge > 0 ? badge + 8 : 0));
    title_->setGeometry(left, 0, std::min(room, title_->sizeHint().width()), height());
}

void TaskBoardLaneHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = taskBoardLaneStatusColor(status_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, (height() - kDot) / 2.0, kDot, kDot));
    if (count_) {
        const AppThemeData& theme = ThemeController::themeOf(this);
        const int badge = badgeWidth();
        const QRectF box(title_->geometry().right() + 9, (height() - kBadgeHeight) / 2.0, badge,
                         kBadgeHeight);
        painter.setBrush(colour);
        painter.drawRoundedRect(box, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
        painter.setPen(Qt::white);
        painter.setFont(AppTheme::font(theme, AppTextStyle{12, 600}));
        painter.drawText(box, Qt::AlignCenter, QString::number(*count_));
    }
}

void TaskBoardLaneHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        retranslate();
        resizeEvent(nullptr);
        update();
    }
}

// ---- empty lane

TaskBoardEmptyLane::TaskBoardEmptyLane(WorkRequestBoardStatus status, QWidget* parent)
    : QWidget(parent), status_(status) {
    setObjectName(QStringLiteral("taskBoardEmptyLane"));
    setAccessibleName(text());
}

QString TaskBoardEmptyLane::text() const {
    return AppLocalizations::orEnglish(this).no_data_here();
}

void TaskBoardEmptyLane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = taskBoardLaneStatusColor(status_);
    DottedBorderPainter::paintOutline(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                      colour, 1, 8, 4, 4);
    painter.setPen(colour);
    painter.setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{14, 500}));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void TaskBoardEmptyLane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(text());
        update();
    }
}

// ---- lane

TaskBoardLaneView::TaskBoardLaneView(ProviderContainer& container, TaskBoardLaneKey key,
                                     RequestTicketAvatarImages* images, Hooks hooks,
                                     QWidget* parent)
    : QWidget(parent), container_(container), key_(key), images_(images), hooks_(std::move(hooks)),
      header_(new TaskBoardLaneHeader(key.status, this)), body_(new AsyncValueWidget(this)) {
    setObjectName(QStringLiteral("taskBoardLane"));
    setAcceptDrops(key.scope == TaskScope::mine);
    body_->setSkipLoadingOnRefresh(false);
    body_->setSkipLoadingOnReload(true);
    body_->setSkipError(false);
    body_->setOnRetry([this] { container_.invalidate(taskBoardLaneProvider(key_)); });
    container_.listen(
        taskBoardLaneProvider(key_), this,
        [this](const AsyncValue<TaskBoardLane>& value) { showValue(value); }, true);
}

TaskBoardLaneCards* TaskBoardLaneView::cards() const {
    return body_->shown() == AsyncValueWidget::Shown::data && body_->content() == cards_.data()
               ? cards_.data()
               : nullptr;
}

TaskBoardEmptyLane* TaskBoardLaneView::emptyLane() const {
    return body_->shown() == AsyncValueWidget::Shown::data && body_->content() == empty_.data()
               ? empty_.data()
               : nullptr;
}

void TaskBoardLaneView::showValue(const AsyncValue<TaskBoardLane>& value) {
    // The badge keeps the last known total through a reload or a failed one.
    const TaskBoardLane* lane = value.valueOrNull();
    header_->setCount(lane ? std::optional<qint64>(lane->meta.total) : std::nullopt);

    const TaskQuery query = container_.read(taskBoardLaneQueryProvider(key_));
    const auto cause = shownQuery_ && !(*shownQuery_ == query)
                           ? AsyncValueWidget::LoadingCause::reload
                           : AsyncValueWidget::LoadingCause::refresh;
    const bool showsData = value.hasValue() && !value.hasError() &&
                           (!value.isLoading() || cause == AsyncValueWidget::LoadingCause::reload);
    if (showsData && !value.isLoading()) {
        shownQuery_ = query;
    }
    // Cards shown and cards to show: the same list takes the new rows (it keeps its place).
    if (showsData && !value.value().rows.isEmpty() && cards()) {
        cards_->setLane(value.value());
        return;
    }
    if (showsData && value.value().rows.isEmpty() && emptyLane()) {
        return;
    }
    body_->setValue<TaskBoardLane>(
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
    setDropHover(false);
    if (!canAccept(task)) {
        return false;
    }
    if (key_.status == WorkRequestBoardStatus::rejected) {
        // The reason comes first; the sheet alone changes the board.
        if (hooks_.openRejectSheet) {
            hooks_.openRejectSheet(task.id);
        }
        return true;
    }
    QCoro::Task<void> moving = container_.read(taskBoardMoveProvider).move(task, key_.status);
    Q_UNUSED(moving);
    return true;
}

std::optional<Task> TaskBoardLaneView::draggedTask(const QMimeData* mime) const {
    const QString type = QString::fromLatin1(TaskBoardLaneCards::mimeType);
    if (!mime || !mime->hasFormat(type) || !hooks_.findTask) {
        return std::nullopt;
    }
    return hooks_.findTask(QString::fromUtf8(mime->data(type)));
}

void TaskBoardLaneView::setDropHover(bool hover) {
    if (hover != dropHover_) {
        dropHover_ = hover;
        update();
    }
}

void TaskBoardLaneView::dragEnterEvent(QDragEnterEvent* event) {
    const std::optional<Task> task = draggedTask(event->mimeData());
    if (task && canAccept(*task)) {
        setDropHover(true);
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TaskBoardLaneView::dragMoveEvent(QDragMoveEvent* event) {
    if (dropHover_) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TaskBoardLaneView::dragLeaveEvent(QDragLeaveEvent*) {
    setDropHover(false);
}

void TaskBoardLaneView::dropEvent(QDropEvent* event) {
    const std::optional<Task> task = draggedTask(event->mimeData());
    if (task && drop(*task)) {
        event->acceptProposedAction();
    } else {
        setDropHover(false);
        event->ignore();
    }
}

void TaskBoardLaneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The box takes the body's place below the header; the body stays inside its padding.
    const int top = header_->height() + 8;
    header_->setGeometry(0, 0, width(), header_->height());
    body_->setGeometry(kBoxPadding, top + kBoxPadding, std::max(0, width() - 2 * kBoxPadding),
                       std::max(0, height() - top - 2 * kBoxPadding));
}

void TaskBoardLaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const int top = header_->height() + 8;
    const QRectF box =
        QRectF(0, top, width(), height() - top)
            .adjusted(kBoxBorder / 2, kBoxBorder / 2, -kBoxBorder / 2, -kBoxBorder / 2);
    painter.setBrush(ticketColumnWash(key_.status, theme));
    painter.setPen(dropHover_ ? QPen(ticketColumnInk(theme, key_.status), kBoxBorder)
                              : QPen(Qt::NoPen));
    painter.drawRoundedRect(box, kBoxRadius, kBoxRadius);
}
