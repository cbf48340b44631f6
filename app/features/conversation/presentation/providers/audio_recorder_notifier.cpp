/*
 * Takes one composer's voice clip from the microphone to an uploaded file, with the status in
 * AudioRecorderState deciding what each callback may do. start() gets permission, starts the
 * recorder, then the seconds timer and the level feed; onAmplitude() sends a level both to the
 * live strip and to clipLevels_. stop() ends timer and feed, stores the clip's path and hands over
 * to uploadRecording(), which saves a waveform made from clipLevels_ under the upload's id.
 * AudioWaveformNotifier reads that waveform back by the same id. The notifier can go away while a
 * coroutine is suspended, so a LifetimeToken is checked before members are touched again.
 */
#include "features/conversation/presentation/providers/audio_recorder_notifier.h"

#include "core/audio/audio_recorder_failure_message.h"
#include "core/audio/audio_recorder_gateway.h"
#include "core/audio/loading_audio_recorder_gateway.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/conversation/data/datasources/audio_waveform_repository.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "shared/data_directories.h"

#include "framework/state/ref.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Time between two level readings. At 100 ms apart, the 40 levels of the strip cover the last 4
// seconds.
constexpr int kAmplitudeIntervalMs = 100;

// Gives the log line of fail() a readable name. The switch has no default, so a compiler that
// checks switches can point out an enum value added without a name here; such a value would log as
// an empty name.
QString recorderErrorName(AudioRecorderError error) {
    switch (error) {
    case AudioRecorderError::permissionRequired:
        return QStringLiteral("permissionRequired");
    case AudioRecorderError::permissionDenied:
        return QStringLiteral("permissionDenied");
    case AudioRecorderError::noMicrophone:
        return QStringLiteral("noMicrophone");
    case AudioRecorderError::notSupported:
        return QStringLiteral("notSupported");
    case AudioRecorderError::recordingFailed:
        return QStringLiteral("recordingFailed");
    case AudioRecorderError::stopFailed:
        return QStringLiteral("stopFailed");
    case AudioRecorderError::playFailed:
        return QStringLiteral("playFailed");
    case AudioRecorderError::uploadFailed:
        return QStringLiteral("uploadFailed");
    }
    return {};
}

// Linux asks nothing for the microphone.
QCoro::Task<bool> grantedPermission() {
    co_return true;
}

} // namespace

// Appends the newest level and drops the oldest beyond maxLevels. With 40 levels held, the list
// grows to 41 and one is removed from the front. After the notifier is unmounted a late level is
// ignored.
void AudioLevelsNotifier::add(double level) {
    if (!mounted()) {
        return;
    }
    QList<double> next = state();
    next.append(level);
    if (next.size() > maxLevels) {
        next.remove(0, next.size() - maxLevels);
    }
    setState(std::move(next));
}

void AudioLevelsNotifier::reset() {
    // An empty strip is left alone, so repeated resets cause no state change.
    if (mounted() && !state().isEmpty()) {
        setState({});
    }
}

QList<double> AudioLevelsNotifier::build(Ref&) {
    return {};
}

// The timer and the signal connections go first, so nothing emitted while the gateways are being
// disposed can call back into a notifier that is being destroyed.
AudioRecorderNotifier::~AudioRecorderNotifier() {
    stopTicking();
    QObject::disconnect(amplitudeSubscription_);
    QObject::disconnect(amplitudeErrorSubscription_);
    QObject::disconnect(completedSubscription_);
    for (const auto& release : {std::function<void()>([this] {
                                    if (platform_.recorder) {
                                        platform_.recorder->dispose();
                                    }
                                }),
                                std::function<void()>([this] {
                                    if (platform_.player) {
                                        platform_.player->dispose();
                                    }
                                })}) {
        // Each gateway has its own try: a throw from the recorder's dispose must not keep the
        // player from being disposed, and an exception leaving a destructor would end the program.
        try {
            release();
        } catch (...) {
            devLogAs<AudioRecorderNotifier>(QStringLiteral("dispose failed: ") +
                                            exceptionText(std::current_exception()));
        }
    }
}

