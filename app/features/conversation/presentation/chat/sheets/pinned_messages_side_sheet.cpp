/*
 * Shows one of five bodies in a stacked widget, chosen by refresh() from the provider's state.
 * Actions do not change the view themselves: reloading, paging and unpinning start work elsewhere,
 * and the provider listener brings the result back through refresh() and rebuildItems(). Item
 * widgets sit in one layout ahead of a fixed tail of loader, retry button and stretch, and are
 * rebuilt only when their keys or the copy permission change. showPinnedMessagesSideSheet() puts
 * the widget in a sheet and waits for the value it is popped with.
 */
#include "features/conversation/presentation/chat/sheets/pinned_messages_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "common_widget/views/disconnected_view.h"
#include "features/conversation/presentation/chat/sheets/confirm_unpin_message.h"
#include "features/conversation/presentation/chat/sheets/pinned_message_item.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/pinned_messages_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr double kPinnedSheetWidthFactor = 0.35;

// Adds only the upper stretch. The caller gets the column back, fills it and must add the closing
// stretch, or the content sits at the bottom instead of the middle.
QWidget* pinnedCentredPage(QWidget* parent, QVBoxLayout*& column) {
    auto* page = new QWidget(parent);
    column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    return page;
}

} // namespace

PinnedMessagesSideSheet::PinnedMessagesSideSheet(ProviderContainer& container, QString slug,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)) {
    setObjectName(QStringLiteral("pinnedMessagesSideSheet"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor accent = appColors(this).accent;
    // A QWidget subclass does not paint a style sheet background on its own without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#pinnedMessagesSideSheet { background: %1; "
                                 "border-top-left-radius: 20px; border-top-right-radius: 20px; }")
                      .arg(theme.colorScheme.surface.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 20, 8, 8);
    title_ = new QLabel(this);
    applyTextStyle(title_, appTextTheme(title_).sheetHeadline);
    QPalette accentPalette = title_->palette();
    accentPalette.setColor(QPalette::WindowText, accent);
    title_->setPalette(accentPalette);
    header->addWidget(title_, 1);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("pinnedSheetClose"));
    close_->setAutoRaise(true);
    close_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/cross_icon.svg"),
                                            QSize(22, 22), devicePixelRatioF())));
    close_->setIconSize(QSize(22, 22));
    connect(close_, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    header->addWidget(close_);
    column->addLayout(header);

    stack_ = new QStackedWidget(this);
    column->addWidget(stack_, 1);

    // Each pinnedCentredPage() call points this at the new page's column, so a page has to be
    // finished before the next one is begun.
    QVBoxLayout* pageColumn = nullptr;
    loadingPage_ = pinnedCentredPage(stack_, pageColumn);
    pageColumn->addWidget(new AppLoadingIndicator(28, 3, accent, loadingPage_), 0,
                          Qt::AlignHCenter);
    pageColumn->addStretch(1);
    stack_->addWidget(loadingPage_);

    emptyPage_ = pinnedCentredPage(stack_, pageColumn);
    pageColumn->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/pin_chat_icon.svg"), 64, 64, accent, emptyPage_),
        0, Qt::AlignHCenter);
    pageColumn->addSpacing(20);
    emptyText_ = new QLabel(emptyPage_);
    applyTextStyle(emptyText_, appTextTheme(emptyText_).sheetTitleBold);
    emptyText_->setPalette(accentPalette);
    emptyText_->setAlignment(Qt::AlignCenter);
    pageColumn->addWidget(emptyText_);
    pageColumn->addStretch(1);
    stack_->addWidget(emptyPage_);

    errorPage_ = pinnedCentredPage(stack_, pageColumn);
    const QColor error = theme.colorScheme.error;
    pageColumn->addWidget(new CommonSvg(QStringLiteral("assets/svgs/error_outline_icon.svg"), 40,
                                        40, error, errorPage_),
                          0, Qt::AlignHCenter);
    errorText_ = new QLabel(errorPage_);
    errorText_->setWordWrap(true);
    errorText_->setAlignment(Qt::AlignCenter);
    applyTextStyle(errorText_, appTextTheme(errorText_).bodyMedium);
    applyTextColor(errorText_, AppTextColorRole::error);
    pageColumn->addWidget(errorText_);
    pageColumn->addStretch(1);
    stack_->addWidget(errorPage_);

    disconnectedPage_ = new DisconnectedView([this] { reload(); }, false, stack_);
    stack_->addWidget(disconnectedPage_);

    scroll_ = new QScrollArea(stack_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    itemsColumn_ = new QVBoxLayout(content);
    itemsColumn_->setContentsMargins(16, 8, 16, 16);
    itemsColumn_->setSpacing(16);
    moreLoader_ = new AppLoadingIndicator(22, 2, accent, content);
    retryMore_ = new QPushButton(content);
    retryMore_->setObjectName(QStringLiteral("pinnedRetryMore"));
    // QCoro tasks start at once and keep running after the Task object is dropped, so the result
    // can be ignored here. The same holds for reload(), unpin() and paging.
    connect(retryMore_, &QPushButton::clicked, this, [this] {
        QCoro::Task<void> retrying = container_.read(pinnedMessagesProvider(slug_)).retryLoadMore();
        Q_UNUSED(retrying);
    });
    itemsColumn_->addWidget(moreLoader_, 0, Qt::AlignHCenter);
    itemsColumn_->addWidget(retryMore_, 0, Qt::AlignHCenter);
    itemsColumn_->addStretch(1);
    // Set after the layout is in place, as QScrollArea requires; it also takes ownership of the
    // parentless content widget.
    scroll_->setWidget(content);
    stack_->addWidget(scroll_);
    // Scrolling moves the value; new items or a resize change the range, possibly with the value
    // unmoved, so both signals are needed.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { loadMoreWhenNearTheEnd(); });
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { loadMoreWhenNearTheEnd(); });

    retranslate();
    // Registered last, since refresh() writes to the stack, the error label, the loader and the
    // retry button.
    container_.listen(
        pinnedMessagesProvider(slug_), this, [this](const PinnedMessagesState&) { refresh(); },
        true);
    // A policy change can flip allowCopy, which is fixed per item at construction, so the items
    // have to be made again.
    container_.listen(conversationPermissionPolicyProvider(slug_), this, [this] { refresh(); });
}

