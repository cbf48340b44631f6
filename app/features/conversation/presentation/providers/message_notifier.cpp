/*
 * Starts and ends the life of a conversation's message notifier, publishes its state and supplies
 * the list helpers for the unread position and for merging. Construction subscribes to directory
 * refreshes and begins the first load; destruction ends the running operations' tokens before it
 * releases anything they use. State changes pass through setState, which stores the state and then
 * tells the listener. The merging helpers combine a list from elsewhere with the one on display,
 * so that rows which exist only locally are not lost.
 */
#include "features/conversation/presentation/providers/message_notifier.h"

#include "core/logging/dev_log.h"
#include "core/socket/channel_subscription_slot.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/utils/message_merge.h"

#include <QObject>
#include <QStringList>

MessageNotifier::MessageNotifier(Dependencies dependencies)
    : deps_(std::move(dependencies)), timerContext_(std::make_unique<QObject>()),
      channelSlot_(std::make_unique<ChannelSubscriptionSlot>()) {
    // Checked in debug builds only; time() dereferences this pointer without a test.
    Q_ASSERT(deps_.time);
    if (!deps_.randomDraw) {
        deps_.randomDraw = defaultRandomDraw();
    }
    if (deps_.repository) {
        // The signal carries the slug that was refreshed, so those of other conversations are
        // filtered out. With timerContext_ as context object, the connection cannot outlive it.
        directorySubscription_ = QObject::connect(
            &deps_.repository->directoryRefreshes(), &MemberDirectoryRefreshes::refreshed,
            timerContext_.get(), [this](const QString& refreshed) {
                if (refreshed == deps_.slug) {
                    startTask(rehydrateAfterDirectoryRefresh());
                }
            });
    }
    // A virtual call in a constructor runs this class's own loadMessages, not an override. No
    // listener is set yet, so changes made before the first wait are stored but told to nobody.
    startTask(loadMessages());
}

MessageNotifier::~MessageNotifier() {
    // The tokens end first, so an operation resumed during the steps below finds itself stopped.
    guard_.end();
    QObject::disconnect(directorySubscription_);
    channelSlot_->release();
    // Cancels every timer of this notifier.
    timerContext_.reset();
}

bool MessageNotifier::knowsMessage(const QString& id) const {
    return pendingInsertIds_.contains(id) || newWhileJumpedIds_.contains(id) ||
           state_.containsMessage(id);
}

void MessageNotifier::setState(MessageState next) {
    // Stored before the listener is called, so a listener that reads state() sees the new value.
    state_ = std::move(next);
    if (stateListener_) {
        stateListener_(state_);
    }
}

void MessageNotifier::startTask(QCoro::Task<void> task) {
    // Runs on by itself; each operation guards its own lifetime and logs its own errors.
    Q_UNUSED(task);
}

namespace {

// For the rows a (seen), b (own), c (unseen), d (unseen) the result is b: the row just before the
// first unseen one counts, whoever sent it. An empty list gives none.
template <class List> std::optional<LastSeen> lastSeenBeforeFirstUnseen(const List& messages) {
    const auto firstUnseen =
        std::find_if(messages.cbegin(), messages.cend(),
                     [](const ChatMessage& m) { return !m.isMe && !m.isSeen; });
    if (firstUnseen == messages.cend() || firstUnseen == messages.cbegin()) {
        return std::nullopt;
    }
    const ChatMessage& before = *(firstUnseen - 1);
    return LastSeen{before.id, before.createdAt};
}

} // namespace

std::optional<LastSeen>
MessageNotifier::deriveLastSeenFromCache(const QList<ChatMessage>& messages) {
    return lastSeenBeforeFirstUnseen(messages);
}

std::optional<LastSeen> MessageNotifier::deriveLastSeenFromCache(const MessageList& messages) {
    return lastSeenBeforeFirstUnseen(messages);
}

// Without a marker there is nothing to reach. The comparison is by time rather than id, so it
// works even when the marker's own row is not in the list. With a marker at 10:00, an oldest row
// at 10:05 gives false; once a row from 09:58 is loaded, it gives true.
bool MessageNotifier::unreadBoundaryLoaded(const MessageList& messages,
                                           const std::optional<LastSeen>& marker) {
    if (!marker) {
        return true;
    }
    return std::any_of(messages.cbegin(), messages.cend(),
                       [&](const ChatMessage& m) { return m.createdAt <= marker->messageTime; });
}