AudioRecorderState AudioRecorderNotifier::build(Ref& ref) {
    time_ = &ref.timeSource();
    // Gateways passed to the constructor are kept. Without a recorder all four parts of the
    // platform are filled in together, and a later build of the same object finds the recorder set
    // and keeps it.
    if (!platform_.recorder) {
        platform_.recorder = std::make_shared<LoadingAudioRecorderGateway>();
        platform_.player = std::make_shared<LoadingAudioPlayerGateway>();
        platform_.requestPermission = grantedPermission;
        platform_.temporaryDirectory = appTemporaryDirectory;
    }
    // Kept alive by this listener; read, not watched, so new levels do not rebuild us.
    ref.listen(audioLevelsNotifierProvider(key_), [] {});
    levels_ = &ref.read(audioLevelsNotifierProvider(key_));
    // Watched, so a change of repository runs build again, which starts over from the default
    // state. The pointer may be null; users of waveforms_ check it.
    waveforms_ = ref.watch(audioWaveformRepositoryProvider);
    connectPlayer();
    return {};
}

void AudioRecorderNotifier::connectPlayer() {
    // build() can run more than once; dropping the earlier connection keeps one handler per
    // finished playback.
    QObject::disconnect(completedSubscription_);
    if (!platform_.player) {
        return;
    }
    completedSubscription_ = QObject::connect(
        platform_.player.get(), &AudioPlayerGateway::completed, &timerContext_, [this] {
            // Playback that ran to its end returns to recorded. A completion that arrives after
            // the clip was removed or a new recording began finds another status and changes
            // nothing.
            if (mounted() && state().status == AudioRecorderStatus::playing) {
                setState(state().copyWith({.status = AudioRecorderStatus::recorded}));
            }
        });
}

// Maps the range -55 to 0 dBFS onto 0 to 1 and lifts quiet levels with the exponent 0.6: -27.5 is
// halfway, and 0.5 to the power 0.6 gives about 0.66.
double AudioRecorderNotifier::normalizeDbfs(double dbfs) {
    // NaN and both infinities count as silence. This has to come before the clamp, which would let
    // NaN through and turn positive infinity into full level.
    if (!std::isfinite(dbfs)) {
        return 0.0;
    }
    const double clamped = std::clamp(dbfs, -55.0, 0.0);
    return std::pow((clamped + 55.0) / 55.0, 0.6);
}

// Splits the levels into 20 spans and keeps the loudest of each, so short peaks survive. With 50
// levels, point 0 covers indexes 0 and 1, and point 1 covers 2 to 4; a peak of 0.66 becomes 66.
QList<int> AudioRecorderNotifier::downsampleClipLevels(const QList<double>& levels) {
    const qsizetype n = levels.size();
    if (n == 0) {
        return {};
    }
    QList<int> points;
    points.reserve(waveformPoints);
    for (qsizetype i = 0; i < waveformPoints; ++i) {
        const qsizetype start = i * n / waveformPoints;
        const qsizetype end = (i + 1) * n / waveformPoints;
        // With fewer than 20 levels some spans are empty, and this starting value fills the point.
        // With 5 levels, point 0 has start 0 and end 0 and takes level 0; each level then serves
        // four points.
        double value = levels.at(std::min(start, n - 1));
        for (qsizetype at = start; at < end; ++at) {
            value = std::max(value, levels.at(at));
        }
        points.append(std::clamp(static_cast<int>(std::lround(value * 100.0)), 0, 100));
    }
    return points;
}