QList<PinnedMessageItem*> PinnedMessagesSideSheet::items() const {
    QList<PinnedMessageItem*> found;
    for (int i = 0; i < itemsColumn_->count(); ++i) {
        // The stretch has a null widget(), and the loader and button are other types; qobject_cast
        // drops all three. The result follows display order.
        if (auto* item = qobject_cast<PinnedMessageItem*>(itemsColumn_->itemAt(i)->widget())) {
            found << item;
        }
    }
    return found;
}

bool PinnedMessagesSideSheet::showsMoreLoader() const {
    // isHidden() reads the loader's own flag; isVisible() would also be false while the sheet or
    // the list page is off screen.
    return !moreLoader_->isHidden();
}

void PinnedMessagesSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.conversationTexts().pinned_message());
    emptyText_->setText(texts.conversationTexts().pinned_none_yet());
    retryMore_->setText(texts.retry());
}

void PinnedMessagesSideSheet::refresh() {
    const PinnedMessagesState& state = container_.read(pinnedMessagesProvider(slug_)).state();
    // Errors and the loading flag choose the body only while there are no messages; a loaded list
    // stays up through both. Loading is tested first, so a retry shows the loader even if an old
    // error is still set.
    if (state.messages.isEmpty()) {
        if (state.isLoading) {
            body_ = Body::loading;
            stack_->setCurrentWidget(loadingPage_);
        } else if (!state.error) {
            body_ = Body::empty;
            stack_->setCurrentWidget(emptyPage_);
        } else if (DisconnectedView::matches(*state.error)) {
            body_ = Body::disconnected;
            stack_->setCurrentWidget(disconnectedPage_);
        } else {
            body_ = Body::error;
            errorText_->setText(*state.error);
            stack_->setCurrentWidget(errorPage_);
        }
        // Also needed with no messages: it deletes items left from before, for instance after the
        // last one was unpinned.
        rebuildItems();
        return;
    }
    body_ = Body::list;
    stack_->setCurrentWidget(scroll_);
    rebuildItems();
    moreLoader_->setVisible(state.isLoadingMore);
    retryMore_->setVisible(state.loadMoreError.has_value());
    // A list that does not fill the view asks for more once after the frame.
    QTimer::singleShot(0, this, [this] { loadMoreWhenNearTheEnd(); });
}

