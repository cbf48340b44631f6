/*
 * Turns the phone's call status into sound. One provider owns the player; the other listens to the
 * phone state, reduces it to an optional status and starts a ringtone, a ringback or a stop when
 * that status differs from the last one handled. Neither waits for the player: the coroutines are
 * started and left to run.
 */
#include "features/call/presentation/call_tone_providers.h"

#include "core/audio/loading_audio_gateway.h"
#include "features/call/data/audio_call_tone_player.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "framework/state/ref.h"

#include <optional>

namespace {

// The player is taken by value so the coroutine's own reference keeps it alive until the disposal
// has finished.
QCoro::Task<void> disposeCallTones(std::shared_ptr<CallTonePlayer> player) {
    QCoro::Task<void> disposing = player->dispose();
    co_await disposing;
}

QCoro::Task<void> followCallStatusWithTones(std::shared_ptr<CallTonePlayer> player,
                                            std::optional<SipCallStatus> status) {
    // With no call the optional is empty and equals neither status, so it falls through to the
    // stop.
    QCoro::Task<void> following = status == SipCallStatus::incoming  ? player->playRingtone()
                                  : status == SipCallStatus::calling ? player->playRingback()
                                                                     : player->stop();
    co_await following;
}

std::optional<SipCallStatus> toneCallStatusOf(const SipPhoneState& state) {
    return state.call ? std::optional<SipCallStatus>(state.call->status) : std::nullopt;
}

} // namespace

const Provider<std::shared_ptr<CallTonePlayer>> callTonePlayerProvider(
    [](Ref& ref) -> std::shared_ptr<CallTonePlayer> {
        auto player =
            std::make_shared<AudioCallTonePlayer>(std::make_shared<LoadingAudioGateway>());
        ref.onDispose([player] { disposeCallTones(player); });
        return player;
    },
    {.name = "callTonePlayer"});

const Provider<std::monostate> callToneProvider(
    [](Ref& ref) {
        const std::shared_ptr<CallTonePlayer> player = ref.read(callTonePlayerProvider);
        struct LastStatus {
            bool known = false;
            std::optional<SipCallStatus> status;
        };
        auto last = std::make_shared<LastStatus>();
        ref.listen(
            sipPhoneProvider,
            [player, last](const SipPhoneState& state) {
                const std::optional<SipCallStatus> status = toneCallStatusOf(state);
                // Mute or hold changes leave the status equal and must not restart a tone. `known`
                // tells "nothing handled yet" from "no call", so a first report without a call
                // still stops the player once.
                if (last->known && last->status == status) {
                    return;
                }
                *last = LastStatus{true, status};
                followCallStatusWithTones(player, status);
            },
            true);
        return std::monostate{};
    },
    {.name = "callTone"});
