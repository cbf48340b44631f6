/*
 * Runs playback for one shared clip at a time and publishes each step as a new state. A tap enters
 * through toggle, which pauses, resumes or starts; these await the gateway and then write the
 * outcome, while gateway signals feed in position, length, completion and errors. Start and stop
 * renew run_, and an operation checks its tokens after a suspension before it writes state. A
 * completed or failed clip stays the active one with status idle, so its view keeps the failure
 * and another tap starts it afresh.
 */
#include "core/audio/audio_player_notifier.h"

#include "core/audio/audio_gateway.h"
#include "core/audio/audio_playback_failure_message.h"
#include "core/audio/loading_audio_gateway.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"

#include <exception>

namespace {

using std::chrono::milliseconds;

const QString kLogName = QStringLiteral("AudioPlayerNotifier");

} // namespace

// The gateway must not be null, because the destructor calls dispose on it unchecked.
AudioPlayerNotifier::AudioPlayerNotifier(std::shared_ptr<AudioGateway> gateway)
    : gateway_(std::move(gateway)) {
    AudioGateway* source = gateway_.get();
    // The lambdas capture this and are connected without a context object, so Qt won't drop them
    // when the notifier dies; the handles are kept for the destructor to do it.
    positionSubscription_ = QObject::connect(source, &AudioGateway::positionChanged,
                                             [this](qint64 ms) { onPosition(ms); });
    durationSubscription_ = QObject::connect(source, &AudioGateway::durationChanged,
                                             [this](qint64 ms) { onDuration(ms); });
    completedSubscription_ =
        QObject::connect(source, &AudioGateway::completed, [this] { onCompleted(); });
    failedSubscription_ = QObject::connect(source, &AudioGateway::failed,
                                           [this](const QString& reason) { onFailed(reason); });
}

AudioPlayerNotifier::~AudioPlayerNotifier() {
    // Work resumed while the gateway is disposed must not touch this notifier.
    run_.end();
    // An operation in flight holds its own shared pointer, so the gateway can outlive this object.
    // Disconnecting before dispose also keeps signals sent during disposal away from a
    // half-destroyed notifier.
    QObject::disconnect(positionSubscription_);
    QObject::disconnect(durationSubscription_);
    QObject::disconnect(completedSubscription_);
    QObject::disconnect(failedSubscription_);
    // An exception leaving a destructor would end the program, so it is caught and logged here.
    try {
        gateway_->dispose();
    } catch (...) {
        devLog(QStringLiteral("gateway dispose failed: ") + exceptionText(std::current_exception()),
               kLogName);
    }
}

AudioPlayerState AudioPlayerNotifier::build(Ref&) {
    return {};
}

// With another clip active, or none, this goes straight to start. For the active clip the status
// decides, and a tap during loading is ignored so that it can't restart the load. Nothing of the
// notifier is used after the awaits.
QCoro::Task<void> AudioPlayerNotifier::toggle(AudioClip clip) {
    if (state().activeClipId == clip.id) {
        switch (state().status) {
        case AudioPlaybackStatus::playing: {
            QCoro::Task<void> pausing = pause();
            co_await pausing;
            co_return;
        }
        case AudioPlaybackStatus::paused: {
            QCoro::Task<void> resuming = resume();
            co_await resuming;
            co_return;
        }
        case AudioPlaybackStatus::loading:
            co_return;
        case AudioPlaybackStatus::idle:
            break;
        }
    }
    QCoro::Task<void> starting = start(std::move(clip));
    co_await starting;
}

QCoro::Task<void> AudioPlayerNotifier::start(AudioClip clip) {
    // Only the tokens and `gateway` may be used before a check after each suspension: the
    // notifier itself may be gone by then.
    const LifetimeToken alive = guard();
    // Renew first, then take the token: one taken earlier would be ended by this very renewal, and
    // the start would give up on itself.
    run_.renew();
    const LifetimeToken current = run_.token();
    const std::shared_ptr<AudioGateway> gateway = gateway_;

    // A length learned earlier shows at once: a clip cached at 42000 ms starts with that duration,
    // an unseen one with zero, meaning unknown.
    setState(state().copyWith({.activeClipId = clip.id,
                               .status = AudioPlaybackStatus::loading,
                               .position = milliseconds{0},
                               .duration = state().durationCache.value(clip.id, milliseconds{0}),
                               .clearFailure = true}));
    // Until the new source is loaded, a late duration event from the old one must not be recorded,
    // as recordDuration would also show it as the new clip's length.
    durationClipId_.reset();

    std::exception_ptr failure;
    try {
        QCoro::Task<void> stopping = gateway->stop();
        co_await stopping;
        if (!(alive && current)) {
            co_return;
        }
        QCoro::Task<void> loading =
            clip.isRemote() ? gateway->setUrl(clip.source) : gateway->setFilePath(clip.source);
        co_await loading;
        if (!(alive && current)) {
            co_return;
        }
        // Set before resume so that lengths reported while playback starts already count for this
        // clip.
        durationClipId_ = clip.id;
        QCoro::Task<void> resuming = gateway->resume();
        co_await resuming;
        if (!(alive && current)) {
            co_return;
        }
        setState(state().copyWith({.status = AudioPlaybackStatus::playing}));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString text = exceptionText(failure);
        devLog(QStringLiteral("playback failed for clip ") + clip.id + QStringLiteral(": ") + text,
               kLogName);
        // A superseded start still logs its error but leaves the state to the newer operation.
        if (alive && current) {
            setState(state().copyWith(
                {.status = AudioPlaybackStatus::idle, .failure = classifyAudioError(text)}));
        }
        co_return;
    }

    // The clip is already playing here, so a failed probe is only logged and an empty answer
    // changes nothing; duration events may still supply the length.
    std::exception_ptr probeFailure;
    std::optional<milliseconds> length;
    try {
        QCoro::Task<std::optional<milliseconds>> probing = gateway->duration();
        length = co_await probing;
    } catch (...) {
        probeFailure = std::current_exception();
    }
    if (probeFailure) {
        devLog(QStringLiteral("duration probe failed for clip ") + clip.id + QStringLiteral(": ") +
                   exceptionText(probeFailure),
               kLogName);
        co_return;
    }
    if (alive && current && length) {
        recordDuration(clip.id, *length);
    }
}

