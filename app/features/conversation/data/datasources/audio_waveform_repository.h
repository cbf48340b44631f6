#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class AudioWaveformsDao;
class TimeSource;

// Level samples (0 to 100) of this device's own voice messages, by uploaded file id.
// Never throws: failures are logged under "AudioWaveformRepository".
class AudioWaveformRepository {
public:
    static constexpr const char* logName = "AudioWaveformRepository";

    // `time` null means the real clock.
    explicit AudioWaveformRepository(AudioWaveformsDao& dao, TimeSource* time = nullptr);

    // An empty list stores nothing (an earlier waveform stays).
    QCoro::Task<void> save(QList<int> amplitudes, QString attachmentId);
    // None when nothing is stored or the stored text does not decode.
    QCoro::Task<std::optional<QList<int>>> findByAttachmentId(QString attachmentId);
    QCoro::Task<void> remove(QString attachmentId);
    QCoro::Task<void> clear();

    static QString encode(const QList<int>& amplitudes);
    static std::optional<QList<int>> decode(const QString& stored);

private:
    AudioWaveformsDao& dao_;
    TimeSource& time_;
};
