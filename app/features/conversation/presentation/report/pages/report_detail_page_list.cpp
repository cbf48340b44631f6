#include "common_widget/app_loading_indicator.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/chat/pages/message_list_keyboard.h"
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/providers/seen_dwell_tracker.h"
#include "features/conversation/presentation/report/pages/report_detail_page_state.h"
#include "features/conversation/presentation/report/pages/report_display_items.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/utils/decide_unread_anchor.h"
#include "features/conversation/presentation/utils/message_merge.h"
#include "features/conversation/presentation/widgets/chat_page/date_separator.h"
#include "features/conversation/presentation/widgets/chat_page/floating_date_pill.h"
#include "features/conversation/presentation/widgets/chat_page/scroll_to_latest_button.h"

#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum ReportRowKind {
    reportRowDate = 0,
    reportRowMessage = 1,
    reportRowLoader = 3,
    reportRowNone = 4
};

QWidget* makeReportOlderLoader() {
    auto* row = new QWidget();
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->addWidget(AppLoadingIndicator::centered(24, row));
    row->setFixedHeight(24 + 24);
    return row;
}

} // namespace

// ---- display items and rows ----

void ReportDetailPage::State::installListKeys() {
    if (!listKeys_) {
        listKeys_ = new MessageListKeyboard(
            {[this] { return list_; },
             [this]() -> const QList<ChatDisplayItem>& { return displayItems_; },
             &positionsListener_, &scrollController_,
             [this](const QString& id) { return rowsById_.value(id).data(); },
             [this]() -> QWidget* { return writeBarHost_; }},
            [this] {
                return AppLocalizations::orEnglish(&page_).conversationTexts().chat_message_list();
            },
            [this] {
                return AppLocalizations::orEnglish(&page_)
                    .conversationTexts()
                    .chat_message_actions_menu();
            },
            &page_);
    }
    listKeys_->install();
}

void ReportDetailPage::State::rebuildList(const MessageState& state) {
    displayItems_ = buildReportDisplayItems(state.messages);
    showLoader_ = state.isLoading && !state.messages.isEmpty() && !state.isSilentRefreshing &&
                  state.mode != ChatMode::jumped && state.hasMore;
    if (!list_) {
        list_ = new PositionedList(listHost_, &time_);
        list_->setObjectName(QStringLiteral("report-list-") + slug_);
        list_->setReversed(true);
        list_->setPadding(QMargins(10, 10, 10, 10));
        list_->setScrollController(&scrollController_);
        list_->setPositionsListener(&positionsListener_);
        PositionedList::Delegate delegate;
        delegate.itemCount = [this] { return int(displayItems_.size()) + (showLoader_ ? 1 : 0); };
        delegate.itemKey = [this](int index) -> QString {
            const int n = int(displayItems_.size());
            if (index >= 0 && index < n) {
                return chatDisplayItemKey(displayItems_.at(n - 1 - index));
            }
            return index == n ? QStringLiteral("older-loader") : QStringLiteral("none");
        };
        delegate.itemKind = [this](int index) {
            const int n = int(displayItems_.size());
            if (index == n && showLoader_) {
                return int(reportRowLoader);
            }
            if (index < 0 || index >= n) {
                return int(reportRowNone);
            }
            return std::holds_alternative<ChatDateItem>(displayItems_.at(n - 1 - index))
                       ? int(reportRowDate)
                       : int(reportRowMessage);
        };
        delegate.build = [this](int index, QWidget* recycled) { return buildRow(index, recycled); };
        list_->setDelegate(std::move(delegate));
        QObject::connect(list_, &PositionedList::scrollNotification, &page_,
                         [this](const ListScrollNotification& notification) {
                             onListScrollNotification(notification);
                         });
        if (!listBuiltOnce_) {
            listBuiltOnce_ = true;
            unreadAnchor_ = state.lastSeen;
        }
        list_->setInitialPosition(computeInitialScrollIndex(displayItems_, state.lastSeen), 0);
        installListKeys();
        list_->show();
        list_->setGeometry(QRect(QPoint(0, 0), listHost_->size()));
        if (datePill_) {
            datePill_->raise();
        }
        scrollButton_->raise();
    }
    list_->reload();
}