// Runs permission check, permission request if needed, and recorder start in that order. The state
// turns to recording after the recorder has started, so the timer and level callbacks, which test
// that status, must be set up after it.
QCoro::Task<void> AudioRecorderNotifier::start() {
    const LifetimeToken alive = guard();
    try {
        bool permitted = false;
        {
            QCoro::Task<bool> asking = platform_.recorder->hasPermission();
            permitted = co_await asking;
        }
        if (!alive) {
            co_return;
        }
        if (!permitted) {
            QCoro::Task<bool> request = platform_.requestPermission();
            const bool granted = co_await request;
            if (!alive) {
                co_return;
            }
            if (!granted) {
                fail(AudioRecorderError::permissionRequired, QString());
                co_return;
            }
        }
        // Remembered before the state below clears the id. The old waveform is removed once the
        // new recording runs, so a start that fails does not delete it.
        const std::optional<QString> earlierUpload = state().uploadId;
        // The time in milliseconds keeps the names of successive clips apart: a clock at 5000
        // gives audio_5000.m4a in the temporary folder.
        const QString path = QStringLiteral("%1/audio_%2.m4a")
                                 .arg(platform_.temporaryDirectory())
                                 .arg(time_->now().toMSecsSinceEpoch());
        {
            QCoro::Task<void> starting = platform_.recorder->start(path);
            co_await starting;
        }
        if (!alive) {
            co_return;
        }
        setState(state().copyWith({.status = AudioRecorderStatus::recording,
                                   .clearRecordedPath = true,
                                   .duration = std::chrono::milliseconds{0},
                                   .uploadStatus = UploadStatus::pending,
                                   .uploadProgress = 0.0,
                                   .clearUploadId = true}));
        devLogAs<AudioRecorderNotifier>(QStringLiteral("recording started → ") + path);
        if (levels_) {
            levels_->reset();
        }
        if (earlierUpload && waveforms_) {
            // Not awaited: the store logs its own failures.
            waveforms_->remove(*earlierUpload);
        }
        // Must be emptied before the feed starts, or the new clip's waveform would include levels
        // of the previous one.
        clipLevels_.clear();
        startTicking();
        listenAmplitude();
    } catch (...) {
        const QString text = exceptionText(std::current_exception());
        devLogAs<AudioRecorderNotifier>(QStringLiteral("start failed: ") + text);
        if (alive) {
            const AudioRecorderError kind = classifyRecorderStartError(text);
            // The exception text goes into the failure for notSupported; for other kinds the
            // detail stays empty and the text is found in the log.
            fail(kind, kind == AudioRecorderError::notSupported ? text : QString());
            setState(state().copyWith({.status = AudioRecorderStatus::idle}));
        }
    }
}

// Stops a running timer first, so two can never count the same clip. The duration is a count of
// ticks, not a measured time: a clip of 3.9 seconds shows 3.
void AudioRecorderNotifier::startTicking() {
    stopTicking();
    tick_ = time_->periodic(1000, &timerContext_, [this] {
        if (mounted() && state().status == AudioRecorderStatus::recording) {
            setState(state().copyWith({.duration = state().duration + std::chrono::seconds{1}}));
        } else {
            // The timer ends itself on the first tick that finds the recording over or the
            // notifier unmounted.
            stopTicking();
        }
    });
}

// Zero in tick_ means no timer, which makes a second call harmless. time_ is null until build()
// has run.
void AudioRecorderNotifier::stopTicking() {
    if (tick_ != 0 && time_) {
        time_->cancel(tick_);
    }
    tick_ = 0;
}

// Drops earlier subscriptions so a reading is not added twice, and connects both signals before
// startAmplitude() so that neither an early reading nor an early failure is missed.
void AudioRecorderNotifier::listenAmplitude() {
    QObject::disconnect(amplitudeSubscription_);
    QObject::disconnect(amplitudeErrorSubscription_);
    AudioRecorderGateway* recorder = platform_.recorder.get();
    amplitudeSubscription_ =
        QObject::connect(recorder, &AudioRecorderGateway::amplitudeDbfs, &timerContext_,
                         [this](double dbfs) { onAmplitude(dbfs); });
    amplitudeErrorSubscription_ = QObject::connect(
        recorder, &AudioRecorderGateway::amplitudeFailed, &timerContext_,
        [this](const QString& error) {
            devLogAs<AudioRecorderNotifier>(QStringLiteral("amplitude feed failed: ") + error);
            // Losing the feed empties the strip but does not end the recording. Levels gathered so
            // far stay in clipLevels_ for the waveform.
            stopAmplitude();
        });
    recorder->startAmplitude(kAmplitudeIntervalMs);
}

// The normalized level goes to two places: the strip, which keeps the last 40, and clipLevels_,
// which grows for the whole clip. Readings outside a recording are dropped.
void AudioRecorderNotifier::onAmplitude(double dbfs) {
    if (!mounted() || state().status != AudioRecorderStatus::recording) {
        return;
    }
    const double level = normalizeDbfs(dbfs);
    if (levels_) {
        levels_->add(level);
    }
    clipLevels_.append(level);
}

void AudioRecorderNotifier::stopAmplitude() {
    // Read before the connection is dropped and cleared, since afterwards it would always be
    // false. It keeps a repeated call from stopping the recorder's feed a second time.
    const bool subscribed = static_cast<bool>(amplitudeSubscription_);
    QObject::disconnect(amplitudeSubscription_);
    QObject::disconnect(amplitudeErrorSubscription_);
    amplitudeSubscription_ = {};
    amplitudeErrorSubscription_ = {};
    if (subscribed) {
        platform_.recorder->stopAmplitude();
    }
    if (levels_) {
        levels_->reset();
    }
}

