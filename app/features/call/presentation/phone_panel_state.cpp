/*
 * Decides which toggles a call allows and makes changed copies of the call and panel state,
 * leaving the originals untouched.
 */
#include "features/call/presentation/phone_panel_state.h"

#include "utils/common/apply_change.h"

bool ActiveCall::canUse(CallToggle toggle) const {
    switch (toggle) {
    case CallToggle::record:
        return canRecord();
    case CallToggle::mute:
    case CallToggle::hold:
        // Mute and hold need a connected call; ringing, calling and connecting refuse them.
        return phase == ActiveCallPhase::connected;
    case CallToggle::speaker:
        return canSwitchSpeaker;
    case CallToggle::keypad:
        break;
    }
    // Reached by the keypad, which has no condition.
    return true;
}

ActiveCall ActiveCall::withElapsed(std::chrono::milliseconds value) const {
    ActiveCall next = *this;
    next.elapsed = value;
    return next;
}

ActiveCall ActiveCall::withToggles(QList<CallToggle> value) const {
    ActiveCall next = *this;
    next.toggles = std::move(value);
    return next;
}

QString PhonePanelState::padNumber() const {
    if (transfer && transfer->stage == TransferStage::pickTarget) {
        return transfer->typedNumber;
    }
    return number;
}

PhonePanelState PhonePanelState::copyWith(const Changes& changes) const {
    PhonePanelState next = *this;
    // An outer optional left empty keeps the call, while one holding an empty inner optional
    // clears it.
    applyChange(next.call, changes.call);
    applyChange(next.transfer, changes.transfer);
    next.error = changes.error;
    return next;
}
