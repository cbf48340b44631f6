/*
 * Records voice clips as AAC in MP4, measures the input level while doing so, and plays a finished
 * clip back. The recorder changes state asynchronously, so starting and stopping both issue the
 * request and then wait, with a time limit, for the state to arrive. The level comes from a
 * second, separate capture of the default input, read on a timer, and does not touch the recorded
 * file. Playback is a thin layer over the audio gateway. After disposal the recorder cannot be
 * started again.
 */
#include "core/media/plugin/plugin_audio_recorder_gateway.h"

#include "core/media/plugin/plugin_audio_gateway.h"

#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioInput>
#include <QAudioSource>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// How long the recorder may take to begin or to finish its file.
constexpr std::int64_t kRecorderStateTimeoutMs = 5000;
// The time limit is counted in these steps: 5000 / 100 allows 50 waits before giving up. A wait
// cut short by a state change still counts as a full step.
constexpr std::int64_t kRecorderPollMs = 100;

bool canEncodeAacInMp4() {
    QMediaFormat format(QMediaFormat::MPEG4);
    return format.supportedAudioCodecs(QMediaFormat::Encode)
        .contains(QMediaFormat::AudioCodec::AAC);
}

// Waits until the recorder reaches `wanted`; the error's text when it fails or hangs.
// The wait looks at the error between short waits, since a failing recorder may not
// change state at all.
QCoro::Task<QString> waitForRecorderState(QPointer<QMediaRecorder> recorder,
                                          QMediaRecorder::RecorderState wanted) {
    TimeSource& time = RealTimeSource::instance();
    for (std::int64_t waited = 0; recorder && recorder->recorderState() != wanted;
         waited += kRecorderPollMs) {
        if (recorder->error() != QMediaRecorder::NoError) {
            co_return recorder->errorString();
        }
        if (waited >= kRecorderStateTimeoutMs) {
            co_return QStringLiteral("recording failed: the recorder did not respond");
        }
        auto changed = waitForSignal(recorder.data(), &QMediaRecorder::recorderStateChanged, time,
                                     kRecorderPollMs);
        co_await changed;
    }
    // Empty means no error, but it is also the result when the recorder was deleted during the
    // wait, which is why stop() tests recorder_ once more.
    co_return QString();
}

} // namespace

PluginAudioRecorderGateway::PluginAudioRecorderGateway(QObject* parent)
    : AudioRecorderGateway(parent) {
}

PluginAudioRecorderGateway::~PluginAudioRecorderGateway() {
    dispose();
}

QCoro::Task<bool> PluginAudioRecorderGateway::hasPermission() {
    // Linux asks nothing for the microphone.
    co_return true;
}

QCoro::Task<void> PluginAudioRecorderGateway::start(QString path) {
    if (disposed_) {
        throw std::runtime_error("recorder disposed");
    }
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        throw std::runtime_error("no input device");
    }
    // Checked up front so that a missing encoder gives a clear message instead of a recorder error
    // later.
    if (!canEncodeAacInMp4()) {
        throw std::runtime_error("this system has no AAC encoder for MP4 (GStreamer plug-ins)");
    }
    // Built on the first recording and reused by the following ones.
    if (!session_) {
        session_ = std::make_unique<QMediaCaptureSession>();
        input_ = new QAudioInput(device, this);
        recorder_ = new QMediaRecorder(this);
        session_->setAudioInput(input_);
        session_->setRecorder(recorder_);
    }
    // Set on every start, because the default input may have changed since the session was built.
    input_->setDevice(device);
    QMediaFormat format(QMediaFormat::MPEG4);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    recorder_->setMediaFormat(format);
    recorder_->setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
    // 128000 bits per second are 16000 bytes, so a minute of sound takes about 960 kB.
    recorder_->setAudioBitRate(128000);
    recorder_->setAudioSampleRate(44100);
    recorder_->setAudioChannelCount(2);
    recorder_->setOutputLocation(QUrl::fromLocalFile(path));
    // Kept as stop()'s fallback when the recorder does not report a local file.
    path_ = path;
    recorder_->record();
    QCoro::Task<QString> waiting = waitForRecorderState(recorder_, QMediaRecorder::RecordingState);
    const QString error = co_await waiting;
    if (!error.isEmpty()) {
        throw std::runtime_error(error.toStdString());
    }
}

