#include "features/meeting_minute/data/audio/plugin_meeting_minute_audio_gateway.h"

#include "core/audio/audio_gateway.h"
#include "core/media/media_backend.h"
#include "core/media/media_backend_loader.h"

#include <QUrl>

#include <stdexcept>

PluginMeetingMinuteAudioGateway::PluginMeetingMinuteAudioGateway(
    std::function<MediaBackend*()> backend, QObject* parent)
    : MeetingMinuteAudioGateway(parent), backend_(std::move(backend)) {
}

PluginMeetingMinuteAudioGateway::~PluginMeetingMinuteAudioGateway() = default;

bool PluginMeetingMinuteAudioGateway::isPlayableAddress(const QString& url) {
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty()) {
        return false;
    }
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

AudioGateway& PluginMeetingMinuteAudioGateway::player() {
    if (disposed_) {
        throw std::runtime_error("player disposed");
    }
    if (!player_) {
        MediaBackend* backend = backend_ ? backend_() : loadMediaBackend().backend;
        if (!backend) {
            // The loader has logged why.
            throw std::runtime_error("unsupported format: no media plug-in");
        }
        player_ = backend->createAudioGateway();
        connect(player_.get(), &AudioGateway::positionChanged, this,
                &MeetingMinuteAudioGateway::positionChanged);
        connect(player_.get(), &AudioGateway::durationChanged, this,
                &MeetingMinuteAudioGateway::durationChanged);
        connect(player_.get(), &AudioGateway::playingChanged, this,
                &MeetingMinuteAudioGateway::playingChanged);
        connect(player_.get(), &AudioGateway::completed, this,
                &MeetingMinuteAudioGateway::completed);
    }
    return *player_;
}

QCoro::Task<void> PluginMeetingMinuteAudioGateway::playUrl(QString url) {
    if (!isPlayableAddress(url)) {
        // The address itself is not repeated: it may be a signed link.
        throw std::runtime_error("not an http or https address");
    }
    AudioGateway& platform = player();
    QCoro::Task<void> loading = platform.setUrl(url);
    co_await loading;
    // Released while loading: the load above has already failed then.
    QCoro::Task<void> playing = player().resume();
    co_await playing;
}

QCoro::Task<void> PluginMeetingMinuteAudioGateway::pause() {
    QCoro::Task<void> pausing = player().pause();
    co_await pausing;
}

QCoro::Task<void> PluginMeetingMinuteAudioGateway::resume() {
    QCoro::Task<void> resuming = player().resume();
    co_await resuming;
}

QCoro::Task<void> PluginMeetingMinuteAudioGateway::dispose() {
    if (disposed_) {
        co_return;
    }
    disposed_ = true;
    if (player_) {
        player_->disconnect(this);
        player_->dispose();
    }
    co_return;
}
