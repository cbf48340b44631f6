#pragma once

#include "features/call/domain/repositories/call_tone_player.h"

#include <QMetaObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class AudioGateway;

// How the platform should treat a tone: a ringtone, or call signalling heard in the call's
// audio path. Desktop Linux has no audio categories to set, so the player only keeps it.
enum class CallToneAudioContext { ringtone, callSignalling };

// The tones on an audio player of their own, so that a ringing call never stops a voice
// message or a recording playing on the shared player. Looping restarts the clip when it
// ends.
class AudioCallTonePlayer final : public CallTonePlayer {
public:
    static constexpr char logName[] = "CallTonePlayer";
    static constexpr char ringtoneAsset[] = "sounds/call_ringtone.wav";
    static constexpr char ringbackAsset[] = "sounds/call_ringback.wav";

    // `resolveAsset` turns an asset path into a file; by default AssetResolver's.
    explicit AudioCallTonePlayer(std::shared_ptr<AudioGateway> player,
                                 std::function<QString(const QString&)> resolveAsset = {});
    ~AudioCallTonePlayer() override;

    QCoro::Task<void> playRingtone() override;
    QCoro::Task<void> playRingback() override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> dispose() override;

    CallToneAudioContext audioContext() const { return audioContext_; }
    bool isLooping() const { return looping_; }

private:
    QCoro::Task<void> play(QString asset, CallToneAudioContext context);

    std::shared_ptr<AudioGateway> player_;
    std::function<QString(const QString&)> resolveAsset_;
    std::shared_ptr<std::uint64_t> requests_ = std::make_shared<std::uint64_t>(0);
    CallToneAudioContext audioContext_ = CallToneAudioContext::ringtone;
    bool looping_ = false;
    QMetaObject::Connection loopConnection_;
};
