/*
 * Presents the phone's call as panel state and passes the panel's actions on to the phone. Mute,
 * hold, speaker and video changes are only requested here; they show once the phone reports them
 * and the call is converted afresh. Keypad, recording and dialled number are not part of the
 * phone's call, so they live in fields that each conversion merges in and the end of the call
 * resets. A clock updates the elapsed time while connected, and outgoing calls go through one
 * guarded path that admits a single dial at a time.
 */
#include "features/call/presentation/phone_panel_notifier.h"

#include "features/call/domain/repositories/voice_call_repository.h"
#include "features/call/presentation/call_media_providers.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/voice_call_providers.h"
#include "framework/state/ref.h"

#include <functional>
#include <memory>

PhonePanelState PhonePanelNotifier::build(Ref& ref) {
    // Needed before the conversion below, which reads the time for a call that is already
    // connected.
    time_ = &ref.timeSource();
    lifetime_ = ref.lifetime();
    ref.onDispose([this] { stopClock(); });
    // Remembers the last call seen, so phone changes outside the call, such as the registration,
    // do not rebuild the panel.
    auto last =
        std::make_shared<std::optional<SipCallView>>(ref.read(sipPhoneProvider).state().call);
    ref.listen(sipPhoneProvider, [this, last](const SipPhoneState& phone) {
        if (*last == phone.call) {
            return;
        }
        *last = phone.call;
        onSipCall(phone.call);
    });
    const std::optional<SipCallView> call = *last;
    if (!call) {
        return PhonePanelState{};
    }
    const ActiveCall active = toActiveCall(*call);
    if (active.phase == ActiveCallPhase::connected) {
        startClock();
    }
    return PhonePanelState{QString(), active};
}

std::optional<SipCallView> PhonePanelNotifier::sipCall() const {
    return ref().read(sipPhoneProvider).state().call;
}

// Builds the whole view from the phone's call plus this notifier's fields. Whatever is not carried
// by either is lost at the next phone change.
ActiveCall PhonePanelNotifier::toActiveCall(const SipCallView& call) const {
    ActiveCall active;
    switch (call.status) {
    case SipCallStatus::incoming:
        active.phase = ActiveCallPhase::ringing;
        break;
    case SipCallStatus::calling:
        active.phase = ActiveCallPhase::calling;
        break;
    case SipCallStatus::connecting:
        // An outgoing call is connecting while the callee's phone rings.
        active.phase = call.isOutgoing ? ActiveCallPhase::ringing : ActiveCallPhase::connecting;
        break;
    case SipCallStatus::connected:
        active.phase = ActiveCallPhase::connected;
        break;
    }
    active.direction = call.isOutgoing ? CallDirection::outgoing : CallDirection::incoming;
    active.peerName = call.peerName;
    active.peerUserId = call.peerUserId;
    // Only an outgoing call has a number here; for an incoming one it stays empty even if an older
    // dial left a value.
    active.number = call.isOutgoing ? dialledNumber_ : QString();
    if (call.connectedAt) {
        // Measured from the connection time instead of counting ticks, so a late tick causes no
        // drift: connected at 10:00:00 and read at 10:01:05 gives 65,000 ms.
        active.elapsed = std::chrono::milliseconds(call.connectedAt->msecsTo(time_->now()));
    }
    if (call.isMuted) {
        active.toggles << CallToggle::mute;
    }
    if (call.isHeld) {
        active.toggles << CallToggle::hold;
    }
    if (call.isSpeakerOn) {
        active.toggles << CallToggle::speaker;
    }
    if (keypadOpen_) {
        active.toggles << CallToggle::keypad;
    }
    // A paused recording still counts as on, so the next press of the toggle stops it.
    if (recording_ != CallRecording::off) {
        active.toggles << CallToggle::record;
    }
    active.hasServerCall = call.serverCallId.has_value();
    active.canSwitchSpeaker = ref().read(canSwitchSpeakerProvider);
    active.isVideo = call.isVideo;
    active.hasLocalVideo = call.hasLocalVideo();
    active.cameraOn = active.hasLocalVideo && call.cameraOn;
    active.isSharingScreen = call.screenStream != nullptr;
    active.canShareScreen = ref().read(canShareScreenProvider) && call.isReadyToShareScreen();
    active.recording = recording_;
    active.isRecordBusy = isRecordBusy_;
    return active;
}

