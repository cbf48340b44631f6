/*
 * Marks incoming messages as seen, first in local state and then through the repository, and
 * merges the seen receipts that arrive over the socket. markSeenIfNeeded takes one message and
 * retries a failed report on timers, while seenMessage picks the newest unseen incoming row and
 * reports it once. Both run cascadeSeenLocally before they await the repository, so the rows and
 * the seeded unread count change without waiting for an answer. emittedSeenIds_ holds the ids
 * markSeenIfNeeded has taken up, and seenRetryTimers_ holds the retries still waiting.
 * handleMessageSeen goes the other way, from payload to rows, and hands receipts on the user's own
 * messages to the repository cache.
 */
#include "features/conversation/presentation/providers/message_notifier.h"

#include "core/logging/dev_log.h"
#include "core/socket/socket_payload.h"
#include "core/types/json_fields.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <exception>

namespace {

// Bounds emittedSeenIds_: adding a 501st id pushes the oldest one out.
constexpr qsizetype kMaxEmittedSeenIds = 500;
// Counts the retries after the first send, so attempts run from 0 to 3 and a message is sent four
// times at most.
constexpr int kSeenRetries = 3;

// The wait doubles with each failed attempt: attempt 0 gives 1000 ms, 1 gives 2000 ms and 2 gives
// 4000 ms. scheduleSeenRetry gives up at attempt 3 before asking for a delay.
std::int64_t seenRetryDelayMs(int attempt) {
    return std::int64_t(1000) << attempt;
}

} // namespace

// Without a signed-in user the id would be an empty string, so both callers check currentUserId
// before they build a receipt.
SeenBy MessageNotifier::selfReceipt() const {
    return SeenBy{.userId = deps_.currentUserId.value_or(QString()),
                  .name = deps_.currentUserName.value_or(QString()),
                  .profile = deps_.currentUserAvatar,
                  .seenTime = time().now()};
}

// A count below 1 means no seed at all, so passing 0 clears an earlier seed instead of storing a
// zero. The anchor is requested only when arm is true and a count is left after that check.
void MessageNotifier::seedUnreadCount(std::optional<int> count, bool arm) {
    if (count && *count < 1) {
        count.reset();
    }
    anchorRequested_ = arm && count.has_value();
    anchorPending_ = false;
    // This moment separates the messages the seed covers from those that came later;
    // cascadeSeenLocally compares timestamps with it.
    seededAt_ = count ? std::optional<QDateTime>(time().now()) : std::nullopt;
    // The current error is passed along because an update that leaves it out drops it, which is
    // what clearError relies on.
    update({.error = state_.error,
            .seededUnreadCount = count,
            .clearSeededUnreadCount = !count.has_value()});
}

// Returns a copy of the message with the receipt added and the user moved from the unseen lists to
// the seen ones. The lists and counters must change together, or they would disagree about who has
// read the message.
ChatMessage MessageNotifier::graftSelfReceipt(const ChatMessage& message, const SeenBy& receipt) {
    // The user is already listed, for instance through a socket receipt, so only the flag changes
    // and seenCount is not raised twice.
    if (message.seenUserIds.contains(receipt.userId)) {
        return message.copyWith({.isSeen = true});
    }
    QStringList seenIds = message.seenUserIds;
    seenIds.append(receipt.userId);
    QStringList unseenIds = message.unseenUserIds;
    unseenIds.removeAll(receipt.userId);
    QList<SeenBy> seenBy = message.seenBy;
    seenBy.append(receipt);
    QList<SeenBy> unseenBy = message.unseenBy;
    unseenBy.removeIf([&](const SeenBy& s) { return s.userId == receipt.userId; });
    return message.copyWith({.isSeen = true,
                             .seenBy = seenBy,
                             .seenCount = message.seenCount + 1,
                             .seenUserIds = seenIds,
                             .unseenBy = unseenBy,
                             .unseenCount = std::max(0, message.unseenCount - 1),
                             .unseenUserIds = unseenIds});
}

