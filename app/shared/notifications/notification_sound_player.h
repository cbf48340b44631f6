#pragma once

#include <QString>

#include <memory>

// Plays one short sound asset and forgets it. Overlapping sounds each play on their own.
// A sound that cannot be played is logged, never raised.
class NotificationSoundPlayer {
public:
    virtual ~NotificationSoundPlayer() = default;

    // `assetPath` as the code names it ("assets/sounds/liquid_sync.mp3").
    virtual void play(const QString& assetPath) = 0;

    // The process-wide player: Qt Multimedia unless another was installed.
    static std::shared_ptr<NotificationSoundPlayer> installed();
    // Null goes back to the default on next use.
    static void install(std::shared_ptr<NotificationSoundPlayer> player);
};

// One QMediaPlayer with its own audio output per sound, disposed when the sound ends or
// fails.
class MediaNotificationSoundPlayer final : public NotificationSoundPlayer {
public:
    void play(const QString& assetPath) override;
};