QWidget* ReportDetailPage::State::buildRow(int index, QWidget* recycled) {
    const int n = int(displayItems_.size());
    if (showLoader_ && index == n) {
        return recycled ? recycled : makeReportOlderLoader();
    }
    if (index < 0 || index >= n) {
        return recycled ? recycled : new QWidget();
    }
    const ChatDisplayItem& item = displayItems_.at(n - 1 - index);
    if (const auto* date = std::get_if<ChatDateItem>(&item)) {
        if (auto* separator = qobject_cast<DateSeparator*>(recycled)) {
            separator->setDay(date->day);
            return separator;
        }
        return new DateSeparator(time_, date->day);
    }
    // A row re-reads its report by id, so it shows the newest copy.
    MessageList::Item message = std::get<ChatMessageItem>(item).message;
    const MessageState& state = messageState();
    if (const qsizetype at = state.messages.indexOfId(message->id); at >= 0) {
        message = state.messages.itemAt(at);
    }
    auto* row = qobject_cast<ChatPageMessageRow*>(recycled);
    if (!row) {
        row = new ChatPageMessageRow(container_);
    }
    const QString previousId = row->shown().message ? row->shown().message->id : QString();
    if (!previousId.isEmpty() && previousId != message->id && rowsById_.value(previousId) == row) {
        rowsById_.remove(previousId);
    }
    rowsById_.insert(message->id, row);
    row->setObjectName(message->id);
    const ChatPageMessageRow::Shown shown{message, true, rowContextGeneration_};
    if (row->needsFill(shown)) {
        ++rowFills_;
        ChatReportMessageBubble::Params params = bubbleParamsFor(*message);
        if (auto* bubble = static_cast<ChatReportMessageBubble*>(row->bubble())) {
            bubble->setParams(std::move(params));
        } else {
            auto* created = new ChatReportMessageBubble(container_, std::move(params), row);
            row->setBubble(created);
            created->show();
        }
        row->markShown(shown);
        row->updateGeometry();
    }
    return row;
}

void ReportDetailPage::State::refreshChangedRows(const MessageState& previous,
                                                 const MessageState& next) {
    if (!list_ || previous.messages.size() != next.messages.size()) {
        return;
    }
    const int n = int(displayItems_.size());
    for (qsizetype i = 0; i < next.messages.size(); ++i) {
        const MessageList::Item& now = next.messages.itemAt(i);
        if (previous.messages.itemAt(i) == now) {
            continue;
        }
        const qsizetype k = findMessageItemIndex(displayItems_, now->id);
        if (k >= 0) {
            displayItems_[k] = ChatMessageItem{now};
            list_->refreshItem(int(n - 1 - k));
        }
    }
}

void ReportDetailPage::State::refreshAllRows() {
    ++rowContextGeneration_;
    if (list_) {
        list_->reload();
    }
}

// ---- positions: seen marking, paging, the pill ----

void ReportDetailPage::State::onItemPositionsChanged() {
    if (disposing_ || displayItems_.isEmpty()) {
        return;
    }
    const QList<ItemPosition> positions = positionsListener_.positions();
    if (positions.isEmpty()) {
        return;
    }
    auto& scroll = container_.read(chatScrollProvider(slug_));
    scroll.setAtBottom(std::any_of(positions.begin(), positions.end(),
                                   [](const ItemPosition& p) { return p.index == 0; }));
    syncTopVisibleDay(positions);
    if (datePill_ && list_) {
        datePill_->followDayRows(*list_, positions,
                                 [this](int index) { return isDayRowAt(displayItems_, index); });
    }
    if (!seenDwell_) {
        seenDwell_ = std::make_unique<SeenDwellTracker>(
            time_, [this](const QString& id) { onSeenDwellEnded(id); });
    }
    const MessageState& state = messageState();
    if (state.isLoading) {
        seenDwell_->cancelAll();
        return;
    }
    std::optional<int> topIndex;
    std::optional<int> bottomIndex;
    for (const ItemPosition& p : positions) {
        if (p.itemLeadingEdge < 1) {
            topIndex = topIndex ? std::max(*topIndex, p.index) : p.index;
            bottomIndex = bottomIndex ? std::min(*bottomIndex, p.index) : p.index;
        }
    }
    if (!topIndex) {
        seenDwell_->cancelAll();
        return;
    }
    const int n = int(displayItems_.size());
    const bool visible = container_.read(chatVisibilityProvider(slug_));
    if (state.syncStatus == MessageSyncStatus::syncing || !visible) {
        seenDwell_->cancelAll();
    } else {
        QSet<QString> onScreen;
        for (const ItemPosition& p : positions) {
            if (p.itemLeadingEdge >= 1 || p.itemTrailingEdge <= 0 || p.index < 0 || p.index >= n) {
                continue;
            }
            const auto* item = std::get_if<ChatMessageItem>(&displayItems_.at(n - 1 - p.index));
            if (!item) {
                continue;
            }
            const QString id = item->message->id;
            onScreen.insert(id);
            const qsizetype at = state.messages.indexOfId(id);
            if (at < 0) {
                continue;
            }
            const ChatMessage& report = state.messages.at(at);
            if (!report.isMe && !report.isSeen) {
                seenDwell_->arm(id);
            }
        }
        seenDwell_->keepOnly(onScreen);
    }
    if (!messageNotifier_) {
        return;
    }
    if (state.mode == ChatMode::jumped) {
        pageWindowOnScroll(*topIndex, *bottomIndex, *messageNotifier_, state);
    } else if (*topIndex < n - AnchoredWindowScroll::windowEdgeRows) {
        messageNotifier_->resumeOlderPaging();
    } else if (state.hasMore) {
        QCoro::Task<void> loading = messageNotifier_->loadMoreMessages(true);
    }
}

