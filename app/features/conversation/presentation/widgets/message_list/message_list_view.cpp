/*
 * Turns a conversation's message state into the rows of a reversed, anchored list and reacts to
 * what is on screen. displayItems_ runs from oldest to newest while list index 0 is the newest
 * row, so the code converts between them with n - 1 - index. State changes come in through
 * rebuild, refreshChangedRows and the two handle methods; position reports drive the bottom flag,
 * the day pill, the seen timers and paging. Scrolling that depends on new rows is put off with
 * afterFrame, and each such step checks again that a list is attached.
 */
#include "features/conversation/presentation/widgets/message_list/message_list_view.h"

#include "common_widget/app_loading_indicator.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/chat/pages/message_list_keyboard.h"
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/providers/seen_dwell_tracker.h"
#include "features/conversation/presentation/utils/decide_unread_anchor.h"
#include "features/conversation/presentation/utils/message_merge.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/chat_page/date_separator.h"
#include "features/conversation/presentation/widgets/chat_page/floating_date_pill.h"
#include "features/conversation/presentation/widgets/chat_page/group_joined_card_widget.h"
#include "features/conversation/presentation/widgets/chat_page/scroll_to_latest_button.h"
#include "features/conversation/presentation/widgets/message_list/message_list_delegate.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"

#include "framework/state/provider_container.h"

#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The list's kinds of row: the first three are the display item's alternatives.
enum MessageRowKind { rowDate = 0, rowMessage = 1, rowJoinCard = 2, rowLoader = 3, rowEmpty = 4 };

// The same messages, message for message (not equal copies): rows made from one list hold
// its pointers.
bool sameMessages(const MessageList& a, const MessageList& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.itemAt(i) != b.itemAt(i)) {
            return false;
        }
    }
    return true;
}

QWidget* makeOlderLoader() {
    auto* row = new QWidget();
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->addWidget(AppLoadingIndicator::centered(24, row));
    // 24 units of indicator plus 12 above and 12 below; the fixed height keeps the row at 48
    // whatever its contents ask for.
    row->setFixedHeight(24 + 24);
    return row;
}

} // namespace

MessageListView::MessageListView(ProviderContainer& container, MessageListDelegate& delegate,
                                 QWidget* host, QString slug)
    : AnchoredWindowScroll(container), container_(container), delegate_(delegate),
      time_(container.timeSource()), host_(host), slug_(std::move(slug)) {
    const AppLocalizations& l10n = AppLocalizations::orEnglish(host_);
    scrollButton_ =
        new ScrollToLatestButton(l10n.conversationTexts().scroll_to_latest_messages(), host_);
    scrollButton_->hide();
    QObject::connect(scrollButton_, &QAbstractButton::clicked, this, [this] {
        if (delegate_.messageState().mode == ChatMode::jumped) {
            // A QCoro task starts at once and runs on after its handle is destroyed, so the unused
            // local neither waits nor cancels. The other unawaited tasks in this class work the
            // same way.
            QCoro::Task<void> exiting = exitJumpToLatest();
        } else {
            jumpToLatest();
        }
    });
    // Registered once for the view's lifetime: the listener outlives the lists, and each new list
    // is attached to it in makeList.
    positionsListener_.addListener(this, [this] { onItemPositionsChanged(); });
}

MessageListView::~MessageListView() {
    dispose();
}

void MessageListView::dispose() {
    // Set before anything is cancelled, so that a late position report or dwell callback returns
    // early and windowContext gives null.
    disposing_ = true;
    cancelSeen();
}

void MessageListView::cancelSeen() {
    // The tracker is made by the first usable position report, so it may not exist yet.
    if (seenDwell_) {
        seenDwell_->cancelAll();
    }
}

void MessageListView::switchTo(QString slug) {
    // Dwell timers hold message ids of the old conversation, so they end before the slug changes
    // and visibility is read for the new one.
    cancelSeen();
    slug_ = std::move(slug);
    anchorLastSeen_.reset();
    anchorSettled_ = false;
    // Makes the next makeList take a fresh unread marker from the delegate. Without it the new
    // conversation would open at the reset, empty anchor.
    listBuiltOnce_ = false;
    displayItems_.clear();
    itemsFrom_.reset();
    resetWindowPaging();
    // The list is keyed by the slug: the new conversation gets a new list.
    dropList();
}

