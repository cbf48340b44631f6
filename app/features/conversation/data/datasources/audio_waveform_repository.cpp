/*
 * Stores each waveform as one line of comma-separated numbers through the DAO and turns it back
 * into a list on reading. encode() and decode() define the text format and must change together.
 * The stored methods catch whatever the DAO throws and log it, so a failed lookup looks the same
 * to the caller as a missing waveform.
 */
#include "features/conversation/data/datasources/audio_waveform_repository.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/conversation/data/db/audio_waveforms_dao.h"
#include "framework/async/real_time_source.h"

#include <QStringList>

#include <algorithm>

namespace {

void logFailure(const QString& text, const std::exception_ptr& error) {
    devLogAs<AudioWaveformRepository>(text + QStringLiteral(": ") + exceptionText(error));
}

} // namespace

// Both the DAO and the time source are kept as references, so they must outlive the repository.
AudioWaveformRepository::AudioWaveformRepository(AudioWaveformsDao& dao, TimeSource* time)
    : dao_(dao), time_(time ? *time : RealTimeSource::instance()) {
}

// [0, 55, 100] becomes "0,55,100". Values are written as given; the range is enforced in decode().
QString AudioWaveformRepository::encode(const QList<int>& amplitudes) {
    QStringList parts;
    parts.reserve(amplitudes.size());
    for (const int value : amplitudes) {
        parts << QString::number(value);
    }
    return parts.join(QLatin1Char(','));
}

// One unreadable part rejects the whole text: "10,x,20" and the empty string give none. Numbers
// out of range are clamped instead, so "-5,250" gives [0, 100].
std::optional<QList<int>> AudioWaveformRepository::decode(const QString& stored) {
    QList<int> values;
    for (const QString& part : stored.split(QLatin1Char(','))) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
        values << std::clamp(value, 0, 100);
    }
    if (values.isEmpty()) {
        return std::nullopt;
    }
    return values;
}

// The parameters are taken by value because the coroutine can outlive the caller's own strings and
// lists.
QCoro::Task<void> AudioWaveformRepository::save(QList<int> amplitudes, QString attachmentId) {
    if (amplitudes.isEmpty()) {
        co_return;
    }
    try {
        auto task = dao_.upsert(attachmentId, encode(amplitudes), time_.now());
        co_await std::move(task);
    } catch (...) {
        logFailure(QStringLiteral("Waveform save failed for ") + attachmentId,
                   std::current_exception());
    }
}

QCoro::Task<std::optional<QList<int>>>
AudioWaveformRepository::findByAttachmentId(QString attachmentId) {
    std::optional<QList<int>> result;
    try {
        auto task = dao_.findByAttachmentId(attachmentId);
        const std::optional<AudioWaveformRow> row = co_await std::move(task);
        if (row) {
            result = decode(row->amplitudes);
        }
    } catch (...) {
        logFailure(QStringLiteral("Waveform lookup failed for ") + attachmentId,
                   std::current_exception());
        // A lookup that fails returns none, whatever had been set before.
        result.reset();
    }
    co_return result;
}

QCoro::Task<void> AudioWaveformRepository::remove(QString attachmentId) {
    try {
        auto task = dao_.deleteByAttachmentId(attachmentId);
        co_await std::move(task);
    } catch (...) {
        logFailure(QStringLiteral("Waveform delete failed for ") + attachmentId,
                   std::current_exception());
    }
}

QCoro::Task<void> AudioWaveformRepository::clear() {
    try {
        auto task = dao_.deleteAll();
        co_await std::move(task);
    } catch (...) {
        logFailure(QStringLiteral("Waveform clear failed"), std::current_exception());
    }
}
