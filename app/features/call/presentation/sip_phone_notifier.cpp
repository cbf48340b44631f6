/*
 * Turns SIP phone events, incoming call signals and user actions into one state holding at most
 * one call. A dial checks device access, then either asks the server to originate or dials a URI
 * directly. An originated call comes back as a ring to this phone, its own leg, which is matched
 * by server call id and answered automatically. A call without an id is still being dialled; once
 * it has one, hangUp leaves clearing it to the end event. After each wait the state is checked
 * again, since the call may have changed meanwhile.
 */
#include "features/call/presentation/sip_phone_notifier.h"

#include "core/lifecycle/app_resumed_provider.h"
#include "core/logging/dev_log.h"
#include "core/socket/families/call_signal_model.h"
#include "features/call/domain/repositories/call_permission.h"
#include "features/call/domain/repositories/sip_phone.h"
#include "features/call/domain/repositories/voice_call_repository.h"
#include "features/call/presentation/call_permission_provider.h"
#include "features/call/presentation/sip_phone_service_provider.h"
#include "features/call/presentation/voice_call_providers.h"
#include "framework/state/ref.h"

#include <QUrl>

#include <exception>

namespace {

// Joins several lambdas into one overload set, so std::visit picks the handler by the event's
// type.
template <class... F> struct SipEventVisitor : F... { using F::operator()...; };
template <class... F> SipEventVisitor(F...) -> SipEventVisitor<F...>;

QString sipOrNullText(const std::optional<QString>& text) {
    return text.value_or(QStringLiteral("null"));
}

// Nobody waits for these: a failure is logged by the repository and changes nothing here.
QCoro::Task<void> postSipServerHangUp(std::shared_ptr<VoiceCallRepository> repository,
                                      QString serverCallId) {
    try {
        // The caller drops this task, so an exception must be caught here, and the by-value
        // parameters keep the repository and id alive during the wait.
        QCoro::Task<Result<void>> hangingUp = repository->hangUp(serverCallId);
        co_await hangingUp;
    } catch (const std::exception& error) {
        devLogAs<SipPhoneNotifier>(QStringLiteral("Hang up of ") + serverCallId +
                                   QStringLiteral(" failed: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> startSipPhoneWith(std::shared_ptr<SipPhone> phone, CallSession session) {
    // The phone is held by value, so it outlives the wait even if the notifier is disposed.
    co_await phone->start(std::move(session));
}

QCoro::Task<void> reconnectSipPhone(std::shared_ptr<SipPhone> phone) {
    co_await phone->reconnect();
}

QCoro::Task<void> switchSipSpeakerOff(std::shared_ptr<SipPhone> phone) {
    // The result is ignored: the call is over by then and no state depends on it.
    QCoro::Task<bool> switching = phone->setSpeakerOn(false);
    co_await switching;
}

} // namespace

SipPhoneState SipPhoneNotifier::build(Ref& ref) {
    phone_ = ref.read(sipPhoneServiceProvider);
    time_ = &ref.timeSource();
    lifetime_ = ref.lifetime();
    // lifetime_ is the context object of both connections, so Qt drops them when it is destroyed
    // and `this` is not called afterwards.
    QObject::connect(phone_.get(), &SipPhone::registrationChanged, lifetime_,
                     [this](SipRegistrationStatus status) { onRegistration(status); });
    QObject::connect(phone_.get(), &SipPhone::callEvent, lifetime_,
                     [this](const SipCallEvent& event) { onCallEvent(event); });
    // Captures the phone rather than `this`, as a reconnect touches no state here.
    ref.listen(appResumedProvider, [phone = phone_](bool resumed) {
        if (resumed) {
            reconnectSipPhone(phone);
        }
    });
    ref.listen(incomingCallSignalProvider,
               [this](const std::optional<IncomingCallSignal>& signal) { onSignal(signal); });
    ref.listen(
        callSessionProvider,
        [this](const AsyncValue<std::optional<CallSession>>& session) {
            // Without a session the phone keeps its last registration.
            if (session.hasValue() && session.value()) {
                // Kept for numberUri, which builds the address of a typed number from it.
                lineDomain_ = session.value()->domain;
                startSipPhoneWith(phone_, *session.value());
            }
        },
        true);
    ref.onDispose([this] {
        // The list is emptied before the loop, so an end event raised by hangUp cannot change what
        // is being walked.
        for (const auto& [id, ring] : std::exchange(heldRings_, {})) {
            phone_->hangUp(id);
        }
        cancelTimer(dialTimer_);
        cancelTimer(ringTimer_);
    });
    return SipPhoneState{};
}

void SipPhoneNotifier::cancelTimer(TimeSource::TimerId& timer) {
    // 0 stands for no timer. Resetting it makes a repeated cancel do nothing.
    if (timer != 0) {
        time_->cancel(timer);
        timer = 0;
    }
}

void SipPhoneNotifier::setCall(const SipCallView& call) {
    // Every call update also clears the error and the refusal, so an error meant to be seen has to
    // be published after setCall.
    setState(SipPhoneState{state().registration, call, std::nullopt, std::nullopt});
}

void SipPhoneNotifier::publishError(const QString& error) {
    // Keeps the call, so an error can be shown while talking, but drops a pending refusal.
    setState(SipPhoneState{state().registration, state().call, error, std::nullopt});
}

void SipPhoneNotifier::clearError() {
    SipPhoneState next = state();
    next.error.reset();
    setState(std::move(next));
}

void SipPhoneNotifier::clearPermissionRefusal() {
    SipPhoneState next = state();
    next.refusal.reset();
    setState(std::move(next));
}

QCoro::Task<void> SipPhoneNotifier::openPermissionSettings() {
    const std::shared_ptr<CallPermission> permission = ref().read(callPermissionProvider);
    QCoro::Task<void> opening = permission->openSettings();
    co_await opening;
}

QCoro::Task<std::optional<SipPhoneNotifier::AccessCheck>>
SipPhoneNotifier::checkAccess(QList<CallDevice> devices) {
    // An empty result means another check is running or the notifier is gone; the caller then
    // gives up silently. Otherwise the result carries the first refused device, or no refusal when
    // all were granted.
    if (accessInFlight_) {
        co_return std::nullopt;
    }
    accessInFlight_ = true;
    const LifetimeToken alive = guard();
    const std::shared_ptr<CallPermission> permission = ref().read(callPermissionProvider);
    try {
        for (const CallDevice device : devices) {
            QCoro::Task<MediaAccess> asking = permission->request(device);
            const MediaAccess access = co_await asking;
            // Members must not be touched after disposal, not even the in-flight flag.
            if (!alive) {
                co_return std::nullopt;
            }
            if (access != MediaAccess::granted) {
                accessInFlight_ = false;
                // Stops at the first refusal: with microphone and camera asked in that order, a
                // refused microphone means the camera is not requested.
                co_return AccessCheck{CallPermissionRefusal{device, access}};
            }
        }
    } catch (...) {
        // Without this release a single exception would block every later dial and answer.
        if (alive) {
            accessInFlight_ = false;
        }
        throw;
    }
    accessInFlight_ = false;
    co_return AccessCheck{};
}

void SipPhoneNotifier::onRegistration(SipRegistrationStatus status) {
    // A registration change keeps the call but clears the error and refusal on show.
    setState(SipPhoneState{status, state().call, std::nullopt, std::nullopt});
}

QCoro::Task<std::optional<int>> SipPhoneNotifier::startDial(QString peerUserId, QString peerName,
                                                            bool video) {
    // Needs a registered line and no current call. An empty result tells the caller to stop.
    if (state().registration != SipRegistrationStatus::registered || state().call) {
        co_return std::nullopt;
    }
    const LifetimeToken alive = guard();
    // The microphone comes first because answer and dial cannot do without it, whatever the
    // camera's result.
    QList<CallDevice> devices{CallDevice::microphone};
    if (video) {
        devices << CallDevice::camera;
    }
    QCoro::Task<std::optional<AccessCheck>> checking = checkAccess(devices);
    const std::optional<AccessCheck> access = co_await checking;
    if (!alive || !access) {
        co_return std::nullopt;
    }
    // Checked again because the permission prompt can stay open for long: the line may have
    // dropped or a ring may have taken the call.
    if (state().registration != SipRegistrationStatus::registered || state().call) {
        co_return std::nullopt;
    }
    if (access->refusal) {
        // A dial needs every device it asked for, so a refused camera ends a video dial, unlike in
        // answer.
        setState(SipPhoneState{state().registration, std::nullopt, std::nullopt, access->refusal});
        co_return std::nullopt;
    }
    // The new number makes replies and timers of earlier dials stale; they compare theirs with
    // dialSeq_.
    const int seq = ++dialSeq_;
    endedLocally_ = false;
    // Started after the permission prompt, so time spent there does not use up the window in which
    // isOwnLeg accepts a ring.
    dialStartedAtMs_ = time_->elapsedMs();
    // An id left from an earlier dial would make onIncoming decline the own leg instead of holding
    // it until the originate reply.
    pendingServerCallId_.reset();
    dialingDirect_ = false;
    SipCallView call;
    call.peerName = peerName;
    call.status = SipCallStatus::calling;
    call.peerUserId = peerUserId;
    call.isVideo = video;
    call.cameraOn = true;
    call.isOutgoing = true;
    // The call is shown without an id, which is what isDialPending and hangUp take as still
    // dialling.
    setCall(call);
    co_return seq;
}

QCoro::Task<void> SipPhoneNotifier::dial(QString peerUserId, QString peerName, bool video) {
    const LifetimeToken alive = guard();
    QCoro::Task<std::optional<int>> starting = startDial(peerUserId, peerName, video);
    const std::optional<int> seq = co_await starting;
    if (!alive || !seq) {
        co_return;
    }
    const std::shared_ptr<VoiceCallRepository> repository = ref().read(voiceCallRepositoryProvider);
    QCoro::Task<Result<OriginatedCall>> originating = repository->originate(peerUserId, video);
    const Result<OriginatedCall> result = co_await originating;
    if (!alive) {
        co_return;
    }
    if (const std::optional<QString> error = result.error()) {
        // A dial hung up or replaced during the request must not show its error over what came
        // after.
        if (isDialPending(*seq)) {
            failDial(*error);
        }
        co_return;
    }
    // Called even for a stale dial, since the server has created a call that may need ending.
    onOriginated(*seq, *result.data(), video);
}

QCoro::Task<void> SipPhoneNotifier::dialNumber(QString number, bool video) {
    const QString typed = number.trimmed();
    // Blank input ends quietly, before any permission prompt.
    if (typed.isEmpty()) {
        co_return;
    }
    const LifetimeToken alive = guard();
    // No name: the screens show the number the panel dialled.
    QCoro::Task<std::optional<int>> starting = startDial(QString(), QString(), video);
    const std::optional<int> seq = co_await starting;
    if (!alive || !seq) {
        co_return;
    }
    // Resolved after startDial, so failDial clears the call already on show and reports the error
    // in its place. No wait lies between, so the dial is still current.
    const std::optional<QString> uri = numberUri(typed);
    if (!uri) {
        devLogAs<SipPhoneNotifier>(QStringLiteral("No SIP domain to dial ") + typed +
                                   QStringLiteral(" on"));
        failDial(dialFailureKey());
        co_return;
    }
    QCoro::Task<void> dialing = dialDirect(*seq, *uri, video);
    co_await dialing;
}

// With domain "pbx", the number "12#" becomes "sip:12%23@pbx", while a leading "+" stays as typed.
// A blank domain gives no URI.
std::optional<QString> SipPhoneNotifier::numberUri(const QString& number) const {
    if (lineDomain_.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // What a SIP user part takes as it stands; "#" and anything else is escaped.
    const QByteArray user = QUrl::toPercentEncoding(number, "-_.!~*'()&=+$,;?/");
    return QStringLiteral("sip:") + QString::fromLatin1(user) + QLatin1Char('@') +
           lineDomain_.trimmed();
}

QString SipPhoneNotifier::dialFailureKey() const {
    // Judged at the moment of failure, so a line lost while dialling is reported as such rather
    // than as a general error.
    return state().registration == SipRegistrationStatus::registered
               ? QStringLiteral("unexpected_error")
               : QStringLiteral("sip_line_not_connected");
}

void SipPhoneNotifier::onOriginated(int seq, const OriginatedCall& originated, bool video) {
    if (seq != dialSeq_ || !state().call) {
        // A newer dial took over, or the call was hung up: the server call must not ring on.
        if (originated.callId) {
            hangUpServerCall(*originated.callId);
        }
        return;
    }
    // A URI takes precedence over a call id. No ring can then be this dial's own leg, so the held
    // ones are declined before dialling.
    if (originated.dialUri) {
        declineHeldRings();
        dialDirect(seq, *originated.dialUri, video);
        return;
    }
    // A reply with neither URI nor id leaves nothing to wait for, so the dial fails.
    if (!originated.callId) {
        if (isDialPending(seq)) {
            failDial(QStringLiteral("unexpected_error"));
        }
        return;
    }
    // Must be set before releaseHeldRings, which compares each held ring with it.
    pendingServerCallId_ = originated.callId;
    setCall(state().call->copyWith({.serverCallId = originated.callId}));
    releaseHeldRings();
    // A held ring may just have been answered as the own leg, giving the call an id; the timeout
    // is then not needed.
    if (isDialPending(seq)) {
        startDialTimer(seq, *originated.callId);
    }
}

void SipPhoneNotifier::startDialTimer(int seq, QString serverCallId) {
    // One dial timer at a time: a leftover one is cancelled before its id is overwritten.
    cancelTimer(dialTimer_);
    dialTimer_ = time_->singleShot(dialTimeoutMs, lifetime_, [this, seq, serverCallId] {
        // The timer has fired, so its id is cleared to keep cancelTimer from cancelling it later.
        dialTimer_ = 0;
        if (!isDialPending(seq)) {
            return;
        }
        // The server call is ended too, or it could still ring this phone after the dial was given
        // up.
        hangUpServerCall(serverCallId);
        failDial(dialFailureKey());
    });
}

QCoro::Task<void> SipPhoneNotifier::dialDirect(int seq, QString dialUri, bool video) {
    // Set before the phone is asked, since the outgoing leg may be announced during the wait and
    // onOutgoing hangs up any leg it finds without this flag.
    dialingDirect_ = true;
    const LifetimeToken alive = guard();
    // A local copy keeps the phone alive until its call task returns, even after disposal.
    const std::shared_ptr<SipPhone> phone = phone_;
    QCoro::Task<bool> calling = phone->call(dialUri, video);
    const bool placed = co_await calling;
    // A placed call needs nothing here: its id comes through onOutgoing and its failure through
    // onEnded.
    if (!alive || placed || !isDialPending(seq)) {
        co_return;
    }
    failDial(dialFailureKey());
}

bool SipPhoneNotifier::isDialPending(int seq) const {
    const std::optional<SipCallView>& call = state().call;
    // True while the dial is the latest and no leg has joined it. Dial 3 is no longer pending once
    // dialSeq_ is 4, the call has an id or the call is gone.
    return seq == dialSeq_ && call && !call->id && call->status == SipCallStatus::calling;
}

void SipPhoneNotifier::failDial(const QString& error) {
    // Timer, held rings and the direct flag all belong to the dial, so they go with it; left
    // behind, they could affect the next one.
    cancelTimer(dialTimer_);
    declineHeldRings();
    dialingDirect_ = false;
    setState(SipPhoneState{state().registration, std::nullopt, error, std::nullopt});
}

void SipPhoneNotifier::hangUpServerCall(const QString& serverCallId) {
    // Runs unawaited, so hanging up on screen does not wait for the server.
    postSipServerHangUp(ref().read(voiceCallRepositoryProvider), serverCallId);
}

bool SipPhoneNotifier::isOwnLeg(const std::optional<QString>& serverCallId) const {
    const std::optional<SipCallView>& call = state().call;
    // Only a dial through the server that has no leg yet can receive one. After the first match
    // the call has an id, so a second ring is refused.
    if (dialingDirect_ || !call || call->id || call->status != SipCallStatus::calling) {
        return false;
    }
    // Bounds how long after the dial's start a ring may be answered without asking the user.
    if (!dialStartedAtMs_ || time_->elapsedMs() - *dialStartedAtMs_ > ownLegWindowMs) {
        return false;
    }
    // Both ids must be known and equal. A ring without a server call id is therefore not taken as
    // the own leg.
    return pendingServerCallId_ && serverCallId && *pendingServerCallId_ == *serverCallId;
}

void SipPhoneNotifier::answerOwnLeg(const QString& id, bool ringHasVideo) {
    cancelTimer(dialTimer_);
    // Lets onConnected and onEnded tell this dial's leg from a call that rang in.
    ownLegId_ = id;
    const SipCallView& call = *state().call;
    // Video is answered only if the ring offers it. A video dial whose ring is audio leaves
    // videoCallId_ empty, and onConnected then adds the video.
    const bool video = call.isVideo && ringHasVideo;
    videoCallId_ = video ? std::optional<QString>(id) : std::nullopt;
    // The id is stored before the phone answers, because later events are matched by it and a
    // connected event without a match is dropped.
    setCall(call.copyWith({.id = id, .status = SipCallStatus::connecting}));
    phone_->answer(id, video);
}

void SipPhoneNotifier::releaseHeldRings() {
    // The list is taken over first, so events raised by hangUp or answer cannot alter it during
    // the loop.
    const QList<std::pair<QString, HeldRing>> held = std::exchange(heldRings_, {});
    for (const auto& [id, ring] : held) {
        // Evaluated per ring: once one is answered, the call has an id and the remaining rings are
        // declined, even with the same server call id.
        const bool own = state().call && isOwnLeg(ring.serverCallId);
        devLogAs<SipPhoneNotifier>(
            QStringLiteral("Held ring ") + id + QStringLiteral(" (wazo ") +
            sipOrNullText(ring.serverCallId) + QStringLiteral(") vs originate ") +
            sipOrNullText(pendingServerCallId_) + QStringLiteral(": ") +
            (own ? QStringLiteral("own leg, answer") : QStringLiteral("not ours, decline")));
        if (own) {
            answerOwnLeg(id, ring.hasVideo);
        } else {
            phone_->hangUp(id);
        }
    }
}

void SipPhoneNotifier::declineHeldRings() {
    if (heldRings_.isEmpty()) {
        return;
    }
    devLogAs<SipPhoneNotifier>(QStringLiteral("Declining ") + QString::number(heldRings_.size()) +
                               QStringLiteral(" held ring(s): dial ended"));
    // The phone ignores ids it no longer knows.
    for (const auto& [id, ring] : std::exchange(heldRings_, {})) {
        phone_->hangUp(id);
    }
}

void SipPhoneNotifier::onCallEvent(const SipCallEvent& event) {
    // Each handler compares the event's id with the current call, so late events of an earlier
    // call change nothing.
    std::visit(SipEventVisitor{
                   [this](const SipIncomingCall& ring) { onIncoming(ring); },
                   [this](const SipOutgoingCall& leg) { onOutgoing(leg); },
                   [this](const SipCallConnected& connected) { onConnected(connected); },
                   [this](const SipCallStream& stream) { onStream(stream); },
                   [this](const SipCallHoldChanged& hold) {
                       if (state().call && state().call->id == hold.id) {
                           setCall(state().call->copyWith({.isHeld = hold.held}));
                           // Published after setCall, which would otherwise wipe the error.
                           if (hold.refused) {
                               publishError(QStringLiteral("call_hold_failed"));
                           }
                       }
                   },
                   [this](const SipCallMuteChanged& mute) {
                       if (state().call && state().call->id == mute.id) {
                           setCall(state().call->copyWith({.isMuted = mute.muted}));
                       }
                   },
                   [this](const SipCallEnded& ended) { onEnded(ended); },
               },
               event);
}

void SipPhoneNotifier::onIncoming(const SipIncomingCall& ring) {
    const std::optional<SipCallView>& current = state().call;
    // With no call the ring is shown. With one it is held, answered as the own leg or declined, in
    // that order of checks.
    if (!current) {
        endedLocally_ = false;
        SipCallView call;
        call.id = ring.id;
        call.peerName = ring.peerName;
        call.status = SipCallStatus::incoming;
        // Empty when the matching signal has not arrived yet; onSignal fills it in later.
        call.peerUserId = callerIdFor(ring.peerName, ring.serverCallId);
        call.isVideo = ring.offersVideo;
        call.cameraOn = true;
        call.isOutgoing = false;
        call.serverCallId = ring.serverCallId;
        setCall(call);
        cancelTimer(ringTimer_);
        // Copied for the timer, because the event behind `ring` may be gone when it fires.
        const QString id = ring.id;
        ringTimer_ = time_->singleShot(ringTimeoutMs, lifetime_, [this, id] {
            ringTimer_ = 0;
            onRingExpired(id);
        });
        return;
    }
    devLogAs<SipPhoneNotifier>(
        QStringLiteral("Ring ") + ring.id + QStringLiteral(" while busy, wazo call id: ") +
        sipOrNullText(ring.serverCallId) + QStringLiteral(", originate call id: ") +
        sipOrNullText(pendingServerCallId_));
    // Holding applies to a dial through the server that has neither a leg nor a call id. Declining
    // here could reject the own leg, which may ring before the originate reply.
    if (!dialingDirect_ && !current->id && current->status == SipCallStatus::calling &&
        !pendingServerCallId_) {
        // The originate reply is still awaited: sorted once its call id is known.
        heldRings_.append({ring.id, HeldRing{ring.offersVideo, ring.serverCallId}});
        return;
    }
    if (isOwnLeg(ring.serverCallId)) {
        answerOwnLeg(ring.id, ring.offersVideo);
        return;
    }
    // Any other ring during a call is declined, so the current call is not disturbed.
    phone_->hangUp(ring.id);
}

void SipPhoneNotifier::onOutgoing(const SipOutgoingCall& leg) {
    const std::optional<SipCallView>& call = state().call;
    // Accepts one leg per direct dial: once the call has an id, a further leg is hung up.
    if (dialingDirect_ && call && !call->id && call->status == SipCallStatus::calling) {
        ownLegId_ = leg.id;
        // Notes that this leg starts with video, so needsVideoUpgrade does not ask for it again.
        videoCallId_ = call->isVideo ? std::optional<QString>(leg.id) : std::nullopt;
        setCall(call->copyWith({.id = leg.id}));
        return;
    }
    // Not asked for.
    phone_->hangUp(leg.id);
}

void SipPhoneNotifier::onConnected(const SipCallConnected& connected) {
    if (!state().call || state().call->id != connected.id) {
        return;
    }
    // Copied because setCall replaces the state the reference would point into; the check below
    // needs the earlier values.
    const SipCallView before = *state().call;
    setCall(before.copyWith({.connectedAt = time_->now(), .status = SipCallStatus::connected}));
    // Covers a video dial whose own leg was answered as audio. Calls that rang in are left alone.
    if (before.isVideo && ownLegId_ == connected.id && needsVideoUpgrade(before)) {
        startVideo();
    }
}

void SipPhoneNotifier::onStream(const SipCallStream& event) {
    if (!state().call || state().call->id != event.id) {
        return;
    }
    const SipCallView before = *state().call;
    if (event.isLocal) {
        setCall(before.copyWith({.localStream = event.stream}));
        return;
    }
    // A missing stream counts as no video.
    const bool remoteVideo =
        event.stream && !event.stream->tracksOf(QStringLiteral("video")).isEmpty();
    SipCallView::Changes changes{.remoteStream = event.stream};
    if (remoteVideo && !before.isVideo) {
        // The other side turned its camera on.
        changes.isVideo = true;
        changes.cameraOn = false;
    }
    setCall(before.copyWith(changes));
    // Uses the values from before this event, so an audio call that has just become video does not
    // switch on the user's own camera.
    if (remoteVideo && before.isVideo && before.cameraOn && needsVideoUpgrade(before) &&
        before.status == SipCallStatus::connected) {
        startVideo();
    }
}

void SipPhoneNotifier::onEnded(const SipCallEnded& ended) {
    // Done before the id check, as a held ring is not the current call. Otherwise a ring its
    // caller gave up would still be sorted later.
    heldRings_.removeIf([&](const auto& held) { return held.first == ended.id; });
    if (!state().call || state().call->id != ended.id) {
        return;
    }
    cancelTimer(ringTimer_);
    const SipCallView call = *state().call;
    // A reason is shown only for an own dial that ended before connecting and not by the user. A
    // reason received while calling becomes the error, but after hangUp the same reason is
    // dropped.
    const bool failedOwnDial =
        ownLegId_ == ended.id &&
        (call.status == SipCallStatus::connecting || call.status == SipCallStatus::calling) &&
        ended.reason && !endedLocally_;
    if (ownLegId_ == ended.id) {
        ownLegId_.reset();
        // Reset with the leg, or the next ring during a server dial could not be matched as its
        // own leg.
        dialingDirect_ = false;
    }
    if (videoCallId_ == ended.id) {
        videoCallId_.reset();
    }
    if (call.isSpeakerOn) {
        // Read from the copied call, since the state below no longer knows whether the speaker was
        // on.
        switchSipSpeakerOff(phone_);
    }
    setState(SipPhoneState{state().registration, std::nullopt,
                           failedOwnDial ? ended.reason : std::nullopt, std::nullopt});
}

void SipPhoneNotifier::onRingExpired(const QString& id) {
    const std::optional<SipCallView>& call = state().call;
    // The ring may have been answered, ended or replaced by another before the timer fired.
    if (!call || call->id != id || call->status != SipCallStatus::incoming) {
        return;
    }
    endedLocally_ = true;
    phone_->hangUp(id);
    // Cleared at once. The phone's end event then finds no call with this id and changes nothing.
    setState(SipPhoneState{state().registration});
}

QCoro::Task<void> SipPhoneNotifier::answer() {
    const std::optional<SipCallView>& ringing = state().call;
    if (!ringing || ringing->status != SipCallStatus::incoming || !ringing->id) {
        co_return;
    }
    // Id and video flag are copied, as the reference into the state is not valid across the wait.
    const QString id = *ringing->id;
    const bool video = ringing->isVideo;
    const LifetimeToken alive = guard();
    QList<CallDevice> devices{CallDevice::microphone};
    if (video) {
        devices << CallDevice::camera;
    }
    QCoro::Task<std::optional<AccessCheck>> checking = checkAccess(devices);
    const std::optional<AccessCheck> access = co_await checking;
    if (!alive || !access) {
        co_return;
    }
    const std::optional<SipCallView>& call = state().call;
    // The ring can end or expire while the prompt is open, and another may have taken its place,
    // so status and id are both compared.
    if (!call || call->status != SipCallStatus::incoming || call->id != id) {
        co_return;
    }
    // Cancelled only now, so an unanswered permission prompt does not keep the ring alive beyond
    // its timeout.
    cancelTimer(ringTimer_);
    // Without a microphone the call is declined and the refusal published for the screens.
    if (access->refusal && access->refusal->device == CallDevice::microphone) {
        endedLocally_ = true;
        phone_->hangUp(id);
        setState(SipPhoneState{state().registration, std::nullopt, std::nullopt, access->refusal});
        co_return;
    }
    // A refused camera answers without video.
    const bool withVideo = video && !access->refusal;
    videoCallId_ = withVideo ? std::optional<QString>(id) : std::nullopt;
    // Set directly rather than through setCall, which would drop the camera refusal that the
    // screens still have to show.
    setState(
        SipPhoneState{state().registration,
                      call->copyWith({.cameraOn = withVideo, .status = SipCallStatus::connecting}),
                      std::nullopt, access->refusal});
    phone_->answer(id, withVideo);
}

void SipPhoneNotifier::hangUp() {
    const std::optional<SipCallView>& call = state().call;
    if (!call) {
        return;
    }
    // Tells onEnded that the user ended the call, so its reason is not shown as a failed dial.
    endedLocally_ = true;
    cancelTimer(ringTimer_);
    if (call->id) {
        // The state follows the end event.
        phone_->hangUp(*call->id);
        return;
    }
    // Makes an originate reply still on its way stale, so onOriginated ends its server call
    // instead of continuing the dial.
    ++dialSeq_;
    dialingDirect_ = false;
    cancelTimer(dialTimer_);
    declineHeldRings();
    // The reply has already come, so nothing else would end the server call. Without an id that is
    // left to onOriginated.
    if (pendingServerCallId_) {
        hangUpServerCall(*pendingServerCallId_);
    }
    setState(SipPhoneState{state().registration});
}

QString SipPhoneNotifier::callerIdFor(const QString& name,
                                      const std::optional<QString>& serverCallId) const {
    const std::optional<IncomingCallSignal>& signal =
        ref().read(incomingCallSignalProvider).state();
    if (!signal) {
        return {};
    }
    // An equal call id settles the match, whatever the signal's age or name.
    if (serverCallId && *serverCallId == signal->callId) {
        return signal->callerUserId;
    }
    const qint64 ageMs = signal->receivedAt.msecsTo(time_->now());
    // Names are compared without outer spaces or case, so " Ann" matches "ann".
    const QString a = name.trimmed().toLower();
    const QString b = signal->callerName.trimmed().toLower();
    // A ring without a display name takes any recent signal; the window bounds the guess.
    const bool sameName = a.isEmpty() || b.isEmpty() || a == b;
    // Both are needed: the same name in a signal older than the window gives no id, since it may
    // belong to an earlier call.
    if (ageMs <= callerSignalWindowMs && sameName) {
        return signal->callerUserId;
    }
    return {};
}

void SipPhoneNotifier::onSignal(const std::optional<IncomingCallSignal>&) {
    const std::optional<SipCallView>& call = state().call;
    // Handles a signal that arrives after its ring. A caller id already found is not replaced, and
    // an answered or outgoing call is left alone.
    if (!call || call->status != SipCallStatus::incoming || !call->peerUserId.isEmpty()) {
        return;
    }
    const QString callerId = callerIdFor(call->peerName, call->serverCallId);
    if (!callerId.isEmpty()) {
        setCall(call->copyWith({.peerUserId = callerId}));
    }
}

bool SipPhoneNotifier::needsVideoUpgrade(const SipCallView& call) const {
    // True when there is no local video and the call was not started with it. For id "7" an empty
    // videoCallId_ gives true, and "7" gives false because its video is already on the way.
    return !call.hasLocalVideo() && call.id != videoCallId_;
}

const NotifierProvider<SipPhoneNotifier> sipPhoneProvider({.name = "sipPhone"});