// Merges fetched rows with a list that may have changed since idsBefore was taken. With idsBefore
// 1, 2, 3, the list now 2, 3, 4 and fetched 0, 1, 2, 3, the result is 0, 2, 3, 4: row 1 was
// removed meanwhile and row 4 arrived. For an id in both lists the fetched row is used.
QList<ChatMessage> MessageNotifier::reconcileDeepenGap(const QList<ChatMessage>& fetched,
                                                       const QSet<QString>& idsBefore) const {
    QSet<QString> current;
    current.reserve(state_.messages.size());
    for (const ChatMessage& m : state_.messages) {
        current.insert(m.id);
    }
    QList<ChatMessage> kept;
    kept.reserve(fetched.size());
    QSet<QString> keptIds;
    for (const ChatMessage& m : fetched) {
        if (current.contains(m.id) || !idsBefore.contains(m.id)) {
            kept.append(m);
            keptIds.insert(m.id);
        }
    }
    QList<ChatMessage> arrived;
    for (const ChatMessage& m : state_.messages) {
        if (!idsBefore.contains(m.id) && !keptIds.contains(m.id)) {
            arrived.append(m);
        }
    }
    // Nothing was removed or arrived, so the fetched order stands and no sort is needed.
    if (kept.size() == fetched.size() && arrived.isEmpty()) {
        return fetched;
    }
    kept.append(arrived);
    sortMessagesChronologically(kept);
    return kept;
}

// Carries rows with a temporary id over into a list that lacks them; without this, a message still
// being sent would vanish when the list is replaced.
MessageList MessageNotifier::withCarriedOptimistic(const MessageList& messages,
                                                   const MessageList& current) {
    QSet<QString> present;
    QList<MessageList::Item> carried;
    for (qsizetype i = 0; i < current.size(); ++i) {
        const ChatMessage& m = current.at(i);
        if (isTemporaryMessageId(m.id)) {
            // The id set is built only when the first temporary row turns up, so a list without
            // one costs a single pass.
            if (present.isEmpty()) {
                for (const ChatMessage& kept : messages) {
                    present.insert(kept.id);
                }
            }
            if (!present.contains(m.id)) {
                carried.append(current.itemAt(i));
            }
        }
    }
    if (carried.isEmpty()) {
        return messages;
    }
    MessageList result = messages;
    for (MessageList::Item& item : carried) {
        result.append(std::move(item));
    }
    // A carried row was appended at the end but may be older than the last row, so the order has
    // to be restored.
    sortMessagesChronologically(result);
    return result;
}

void MessageNotifier::logUnreadAnchorDiag(const std::optional<LastSeen>& marker,
                                          const MessageList& messages, const char* phase) const {
    // UTC with milliseconds keeps the marker's time and the rows' times directly comparable in the
    // log.
    const auto isoTime = [](const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); };
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    devLog(
        [&] {
            // Uses the same test as lastSeenBeforeFirstUnseen, so a count of 0 means no marker can
            // be derived from these rows.
            const qsizetype unseen =
                std::count_if(messages.cbegin(), messages.cend(),
                              [](const ChatMessage& m) { return !m.isMe && !m.isSeen; });
            QStringList newest;
            // Walks back from the end of the list, newest first: of 200 rows it logs indexes 199
            // down to 192.
            for (qsizetype i = messages.size() - 1; i >= 0 && newest.size() < 8; --i) {
                const ChatMessage& m = messages.at(i);
                newest.append(QStringLiteral("%1 isMe=%2 isSeen=%3 at=%4")
                                  .arg(m.id, flag(m.isMe), flag(m.isSeen), isoTime(m.createdAt)));
            }
            return QStringLiteral("[%1] slug=%2 marker=%3 rows=%4 unseenNonOwn=%5 newest: %6")
                .arg(QString::fromLatin1(phase), deps_.slug,
                     marker ? marker->messageId + QStringLiteral("@") + isoTime(marker->messageTime)
                            : QStringLiteral("null"))
                .arg(messages.size())
                .arg(unseen)
                .arg(newest.join(QStringLiteral(" | ")));
        }(),
        QString::fromLatin1(anchorLogName));
}
