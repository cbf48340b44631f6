#include "shared/notifications/notification_sound_player.h"

#include "core/logging/dev_log.h"
#include "shared/assets/asset_resolver.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace {

const QString kSoundPlayerLogName = QStringLiteral("NotificationUtils");

std::shared_ptr<NotificationSoundPlayer>& soundPlayerSlot() {
    static std::shared_ptr<NotificationSoundPlayer> current;
    return current;
}

void logSoundFailure(const QString& error) {
    devLog(QStringLiteral("notification sound playback failed: ") + error, kSoundPlayerLogName);
}

} // namespace

std::shared_ptr<NotificationSoundPlayer> NotificationSoundPlayer::installed() {
    std::shared_ptr<NotificationSoundPlayer>& current = soundPlayerSlot();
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
        logSoundFailure(QStringLiteral("asset not found: ") + assetPath);
        return;
    }
    // Each sound owns its player, so overlapping sounds do not cut each other off.
    auto* player = new QMediaPlayer();
    auto* output = new QAudioOutput(player);
    player->setAudioOutput(output);
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                     [player](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia ||
                             status == QMediaPlayer::InvalidMedia) {
                             player->disconnect();
                             player->deleteLater();
                         }
                     });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                     [player](QMediaPlayer::Error, const QString& error) {
                         player->disconnect();
                         player->deleteLater();
                         logSoundFailure(error);
                     });
    player->setSource(QUrl::fromLocalFile(file));
    player->play();
}
