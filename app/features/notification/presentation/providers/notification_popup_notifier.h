#pragma once

#include "features/notification/domain/entities/notification_item.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class TimeSource;

// The one card shown over every screen for a notification that just arrived; a newer one
// replaces it. There is no time-out: the card stays until it is tapped, closed, replaced or
// cleared with the session.
class NotificationPopupNotifier : public Notifier<std::optional<NotificationItem>> {
public:
    static constexpr char logName[] = "NotificationPopupNotifier";
    // Sounds closer together than this are dropped, so a burst makes one sound.
    static constexpr std::int64_t soundThrottleMs = 2000;

    using MarkReadHook = std::function<QCoro::Task<void>(QString id)>;
    using SoundHook = std::function<QCoro::Task<void>()>;

    // Without `markRead`, the list's markAsRead; `time` measures the sound throttle (null:
    // the container's).
    NotificationPopupNotifier(MarkReadHook markRead, SoundHook sound, TimeSource* time = nullptr);

    // Shows the item in place of any card on show; an item without an id or the very one on
    // show changes nothing.
    void push(const NotificationItem& item);
    // Removes the card.
    void clear();
    // Removes the card when it shows this id, then marks the id read either way.
    QCoro::Task<void> dismissAndMarkRead(QString id);
    // Alive until the provider lets this notifier go; for owners that outlive a call.
    LifetimeToken lifetime() const { return guard(); }

protected:
    std::optional<NotificationItem> build(Ref& ref) override;

private:
    void playSoundThrottled();

    MarkReadHook markRead_;
    SoundHook sound_;
    TimeSource* time_;
    std::optional<std::int64_t> lastSoundMs_;
};

// The cards make no sound of their own: the chosen sound plays with desktop notifications.
QCoro::Task<void> silentCardSound();

// Kept for the whole session; marks read through the notification list.
extern const NotifierProvider<NotificationPopupNotifier> notificationPopupProvider;
