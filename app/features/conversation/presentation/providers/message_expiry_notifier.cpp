/*
 * Loads the stored clocks of one conversation, fires those whose window has run out and keeps one
 * timer for the nearest remaining deadline. Both hydrate and start end in sweepDue, which hands
 * each due clock to fire and then calls rearm; the timer's callback enters sweepDue again, and so
 * the cycle goes on. The clocks themselves live in the state, while inFlight_ and rejected_ hold
 * back ids whose deletion is awaiting the server or was refused. The coroutines take a lifetime
 * token before they wait and test it afterwards, before they touch a member.
 */
#include "features/conversation/presentation/providers/message_expiry_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/data/datasources/message_expiry_repository.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "l10n/app_localizations.h"

#include "framework/state/provider_container.h"

#include <QList>

MessageExpiryNotifier::~MessageExpiryNotifier() {
    guard_.end();
    cancelTimer();
}

MessageExpiryState MessageExpiryNotifier::build(Ref& ref) {
    // Tokens handed out by an earlier build end here, so a fire still waiting from then returns
    // before it can change the sets emptied below.
    guard_.renew();
    cancelTimer();
    inFlight_.clear();
    // Emptying this set is what gives a refused deletion its next try.
    rejected_.clear();
    messages_ = ref.watch(messageRepositoryProvider);
    clocks_ = ref.watch(messageExpiryRepositoryProvider);
    time_ = &ref.timeSource();
    ProviderContainer* container = &ref.container();
    markDeleted_ = [container, slug = slug_](const QString& messageId) {
        // Only an open conversation has rows to mark; the cache follows its list.
        if (container->exists(messageListProvider(slug))) {
            container->read(messageListProvider(slug))
                .notifier()
                .markMessageDeletedLocally(messageId);
        }
    };
    ref.onDispose([this] { cancelTimer(); });
    // The state must exist before hydrate publishes, so it starts on the next turn.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard_.token()] {
            if (alive) {
                QCoro::Task<void> hydrating = hydrate();
                Q_UNUSED(hydrating);
            }
        },
        Qt::QueuedConnection);
    return MessageExpiryState{};
}

bool MessageExpiryNotifier::isTimerArmed() const {
    return timer_ != 0 && time_ && time_->isActive(timer_);
}

void MessageExpiryNotifier::cancelTimer() {
    if (timer_ != 0 && time_) {
        time_->cancel(timer_);
    }
    // Zero stands for no timer, so a second cancel does nothing.
    timer_ = 0;
}

QCoro::Task<void> MessageExpiryNotifier::hydrate() {
    const LifetimeToken alive = guard_.token();
    // The local copy keeps the repository alive through the wait, even if the notifier goes or a
    // rebuild replaces clocks_.
    const std::shared_ptr<MessageExpiryRepository> clocks = clocks_;
    QCoro::Task<QList<ExpiringMessage>> reading = clocks->clocksForConversation(slug_);
    const QList<ExpiringMessage> stored = co_await reading;
    if (!alive) {
        co_return;
    }
    QHash<QString, ExpiringMessage> byId;
    for (const ExpiringMessage& clock : stored) {
        byId.insert(clock.messageId, clock);
    }
    setState(state().copyWith(byId));
    // A clock stored as fired has its deletion behind it, so only its row is marked again here.
    for (const ExpiringMessage& clock : stored) {
        if (clock.isFired) {
            markDeleted_(clock.messageId);
        }
    }
    sweepDue();
}

QCoro::Task<void> MessageExpiryNotifier::start(QString messageId, qint64 windowSeconds) {
    const LifetimeToken alive = guard_.token();
    // A message that already has a clock keeps its deadline; opening it again does not extend the
    // window.
    if (!alive || state().clockFor(messageId)) {
        co_return;
    }
    const std::shared_ptr<MessageRepository> messages = messages_;
    const std::shared_ptr<MessageExpiryRepository> clocks = clocks_;
    QCoro::Task<Result<bool>> asking = messages->startAutoDelete(messageId);
    const Result<bool> accepted = co_await asking;
    // Logging comes before the token test because it uses only values held by the coroutine
    // itself.
    if (const std::optional<QString> refusal = accepted.error()) {
        devLogAs<MessageExpiryNotifier>(
            QStringLiteral("Auto-delete start rejected for %1: %2").arg(messageId, *refusal));
        co_return;
    }
    if (!alive) {
        co_return;
    }
    // The time is read after the server's answer: asked at 12:00:00 and answered at 12:00:02, the
    // clock starts at 12:00:02.
    QCoro::Task<std::optional<ExpiringMessage>> storing =
        clocks->startClock(messageId, slug_, time_->now(), windowSeconds);
    const std::optional<ExpiringMessage> clock = co_await storing;
    if (!alive || !clock) {
        co_return;
    }
    // Read afresh after the waits, so clocks added or fired meanwhile are kept.
    QHash<QString, ExpiringMessage> next = state().clocks;
    next.insert(clock->messageId, *clock);
    setState(state().copyWith(next));
    sweepDue();
}

