// The transfer flow of PhonePanelNotifier: every answer re-reads the current transfer, so a
// transfer closed or replaced meanwhile is never brought back.
#include "core/logging/dev_log.h"
#include "features/call/domain/repositories/voice_call_repository.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/voice_call_providers.h"
#include "framework/state/ref.h"

#include <memory>

namespace {

// A complete or cancel reply with this error means there is nothing left to act on, so both close
// the transfer without showing it.
const QString kCallTransferGoneKey = QStringLiteral("call_transfer_not_found");

template <class T> bool isCallTransferGone(const Result<T>& result) {
    return result.error() == kCallTransferGoneKey;
}

} // namespace

// Without an error argument any pending error is cleared, because copyWith takes the error as
// given each time. The call and the typed number stay.
void PhonePanelNotifier::setTransfer(const CallTransfer& transfer, std::optional<QString> error) {
    setState(state().copyWith({.transfer = transfer, .error = std::move(error)}));
}

void PhonePanelNotifier::startTransfer() {
    // A transfer needs a connected call that the server knows, and a second start must not wipe
    // the one already in progress.
    const std::optional<ActiveCall>& call = state().call;
    if (!call || call->phase != ActiveCallPhase::connected || !call->hasServerCall ||
        state().transfer) {
        return;
    }
    setTransfer(CallTransfer::initial);
}

QCoro::Task<void> PhonePanelNotifier::chooseTransfer(CallTransferMode mode, TransferTarget target) {
    const std::optional<CallTransfer>& transfer = state().transfer;
    if (!transfer || transfer->stage != TransferStage::pickTarget) {
        co_return;
    }
    // This copy is made before the state changes, since `transfer` refers into the state that
    // setTransfer replaces.
    const CallTransfer chosen = transfer->copyWith({.mode = mode, .target = target});
    if (mode == CallTransferMode::blind) {
        // Nothing is sent before the user confirms.
        setTransfer(chosen.copyWith({.stage = TransferStage::confirmBlind}));
        co_return;
    }
    // The other mode has no confirm step. The stage stays at pickTarget until the reply, so after
    // a failure the user can choose again.
    setTransfer(chosen);
    QCoro::Task<void> requesting = requestTransfer();
    co_await requesting;
}

QCoro::Task<void> PhonePanelNotifier::confirmBlindTransfer() {
    if (!state().transfer || state().transfer->stage != TransferStage::confirmBlind) {
        co_return;
    }
    // Mode and target were stored by chooseTransfer; requestTransfer reads them back from the
    // state.
    QCoro::Task<void> requesting = requestTransfer();
    co_await requesting;
}

