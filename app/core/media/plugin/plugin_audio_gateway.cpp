/*
 * Plays audio through one QMediaPlayer and turns its signals into the gateway's own. Setting a
 * source is a coroutine that sleeps until the player reports a change, looks at status and error
 * again, and ends when the media is ready, has failed or the player is gone. Errors leave as
 * exceptions during a load and as a signal afterwards, in both cases with the same short fixed
 * texts. Disposing deletes the player, which also wakes a load still waiting.
 */
#include "core/media/plugin/plugin_audio_gateway.h"

#include "core/logging/dev_log.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QUrl>

#include <coroutine>
#include <memory>
#include <stdexcept>

namespace {

// The texts below are what classifyAudioError reads; they never carry the address,
// which may be a signed link.
std::runtime_error loadError(const QMediaPlayer& player) {
    // Lower-cased so that the searches below ignore case: "Not Found" and "not found" give the
    // same result.
    const QString detail = player.errorString().toLower();
    switch (player.error()) {
    case QMediaPlayer::NetworkError:
        return std::runtime_error("network error");
    case QMediaPlayer::FormatError:
        return std::runtime_error("unsupported format");
    case QMediaPlayer::ResourceError:
        // A resource error covers several causes, so the detail text decides: a missing file
        // first, then a timeout, and malformed media for whatever is left.
        if (detail.contains(QLatin1String("404")) || detail.contains(QLatin1String("not found"))) {
            return std::runtime_error("not found");
        }
        if (detail.contains(QLatin1String("timed out")) ||
            detail.contains(QLatin1String("timeout"))) {
            return std::runtime_error("timeout");
        }
        return std::runtime_error("malformed media");
    case QMediaPlayer::AccessDeniedError:
        return std::runtime_error("access denied");
    case QMediaPlayer::NoError:
        break;
    }
    return std::runtime_error("media cannot be played");
}

// EndOfMedia counts as loaded because the source was readable to its end. LoadingMedia and
// StalledMedia do not, so load() keeps waiting on them.
bool isLoaded(QMediaPlayer::MediaStatus status) {
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferingMedia ||
           status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::EndOfMedia;
}

// Resumes on the player's next status change, error or destruction.
struct PlayerChange {
    QMediaPlayer* player;
    // One cell shared by the three copies of `wake`: the first signal empties it, and a later one
    // finds nothing to resume.
    std::shared_ptr<std::coroutine_handle<>> waiter = std::make_shared<std::coroutine_handle<>>();

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        *waiter = handle;
        // Shared because each connection copies `wake` while the list is still being filled; a
        // list held by value would miss the connections added afterwards.
        auto connections = std::make_shared<std::vector<QMetaObject::Connection>>();
        auto wake = [waiter = waiter, connections] {
            // The connections go before the coroutine resumes, since it may run straight into its
            // next wait and connect anew.
            for (const QMetaObject::Connection& connection : *connections) {
                QObject::disconnect(connection);
            }
            if (*waiter) {
                // The cell is emptied before resume(), which runs the coroutine at once, inside
                // the player's signal.
                std::exchange(*waiter, {}).resume();
            }
        };
        connections->push_back(QObject::connect(player, &QMediaPlayer::mediaStatusChanged, wake));
        connections->push_back(QObject::connect(player, &QMediaPlayer::errorOccurred, wake));
        connections->push_back(QObject::connect(player, &QObject::destroyed, wake));
    }
    void await_resume() const {}
};

} // namespace

PluginAudioGateway::PluginAudioGateway(QObject* parent) : AudioGateway(parent) {
    available_ = !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
    if (!available_) {
        devLog(QStringLiteral("no audio decoder on this system — playback unavailable"),
               QStringLiteral("PluginAudioGateway"));
        return;
    }
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::positionChanged, this, &AudioGateway::positionChanged);
    connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        // Zero or less means the length is not known yet, so it is not passed on.
        if (ms > 0) {
            emit durationChanged(ms);
        }
    });
    connect(player_, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                emit playingChanged(state == QMediaPlayer::PlayingState);
            });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia) {
                    emit completed();
                }
            });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError && !loading_ && player_) {
            emit failed(QString::fromUtf8(loadError(*player_).what()));
        }
    });
}

PluginAudioGateway::~PluginAudioGateway() = default;

// The common gate for loading, resuming, pausing and reading the duration: it throws instead of
// returning a null player. The decoder check comes first, because without a decoder player_ is
// null as well and would look disposed.
QMediaPlayer& PluginAudioGateway::player() const {
    if (!available_) {
        throw std::runtime_error("unsupported format");
    }
    if (!player_) {
        throw std::runtime_error("player disposed");
    }
    return *player_;
}

QCoro::Task<void> PluginAudioGateway::setUrl(QString url) {
    QCoro::Task<void> loading = load(QUrl(url));
    co_await loading;
}

QCoro::Task<void> PluginAudioGateway::setFilePath(QString path) {
    // Checked before the player sees the path, so a missing file is reported as "not found"
    // whatever the media back end would say.
    if (!QFileInfo(path).isFile()) {
        throw std::runtime_error("not found");
    }
    QCoro::Task<void> loading = load(QUrl::fromLocalFile(path));
    co_await loading;
}

QCoro::Task<void> PluginAudioGateway::load(QUrl source) {
    if (!source.isValid() || source.isEmpty()) {
        throw std::runtime_error("not found");
    }
    // This may throw, so it comes before loading_ is set; otherwise the flag would stay on and
    // silence later errors.
    QPointer<QMediaPlayer> player = &this->player();
    loading_ = true;
    const QPointer<PluginAudioGateway> self(this);
    // The gateway may be destroyed while the load is suspended, so the flag is only touched while
    // `self` still points to it.
    const auto loaded = [&] {
        if (self) {
            loading_ = false;
        }
    };
    player->setSource(source);
    // One change is seldom the last: a source may go to LoadingMedia, wait again, then reach
    // LoadedMedia and leave the loop. A deleted player ends it too, as QPointer is already null
    // when destroyed() is emitted.
    while (player && !isLoaded(player->mediaStatus())) {
        if (player->mediaStatus() == QMediaPlayer::InvalidMedia ||
            player->error() != QMediaPlayer::NoError) {
            loaded();
            throw loadError(*player);
        }
        PlayerChange change{player};
        co_await change;
    }
    loaded();
    if (!player) {
        throw std::runtime_error("player disposed");
    }
}

QCoro::Task<void> PluginAudioGateway::resume() {
    // An exception from player() is stored in the task and appears when the caller awaits it. The
    // task does not wait for playback to begin.
    player().play();
    co_return;
}

QCoro::Task<void> PluginAudioGateway::pause() {
    player().pause();
    co_return;
}

QCoro::Task<void> PluginAudioGateway::stop() {
    // Without a player nothing plays.
    if (player_) {
        player_->stop();
    }
    co_return;
}

QCoro::Task<std::optional<std::chrono::milliseconds>> PluginAudioGateway::duration() {
    const qint64 ms = player().duration();
    if (ms <= 0) {
        co_return std::nullopt;
    }
    co_return std::chrono::milliseconds{ms};
}

void PluginAudioGateway::dispose() {
    // Deleting the player wakes a pending load(), which then throws "player disposed". Both
    // pointers become null, so a second call deletes nothing.
    delete player_.data();
    delete output_.data();
}