// Reading one message implies reading everything before it: incoming unseen rows with a timestamp
// up to and including the target's become seen. Only the target gets the full receipt; the others
// just get the flag.
void MessageNotifier::cascadeSeenLocally(const SeenBy& receipt, const ChatMessage& target) {
    MessageList next = state_.messages;
    int replaced = 0;
    int seededBefore = 0;
    for (qsizetype i = 0; i < next.size(); ++i) {
        const ChatMessage& m = next.at(i);
        if (m.isMe || m.isSeen || m.timestamp > target.timestamp) {
            continue;
        }
        // Rows newer than the seed were not part of its count, so they must not lower it. A
        // timestamp equal to the seeding moment still counts as covered.
        if (seededAt_ && !(m.timestamp > *seededAt_)) {
            ++seededBefore;
        }
        // m refers into next, so replacing the row has to be the last use of it in this pass.
        next.replace(i, m.id == target.id ? graftSelfReceipt(m, receipt)
                                          : m.copyWith({.isSeen = true}));
        ++replaced;
    }
    // With nothing changed there is no update.
    if (replaced == 0) {
        return;
    }
    std::optional<int> remaining = state_.seededUnreadCount;
    // With a seed of 5 and 3 covered rows now seen, 2 remain; with 5 or more covered rows the seed
    // is cleared rather than kept at 0.
    if (remaining && seededBefore >= 1) {
        remaining = *remaining - seededBefore >= 1 ? std::optional<int>(*remaining - seededBefore)
                                                   : std::nullopt;
    }
    update({.messages = next,
            .error = state_.error,
            .seededUnreadCount = remaining,
            .clearSeededUnreadCount = state_.seededUnreadCount.has_value() && !remaining});
}

// Removing the id before appending it keeps the list free of duplicates and makes this id the
// newest, so eviction starts with the ids added longest ago.
void MessageNotifier::addEmitted(const QString& id) {
    emittedSeenIds_.removeAll(id);
    emittedSeenIds_.append(id);
    while (emittedSeenIds_.size() > kMaxEmittedSeenIds) {
        emittedSeenIds_.removeFirst();
    }
}

// Does nothing when no retry is waiting. The timer is cancelled before its entry is removed, since
// the removal invalidates the iterator that leads to it.
void MessageNotifier::cancelSeenRetry(const QString& id) {
    const auto found = seenRetryTimers_.constFind(id);
    if (found != seenRetryTimers_.constEnd()) {
        time().cancel(*found);
        seenRetryTimers_.remove(id);
    }
}

QCoro::Task<void> MessageNotifier::markSeenIfNeeded(QString messageId) {
    if (!deps_.currentUserId || emittedSeenIds_.contains(messageId)) {
        co_return;
    }
    const std::optional<ChatMessage> message = state_.messageById(messageId);
    if (!message || message->isMe || message->isSeen) {
        co_return;
    }
    // The id is recorded before the first suspension, so a second call for the same message
    // returns early while this one is still waiting.
    addEmitted(messageId);
    cascadeSeenLocally(selfReceipt(), *message);
    QCoro::Task<void> emitting = emitSeenWithRetry(0, *message);
    co_await emitting;
}

// Unlike markSeenIfNeeded, this neither reads nor fills emittedSeenIds_ and schedules no retry: a
// failure is logged and the local marks stay.
QCoro::Task<void> MessageNotifier::seenMessage() {
    if (state_.messages.isEmpty() || !deps_.currentUserId) {
        co_return;
    }
    // Searching from the back finds the newest match because the list is kept in ascending order.
    const auto newest = std::find_if(state_.messages.crbegin(), state_.messages.crend(),
                                     [](const ChatMessage& m) { return !m.isMe && !m.isSeen; });
    if (newest == state_.messages.crend()) {
        co_return;
    }
    // Copied because cascadeSeenLocally replaces the message list that the iterator points into.
    const ChatMessage target = *newest;
    try {
        devLogAs<MessageNotifier>(QStringLiteral("Marking message as seen: ") + target.id);
        cascadeSeenLocally(selfReceipt(), target);
        const std::shared_ptr<MessageRepository> repository = deps_.repository;
        QCoro::Task<Result<bool>> sending =
            repository->seenMessage(target.id, deps_.currentUserId, target.timestamp, deps_.slug);
        const Result<bool> result = co_await sending;
        if (result.isSuccess()) {
            devLogAs<MessageNotifier>(QStringLiteral("Message marked as seen successfully: ") +
                                      target.id);
        } else {
            devLogAs<MessageNotifier>(QStringLiteral("Error marking message as seen: ") +
                                      result.failure()->message);
        }
    } catch (const std::exception& error) {
        devLogAs<MessageNotifier>(QStringLiteral("Unexpected error marking message as seen: ") +
                                  QString::fromUtf8(error.what()));
    }
}