void PhonePanelNotifier::onSipCall(const std::optional<SipCallView>& call) {
    // The id must be present first: two empty optionals compare equal, and a call without an id
    // would be ignored whenever no id is set.
    if (call && call->id && call->id == ignoredCallId_) {
        return;
    }
    if (!call) {
        onCallGone();
        return;
    }
    // The dial being placed took; the call now keeps further ones out.
    placing_ = false;
    const ActiveCall active = toActiveCall(*call);
    // Later changes of a connected call, such as mute, find the clock running and must not restart
    // its interval.
    if (active.phase == ActiveCallPhase::connected && clock_ == 0) {
        startClock();
    }
    // A live call drops the result of an earlier transfer but keeps the typed number, a transfer
    // under way and the error.
    setState(
        PhonePanelState{state().number, active, state().transfer, std::nullopt, state().error});
}

// Resets everything that belonged to the call before the state changes, so the next call starts
// with the keypad closed and the recording off.
void PhonePanelNotifier::onCallGone() {
    stopClock();
    dialledNumber_.clear();
    ignoredCallId_.reset();
    keypadOpen_ = false;
    recording_ = CallRecording::off;
    isRecordBusy_ = false;
    const PhonePanelState& current = state();
    // A merged transfer ends with this side's call going away, so that ending is recorded as
    // finished, with the peer, target and last elapsed time taken from the state about to be
    // replaced.
    if (current.call && current.transfer && current.transfer->stage == TransferStage::merged &&
        current.transfer->target) {
        setState(
            PhonePanelState{QString(), std::nullopt, std::nullopt,
                            FinishedTransfer{CallTransferMode::attended, current.call->peerName,
                                             current.call->number, *current.transfer->target,
                                             current.call->elapsed}});
        return;
    }
    // Without a call in the panel there is nothing to remove, and a number being typed survives.
    if (!current.call) {
        return;
    }
    setState(PhonePanelState{QString(), std::nullopt, std::nullopt, current.finished});
}

void PhonePanelNotifier::startClock() {
    // Cancels a running clock first, so there is never more than one and its handle is not lost.
    stopClock();
    clock_ = time_->periodic(clockIntervalMs, lifetime_, [this] { onTick(); });
}

void PhonePanelNotifier::stopClock() {
    if (clock_ != 0) {
        time_->cancel(clock_);
        clock_ = 0;
    }
}

void PhonePanelNotifier::onTick() {
    const std::optional<SipCallView> call = sipCall();
    // A tick may find the call gone from the panel or the phone, or not yet connected; it then
    // leaves the state alone.
    if (!state().call || !call || !call->connectedAt) {
        return;
    }
    const std::chrono::milliseconds elapsed(call->connectedAt->msecsTo(time_->now()));
    setState(state().copyWith({.call = state().call->withElapsed(elapsed)}));
}

// Converts the phone's call again after a field such as `recording_` changed, since the phone
// itself reports nothing in that case.
void PhonePanelNotifier::refreshCall(std::optional<QString> error) {
    const std::optional<SipCallView> call = sipCall();
    if (!call || !state().call) {
        return;
    }
    setState(state().copyWith({.call = toActiveCall(*call), .error = std::move(error)}));
}

void PhonePanelNotifier::answer() {
    const std::optional<ActiveCall>& call = state().call;
    if (call && call->direction == CallDirection::incoming &&
        call->phase == ActiveCallPhase::ringing) {
        ref().read(sipPhoneProvider).answer();
    }
}

void PhonePanelNotifier::endCall() {
    // Declines a ring, cancels a dial or ends the call; a transfer is left to the PBX.
    ref().read(sipPhoneProvider).hangUp();
}

