/*
 * Shows the list of meeting minutes with its loading, disconnected and error cases. The body
 * listens to the list provider, sorts each state into one case and swaps its single content widget
 * when the case changes. In the list case that widget is a QListView that listens to the list and
 * the selection itself and passes both to its model; scrolling near the end asks for the next
 * page, and a tap or key sets the selected id. Below desktop size a detail page is pushed as well,
 * and a socket check is requested once that page is popped.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_panel.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/views/disconnected_view.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/socket/check/meeting_minute_socket_check_coordinator.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_detail_page.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_list_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_header.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_model.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QCoroTask>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kMeetingMinuteLoadMoreReach = 200;

// The refresh icon and a text in the brand colour, tappable: the footer's "Tap to retry"
// and the error's "Retry".
CommonInkWell* meetingMinuteRetryAction(const QString& text, std::function<void()> onTap,
                                        const QWidget* context) {
    // Built without a parent: the row is handed to the ink well, which is returned to the caller
    // to place in a layout.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Read once here, so after a theme change the icon keeps its old colour until the action is
    // built again.
    const QColor brand = appColors(context).brandText;
    row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/refresh_icon.svg"), 16, 16, brand));
    auto* label = new QLabel(text);
    applyTextStyle(label, appTextTheme(label).bodyCompactMedium);
    applyTextColor(label, AppTextColorRole::brandText);
    row->addWidget(label);
    auto* well = new CommonInkWell(content, std::move(onTap));
    well->setBorderRadius(6);
    well->setPadding(QMargins(6, 4, 6, 4));
    well->setCursor(Qt::PointingHandCursor);
    well->setAccessibleName(text);
    return well;
}

QLabel* meetingMinuteMutedMessage(const QString& text, const QWidget* context) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    applyTextStyle(label, appTextTheme(context).bodyCompact);
    applyTextColor(label, AppTextColorRole::onSurfaceVariant);
    return label;
}

QCoro::Task<void>
askMeetingMinuteCheck(std::shared_ptr<MeetingMinuteSocketCheckCoordinator> coordinator) {
    // No caller awaits this task, so an exception is caught and logged here instead of being lost
    // in it. The coordinator is taken by value: the coroutine's own shared_ptr keeps it alive
    // while the check is pending.
    try {
        QCoro::Task<void> asking = coordinator->requestCheck();
        co_await asking;
    } catch (...) {
        devLog(QStringLiteral("[MeetingMinuteLoadedList] check after the detail failed: ") +
               exceptionText(std::current_exception()));
    }
}

} // namespace

// Sorts a state into one of four cases, with minutes taking precedence. Loading with 20 minutes
// held is the list, and so is an error with 20 minutes; no minutes, no loading and no error is an
// empty list. The loading test comes first, so a reload with nothing to show hides an earlier
// error.
MeetingMinuteListBodyCase meetingMinuteListBodyCase(const MeetingMinuteListState& state) {
    if (state.isLoading && state.minutes.isEmpty()) {
        return MeetingMinuteListBodyCase::loading;
    }
    if (!state.error || !state.minutes.isEmpty()) {
        return MeetingMinuteListBodyCase::list;
    }
    return DisconnectedView::matches(*state.error) ? MeetingMinuteListBodyCase::disconnected
                                                   : MeetingMinuteListBodyCase::error;
}

// ---- MeetingMinuteListPanel ----

MeetingMinuteListPanel::MeetingMinuteListPanel(ProviderContainer& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("meetingMinuteListPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new MeetingMinuteListHeader(container, this);
    // Without a parent the question is put with a null context, as the widget has no place in a
    // window yet; resizeEvent asks again with the panel itself.
    header_->setVisible(ScreenSizeUtil::isDesktopSize(parentWidget() ? this : nullptr));
    column->addWidget(header_);
    body_ = new MeetingMinuteListBody(container, this);
    column->addWidget(body_, 1);
}

void MeetingMinuteListPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Below desktop size the page's app bar holds the title and the filter.
    header_->setVisible(ScreenSizeUtil::isDesktopSize(this));
}

// ---- MeetingMinuteListBody ----

MeetingMinuteListBody::MeetingMinuteListBody(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("meetingMinuteListBody"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    container_.listen(meetingMinuteListNotifierProvider, this, [this] { update(); });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &MeetingMinuteListBody::restyle);
    update();
}

void MeetingMinuteListBody::restyle() {
    // The list repaints itself; the other cases are built in the look of the moment.
    if (built_ && case_ != MeetingMinuteListBodyCase::list) {
        show(case_, shownError_);
    }
}

void MeetingMinuteListBody::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        restyle();
    }
}

void MeetingMinuteListBody::update() {
    if (container_.isDisposed()) {
        return;
    }
    const MeetingMinuteListState& state =
        container_.read(meetingMinuteListNotifierProvider).state();
    // A state still in the list case leaves the list alone, so a further page keeps the scroll
    // position. In the error case a changed text, say "A" to "B", does rebuild.
    const MeetingMinuteListBodyCase next = meetingMinuteListBodyCase(state);
    // The list follows the state itself; the other cases are rebuilt only when they change.
    if (built_ && next == case_ &&
        (next != MeetingMinuteListBodyCase::error || shownError_ == state.error)) {
        return;
    }
    show(next, state.error);
}

// Replaces the content with a new widget for the given case, even when the case is the same, which
// is how restyle picks up new colours and texts.
void MeetingMinuteListBody::show(MeetingMinuteListBodyCase next,
                                 const std::optional<QString>& error) {
    built_ = true;
    case_ = next;
    // error may refer to shownError_ itself when restyle calls, so shownError_ must not be cleared
    // before error is last read.
    shownError_ = error;
    if (content_) {
        content_->hide();
        layout_->removeWidget(content_);
        // Deleted later, not at once: a retry tap inside the old content can lead here, and its
        // handler must be able to finish. It is hidden first because it lives on until the event
        // loop runs.
        content_->deleteLater();
    }
    list_ = nullptr;
    switch (next) {
    case MeetingMinuteListBodyCase::loading:
        content_ = AppLoadingIndicator::centered(35);
        break;
    case MeetingMinuteListBodyCase::list:
        list_ = new MeetingMinuteLoadedList(container_);
        content_ = list_;
        break;
    case MeetingMinuteListBodyCase::disconnected:
        content_ = new DisconnectedView([this] { retry(); });
        break;
    case MeetingMinuteListBodyCase::error:
        content_ = new MeetingMinuteListErrorState(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                   error.value_or(QString())),
            [this] { retry(); });
        break;
    }
    layout_->addWidget(content_, 1);
}

void MeetingMinuteListBody::retry() {
    if (!container_.isDisposed()) {
        container_.read(meetingMinuteListNotifierProvider).load();
    }
}

// ---- MeetingMinuteLoadedList ----

MeetingMinuteLoadedList::MeetingMinuteLoadedList(ProviderContainer& container, QWidget* parent)
    : QListView(parent), container_(container), model_(new MeetingMinuteListModel(this)),
      delegate_(new MeetingMinuteListDelegate(this)) {
    setObjectName(QStringLiteral("meetingMinuteLoadedList"));
    setFrameShape(QFrame::NoFrame);
    setSpacing(2);
    setViewportMargins(2, 2, 2, 2);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setItemDelegate(delegate_);
    setModel(model_);
    // The body creates the list without a parent, so this first answer comes from a null context;
    // resizeEvent asks again once the list is given its size.
    desktop_ = ScreenSizeUtil::isDesktopSize(parentWidget() ? this : nullptr);
    delegate_->setDimUnselected(desktop_);

    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { tapRow(index.row()); });
    connect(model_, &MeetingMinuteListModel::footerChanged, this,
            &MeetingMinuteLoadedList::placeFooter);
    // A reload may bring other texts under the same ids.
    connect(model_, &QAbstractItemModel::modelReset, delegate_,
            &MeetingMinuteListDelegate::clearHeights);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MeetingMinuteLoadedList::onScroll);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, viewport(),
            qOverload<>(&QWidget::update));
    container_.listen(meetingMinuteListNotifierProvider, this, [this] { sync(); });
    container_.listen(selectedMeetingMinuteProvider, this, [this] { sync(); });
    // Comes after the connections, because the first state may already have a footer and
    // footerChanged must reach placeFooter.
    sync();
}

QWidget* MeetingMinuteLoadedList::footer() const {
    return model_->hasFooter() ? indexWidget(model_->index(model_->minuteCount())) : nullptr;
}

// Hands the list and the selection to the model together, whichever of the two providers changed;
// the model works out which rows are affected.
void MeetingMinuteLoadedList::sync() {
    if (container_.isDisposed()) {
        return;
    }
    const MeetingMinuteListState& state =
        container_.read(meetingMinuteListNotifierProvider).state();
    const std::optional<MeetingMinute>& selected = container_.read(selectedMeetingMinuteProvider);
    model_->setState(state, selected ? std::optional<QString>(selected->id) : std::nullopt);
}

void MeetingMinuteLoadedList::placeFooter() {
    if (!model_->hasFooter()) {
        return;
    }
    const QModelIndex last = model_->index(model_->minuteCount());
    ProviderContainer* container = &container_;
    // The view owns the widget and deletes it with its row. Since the model removes and inserts
    // the footer row on each change of look, a new widget is built here each time with the current
    // error.
    setIndexWidget(last, new MeetingMinuteLoadMoreFooter(model_->loadMoreError(), [container] {
                       if (!container->isDisposed()) {
                           container->read(meetingMinuteListNotifierProvider).retryLoadMore();
                       }
                   }));
}

void MeetingMinuteLoadedList::onScroll(int value) {
    if (container_.isDisposed()) {
        return;
    }
    // The notifier drops the call unless a further page exists and nothing loads or failed.
    if (value >= verticalScrollBar()->maximum() - kMeetingMinuteLoadMoreReach) {
        container_.read(meetingMinuteListNotifierProvider).loadMore();
    }
}

void MeetingMinuteLoadedList::tapRow(int row) {
    // Null for the footer row, so a click or key there selects nothing.
    const MeetingMinute* minute = model_->minuteAt(row);
    if (!minute || container_.isDisposed()) {
        return;
    }
    // minute points into the model's list, which a sync set off by this change may replace, so it
    // is not used afterwards.
    container_.read(meetingMinuteSelectedIdProvider).set(minute->id);
    // On desktop the detail beside the list follows the selection.
    if (!ScreenSizeUtil::isDesktopSize(this)) {
        openDetailAndRecheck();
    }
}

// Below desktop size: pushes the detail page, which gets no id but the container in which tapRow
// has just set it, and requests a check when the page is popped.
void MeetingMinuteLoadedList::openDetailAndRecheck() {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        return;
    }
    Route* route = navigator->push(new PageRoute(new MeetingMinuteDetailPage(container_),
                                                 QStringLiteral("meeting-minute-detail")));
    ProviderContainer* container = &container_;
    // Skipped when the list has gone meanwhile.
    route->onPopped(this, [container](const QVariant&) {
        if (container->isDisposed()) {
            return;
        }
        // The returned task is dropped; QCoro lets the coroutine run on, and it logs its own
        // errors.
        askMeetingMinuteCheck(container->read(meetingMinuteSocketCheckProvider));
    });
}

void MeetingMinuteLoadedList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    if (desktop != desktop_) {
        desktop_ = desktop;
        delegate_->setDimUnselected(desktop_);
        viewport()->update();
    }
}

void MeetingMinuteLoadedList::mousePressEvent(QMouseEvent* event) {
    // The ring belongs to the keyboard: a press hides it, while Tab focus or a key shows it.
    delegate_->setShowFocus(false);
    QListView::mousePressEvent(event);
}

void MeetingMinuteLoadedList::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        delegate_->setShowFocus(true);
    }
    QListView::focusInEvent(event);
}

void MeetingMinuteLoadedList::keyPressEvent(QKeyEvent* event) {
    delegate_->setShowFocus(true);
    viewport()->update();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space) &&
        currentIndex().isValid()) {
        tapRow(currentIndex().row());
        // Returning here keeps QListView from acting on the same key as well.
        return;
    }
    QListView::keyPressEvent(event);
}

void MeetingMinuteLoadedList::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Chip labels measure differently in another language.
        delegate_->clearHeights();
        // Clearing first matters: the new layout asks sizeHint again and would otherwise get the
        // old heights.
        scheduleDelayedItemsLayout();
    }
}

// ---- MeetingMinuteLoadMoreFooter ----

MeetingMinuteLoadMoreFooter::MeetingMinuteLoadMoreFooter(const std::optional<QString>& error,
                                                         std::function<void()> onRetry,
                                                         QWidget* parent)
    : QWidget(parent), failed_(error.has_value()), error_(error), onRetry_(std::move(onRetry)) {
    setObjectName(QStringLiteral("meetingMinuteLoadMoreFooter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    if (!failed_) {
        column->addWidget(new AppLoadingIndicator(24, 3), 0, Qt::AlignCenter);
        // The loading look is finished here: a failure comes with a new footer widget, not a
        // change to this one. The theme listener below is therefore needed just for the failed
        // look.
        return;
    }
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &MeetingMinuteLoadMoreFooter::buildFailed);
    buildFailed();
}

void MeetingMinuteLoadMoreFooter::buildFailed() {
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The first entry is cast so that both have one type, as the braced list requires. Old widgets
    // are deleted later, after events under way for them are done.
    for (QWidget* old : {static_cast<QWidget*>(message_), retry_}) {
        if (old) {
            column->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    message_ = meetingMinuteMutedMessage(
        AppLocalizationsExt::resolve_api_error(texts, error_.value_or(QString())), this);
    message_->setObjectName(QStringLiteral("meetingMinuteLoadMoreError"));
    column->addWidget(message_);
    // A copy is moved on, not onRetry_ itself, which the next theme or language change needs for
    // building the action again.
    std::function<void()> onRetry = onRetry_;
    retry_ = meetingMinuteRetryAction(texts.tap_to_retry(), std::move(onRetry), this);
    retry_->setObjectName(QStringLiteral("meetingMinuteLoadMoreRetry"));
    column->addWidget(retry_, 0, Qt::AlignCenter);
}

void MeetingMinuteLoadMoreFooter::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && failed_) {
        buildFailed();
    }
}

// ---- MeetingMinuteListErrorState ----

MeetingMinuteListErrorState::MeetingMinuteListErrorState(const QString& message,
                                                         std::function<void()> onRetry,
                                                         QWidget* parent)
    : QWidget(parent) {
    // Takes its message ready translated and listens to no theme or language change itself; the
    // body's restyle builds a new one instead, so onRetry can be moved away here.
    setObjectName(QStringLiteral("meetingMinuteListError"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(new CommonSvg(QStringLiteral("assets/svgs/error_outline_icon.svg"), 40, 40,
                                    ThemeController::themeOf(this).colorScheme.onSurfaceVariant()),
                      0, Qt::AlignCenter);
    message_ = meetingMinuteMutedMessage(message, this);
    message_->setObjectName(QStringLiteral("meetingMinuteListErrorMessage"));
    column->addWidget(message_);
    retry_ =
        meetingMinuteRetryAction(AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_retry(),
                                 std::move(onRetry), this);
    retry_->setObjectName(QStringLiteral("meetingMinuteListRetry"));
    column->addWidget(retry_, 0, Qt::AlignCenter);
    column->addStretch(1);
}

QString MeetingMinuteListErrorState::message() const {
    return message_->text();
}
