#pragma once

#include "sip_message.h"

#include "framework/async/time_source.h"

#include <QObject>

#include <functional>
#include <optional>

class SipUserAgent;

enum class SipOriginator { Local, Remote, System };
QString sipOriginatorName(SipOriginator originator);

// How a call came to its end.
struct SipCallEnd {
    SipOriginator originator = SipOriginator::System;
    bool failed = false;
    int statusCode = 0;
    QByteArray reasonPhrase;
    QString cause;
};

// One INVITE dialog of the user agent, placed or received. The session descriptions are
// opaque here; the media engine makes and reads them.
class SipCall : public QObject {
    Q_OBJECT
public:
    enum class Direction { Incoming, Outgoing };
    // Over a reliable transport the ACK of an answer must come within 64 × T1.
    static constexpr std::int64_t kAckTimeoutMs = 32000;

    SipCall(SipUserAgent& agent, TimeSource& time, Direction direction);
    ~SipCall() override;

    QByteArray id() const { return callId_; }
    Direction direction() const { return direction_; }
    // The INVITE that opened the call (ours or the peer's).
    const SipMessage& initialInvite() const { return invite_; }
    QByteArray remoteSdp() const { return remoteSdp_; }
    QByteArray localSdp() const { return localSdp_; }
    bool isEstablished() const { return established_; }
    bool isEnded() const { return ended_; }
    // Whether a re-INVITE of either side is still open.
    bool isRenegotiating() const { return ownReinvite_.has_value() || peerReinvite_.has_value(); }

    // Incoming, unanswered: answers 200 with the description; `confirmed` follows the ACK.
    void answer(const QByteArray& sdp);
    // Declines an unanswered incoming call, cancels an unanswered outgoing one, sends BYE on an
    // established one.
    void terminate();
    // A re-INVITE with a new offer. False (nothing sent) while a re-INVITE of either side is
    // open or the call is not established. `done` gets the answer, or false on failure.
    using RenegotiationDone = std::function<void(bool ok, const QByteArray& answerSdp)>;
    bool renegotiate(const QByteArray& sdp, RenegotiationDone done);
    // Answers the peer's open re-INVITE.
    void answerReinvite(const QByteArray& sdp);
    void rejectReinvite(int code, const QByteArray& reason);

signals:
    void progress(int statusCode);
    void confirmed();
    void ended(const SipCallEnd& end);
    // The peer sent a re-INVITE with this offer (empty when it carries none).
    void reinviteReceived(const QByteArray& offerSdp);

private:
    friend class SipUserAgent;

    void startOutgoing(const QByteArray& target, const QByteArray& sdp,
                       const QList<SipHeader>& extraHeaders);
    void startIncoming(const SipMessage& invite);
    void onRequest(const SipMessage& request);
    void onInviteProvisional(const SipMessage& response);
    void onInviteFinal(const SipMessage& response);
    void sendReinvite(const QByteArray& sdp, bool retried);
    void onReinviteFinal(const SipMessage& response, const QByteArray& sdp, bool retried);
    SipMessage inDialogRequest(const QByteArray& method);
    SipMessage answerTo(const SipMessage& request, int code, const QByteArray& reason);
    void sendAck(int cseq);
    void sendCancel();
    void completeReinvite(bool ok, const QByteArray& answerSdp);
    void finish(SipCallEnd end);

    SipUserAgent& agent_;
    TimeSource& time_;
    Direction direction_;
    QByteArray callId_;
    QByteArray localTag_;
    QByteArray remoteTag_;
    QByteArray localUri_;  // From of ours, with display name when any
    QByteArray remoteUri_; // To of ours
    QByteArray remoteTarget_;
    QList<QByteArray> routeSet_;
    int localCSeq_ = 0;
    SipMessage invite_;
    QByteArray inviteVia_; // our INVITE's Via as the peer saw it, for CANCEL
    QByteArray remoteSdp_;
    QByteArray localSdp_;
    bool provisionalSeen_ = false;
    int inviteCSeq_ = 1;
    bool cancelPending_ = false;
    bool cancelSent_ = false;
    bool peerReinviteAnswered_ = false;
    bool answered_ = false;
    bool established_ = false;
    bool ended_ = false;
    TimeSource::TimerId ackTimer_ = 0;
    TimeSource::TimerId glareTimer_ = 0;
    struct OwnReinvite {
        RenegotiationDone done;
    };
    std::optional<OwnReinvite> ownReinvite_;
    std::optional<SipMessage> peerReinvite_;
};
