/*
 * Previews one sound at a time through a single lazily made player and publishes loading, playing,
 * progress or error as the state. A play first stops what is running, then finds a local file or
 * downloads one, loads it and starts it. Each stop and each completion raises generation_, and a
 * play compares that number after its later waits to learn whether it is still wanted. Player
 * signals feed durationMs_ and the progress while a key is playing.
 */
#include "features/api_integration/presentation/providers/pbx_audio_playback_notifier.h"

#include "client/stack_trace.h"
#include "core/audio/audio_gateway.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/api_integration/domain/repositories/call_sound_repository.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"

#include <QObject>

#include <algorithm>

PbxPlaybackState PbxAudioPlaybackNotifier::build(Ref& ref) {
    repository_ = ref.watch(callSoundRepositoryProvider);
    ref.onDispose([this] { release(); });
    return PbxPlaybackState{};
}

void PbxAudioPlaybackNotifier::release() {
    // The slots capture this and have no context object, so Qt does not drop them with the
    // notifier. They are cut before dispose so that no signal sent during disposal reaches them.
    for (const QMetaObject::Connection& connection : connections_) {
        QObject::disconnect(connection);
    }
    connections_.clear();
    if (player_) {
        player_->dispose();
        player_.reset();
    }
    if (repository_) {
        repository_->clearDownloads();
    }
}

AudioGateway& PbxAudioPlaybackNotifier::player() {
    if (!player_) {
        const PbxAudioGatewayFactory make = ref().read(pbxAudioGatewayFactoryProvider);
        player_ = make();
        AudioGateway* made = player_.get();
        connections_.append(QObject::connect(made, &AudioGateway::durationChanged,
                                             [this](qint64 ms) { durationMs_ = ms; }));
        connections_.append(QObject::connect(made, &AudioGateway::positionChanged,
                                             [this](qint64 ms) { onPosition(ms); }));
        // Raising the counter makes a play that is still waiting on the player count as over, so a
        // late error cannot replace the idle state.
        connections_.append(QObject::connect(made, &AudioGateway::completed, [this] {
            ++generation_;
            setState(PbxPlaybackState{});
        }));
    }
    return *player_;
}

void PbxAudioPlaybackNotifier::onPosition(qint64 positionMs) {
    // Drops positions that arrive after a stop, and those that come before the duration is known,
    // which would divide by zero.
    if (!state().playingName || durationMs_ <= 0) {
        return;
    }
    // Position 1500 of 6000 ms gives 0.25; the clamp holds a position past the reported duration
    // at 1.
    const double progress =
        std::clamp(static_cast<double>(positionMs) / static_cast<double>(durationMs_), 0.0, 1.0);
    setState(PbxPlaybackState{std::nullopt, state().playingName, progress, std::nullopt});
}

QCoro::Task<void> PbxAudioPlaybackNotifier::toggle(QString key, std::optional<QString> localPath) {
    if (state().playingName == key || state().loadingName == key) {
        QCoro::Task<void> stopping = stop();
        co_await stopping;
        co_return;
    }
    QCoro::Task<void> playing = play(std::move(key), std::move(localPath));
    co_await playing;
}

QCoro::Task<void> PbxAudioPlaybackNotifier::play(QString key, std::optional<QString> localPath) {
    const LifetimeToken alive = guard();
    QCoro::Task<void> stopping = stop();
    co_await stopping;
    if (!alive) {
        co_return;
    }
    // Read after the stop, which raises the counter itself; a number taken earlier would not match
    // below and the play would give up.
    const int generation = generation_;
    std::optional<QString> file = localPath;
    if (!file && localPaths_.contains(key)) {
        file = localPaths_.value(key);
    }
    if (!file) {
        setState(PbxPlaybackState{key, std::nullopt, std::nullopt, std::nullopt});
        // The coroutine's own reference keeps the repository alive through the download, even if
        // the member is reset meanwhile.
        const std::shared_ptr<CallSoundRepository> repository = repository_;
        QCoro::Task<Result<QString>> download = repository->downloadSound(key);
        const Result<QString> result = co_await download;
        // The token is tested first so that generation_ is not read once the notifier is gone.
        // Returning before the insert below also means that forget during a download leaves no
        // path behind.
        if (!alive || generation_ != generation) {
            co_return;
        }
        if (const Failure* failure = result.failure()) {
            setState(PbxPlaybackState{std::nullopt, std::nullopt, std::nullopt, failure->message});
            co_return;
        }
        file = result.success()->data;
        localPaths_.insert(key, *file);
    }
    // Clears the previous sound's duration, so onPosition waits for the new one instead of scaling
    // by the old.
    durationMs_ = 0;
    setState(PbxPlaybackState{std::nullopt, key, 0.0, std::nullopt});
    // Making the player is inside the try too, so a factory that throws ends in the error state
    // like a failed load.
    try {
        AudioGateway& gateway = player();
        QCoro::Task<void> loading = gateway.setFilePath(*file);
        co_await loading;
        // A stop while the file loaded must not be undone by starting it now.
        if (!alive || generation_ != generation) {
            co_return;
        }
        QCoro::Task<void> starting = gateway.resume();
        co_await starting;
    } catch (...) {
        devLogAs<PbxAudioPlaybackNotifier>(QStringLiteral("Recording playback failed: ") +
                                           exceptionText(std::current_exception()) + "\n" +
                                           faultwick::StackTrace::current().text());
        if (alive && generation_ == generation) {
            setState(PbxPlaybackState{std::nullopt, std::nullopt, std::nullopt,
                                      QString::fromLatin1(unexpectedErrorKey)});
        }
    }
}

QCoro::Task<void> PbxAudioPlaybackNotifier::stop() {
    // The counter and the idle state change before the wait, so the page shows idle at once and a
    // pending play sees that it was stopped.
    ++generation_;
    setState(PbxPlaybackState{});
    if (player_) {
        // A local reference keeps the player alive while it stops, even if release resets player_
        // in the meantime.
        const std::shared_ptr<AudioGateway> gateway = player_;
        try {
            QCoro::Task<void> stopping = gateway->stop();
            co_await stopping;
        } catch (...) {
            // Nothing plays once the player refuses to stop; the state is idle already.
            devLogAs<PbxAudioPlaybackNotifier>(QStringLiteral("Stopping the preview failed: ") +
                                               exceptionText(std::current_exception()));
        }
    }
}

QCoro::Task<void> PbxAudioPlaybackNotifier::forget(QString key) {
    localPaths_.remove(key);
    if (state().playingName == key || state().loadingName == key) {
        QCoro::Task<void> stopping = stop();
        co_await stopping;
    }
}

void PbxAudioPlaybackNotifier::clearError() {
    // Edits a copy of the whole state so that a key loading or playing is kept.
    PbxPlaybackState next = state();
    next.error.reset();
    setState(next);
}
