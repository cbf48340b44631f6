/*
 * Keeps a map of unlocked bodies beside a map of relock timers under the same note ids. A put
 * publishes the body and starts a timer, whose callback goes through the same remove that callers
 * use.
 */
#include "features/notes/presentation/providers/note_unlocked_store_notifier.h"

#include "core/logging/dev_log.h"
#include "framework/state/ref.h"

NoteUnlockedStoreNotifier::~NoteUnlockedStoreNotifier() {
    // `time_` is null if build never ran; then there are no timers either.
    if (time_) {
        for (const auto& [noteId, timer] : timers_) {
            time_->cancel(timer);
        }
    }
}

QMap<QString, UnlockedNote> NoteUnlockedStoreNotifier::build(Ref& ref) {
    time_ = &ref.timeSource();
    ref.onDispose([this] {
        for (const auto& [noteId, timer] : timers_) {
            time_->cancel(timer);
        }
        timers_.clear();
    });
    return {};
}

void NoteUnlockedStoreNotifier::cancelTimer(const QString& noteId) {
    const auto found = timers_.find(noteId);
    if (found != timers_.end()) {
        time_->cancel(found->second);
        timers_.erase(found);
    }
}

void NoteUnlockedStoreNotifier::put(const QString& context, const QString& noteId) {
    QMap<QString, UnlockedNote> next = state();
    next.insert(noteId, UnlockedNote{context});
    setState(std::move(next));
    // Without this the earlier timer would still fire: a put at minute 0 and another at minute 10
    // must relock at 25, not at 15.
    cancelTimer(noteId);
    const LifetimeToken alive = guard();
    timers_[noteId] = time_->singleShot(relockMs, nullptr, [this, alive, noteId] {
        if (alive) {
            remove(noteId);
        }
    });
    devLogAs<NoteUnlockedStoreNotifier>(QStringLiteral("unlocked ") + noteId);
}

void NoteUnlockedStoreNotifier::remove(const QString& noteId) {
    // Comes before the early return so that no timer entry outlives the call; on expiry it also
    // erases the fired timer's own entry.
    cancelTimer(noteId);
    if (!state().contains(noteId)) {
        return;
    }
    QMap<QString, UnlockedNote> next = state();
    next.remove(noteId);
    setState(std::move(next));
    devLogAs<NoteUnlockedStoreNotifier>(QStringLiteral("relocked ") + noteId);
}

const NotifierProvider<NoteUnlockedStoreNotifier>
    noteUnlockedStoreProvider({.name = "noteUnlockedStore"});