void ReportDetailPage::State::onSeenDwellEnded(const QString& messageId) {
    if (disposing_ || !messageNotifier_ || !container_.read(chatVisibilityProvider(slug_))) {
        return;
    }
    QCoro::Task<void> marking = messageNotifier_->markSeenIfNeeded(messageId);
}

void ReportDetailPage::State::syncTopVisibleDay(const QList<ItemPosition>& positions) {
    const int n = int(displayItems_.size());
    const std::optional<int> top = FloatingDatePill::topVisibleIndex(positions, n);
    if (!top) {
        return;
    }
    const QDate day = chatDisplayItemDay(displayItems_.at(n - 1 - *top));
    if (day.isValid()) {
        container_.read(chatScrollProvider(slug_)).setTopVisibleDay(day);
    }
}

void ReportDetailPage::State::onListScrollNotification(const ListScrollNotification& notification) {
    if (FloatingDatePill::isUserDriven(notification)) {
        container_.read(chatScrollProvider(slug_)).revealFloatingDay();
    }
    runQueuedNewerPage(notification);
}

// ---- scroll to latest ----

void ReportDetailPage::State::refreshScrollButton() {
    if (disposing_ || !scrollButton_) {
        return;
    }
    const MessageState& state = messageState();
    if (state.messages.isEmpty()) {
        scrollButton_->hide();
        return;
    }
    if (state.mode == ChatMode::jumped) {
        scrollButton_->setCount(state.newWhileJumpedCount);
        scrollButton_->show();
    } else if (container_.read(chatScrollProvider(slug_)).state().isAtBottom) {
        scrollButton_->hide();
    } else {
        scrollButton_->setCount(state.unseenCountFor(viewerId()));
        scrollButton_->show();
    }
    scrollButton_->raise();
}

void ReportDetailPage::State::jumpToLatest() {
    if (!isListAttached()) {
        return;
    }
    scrollToNewest();
    if (messageNotifier_) {
        QCoro::Task<void> marking = messageNotifier_->seenMessage();
    }
}

void ReportDetailPage::State::scrollToNewest() {
    if (!isListAttached()) {
        return;
    }
    QCoro::Task<void> scrolling = [](State* self,
                                     QPointer<ReportDetailPage> page) -> QCoro::Task<void> {
        QCoro::Task<void> animating =
            self->scrollController_.scrollTo(0, 0, std::chrono::milliseconds(newestScrollMs));
        co_await animating;
        // The row it aimed at may have been replaced meanwhile (a sent report taking its
        // server id ends the animation inside the list's reload, which then puts back the
        // rows it showed): land on the newest row all the same, once the reload is done.
        if (!page) {
            co_return;
        }
        self->afterFrame([self] {
            if (!self->isListAttached()) {
                return;
            }
            const QList<ItemPosition> positions = self->positionsListener_.positions();
            if (std::none_of(positions.begin(), positions.end(),
                             [](const ItemPosition& p) { return p.index == 0; })) {
                self->scrollController_.jumpTo(0, 0);
            }
        });
    }(this, QPointer<ReportDetailPage>(&page_));
}

// ---- new reports at the newest end, the unread anchor ----

