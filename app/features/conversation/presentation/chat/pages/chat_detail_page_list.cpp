#include "common_widget/app_loading_indicator.h"
#include "features/conversation/presentation/utils/message_merge.h"
// The bubble's header (through the actions header) needs the full types behind its inline
// accessors.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "core/logging/dev_log.h"
#include "features/auth/presentation/session_providers.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page_state.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/chat/pages/message_list_keyboard.h"
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/chat/providers/message_selection_notifier.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/providers/buzz_providers.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/providers/seen_dwell_tracker.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/utils/decide_unread_anchor.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/chat_page/chat_typing_indicator.h"
#include "features/conversation/presentation/widgets/chat_page/date_separator.h"
#include "features/conversation/presentation/widgets/chat_page/floating_date_pill.h"
#include "features/conversation/presentation/widgets/chat_page/group_joined_card_widget.h"
#include "features/conversation/presentation/widgets/chat_page/scroll_to_latest_button.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

enum ChatRowKind {
    chatRowDate = 0,
    chatRowMessage = 1,
    chatRowJoinCard = 2,
    chatRowLoader = 3,
    chatRowEmpty = 4
};

const QString kChatJumpLog = QStringLiteral("ChatJump");

QWidget* makeChatOlderLoader() {
    auto* row = new QWidget();
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->addWidget(AppLoadingIndicator::centered(24, row));
    row->setFixedHeight(24 + 24);
    return row;
}

} // namespace

// ---- display items and rows ----

