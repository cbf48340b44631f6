#pragma once

#include "call_media.h"
#include "call_media_loader.h"

#include <QHash>
#include <QPointer>

#include <atomic>
#include <deque>
#include <map>
#include <memory>

typedef struct _GstElement GstElement;
typedef struct _GstPad GstPad;
typedef struct _GstBus GstBus;
typedef struct _GstWebRTCRTPTransceiver GstWebRTCRTPTransceiver;
typedef struct _GstMessage GstMessage;

struct GstCallRelay;
class VideoFrameMailbox;

// One call's peer connection: a pipeline around webrtcbin with an Opus audio sender, an
// optional VP8 video sender fed through a selector (so its source can change without
// renegotiation) and decoders for what the peer sends. UI thread only; GStreamer's threads
// reach it only through the relay, which drops everything once the session is closed.
class GstCallSession final : public CallMediaSession {
    Q_OBJECT
public:
    GstCallSession(const CallMediaSettings& settings, bool video);
    ~GstCallSession() override;

    // Builds and starts the pipeline; false with `error` when a device cannot open.
    bool start(const QList<MediaIceServer>& iceServers, QString* error);

    void createOffer(SdpDone done) override;
    void createAnswer(const QByteArray& remoteOffer, SdpDone done) override;
    void applyAnswer(const QByteArray& remoteAnswer, Done done) override;
    void setHeld(bool held) override;
    void setAudioEnabled(bool enabled) override;
    MediaStreamPtr localStream() const override { return local_; }
    MediaStreamPtr openCamera(QString* error) override;
    MediaStreamPtr openScreen(const QString& sourceId, double frameRate, QString* error) override;
    bool addTrack(const std::shared_ptr<MediaTrack>& track, const MediaStreamPtr& stream) override;
    bool removeTrack(const std::shared_ptr<MediaTrack>& track) override;
    std::shared_ptr<MediaTrack> videoSenderTrack() const override;
    bool replaceVideoTrack(const std::shared_ptr<MediaTrack>& track) override;
    void getStats(StatsDone done) override;
    void close() override;

    // Called by the relay on the UI thread.
    void onLocalDescriptionSet(quint64 op, const QString& error);
    void onRemoteDescriptionSet(quint64 op, const QString& error);
    void onReofferMade(quint64 op, const QByteArray& sdp);
    void onReofferSet(quint64 op, const QString& error);
    void onGatheringComplete();
    void onRemoteTrack(const QString& kind, const std::shared_ptr<VideoFrameMailbox>& frames);
    void onStats(quint64 op, std::optional<QList<QVariantMap>> reports, const QString& error);
    bool onBusMessage(GstMessage* message);

private:
    struct VideoSource {
        GstElement* bin = nullptr;
        GstPad* selectorPad = nullptr; // linked into the video sender, when it is
        GstElement* feed = nullptr;    // the queue between the source and the selector
        std::shared_ptr<MediaTrack> track;
        std::shared_ptr<std::atomic<bool>> enabled;
    };
    struct Op {
        quint64 id = 0;
        enum class Kind { Offer, Answer, ApplyAnswer, Stats } kind = Kind::Offer;
        QByteArray sdp;
        // The directions of the peer's offer, answered in kind.
        QList<QByteArray> offered;
        SdpDone sdpDone;
        Done done;
        StatsDone statsDone;
    };

    void log(const QString& line) const;
    void enqueue(Op op);
    void runNext();
    void finishOp(std::optional<QByteArray> sdp, bool ok, const QString& error);
    void handOverLocalDescription();
    // Hands the description over with the gathered candidates, hold and directions applied.
    void handOverDescription(QByteArray sdp);
    bool setRemoteDescription(Op& op, QString* error);
    void updateSending();
    // Whether the audio sender changed to the offer's payload type.
    bool matchAudioSender(const QByteArray& offer);
    // Lets the audio flow into the payloader (held until the first negotiation).
    void releaseAudio();

    MediaStreamPtr openVideo(GstElement* device, const QString& label, int width, int height,
                             int fps, QString* error);
    void stopVideoSource(MediaTrack* track);
    bool linkToSender(VideoSource& source);
    bool buildVideoSender(int payload = 96);
    void dropVideoSender();
    void watchTrack(const std::shared_ptr<MediaTrack>& track);

    CallMediaSettings settings_;
    bool video_ = false;
    bool closed_ = false;
    std::shared_ptr<GstCallRelay> relay_;
    GstElement* pipeline_ = nullptr;
    GstElement* webrtc_ = nullptr;
    GstElement* volume_ = nullptr;
    // The audio sender: payloader → capsfilter → the audio transceiver.
    GstElement* audioPayloader_ = nullptr;
    GstElement* audioRtpShape_ = nullptr;
    GstWebRTCRTPTransceiver* audioTransceiver_ = nullptr; // own reference
    GstPad* audioHoldPad_ = nullptr;                      // own reference
    unsigned long audioHold_ = 0;
    quint32 audioSsrc_ = 0;
    int audioPayload_ = 111; // until an offer of another stack says otherwise
    unsigned busWatch_ = 0;
    bool nullOutput_ = false;
    MediaStreamPtr local_;
    std::shared_ptr<MediaTrack> audioTrack_;
    std::map<MediaTrack*, VideoSource> videoSources_;
    // The video sender: selector → encoder → payloader → webrtcbin.
    GstElement* selector_ = nullptr;
    GstElement* encoderBin_ = nullptr;
    GstPad* webrtcVideoPad_ = nullptr;
    std::shared_ptr<MediaTrack> senderTrack_;
    // webrtcbin cannot change a transceiver's direction once negotiated, so it always sees
    // "sendrecv" and the descriptions carry hold; these say whether we may send.
    bool held_ = false;
    bool peerHeld_ = false;
    std::shared_ptr<std::atomic<bool>> paused_ = std::make_shared<std::atomic<bool>>(false);
    QList<std::shared_ptr<MediaTrack>> remoteTracks_;
    int remoteStreams_ = 0;
    // The re-offer handed over and not answered yet; set as the local description only
    // together with the peer's answer.
    QByteArray pendingReoffer_;
    std::deque<Op> ops_;
    bool opRunning_ = false;
    bool awaitingGather_ = false;
    quint64 nextOp_ = 1;
    TimeSource& time_;
    TimeSource::TimerId gatherDeadline_ = 0;
};
