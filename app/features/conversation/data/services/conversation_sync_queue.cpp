/*
 * Catches up conversations in the background, one at a time, and offers the messages of each
 * cached page to the attachment auto-download. Accepted chats go to the front of a capped list;
 * schedule then starts a due chat, arms a single timer or goes idle, and each job calls schedule
 * again when it ends, which keeps the cycle going. A generation counter, raised by clear and
 * dispose, lets jobs and page downloads in flight notice that they are outdated. The state has no
 * lock, so calls belong on one thread.
 */
#include "features/conversation/data/services/conversation_sync_queue.h"

#include "core/logging/exception_text.h"

#include "core/logging/dev_log.h"
#include "features/conversation/data/services/attachment_auto_download_service.h"
#include "features/conversation/domain/entities/participant_status.h"
#include "framework/async/real_time_source.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <coroutine>
#include <exception>
#include <vector>

namespace {

// Tested in this order; pending and an empty unread count share one rule.
bool worthCatchingUp(const Conversation& conversation) {
    if (conversation.slug.isEmpty() || conversation.isArchived || conversation.isConfidential) {
        return false;
    }
    if (conversation.participantStatus == ParticipantStatus::banned) {
        return false;
    }
    if (conversation.collectionId.has_value()) {
        return false;
    }
    // One unread message is the least that passes, and a pending participant is refused whatever
    // the count: pending with 5 unread gives false.
    if (conversation.participantStatus == ParticipantStatus::pending ||
        conversation.unreadCount < 1) {
        return false;
    }
    return true;
}

} // namespace

// The download floor of one job, asked once and awaited by each of its pages.
struct ConversationSyncQueue::FloorGate {
    bool asked = false;
    // Tells "not answered yet" from "answered with no floor"; the empty optional below could mean
    // either.
    bool ready = false;
    std::optional<QDateTime> floor;
    std::vector<std::coroutine_handle<>> waiters;

    void open(std::optional<QDateTime> value) {
        floor = std::move(value);
        ready = true;
        // The floor and the flag are set first because a resumed page reads them at once. The list
        // is emptied before the loop since resuming runs other code, which must not change the
        // vector being walked; a page arriving then sees the gate ready and does not suspend.
        for (std::coroutine_handle<> waiter : std::exchange(waiters, {})) {
            waiter.resume();
        }
    }
};

// Lets a page coroutine wait for the gate. It shares ownership of the gate, so the stored handles
// and the floor outlive the wait; once the gate is open, co_await goes on without suspending.
struct ConversationSyncQueue::FloorAwaiter {
    std::shared_ptr<FloorGate> gate;
    bool await_ready() const noexcept { return gate->ready; }
    void await_suspend(std::coroutine_handle<> handle) { gate->waiters.push_back(handle); }
    std::optional<QDateTime> await_resume() const { return gate->floor; }
};

// The queue has to be owned by a shared_ptr: schedule calls shared_from_this, which throws without
// an owner, and the timer callback relies on weak_from_this.
std::shared_ptr<ConversationSyncQueue> ConversationSyncQueue::create(Dependencies dependencies) {
    return std::shared_ptr<ConversationSyncQueue>(
        new ConversationSyncQueue(std::move(dependencies)));
}

// The clock is read from deps_, not from the moved-from parameter, so deps_ must be initialised
// ahead of time_.
ConversationSyncQueue::ConversationSyncQueue(Dependencies dependencies)
    : deps_(std::move(dependencies)),
      time_(deps_.time ? *deps_.time : static_cast<TimeSource&>(RealTimeSource::instance())),
      timerContext_(std::make_unique<QObject>()) {
    if (!deps_.random) {
        deps_.random = [](int maxInclusive) {
            // The upper bound of bounded is exclusive, hence the + 1: an argument of 3 yields 0,
            // 1, 2 or 3.
            return static_cast<int>(QRandomGenerator::global()->bounded(maxInclusive + 1));
        };
    }
}

ConversationSyncQueue::~ConversationSyncQueue() {
    cancelWakeUp();
}

