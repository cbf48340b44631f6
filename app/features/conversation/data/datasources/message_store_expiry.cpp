/*
 * Runs the message store's clean-up as coroutines that await one sweep at a time and log the
 * result. The boot path enters the age sweep whatever the stamp says, while the resume path reads
 * the stamp first and enters the same sweep only when it is due. The object may be destroyed
 * during an await, so a lifetime token taken at the start is checked before members are used
 * again.
 */
#include "features/conversation/data/datasources/message_store_expiry.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "framework/async/real_time_source.h"
#include "utils/shared_pref_utils.h"

// The clock is kept by reference, so a given `time` must outlive this object.
MessageStoreExpiry::MessageStoreExpiry(std::shared_ptr<MessageLocalDataSource> messages,
                                       std::shared_ptr<SharedPrefUtils> prefs, TimeSource* time)
    : messages_(std::move(messages)), prefs_(std::move(prefs)),
      time_(time ? *time : RealTimeSource::instance()) {
}

SharedPrefUtils& MessageStoreExpiry::prefs() const {
    return prefs_ ? *prefs_ : *SharedPrefUtils::instance();
}

QCoro::Task<void> MessageStoreExpiry::runBootSweep() {
    const LifetimeToken alive = lifetime_.token();
    auto idle = messages_->sweepIdleConversations();
    const int reclaimed = co_await std::move(idle);
    devLogAs<MessageStoreExpiry>(
        QStringLiteral("boot sweep done — %1 idle conversation(s) reclaimed").arg(reclaimed));
    if (!alive) {
        co_return;
    }
    auto aged = runAgeSweep();
    co_await std::move(aged);
    if (!alive) {
        co_return;
    }
    auto outbox = messages_->sweepExpiredPendingUploads();
    const int expired = co_await std::move(outbox);
    devLogAs<MessageStoreExpiry>(
        QStringLiteral("boot sweep done — %1 outbox media row(s) past upload retention")
            .arg(expired));
}

QCoro::Task<void> MessageStoreExpiry::runAgeSweep() {
    const LifetimeToken alive = lifetime_.token();
    // The stamp is written before the sweep, so a sweep that fails or is cut short still counts as
    // started and is not repeated on each resume. A failed write is logged and the sweep goes
    // ahead.
    try {
        auto stamp = prefs().saveString(QString::fromLatin1(ageSweepKey),
                                        QString::number(time_.now().toMSecsSinceEpoch()));
        co_await std::move(stamp);
    } catch (...) {
        devLogAs<MessageStoreExpiry>(QStringLiteral("age sweep stamp failed: ") +
                                     exceptionText(std::current_exception()));
    }
    if (!alive) {
        co_return;
    }
    auto sweep = messages_->sweepAgedMessages();
    const int removed = co_await std::move(sweep);
    devLogAs<MessageStoreExpiry>(
        QStringLiteral("age sweep done — %1 row(s) past retention removed").arg(removed));
}

QCoro::Task<void> MessageStoreExpiry::sweepAgedIfDue() {
    try {
        const std::optional<QString> stamp = prefs().getString(QString::fromLatin1(ageSweepKey));
        bool ok = false;
        const qint64 last = stamp ? stamp->toLongLong(&ok) : 0;
        // A missing or unreadable stamp leaves `ok` false, so the sweep runs. With a stamp of
        // 1,000,000, a resume at 87,399,999 returns here and one at 87,400,000 sweeps.
        if (ok && time_.now().toMSecsSinceEpoch() - last < resumeSweepAfterMs) {
            co_return;
        }
        auto sweep = runAgeSweep();
        co_await std::move(sweep);
    } catch (...) {
        devLogAs<MessageStoreExpiry>(QStringLiteral("age sweep on resume failed: ") +
                                     exceptionText(std::current_exception()));
    }
}
