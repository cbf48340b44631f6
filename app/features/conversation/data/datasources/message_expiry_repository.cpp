/*
 * Records when a message's self-delete clock started and whether it has fired, on top of a DAO.
 * Starting a clock inserts a row if none exists and then reads it back, so the caller sees what is
 * stored and not what it passed in. Errors end here as a log line plus an empty result.
 */
#include "features/conversation/data/datasources/message_expiry_repository.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/conversation/data/db/message_expiries_dao.h"

namespace {

// Uses no member of the repository, so a coroutine resumed after the repository is gone can still
// log through it.
void logFailureMessageExpiryRepository(const QString& text, const std::exception_ptr& error) {
    devLogAs<MessageExpiryRepository>(text + QStringLiteral(": ") + exceptionText(error));
}

} // namespace

QCoro::Task<std::optional<ExpiringMessage>>
MessageExpiryRepository::startClock(QString messageId, QString conversationSlug,
                                    QDateTime startedAt, qint64 windowSeconds) {
    const LifetimeToken alive = lifetime_.token();
    std::optional<ExpiringMessage> result;
    try {
        // A second start for the same message inserts nothing. If the first start used a window of
        // 60 and the second passes 30, the read below still returns 60.
        auto insert = dao_.insertIfAbsent(MessageExpiriesCompanion::insert(
            messageId, std::move(conversationSlug), windowSeconds, std::move(startedAt)));
        co_await std::move(insert);
        // The read goes through dao_, a member, so it must not begin once the repository has been
        // destroyed.
        if (!alive) {
            co_return result;
        }
        auto read = dao_.rowById(messageId);
        const std::optional<MessageExpiryRow> row = co_await std::move(read);
        if (row) {
            result = ExpiringMessage::fromRow(*row);
        }
    } catch (...) {
        logFailureMessageExpiryRepository(QStringLiteral("Clock start failed for ") + messageId,
                                          std::current_exception());
        result.reset();
    }
    co_return result;
}

// One row that cannot be converted fails the whole read: the list is cleared and comes back empty,
// not partial.
QCoro::Task<QList<ExpiringMessage>> MessageExpiryRepository::clocksForConversation(QString slug) {
    QList<ExpiringMessage> clocks;
    try {
        auto task = dao_.rowsForSlug(slug);
        const QList<MessageExpiryRow> rows = co_await std::move(task);
        for (const MessageExpiryRow& row : rows) {
            clocks << ExpiringMessage::fromRow(row);
        }
    } catch (...) {
        logFailureMessageExpiryRepository(QStringLiteral("Clock read failed for ") + slug,
                                          std::current_exception());
        clocks.clear();
    }
    co_return clocks;
}

// A failure is logged but not reported to the caller, who cannot tell from the call that the mark
// was not stored.
QCoro::Task<void> MessageExpiryRepository::markFired(QString messageId) {
    try {
        auto task = dao_.markFired(messageId);
        co_await std::move(task);
    } catch (...) {
        logFailureMessageExpiryRepository(QStringLiteral("Clock fire-mark failed for ") + messageId,
                                          std::current_exception());
    }
}