void ConversationSyncQueue::enqueueAll(const QList<Conversation>& conversations) {
    if (disposed_) {
        return;
    }
    const QDateTime now = time_.now();
    // Drops cooldowns that have run out, including one ending exactly at this moment. This keeps
    // the map small, and an entry found further down is therefore still cooling.
    for (auto it = lastFinished_.begin(); it != lastFinished_.end();) {
        if (it.value().addMSecs(cooldownMs) <= now) {
            it = lastFinished_.erase(it);
        } else {
            ++it;
        }
    }

    QList<QueuedChat> batch;
    QSet<QString> inBatch;
    for (const Conversation& conversation : conversations) {
        const QString& slug = conversation.slug;
        // A chat already queued keeps its place and its due time; offering it again does not move
        // it forward. The batch set catches duplicates within one call, which isQueued cannot see
        // yet.
        if (!worthCatchingUp(conversation) || runningSlug_ == slug || isQueued(slug) ||
            inBatch.contains(slug)) {
            continue;
        }
        // If the check fails the chat counts as on screen and is skipped.
        if (guarded(deps_.isOnScreen, "on-screen", slug, true)) {
            continue;
        }
        const auto finished = lastFinished_.constFind(slug);
        // A cooling chat is accepted but made to wait. If the cooldown were 60 s, a chat that
        // finished 20 s ago would become due in 40 s.
        const QDateTime notBefore =
            finished != lastFinished_.cend() ? finished.value().addMSecs(cooldownMs) : now;
        batch.append(QueuedChat{.slug = slug, .notBefore = notBefore});
        inBatch.insert(slug);
    }
    if (batch.isEmpty()) {
        return;
    }
    // Newest offers first; older ones fall off the back.
    queue_ = batch + queue_;
    // With a cap of 3, a batch of a, b put before x, y leaves a, b, x. A batch longer than the cap
    // loses its own tail.
    trimToCap();
    schedule();
}

// Affects waiting chats only. A running job goes on, and an armed timer stays: when it fires,
// schedule looks at what is left.
void ConversationSyncQueue::remove(const QString& slug) {
    queue_.removeIf([&slug](const QueuedChat& chat) { return chat.slug == slug; });
}

// A running job is not stopped here; it sees the flag the next time it asks shouldContinue, and
// runJob then puts the chat back if it ended as cancelled.
void ConversationSyncQueue::pause() {
    paused_ = true;
    cancelWakeUp();
    freshStart_ = true;
}

void ConversationSyncQueue::resume() {
    if (disposed_) {
        return;
    }
    paused_ = false;
    // Does nothing while an earlier job is still winding down; that job calls schedule itself when
    // it ends.
    schedule();
}

void ConversationSyncQueue::clear() {
    // Makes the running job and its page downloads outdated. runningSlug_ is left set on purpose
    // of order: the job is still unwinding, and resetting it here would let a second one start
    // beside it.
    ++generation_;
    queue_.clear();
    lastFinished_.clear();
    rateLimitedUntil_.reset();
    cancelWakeUp();
    freshStart_ = true;
    devLogAs<ConversationSyncQueue>(QStringLiteral("cleared"));
}

void ConversationSyncQueue::dispose() {
    cancelWakeUp();
    // Final, as the flag is never lowered again: later calls to enqueueAll, resume and schedule
    // return at once.
    disposed_ = true;
    ++generation_;
    queue_.clear();
}

QStringList ConversationSyncQueue::queuedSlugs() const {
    QStringList slugs;
    for (const QueuedChat& chat : queue_) {
        slugs.append(chat.slug);
    }
    return slugs;
}

// Empty for a chat that is not waiting, which includes the running one, since it has left the
// list.
std::optional<QDateTime> ConversationSyncQueue::notBeforeOf(const QString& slug) const {
    for (const QueuedChat& chat : queue_) {
        if (chat.slug == slug) {
            return chat.notBefore;
        }
    }
    return std::nullopt;
}

// Picks the next step in a fixed order: rate-limit hold, start delay, a due chat, then sleep until
// the earliest due time. It can be called at any moment, because it returns at once while a job
// runs and cancels the old timer before arming another, so two timers never coexist.
void ConversationSyncQueue::schedule() {
    if (disposed_ || paused_ || runningSlug_) {
        return;
    }
    cancelWakeUp();
    if (queue_.isEmpty()) {
        // An idle queue counts as a fresh start, so the next offer waits out the start delay
        // first.
        freshStart_ = true;
        return;
    }
    const QDateTime now = time_.now();
    if (rateLimitedUntil_ && *rateLimitedUntil_ > now) {
        sleepFor(now.msecsTo(*rateLimitedUntil_));
        return;
    }
    if (freshStart_) {
        // Cleared before sleeping so that the wake-up passes this step instead of delaying again.
        freshStart_ = false;
        sleepFor(startDelayMinMs + deps_.random(startDelaySpreadMs));
        return;
    }
    // Takes the first due chat in list order, not the one due longest. With a due in 30 s at the
    // front and b due already behind it, b starts and a keeps its place.
    for (qsizetype i = 0; i < queue_.size(); ++i) {
        if (queue_.at(i).notBefore <= now) {
            const QString slug = queue_.takeAt(i).slug;
            // The coroutine runs at once up to its first suspension, so runningSlug_ is set before
            // this call returns. Dropping the task does not stop it, and the shared pointer it
            // receives keeps the queue alive until it ends.
            auto job = runJob(shared_from_this(), slug);
            Q_UNUSED(job);
            return;
        }
    }
    // The list is not empty here and nothing in it is due, so the result is valid and lies ahead:
    // due times 40 s and 15 s away give a sleep of 15 s.
    const auto earliest = std::min_element(
        queue_.cbegin(), queue_.cend(),
        [](const QueuedChat& a, const QueuedChat& b) { return a.notBefore < b.notBefore; });
    sleepFor(now.msecsTo(earliest->notBefore));
}

