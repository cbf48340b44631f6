/*
 * Keeps one process-wide sound player in a function-local slot and, by default, plays assets
 * through the media backend. A missing asset, a missing backend and a playback error each end in a
 * log line.
 */
#include "shared/notifications/notification_sound_player.h"

#include "core/logging/dev_log.h"
#include "core/media/media_backend.h"
#include "core/media/media_backend_loader.h"
#include "shared/assets/asset_resolver.h"

namespace {

std::shared_ptr<NotificationSoundPlayer>& soundPlayerSlot() {
    static std::shared_ptr<NotificationSoundPlayer> current;
    return current;
}

} // namespace

std::shared_ptr<NotificationSoundPlayer> NotificationSoundPlayer::installed() {
    std::shared_ptr<NotificationSoundPlayer>& current = soundPlayerSlot();
    // Also true after install(nullptr), which empties the slot, so the default is built again
    // here.
    if (!current) {
        current = std::make_shared<MediaNotificationSoundPlayer>();
    }
    return current;
}

void NotificationSoundPlayer::install(std::shared_ptr<NotificationSoundPlayer> player) {
    soundPlayerSlot() = std::move(player);
}

void MediaNotificationSoundPlayer::play(const QString& assetPath) {
    const QString file = AssetResolver::resolve(assetPath);
    if (file.isEmpty()) {
        devLogAs<MediaNotificationSoundPlayer>(
            QStringLiteral("notification sound playback failed: asset not found: ") + assetPath);
        return;
    }
    // Reached only with a resolved file, so a missing asset does not load the backend.
    MediaBackend* media = loadMediaBackend().backend;
    if (!media) {
        devLogAs<MediaNotificationSoundPlayer>(
            QStringLiteral("notification sound playback failed: ") + loadMediaBackend().error);
        return;
    }
    // Captures nothing, so a late error does not depend on this player still existing.
    media->playSound(file, [](const QString& error) {
        devLogAs<MediaNotificationSoundPlayer>(
            QStringLiteral("notification sound playback failed: ") + error);
    });
}