void PhonePanelNotifier::toggle(CallToggle toggle) {
    const std::optional<ActiveCall>& call = state().call;
    // `call` refers into the state, so it must not be used after a `setState`; the keypad branch
    // below sets the state as its last step.
    if (!call || !call->canUse(toggle)) {
        return;
    }
    const bool on = !call->isOn(toggle);
    SipPhoneNotifier& phone = ref().read(sipPhoneProvider);
    switch (toggle) {
    case CallToggle::record:
        // A paused recording is stopped, not resumed.
        record(on ? CallRecordAction::start : CallRecordAction::stop);
        return;
    case CallToggle::mute:
        phone.setMuted(on);
        return;
    case CallToggle::hold:
        phone.setHeld(on);
        return;
    case CallToggle::speaker:
        phone.setSpeakerOn(on);
        return;
    case CallToggle::keypad:
        break;
    }
    // Kept in a field as well as in the state, so the next conversion of the phone's call does not
    // close the keypad.
    keypadOpen_ = on;
    QList<CallToggle> toggles = call->toggles;
    if (on) {
        toggles << CallToggle::keypad;
    } else {
        toggles.removeAll(CallToggle::keypad);
    }
    setState(state().copyWith({.call = call->withToggles(toggles)}));
}

// Decides from the recording as last confirmed. While paused, resume and stop can pass, but start
// and pause are refused.
bool PhonePanelNotifier::isRecordStepAllowed(const ActiveCall& call,
                                             CallRecordAction action) const {
    switch (action) {
    case CallRecordAction::start:
        return call.canRecord() && recording_ == CallRecording::off;
    case CallRecordAction::pause:
        return call.canControlRecording() && recording_ == CallRecording::recording;
    case CallRecordAction::resume:
        return call.canControlRecording() && recording_ == CallRecording::paused;
    case CallRecordAction::stop:
        break;
    }
    return call.canControlRecording() && recording_ != CallRecording::off;
}

QCoro::Task<void> PhonePanelNotifier::record(CallRecordAction action) {
    // Copied, not referenced, because `refreshCall()` replaces the state while this coroutine
    // still runs.
    const std::optional<ActiveCall> call = state().call;
    const std::optional<SipCallView> sip = sipCall();
    if (!call || !sip || !sip->serverCallId || !isRecordStepAllowed(*call, action)) {
        co_return;
    }
    const QString serverCallId = *sip->serverCallId;
    // Set and shown before the request goes out, so the panel reports the step as busy while the
    // answer is awaited.
    isRecordBusy_ = true;
    refreshCall();
    const LifetimeToken alive = guard();
    const std::shared_ptr<VoiceCallRepository> repository = ref().read(voiceCallRepositoryProvider);
    QCoro::Task<Result<void>> recording = repository->recordCall(action, serverCallId);
    const Result<void> result = co_await recording;
    // The notifier may be gone after the wait, so the token is checked before any member is
    // touched.
    if (!alive) {
        co_return;
    }
    const std::optional<SipCallView> now = sipCall();
    if (!now || now->serverCallId != serverCallId) {
        // Another call's answer; the busy flag goes with the call.
        co_return;
    }
    isRecordBusy_ = false;
    // On failure `recording_` keeps its earlier value, so the panel returns to the last confirmed
    // step and shows the error.
    if (const std::optional<QString> error = result.error()) {
        refreshCall(*error);
        co_return;
    }
    switch (action) {
    case CallRecordAction::start:
    case CallRecordAction::resume:
        recording_ = CallRecording::recording;
        break;
    case CallRecordAction::pause:
        recording_ = CallRecording::paused;
        break;
    case CallRecordAction::stop:
        recording_ = CallRecording::off;
        break;
    }
    refreshCall();
}

void PhonePanelNotifier::toggleVideo() {
    const std::optional<ActiveCall>& call = state().call;
    if (!call || call->phase != ActiveCallPhase::connected) {
        return;
    }
    SipPhoneNotifier& phone = ref().read(sipPhoneProvider);
    // The first use in a call without local video starts it; after that the same action only
    // switches the camera.
    if (!call->hasLocalVideo) {
        phone.startVideo();
    } else {
        phone.toggleCamera();
    }
}

void PhonePanelNotifier::stopScreenShare() {
    if (state().call && state().call->isSharingScreen) {
        ref().read(sipPhoneProvider).stopScreenShare();
    }
}