void MessageListView::dropList() {
    if (!list_) {
        return;
    }
    // deleteLater leaves the old list alive until the event loop runs again. Until then it must
    // not drive the shared controller and listener or call back into rows that now belong to
    // another conversation, so both are detached and its delegate is replaced by an empty one.
    list_->setScrollController(nullptr);
    list_->setPositionsListener(nullptr);
    list_->setDelegate({[] { return 0; }, [](int) { return QString(); }, [](int) { return 0; },
                        [](int, QWidget* recycled) { return recycled; }});
    list_->hide();
    list_->deleteLater();
    list_ = nullptr;
    // The rows go with their list; a later lookup must not find a row of the old one.
    rowsById_.clear();
}

void MessageListView::afterFrame(std::function<void()> step) {
    // A zero timer runs the step on a later pass of the event loop, after the current call chain
    // has finished. With `this` as its context the step is dropped if the view is destroyed first,
    // but the list or rows may have changed, so steps check those themselves.
    QTimer::singleShot(0, this, std::move(step));
}

int MessageListView::windowAnchorIndex(const LastSeen& marker) const {
    return computeInitialScrollIndex(displayItems_, marker);
}

int MessageListView::anchorIndex(const std::optional<LastSeen>& marker) const {
    return computeInitialScrollIndex(displayItems_, marker);
}

MessageNotifier* MessageListView::windowNotifier() const {
    return delegate_.messageNotifier();
}

QObject* MessageListView::windowContext() const {
    return disposing_ ? nullptr : const_cast<MessageListView*>(this);
}

ChatPageMessageRow* MessageListView::rowFor(const QString& messageId) const {
    // Null when no row was built for the id or its widget is gone, since the map holds guarded
    // pointers.
    return rowsById_.value(messageId).data();
}

bool MessageListView::isAtBottom() const {
    return container_.read(chatScrollProvider(slug_)).state().isAtBottom;
}

// ---- rows ----

void MessageListView::rebuild(const MessageState& state) {
    // Read before displayItems_ is replaced; the comparison at the end needs the old newest key.
    const QString newestBefore =
        displayItems_.isEmpty() ? QString() : chatDisplayItemKey(displayItems_.last());
    // A state that changed only its flags (loading, paging, sync) keeps its rows: making them
    // reads every message's local day.
    if (!itemsFrom_ || !sameMessages(*itemsFrom_, state.messages)) {
        displayItems_ = delegate_.displayItems(state.messages);
        itemsFrom_ = state.messages;
    }
    // The loader stands for an older page on its way: it needs messages to sit above, more history
    // to fetch, and a load that is neither silent nor in a jumped window.
    showOlderLoader_ = state.isLoading && !state.messages.isEmpty() && !state.isSilentRefreshing &&
                       state.mode != ChatMode::jumped && state.hasMore;
    if (!list_) {
        makeList(state);
    }
    list_->reload();
    // Rows of one height moved up by a new newest row leave the positions equal, and the list
    // tells nothing: the new row is looked at all the same (seen dwell, the button).
    if (!newestBefore.isEmpty() && !displayItems_.isEmpty() &&
        chatDisplayItemKey(displayItems_.last()) != newestBefore) {
        afterFrame([this] { onItemPositionsChanged(); });
    }
}

void MessageListView::clear() {
    displayItems_.clear();
    // Forgetting the source makes the next rebuild create rows even if it gets the very same
    // messages.
    itemsFrom_.reset();
    if (list_) {
        list_->reload();
    }
}

