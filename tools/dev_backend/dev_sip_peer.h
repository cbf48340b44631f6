#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>

class CallMediaEngine;
class CallMediaSession;
class SipCall;
class SipUserAgent;
class TimeSource;
struct MediaStream;
struct SipCallEnd;

// A second telephone on the development registrar: it registers one line, answers every call
// at once (with video when the caller offers it), rings other lines on request with a server
// call id, answers the caller's re-INVITEs and hangs up on request. What it sends is whatever
// the media engine captures (its test tone and pattern on a development machine).
class DevSipPeer : public QObject {
    Q_OBJECT
public:
    struct Line {
        QUrl wsUrl;
        QString extension;
        QString password;
        QString domain = QStringLiteral("127.0.0.1");
        // The caller name the rung lines show.
        QString displayName;
    };

    DevSipPeer(TimeSource& time, std::shared_ptr<CallMediaEngine> engine,
               QObject* parent = nullptr);
    ~DevSipPeer() override;

    void start(const Line& line);
    // Ends every call and closes the line (no unregistration: the registrar forgets a line
    // whose connection closed).
    void stop();

    bool isRegistered() const;
    // Whether a call of this line rings or is connected.
    bool inCall() const { return !calls_.empty(); }
    QString dialUri() const;
    const Line& line() const { return line_; }

    // Rings `extension` with "X-Wazo-Call-ID" = `serverCallId`. False, with `error`, when the
    // line is down or the media cannot start.
    bool ring(const QString& extension, const QString& serverCallId, bool video,
              QString* error = nullptr);
    // Ends the call that carries this server call id (cancelled while unanswered). False when
    // there is none.
    bool hangUp(const QString& serverCallId);
    void hangUpAll();
    void setAutoAnswer(bool on) { autoAnswer_ = on; }

signals:
    // One line per thing that happened, for a console.
    void event(const QString& line);
    // Registration or call state changed (presence follows it).
    void lineChanged();
    void callConnected(const QString& sipCallId, const QString& serverCallId);
    void callEnded(const QString& sipCallId, const QString& serverCallId);
    // A call's first remote stream.
    void remoteStream(const QString& sipCallId, const std::shared_ptr<MediaStream>& stream);

private:
    struct Call {
        QPointer<SipCall> sip;
        std::unique_ptr<CallMediaSession> media;
        QString serverCallId;
        QString peer;
    };

    void onIncoming(SipCall* call);
    void watch(SipCall* call, std::unique_ptr<CallMediaSession> media, const QString& serverCallId,
               const QString& peer);
    void onEnded(const QString& id, const SipCallEnd& end);
    void onReinvite(const QString& id, const QByteArray& offer);
    void say(const QString& line);

    TimeSource& time_;
    std::shared_ptr<CallMediaEngine> engine_;
    std::unique_ptr<SipUserAgent> agent_;
    Line line_;
    bool autoAnswer_ = true;
    std::map<QString, Call> calls_; // by SIP Call-ID
    // Rings waiting for their offer, by server call id; a hang-up empties the slot.
    std::map<QString, std::shared_ptr<std::unique_ptr<CallMediaSession>>> pendingRings_;
};
