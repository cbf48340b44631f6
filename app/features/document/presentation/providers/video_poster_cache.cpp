/*
 * Captures a video's first frame as a poster and keeps posters in a bounded cache.
 * captureVideoPoster lets the first frame, a player failure and a timer race to finish one shared
 * flight, then reads the picture and disposes the player under a second timer. The cache pairs a
 * list in order of use with a hash of iterators into it, and chains captures through tail_ so that
 * each waits for the one before. resolve does not look into the stored posters, so a caller who
 * wants a hit must ask lookup first.
 */
#include "features/document/presentation/providers/video_poster_cache.h"

#include "core/logging/dev_log.h"
#include "features/document/data/video/player_failure.h"
#include "features/document/presentation/providers/video_playback_notifier.h"

#include "framework/async/time_source.h"

#include <QPointer>

#include <stdexcept>

namespace {

// The log text "no frame within 15 s" repeats this value and has to change with it.
constexpr std::int64_t kPosterFrameTimeoutMs = 15000;
constexpr std::int64_t kPosterDisposeTimeoutMs = 5000;
constexpr std::int64_t kPosterDemuxerCacheBytes = 4194304;
// Wide enough for a card at twice the pixel ratio; a 1080p frame is not encoded whole.
constexpr int kPosterFrameWidth = 960;

// How the wait for the first frame ended; `failure` is empty for a frame.
struct FrameWait {
    QString failure;
};

// The frame signal, the failure watcher and the timer may each get here; the first outcome counts
// and later ones are dropped.
void finishOnce(const std::shared_ptr<SharedFlight<FrameWait>>& flight, FrameWait outcome) {
    if (!flight->isDone()) {
        flight->finish(std::move(outcome));
    }
}

QCoro::Task<void> failureInto(IVideoPlayer* player, std::shared_ptr<SharedFlight<FrameWait>> into) {
    try {
        QCoro::Task<void> failing = playerFailure(player);
        co_await failing;
    } catch (const PlayerFailureException& failure) {
        finishOnce(into, {failure.toString()});
    }
}

// True when the player was released; the player is deleted once its disposal ends, even
// after the wait gave up on it.
QCoro::Task<void> disposeInto(std::unique_ptr<IVideoPlayer> player,
                              std::shared_ptr<SharedFlight<QString>> into) {
    QString failure;
    try {
        QCoro::Task<void> disposing = player->dispose();
        co_await disposing;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    // Deleted before the flight finishes, so a waiter that resumes finds the player already gone.
    player.reset();
    if (!into->isDone()) {
        into->finish(failure);
    }
}

// Holds `time` by reference across a suspension, so the time source must outlive the wait.
QCoro::Task<void> disposePosterPlayer(std::unique_ptr<IVideoPlayer> player, TimeSource& time,
                                      QString sourceForLog) {
    auto outcome = std::make_shared<SharedFlight<QString>>();
    const TimeSource::TimerId timer = time.singleShot(kPosterDisposeTimeoutMs, nullptr, [outcome] {
        if (!outcome->isDone()) {
            outcome->finish(QStringLiteral("timed out"));
        }
    });
    // Not awaited: disposeInto owns the player and goes on after a timeout, while the wait below
    // ends with whichever finishes the flight first.
    QCoro::Task<void> disposing = disposeInto(std::move(player), outcome);
    Q_UNUSED(disposing);
    const QString failure = co_await SharedFlight<QString>::wait(outcome);
    time.cancel(timer);
    if (!failure.isEmpty()) {
        devLogAs<VideoPosterNotifier>(QStringLiteral("poster player dispose failed for ") +
                                      sourceForLog + QStringLiteral(": ") + failure);
    }
}

} // namespace

QCoro::Task<VideoPoster> captureVideoPoster(VideoPlayerFactory makePlayer, TimeSource& time,
                                            QString source) {
    const QString forLog = videoSourceForLog(source);
    std::unique_ptr<IVideoPlayer> player =
        makePlayer ? makePlayer(VideoPlayerConfig{.muted = true,
                                                  .demuxerCacheBytes = kPosterDemuxerCacheBytes,
                                                  .frameWidthLimit = kPosterFrameWidth})
                   : nullptr;
    if (!player) {
        devLogAs<VideoPosterNotifier>(QStringLiteral("poster capture failed for ") + forLog +
                                      QStringLiteral(": no player"));
        co_return VideoPoster{};
    }
    VideoPoster poster;
    // Set only after the last read from the player. If duration() threw after the bytes were
    // stored, the half-filled poster would be dropped for an empty one.
    bool captured = false;
    auto frame = std::make_shared<SharedFlight<FrameWait>>();
    const TimeSource::TimerId timer = time.singleShot(kPosterFrameTimeoutMs, nullptr, [frame] {
        finishOnce(frame, {QStringLiteral("no frame within 15 s")});
    });
    try {
        IVideoPlayer* raw = player.get();
        // The signal and the failure watcher are in place before open, so an early frame or error
        // is not missed.
        QObject::connect(raw, &IVideoPlayer::firstFrameRendered, raw,
                         [frame] { finishOnce(frame, {}); });
        QCoro::Task<void> watching = failureInto(raw, frame);
        Q_UNUSED(watching);
        raw->open(source);
        raw->setAudioEnabled(false);
        const FrameWait outcome = co_await SharedFlight<FrameWait>::wait(frame);
        if (!outcome.failure.isEmpty()) {
            // Sends a failure or timeout through the same logging path as an exception from the
            // player.
            throw std::runtime_error(outcome.failure.toStdString());
        }
        const QByteArray jpeg = raw->screenshotJpeg();
        // An empty screenshot is no failure: the poster then carries the duration without bytes.
        if (!jpeg.isEmpty()) {
            poster.bytes = jpeg;
        }
        poster.duration = raw->duration();
        captured = true;
    } catch (const std::exception& error) {
        devLogAs<VideoPosterNotifier>(QStringLiteral("poster capture failed for ") + forLog +
                                      QStringLiteral(": ") + QString::fromUtf8(error.what()));
    } catch (...) {
        devLogAs<VideoPosterNotifier>(QStringLiteral("poster capture failed for ") + forLog);
    }
    time.cancel(timer);
    // Placed after the handlers, where co_await is not allowed, so that success and failure both
    // dispose the player.
    QCoro::Task<void> disposing = disposePosterPlayer(std::move(player), time, forLog);
    co_await disposing;
    co_return captured ? poster : VideoPoster{};
}

std::optional<VideoPoster> VideoPosterCache::lookup(const QString& source) {
    const auto found = entries_.constFind(source);
    if (found == entries_.cend()) {
        return std::nullopt;
    }
    // splice moves the list node without copying it, so the iterator kept in entries_ stays valid.
    order_.splice(order_.end(), order_, *found);
    return order_.back().poster;
}

QCoro::Task<VideoPoster> VideoPosterCache::resolve(QString source, Loader loader) {
    if (const auto pending = inFlight_.constFind(source); pending != inFlight_.cend()) {
        // The copy keeps the flight alive during the wait, since run removes it from inFlight_
        // before finishing it. The second caller's loader is not used.
        const std::shared_ptr<Flight> shared = *pending;
        co_return co_await Flight::wait(shared);
    }
    auto flight = std::make_shared<Flight>();
    // Registered before run is called, because run starts at once and may reach its remove without
    // suspending.
    inFlight_.insert(source, flight);
    // Takes the old tail and becomes the new one. For sources A, B and C asked in turn, A has
    // nothing to wait for, B waits for A's `done` and C for B's.
    std::shared_ptr<SharedFlight<bool>> previous = tail_;
    auto done = std::make_shared<SharedFlight<bool>>();
    tail_ = done;
    // Passing shared_from_this keeps the cache alive until the capture ends; it needs a cache
    // owned by a shared_ptr.
    QCoro::Task<void> running =
        run(shared_from_this(), source, std::move(loader), std::move(previous), done, flight);
    Q_UNUSED(running);
    co_return co_await Flight::wait(flight);
}

QCoro::Task<void> VideoPosterCache::run(std::shared_ptr<VideoPosterCache> self, QString source,
                                        Loader loader, std::shared_ptr<SharedFlight<bool>> previous,
                                        std::shared_ptr<SharedFlight<bool>> done,
                                        std::shared_ptr<Flight> flight) {
    if (previous) {
        co_await SharedFlight<bool>::wait(previous);
    }
    VideoPoster poster;
    try {
        QCoro::Task<VideoPoster> loading = loader(source);
        poster = co_await loading;
    } catch (...) {
        poster = VideoPoster{};
    }
    // Stored and taken out of inFlight_ before the waiters are told, so they find the cache up to
    // date. An empty poster is stored as well, and lookup then returns it as a hit.
    self->write(source, poster);
    self->inFlight_.remove(source);
    flight->finish(poster);
    // Only now may the next capture start, whatever this one gave.
    done->finish(true);
}

void VideoPosterCache::write(const QString& source, VideoPoster poster) {
    if (const auto existing = entries_.find(source); existing != entries_.end()) {
        totalBytes_ -= (*existing)->poster.byteCount();
        order_.erase(*existing);
        entries_.erase(existing);
    }
    totalBytes_ += poster.byteCount();
    order_.push_back({source, std::move(poster)});
    entries_.insert(source, std::prev(order_.end()));
    // The newest entry stays even when it alone exceeds maxBytes. Posters of 5,000,000 and then
    // 4,000,000 bytes total 9,000,000, over 8,388,608, so the older one goes and 4,000,000 remain.
    while (order_.size() > 1 && (totalBytes_ > maxBytes || int(order_.size()) > maxEntries)) {
        totalBytes_ -= order_.front().poster.byteCount();
        // The hash entry goes first, as its key is read from the list node that pop_front
        // destroys.
        entries_.remove(order_.front().source);
        order_.pop_front();
    }
}

const Provider<std::shared_ptr<VideoPosterCache>>
    videoPosterCacheProvider([](Ref&) { return std::make_shared<VideoPosterCache>(); },
                             {.name = "videoPosterCache"});