void MessageListView::makeList(const MessageState& state) {
    list_ = new PositionedList(host_, &time_);
    list_->setObjectName(delegate_.listObjectName());
    // Index 0 sits at the bottom and indexes grow upwards, so older pages are added at the high
    // end and leave the indexes of shown rows alone.
    list_->setReversed(true);
    list_->setPadding(delegate_.listPadding());
    list_->setScrollController(&scrollController_);
    list_->setPositionsListener(&positionsListener_);
    PositionedList::Delegate rows;
    // With 3 items and the loader the count is 4: index 0 is item 2, index 2 is item 0 and index 3
    // is the loader.
    rows.itemCount = [this] { return int(displayItems_.size()) + (showOlderLoader_ ? 1 : 0); };
    rows.itemKey = [this](int index) -> QString {
        const int n = int(displayItems_.size());
        if (index >= 0 && index < n) {
            // Keys come from the item, not the index, so a row can be recognised after newer rows
            // have shifted its index.
            return chatDisplayItemKey(displayItems_.at(n - 1 - index));
        }
        return index == n ? QStringLiteral("older-loader") : QStringLiteral("empty");
    };
    rows.itemKind = [this](int index) {
        const int n = int(displayItems_.size());
        if (index == n && showOlderLoader_) {
            return int(rowLoader);
        }
        if (index < 0 || index >= n) {
            return int(rowEmpty);
        }
        // The variant's alternative number is used directly as the row kind, so the order of the
        // alternatives and the first three enum values must change together.
        return int(displayItems_.at(n - 1 - index).index());
    };
    rows.build = [this](int index, QWidget* recycled) { return buildRow(index, recycled); };
    list_->setDelegate(std::move(rows));
    QObject::connect(list_, &PositionedList::scrollNotification, this,
                     [this](const ListScrollNotification& notification) {
                         onListScrollNotification(notification);
                     });
    // The marker is taken once per conversation. A list made again without switchTo opens at the
    // anchor already decided, even if the delegate's marker has moved since.
    if (!listBuiltOnce_) {
        listBuiltOnce_ = true;
        anchorLastSeen_ = delegate_.unreadMarker(state);
    }
    list_->setInitialPosition(computeInitialScrollIndex(displayItems_, anchorLastSeen_), 0);
    // Made once and kept across lists: it asks for list_ and the rows through callbacks at the
    // time of use. Only install() is repeated for each new list.
    if (!keyboard_) {
        keyboard_ = new MessageListKeyboard(
            {[this] { return list_; },
             [this]() -> const QList<ChatDisplayItem>& { return displayItems_; },
             &positionsListener_, &scrollController_,
             [this](const QString& id) { return rowsById_.value(id).data(); },
             [this]() -> QWidget* { return delegate_.readsAfterList(); }},
            [this] {
                return AppLocalizations::orEnglish(host_).conversationTexts().chat_message_list();
            },
            [this] {
                return AppLocalizations::orEnglish(host_)
                    .conversationTexts()
                    .chat_message_actions_menu();
            },
            this);
    }
    keyboard_->install();
    list_->show();
    list_->setGeometry(QRect(QPoint(0, 0), host_->size()));
    delegate_.raiseListOverlays();
    // Raised after the page's overlays so the button stays above them and the new list.
    scrollButton_->raise();
}

void MessageListView::setPadding(const QMargins& padding) {
    if (list_) {
        list_->setPadding(padding);
    }
}

void MessageListView::placeList(const QSize& size) {
    if (list_) {
        list_->setGeometry(QRect(QPoint(0, 0), size));
    }
}

void MessageListView::placeScrollButton(const QSize& size) {
    const QSize button = scrollButton_->sizeHint();
    // Keeps 12 units from the right and bottom edges: a 40 by 40 button in a 400 by 600 area lands
    // at (348, 548).
    scrollButton_->setGeometry(size.width() - 12 - button.width(),
                               size.height() - 12 - button.height(), button.width(),
                               button.height());
    scrollButton_->raise();
}

