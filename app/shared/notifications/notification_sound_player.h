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

    // The process-wide player: the media plug-in's unless another was installed.
    static std::shared_ptr<NotificationSoundPlayer> installed();
    // Null goes back to the default on next use.
    static void install(std::shared_ptr<NotificationSoundPlayer> player);
};

// Plays through the media plug-in (loaded with the first sound); each sound has its own
// player, disposed when it ends or fails. Without the plug-in, sounds are logged and dropped.
class MediaNotificationSoundPlayer final : public NotificationSoundPlayer {
public:
    static constexpr char logName[] = "NotificationUtils";
    void play(const QString& assetPath) override;
};
