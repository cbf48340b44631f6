/*
 * Checks the call tones at two levels. The first test drives the call state through one ring and
 * one dial and compares the tones asked for after each status change. The others run the real tone
 * player on a scripted audio gateway, which records its operations and can hold back a stop, to
 * check looping, overlapping requests and failure.
 */
#include "call_state_harness.h"
#include "scripted_audio_gateway.h"

#include "dev_log_capture.h"
#include "features/call/data/audio_call_tone_player.h"
#include "features/call/presentation/call_tone_providers.h"

#include <gtest/gtest.h>

namespace {

TEST(CallTones, FollowTheCallStatus) {
    struct Step {
        const char* what;
        std::function<void(CallStateHarness&)> act;
        QStringList tones;
    };
    // The steps build on each other, so their order matters. Each lists only the tones added by
    // that step, and the first "stop" comes from listening while there is no call.
    const Step steps[] = {
        {"no call at first", [](CallStateHarness&) {}, {"stop"}},
        {"a ring", [](CallStateHarness& h) { h.ring("s1", "srv-3"); }, {"ringtone"}},
        {"the ring is taken back by the caller",
         [](CallStateHarness& h) {
             h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
         },
         {"stop"}},
        {"a dial",
         [](CallStateHarness& h) {
             h.originateReplies({{"call_id", "srv-1"}});
             h.dial();
         },
         {"ringback"}},
        {"time passing while calling is no new status",
         [](CallStateHarness& h) { h.api.time.advance(1'000); },
         {}},
        {"the own leg is answered", [](CallStateHarness& h) { h.ring("s2", "srv-1"); }, {"stop"}},
        {"connected",
         [](CallStateHarness& h) { h.phone->emitEvent(SipCallConnected{"s2"}); },
         {"stop"}},
    };
    CallStateHarness h;
    RecordingTonePlayer* player = h.tones.get();
    h.registered();
    // Builds the tone provider and keeps it alive. Without a listener nothing would turn status
    // changes into tones.
    auto keep = h.container.listen(callToneProvider, [] {});
    for (const Step& step : steps) {
        step.act(h);
        EXPECT_EQ(player->ops, step.tones) << step.what;
        player->ops.clear();
    }
}

TEST(CallTonePlayerLoop, PlaysTheAssetInALoopUntilStopped) {
    auto gateway = std::make_shared<ScriptedAudioGateway>();
    AudioCallTonePlayer player(gateway);
    runTask(player.playRingback());
    EXPECT_EQ(gateway->ops, (QStringList{"stop", "file call_ringback.wav", "resume"}));
    EXPECT_EQ(player.audioContext(), CallToneAudioContext::callSignalling);
    // The end of the file leads to another resume without loading it again, so the list grows from
    // three entries to four.
    gateway->finish();
    EXPECT_EQ(gateway->ops.last(), "resume");
    EXPECT_EQ(gateway->ops.size(), 4);

    runTask(player.stop());
    // The file ending after a stop must not restart the loop: only the "stop" follows the first
    // four entries.
    gateway->finish();
    EXPECT_EQ(gateway->ops.mid(4), QStringList{"stop"});
    runTask(player.dispose());
    EXPECT_EQ(gateway->ops.last(), "dispose");
}

TEST(CallTonePlayerLoop, TheLastRequestWinsOverAPlayStillPreparing) {
    auto gateway = std::make_shared<ScriptedAudioGateway>();
    AudioCallTonePlayer player(gateway);

    // Each play begins with a stop. Holding it leaves the ringtone suspended before its file is
    // loaded, and the later stop() must then keep it from going on.
    gateway->holdNextStop = true;
    QCoro::Task<void> ringing = player.playRingtone();
    runTask(player.stop());
    gateway->release();
    runTask(std::move(ringing));
    EXPECT_EQ(gateway->ops, (QStringList{"stop", "stop"}));

    gateway->ops.clear();
    gateway->holdNextStop = true;
    QCoro::Task<void> first = player.playRingtone();
    runTask(player.playRingback());
    gateway->release();
    runTask(std::move(first));
    // The two stops belong to the two plays. Only the ringback loads a file, as the released
    // ringtone finds a newer request and gives up.
    EXPECT_EQ(gateway->ops, (QStringList{"stop", "stop", "file call_ringback.wav", "resume"}));
    EXPECT_EQ(player.audioContext(), CallToneAudioContext::callSignalling);
}

TEST(CallTonePlayerLoop, AFailureIsOnlyLogged) {
    DevLogCapture log;
    auto gateway = std::make_shared<ScriptedAudioGateway>();
    AudioCallTonePlayer player(gateway, [](const QString&) { return QString(); });
    runTask(player.playRingtone());
    EXPECT_EQ(log.lines, QStringList{"CallTonePlayer: Call tone sounds/call_ringtone.wav failed"});
}

} // namespace