QCoro::Task<void> AudioRecorderNotifier::stop(std::optional<QJsonObject> payload,
                                              std::optional<FileUploadType> type) {
    const LifetimeToken alive = guard();
    try {
        // Timer and feed end before the recorder is awaited, so neither the duration nor the
        // levels grow while it finishes the file.
        stopTicking();
        stopAmplitude();
        QCoro::Task<std::optional<QString>> stopping = platform_.recorder->stop();
        const std::optional<QString> path = co_await stopping;
        if (!alive) {
            co_return;
        }
        if (!path) {
            co_return;
        }
        setState(
            state().copyWith({.status = AudioRecorderStatus::recorded, .recordedPath = *path}));
        devLogAs<AudioRecorderNotifier>(QStringLiteral("recording stopped → ") + *path);
        // The upload handles its own exceptions, so the stopFailed below concerns the steps before
        // it. The task of stop() ends when the upload has ended.
        QCoro::Task<void> uploading = uploadRecording(std::move(payload), type);
        co_await uploading;
    } catch (...) {
        const QString text = exceptionText(std::current_exception());
        devLogAs<AudioRecorderNotifier>(QStringLiteral("stop failed: ") + text);
        if (alive) {
            fail(AudioRecorderError::stopFailed, text);
        }
    }
}

// Uploads the clip at recordedPath, then saves its waveform, then publishes the id. It relies on
// clipLevels_ still holding that clip's levels, which is why stopAmplitude() leaves them in place.
QCoro::Task<void> AudioRecorderNotifier::uploadRecording(std::optional<QJsonObject> payload,
                                                         std::optional<FileUploadType> type) {
    const LifetimeToken alive = guard();
    if (!state().recordedPath) {
        co_return;
    }
    const QString path = *state().recordedPath;
    setState(state().copyWith(
        {.uploadStatus = UploadStatus::uploading, .uploadProgress = 0.0, .clearUploadId = true}));
    // The clip can be removed or replaced during a wait; a result for an old path must not change
    // the state of the new one. It reads the state through this, so callers test alive first.
    const auto samePath = [this, &path] { return state().recordedPath == path; };
    try {
        UploadFileUseCase::Params params;
        params.filePath = path;
        params.fileName = path.section(QLatin1Char('/'), -1);
        // Captures the token by value, because the callback may be called when this coroutine's
        // locals are gone.
        params.onProgress = [this, alive](double fraction) {
            if (alive) {
                setState(state().copyWith({.uploadProgress = fraction}));
            }
        };
        params.typeOverride = type;
        params.payload = std::move(payload);
        // Read at the first upload: building the uploader needs its server setting, which
        // a composer that never records should not depend on.
        if (!upload_) {
            upload_ = ref().read(uploadFileUseCaseProvider);
        }
        // The local pointer keeps the use case alive during the wait, even if the notifier and its
        // upload_ are destroyed meanwhile. The waveform store below is held the same way.
        const std::shared_ptr<UploadFileUseCase> useCase = upload_;
        QCoro::Task<Result<UploadedFile>> call = useCase->call(std::move(params));
        const Result<UploadedFile> result = co_await call;
        if (!alive || !samePath()) {
            co_return;
        }
        const auto* success = result.success();
        if (!success) {
            failUpload(result.failure() ? result.failure()->message : QString());
            co_return;
        }
        const QString id = success->data.id;
        if (waveforms_) {
            const std::shared_ptr<AudioWaveformRepository> store = waveforms_;
            // Saved before the id appears in the state, so whoever looks up the waveform by that
            // id finds it already stored. A clip without levels saves an empty list.
            QCoro::Task<void> saving = store->save(downsampleClipLevels(clipLevels_), id);
            co_await saving;
            if (!alive || !samePath()) {
                co_return;
            }
        }
        setState(state().copyWith(
            {.uploadStatus = UploadStatus::completed, .uploadProgress = 1.0, .uploadId = id}));
        devLogAs<AudioRecorderNotifier>(QStringLiteral("recording uploaded → id=") + id);
    } catch (...) {
        const QString text = exceptionText(std::current_exception());
        devLogAs<AudioRecorderNotifier>(QStringLiteral("recording upload threw: ") + text);
        if (alive && samePath()) {
            failUpload(text);
        }
    }
}

