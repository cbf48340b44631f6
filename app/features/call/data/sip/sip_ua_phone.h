#pragma once

#include "features/call/domain/repositories/sip_phone.h"

#include "call_media.h"
#include "sip_user_agent.h"

#include <QHash>
#include <QPointer>

#include <map>
#include <memory>

class ScreenCaptureAccess;
class TimeSource;

// SipPhone on the in-house SIP user agent and a media engine: one peer connection per call,
// SIP events turned into the phone's records and the diagnostic log lines.
class SipUaPhone final : public SipPhone {
    Q_OBJECT
public:
    static constexpr char logName[] = "SIP";
    static constexpr char userAgentName[] = "Quorvane";

    // Without `screenAccess` the host is asked through appMessenger().
    SipUaPhone(TimeSource& time, std::shared_ptr<CallMediaEngine> engine,
               std::shared_ptr<ScreenCaptureAccess> screenAccess = {});
    ~SipUaPhone() override;

    QCoro::Task<void> start(CallSession session) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<bool> call(QString target, bool video = false) override;
    void answer(const QString& callId, bool video) override;
    void hangUp(const QString& callId) override;
    QCoro::Task<void> reconnect() override;
    void setMuted(const QString& callId, bool muted) override;
    bool setHeld(const QString& callId, bool held) override;
    QCoro::Task<bool> setSpeakerOn(bool on) override;
    QCoro::Task<bool> addVideo(QString callId) override;
    void setCameraEnabled(const QString& callId, bool enabled) override;
    // Screens and windows of the X display; none elsewhere.
    QCoro::Task<QList<ScreenSource>> screenSources() override;
    QCoro::Task<MediaStreamPtr> startScreenShare(QString callId, QString sourceId) override;
    QCoro::Task<bool> stopScreenShare(QString callId) override;

    // A busy negotiation is asked again this often before the video upgrade gives up.
    static constexpr int videoReinviteAttempts = 6;
    static constexpr std::int64_t videoReinviteRetryMs = 500;
    // The video statistics are read this long after a renegotiation.
    static constexpr std::int64_t videoStatsDelayMs = 5000;

    // The ICE servers the user agent was started with, one per URL.
    const QList<MediaIceServer>& iceServers() const { return iceServers_; }
    bool isClosed() const { return closed_; }

private:
    struct ActiveCall {
        QPointer<SipCall> call;
        std::unique_ptr<CallMediaSession> media;
        bool offersVideo = false;
        bool held = false;
        // An offer of ours is being made or waits for the peer's answer: one at a time, and the
        // peer's re-INVITE meanwhile is asked to come again.
        bool offering = false;
    };

    void startAgent();
    void onRegistration(const QString& state, const QString& cause);
    void onIncoming(SipCall* call);
    void track(SipCall* call, std::unique_ptr<CallMediaSession> media, bool offersVideo);
    void onConfirmed(const QString& id);
    void onEnded(const QString& id, const SipCallEnd& end);
    void onPeerReinvite(const QString& id, const QByteArray& offer);
    // The hold or resume was refused, not answered or not sent: back to the former state.
    void onHoldNotTaken(const QString& id, bool formerHeld, const QString& why);
    void onRemoteStream(const QString& id, const MediaStreamPtr& stream);
    void emitStream(const QString& id, const MediaStreamPtr& stream, bool isLocal);
    void logRemoteMedia(const QString& id);
    void logVideoStats(const QString& id);
    QString details(const QString& id, const SipCallEnd& end);
    void emitEvent(const SipCallEvent& event);

    TimeSource& time_;
    std::shared_ptr<CallMediaEngine> engine_;
    std::shared_ptr<ScreenCaptureAccess> screenAccess_;
    std::unique_ptr<SipUserAgent> sipAgent_;
    std::map<QString, ActiveCall> activeCalls_;
    QStringList callOrder_; // ids of activeCalls_, oldest first
    QHash<QString, std::int64_t> confirmedAt_;
    QHash<QString, MediaStreamPtr> localStreams_;
    QHash<QString, std::shared_ptr<MediaTrack>> cameraTracks_;
    // A call sharing a screen in place of its camera.
    struct ScreenShare {
        bool cameraEnabled = true;
        MediaStreamPtr screen;
    };
    QHash<QString, ScreenShare> screenShares_;
    QList<MediaIceServer> iceServers_;
    std::optional<CallSession> session_;
    bool listening_ = false;
    bool closed_ = false;
};
