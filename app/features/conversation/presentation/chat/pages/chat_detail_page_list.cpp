// The bubble's header (through the actions header) needs the full types behind its inline
// accessors.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "core/logging/dev_log.h"
#include "features/auth/presentation/session_providers.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page_state.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/chat/providers/message_selection_notifier.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/providers/buzz_providers.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/chat_page/chat_typing_indicator.h"
#include "features/conversation/presentation/widgets/chat_page/floating_date_pill.h"
#include "features/conversation/presentation/widgets/message_list/message_list_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QPointer>

#include <cmath>

namespace {

const QString kChatJumpLog = QStringLiteral("ChatJump");

} // namespace

// ---- the list's delegate ----

QList<ChatDisplayItem> ChatDetailPage::State::displayItems(const MessageList& messages) const {
    return buildChatDisplayItems(messages);
}

ChatReportMessageBubble::Params ChatDetailPage::State::bubbleParams(const ChatMessage& message,
                                                                    bool showAvatar) {
    return actions_->bubbleParamsFor(message, showAvatar, rowContext());
}

bool ChatDetailPage::State::showsAvatar(const QList<ChatDisplayItem>& items, qsizetype k) const {
    return shouldShowAvatarFor(items, k);
}

QString ChatDetailPage::State::listObjectName() const {
    return QStringLiteral("chat-list-") + args_.slug;
}

// The date pill may be absent, but the jump skeleton is raised without a null check, so it must
// exist before the list calls this. Being raised last, it lies over the pill.
void ChatDetailPage::State::raiseListOverlays() {
    if (datePill_) {
        datePill_->raise();
    }
    jumpSkeleton_->raise();
}

QWidget* ChatDetailPage::State::readsAfterList() const {
    return composer_;
}

std::optional<LastSeen> ChatDetailPage::State::unreadMarker(const MessageState& state) const {
    return state.effectiveLastSeen();
}

bool ChatDetailPage::State::marksSeenNow(const MessageState& state) const {
    return state.marksSeenOnScroll() && state.isSettledForSeen();
}

bool ChatDetailPage::State::isListAttached() const {
    return listView_->isAttached();
}

QMargins ChatDetailPage::State::listPadding() const {
    // The typing row may be missing or hidden, and then the plain inset applies. A shown row 28
    // high makes the bottom inset 28, while one 6 high leaves it at 10, so the inset never
    // shrinks.
    const int below = typing_ && typing_->isShown()
                          ? std::max(listInset, typing_->sizeHint().height())
                          : listInset;
    return QMargins(listInset, listInset, listInset, below);
}