// The status changes after the player has answered, so a play that throws leaves it as it was.
// start() clears recordedPath, so the check below also rules out playback during a recording.
QCoro::Task<void> AudioRecorderNotifier::togglePlayback() {
    const LifetimeToken alive = guard();
    if (!state().recordedPath) {
        co_return;
    }
    try {
        if (state().status == AudioRecorderStatus::playing) {
            QCoro::Task<void> stopping = platform_.player->stop();
            co_await stopping;
            if (alive) {
                setState(state().copyWith({.status = AudioRecorderStatus::recorded}));
            }
        } else {
            QCoro::Task<void> playing = platform_.player->play(*state().recordedPath);
            co_await playing;
            if (alive) {
                setState(state().copyWith({.status = AudioRecorderStatus::playing}));
            }
        }
    } catch (...) {
        const QString text = exceptionText(std::current_exception());
        devLogAs<AudioRecorderNotifier>(QStringLiteral("playback failed: ") + text);
        if (alive) {
            fail(AudioRecorderError::playFailed, text);
        }
    }
}

// Stops whatever is running and then resets the state. Stop errors are just logged, so the clip
// can be removed even if a gateway fails. An upload still on its way finds recordedPath changed
// and drops its result.
QCoro::Task<void> AudioRecorderNotifier::removeRecording() {
    const LifetimeToken alive = guard();
    if (state().status == AudioRecorderStatus::playing) {
        try {
            QCoro::Task<void> stopping = platform_.player->stop();
            co_await stopping;
        } catch (...) {
            devLogAs<AudioRecorderNotifier>(QStringLiteral("stop-on-remove failed: ") +
                                            exceptionText(std::current_exception()));
        }
        if (!alive) {
            co_return;
        }
    }
    if (state().status == AudioRecorderStatus::recording) {
        stopTicking();
        stopAmplitude();
        try {
            QCoro::Task<std::optional<QString>> stopping = platform_.recorder->stop();
            // Unlike in stop(), the returned path is not used: the clip is given up and never
            // uploaded.
            co_await stopping;
        } catch (...) {
            devLogAs<AudioRecorderNotifier>(QStringLiteral("recorder-stop-on-remove failed: ") +
                                            exceptionText(std::current_exception()));
        }
        if (!alive) {
            co_return;
        }
    }
    // The clip file and its stored waveform stay.
    setState(state().copyWith({.status = AudioRecorderStatus::idle,
                               .clearRecordedPath = true,
                               .duration = std::chrono::milliseconds{0},
                               .uploadStatus = UploadStatus::pending,
                               .uploadProgress = 0.0,
                               .clearUploadId = true}));
    devLogAs<AudioRecorderNotifier>(QStringLiteral("recording removed"));
}

// Reports a failure without touching the status. The running number makes two failures of the same
// kind and detail different values: a refused permission twice in a row gives 0, then 1.
void AudioRecorderNotifier::fail(AudioRecorderError error, const QString& detail) {
    const int seq = failureCount_++;
    setState(state().copyWith({.failure = AudioRecorderFailure{detail, error, seq}}));
    devLogAs<AudioRecorderNotifier>(recorderErrorName(error) + QLatin1Char(' ') + detail);
}

// recordedPath stays, so uploadRecording() can be called again for the same clip.
void AudioRecorderNotifier::failUpload(const QString& detail) {
    setState(state().copyWith(
        {.uploadStatus = UploadStatus::failed, .uploadProgress = 0.0, .clearUploadId = true}));
    fail(AudioRecorderError::uploadFailed, detail);
}

const NotifierProviderFamily<AudioRecorderNotifier, ComposerKey>
    audioRecorderNotifierProvider({.name = "audioRecorderNotifier", .autoDispose = true});
const NotifierProviderFamily<AudioLevelsNotifier, ComposerKey>
    audioLevelsNotifierProvider({.name = "audioLevelsNotifier", .autoDispose = true});

QCoro::Task<std::optional<QList<int>>> AudioWaveformNotifier::build(Ref& ref) {
    const std::shared_ptr<AudioWaveformRepository> store =
        ref.watch(audioWaveformRepositoryProvider);
    // No store gives the same answer as no stored waveform, so a view handles one case.
    if (!store) {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QList<int>>> finding = store->findByAttachmentId(attachmentId_);
    const std::optional<QList<int>> points = co_await finding;
    co_return points;
}

const AsyncNotifierProviderFamily<AudioWaveformNotifier, QString>
    audioWaveformProvider({.name = "audioWaveform", .autoDispose = true});