QCoro::Task<void> PhonePanelNotifier::requestTransfer() {
    const std::optional<CallTransfer> transfer = state().transfer;
    const std::optional<SipCallView> call = sipCall();
    // isBusy stops a second tap from sending the request twice, and without a server call id there
    // is nothing to transfer.
    if (!transfer || !transfer->target || transfer->isBusy || !call || !call->serverCallId) {
        co_return;
    }
    // Taken before the wait, since the phone's call may be another one or gone when the reply
    // comes.
    const std::optional<QString> sipCallId = call->id;
    setTransfer(transfer->copyWith({.isBusy = true}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<VoiceCallRepository> repository = ref().read(voiceCallRepositoryProvider);
    QCoro::Task<Result<QString>> requesting =
        repository->transfer(*call->serverCallId, transfer->mode, transfer->target->userId);
    const Result<QString> result = co_await requesting;
    // After disposal the state must not be touched, so `alive` is tested first. A transfer closed
    // during the wait drops the reply.
    if (!alive || !state().transfer) {
        co_return;
    }
    // Read again rather than reusing `transfer`, so a note typed during the wait is kept.
    const CallTransfer current = *state().transfer;
    if (const std::optional<QString> error = result.error()) {
        // The stage is left as it was, so a failed blind transfer stays on its confirm step and
        // can be sent again.
        setTransfer(current.copyWith({.isBusy = false}), *error);
        co_return;
    }
    const QString transferId = *result.data();
    if (current.mode == CallTransferMode::blind) {
        finishBlind(current, sipCallId);
        devLogAs<PhonePanelNotifier>(QStringLiteral("blind transfer ") + transferId +
                                     QStringLiteral(" started"));
        co_return;
    }
    // completeTransfer and cancelTransfer need this id; until it is stored, a cancel is purely
    // local.
    setTransfer(current.copyWith(
        {.stage = TransferStage::consulting, .transferId = transferId, .isBusy = false}));
}

void PhonePanelNotifier::finishBlind(const CallTransfer& transfer,
                                     const std::optional<QString>& sipCallId) {
    // A copy, because the new state below no longer holds the call but its name, number and
    // duration go into the summary.
    const std::optional<ActiveCall> call = state().call;
    if (!call || !transfer.target) {
        return;
    }
    // The PBX hands the call over; its later updates and its end no longer concern the panel.
    ignoredCallId_ = sipCallId;
    stopClock();
    // Built from scratch instead of with copyWith, which would keep the old `finished` value.
    // Call, transfer, typed number and error all go at once.
    setState(PhonePanelState{QString(), std::nullopt, std::nullopt,
                             FinishedTransfer{CallTransferMode::blind, call->peerName, call->number,
                                              *transfer.target, call->elapsed}});
}

QCoro::Task<void> PhonePanelNotifier::completeTransfer() {
    const std::optional<CallTransfer> transfer = state().transfer;
    // Only the consulting stage can be completed, so a second press after the merge does nothing.
    if (!transfer || !transfer->transferId || transfer->isBusy ||
        transfer->stage != TransferStage::consulting) {
        co_return;
    }
    setTransfer(transfer->copyWith({.isBusy = true}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<VoiceCallRepository> repository = ref().read(voiceCallRepositoryProvider);
    QCoro::Task<Result<void>> completing = repository->completeTransfer(*transfer->transferId);
    const Result<void> result = co_await completing;
    if (!alive || !state().transfer) {
        co_return;
    }
    const CallTransfer current = *state().transfer;
    // Tested before the general error branch, which would otherwise catch this key too and leave
    // the transfer open.
    if (isCallTransferGone(result)) {
        closeTransfer();
    } else if (const std::optional<QString> error = result.error()) {
        setTransfer(current.copyWith({.isBusy = false}), *error);
    } else {
        setTransfer(current.copyWith({.stage = TransferStage::merged, .isBusy = false}));
    }
}

QCoro::Task<void> PhonePanelNotifier::cancelTransfer() {
    const std::optional<CallTransfer> transfer = state().transfer;
    // While a request is under way its reply decides the next stage, so a cancel is ignored until
    // then.
    if (!transfer || transfer->isBusy) {
        co_return;
    }
    // No id means the server has accepted no transfer yet, as when picking a target or confirming
    // a blind one.
    if (!transfer->transferId) {
        closeTransfer();
        co_return;
    }
    setTransfer(transfer->copyWith({.isBusy = true}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<VoiceCallRepository> repository = ref().read(voiceCallRepositoryProvider);
    QCoro::Task<Result<void>> cancelling = repository->cancelTransfer(*transfer->transferId);
    const Result<void> result = co_await cancelling;
    if (!alive || !state().transfer) {
        co_return;
    }
    // A transfer that is already gone counts as cancelled and falls through to the close.
    if (!isCallTransferGone(result)) {
        if (const std::optional<QString> error = result.error()) {
            setTransfer(state().transfer->copyWith({.isBusy = false}), *error);
            co_return;
        }
    }
    closeTransfer();
}

void PhonePanelNotifier::closeTransfer() {
    // Keeps the dial pad's number and the call, and drops the transfer, its summary and any error.
    setState(PhonePanelState{state().number, state().call});
}

void PhonePanelNotifier::setTransferNote(const QString& note) {
    if (state().transfer) {
        // Local only, with no request. It works while a request is pending, but also clears an
        // error on show.
        setTransfer(state().transfer->copyWith({.note = note}));
    }
}
