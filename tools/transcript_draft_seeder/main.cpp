// Writes one complete transcript draft row and its WAV file (header sizes never filled in)
// into the data folder the app uses, so the app's next start repairs the header and offers
// the draft in the record sheet. The app itself has no recording engine that writes drafts.
//
//   seed_transcript_draft [--minute-id ID] [--event-id ID]
//
// Without --minute-id the draft belongs to no meeting minute (its "Skip For Now" discards it).

#include "base_repositories/local_persistence/app_database.h"
#include "features/meeting_minute/data/db/transcript_drafts_dao.h"
#include "shared/data_directories.h"

#include "framework/async/coro.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtMath>

#include <cstdio>

namespace {

// A canonical 44-byte PCM header whose RIFF and data sizes were never written (zero), then
// `seconds` of a soft tone: what a writer leaves when the app stops mid-recording.
QByteArray staleWav(int seconds) {
    constexpr int rate = 16000;
    QByteArray samples;
    QDataStream tone(&samples, QIODevice::WriteOnly);
    tone.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < rate * seconds; ++i) {
        tone << static_cast<qint16>(3000 * qSin(2 * M_PI * 440 * i / rate));
    }
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(0);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(0);
    wav.append(samples);
    return wav;
}

const char kSeederTranscript[] =
    "Good morning everyone, thanks for joining the weekly planning call.\n\n"
    "First item: the invoice export. Thandar confirmed the new format is ready for review and "
    "asked finance to test it with last month's numbers before Friday.\n\n"
    "Second item: the delayed parts from the vendor. Min Khant will ask for a revised date and "
    "copy finance, so the budget line can move if needed.\n\n"
    "Action items: invoice export review by Thursday, vendor follow-up today, next review in "
    "two weeks.";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The app's names: its data folder is found the same way.
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption minuteOption(QStringLiteral("minute-id"),
                                          QStringLiteral("Meeting minute of the draft."),
                                          QStringLiteral("id"));
    const QCommandLineOption eventOption(QStringLiteral("event-id"),
                                         QStringLiteral("Calendar event of the draft."),
                                         QStringLiteral("id"), QStringLiteral("dev-event-1"));
    parser.addOption(minuteOption);
    parser.addOption(eventOption);
    parser.process(app);

    const QString dataFolder = appDataDirectory();
    if (dataFolder.isEmpty()) {
        std::fprintf(stderr, "no application data folder\n");
        return 1;
    }
    const QString recordings = dataFolder + QStringLiteral("/meeting_recordings");
    QDir().mkpath(recordings);
    const QDateTime now = QDateTime::currentDateTime();
    const QString id = QStringLiteral("dev-draft-%1").arg(now.toSecsSinceEpoch());
    const QString audioPath = recordings + QLatin1Char('/') + id + QStringLiteral(".wav");
    constexpr int seconds = 3;
    QFile wav(audioPath);
    if (!wav.open(QIODevice::WriteOnly) || wav.write(staleWav(seconds)) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(audioPath));
        return 1;
    }
    wav.close();

    AppDatabase database(openAppDatabaseConnection());
    TranscriptDraftsCompanion row{
        .id = id,
        .eventId = parser.value(eventOption),
        .meetingMinuteId = parser.value(minuteOption),
        .transcript = QString::fromUtf8(kSeederTranscript),
        .recordingSeconds = seconds,
        .audioPath = audioPath,
        .createdAt = now,
        .updatedAt = now,
    };
    try {
        if (!runTask(database.transcriptDraftsDao().insert(row), 10000)) {
            std::fprintf(stderr, "the database did not answer\n");
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot store the draft: %s\n", e.what());
        return 1;
    }
    std::printf("transcript draft %s (minute \"%s\") with %s\n", qPrintable(id),
                qPrintable(parser.value(minuteOption)), qPrintable(audioPath));
    return 0;
}
