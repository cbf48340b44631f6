#pragma once

#include "core/audio/audio_recorder_state.h"
#include "features/conversation/presentation/providers/audio_levels_notifier.h"
#include "features/conversation/presentation/providers/audio_waveform_notifier.h"
#include "features/conversation/presentation/providers/composer_key.h"
#include "features/file_upload/domain/entities/file_upload_type.h"
#include "framework/async/time_source.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class AudioPlayerGateway;
class AudioRecorderGateway;
class AudioWaveformRepository;
class UploadFileUseCase;

// One composer's voice recorder: records one clip into the temporary folder, feeds the
// level strip, counts the seconds, uploads the clip at once and keeps its 20-point
// waveform under the upload's id. Nothing throws to the caller: failures land in
// `failure` and the log.
class AudioRecorderNotifier : public Notifier<AudioRecorderState> {
public:
    static constexpr char logName[] = "AudioRecorderNotifier";
    static constexpr int waveformPoints = 20;

    // The platform side; the upload, the level strip and the waveform store come from
    // their providers.
    struct Platform {
        std::shared_ptr<AudioRecorderGateway> recorder;
        std::shared_ptr<AudioPlayerGateway> player;
        // True only when the system grants the microphone.
        std::function<QCoro::Task<bool>()> requestPermission;
        std::function<QString()> temporaryDirectory;
    };

    explicit AudioRecorderNotifier(const ComposerKey& key) : key_(key) {}
    AudioRecorderNotifier(const ComposerKey& key, Platform platform)
        : key_(key), platform_(std::move(platform)) {}
    ~AudioRecorderNotifier() override;

    QCoro::Task<void> start();
    QCoro::Task<void> stop(std::optional<QJsonObject> payload = std::nullopt,
                           std::optional<FileUploadType> type = std::nullopt);
    QCoro::Task<void> togglePlayback();
    QCoro::Task<void> removeRecording();
    // Also the composer's retry of a failed upload.
    QCoro::Task<void> uploadRecording(std::optional<QJsonObject> payload = std::nullopt,
                                      std::optional<FileUploadType> type = std::nullopt);

    // A level in dBFS as 0 to 1: -55 and below give 0, 0 and above give 1.
    static double normalizeDbfs(double dbfs);
    // The clip's levels as exactly 20 integers 0 to 100 (none without levels).
    static QList<int> downsampleClipLevels(const QList<double>& levels);

protected:
    AudioRecorderState build(Ref& ref) override;

private:
    void startTicking();
    void stopTicking();
    void listenAmplitude();
    void stopAmplitude();
    void onAmplitude(double dbfs);
    void fail(AudioRecorderError error, const QString& detail);
    void failUpload(const QString& detail);
    void connectPlayer();

    ComposerKey key_;
    Platform platform_;
    std::shared_ptr<UploadFileUseCase> upload_;
    AudioLevelSink* levels_ = nullptr;
    // May be absent.
    std::shared_ptr<AudioWaveformRepository> waveforms_;
    QList<double> clipLevels_;
    TimeSource* time_ = nullptr;
    TimeSource::TimerId tick_ = 0;
    QObject timerContext_;
    QMetaObject::Connection amplitudeSubscription_;
    QMetaObject::Connection amplitudeErrorSubscription_;
    QMetaObject::Connection completedSubscription_;
    int failureCount_ = 0;
};

// Keyed by the composer ("chat_input" and the conversation's slug); gone when no
// composer listens unless the draft store keeps it.
extern const NotifierProviderFamily<AudioRecorderNotifier, ComposerKey>
    audioRecorderNotifierProvider;