void ChatDetailPage::State::installListKeys() {
    if (!listKeys_) {
        listKeys_ = new MessageListKeyboard(
            {[this] { return list_; },
             [this]() -> const QList<ChatDisplayItem>& { return displayItems_; },
             &positionsListener_, &scrollController_,
             [this](const QString& id) { return rowsById_.value(id).data(); },
             [this]() -> QWidget* { return composer_; }},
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

void ChatDetailPage::State::rebuildList(const MessageState& state, bool) {
    displayItems_ = buildChatDisplayItems(state.messages);
    showOlderLoader_ = state.isLoading && !state.messages.isEmpty() && !state.isSilentRefreshing &&
                       state.mode != ChatMode::jumped && state.hasMore;
    if (!list_) {
        list_ = new PositionedList(listHost_, &time_);
        list_->setObjectName(QStringLiteral("chat-list-") + args_.slug);
        list_->setReversed(true);
        list_->setPadding(listPadding());
        list_->setScrollController(&scrollController_);
        list_->setPositionsListener(&positionsListener_);
        PositionedList::Delegate delegate;
        delegate.itemCount = [this] {
            return int(displayItems_.size()) + (showOlderLoader_ ? 1 : 0);
        };
        delegate.itemKey = [this](int index) -> QString {
            const int n = int(displayItems_.size());
            if (index >= 0 && index < n) {
                return chatDisplayItemKey(displayItems_.at(n - 1 - index));
            }
            return index == n ? QStringLiteral("older-loader") : QStringLiteral("empty");
        };
        delegate.itemKind = [this](int index) {
            const int n = int(displayItems_.size());
            if (index == n && showOlderLoader_) {
                return int(chatRowLoader);
            }
            if (index < 0 || index >= n) {
                return int(chatRowEmpty);
            }
            return int(displayItems_.at(n - 1 - index).index());
        };
        delegate.build = [this](int index, QWidget* recycled) { return buildRow(index, recycled); };
        list_->setDelegate(std::move(delegate));
        QObject::connect(list_, &PositionedList::scrollNotification, &page_,
                         [this](const ListScrollNotification& notification) {
                             onListScrollNotification(notification);
                         });
        if (!listBuiltOnce_) {
            listBuiltOnce_ = true;
            anchorLastSeen_ = state.effectiveLastSeen();
        }
        list_->setInitialPosition(computeInitialScrollIndex(displayItems_, anchorLastSeen_), 0);
        installListKeys();
        list_->show();
        static_cast<QWidget*>(listHost_)->resize(listHost_->size());
        list_->setGeometry(QRect(QPoint(0, 0), listHost_->size()));
        if (datePill_) {
            datePill_->raise();
        }
        jumpSkeleton_->raise();
        scrollButton_->raise();
    }
    list_->reload();
}

QMargins ChatDetailPage::State::listPadding() const {
    const int below = typing_ && typing_->isShown()
                          ? std::max(listInset, typing_->sizeHint().height())
                          : listInset;
    return QMargins(listInset, listInset, listInset, below);
}

ChatBubbleRowContext ChatDetailPage::State::rowContext() const {
    ChatBubbleRowContext context;
    context.viewerId = viewerId();
    context.slug = args_.slug;
    if (conversation_) {
        context.conversationId = conversation_->id;
        context.isExternalEnabled = conversation_->isExternalEnabled;
        context.isDirectChat = conversation_->type == QLatin1String("private");
    }
    const ConversationPermissionPolicy policy =
        container_.read(conversationPermissionPolicyProvider(args_.slug));
    context.allowsCopy = policy.allowsCopy;
    context.allowsForward = policy.allowsForward;
    context.highlightedIds = container_.read(buzzNotifierProvider).state().highlightedMessageIds;
    const MessageSelectionState& selection =
        container_.read(messageSelectionProvider(args_.slug)).state();
    context.selectionActive = selection.isActive;
    context.selectedIds = QSet<QString>(selection.ids.begin(), selection.ids.end());
    return context;
}

QWidget* ChatDetailPage::State::buildRow(int index, QWidget* recycled) {
    const int n = int(displayItems_.size());
    if (showOlderLoader_ && index == n) {
        return recycled ? recycled : makeChatOlderLoader();
    }
    if (index < 0 || index >= n) {
        return recycled ? recycled : new QWidget();
    }
    const qsizetype k = n - 1 - index;
    const ChatDisplayItem& item = displayItems_.at(k);
    if (const auto* date = std::get_if<ChatDateItem>(&item)) {
        if (auto* separator = qobject_cast<DateSeparator*>(recycled)) {
            separator->setDay(date->day);
            return separator;
        }
        return new DateSeparator(container_.timeSource(), date->day);
    }
    if (const auto* group = std::get_if<ChatGroupJoinItem>(&item)) {
        if (auto* card = qobject_cast<GroupJoinedCardWidget*>(recycled)) {
            card->setMessages(group->messages);
            return card;
        }
        return new GroupJoinedCardWidget(container_, group->messages);
    }
    // A message row re-reads its message by id, so it shows the newest copy.
    MessageList::Item message = std::get<ChatMessageItem>(item).message;
    const MessageState& state = messageState();
    if (const qsizetype at = state.messages.indexOfId(message->id); at >= 0) {
        message = state.messages.itemAt(at);
    }
    auto* row = qobject_cast<ChatPageMessageRow*>(recycled);
    if (!row) {
        row = new ChatPageMessageRow(container_);
        ++rowBuilds_;
    }
    const QString previousId = row->shown().message ? row->shown().message->id : QString();
    if (!previousId.isEmpty() && previousId != message->id && rowsById_.value(previousId) == row) {
        rowsById_.remove(previousId);
    }
    rowsById_.insert(message->id, row);
    row->setObjectName(message->id);
    const ChatPageMessageRow::Shown shown{message, shouldShowAvatarFor(displayItems_, k),
                                          rowContextGeneration_};
    if (row->needsFill(shown)) {
        ++rowFills_;
        ChatReportMessageBubble::Params params =
            actions_->bubbleParamsFor(*message, shown.showAvatar, rowContext());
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
    row->setHighlighted(highlightedId_ == message->id);
    return row;
}

void ChatDetailPage::State::refreshChangedRows(const MessageState& previous,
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
            continue;
        }
        // A folded join event: refresh its card.
        for (qsizetype g = 0; g < displayItems_.size(); ++g) {
            auto* group = std::get_if<ChatGroupJoinItem>(&displayItems_[g]);
            if (!group) {
                continue;
            }
            for (MessageList::Item& folded : group->messages) {
                if (folded->id == now->id) {
                    folded = now;
                    list_->refreshItem(int(n - 1 - g));
                }
            }
        }
    }
}

// ---- positions: seen receipts, paging, the pill ----

void ChatDetailPage::State::onItemPositionsChanged() {
    if (disposing_ || displayItems_.isEmpty()) {
        return;
    }
    const QList<ItemPosition> positions = positionsListener_.positions();
    if (positions.isEmpty()) {
        return;
    }
    auto& scroll = container_.read(chatScrollProvider(args_.slug));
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
    const bool visible = container_.read(chatVisibilityProvider(args_.slug));
    if (state.marksSeenOnScroll() && state.isSettledForSeen() && visible) {
        QSet<QString> onScreen;
        for (const ItemPosition& p : positions) {
            if (p.itemLeadingEdge >= 1 || p.itemTrailingEdge <= 0 || p.index < 0 || p.index >= n) {
                continue;
            }
            const ChatDisplayItem& item = displayItems_.at(n - 1 - p.index);
            for (const QString& id : chatDisplayItemMessageIds(item)) {
                onScreen.insert(id);
                const qsizetype at = state.messages.indexOfId(id);
                if (at < 0) {
                    continue;
                }
                const ChatMessage& message = state.messages.at(at);
                if (!message.isMe && !message.isSeen) {
                    seenDwell_->arm(id);
                }
            }
        }
        seenDwell_->keepOnly(onScreen);
    } else {
        seenDwell_->cancelAll();
    }
    if (!messageNotifier_) {
        return;
    }
    if (state.mode == ChatMode::jumped) {
        if (!jumpLanding_) {
            pageWindowOnScroll(*topIndex, *bottomIndex, *messageNotifier_, state);
        }
    } else if (*topIndex < n - AnchoredWindowScroll::windowEdgeRows) {
        messageNotifier_->resumeOlderPaging();
    } else if (state.hasMore) {
        QCoro::Task<void> loading = messageNotifier_->loadMoreMessages(true);
    }
}

void ChatDetailPage::State::onSeenDwellEnded(const QString& messageId) {
    if (disposing_ || !messageNotifier_ || !container_.read(chatVisibilityProvider(args_.slug))) {
        return;
    }
    QCoro::Task<void> marking = messageNotifier_->markSeenIfNeeded(messageId);
}

void ChatDetailPage::State::syncTopVisibleDay(const QList<ItemPosition>& positions) {
    const int n = int(displayItems_.size());
    const std::optional<int> top = FloatingDatePill::topVisibleIndex(positions, n);
    if (!top) {
        return;
    }
    const QDate day = chatDisplayItemDay(displayItems_.at(n - 1 - *top));
    if (day.isValid()) {
        container_.read(chatScrollProvider(args_.slug)).setTopVisibleDay(day);
    }
}

void ChatDetailPage::State::onListScrollNotification(const ListScrollNotification& notification) {
    if (FloatingDatePill::isUserDriven(notification)) {
        container_.read(chatScrollProvider(args_.slug)).revealFloatingDay();
    }
    runQueuedNewerPage(notification);
}

// ---- scroll to latest ----

void ChatDetailPage::State::refreshScrollButton() {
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
    } else if (container_.read(chatScrollProvider(args_.slug)).state().isAtBottom) {
        scrollButton_->hide();
    } else {
        scrollButton_->setCount(state.unseenCountFor(viewerId()));
        scrollButton_->show();
    }
    scrollButton_->raise();
}

void ChatDetailPage::State::jumpToLatest() {
    if (!isListAttached()) {
        return;
    }
    scrollToNewest();
    if (messageNotifier_) {
        QCoro::Task<void> marking = messageNotifier_->seenMessage();
    }
}

void ChatDetailPage::State::scrollToNewest() {
    if (!isListAttached()) {
        return;
    }
    QCoro::Task<void> scrolling = [](State* self,
                                     QPointer<ChatDetailPage> page) -> QCoro::Task<void> {
        QCoro::Task<void> animating =
            self->scrollController_.scrollTo(0, 0, std::chrono::milliseconds(newestScrollMs));
        co_await animating;
        // The row it aimed at may have been replaced meanwhile (a sent message taking its
        // server id ends the animation): land on the newest row all the same.
        if (!page || !self->isListAttached()) {
            co_return;
        }
        const QList<ItemPosition> positions = self->positionsListener_.positions();
        if (std::none_of(positions.begin(), positions.end(),
                         [](const ItemPosition& p) { return p.index == 0; })) {
            self->scrollController_.jumpTo(0, 0);
        }
    }(this, QPointer<ChatDetailPage>(&page_));
}

// ---- new rows at the tail, the unread anchor ----

void ChatDetailPage::State::handleNewTailMessage(const MessageState& next,
                                                 const MessageState* previous) {
    if (!previous || previous->messages.isEmpty()) {
        return;
    }
    const bool enteredUnreadWindow =
        next.mode == ChatMode::jumped && next.anchoredAtUnread &&
        !(previous->mode == ChatMode::jumped && previous->anchoredAtUnread);
    if (enteredUnreadWindow || next.lastSeen != previous->lastSeen) {
        return;
    }
    if (next.messages.isEmpty()) {
        return;
    }
    // A sent message took its server id: the row at the bottom changed its key, so the list
    // cannot find it again; a list that was at the newest row stays there.
    const ChatMessage& lastBefore = previous->messages.last();
    if (next.messages.size() == previous->messages.size() && isTemporaryMessageId(lastBefore.id) &&
        next.messages.last().isMe && next.messages.last().id != lastBefore.id &&
        container_.read(chatScrollProvider(args_.slug)).state().isAtBottom) {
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
    if (next.mode == ChatMode::tail) {
        const qsizetype added = next.messages.size() - previous->messages.size();
        if (newest.isMe && added == 1) {
            afterFrame([this] { scrollToNewest(); });
            return;
        }
        if (newest.isMe) {
            return;
        }
        if (container_.read(chatScrollProvider(args_.slug)).state().isAtBottom) {
            return;
        }
    }
    // Keep the reading position: the top row stays where it is.
    const QList<ItemPosition> positions = positionsListener_.positions();
    const int n = int(displayItems_.size());
    std::optional<ItemPosition> top;
    for (const ItemPosition& p : positions) {
        if (p.itemLeadingEdge < 1 && p.itemTrailingEdge > 0 && p.index < n &&
            (!top || p.index > top->index)) {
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

void ChatDetailPage::State::handleAnchorMarkerArrival(const MessageState& next,
                                                      const MessageState* previous) {
    if (next.mode == ChatMode::jumped && next.anchoredAtUnread) {
        return;
    }
    UnreadAnchorInputs in;
    in.isAtBottom = container_.read(chatScrollProvider(args_.slug)).state().isAtBottom;
    in.settled = initialAnchorSettled_;
    in.isLoading = next.isLoading;
    in.lastSeen = next.effectiveLastSeen();
    in.isEmpty = next.messages.isEmpty();
    in.isFirst = previous == nullptr;
    in.previousLastSeen = previous ? previous->effectiveLastSeen() : std::nullopt;
    in.previousWasEmpty = previous ? previous->messages.isEmpty() : true;
    in.anchoredLastSeen = anchorLastSeen_;
    in.hasScrollTarget = deepLinkConsumed_;
    // A live arrival: both states at the tail and settled (a catch-up sync or load is not),
    // a new newest message, and the marker on or after the one that was newest before.
    if (previous && !previous->messages.isEmpty() && !next.messages.isEmpty() && in.lastSeen &&
        previous->mode == ChatMode::tail && next.mode == ChatMode::tail &&
        previous->isSettledForSeen() && next.isSettledForSeen()) {
        const ChatMessage& newestBefore = previous->messages.last();
        in.arrivedAtTail = next.messages.last().id != newestBefore.id &&
                           in.lastSeen->messageTime >= newestBefore.createdAt;
    }
    const UnreadAnchorDecision decision = decideUnreadAnchor(in);
    initialAnchorSettled_ = decision.settled;
    anchorLastSeen_ = decision.lastSeen;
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

// ---- jumps ----

void ChatDetailPage::State::consumePendingScrollTarget() {
    auto& pending = container_.read(pendingChatScrollTargetProvider);
    const std::optional<ChatScrollTarget> target = pending.state();
    if (!target || target->slug != args_.slug) {
        return;
    }
    pending.set(std::nullopt);
    deepLinkConsumed_ = true;
    scrollToMessageById(target->messageId);
}

void ChatDetailPage::State::scrollToMessageById(const QString& messageId) {
    QCoro::Task<void> jumping = scrollToMessageByIdTask(messageId);
}

QCoro::Task<void> ChatDetailPage::State::scrollToMessageByIdTask(QString messageId) {
    const QPointer<ChatDetailPage> mounted(&page_);
    if (!messageState().containsMessage(messageId)) {
        if (!messageNotifier_) {
            co_return;
        }
        armJumpLoader();
        MessageNotifier* notifier = messageNotifier_;
        QCoro::Task<void> loading = notifier->jumpToMessage(messageId);
        co_await loading;
        if (!mounted) {
            co_return;
        }
        disarmJumpLoader();
        if (!messageState().containsMessage(messageId)) {
            co_return;
        }
        jumpLanding_ = true;
        resetWindowPaging();
    }
    const QList<ChatDisplayItem> items = buildChatDisplayItems(messageState().messages);
    const qsizetype k = findMessageItemIndex(items, messageId);
    if (k < 0) {
        jumpLanding_ = false;
        co_return;
    }
    const int displayIndex = int(items.size() - 1 - k);
    afterFrame([this, mounted, messageId, displayIndex] {
        QCoro::Task<void> landing = [](State* self, QPointer<ChatDetailPage> page, QString id,
                                       int index) -> QCoro::Task<void> {
            if (!page || !self->isListAttached()) {
                if (page) {
                    self->jumpLanding_ = false;
                }
                co_return;
            }
            QCoro::Task<void> scrolling = self->scrollController_.scrollTo(
                index, 0.5, std::chrono::milliseconds(jumpScrollMs));
            // A slow animation is not waited for past the cap: the landing flashes and
            // centres anyway. The wait is armed after the start, so the end of an
            // animation this one interrupted does not count.
            const TaskResult<void> scrolled(std::move(scrolling));
            if (!scrolled.isDone() && self->list_) {
                auto ended = waitForSignal(self->list_, &PositionedList::scrollAnimationEnded,
                                           self->time_, jumpScrollWaitMs);
                co_await ended;
            }
            if (!page) {
                co_return;
            }
            self->flashHighlight(id);
            self->afterFrame([self, index] { self->centreLandedMessage(index); });
            self->resetWindowPaging();
            self->jumpLanding_ = false;
        }(this, mounted, messageId, displayIndex);
    });
}

void ChatDetailPage::State::armJumpLoader() {
    if (jumpLoaderTimer_ != 0) {
        time_.cancel(jumpLoaderTimer_);
    }
    const QString slug = args_.slug;
    jumpLoaderTimer_ = time_.singleShot(jumpLoaderDelayMs, &page_, [this, slug] {
        jumpLoaderTimer_ = 0;
        container_.read(chatJumpLoadingProvider(slug)).set(true);
    });
}

void ChatDetailPage::State::disarmJumpLoader() {
    if (jumpLoaderTimer_ != 0) {
        time_.cancel(jumpLoaderTimer_);
        jumpLoaderTimer_ = 0;
    }
    container_.read(chatJumpLoadingProvider(args_.slug)).set(false);
}

void ChatDetailPage::State::centreLandedMessage(int displayIndex) {
    if (!isListAttached()) {
        return;
    }
    const QList<ItemPosition> positions = positionsListener_.positions();
    const auto found =
        std::find_if(positions.begin(), positions.end(),
                     [displayIndex](const ItemPosition& p) { return p.index == displayIndex; });
    if (found == positions.end()) {
        devLog(QStringLiteral("centre skipped — index %1 not in itemPositions").arg(displayIndex),
               kChatJumpLog);
        return;
    }
    const double extent = found->itemTrailingEdge - found->itemLeadingEdge;
    const double alignment = std::clamp(0.5 - extent / 2, 0.0, 1.0);
    devLog(QStringLiteral("centre — leading=%1 trailing=%2 extent=%3 alignment=%4")
               .arg(found->itemLeadingEdge, 0, 'f', 3)
               .arg(found->itemTrailingEdge, 0, 'f', 3)
               .arg(extent, 0, 'f', 3)
               .arg(alignment, 0, 'f', 3),
           kChatJumpLog);
    const double shift = alignment - found->itemLeadingEdge;
    if (shift != 0 && std::abs(shift) >= 0.01) {
        scrollController_.jumpTo(displayIndex, alignment);
    }
}

void ChatDetailPage::State::flashHighlight(const QString& messageId) {
    const QString slug = args_.slug;
    container_.read(highlightedMessageIdProvider(slug)).set(messageId);
    if (highlightTimer_ != 0) {
        time_.cancel(highlightTimer_);
    }
    highlightTimer_ = time_.singleShot(highlightClearMs, &page_, [this, slug] {
        highlightTimer_ = 0;
        container_.read(highlightedMessageIdProvider(slug)).set(std::nullopt);
    });
}

void ChatDetailPage::State::applyHighlight(const std::optional<QString>& id) {
    if (highlightedId_ == id) {
        return;
    }
    const std::optional<QString> previous = highlightedId_;
    highlightedId_ = id;
    if (previous) {
        if (ChatPageMessageRow* row = rowsById_.value(*previous)) {
            row->setHighlighted(false);
        }
    }
    if (id) {
        if (ChatPageMessageRow* row = rowsById_.value(*id)) {
            row->setHighlighted(true);
        }
    }
}