QCoro::Task<std::optional<QString>> PluginAudioRecorderGateway::stop() {
    // Nothing is being recorded, so there is no clip to return; this is not an error.
    if (!recorder_ || disposed_ || recorder_->recorderState() == QMediaRecorder::StoppedState) {
        co_return std::nullopt;
    }
    recorder_->stop();
    // The file is complete only once the recorder has stopped, so its location and size are read
    // after this wait.
    QCoro::Task<QString> waiting = waitForRecorderState(recorder_, QMediaRecorder::StoppedState);
    const QString error = co_await waiting;
    if (!error.isEmpty()) {
        throw std::runtime_error(error.toStdString());
    }
    if (!recorder_) {
        co_return std::nullopt;
    }
    const QUrl written = recorder_->actualLocation();
    // The recorder may write to another name than the one requested, for example with an extension
    // added, so its own answer takes precedence.
    const QString file = written.isLocalFile() ? written.toLocalFile() : path_;
    const QFileInfo info(file);
    // A missing or empty file counts as no clip.
    if (!info.exists() || info.size() == 0) {
        co_return std::nullopt;
    }
    co_return file;
}

void PluginAudioRecorderGateway::startAmplitude(int intervalMs) {
    // Ends an earlier measurement, so that a repeated call does not leave two timers running.
    stopAmplitude();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        emit amplitudeFailed(QStringLiteral("no input device"));
        return;
    }
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // The fallback may have another sample type or channel count, so readLevel() takes the format
    // from the source and does not assume 16-bit mono.
    if (!device.isFormatSupported(format)) {
        format = device.preferredFormat();
    }
    levelSource_ = std::make_unique<QAudioSource>(device, format);
    // The returned device belongs to levelSource_ and must not be used after that is reset.
    levelDevice_ = levelSource_->start();
    if (!levelDevice_) {
        levelSource_.reset();
        emit amplitudeFailed(QStringLiteral("input level capture did not start"));
        return;
    }
    levelTimer_ = new QTimer(this);
    connect(levelTimer_, &QTimer::timeout, this, &PluginAudioRecorderGateway::readLevel);
    levelTimer_->start(intervalMs);
}

void PluginAudioRecorderGateway::readLevel() {
    if (!levelSource_ || !levelDevice_) {
        return;
    }
    // Takes everything captured since the last tick, so each peak covers roughly one interval.
    const QByteArray data = levelDevice_->readAll();
    const QAudioFormat format = levelSource_->format();
    double peak = 0.0;
    const int bytes = format.bytesPerSample();
    // An unknown sample format has 0 bytes per sample and would loop forever without the first
    // test. A trailing partial sample is skipped: 7 bytes of Int16 are read at 0, 2 and 4.
    for (qsizetype at = 0; bytes > 0 && at + bytes <= data.size(); at += bytes) {
        // Samples are scaled to the range -1 to 1 and the loudest counts, whatever its sign or
        // channel. A peak of 0.5 gives 20 * log10(0.5), about -6 dB, and full scale gives 0.
        peak = std::max(peak, std::abs(static_cast<double>(
                                  format.normalizedSampleValue(data.constData() + at))));
    }
    // Silence is minus infinity, which the recorder reads as the lowest level.
    emit amplitudeDbfs(peak > 0.0 ? 20.0 * std::log10(peak)
                                  : -std::numeric_limits<double>::infinity());
}

void PluginAudioRecorderGateway::stopAmplitude() {
    if (levelTimer_) {
        levelTimer_->stop();
        // Deleted later because a receiver of amplitudeDbfs may call this from within the timer's
        // own timeout.
        levelTimer_->deleteLater();
    }
    if (levelSource_) {
        levelSource_->stop();
        levelSource_.reset();
    }
}

void PluginAudioRecorderGateway::dispose() {
    if (disposed_) {
        return;
    }
    // Set before the teardown, so a repeated call, such as the destructor's after an explicit
    // dispose(), returns early.
    disposed_ = true;
    stopAmplitude();
    if (recorder_ && recorder_->recorderState() != QMediaRecorder::StoppedState) {
        recorder_->stop();
    }
    // A wait still running on the recorder notices the deletion through its QPointer and ends.
    delete recorder_;
    delete input_;
    session_.reset();
}

PluginAudioPlayerGateway::PluginAudioPlayerGateway(QObject* parent)
    : AudioPlayerGateway(parent), player_(std::make_unique<PluginAudioGateway>()) {
    connect(player_.get(), &AudioGateway::completed, this, &AudioPlayerGateway::completed);
}

PluginAudioPlayerGateway::~PluginAudioPlayerGateway() = default;

QCoro::Task<void> PluginAudioPlayerGateway::play(QString path) {
    // Completes when the clip is ready to play. If loading throws, the exception goes to the
    // caller and playback is not started.
    QCoro::Task<void> loading = player_->setFilePath(std::move(path));
    co_await loading;
    QCoro::Task<void> resuming = player_->resume();
    co_await resuming;
}

QCoro::Task<void> PluginAudioPlayerGateway::stop() {
    QCoro::Task<void> stopping = player_->stop();
    co_await stopping;
}

void PluginAudioPlayerGateway::dispose() {
    // Only the Qt player inside is deleted and the gateway object stays, so a later stop() does
    // nothing and a later play() throws.
    player_->dispose();
}
