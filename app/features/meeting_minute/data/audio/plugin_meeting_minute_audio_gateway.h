#pragma once

#include "features/meeting_minute/data/audio/meeting_minute_audio_gateway.h"

#include <functional>
#include <memory>

class LoadingAudioGateway;
class MediaBackend;

// A segment player over one player of the media plug-in, which is loaded on the first
// play (never at start-up). Only http and https addresses are played: a recording's
// address comes from the server. Without the plug-in, where the system has no audio
// decoder or no device to play sound on, the start fails.
class PluginMeetingMinuteAudioGateway final : public MeetingMinuteAudioGateway {
    Q_OBJECT
public:
    // `backend` supplies the media back end; by default the loaded plug-in.
    explicit PluginMeetingMinuteAudioGateway(std::function<MediaBackend*()> backend = {},
                                             QObject* parent = nullptr);
    ~PluginMeetingMinuteAudioGateway() override;

    // True for an absolute http or https address with a host.
    static bool isPlayableAddress(const QString& url);

    QCoro::Task<void> playUrl(QString url) override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> resume() override;
    QCoro::Task<void> dispose() override;

private:
    // Loads the plug-in and creates its player on first use.
    std::unique_ptr<LoadingAudioGateway> player_;
    bool disposed_ = false;
};
