/*
 * Puts off loading the media plug-in until the composer first records or plays a clip back. The
 * recorder and player gateways work alike: an accessor makes the real object on first use and
 * forwards its signals, and operations delegate to it. Stop calls and dispose skip the accessor,
 * so they never load the plug-in. Once disposed, the accessors throw.
 */
#include "core/audio/loading_audio_recorder_gateway.h"

#include "core/media/media_backend.h"
#include "core/media/media_backend_loader.h"

#include <stdexcept>

namespace {

// An empty function selects the shared loader; a given one is used alone, and its null result
// throws rather than falling back to the loader.
MediaBackend& mediaBackendOrThrow(const std::function<MediaBackend*()>& backend) {
    MediaBackend* loaded = backend ? backend() : loadMediaBackend().backend;
    if (!loaded) {
        // classifyRecorderStartError reads this as not supported; the loader logged why.
        throw std::runtime_error("recording not supported: no media plug-in");
    }
    return *loaded;
}

} // namespace

LoadingAudioRecorderGateway::LoadingAudioRecorderGateway(std::function<MediaBackend*()> backend,
                                                         QObject* parent)
    : AudioRecorderGateway(parent), backend_(std::move(backend)) {
}

LoadingAudioRecorderGateway::~LoadingAudioRecorderGateway() = default;

// A throw from the backend lookup leaves recorder_ unset, so a later call tries again. The
// forwarding lets listeners connect to this object before the recorder exists.
AudioRecorderGateway& LoadingAudioRecorderGateway::recorder() {
    if (disposed_) {
        throw std::runtime_error("recorder disposed");
    }
    if (!recorder_) {
        recorder_ = mediaBackendOrThrow(backend_).createAudioRecorderGateway();
        connect(recorder_.get(), &AudioRecorderGateway::amplitudeDbfs, this,
                &AudioRecorderGateway::amplitudeDbfs);
        connect(recorder_.get(), &AudioRecorderGateway::amplitudeFailed, this,
                &AudioRecorderGateway::amplitudeFailed);
    }
    return *recorder_;
}

// This too makes the recorder, so a missing plug-in shows up as an exception, not as a refused
// permission.
QCoro::Task<bool> LoadingAudioRecorderGateway::hasPermission() {
    QCoro::Task<bool> asking = recorder().hasPermission();
    const bool granted = co_await asking;
    co_return granted;
}

QCoro::Task<void> LoadingAudioRecorderGateway::start(QString path) {
    QCoro::Task<void> starting = recorder().start(std::move(path));
    co_await starting;
}

// Also answers nothing after dispose, so a late stop doesn't throw.
QCoro::Task<std::optional<QString>> LoadingAudioRecorderGateway::stop() {
    // Nothing was recorded before the recorder exists.
    if (!recorder_ || disposed_) {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> stopping = recorder_->stop();
    const std::optional<QString> path = co_await stopping;
    co_return path;
}

void LoadingAudioRecorderGateway::startAmplitude(int intervalMs) {
    // There is no task here to carry an exception to the caller, so a failure is reported through
    // the signal that ends the level feed.
    try {
        recorder().startAmplitude(intervalMs);
    } catch (const std::exception& error) {
        emit amplitudeFailed(QString::fromUtf8(error.what()));
    }
}

// Does nothing when no recorder exists, which makes it fit to call after a startAmplitude that
// failed.
void LoadingAudioRecorderGateway::stopAmplitude() {
    if (recorder_ && !disposed_) {
        recorder_->stopAmplitude();
    }
}

// Marks the gateway first, so that calls made while the recorder shuts down are already refused.
void LoadingAudioRecorderGateway::dispose() {
    disposed_ = true;
    if (recorder_) {
        recorder_->dispose();
    }
}

LoadingAudioPlayerGateway::LoadingAudioPlayerGateway(std::function<MediaBackend*()> backend,
                                                     QObject* parent)
    : AudioPlayerGateway(parent), backend_(std::move(backend)) {
}

LoadingAudioPlayerGateway::~LoadingAudioPlayerGateway() = default;

// Follows recorder(), with an object and disposed flag of its own: disposing one gateway leaves
// the other usable. Only the completed signal is forwarded.
AudioPlayerGateway& LoadingAudioPlayerGateway::player() {
    if (disposed_) {
        throw std::runtime_error("player disposed");
    }
    if (!player_) {
        player_ = mediaBackendOrThrow(backend_).createAudioPlayerGateway();
        connect(player_.get(), &AudioPlayerGateway::completed, this,
                &AudioPlayerGateway::completed);
    }
    return *player_;
}

QCoro::Task<void> LoadingAudioPlayerGateway::play(QString path) {
    QCoro::Task<void> playing = player().play(std::move(path));
    co_await playing;
}

// Before the first play, or after dispose, there is nothing to stop, and the task finishes without
// loading anything.
QCoro::Task<void> LoadingAudioPlayerGateway::stop() {
    if (!player_ || disposed_) {
        co_return;
    }
    QCoro::Task<void> stopping = player_->stop();
    co_await stopping;
}

void LoadingAudioPlayerGateway::dispose() {
    disposed_ = true;
    if (player_) {
        player_->dispose();
    }
}
