/*
 * Runs rings, answers, ends and dials through the call state and records the payloads that reach
 * the push sink. A ring shown here sends "incoming_call"; when it stops ringing, for whatever
 * reason the steps try, "call_ended" follows with the same id. The recorder replaces the real sink
 * through a provider override, and the push provider has to be watched for the pushes to flow.
 */
#include "call_state_harness.h"

#include "features/call/presentation/incoming_call_push_providers.h"

#include <gtest/gtest.h>

namespace {

// The call pushes sent, as "<type> <call_id> <caller_name>".
struct RecordedCallPushes {
    QStringList sent;
    IncomingCallPushSink sink() {
        // The sink keeps a pointer to this recorder, so the recorder has to outlive the container
        // that holds the sink. Both tests declare it first.
        return [this](const QJsonObject& payload) {
            QString line =
                payload.value("type").toString() + " " + payload.value("call_id").toString();
            // The name is added when the key is present, even if empty, so "incoming_call s2"
            // without a trailing space shows that the field was left out.
            if (payload.contains("caller_name")) {
                line += " " + payload.value("caller_name").toString();
            }
            sent << line;
        };
    }
};

// The id is the PBX's when the ring has one and the phone's otherwise: "srv-3" for s1, but "s2"
// for the ring without a PBX id.
TEST(IncomingCallPush, TheRingShowsAndItsEndWithdraws) {
    struct Step {
        const char* what;
        std::function<void(CallStateHarness&)> act;
        QStringList pushes;
    };
    // The steps share one harness and depend on their order. The dial that connects as s4 is left
    // running, and it is what makes the line busy for s5.
    const Step steps[] = {
        {"no call at first", [](CallStateHarness&) {}, {}},
        {"a ring, named by the PBX's call id",
         [](CallStateHarness& h) { h.ring("s1", "srv-3", false, "Aye Chan"); },
         {"incoming_call srv-3 Aye Chan"}},
        {"the caller's id from the socket signal is no new ring",
         [](CallStateHarness& h) { h.signal("srv-3", "u-300", "Aye Chan"); },
         {}},
        {"answered: withdrawn at once",
         [](CallStateHarness& h) { runTask(h.notifier().answer()); },
         {"call_ended srv-3"}},
        {"connected and hung up: nothing more",
         [](CallStateHarness& h) {
             h.phone->emitEvent(SipCallConnected{"s1"});
             h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
         },
         {}},
        {"a ring without a PBX id or a name, taken back by the caller",
         [](CallStateHarness& h) {
             h.ring("s2", std::nullopt, false, QString());
             h.phone->emitEvent(SipCallEnded{"s2", std::nullopt});
         },
         {"incoming_call s2", "call_ended s2"}},
        {"a ring nobody answers for 60 s",
         [](CallStateHarness& h) {
             h.ring("s3", "srv-4");
             h.api.time.advance(60'000);
         },
         {"incoming_call srv-4 Caller", "call_ended srv-4"}},
        {"a dial and its own leg never ring here",
         [](CallStateHarness& h) {
             h.originateReplies({{"call_id", "srv-1"}});
             h.dial();
             h.ring("s4", "srv-1");
             h.phone->emitEvent(SipCallConnected{"s4"});
         },
         {}},
        {"a ring while busy is declined, not shown",
         [](CallStateHarness& h) { h.ring("s5", "srv-5"); },
         {}},
    };
    RecordedCallPushes pushes;
    CallStateHarness h({incomingCallPushSinkProvider.overrideWithValue(pushes.sink())});
    h.registered();
    auto keep = h.container.listen(incomingCallPushProvider, [] {});
    for (const Step& step : steps) {
        step.act(h);
        EXPECT_EQ(pushes.sent, step.pushes) << step.what;
        // Emptied after each step, so an expected list names that step's pushes alone and a
        // repeated push would show up.
        pushes.sent.clear();
    }
}

TEST(IncomingCallPush, ARingStillShownWhenTheSessionGoesIsWithdrawn) {
    RecordedCallPushes pushes;
    {
        // The inner scope destroys the harness while the call still rings. No end event comes from
        // the phone, so the withdrawal has to be sent during teardown, and the recorder outside
        // the scope is still there to receive it.
        CallStateHarness h({incomingCallPushSinkProvider.overrideWithValue(pushes.sink())});
        h.registered();
        auto keep = h.container.listen(incomingCallPushProvider, [] {});
        h.ring("s1", "srv-3");
        EXPECT_EQ(pushes.sent, QStringList{"incoming_call srv-3 Caller"});
        pushes.sent.clear();
    }
    EXPECT_EQ(pushes.sent, QStringList{"call_ended srv-3"});
}

} // namespace
