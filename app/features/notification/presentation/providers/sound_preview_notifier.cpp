/*
 * Plays a preview through an audio gateway and publishes the sound as state while its preview
 * lasts. A play sets the state first, then stops, loads and resumes on the same player; the state
 * empties again when the player reports completion, when a step fails or when a stop is asked for.
 * A wait can outlast the notifier, so the coroutines take a lifetime token before waiting and
 * check it before they touch the state again.
 */
#include "features/notification/presentation/providers/sound_preview_notifier.h"

#include "core/audio/audio_gateway.h"
#include "core/audio/loading_audio_gateway.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "shared/assets/asset_resolver.h"

SoundPreviewNotifier::SoundPreviewNotifier(GatewayFactory makeGateway)
    : makeGateway_(std::move(makeGateway)) {
}

SoundPreviewNotifier::~SoundPreviewNotifier() {
    if (gateway_) {
        gateway_->dispose();
    }
}

std::optional<NotificationSound> SoundPreviewNotifier::build(Ref&) {
    return std::nullopt;
}

std::shared_ptr<AudioGateway> SoundPreviewNotifier::gateway() {
    if (!gateway_) {
        gateway_ = makeGateway_ ? std::shared_ptr<AudioGateway>(makeGateway_())
                                : std::make_shared<LoadingAudioGateway>();
        const LifetimeToken alive = guard();
        // The gateway is its own context object, so the connection ends with it. The token covers
        // a completion that arrives when the notifier is gone but a running play still holds the
        // player.
        QObject::connect(gateway_.get(), &AudioGateway::completed, gateway_.get(), [this, alive] {
            if (alive) {
                setState(std::nullopt);
            }
        });
    }
    return gateway_;
}

QCoro::Task<void> SoundPreviewNotifier::play(NotificationSound sound) {
    const LifetimeToken alive = guard();
    setState(sound);
    const QString asset = sound.asset();
    std::exception_ptr failure;
    try {
        // This local copy keeps the player alive across the waits, even if the destructor drops
        // gateway_ meanwhile.
        const std::shared_ptr<AudioGateway> player = gateway();
        QCoro::Task<void> stopping = player->stop();
        co_await stopping;
        if (!alive) {
            co_return;
        }
        QCoro::Task<void> loading = player->setFilePath(AssetResolver::resolve(asset));
        co_await loading;
        // If the notifier went away during loading, its destructor has already disposed the
        // player, so it must not be resumed.
        if (!alive) {
            co_return;
        }
        QCoro::Task<void> starting = player->resume();
        co_await starting;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !alive) {
        co_return;
    }
    devLogAs<SoundPreviewNotifier>(QStringLiteral("sound preview failed: ") + asset +
                                   QStringLiteral(" (") + exceptionText(failure) +
                                   QStringLiteral(")"));
    setState(std::nullopt);
}

QCoro::Task<void> SoundPreviewNotifier::stop() {
    const LifetimeToken alive = guard();
    // The state empties at once, without waiting for the player.
    setState(std::nullopt);
    if (!gateway_) {
        // Nothing was ever played: no player to make just to stop it.
        co_return;
    }
    std::exception_ptr failure;
    try {
        const std::shared_ptr<AudioGateway> player = gateway();
        QCoro::Task<void> stopping = player->stop();
        co_await stopping;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && alive) {
        devLogAs<SoundPreviewNotifier>(QStringLiteral("sound preview stop failed (") +
                                       exceptionText(failure) + QStringLiteral(")"));
    }
}

const NotifierProvider<SoundPreviewNotifier>
    soundPreviewProvider([] { return std::make_unique<SoundPreviewNotifier>(); },
                         {.name = "soundPreview", .autoDispose = true});
