/*
 * Turns the phone state into a pair of pushes for each ring, one when it starts and one when it
 * ends. The listener remembers the ring it announced and compares it with the ring in each new
 * state, so other changes during a ring send nothing. The same memory lets disposal withdraw a
 * ring that is still open.
 */
#include "features/call/presentation/incoming_call_push_providers.h"

#include "core/push/local_push_payload.h"
#include "core/push/local_push_relay.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "framework/state/ref.h"

#include <memory>
#include <optional>

namespace {

struct RingingCall {
    QString sipId;
    // What the pushes name it by: the PBX's call id when known, else the SIP call id.
    QString pushCallId;
};

std::optional<RingingCall> ringingCallOf(const SipPhoneState& state) {
    const std::optional<SipCallView>& call = state.call;
    if (!call || call->status != SipCallStatus::incoming || call->isOutgoing || !call->id) {
        return std::nullopt;
    }
    // An empty server id counts as unknown, so the push still carries a usable id.
    const QString serverId = call->serverCallId.value_or(QString());
    return RingingCall{*call->id, serverId.isEmpty() ? *call->id : serverId};
}

} // namespace

const Provider<IncomingCallPushSink> incomingCallPushSinkProvider(
    [](Ref&) -> IncomingCallPushSink { return &LocalPushRelay::forward; },
    {.name = "incomingCallPushSink"});

const Provider<std::monostate> incomingCallPushProvider(
    [](Ref& ref) {
        const IncomingCallPushSink sink = ref.read(incomingCallPushSinkProvider);
        auto ringing = std::make_shared<std::optional<RingingCall>>();
        ref.listen(
            sipPhoneProvider,
            [sink, ringing](const SipPhoneState& state) {
                const std::optional<RingingCall> now = ringingCallOf(state);
                // The end is handled before the start, so going straight from ring A to ring B
                // sends A's end and then B's start. Rings are matched by SIP id because the server
                // id may arrive later.
                if (*ringing && (!now || now->sipId != (*ringing)->sipId)) {
                    // Uses the id remembered from the start, so both pushes name the ring alike
                    // even if the server id became known in between.
                    sink(callEndedPushPayload((*ringing)->pushCallId));
                    ringing->reset();
                }
                if (now && !*ringing) {
                    *ringing = now;
                    sink(incomingCallPushPayload(now->pushCallId, state.call->peerName));
                }
            },
            true);
        // A ring still shown when the session goes (sign-out, company switch) is withdrawn.
        ref.onDispose([sink, ringing] {
            if (*ringing) {
                sink(callEndedPushPayload((*ringing)->pushCallId));
            }
        });
        return std::monostate{};
    },
    {.name = "incomingCallPush"});
