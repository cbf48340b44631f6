/*
 * Fetches the announcements that still need an acknowledgement and steps through them one at a
 * time. loadIfNeeded replaces the queue and starts at its first item; acknowledgeCurrent reports
 * the shown item as seen and moves the index on. The two may overlap, so loading and marking are
 * separate flags and the position is checked again after the wait.
 */
#include "features/conversation/presentation/core_memory/providers/pending_forced_notifier.h"

#include "core/logging/dev_log.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/domain/usecases/get_pending_forced_core_memories_use_case.h"
#include "features/conversation/domain/usecases/mark_core_memory_seen_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

#include <utility>

PendingForcedState PendingForcedState::copyWith(const PendingForcedChange& change) const {
    PendingForcedState next = *this;
    applyChange(next.loading, change.loading);
    applyChange(next.queue, change.queue);
    applyChange(next.currentIndex, change.currentIndex);
    applyChange(next.marking, change.marking);
    applyChange(next.error, change.error, change.clearError);
    applyChange(next.fetched, change.fetched);
    return next;
}

PendingForcedState PendingForcedNotifier::build(Ref& ref) {
    // Watched, not just read: a rebuild starts from an empty state, and the pending follow-up is
    // dropped with it.
    getPending_ = ref.watch(getPendingForcedCoreMemoriesUseCaseProvider);
    markSeen_ = ref.watch(markCoreMemorySeenUseCaseProvider);
    followUp_ = false;
    return PendingForcedState{};
}

// Despite an earlier fetch, a call that finds no load running asks the server again. Without a
// company it returns before fetched is set.
QCoro::Task<void> PendingForcedNotifier::loadIfNeeded(Trigger trigger) {
    if (!ref().read(sessionProvider).state().hasCompany) {
        devLogAs<PendingForcedNotifier>(QStringLiteral("Skip loadIfNeeded — user has no company"));
        co_return;
    }
    if (state().loading) {
        // The running request may have been answered before the new memory existed, so one more
        // load is noted. Several such triggers share that single follow-up.
        if (trigger == Trigger::newCompanyMemory) {
            followUp_ = true;
        }
        co_return;
    }
    setState(state().copyWith({.loading = true, .clearError = true}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<GetPendingForcedCoreMemoriesUseCase> getPending = getPending_;
    QCoro::Task<Result<QList<CoreMemoryModel>>> fetching = getPending->call();
    const Result<QList<CoreMemoryModel>> result = co_await std::move(fetching);
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<PendingForcedNotifier>(QStringLiteral("Failed to fetch pending forced: ") +
                                        failure->message);
        // Queue and index are left alone, so items loaded earlier stay on show.
        setState(state().copyWith({.loading = false, .error = failure->message, .fetched = true}));
    } else {
        QList<CoreMemory> queue;
        queue.reserve(result.success()->data.size());
        for (const CoreMemoryModel& item : result.success()->data) {
            queue.append(static_cast<const CoreMemory&>(item));
        }
        setState(state().copyWith(
            {.loading = false, .queue = std::move(queue), .currentIndex = 0, .fetched = true}));
    }
    if (followUp_) {
        // Cleared before the next load, so a memory arriving during that load can ask for another.
        // It also runs after a failure.
        followUp_ = false;
        QCoro::Task<void> again = loadIfNeeded(Trigger::screen);
        co_await std::move(again);
    }
}

QCoro::Task<void> PendingForcedNotifier::acknowledgeCurrent() {
    const CoreMemory* shown = state().current();
    if (!shown || state().marking) {
        co_return;
    }
    // Copied, because the pointer leads into a state that setState replaces.
    const QString id = shown->id;
    setState(state().copyWith({.marking = true, .clearError = true}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<MarkCoreMemorySeenUseCase> markSeen = markSeen_;
    QCoro::Task<Result<void>> marking = markSeen->call(id);
    const Result<void> result = co_await std::move(marking);
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<PendingForcedNotifier>(
            QStringLiteral("Failed to mark seen id=%1: %2").arg(id, failure->message));
        // The index does not move, so the same item can be acknowledged again.
        setState(state().copyWith({.marking = false, .error = failure->message}));
        co_return;
    }
    devLogAs<PendingForcedNotifier>(QStringLiteral("Acknowledged id=") + id);
    // A reload may have replaced the queue meanwhile: move on only past the item that was
    // acknowledged, never past the new queue's first one.
    const CoreMemory* now = state().current();
    // With [a, b] at index 0, acknowledging a gives index 1. If a reload brought [c] meanwhile,
    // the index stays 0 and c is shown. After the last item the index equals the queue's size.
    const bool stillShown = now && now->id == id;
    setState(state().copyWith(
        {.currentIndex = stillShown ? state().currentIndex + 1 : state().currentIndex,
         .marking = false}));
}
