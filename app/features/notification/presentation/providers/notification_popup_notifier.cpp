/*
 * Keeps at most one notification as its state, the card on show, and replaces it when push()
 * brings another. A new card may start a sound, limited by the time of the last one played.
 * Dismissing removes the card first and then hands the id to the mark-read hook, which build()
 * points at the notification list when none was given.
 */
#include "features/notification/presentation/providers/notification_popup_notifier.h"

#include "core/logging/dev_log.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"

NotificationPopupNotifier::NotificationPopupNotifier(MarkReadHook markRead, SoundHook sound,
                                                     TimeSource* time)
    : markRead_(std::move(markRead)), sound_(std::move(sound)), time_(time) {
}

std::optional<NotificationItem> NotificationPopupNotifier::build(Ref& ref) {
    // Filled in here because the container can be reached only from build(); a source given to the
    // constructor is kept.
    if (!time_) {
        time_ = &ref.timeSource();
    }
    if (!markRead_) {
        ProviderContainer* container = &ref.container();
        // Looks the list up at each call instead of holding a reference to it, so the container
        // has to outlive the hook.
        markRead_ = [container](QString id) {
            return container->read(notificationListProvider).markAsRead(std::move(id));
        };
    }
    return std::nullopt;
}

void NotificationPopupNotifier::push(const NotificationItem& item) {
    if (item.id.isEmpty()) {
        devLogAs<NotificationPopupNotifier>(QStringLiteral("push skipped — empty id (title=") +
                                            item.title + QStringLiteral(")"));
        return;
    }
    const std::optional<NotificationItem>& shown = state();
    if (shown && shown->id == item.id) {
        devLogAs<NotificationPopupNotifier>(QStringLiteral("push skipped — duplicate id ") +
                                            item.id);
        return;
    }
    // Built before setState(), because `shown` refers to the state that is about to be replaced.
    QString line = QStringLiteral("showing id=") + item.id + QStringLiteral(" type=") +
                   notificationTypeName(item.type);
    if (shown) {
        line += QStringLiteral(" (replaced ") + shown->id + QStringLiteral(")");
    }
    setState(item);
    devLogAs<NotificationPopupNotifier>(line);
    playSoundThrottled();
}

void NotificationPopupNotifier::playSoundThrottled() {
    const std::int64_t now = time_->elapsedMs();
    // After a sound at 1000 ms, a card at 2500 is silent (1500 < 2000) and one at 3000 sounds
    // again.
    if (lastSoundMs_ && now - *lastSoundMs_ < soundThrottleMs) {
        devLogAs<NotificationPopupNotifier>(
            QStringLiteral("sound skipped — within 2s of the last"));
        return;
    }
    // Moved only when a sound is due, so skipped cards do not extend the silence during a long
    // burst.
    lastSoundMs_ = now;
    if (sound_) {
        // Not awaited: the card is already on show.
        QCoro::Task<void> playing = sound_();
        Q_UNUSED(playing);
    }
}

void NotificationPopupNotifier::clear() {
    if (guard() && state()) {
        setState(std::nullopt);
    }
}

QCoro::Task<void> NotificationPopupNotifier::dismissAndMarkRead(QString id) {
    // A newer card with another id stays on show, while the old id is still marked read.
    if (state() && state()->id == id) {
        setState(std::nullopt);
    }
    devLogAs<NotificationPopupNotifier>(QStringLiteral("dismissed id=") + id);
    // Copied: the request may outlive this notifier.
    const MarkReadHook markRead = markRead_;
    if (markRead) {
        QCoro::Task<void> marking = markRead(id);
        co_await marking;
    }
}

QCoro::Task<void> silentCardSound() {
    co_return;
}

const NotifierProvider<NotificationPopupNotifier> notificationPopupProvider(
    [] {
        // The empty hook makes build() supply the list's markAsRead.
        return std::make_unique<NotificationPopupNotifier>(
            NotificationPopupNotifier::MarkReadHook{}, &silentCardSound);
    },
    {.name = "notificationPopup"});
