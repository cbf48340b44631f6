#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class VideoFrameSink;

// One track of a media stream. UI thread only.
struct MediaTrack {
    QString kind; // "audio" or "video"
    QString label;
    bool enabled = true;
    bool stopped = false;
    // The last frame of a video track fed by a media engine; none for audio.
    std::shared_ptr<VideoFrameSink> frames;
    // Set by the engine that feeds the track: told when `setEnabled` or `stop` change it.
    std::function<void(MediaTrack&)> changed;

    // A disabled track sends silence or black frames; a stopped one releases its device.
    void setEnabled(bool on);
    void stop();
};

// Tracks handed out together (the local capture or what the peer sends).
struct MediaStream {
    QString id;
    QList<std::shared_ptr<MediaTrack>> tracks;

    QList<std::shared_ptr<MediaTrack>> tracksOf(const QString& kind) const;
    void stop();
};
using MediaStreamPtr = std::shared_ptr<MediaStream>;

// A STUN or TURN server as the media stack takes it.
struct MediaIceServer {
    QString url;
    std::optional<QString> username;
    std::optional<QString> credential;
};

// One peer connection. Session descriptions are complete (ICE gathered) when handed over,
// since SIP carries no trickled candidates. UI thread only.
class CallMediaSession : public QObject {
    Q_OBJECT
public:
    using SdpDone = std::function<void(std::optional<QByteArray> sdp, const QString& error)>;
    using Done = std::function<void(bool ok, const QString& error)>;

    ~CallMediaSession() override = default;

    // Once the call is negotiated, a new offer binds the connection only with its answer
    // (applyAnswer): an offer the peer refuses or never answers needs no undo, and the peer's
    // own offer can be answered meanwhile (it overtakes ours).
    virtual void createOffer(SdpDone done) = 0;
    virtual void createAnswer(const QByteArray& remoteOffer, SdpDone done) = 0;
    virtual void applyAnswer(const QByteArray& remoteAnswer, Done done) = 0;
    // Offers made while held send only.
    virtual void setHeld(bool held) = 0;
    virtual void setAudioEnabled(bool enabled) = 0;
    virtual MediaStreamPtr localStream() const = 0;
    // Opens the first camera ("user" facing) as a stream of its own; none, with `error`, when it
    // cannot open.
    virtual MediaStreamPtr openCamera(QString* error) = 0;
    // Adds or removes a sender for the track; offers made afterwards carry the change.
    virtual bool addTrack(const std::shared_ptr<MediaTrack>& track,
                          const MediaStreamPtr& stream) = 0;
    virtual bool removeTrack(const std::shared_ptr<MediaTrack>& track) = 0;
    // Opens a region of the screen ("screen:<x>,<y>,<width>,<height>") or a window
    // ("window:<id>") as a stream of its own at `frameRate`; none, with `error`, when it cannot
    // open.
    virtual MediaStreamPtr openScreen(const QString& sourceId, double frameRate, QString* error);
    // The track the video sender carries; none without a video sender.
    virtual std::shared_ptr<MediaTrack> videoSenderTrack() const { return nullptr; }
    // Feeds the video sender from `track` (opened by this session) instead, without
    // renegotiation. False when there is no video sender or the track is not this session's.
    virtual bool replaceVideoTrack(const std::shared_ptr<MediaTrack>& track);
    // The connection's statistics reports ("type", "kind", "packetsSent", …), or none with
    // `error` when they cannot be read.
    using StatsDone =
        std::function<void(std::optional<QList<QVariantMap>> reports, const QString& error)>;
    virtual void getStats(StatsDone done) = 0;
    // Releases the devices and the connection. Nothing is reported afterwards, but requests still
    // waiting are answered as failed on the next turn of the event loop.
    virtual void close() = 0;

signals:
    void remoteStreamAdded(const MediaStreamPtr& stream);
};

// Makes the peer connections of the calls.
class CallMediaEngine {
public:
    virtual ~CallMediaEngine() = default;
    // The ICE servers replace the stack's defaults, even when the list is empty. Null (with
    // `error` set) when a device cannot open.
    virtual std::unique_ptr<CallMediaSession>
    createSession(bool video, const QList<MediaIceServer>& iceServers, QString* error) = 0;
};
