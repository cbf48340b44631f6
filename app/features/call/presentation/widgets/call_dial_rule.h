#pragma once

#include "features/call/presentation/sip_phone_state.h"

// The line can place a call now: registered, and no call in progress.
inline bool sipCanDial(const SipPhoneState& phone) {
    return phone.registration == SipRegistrationStatus::registered && !phone.call.has_value();
}