QWidget* MessageListView::buildRow(int index, QWidget* recycled) {
    const int n = int(displayItems_.size());
    if (showOlderLoader_ && index == n) {
        // Loader and empty rows return the recycled widget without checking its type, so this
        // relies on the list recycling only between rows of the same itemKind. The other branches
        // cast first and make a new widget if the cast fails.
        return recycled ? recycled : makeOlderLoader();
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
        return new DateSeparator(time_, date->day);
    }
    if (const auto* group = std::get_if<ChatGroupJoinItem>(&item)) {
        if (auto* card = qobject_cast<GroupJoinedCardWidget*>(recycled)) {
            card->setMessages(group->messages);
            return card;
        }
        return new GroupJoinedCardWidget(container_, group->messages);
    }
    // Date and join items have returned by now, so the item can only be a message and std::get
    // does not throw.
    return buildMessageRow(std::get<ChatMessageItem>(item).message, k, recycled);
}

QWidget* MessageListView::buildMessageRow(const MessageList::Item& item, qsizetype k,
                                          QWidget* recycled) {
    // A message row re-reads its message by id, so it shows the newest copy.
    MessageList::Item message = item;
    const MessageState& state = delegate_.messageState();
    // A message no longer in the state keeps the copy held by the row item.
    if (const qsizetype at = state.messages.indexOfId(message->id); at >= 0) {
        message = state.messages.itemAt(at);
    }
    auto* row = qobject_cast<ChatPageMessageRow*>(recycled);
    if (!row) {
        row = new ChatPageMessageRow(container_);
        ++rowBuilds_;
    }
    const QString previousId = row->shown().message ? row->shown().message->id : QString();
    // A recycled row gives up its old id, but only if the map still points to this row. Another
    // row may have been built for that id meanwhile, and its entry must stay.
    if (!previousId.isEmpty() && previousId != message->id && rowsById_.value(previousId) == row) {
        rowsById_.remove(previousId);
    }
    rowsById_.insert(message->id, row);
    row->setObjectName(message->id);
    // Collects what the fill depends on: the message, the avatar choice and the context
    // generation. A row already filled with the same values can skip the cost of building bubble
    // parameters.
    const ChatPageMessageRow::Shown shown{message, delegate_.showsAvatar(displayItems_, k),
                                          rowContextGeneration_};
    if (row->needsFill(shown)) {
        ++rowFills_;
        ChatReportMessageBubble::Params params = delegate_.bubbleParams(*message, shown.showAvatar);
        // The static cast relies on this method being what gives the row its bubble, and it sets a
        // ChatReportMessageBubble.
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
    // Set on every build, outside the fill check, because the highlight is not part of Shown and
    // can change while the message stays the same. With no highlighted id the comparison is false.
    row->setHighlighted(delegate_.highlightedMessageId() == message->id);
    return row;
}

void MessageListView::refreshChangedRows(const MessageState& previous, const MessageState& next) {
    // Messages are compared position by position, which means something only while both states
    // have the same length; a grown or shrunk list needs rebuild.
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
        // The rows no longer are those the list made from one state's messages.
        itemsFrom_.reset();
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
            // A card folds several join events, so each of its messages is checked and the card is
            // refreshed at its own index.
            for (MessageList::Item& folded : group->messages) {
                if (folded->id == now->id) {
                    folded = now;
                    list_->refreshItem(int(n - 1 - g));
                }
            }
        }
    }
}

void MessageListView::refreshAllRows() {
    // The new generation makes each row's Shown differ from what it was filled with, so the reload
    // fills rows again although their messages are unchanged.
    ++rowContextGeneration_;
    if (list_) {
        list_->reload();
    }
}

// ---- positions: seen receipts, paging, the pill ----