void ConversationSyncQueue::sleepFor(std::int64_t ms) {
    // A weak pointer, so that a pending timer does not keep the queue alive.
    std::weak_ptr<ConversationSyncQueue> weak = weak_from_this();
    wakeUp_ = time_.singleShot(std::max<std::int64_t>(ms, 0), timerContext_.get(), [weak] {
        if (auto self = weak.lock()) {
            // Zero means no timer is armed. The id is spent once the callback runs, and must be
            // cleared before schedule, which would otherwise cancel it.
            self->wakeUp_ = 0;
            self->schedule();
        }
    });
}

void ConversationSyncQueue::cancelWakeUp() {
    if (wakeUp_ != 0) {
        time_.cancel(std::exchange(wakeUp_, 0));
    }
}

bool ConversationSyncQueue::isQueued(const QString& slug) const {
    return std::any_of(queue_.cbegin(), queue_.cend(),
                       [&slug](const QueuedChat& chat) { return chat.slug == slug; });
}

// Keeps one entry per slug: if the chat is already waiting, its existing place and due time win.
// On a full list the last chat gives way to this one.
void ConversationSyncQueue::putBackAtFront(const QString& slug, const QDateTime& notBefore) {
    if (isQueued(slug)) {
        return;
    }
    queue_.prepend(QueuedChat{.slug = slug, .notBefore = notBefore});
    trimToCap();
}

void ConversationSyncQueue::trimToCap() {
    while (queue_.size() > maxQueued) {
        queue_.removeLast();
    }
}

// Asks a predicate supplied from outside and turns a missing one or an exception into the
// fallback. Callers pass the cautious answer: true for "on-screen" and "opened-notifier", false
// for "download-policy".
bool ConversationSyncQueue::guarded(const SlugPredicate& predicate, const char* label,
                                    const QString& slug, bool fallback) const {
    try {
        if (!predicate) {
            // Nothing to ask: the same as a predicate that cannot answer.
            throw std::logic_error("no predicate");
        }
        return predicate(slug);
    } catch (...) {
        devLogAs<ConversationSyncQueue>(
            QStringLiteral("%1 check failed for %2 — treating as %3: %4")
                .arg(QLatin1String(label), slug,
                     fallback ? QStringLiteral("true") : QStringLiteral("false"),
                     exceptionText(std::current_exception())));
        return fallback;
    }
}

// Asked by the running job through the callback built in runJob. The cheap flags come first, so
// the screen check is made only when they would let the job go on.
bool ConversationSyncQueue::shouldContinue(int generation, const QString& slug) const {
    return !disposed_ && !paused_ && generation == generation_ &&
           !guarded(deps_.isOnScreen, "on-screen", slug, true);
}

QCoro::Task<void> ConversationSyncQueue::runJob(std::shared_ptr<ConversationSyncQueue> self,
                                                QString slug) {
    self->runningSlug_ = slug;
    const int generation = self->generation_;
    // The callbacks hold the queue weakly, so a copy that outlives the job neither keeps the queue
    // alive nor reaches a destroyed one; the proceed callback then answers false.
    std::weak_ptr<ConversationSyncQueue> weak = self;

    CatchUpConversationUseCase::ShouldContinue proceed = [weak, generation, slug] {
        const auto queue = weak.lock();
        return queue && queue->shouldContinue(generation, slug);
    };
    // Settled once, before the job starts. A failed check counts as an opened notifier and so
    // forbids the swap.
    const bool allowCacheSwap =
        !self->guarded(self->deps_.hasOpenedNotifier, "opened-notifier", slug, true);
    CatchUpConversationUseCase::OnPageCached onPage;
    if (self->deps_.autoDownloadService) {
        // One gate per job, shared by its pages, so they are all measured against the same floor.
        auto gate = std::make_shared<FloorGate>();
        onPage = [weak, gate, generation, slug](const QList<ChatMessage>& messages,
                                                const MessageCursor& startCursor) {
            if (auto queue = weak.lock()) {
                queue->offerPage(gate, generation, slug, messages, startCursor);
            }
        };
    }

    CatchUpOutcome outcome = CatchUpOutcome::failed;
    std::exception_ptr failure;
    try {
        std::shared_ptr<CatchUpConversationUseCase> catchUp = self->deps_.catchUp;
        QCoro::Task<CatchUpOutcome> running = catchUp->call(slug, proceed, allowCacheSwap, onPage);
        outcome = co_await running;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        devLogAs<ConversationSyncQueue>(
            QStringLiteral("job failed for %1: %2").arg(slug, exceptionText(failure)));
        outcome = CatchUpOutcome::failed;
    }

    // Must come before the schedule calls below, which return at once while a slug is set;
    // otherwise the queue would stall.
    self->runningSlug_.reset();
    if (self->disposed_) {
        co_return;
    }
    // The list was cleared during the job, so its outcome no longer counts: no cooldown and no
    // rate-limit hold are recorded. Chats offered since the clear still need a start, hence the
    // schedule call.
    if (self->generation_ != generation) {
        self->schedule();
        co_return;
    }
    const QDateTime now = self->time_.now();
    // Interrupted by a pause: the chat goes back to the front, due at once and without a cooldown,
    // unless it is on screen by this point. A job cancelled for another reason falls through and
    // gets a cooldown.
    if (outcome == CatchUpOutcome::cancelled && self->paused_) {
        if (!self->guarded(self->deps_.isOnScreen, "on-screen", slug, true)) {
            self->putBackAtFront(slug, now);
        }
        self->schedule();
        co_return;
    }
    // Failed jobs start a cooldown too, and are not put back; such a chat returns only when it is
    // offered again.
    self->lastFinished_.insert(slug, now);
    if (outcome == CatchUpOutcome::rateLimited) {
        const QDateTime until = now.addMSecs(rateLimitHoldMs);
        // The hold stops the whole queue, not just this chat. If it were 60 s, a limit met at
        // 12:00:00 would keep every chat waiting until 12:01:00.
        self->rateLimitedUntil_ = until;
        self->putBackAtFront(slug, until);
    }
    self->schedule();
}