void PhonePanelNotifier::appendKey(const QString& key) {
    const PhonePanelState& current = state();
    // While a transfer target is being picked, keys go to its number and never to the dial field,
    // even when the limit is reached.
    if (current.transfer && current.transfer->stage == TransferStage::pickTarget) {
        if (current.transfer->typedNumber.size() < maxNumberLength) {
            setTransfer(
                current.transfer->copyWith({.typedNumber = current.transfer->typedNumber + key}));
        }
        return;
    }
    if (!current.call && current.number.size() < maxNumberLength) {
        // Builds a fresh state, so typing also clears a finished transfer and an old error.
        setState(PhonePanelState{current.number + key});
    }
}

void PhonePanelNotifier::deleteLastKey() {
    const PhonePanelState& current = state();
    if (current.transfer && current.transfer->stage == TransferStage::pickTarget) {
        if (!current.transfer->typedNumber.isEmpty()) {
            setTransfer(current.transfer->copyWith(
                {.typedNumber = current.transfer->typedNumber.chopped(1)}));
        }
        return;
    }
    if (!current.call && !current.number.isEmpty()) {
        setState(PhonePanelState{current.number.chopped(1)});
    }
}

void PhonePanelNotifier::selectNumber(const QString& number) {
    if (!state().call) {
        setState(PhonePanelState{number});
    }
}

// The strings are taken by value, so they outlive the caller's own while the dial is awaited.
QCoro::Task<void> PhonePanelNotifier::callMember(QString name, QString number, QString userId) {
    QCoro::Task<void> placing = placeCall(
        number, [userId, name](SipPhoneNotifier& phone) { return phone.dial(userId, name); });
    co_await placing;
}

QCoro::Task<void> PhonePanelNotifier::callNumber() {
    // Spaces around the number are dropped, so a field of spaces alone dials nothing.
    const QString number = state().number.trimmed();
    if (number.isEmpty()) {
        co_return;
    }
    QCoro::Task<void> placing =
        placeCall(number, [number](SipPhoneNotifier& phone) { return phone.dialNumber(number); });
    co_await placing;
}

QCoro::Task<void>
PhonePanelNotifier::placeCall(QString number,
                              std::function<QCoro::Task<void>(SipPhoneNotifier&)> dial) {
    // `placing_` covers the gap between starting a dial and the phone showing its call, when a
    // second tap would find no call yet.
    if (state().call || placing_) {
        co_return;
    }
    // Set before the dial starts: the call it shows reads the number at once.
    dialledNumber_ = number;
    placing_ = true;
    // Tells a late return from the current dial. If dial 1 is hung up and dial 2 is placed before
    // 1 returns, 1 no longer equals 2, so it leaves the flag and number of dial 2 alone.
    const int attempt = ++placeSeq_;
    const LifetimeToken alive = guard();
    QCoro::Task<void> dialing = dial(ref().read(sipPhoneProvider));
    co_await dialing;
    if (!alive || attempt != placeSeq_) {
        // Disposed, or a newer call was placed after this one's was hung up.
        co_return;
    }
    placing_ = false;
    if (!sipCall()) {
        // The dial failed or ended at once.
        dialledNumber_.clear();
    }
}

QCoro::Task<void> PhonePanelNotifier::callBack(CallLogEntry entry) {
    // The call is placed by user id, so an entry without one cannot be called back, even if it has
    // a number.
    if (entry.peerId.isEmpty()) {
        co_return;
    }
    QCoro::Task<void> calling = callMember(entry.displayName(), entry.peerNumber, entry.peerId);
    co_await calling;
}

PhonePanelState PhonePanelNotifier::clearError() {
    // Passes no changes at all, relying on `copyWith` to carry an error over only when it is
    // given.
    setState(state().copyWith({}));
    return state();
}

const NotifierProvider<PhonePanelNotifier> phonePanelProvider({.name = "phonePanel",
                                                               .autoDispose = true});

const NotifierProvider<ValueNotifier<int>>
    phonePanelMountCountProvider({.name = "phonePanelMountCount"});
