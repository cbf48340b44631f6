/*
 * Plays one segment by forwarding calls to a LoadingAudioGateway and passing its signals on
 * unchanged. playUrl checks the address, loads it, then starts it; pause and resume go straight
 * through. dispose cuts the signal links for good, so a disposed gateway reports nothing more,
 * even though the player object lives until the destructor.
 */
#include "features/meeting_minute/data/audio/plugin_meeting_minute_audio_gateway.h"

#include "core/audio/loading_audio_gateway.h"

#include <QUrl>

#include <stdexcept>

PluginMeetingMinuteAudioGateway::PluginMeetingMinuteAudioGateway(
    std::function<MediaBackend*()> backend, QObject* parent)
    : MeetingMinuteAudioGateway(parent),
      player_(std::make_unique<LoadingAudioGateway>(std::move(backend))) {
    connect(player_.get(), &AudioGateway::positionChanged, this,
            &MeetingMinuteAudioGateway::positionChanged);
    connect(player_.get(), &AudioGateway::durationChanged, this,
            &MeetingMinuteAudioGateway::durationChanged);
    connect(player_.get(), &AudioGateway::playingChanged, this,
            &MeetingMinuteAudioGateway::playingChanged);
    connect(player_.get(), &AudioGateway::completed, this, &MeetingMinuteAudioGateway::completed);
    connect(player_.get(), &AudioGateway::failed, this, &MeetingMinuteAudioGateway::failed);
}

// Defined here, where LoadingAudioGateway is a complete type, as unique_ptr needs in order to
// delete it.
PluginMeetingMinuteAudioGateway::~PluginMeetingMinuteAudioGateway() = default;

bool PluginMeetingMinuteAudioGateway::isPlayableAddress(const QString& url) {
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty()) {
        return false;
    }
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QCoro::Task<void> PluginMeetingMinuteAudioGateway::playUrl(QString url) {
    if (!isPlayableAddress(url)) {
        // The address itself is not repeated: it may be a signed link.
        throw std::runtime_error("not an http or https address");
    }
    QCoro::Task<void> loading = player_->setUrl(url);
    co_await loading;
    // Released while loading: the load above has already failed then.
    QCoro::Task<void> playing = player_->resume();
    co_await playing;
}

QCoro::Task<void> PluginMeetingMinuteAudioGateway::pause() {
    QCoro::Task<void> pausing = player_->pause();
    co_await pausing;
}

QCoro::Task<void> PluginMeetingMinuteAudioGateway::resume() {
    QCoro::Task<void> resuming = player_->resume();
    co_await resuming;
}

QCoro::Task<void> PluginMeetingMinuteAudioGateway::dispose() {
    if (disposed_) {
        co_return;
    }
    disposed_ = true;
    // Cut before the player is released, so that signals raised by the release itself reach no
    // listener.
    player_->disconnect(this);
    player_->dispose();
    co_return;
}