// Takes the current token without renewing it, since resuming continues the same run. The status
// becomes playing only once the gateway has answered.
QCoro::Task<void> AudioPlayerNotifier::resume() {
    const LifetimeToken alive = guard();
    // A start or stop while the player answers owns the state from then on.
    const LifetimeToken current = run_.token();
    const std::shared_ptr<AudioGateway> gateway = gateway_;
    std::exception_ptr failure;
    try {
        QCoro::Task<void> resuming = gateway->resume();
        co_await resuming;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString text = exceptionText(failure);
        devLog(QStringLiteral("resume failed: ") + text, kLogName);
        if (alive && current) {
            setState(state().copyWith(
                {.status = AudioPlaybackStatus::idle, .failure = classifyAudioError(text)}));
        }
        co_return;
    }
    if (alive && current) {
        setState(state().copyWith({.status = AudioPlaybackStatus::playing}));
    }
}

// Mirrors resume. A failed pause ends as idle with a failure, so the next tap loads the clip again
// instead of resuming it.
QCoro::Task<void> AudioPlayerNotifier::pause() {
    const LifetimeToken alive = guard();
    const LifetimeToken current = run_.token();
    const std::shared_ptr<AudioGateway> gateway = gateway_;
    std::exception_ptr failure;
    try {
        QCoro::Task<void> pausing = gateway->pause();
        co_await pausing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString text = exceptionText(failure);
        devLog(QStringLiteral("pause failed: ") + text, kLogName);
        if (alive && current) {
            setState(state().copyWith(
                {.status = AudioPlaybackStatus::idle, .failure = classifyAudioError(text)}));
        }
        co_return;
    }
    if (alive && current) {
        setState(state().copyWith({.status = AudioPlaybackStatus::paused}));
    }
}

// The state is cleared before the gateway is awaited, so views change at once and an unfinished
// start gives up at its next check. Afterwards only locals are used, which is why no token is
// needed, and a failure is just logged because no clip is active to carry it.
QCoro::Task<void> AudioPlayerNotifier::stop() {
    if (!state().activeClipId) {
        co_return;
    }
    const std::shared_ptr<AudioGateway> gateway = gateway_;
    run_.renew();
    setState(state().copyWith({.clearActiveClipId = true,
                               .status = AudioPlaybackStatus::idle,
                               .position = milliseconds{0},
                               .clearFailure = true}));
    durationClipId_.reset();
    std::exception_ptr failure;
    try {
        QCoro::Task<void> stopping = gateway->stop();
        co_await stopping;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        devLog(QStringLiteral("stop failed: ") + exceptionText(failure), kLogName);
    }
}

QCoro::Task<void> AudioPlayerNotifier::stopIfActive(QSet<QString> clipIds) {
    const std::optional<QString> active = state().activeClipId;
    if (!active || !clipIds.contains(*active)) {
        co_return;
    }
    QCoro::Task<void> stopping = stop();
    co_await stopping;
}

void AudioPlayerNotifier::recordDuration(const QString& clipId, milliseconds length) {
    // Zero stands for unknown, so a zero or negative report must not replace a length already
    // learned.
    if (length <= milliseconds{0}) {
        return;
    }
    QHash<QString, milliseconds> cache = state().durationCache;
    cache.insert(clipId, length);
    setState(state().copyWith({.duration = length, .durationCache = std::move(cache)}));
}

void AudioPlayerNotifier::onPosition(qint64 positionMs) {
    // While a clip loads, a position can still come from the previous source and would move the
    // new clip off zero.
    if (!guard() || !state().activeClipId || state().status == AudioPlaybackStatus::loading) {
        return;
    }
    setState(state().copyWith({.position = milliseconds{positionMs}}));
}

void AudioPlayerNotifier::onDuration(qint64 durationMs) {
    if (!guard() || !durationClipId_) {
        return;
    }
    recordDuration(*durationClipId_, milliseconds{durationMs});
}

// Keeps activeClipId and the duration, so the finished clip's view returns to the beginning with
// its length still shown.
void AudioPlayerNotifier::onCompleted() {
    if (!guard()) {
        return;
    }
    setState(state().copyWith({.status = AudioPlaybackStatus::idle, .position = milliseconds{0}}));
}

void AudioPlayerNotifier::onFailed(const QString& reason) {
    if (!guard() || !state().activeClipId) {
        return;
    }
    devLog(QStringLiteral("playback stopped for clip ") + *state().activeClipId +
               QStringLiteral(": ") + reason,
           kLogName);
    setState(state().copyWith(
        {.status = AudioPlaybackStatus::idle, .failure = classifyAudioError(reason)}));
}

// Creating the notifier loads no media plug-in; the gateway does that when the first clip's source
// is set.
const NotifierProvider<AudioPlayerNotifier> audioPlayerProvider(
    [] { return std::make_unique<AudioPlayerNotifier>(std::make_shared<LoadingAudioGateway>()); },
    {.name = "audioPlayer"});
