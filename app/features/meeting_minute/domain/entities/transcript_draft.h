#pragma once

#include <QDateTime>
#include <QString>

// The local copy of a meeting transcript the server has not accepted yet, with the length
// of its recording and the path of the local audio file.
struct TranscriptDraft {
    QString id;
    QString eventId;
    QString meetingMinuteId;
    QString transcript;
    QString audioPath;
    qint64 recordingSeconds = 0;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Worth offering: there is text or a recording.
    bool isRestorable() const { return !transcript.isEmpty() || !audioPath.isEmpty(); }

    // The same draft with another audio path (an empty one drops a file that is gone).
    TranscriptDraft copyWith(const QString& newAudioPath) const {
        TranscriptDraft copy = *this;
        copy.audioPath = newAudioPath;
        return copy;
    }

    bool operator==(const TranscriptDraft&) const = default;
};
