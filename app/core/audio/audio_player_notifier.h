#pragma once

#include "core/audio/audio_clip.h"
#include "core/audio/audio_player_state.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QSet>

#include <cstdint>
#include <memory>

class AudioGateway;

// The one player every clip view shares: starting a clip stops whatever played before.
// No operation throws; a failure leaves the clip idle with a classified failure.
class AudioPlayerNotifier : public Notifier<AudioPlayerState> {
public:
    explicit AudioPlayerNotifier(std::shared_ptr<AudioGateway> gateway);
    ~AudioPlayerNotifier() override;

    // The tap on a clip's play button.
    QCoro::Task<void> toggle(AudioClip clip);
    QCoro::Task<void> stop();
    // Stops only when the active clip is one of `clipIds`.
    QCoro::Task<void> stopIfActive(QSet<QString> clipIds);

protected:
    AudioPlayerState build(Ref& ref) override;

private:
    QCoro::Task<void> start(AudioClip clip);
    QCoro::Task<void> resume();
    QCoro::Task<void> pause();
    void recordDuration(const QString& clipId, std::chrono::milliseconds length);
    void onPosition(qint64 positionMs);
    void onDuration(qint64 durationMs);
    void onCompleted();
    // The player stopped on an error while the clip played.
    void onFailed(const QString& reason);

    std::shared_ptr<AudioGateway> gateway_;
    // The latest start or stop: renewed by each, so an operation in flight gives up once a
    // newer one owns the state (and, with guard(), once the notifier is gone).
    LifetimeGuard run_;
    // The clip whose duration events are recorded (set once its source is loaded).
    std::optional<QString> durationClipId_;
    QMetaObject::Connection positionSubscription_;
    QMetaObject::Connection durationSubscription_;
    QMetaObject::Connection completedSubscription_;
    QMetaObject::Connection failedSubscription_;
};

// The session's shared player over the platform audio player.
extern const NotifierProvider<AudioPlayerNotifier> audioPlayerProvider;