// Sends one report and decides what follows: success clears any waiting retry, failure goes to
// scheduleSeenRetry. The message is taken by value so that it outlives the caller across the
// suspension.
QCoro::Task<void> MessageNotifier::emitSeenWithRetry(int attempt, ChatMessage message) {
    const LifetimeToken alive = guard_.token();
    // Seconds may have passed since the first send, so a retry first checks that the message is
    // still loaded and not deleted, and otherwise ends the chain.
    if (attempt >= 1) {
        const std::optional<ChatMessage> loaded = state_.messageById(message.id);
        if (!loaded || loaded->isDeleted) {
            cancelSeenRetry(message.id);
            co_return;
        }
    }
    bool failed = false;
    try {
        const std::shared_ptr<MessageRepository> repository = deps_.repository;
        QCoro::Task<Result<bool>> sending =
            repository->seenMessage(message.id, deps_.currentUserId, message.timestamp, deps_.slug);
        const Result<bool> result = co_await sending;
        failed = result.isFailure();
    } catch (const std::exception& error) {
        devLogAs<MessageNotifier>(QStringLiteral("markSeenIfNeeded attempt %1 threw for %2: %3")
                                      .arg(attempt + 1)
                                      .arg(message.id, QString::fromUtf8(error.what())));
        failed = true;
    }
    // The notifier may have been destroyed during the await; from here on its members are touched,
    // so the token has to be checked first.
    if (!alive) {
        co_return;
    }
    if (failed) {
        scheduleSeenRetry(attempt, message);
    } else {
        cancelSeenRetry(message.id);
    }
}

void MessageNotifier::scheduleSeenRetry(int attempt, const ChatMessage& message) {
    const QString id = message.id;
    if (attempt >= kSeenRetries) {
        devLogAs<MessageNotifier>(QStringLiteral("markSeenIfNeeded gave up on %1 after %2 attempts")
                                      .arg(id)
                                      .arg(kSeenRetries));
        // Lifts the duplicate check so the id can be taken up again, though markSeenIfNeeded still
        // requires the row to be unseen.
        emittedSeenIds_.removeAll(id);
        cancelSeenRetry(id);
        return;
    }
    cancelSeenRetry(id);
    seenRetryTimers_.insert(id, time().singleShot(seenRetryDelayMs(attempt), timerContext_.get(),
                                                  [this, attempt, message, id] {
                                                      // The timer has fired, so its entry goes before the
                                                      // next attempt starts; that attempt may insert a new
                                                      // timer under the same id.
                                                      seenRetryTimers_.remove(id);
                                                      startTask(
                                                          emitSeenWithRetry(attempt + 1, message));
                                                  }));
}