void ReportDetailPage::State::handleNewTailMessage(const MessageState& next,
                                                   const MessageState* previous) {
    if (!previous || previous->messages.isEmpty()) {
        return;
    }
    const bool enteredUnreadWindow =
        next.mode == ChatMode::jumped && next.anchoredAtUnread &&
        !(previous->mode == ChatMode::jumped && previous->anchoredAtUnread);
    if (enteredUnreadWindow || next.lastSeen != previous->lastSeen || next.messages.isEmpty()) {
        return;
    }
    // A sent report took its server id: the bottom row changed its key, so the list cannot
    // find it again; a list that was at the newest row stays there.
    const ChatMessage& lastBefore = previous->messages.last();
    if (next.messages.size() == previous->messages.size() && isTemporaryMessageId(lastBefore.id) &&
        next.messages.last().isMe && next.messages.last().id != lastBefore.id &&
        container_.read(chatScrollProvider(slug_)).state().isAtBottom) {
        afterFrame([this] {
            if (isListAttached()) {
                scrollController_.jumpTo(0, 0);
            }
        });
        return;
    }
    if (next.messages.last().id == lastBefore.id ||
        next.messages.size() <= previous->messages.size()) {
        return;
    }
    const ChatMessage& newest = next.messages.last();
    const qsizetype added = next.messages.size() - previous->messages.size();
    if (newest.isMe) {
        if (added == 1) {
            afterFrame([this] { scrollToNewest(); });
        }
        return;
    }
    if (container_.read(chatScrollProvider(slug_)).state().isAtBottom) {
        return;
    }
    // Keep the reading position: the topmost laid-out row stays where it is.
    const QList<ItemPosition> positions = positionsListener_.positions();
    const int n = int(displayItems_.size());
    std::optional<ItemPosition> top;
    for (const ItemPosition& p : positions) {
        if (p.index >= 0 && p.index < n && (!top || p.index > top->index)) {
            top = p;
        }
    }
    if (!top) {
        return;
    }
    const ChatDisplayItem anchor = displayItems_.at(n - 1 - top->index);
    const double leading = top->itemLeadingEdge;
    afterFrame([this, anchor, leading] {
        if (!isListAttached()) {
            return;
        }
        const qsizetype k = findAnchorDisplayIndex(displayItems_, anchor);
        if (k >= 0) {
            scrollController_.jumpTo(int(displayItems_.size() - 1 - k), leading);
        }
    });
}

void ReportDetailPage::State::handleAnchorMarkerArrival(const MessageState& next,
                                                        const MessageState* previous) {
    if (next.mode == ChatMode::jumped && next.anchoredAtUnread) {
        return;
    }
    UnreadAnchorInputs in;
    in.isAtBottom = container_.read(chatScrollProvider(slug_)).state().isAtBottom;
    in.settled = unreadAnchorSettled_;
    in.isLoading = next.isLoading;
    in.lastSeen = next.lastSeen;
    in.isEmpty = next.messages.isEmpty();
    in.isFirst = previous == nullptr;
    in.previousLastSeen = previous ? previous->lastSeen : std::nullopt;
    in.previousWasEmpty = previous ? previous->messages.isEmpty() : true;
    in.anchoredLastSeen = unreadAnchor_;
    in.hasScrollTarget = false;
    const UnreadAnchorDecision decision = decideUnreadAnchor(in);
    unreadAnchorSettled_ = decision.settled;
    unreadAnchor_ = decision.lastSeen;
    if (decision.scrollToAnchor) {
        const std::optional<LastSeen> marker = decision.lastSeen;
        afterFrame([this, marker] {
            if (!isListAttached() || displayItems_.isEmpty()) {
                return;
            }
            scrollController_.jumpTo(computeInitialScrollIndex(displayItems_, marker), 0);
        });
    }
}

// ---- jump to a report ----

void ReportDetailPage::State::scrollToMessageById(const QString& messageId) {
    QCoro::Task<void> jumping = scrollToMessageByIdTask(messageId);
}

QCoro::Task<void> ReportDetailPage::State::scrollToMessageByIdTask(QString messageId) {
    const QPointer<ReportDetailPage> mounted(&page_);
    if (!messageNotifier_) {
        co_return;
    }
    MessageNotifier* notifier = messageNotifier_;
    QCoro::Task<bool> loading = notifier->ensureMessageLoaded(messageId);
    const bool loaded = co_await loading;
    if (!mounted || !loaded) {
        co_return;
    }
    const QList<ChatDisplayItem> items = buildReportDisplayItems(messageState().messages);
    const qsizetype k = findMessageItemIndex(items, messageId);
    if (k < 0) {
        co_return;
    }
    const int index = int(items.size() - 1 - k);
    afterFrame([this, index] {
        if (isListAttached()) {
            QCoro::Task<void> scrolling =
                scrollController_.scrollTo(index, 0.5, std::chrono::milliseconds(jumpScrollMs));
        }
    });
}
