#pragma once

#include "features/document/data/video/video_player.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QMetaObject>
#include <QString>

#include <memory>

struct VideoPlaybackState {
    // Null when no player could be made or the source was refused.
    IVideoPlayer* player = nullptr;
    bool failed = false;

    VideoPlaybackState copyWith(bool failed) const { return {player, failed}; }
    bool operator==(const VideoPlaybackState&) const = default;
};

// The viewer's player for one source (a local path or an http(s) address; empty for a
// source that was refused, which fails without a player).
class VideoPlaybackNotifier : public Notifier<VideoPlaybackState> {
public:
    static constexpr const char* logName = "VideoPlaybackNotifier";

    explicit VideoPlaybackNotifier(QString source) : source_(std::move(source)) {}
    ~VideoPlaybackNotifier() override;

    // Clears `failed` and opens the source again on the same player.
    void retry();
    bool hasStarted() const { return started_; }

protected:
    VideoPlaybackState build(Ref& ref) override;

private:
    // False when the player refused the source.
    bool open();
    void fail();
    void handlePlayingChanged(bool playing);
    void handleLog(const VideoPlayerLogEntry& entry);
    void teardown();

    QString source_;
    std::unique_ptr<IVideoPlayer> player_;
    QMetaObject::Connection playingSubscription_;
    QMetaObject::Connection logSubscription_;
    bool started_ = false;
    bool alive_ = false;
};

// Makes the players of the viewer and of the poster capture: the video plug-in's, loaded on
// first use. Tests put a fake here.
extern const Provider<VideoPlayerFactory> videoPlayerFactoryProvider;

// Auto-disposed: closing the viewer releases the player.
extern const NotifierProviderFamily<VideoPlaybackNotifier, QString> videoPlaybackProvider;

// The source as a log line may name it: an address without its query (stored addresses
// are often signed), a local path as it is.
QString videoSourceForLog(const QString& source);

// Gives up on the player in the background: a stalled network source can hold it a while.
// A failure is logged as `failureText` followed by `sourceForLog`.
void disposeVideoPlayerLater(std::unique_ptr<IVideoPlayer> player, QString failureText,
                             QString sourceForLog, QString logName);
