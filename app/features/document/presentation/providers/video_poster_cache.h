#pragma once

#include "features/document/data/video/video_player.h"
#include "features/document/presentation/video_poster_providers.h"

#include "framework/async/shared_flight.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <optional>

class TimeSource;

// The session's poster frames, least recently used first out, and the queue that takes
// them one at a time.
class VideoPosterCache : public std::enable_shared_from_this<VideoPosterCache> {
public:
    static constexpr qint64 maxBytes = 8388608;
    static constexpr int maxEntries = 60;

    using Loader = std::function<QCoro::Task<VideoPoster>(QString source)>;

    // A hit becomes the most recently used entry.
    std::optional<VideoPoster> lookup(const QString& source);
    // The pending capture of `source` when there is one; else `loader` queued after the
    // running capture, its poster written here when it ends. A loader that throws gives
    // the empty poster and does not stop the queue.
    QCoro::Task<VideoPoster> resolve(QString source, Loader loader);

    qint64 totalBytes() const { return totalBytes_; }
    int entryCount() const { return int(order_.size()); }
    bool contains(const QString& source) const { return entries_.contains(source); }
    bool isInFlight(const QString& source) const { return inFlight_.contains(source); }

private:
    using Flight = SharedFlight<VideoPoster>;
    struct Entry {
        QString source;
        VideoPoster poster;
    };

    static QCoro::Task<void> run(std::shared_ptr<VideoPosterCache> self, QString source,
                                 Loader loader, std::shared_ptr<SharedFlight<bool>> previous,
                                 std::shared_ptr<SharedFlight<bool>> done,
                                 std::shared_ptr<Flight> flight);
    void write(const QString& source, VideoPoster poster);

    std::list<Entry> order_;
    QHash<QString, std::list<Entry>::iterator> entries_;
    qint64 totalBytes_ = 0;
    QHash<QString, std::shared_ptr<Flight>> inFlight_;
    std::shared_ptr<SharedFlight<bool>> tail_;
};

// One cache for the provider container, that is for the signed-in session.
extern const Provider<std::shared_ptr<VideoPosterCache>> videoPosterCacheProvider;

// The capture of one poster: a muted player with a 4 MiB demuxer cache, the first frame
// or a failure within 15 s, then the JPEG and the duration; the player disposed within
// 5 s. Any failure gives the empty poster.
QCoro::Task<VideoPoster> captureVideoPoster(VideoPlayerFactory makePlayer, TimeSource& time,
                                            QString source);
