/*
 * Plays the ringtone or the ringback in a loop on a gateway of its own. Both go through play(),
 * which stops the old clip, loads the new file and resumes, while the gateway's completed signal
 * restarts the clip as long as looping_ is set. A shared request counter settles overlapping
 * calls: play, stop and dispose each raise it, and a play that finds a newer number after an await
 * gives up. Standard exceptions are logged rather than passed on.
 */
#include "features/call/data/audio_call_tone_player.h"

#include "core/audio/audio_gateway.h"
#include "core/logging/dev_log.h"
#include "shared/assets/asset_resolver.h"

#include <exception>

namespace {

// Takes the pointer by value, so the coroutine frame keeps the gateway alive until the resume has
// finished.
QCoro::Task<void> restartCallTone(std::shared_ptr<AudioGateway> player) {
    try {
        QCoro::Task<void> resuming = player->resume();
        co_await resuming;
    } catch (const std::exception&) {
        devLogAs<AudioCallTonePlayer>(QStringLiteral("Call tone loop failed"));
    }
}

} // namespace

AudioCallTonePlayer::AudioCallTonePlayer(std::shared_ptr<AudioGateway> player,
                                         std::function<QString(const QString&)> resolveAsset)
    : player_(std::move(player)), resolveAsset_(std::move(resolveAsset)) {
    // An empty std::function would throw when called, so the default is put in here.
    if (!resolveAsset_) {
        resolveAsset_ = [](const QString& asset) { return AssetResolver::resolve(asset); };
    }
    loopConnection_ =
        QObject::connect(player_.get(), &AudioGateway::completed, player_.get(), [this] {
            if (looping_) {
                restartCallTone(player_);
            }
        });
}

AudioCallTonePlayer::~AudioCallTonePlayer() {
    // The connection's context is the gateway, which may live on through other owners; without
    // this the lambda would be called with a dangling `this`.
    QObject::disconnect(loopConnection_);
}

QCoro::Task<void> AudioCallTonePlayer::playRingtone() {
    QCoro::Task<void> playing = play(QLatin1String(ringtoneAsset), CallToneAudioContext::ringtone);
    co_await playing;
}

QCoro::Task<void> AudioCallTonePlayer::playRingback() {
    QCoro::Task<void> playing =
        play(QLatin1String(ringbackAsset), CallToneAudioContext::callSignalling);
    co_await playing;
}

QCoro::Task<void> AudioCallTonePlayer::play(QString asset, CallToneAudioContext context) {
    // If a ringtone takes number 1 and a ringback takes 2 while the first awaits its stop, the
    // first sees 2 on resuming and returns before loading its file.
    const std::uint64_t request = ++*requests_;
    // The counter outlives this player, so a step resumed after disposal gives up safely.
    const std::shared_ptr<std::uint64_t> requests = requests_;
    const std::shared_ptr<AudioGateway> player = player_;
    try {
        // Cleared before the stop, so a completed signal from the old clip does not start it
        // again.
        looping_ = false;
        QCoro::Task<void> stopping = player->stop();
        co_await stopping;
        if (*requests != request) {
            co_return;
        }
        audioContext_ = context;
        if (*requests != request) {
            co_return;
        }
        looping_ = true;
        if (*requests != request) {
            co_return;
        }
        QCoro::Task<void> loading = player->setFilePath(resolveAsset_(asset));
        co_await loading;
        if (*requests != request) {
            co_return;
        }
        QCoro::Task<void> resuming = player->resume();
        co_await resuming;
    } catch (const std::exception&) {
        devLogAs<AudioCallTonePlayer>(QStringLiteral("Call tone ") + asset +
                                      QStringLiteral(" failed"));
    }
}

QCoro::Task<void> AudioCallTonePlayer::stop() {
    // Raised before the await, so a play still loading does not resume after the tone was stopped.
    ++*requests_;
    looping_ = false;
    const std::shared_ptr<AudioGateway> player = player_;
    try {
        QCoro::Task<void> stopping = player->stop();
        co_await stopping;
    } catch (const std::exception&) {
        devLogAs<AudioCallTonePlayer>(QStringLiteral("Call tone stop failed"));
    }
}

QCoro::Task<void> AudioCallTonePlayer::dispose() {
    // Outdates pending plays first, so their next check ends them before they touch the gateway
    // again.
    ++*requests_;
    looping_ = false;
    try {
        player_->dispose();
    } catch (const std::exception&) {
        devLogAs<AudioCallTonePlayer>(QStringLiteral("Call tone dispose failed"));
    }
    co_return;
}