void MessageListView::onItemPositionsChanged() {
    if (disposing_ || displayItems_.isEmpty()) {
        return;
    }
    const QList<ItemPosition> positions = positionsListener_.positions();
    if (positions.isEmpty()) {
        return;
    }
    // The list counts as at the bottom as soon as the newest row is among the reported positions,
    // even if only partly visible. isAtBottom later reads this stored flag, not the live
    // positions.
    container_.read(chatScrollProvider(slug_))
        .setAtBottom(std::any_of(positions.begin(), positions.end(),
                                 [](const ItemPosition& p) { return p.index == 0; }));
    syncTopVisibleDay(positions);
    if (FloatingDatePill* pill = delegate_.datePill(); pill && list_) {
        pill->followDayRows(*list_, positions,
                            [this](int index) { return isDayRowAt(displayItems_, index); });
    }
    if (!seenDwell_) {
        seenDwell_ = std::make_unique<SeenDwellTracker>(
            time_, [this](const QString& id) { onSeenDwellEnded(id); });
    }
    const MessageState& state = delegate_.messageState();
    // While loading, nothing is timed as seen and no page is requested; the bottom flag, day and
    // pill above are still kept up to date.
    if (state.isLoading) {
        seenDwell_->cancelAll();
        return;
    }
    std::optional<int> topIndex;
    std::optional<int> bottomIndex;
    for (const ItemPosition& p : positions) {
        // Edges are fractions of the viewport, so a leading edge of 1 or more lies past its far
        // end. If rows 2 to 9 are reported and row 9 starts at 1.1, the top index is 8 and the
        // bottom index 2.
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
    if (delegate_.marksSeenNow(state) && container_.read(chatVisibilityProvider(slug_))) {
        QSet<QString> onScreen;
        for (const ItemPosition& p : positions) {
            // Stricter than the loop above: a row must also end inside the viewport's near edge,
            // and the loader at index n is left out because it holds no message.
            if (p.itemLeadingEdge >= 1 || p.itemTrailingEdge <= 0 || p.index < 0 || p.index >= n) {
                continue;
            }
            // A join card yields the ids of all its folded messages, so one visible card can arm
            // several timers.
            for (const QString& id : chatDisplayItemMessageIds(displayItems_.at(n - 1 - p.index))) {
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
        // Messages that left the screen lose their timers, so a row merely scrolled past is not
        // marked seen.
        seenDwell_->keepOnly(onScreen);
    } else {
        seenDwell_->cancelAll();
    }
    MessageNotifier* notifier = delegate_.messageNotifier();
    if (!notifier) {
        return;
    }
    // A jumped window can page towards both ends, so it gets both edge indexes. At the tail only
    // the older end matters.
    if (state.mode == ChatMode::jumped) {
        if (!delegate_.holdsWindowPaging()) {
            pageWindowOnScroll(*topIndex, *bottomIndex, *notifier, state);
        }
    } else if (*topIndex < n - AnchoredWindowScroll::windowEdgeRows) {
        // The view is away from the oldest rows, so older paging may be used again. If
        // windowEdgeRows were 5 and there were 50 rows, a top index of 44 would come here and 45
        // would request the next older page.
        notifier->resumeOlderPaging();
    } else if (state.hasMore) {
        QCoro::Task<void> loading = notifier->loadMoreMessages(true);
    }
}

void MessageListView::onSeenDwellEnded(const QString& messageId) {
    MessageNotifier* notifier = delegate_.messageNotifier();
    // The dwell ends some time after it was armed, so disposal, the notifier and the page's
    // visibility are checked again.
    if (disposing_ || !notifier || !container_.read(chatVisibilityProvider(slug_))) {
        return;
    }
    QCoro::Task<void> marking = notifier->markSeenIfNeeded(messageId);
}

void MessageListView::syncTopVisibleDay(const QList<ItemPosition>& positions) {
    const int n = int(displayItems_.size());
    const std::optional<int> top = FloatingDatePill::topVisibleIndex(positions, n);
    if (!top) {
        return;
    }
    const QDate day = chatDisplayItemDay(displayItems_.at(n - 1 - *top));
    // A row without a valid day leaves the previous day in place.
    if (day.isValid()) {
        container_.read(chatScrollProvider(slug_)).setTopVisibleDay(day);
    }
}

void MessageListView::onListScrollNotification(const ListScrollNotification& notification) {
    // Only the user's own scrolling reveals the floating day; jumps made by code do not. The
    // queued newer page is handed every notification either way.
    if (FloatingDatePill::isUserDriven(notification)) {
        container_.read(chatScrollProvider(slug_)).revealFloatingDay();
    }
    runQueuedNewerPage(notification);
}

// ---- scroll to latest ----

void MessageListView::refreshScrollButton() {
    if (disposing_) {
        return;
    }
    const MessageState& state = delegate_.messageState();
    if (state.messages.isEmpty()) {
        scrollButton_->hide();
        return;
    }
    // In a jumped window the button stays visible even at the bottom, because the last loaded row
    // need not be the latest message and the way back is exitJumpToLatest.
    if (state.mode == ChatMode::jumped) {
        scrollButton_->setCount(state.newWhileJumpedCount);
        scrollButton_->show();
    } else if (isAtBottom()) {
        scrollButton_->hide();
    } else {
        scrollButton_->setCount(state.unseenCountFor(delegate_.viewerId()));
        scrollButton_->show();
    }
    scrollButton_->raise();
}

void MessageListView::jumpToLatest() {
    if (!isAttached()) {
        return;
    }
    scrollToNewest();
    if (MessageNotifier* notifier = delegate_.messageNotifier()) {
        // Marks as seen without waiting for the scroll to end.
        QCoro::Task<void> marking = notifier->seenMessage();
    }
}

void MessageListView::scrollToNewest() {
    if (!isAttached()) {
        return;
    }
    // The view is passed as a parameter, not captured: the lambda object dies at the end of this
    // statement, while parameters are kept in the coroutine's own frame. The guarded pointer then
    // tells after the wait whether the view still exists.
    QCoro::Task<void> scrolling = [](QPointer<MessageListView> self) -> QCoro::Task<void> {
        QCoro::Task<void> animating =
            self->scrollController_.scrollTo(0, 0, std::chrono::milliseconds(newestScrollMs));
        co_await animating;
        // The row it aimed at may have been replaced meanwhile (a sent message taking its
        // server id ends the animation inside the list's reload, which then puts back the
        // rows it showed): land on the newest row all the same, once the reload is done.
        if (!self) {
            co_return;
        }
        // The raw pointer cannot outlive the view here, because afterFrame drops the step when the
        // view is destroyed.
        self->afterFrame([view = self.data()] {
            if (!view->isAttached()) {
                return;
            }
            const QList<ItemPosition> positions = view->positionsListener_.positions();
            if (std::none_of(positions.begin(), positions.end(),
                             [](const ItemPosition& p) { return p.index == 0; })) {
                view->scrollController_.jumpTo(0, 0);
            }
        });
    }(QPointer<MessageListView>(this));
}

// ---- new rows at the newest end, the unread anchor ----

void MessageListView::handleNewTailMessage(const MessageState& next, const MessageState* previous) {
    if (!previous || previous->messages.isEmpty()) {
        return;
    }
    const bool enteredUnreadWindow =
        next.mode == ChatMode::jumped && next.anchoredAtUnread &&
        !(previous->mode == ChatMode::jumped && previous->anchoredAtUnread);
    // Entering the unread window or getting a new marker is a matter for the unread anchor;
    // following the newest row here as well would move the list twice.
    if (enteredUnreadWindow || next.lastSeen != previous->lastSeen || next.messages.isEmpty()) {
        return;
    }
    // A sent message took its server id: the row at the bottom changed its key, so the list
    // cannot find it again; a list that was at the newest row stays there.
    const ChatMessage& lastBefore = previous->messages.last();
    if (next.messages.size() == previous->messages.size() && isTemporaryMessageId(lastBefore.id) &&
        next.messages.last().isMe && next.messages.last().id != lastBefore.id && isAtBottom()) {
        afterFrame([this] {
            if (isAttached()) {
                scrollController_.jumpTo(0, 0);
            }
        });
        return;
    }
    // An older page adds messages at the front and leaves the last id as it was, so it ends here
    // and does not count as a new message.
    if (next.messages.last().id == lastBefore.id ||
        next.messages.size() <= previous->messages.size()) {
        return;
    }
    const ChatMessage& newest = next.messages.last();
    if (next.mode == ChatMode::tail || delegate_.followsNewestInJumpedWindow()) {
        const qsizetype added = next.messages.size() - previous->messages.size();
        if (newest.isMe) {
            // One message of the viewer's own is followed; a page of them is not.
            if (added == 1) {
                afterFrame([this] { scrollToNewest(); });
            }
            return;
        }
        // A list already at the newest row needs no correction: index 0 is the newest row by
        // definition.
        if (isAtBottom()) {
            return;
        }
    }
    // Keep the reading position: the top row on screen stays where it is.
    const QList<ItemPosition> positions = positionsListener_.positions();
    const int n = int(displayItems_.size());
    std::optional<ItemPosition> top;
    for (const ItemPosition& p : positions) {
        if (p.itemLeadingEdge < 1 && p.itemTrailingEdge > 0 && p.index >= 0 && p.index < n &&
            (!top || p.index > top->index)) {
            top = p;
        }
    }
    if (!top) {
        return;
    }
    // The item is copied, not its index, because new rows shift the indexes. With 10 rows and top
    // index 7 the anchor is item 2; after two newer messages make 12 rows the same item is at
    // index 9.
    const ChatDisplayItem anchor = displayItems_.at(n - 1 - top->index);
    const double leading = top->itemLeadingEdge;
    afterFrame([this, anchor, leading] {
        if (!isAttached()) {
            return;
        }
        const qsizetype k = findAnchorDisplayIndex(displayItems_, anchor);
        // The anchor may be gone by then; a negative result leaves the list where it is.
        if (k >= 0) {
            scrollController_.jumpTo(int(displayItems_.size() - 1 - k), leading);
        }
    });
}

void MessageListView::handleAnchorMarkerArrival(const MessageState& next,
                                                const MessageState* previous) {
    // A window opened at the unread marker is already placed there, so the anchor state is left
    // untouched.
    if (next.mode == ChatMode::jumped && next.anchoredAtUnread) {
        return;
    }
    UnreadAnchorInputs in;
    in.isAtBottom = isAtBottom();
    in.settled = anchorSettled_;
    in.isLoading = next.isLoading;
    in.lastSeen = delegate_.unreadMarker(next);
    in.isEmpty = next.messages.isEmpty();
    in.isFirst = previous == nullptr;
    // The previous marker is worked out from the previous state through the same delegate, so both
    // markers follow the page's own rule.
    in.previousLastSeen = previous ? delegate_.unreadMarker(*previous) : std::nullopt;
    in.previousWasEmpty = previous ? previous->messages.isEmpty() : true;
    in.anchoredLastSeen = anchorLastSeen_;
    in.hasScrollTarget = delegate_.hasScrollTarget();
    // A live arrival: both states at the tail and settled (a catch-up sync or load is not),
    // a new newest message, and the marker on or after the one that was newest before.
    if (delegate_.anchorsOnLiveArrival() && previous && !previous->messages.isEmpty() &&
        !next.messages.isEmpty() && in.lastSeen && previous->mode == ChatMode::tail &&
        next.mode == ChatMode::tail && previous->isSettledForSeen() && next.isSettledForSeen()) {
        const ChatMessage& newestBefore = previous->messages.last();
        // The marker must not be older than the former newest message: with that message created
        // at 10:00, a marker at 10:02 counts as a live arrival and one at 9:50 does not.
        in.arrivedAtTail = next.messages.last().id != newestBefore.id &&
                           in.lastSeen->messageTime >= newestBefore.createdAt;
    }
    const UnreadAnchorDecision decision = decideUnreadAnchor(in);
    // Stored even when no scroll follows, since the next call passes both values back in and a
    // list made later opens at this marker.
    anchorSettled_ = decision.settled;
    anchorLastSeen_ = decision.lastSeen;
    if (decision.scrollToAnchor) {
        const std::optional<LastSeen> marker = decision.lastSeen;
        afterFrame([this, marker] {
            if (!isAttached() || displayItems_.isEmpty()) {
                return;
            }
            // The index is worked out inside the delayed step, from the rows present then; one
            // computed earlier could point to another row after a rebuild.
            scrollController_.jumpTo(computeInitialScrollIndex(displayItems_, marker), 0);
        });
    }
}
