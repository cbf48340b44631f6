/*
 * Stands in for the plug-in's audio player until an operation needs it, then passes operations
 * down and signals up. Callers can connect to this object early, because the real player's signals
 * are forwarded through it once it exists. Errors thrown by player() inside a coroutine reach the
 * caller when it awaits the task.
 */
#include "core/audio/loading_audio_gateway.h"

#include "core/media/media_backend.h"
#include "core/media/media_backend_loader.h"

#include <stdexcept>

LoadingAudioGateway::LoadingAudioGateway(std::function<MediaBackend*()> backend, QObject* parent)
    : AudioGateway(parent), backend_(std::move(backend)) {
}

LoadingAudioGateway::~LoadingAudioGateway() = default;

// The disposed check comes first so that a late call can't create a new player. When no backend is
// found nothing is stored, so the next operation asks again.
AudioGateway& LoadingAudioGateway::player() {
    if (disposed_) {
        throw std::runtime_error("player disposed");
    }
    if (!player_) {
        MediaBackend* backend = backend_ ? backend_() : loadMediaBackend().backend;
        if (!backend) {
            // classifyAudioError reads this as an unsupported format; the loader has logged why.
            throw std::runtime_error("unsupported format: no media plug-in");
        }
        // Not owned here; kept so that resume can ask about the output device.
        loaded_ = backend;
        player_ = backend->createAudioGateway();
        connect(player_.get(), &AudioGateway::positionChanged, this,
                &AudioGateway::positionChanged);
        connect(player_.get(), &AudioGateway::durationChanged, this,
                &AudioGateway::durationChanged);
        connect(player_.get(), &AudioGateway::playingChanged, this, &AudioGateway::playingChanged);
        connect(player_.get(), &AudioGateway::completed, this, &AudioGateway::completed);
        connect(player_.get(), &AudioGateway::failed, this, &AudioGateway::failed);
    }
    return *player_;
}

QCoro::Task<void> LoadingAudioGateway::setUrl(QString url) {
    QCoro::Task<void> loading = player().setUrl(std::move(url));
    co_await loading;
}

QCoro::Task<void> LoadingAudioGateway::setFilePath(QString path) {
    QCoro::Task<void> loading = player().setFilePath(std::move(path));
    co_await loading;
}

QCoro::Task<void> LoadingAudioGateway::resume() {
    // Must come before the device check: player() is what sets loaded_, which is null until then.
    AudioGateway& playing = player();
    if (!loaded_->hasAudioOutput()) {
        // No "io" in the text: classifyAudioError would read it as a network error.
        throw std::runtime_error("no sound output device");
    }
    QCoro::Task<void> resuming = playing.resume();
    co_await resuming;
}

// Unlike stop, this goes through player(), so it fails once the gateway is disposed.
QCoro::Task<void> LoadingAudioGateway::pause() {
    QCoro::Task<void> pausing = player().pause();
    co_await pausing;
}

// The notifier's start calls this before it sets a source, so it has to succeed with no player
// made yet. After dispose it does nothing rather than throw.
QCoro::Task<void> LoadingAudioGateway::stop() {
    // Nothing plays before the first clip, so stopping loads nothing.
    if (!player_ || disposed_) {
        co_return;
    }
    QCoro::Task<void> stopping = player_->stop();
    co_await stopping;
}

QCoro::Task<std::optional<std::chrono::milliseconds>> LoadingAudioGateway::duration() {
    QCoro::Task<std::optional<std::chrono::milliseconds>> reading = player().duration();
    const std::optional<std::chrono::milliseconds> length = co_await reading;
    co_return length;
}

// The flag is set first, so an operation that arrives during disposal is refused. The player
// object stays until this gateway is destroyed.
void LoadingAudioGateway::dispose() {
    disposed_ = true;
    if (player_) {
        player_->dispose();
    }
}
