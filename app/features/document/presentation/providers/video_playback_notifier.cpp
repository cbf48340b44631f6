/*
 * Plays one source through one player and turns what that player reports into a single failed
 * flag. build makes the player, connects its signals and opens the source. Later log entries go
 * through handleLog, which either notes a recoverable error or sets the flag, and retry opens the
 * same player again. teardown cuts the signals and hands the player to a background disposal, so
 * the notifier can go away while the player is still shutting down.
 */
#include "features/document/presentation/providers/video_playback_notifier.h"

#include "base_repositories/api/http_request_options.h"
#include "core/logging/dev_log.h"
#include "features/document/data/video/player_failure.h"
#include "features/document/data/video/video_player_loader.h"

#include <QUrl>

namespace {

// Takes the player by value, so the coroutine frame owns it until dispose has ended. The caller
// drops the task, so a failure has to be caught and logged here or it would go unnoticed.
QCoro::Task<void> disposeInBackground(std::unique_ptr<IVideoPlayer> player, QString failureText,
                                      QString sourceForLog, QString logName) {
    try {
        QCoro::Task<void> disposing = player->dispose();
        co_await disposing;
    } catch (const std::exception& error) {
        devLog(failureText + sourceForLog + QStringLiteral(": ") + QString::fromUtf8(error.what()),
               logName);
    } catch (...) {
        devLog(failureText + sourceForLog, logName);
    }
}

} // namespace

QString videoSourceForLog(const QString& source) {
    if (source.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        source.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        return urlForLog(QUrl(source));
    }
    return source;
}

void disposeVideoPlayerLater(std::unique_ptr<IVideoPlayer> player, QString failureText,
                             QString sourceForLog, QString logName) {
    if (!player) {
        return;
    }
    // A QCoro task runs on after its handle is dropped, so the caller does not wait for the
    // disposal to end.
    QCoro::Task<void> disposing = disposeInBackground(std::move(player), std::move(failureText),
                                                      std::move(sourceForLog), std::move(logName));
    Q_UNUSED(disposing);
}

VideoPlaybackNotifier::~VideoPlaybackNotifier() {
    teardown();
}

VideoPlaybackState VideoPlaybackNotifier::build(Ref& ref) {
    // Lets go of a player left from an earlier build. alive_ has to be set after this call,
    // because teardown clears it.
    teardown();
    started_ = false;
    alive_ = true;
    ref.onDispose([this] { teardown(); });
    if (source_.isEmpty()) {
        devLogAs<VideoPlaybackNotifier>(QStringLiteral("refused a source it may not open"));
        return {nullptr, true};
    }
    const VideoPlayerFactory& makePlayer = ref.read(videoPlayerFactoryProvider);
    player_ = makePlayer ? makePlayer(VideoPlayerConfig{}) : nullptr;
    if (!player_) {
        devLogAs<VideoPlaybackNotifier>(QStringLiteral("no player for ") +
                                        videoSourceForLog(source_));
        return {nullptr, true};
    }
    IVideoPlayer* player = player_.get();
    // Both signals are connected before open, so what the player reports while opening is heard
    // too.
    playingSubscription_ =
        QObject::connect(player, &IVideoPlayer::playingChanged, player,
                         [this](bool playing) { handlePlayingChanged(playing); });
    logSubscription_ =
        QObject::connect(player, &IVideoPlayer::logged, player,
                         [this](const VideoPlayerLogEntry& entry) { handleLog(entry); });
    // The player goes into the state even when opening failed, since retry works on that same
    // player.
    return {player, !open()};
}

bool VideoPlaybackNotifier::open() {
    try {
        player_->open(source_);
        return true;
    } catch (const std::exception& error) {
        devLogAs<VideoPlaybackNotifier>(QStringLiteral("open failed for ") +
                                        videoSourceForLog(source_) + QStringLiteral(": ") +
                                        QString::fromUtf8(error.what()));
    } catch (...) {
        devLogAs<VideoPlaybackNotifier>(QStringLiteral("open failed for ") +
                                        videoSourceForLog(source_));
    }
    return false;
}

void VideoPlaybackNotifier::retry() {
    if (!alive_ || !player_) {
        return;
    }
    // Cleared before opening, so a failure logged during open is not wiped out afterwards.
    // started_ keeps its value here; only build resets it.
    setState(state().copyWith(false));
    if (!open()) {
        fail();
    }
}

void VideoPlaybackNotifier::fail() {
    if (alive_) {
        setState(state().copyWith(true));
    }
}

void VideoPlaybackNotifier::handlePlayingChanged(bool playing) {
    // A later pause leaves started_ true; handleLog passes it on when judging whether an error is
    // fatal.
    if (playing) {
        started_ = true;
    }
}

void VideoPlaybackNotifier::handleLog(const VideoPlayerLogEntry& entry) {
    if (!alive_ || !isPlayerErrorLevel(entry.level)) {
        return;
    }
    const QString detail = videoSourceForLog(source_) + QStringLiteral(" — ") + entry.prefix +
                           QStringLiteral(": ") + entry.text;
    if (isFatalPlayerLog(entry, started_)) {
        devLogAs<VideoPlaybackNotifier>(QStringLiteral("playback failed for ") + detail);
        fail();
        return;
    }
    devLogAs<VideoPlaybackNotifier>(QStringLiteral("recoverable player error for ") + detail);
}

// Runs from build, from onDispose and from the destructor. Repeating it is harmless: moving
// player_ out leaves it null, and disposeVideoPlayerLater returns at once on null. The signals are
// cut first because the player may outlive this object, which their handlers captured.
void VideoPlaybackNotifier::teardown() {
    alive_ = false;
    QObject::disconnect(playingSubscription_);
    QObject::disconnect(logSubscription_);
    disposeVideoPlayerLater(std::move(player_), QStringLiteral("player dispose failed for "),
                            videoSourceForLog(source_), QString::fromLatin1(logName));
}

const Provider<VideoPlayerFactory> videoPlayerFactoryProvider(
    [](Ref&) -> VideoPlayerFactory {
        return [](const VideoPlayerConfig& config) { return createVideoPlayer(config); };
    },
    {.name = "videoPlayerFactory"});

const NotifierProviderFamily<VideoPlaybackNotifier, QString>
    videoPlaybackProvider({.name = "videoPlayback", .autoDispose = true});
