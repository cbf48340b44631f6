#pragma once

#include "features/call/domain/entities/originated_call.h"
#include "features/call/presentation/sip_phone_state.h"
#include "framework/async/time_source.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>

class SipPhone;
struct IncomingCallSignal;

// The single owner of the call: the line's registration, the one call in progress, and the
// failures and refusals for the screens. Calls are placed by the server: the own leg it
// rings here is recognised by its PBX call id and answered automatically, every other ring
// during a dial is declined. UI thread only.
class SipPhoneNotifier : public Notifier<SipPhoneState> {
public:
    static constexpr char logName[] = "SipPhoneNotifier";
    // The own leg must ring this soon after the dial started (inclusive).
    static constexpr std::int64_t ownLegWindowMs = 15'000;
    // The originated call fails when its own leg has not rung by then.
    static constexpr std::int64_t dialTimeoutMs = 30'000;
    // An incoming call not answered by then is rejected.
    static constexpr std::int64_t ringTimeoutMs = 60'000;
    // A socket signal names the caller of a ring this long after it came (inclusive).
    static constexpr std::int64_t callerSignalWindowMs = 15'000;

    QCoro::Task<void> dial(QString peerUserId, QString peerName, bool video = false);
    // Dials a typed number on the line's own SIP domain: no member, so nothing to originate.
    QCoro::Task<void> dialNumber(QString number, bool video = false);
    QCoro::Task<void> answer();
    void hangUp();
    void clearError();

    // Media controls.
    void setMuted(bool muted);
    void setHeld(bool held);
    QCoro::Task<void> setSpeakerOn(bool on);
    void toggleCamera();
    QCoro::Task<void> startVideo();
    QCoro::Task<void> startScreenShare(QString sourceId);
    QCoro::Task<void> stopScreenShare();

    // Refusals, shown by the main layout.
    QCoro::Task<void> openPermissionSettings();
    void clearPermissionRefusal();

protected:
    SipPhoneState build(Ref& ref) override;

private:
    struct AccessCheck {
        std::optional<CallPermissionRefusal> refusal;
    };
    struct HeldRing {
        bool hasVideo = false;
        std::optional<QString> serverCallId;
    };

    QCoro::Task<std::optional<AccessCheck>> checkAccess(QList<CallDevice> devices);
    // The steps both dials share, up to the call being shown as placed: answers the dial's
    // number, or none when the dial stopped (line busy or down, access refused or in check).
    QCoro::Task<std::optional<int>> startDial(QString peerUserId, QString peerName, bool video);
    // sip:<number>@<the line's domain>; none while the line has no domain.
    std::optional<QString> numberUri(const QString& number) const;
    // A dial that did not get through: "unexpected_error" on a registered line, else
    // "sip_line_not_connected".
    QString dialFailureKey() const;

    void onRegistration(SipRegistrationStatus status);
    void onCallEvent(const SipCallEvent& event);
    void onIncoming(const SipIncomingCall& ring);
    void onOutgoing(const SipOutgoingCall& leg);
    void onConnected(const SipCallConnected& connected);
    void onStream(const SipCallStream& stream);
    void onEnded(const SipCallEnded& ended);
    void onRingExpired(const QString& id);
    void onSignal(const std::optional<IncomingCallSignal>& signal);

    void onOriginated(int seq, const OriginatedCall& originated, bool video);
    QCoro::Task<void> dialDirect(int seq, QString dialUri, bool video);
    bool isDialPending(int seq) const;
    bool isOwnLeg(const std::optional<QString>& serverCallId) const;
    void answerOwnLeg(const QString& id, bool ringHasVideo);
    void releaseHeldRings();
    void declineHeldRings();
    void failDial(const QString& error);
    void startDialTimer(int seq, QString serverCallId);
    void hangUpServerCall(const QString& serverCallId);
    QString callerIdFor(const QString& name, const std::optional<QString>& serverCallId) const;
    bool needsVideoUpgrade(const SipCallView& call) const;

    // Replaces the call; error and refusal go.
    void setCall(const SipCallView& call);
    // Keeps the call; a refusal goes.
    void publishError(const QString& error);
    void cancelTimer(TimeSource::TimerId& timer);

    std::shared_ptr<SipPhone> phone_;
    // The SIP domain of the session the phone was last started with.
    QString lineDomain_;
    TimeSource* time_ = nullptr;
    QPointer<QObject> lifetime_;

    int dialSeq_ = 0;
    std::optional<std::int64_t> dialStartedAtMs_;
    std::optional<QString> pendingServerCallId_;
    // Keyed by SIP call id; kept in arrival order.
    QList<std::pair<QString, HeldRing>> heldRings_;
    TimeSource::TimerId dialTimer_ = 0;
    TimeSource::TimerId ringTimer_ = 0;
    std::optional<QString> ownLegId_;
    bool dialingDirect_ = false;
    std::optional<QString> videoCallId_;
    bool endedLocally_ = false;
    bool accessInFlight_ = false;
    bool videoStarting_ = false;
    bool screenShareStarting_ = false;
};

// Kept for the container's life; drives sipPhoneServiceProvider's phone.
extern const NotifierProvider<SipPhoneNotifier> sipPhoneProvider;