// Applies a receipt to the loaded rows it names. Without a seen_by object no row changes, though
// matched ids still lead to a state update.
void MessageNotifier::handleMessageSeen(const QJsonValue& payload) {
    try {
        const std::optional<QJsonObject> decoded =
            decodeSocketPayload(payload, QStringLiteral("MessageSeen"));
        if (!decoded) {
            return;
        }
        QStringList ids;
        for (const QJsonValue& id : decoded->value(QLatin1String("message_ids")).toArray()) {
            const QString text =
                json_fields::lenientTextOrNumber(id, json_fields::NumberText::seventeenDigits);
            if (!text.isEmpty()) {
                ids.append(text);
            }
        }
        // A missing or non-array message_ids also ends here, because toArray then yields an empty
        // array.
        if (ids.isEmpty()) {
            devLogAs<MessageNotifier>(
                QStringLiteral("MessageSeen event has empty message_ids: ") +
                QString::fromUtf8(QJsonDocument(*decoded).toJson(QJsonDocument::Compact)));
            return;
        }
        std::optional<SeenBy> receipt;
        const QJsonValue seenByValue = decoded->value(QLatin1String("seen_by"));
        if (seenByValue.isObject()) {
            const QJsonObject seenBy = seenByValue.toObject();
            SeenBy r;
            r.userId = json_fields::lenientTextOrNumber(seenBy.value(QLatin1String("user_id")),
                                                        json_fields::NumberText::seventeenDigits);
            r.name = json_fields::lenientTextOrNumber(seenBy.value(QLatin1String("name")),
                                                      json_fields::NumberText::seventeenDigits);
            const QString profile = json_fields::lenientTextOrNumber(
                seenBy.value(QLatin1String("profile")), json_fields::NumberText::seventeenDigits);
            if (!profile.isEmpty()) {
                r.profile = profile;
            }
            const QDateTime seenAt = UtilDateTimeParser::parseIso8601(
                json_fields::lenientTextOrNumber(seenBy.value(QLatin1String("seen_at")),
                                                 json_fields::NumberText::seventeenDigits));
            // A missing or unreadable time falls back to the local clock, so the receipt has a
            // valid seenTime.
            r.seenTime = seenAt.isValid() ? seenAt : time().now();
            receipt = r;
        }
        devLogAs<MessageNotifier>(
            QStringLiteral("Socket MessageSeen: ids=%1, seen_by=%2")
                .arg(ids.join(QStringLiteral(",")), receipt ? receipt->userId : QString()));
        // The receipt is the user's own, so it confirms a report. This comes before the rows are
        // matched and therefore also covers messages that are not loaded.
        if (receipt && deps_.currentUserId && receipt->userId == *deps_.currentUserId) {
            deps_.repository->confirmSeenAck(ids);
        }
        const QSet<QString> wanted(ids.cbegin(), ids.cend());
        MessageList next = state_.messages;
        bool matched = false;
        QStringList ownMatched;
        for (qsizetype i = 0; i < next.size(); ++i) {
            const ChatMessage& m = next.at(i);
            if (!wanted.contains(m.id)) {
                continue;
            }
            matched = true;
            // Noted before the row is replaced below, as m must not be read after that.
            if (m.isMe) {
                ownMatched.append(m.id);
            }
            // A repeated event finds the user already listed and leaves the lists and counters as
            // they are. isSeen is not touched here; cascadeSeenLocally sets it.
            if (receipt && !m.seenUserIds.contains(receipt->userId)) {
                QStringList seenIds = m.seenUserIds;
                seenIds.append(receipt->userId);
                QStringList unseenIds = m.unseenUserIds;
                unseenIds.removeAll(receipt->userId);
                QList<SeenBy> seenBy = m.seenBy;
                seenBy.append(*receipt);
                QList<SeenBy> unseenBy = m.unseenBy;
                unseenBy.removeIf([&](const SeenBy& s) { return s.userId == receipt->userId; });
                next.replace(i, m.copyWith({.seenBy = seenBy,
                                            .seenCount = m.seenCount + 1,
                                            .seenUserIds = seenIds,
                                            .unseenBy = unseenBy,
                                            .unseenCount = std::max(0, m.unseenCount - 1),
                                            .unseenUserIds = unseenIds}));
            }
        }
        if (!matched) {
            return;
        }
        update({.messages = next, .error = state_.error});
        // Only receipts on the user's own messages are cached, including those whose row already
        // listed the reader.
        if (receipt && !ownMatched.isEmpty()) {
            startTask(deps_.repository->cacheSeenBy(ownMatched, *receipt, deps_.slug));
        }
    } catch (const std::exception& error) {
        devLogAs<MessageNotifier>(QStringLiteral("Error handling socket MessageSeen: ") +
                                  QString::fromUtf8(error.what()));
    }
}
