/*
 * Lets call tests run without devices, codecs or network traffic. The engine hands out sessions,
 * and a session calls the callback it is given before the method returns. Tests steer it through
 * public fields such as `failDevices`, `cameraWorks` and `stats`, set before the action, and read
 * back what was recorded. Ownership of a session passes to the caller, so the engine keeps a plain
 * pointer for inspection and a shared closed flag that can still be read once the session is
 * deleted.
 */
#pragma once

#include "call_media.h"

#include <QList>

// Stands in for the WebRTC media stack: session descriptions made from a template at once,
// a local stream of one audio (and, for video, one camera) track, and a remote stream once an
// answer or offer of the peer is applied. Records what the phone asked of it.
class ScriptedMediaSession : public CallMediaSession {
public:
    explicit ScriptedMediaSession(bool video) : video_(video) {
        local_ = std::make_shared<MediaStream>();
        local_->id = QStringLiteral("local");
        local_->tracks.append(std::make_shared<MediaTrack>(
            MediaTrack{QStringLiteral("audio"), QStringLiteral("test tone"), true, false}));
        // A video call has its camera track from the start, without openCamera(); an audio call
        // gets video later through addTrack().
        if (video)
            local_->tracks.append(std::make_shared<MediaTrack>(
                MediaTrack{QStringLiteral("video"), QStringLiteral("test pattern"), true, false}));
    }

    // Built afresh from the current flags, so hold or added video shows in the next offer or
    // answer. After setHeld(true) the audio section says "sendonly"; the video section, if
    // present, keeps "sendrecv".
    QByteArray description() const {
        QByteArray sdp = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n"
                         "m=audio 40000 UDP/TLS/RTP/SAVPF 111\r\nc=IN IP4 127.0.0.1\r\n"
                         "a=candidate:1 1 UDP 2015363327 127.0.0.1 40000 typ host\r\n"
                         "a=rtpmap:111 OPUS/48000/2\r\na=" +
                         QByteArray(held_ ? "sendonly" : "sendrecv") + "\r\n";
        if (video_)
            sdp += "m=video 40000 UDP/TLS/RTP/SAVPF 96\r\na=rtpmap:96 VP8/90000\r\na=sendrecv\r\n";
        return sdp;
    }

    void createOffer(SdpDone done) override { done(description(), {}); }
    void createAnswer(const QByteArray& remoteOffer, SdpDone done) override {
        // The presence of a media line is the whole check. An empty body takes the error path,
        // which is how a test provokes a failed negotiation.
        if (!remoteOffer.contains("m=")) {
            done(std::nullopt, QStringLiteral("no media in the offer"));
            return;
        }
        // Comes before done(), so listeners have the remote stream by the time the answer is
        // delivered.
        emitRemote();
        done(description(), {});
    }
    void applyAnswer(const QByteArray& remoteAnswer, Done done) override {
        if (!remoteAnswer.contains("m=")) {
            done(false, QStringLiteral("no media in the answer"));
            return;
        }
        emitRemote();
        done(true, {});
    }
    void setHeld(bool held) override { held_ = held; }
    void setAudioEnabled(bool enabled) override {
        for (const auto& track : local_->tracksOf(QStringLiteral("audio")))
            track->setEnabled(enabled);
    }
    MediaStreamPtr localStream() const override { return local_; }
    MediaStreamPtr openCamera(QString* error) override {
        if (!cameraWorks) {
            *error = QStringLiteral("no camera");
            return nullptr;
        }
        // A new stream on each call, with `camera` keeping the latest. Opening does not send it;
        // the track becomes a sender through addTrack().
        camera = std::make_shared<MediaStream>();
        camera->id = QStringLiteral("camera");
        camera->tracks.append(std::make_shared<MediaTrack>(
            MediaTrack{QStringLiteral("video"), QStringLiteral("test pattern"), true, false}));
        return camera;
    }
    bool addTrack(const std::shared_ptr<MediaTrack>& track, const MediaStreamPtr&) override {
        senders.append(track);
        // Once a video track has been added, later descriptions contain a video section. Removing
        // the track does not clear this flag.
        video_ = video_ || track->kind == QLatin1String("video");
        return true;
    }
    bool removeTrack(const std::shared_ptr<MediaTrack>& track) override {
        // False when the track was not among the senders, so removing it a second time reports
        // failure.
        return senders.removeAll(track) > 0;
    }
    MediaStreamPtr openScreen(const QString& sourceId, double frameRate, QString* error) override {
        if (!screensWork) {
            *error = QStringLiteral("no display");
            return nullptr;
        }
        screenFrameRate = frameRate;
        auto screen = std::make_shared<MediaStream>();
        screen->id = QStringLiteral("screen");
        screen->tracks.append(std::make_shared<MediaTrack>(
            MediaTrack{QStringLiteral("video"), sourceId, true, false}));
        return screen;
    }
    // The call's video sender: the camera of a video call, else the last video track added.
    std::shared_ptr<MediaTrack> videoSenderTrack() const override {
        // Lookup order: a track set by replaceVideoTrack(), then the first video track in
        // `senders`, then the local stream's camera. An audio call with none of these gives null.
        if (videoSender)
            return videoSender;
        for (const auto& track : senders) {
            if (track->kind == QLatin1String("video"))
                return track;
        }
        const auto local = local_->tracksOf(QStringLiteral("video"));
        return local.isEmpty() ? nullptr : local.first();
    }
    bool replaceVideoTrack(const std::shared_ptr<MediaTrack>& track) override {
        if (!videoSenderTrack())
            return false;
        // Needs an existing video sender, so it fails on a plain audio call. A null track drops
        // the earlier replacement, and the lookup falls back to the senders; it still counts as a
        // replacement.
        videoSender = track;
        ++replacements;
        return true;
    }

