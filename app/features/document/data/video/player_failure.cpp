/*
 * Turns a player's log into a failure that can be awaited. playerFailure() waits on one shared
 * flight, which either a fatal log entry or the player's destruction finishes, whichever comes
 * first; only the entry leads to a throw. An entry must pass both the level test and the test of
 * where it came from.
 */
#include "features/document/data/video/player_failure.h"

#include "framework/async/shared_flight.h"

#include <QPointer>

bool isFatalPlayerLog(const VideoPlayerLogEntry& entry, bool playbackStarted) {
    const QString& prefix = entry.prefix;
    if (prefix == QLatin1String("file") || prefix == QLatin1String("stream") ||
        prefix == QLatin1String("cplayer")) {
        return true;
    }
    if (prefix == QLatin1String("ffmpeg")) {
        // Other ffmpeg messages are let pass, even at error level.
        return entry.text.startsWith(QLatin1String("tcp:"));
    }
    if (prefix == QLatin1String("vd") || prefix == QLatin1String("ad")) {
        // Decoder errors are fatal only until playback has started.
        return !playbackStarted;
    }
    return false;
}

bool isPlayerErrorLevel(const QString& level) {
    return level == QLatin1String("error") || level == QLatin1String("fatal");
}

// what_ is built from toString(), which reads message_, so message_ must stay declared before
// what_.
PlayerFailureException::PlayerFailureException(const VideoPlayerLogEntry& entry)
    : message_(entry.prefix + QStringLiteral(": ") + entry.text), what_(toString().toStdString()) {
}

QString PlayerFailureException::toString() const {
    return QStringLiteral("PlayerFailureException(") + message_ + QLatin1Char(')');
}

QCoro::Task<void> playerFailure(IVideoPlayer* player) {
    // The entry, or nothing when the player went away.
    auto flight = std::make_shared<SharedFlight<std::optional<VideoPlayerLogEntry>>>();
    QPointer<IVideoPlayer> guard(player);
    // A null player ends the task at once with nothing thrown.
    if (!player) {
        co_return;
    }
    const QMetaObject::Connection onLog = QObject::connect(
        player, &IVideoPlayer::logged, player, [flight](const VideoPlayerLogEntry& entry) {
            // Later fatal entries are ignored, as the flight is finished only once.
            if (!flight->isDone() && isPlayerErrorLevel(entry.level) &&
                isFatalPlayerLog(entry, false)) {
                flight->finish(entry);
            }
        });
    const QMetaObject::Connection onGone = QObject::connect(player, &QObject::destroyed, [flight] {
        if (!flight->isDone()) {
            flight->finish(std::nullopt);
        }
    });
    const std::optional<VideoPlayerLogEntry> entry =
        co_await SharedFlight<std::optional<VideoPlayerLogEntry>>::wait(flight);
    QObject::disconnect(onLog);
    QObject::disconnect(onGone);
    if (entry) {
        throw PlayerFailureException(*entry);
    }
}