void ConversationSyncQueue::offerPage(const std::shared_ptr<FloorGate>& gate, int generation,
                                      const QString& slug, const QList<ChatMessage>& messages,
                                      const MessageCursor& startCursor) {
    // Only the first page's cursor sets the floor; cursors of later pages are not used. If the
    // answer comes without suspending, the gate is already open when the page's coroutine starts
    // below.
    if (!gate->asked) {
        gate->asked = true;
        auto asking = askFloor(deps_.autoDownloadService, gate, startCursor, slug);
        Q_UNUSED(asking);
    }
    // Runs beside the job; it never holds the job up.
    auto offering = autoDownloadPage(weak_from_this(), deps_.autoDownloadService, gate, generation,
                                     slug, messages);
    Q_UNUSED(offering);
}

QCoro::Task<void>
ConversationSyncQueue::askFloor(std::shared_ptr<AttachmentAutoDownloadService> service,
                                std::shared_ptr<FloorGate> gate, MessageCursor cursor,
                                QString slug) {
    std::optional<QDateTime> floor;
    try {
        QCoro::Task<std::optional<QDateTime>> asking = service->catchUpFloor(cursor, slug);
        floor = co_await asking;
    } catch (...) {
        floor.reset();
    }
    // Reached on success and failure alike. A gate left shut would leave the waiting pages
    // suspended for good; an empty floor makes them finish without downloading.
    gate->open(floor);
}

QCoro::Task<void>
ConversationSyncQueue::autoDownloadPage(std::weak_ptr<ConversationSyncQueue> weak,
                                        std::shared_ptr<AttachmentAutoDownloadService> service,
                                        std::shared_ptr<FloorGate> gate, int generation,
                                        QString slug, QList<ChatMessage> messages) {
    std::exception_ptr failure;
    try {
        FloorAwaiter waiting{gate};
        const std::optional<QDateTime> floor = co_await waiting;
        if (!floor) {
            co_return;
        }
        QList<Attachment> attachments;
        {
            // The strong reference lives only in this block. The checks follow the wait because
            // the queue may have been cleared, disposed or destroyed meanwhile; a pause does not
            // stop pages already cached.
            const auto queue = weak.lock();
            if (!queue || queue->disposed_ || queue->generation_ != generation) {
                co_return;
            }
            attachments = AttachmentAutoDownloadService::eligibleAttachments(
                AttachmentAutoDownloadService::rowsAboveFloor(messages, *floor));
            if (attachments.isEmpty()) {
                co_return;
            }
            // Asked only when there is something to download, and a failed check means no
            // download.
            if (!queue->guarded(queue->deps_.isDownloadAllowed, "download-policy", slug, false)) {
                co_return;
            }
        }
        // The queue is not held while the downloads run.
        QCoro::Task<void> downloading = service->downloadEligible(attachments);
        co_await downloading;
    } catch (...) {
        failure = std::current_exception();
    }
    // offerPage drops this task, so an exception has to be logged here or nobody would see it.
    if (failure) {
        devLogAs<ConversationSyncQueue>(
            QStringLiteral("auto-download failed for %1: %2").arg(slug, exceptionText(failure)));
    }
}