void PinnedMessagesSideSheet::rebuildItems() {
    const PinnedMessagesState& state = container_.read(pinnedMessagesProvider(slug_)).state();
    const bool allowCopy = container_.read(conversationPermissionPolicyProvider(slug_)).allowsCopy;
    QStringList ids;
    for (const ChatMessage& message : state.messages) {
        // The key joins id, timestamp and content, so an edit that alters the content counts as a
        // change, and so does a new order. Message m1 with content hi gives m1@, the time with
        // milliseconds, then hi.
        ids << message.id + QLatin1Char('@') + message.timestamp.toString(Qt::ISODateWithMs) +
                   message.content;
    }
    // Refreshes that only toggle the paging loader stop here and keep the widgets, with any state
    // they hold.
    if (ids == shownIds_ && allowCopy == shownAllowCopy_) {
        return;
    }
    shownIds_ = ids;
    shownAllowCopy_ = allowCopy;
    // items() returns its own list, so the loop is not disturbed as each deleted widget leaves the
    // layout. Immediate deletion matters: afterwards just the tail remains.
    for (PinnedMessageItem* item : items()) {
        delete item;
    }
    int at = 0;
    for (const ChatMessage& message : state.messages) {
        // A copy for the callbacks, which can run long after this reference into the state has
        // gone stale.
        const QString id = message.id;
        auto* item = new PinnedMessageItem(
            container_, slug_, message, allowCopy, [this, id] { jumpTo(id); },
            [this, id] { unpin(id); }, scroll_->widget());
        // Three messages take indexes 0, 1 and 2, leaving the loader at 3, the retry button at 4
        // and the stretch at 5.
        itemsColumn_->insertWidget(at++, item);
    }
}

void PinnedMessagesSideSheet::loadMoreWhenNearTheEnd() {
    if (body_ != Body::list) {
        return;
    }
    PinnedMessagesNotifier& pinned = container_.read(pinnedMessagesProvider(slug_));
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // With a maximum of 1000, value 750 leaves 250 and stops, while 800 leaves 200 and loads. A
    // list that fits has maximum 0 and so counts as near the end. This runs on every scroll step,
    // with canLoadMore() holding back repeats.
    if (!pinned.state().canLoadMore() || bar->maximum() - bar->value() > loadMoreDistancePx) {
        return;
    }
    QCoro::Task<void> paging = pinned.loadMore();
    Q_UNUSED(paging);
}

void PinnedMessagesSideSheet::reload() {
    QCoro::Task<void> loading = container_.read(pinnedMessagesProvider(slug_)).load();
    Q_UNUSED(loading);
}

void PinnedMessagesSideSheet::jumpTo(const QString& messageId) {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(QVariant(messageId));
    }
}

// Removes nothing itself; the item goes when a new state arrives without that message.
void PinnedMessagesSideSheet::unpin(const QString& messageId) {
    QCoro::Task<bool> unpinning = confirmUnpinMessage(this, slug_, messageId, container_);
    Q_UNUSED(unpinning);
}

void PinnedMessagesSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

QCoro::Task<std::optional<QString>>
showPinnedMessagesSideSheet(QWidget* context, ProviderContainer& container, QString slug) {
    auto* sheet = new PinnedMessagesSideSheet(container, std::move(slug));
    QVariant result;
    if (ScreenSizeUtil::isDesktopSize(context)) {
        const double width = ScreenSizeUtil::getScreenWidth(context) * kPinnedSheetWidthFactor;
        QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, width);
        result = co_await showing;
    } else {
        QCoro::Task<QVariant> showing = AppSideSheet::bottom(context, sheet);
        result = co_await showing;
    }
    co_return sheetResult<QString>(result);
}