void MessageExpiryNotifier::sweepDue() {
    const QDateTime now = time_->now();
    // Collected first, because fire may replace the state's map while a loop over it would still
    // be running.
    QList<ExpiringMessage> due;
    for (const ExpiringMessage& clock : state().clocks) {
        if (clock.isDueAt(now) && !rejected_.contains(clock.messageId)) {
            due.append(clock);
        }
    }
    // A QCoro task runs up to its first real wait when called and goes on after its handle is
    // dropped. The ids are therefore already in inFlight_ when rearm looks for the next deadline.
    for (const ExpiringMessage& clock : due) {
        QCoro::Task<void> firing = fire(clock);
        Q_UNUSED(firing);
    }
    rearm(now);
}

void MessageExpiryNotifier::rearm(const QDateTime& now) {
    cancelTimer();
    std::optional<QDateTime> next;
    for (const ExpiringMessage& clock : state().clocks) {
        // A refused or in-flight clock has a deadline in the past; counted here, it would set off
        // the shortest timer again and again.
        if (clock.isFired || clock.windowSeconds < 1 || rejected_.contains(clock.messageId) ||
            inFlight_.contains(clock.messageId)) {
            continue;
        }
        if (!next || clock.expiresAt() < *next) {
            next = clock.expiresAt();
        }
    }
    if (!next) {
        return;
    }
    // A deadline 4200 ms ahead gives 4200; one that passed 300 ms ago gives -300, which is raised
    // to 1.
    const qint64 delayMs = std::max<qint64>(1, now.msecsTo(*next));
    timer_ = time_->singleShot(delayMs, nullptr, [this, alive = guard_.token()] {
        if (alive) {
            // The timer has gone off, so its id is dropped before rearm could try to cancel it.
            timer_ = 0;
            sweepDue();
        }
    });
}

// Takes the clock by value, since the caller's list is gone by the time the server answers.
QCoro::Task<void> MessageExpiryNotifier::fire(ExpiringMessage clock) {
    const QString id = clock.messageId;
    if (inFlight_.contains(id)) {
        co_return;
    }
    inFlight_.insert(id);
    // The row is marked before the server answers, and a refusal does not bring it back.
    markDeleted_(id);
    const LifetimeToken alive = guard_.token();
    const std::shared_ptr<MessageRepository> messages = messages_;
    const std::shared_ptr<MessageExpiryRepository> clocks = clocks_;
    QCoro::Task<Result<bool>> deleting = messages->autoDelete(id);
    const Result<bool> deleted = co_await deleting;
    if (!alive) {
        co_return;
    }
    inFlight_.remove(id);
    if (const std::optional<QString> refusal = deleted.error()) {
        // From now on sweepDue and rearm pass this id over; markFired is not reached, so storage
        // keeps the clock unfired.
        rejected_.insert(id);
        devLogAs<MessageExpiryNotifier>(
            QStringLiteral("Auto-delete rejected for %1, will retry on reopen: %2")
                .arg(id, *refusal));
        co_return;
    }
    QCoro::Task<void> marking = clocks->markFired(id);
    co_await marking;
    if (!alive) {
        co_return;
    }
    QHash<QString, ExpiringMessage> next = state().clocks;
    if (const auto stored = next.constFind(id); stored != next.constEnd()) {
        next.insert(id, stored->copyWith(true));
    }
    setState(state().copyWith(next));
    devLogAs<MessageExpiryNotifier>(QStringLiteral("Auto-deleted %1").arg(id));
}

const NotifierProviderFamily<MessageExpiryNotifier, QString>
    messageExpiryNotifierProvider({.name = "messageExpiryNotifier", .autoDispose = true});