// Takes a snapshot of what a bubble needs from the conversation, the permission policy, the buzz
// highlights and the selection. The providers are only read here, not listened to, so a context
// kept after one of them changes is stale and has to be built again.
ChatBubbleRowContext ChatDetailPage::State::rowContext() const {
    ChatBubbleRowContext context;
    context.viewerId = viewerId();
    context.slug = args_.slug;
    // Until the conversation row is known, the context keeps its default id and flags; the viewer
    // and the slug are set regardless.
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

// ---- jumps ----

void ChatDetailPage::State::consumePendingScrollTarget() {
    auto& pending = container_.read(pendingChatScrollTargetProvider);
    const std::optional<ChatScrollTarget> target = pending.state();
    // A target meant for another conversation stays in the provider for the page that shows that
    // slug.
    if (!target || target->slug != args_.slug) {
        return;
    }
    // Cleared before the jump starts, so a second call finds nothing to repeat. The target was
    // copied above and outlives the reset.
    pending.set(std::nullopt);
    deepLinkConsumed_ = true;
    scrollToMessageById(target->messageId);
}

void ChatDetailPage::State::scrollToMessageById(const QString& messageId) {
    // A QCoro task starts at once and keeps running after its handle is dropped, so this returns
    // at the first suspension and nobody waits for the landing.
    QCoro::Task<void> jumping = scrollToMessageByIdTask(messageId);
}

// Loads the message if it is not in the current state, finds its row, scrolls there, then flashes
// and centres it. The id is taken by value because the coroutine outlives the caller's reference.
QCoro::Task<void> ChatDetailPage::State::scrollToMessageByIdTask(QString messageId) {
    // Stands for the life of the page across the suspensions. After each await it has to be
    // checked before any member is touched.
    const QPointer<ChatDetailPage> mounted(&page_);
    if (!messageState().containsMessage(messageId)) {
        if (!messageNotifier_) {
            co_return;
        }
        // Armed before the load, so a load that ends within 350 ms never shows the loader.
        armJumpLoader();
        MessageNotifier* notifier = messageNotifier_;
        QCoro::Task<void> loading = notifier->jumpToMessage(messageId);
        co_await loading;
        if (!mounted) {
            co_return;
        }
        disarmJumpLoader();
        // The load can end without bringing the message in. The loader is already off and the
        // landing flag not yet set, so nothing is left to undo.
        if (!messageState().containsMessage(messageId)) {
            co_return;
        }
        // holdsWindowPaging() reports this flag to the list. From here on, each exit taken while
        // the page is alive has to clear it, or the hold would stay on.
        jumpLanding_ = true;
        listView_->resetWindowPaging();
    }
    const QList<ChatDisplayItem> items = buildChatDisplayItems(messageState().messages);
    const qsizetype k = findMessageItemIndex(items, messageId);
    // A message can be in the state and still have no row of its own: a join event folded into a
    // group card is not matched by the search.
    if (k < 0) {
        jumpLanding_ = false;
        co_return;
    }
    // Rows are built oldest first while the list counts from the newest: with 50 rows, k = 47
    // becomes display index 2.
    const int displayIndex = int(items.size() - 1 - k);
    afterFrame([this, mounted, messageId, displayIndex] {
        // This lambda is a coroutine, so it captures nothing and takes all it needs as parameters.
        // They are copied into the coroutine's frame, whereas captures would die with the lambda
        // object at the first suspension.
        QCoro::Task<void> landing = [](State* self, QPointer<ChatDetailPage> page, QString id,
                                       int index) -> QCoro::Task<void> {
            if (!page || !self->isListAttached()) {
                if (page) {
                    self->jumpLanding_ = false;
                }
                co_return;
            }
            // An alignment of 0.5 puts the row's leading edge, not its middle, at the middle of
            // the viewport. centreLandedMessage() makes up for half the row's extent afterwards.
            QCoro::Task<void> scrolling = self->listView_->scrollController().scrollTo(
                index, 0.5, std::chrono::milliseconds(jumpScrollMs));
            // A slow animation is not waited for past the cap: the landing flashes and
            // centres anyway. The wait is armed after the start, so the end of an
            // animation this one interrupted does not count.
            const TaskResult<void> scrolled(std::move(scrolling));
            if (PositionedList* list = self->listView_->list(); !scrolled.isDone() && list) {
                auto ended = waitForSignal(list, &PositionedList::scrollAnimationEnded, self->time_,
                                           jumpScrollWaitMs);
                co_await ended;
            }
            if (!page) {
                co_return;
            }
            self->flashHighlight(id);
            // Centring needs the row's position after the scroll, so it is put off through
            // afterFrame. It therefore runs when the landing flag below is already cleared.
            self->afterFrame([self, index] { self->centreLandedMessage(index); });
            self->listView_->resetWindowPaging();
            self->jumpLanding_ = false;
        }(this, mounted, messageId, displayIndex);
    });
}

void ChatDetailPage::State::armJumpLoader() {
    // At most one loader timer is pending, and an id of 0 means none. A second jump restarts the
    // delay instead of letting the first one's timer show the loader early.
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
    // Set even when no timer was pending, because the timer may have fired already and turned the
    // loader on.
    container_.read(chatJumpLoadingProvider(args_.slug)).set(false);
}

void ChatDetailPage::State::centreLandedMessage(int displayIndex) {
    if (!isListAttached()) {
        return;
    }
    const QList<ItemPosition> positions = listView_->positionsListener().positions();
    const auto found =
        std::find_if(positions.begin(), positions.end(),
                     [displayIndex](const ItemPosition& p) { return p.index == displayIndex; });
    // Only rows the listener reports can be measured. For a row not among them, the scroll
    // position is left as it is.
    if (found == positions.end()) {
        devLog(QStringLiteral("centre skipped — index %1 not in itemPositions").arg(displayIndex),
               kChatJumpLog);
        return;
    }
    const double extent = found->itemTrailingEdge - found->itemLeadingEdge;
    // Edges are fractions of the viewport. A row from 0.5 to 0.7 has extent 0.2 and alignment 0.4,
    // so it moves by -0.1. A row taller than the viewport, say extent 1.4, would give -0.2; the
    // clamp makes it 0 and keeps its leading edge in view.
    const double alignment = std::clamp(0.5 - extent / 2, 0.0, 1.0);
    devLog(QStringLiteral("centre — leading=%1 trailing=%2 extent=%3 alignment=%4")
               .arg(found->itemLeadingEdge, 0, 'f', 3)
               .arg(found->itemTrailingEdge, 0, 'f', 3)
               .arg(extent, 0, 'f', 3)
               .arg(alignment, 0, 'f', 3),
           kChatJumpLog);
    const double shift = alignment - found->itemLeadingEdge;
    // Offsets under a hundredth of the viewport are left alone, so a row that is as good as
    // centred does not twitch.
    if (shift != 0 && std::abs(shift) >= 0.01) {
        listView_->scrollController().jumpTo(displayIndex, alignment);
    }
}

void ChatDetailPage::State::flashHighlight(const QString& messageId) {
    const QString slug = args_.slug;
    container_.read(highlightedMessageIdProvider(slug)).set(messageId);
    // Without the cancel, an earlier flash would cut this one short: with flashes at 0 and 1000
    // ms, the first timer would clear the second highlight at 1200 ms instead of 2200 ms.
    if (highlightTimer_ != 0) {
        time_.cancel(highlightTimer_);
    }
    // The slug is copied into the callback, so the highlight is cleared for the conversation it
    // was set on even if the page shows another one by then.
    highlightTimer_ = time_.singleShot(highlightClearMs, &page_, [this, slug] {
        highlightTimer_ = 0;
        container_.read(highlightedMessageIdProvider(slug)).set(std::nullopt);
    });
}

// Touches just the row losing the highlight and the row gaining it, with no rebuild. The new id is
// stored first, and a row that rowFor() does not find is skipped; highlightedMessageId() still
// reports the id for it.
void ChatDetailPage::State::applyHighlight(const std::optional<QString>& id) {
    if (highlightedId_ == id) {
        return;
    }
    const std::optional<QString> previous = highlightedId_;
    highlightedId_ = id;
    if (previous) {
        if (ChatPageMessageRow* row = listView_->rowFor(*previous)) {
            row->setHighlighted(false);
        }
    }
    if (id) {
        if (ChatPageMessageRow* row = listView_->rowFor(*id)) {
            row->setHighlighted(true);
        }
    }
}