    void getStats(StatsDone done) override {
        // Unset means an error is reported, while an empty list is a success with no entries.
        if (stats)
            done(*stats, {});
        else
            done(std::nullopt, QStringLiteral("no statistics"));
    }

    std::optional<QList<QVariantMap>> stats;
    bool cameraWorks = true;
    bool screensWork = true;
    double screenFrameRate = 0;
    std::shared_ptr<MediaTrack> videoSender;
    int replacements = 0;
    MediaStreamPtr camera;
    QList<std::shared_ptr<MediaTrack>> senders;
    // Sets two flags: `closed_` goes away with the session, while `closedFlag` is shared with the
    // engine and stays readable.
    void close() override {
        closed_ = true;
        *closedFlag = true;
        local_->stop();
    }

    bool closed() const { return closed_; }
    // Outlives the session (the phone deletes sessions it has closed).
    std::shared_ptr<bool> closedFlag = std::make_shared<bool>(false);

private:
    void emitRemote() {
        // At most one remote stream per session: the offers and answers of later re-INVITEs pass
        // through here again without announcing it twice.
        if (remoteSent_)
            return;
        remoteSent_ = true;
        auto remote = std::make_shared<MediaStream>();
        remote->id = QStringLiteral("remote");
        remote->tracks.append(std::make_shared<MediaTrack>(
            MediaTrack{QStringLiteral("audio"), QStringLiteral("peer"), true, false}));
        emit remoteStreamAdded(remote);
    }

    bool video_ = false;
    bool held_ = false;
    bool closed_ = false;
    bool remoteSent_ = false;
    MediaStreamPtr local_;
};

class ScriptedMediaEngine : public CallMediaEngine {
public:
    std::unique_ptr<CallMediaSession>
    createSession(bool video, const QList<MediaIceServer>& iceServers, QString* error) override {
        // Recorded before the failure check, so a test can see which servers were passed even when
        // creation fails.
        lastIceServers = iceServers;
        if (failDevices) {
            *error = QStringLiteral("microphone did not open");
            return nullptr;
        }
        auto session = std::make_unique<ScriptedMediaSession>(video);
        // Appended together, so the same index in both lists means the same session. Check the
        // flag before using the pointer, which dangles once the session's owner deletes it.
        sessions.append(session.get());
        closedFlags.append(session->closedFlag);
        return session;
    }

    bool failDevices = false;
    QList<MediaIceServer> lastIceServers;
    QList<ScriptedMediaSession*> sessions; // not owned
    QList<std::shared_ptr<bool>> closedFlags;
};
