// libmpv behind IVideoPlayer. Every call into mpv runs on the UI thread; mpv's own threads
// only post a wake-up, and the events are read on the UI thread.
#include "features/document/data/video/video_player.h"
#include "features/document/data/video/video_player_loader.h"

#include "utils/background/background_task.h"

#include <QBuffer>
#include <QMetaObject>

#include <mpv/client.h>
#include <mpv/render.h>

#include <clocale>
#include <stdexcept>

namespace {

// Ids given to mpv_observe_property; they come back as reply_userdata, and handleProperty() picks
// the member to update by them.
enum PropertyId : std::uint64_t {
    kCoreIdle = 1,
    kDuration,
    kTimePos,
    kVolume,
    kMute,
};

// State reaches this object by two paths. Log lines, file events and property changes are drained
// from mpv's queue and cached in members for the getters; pictures come through the render context
// and are kept in frame_. A null handle_ means the player has been disposed, and the methods that
// call mpv check for it or are reached only while it is set.
class MpvVideoPlayer final : public IVideoPlayer {
public:
    explicit MpvVideoPlayer(const VideoPlayerConfig& config)
        : frameWidthLimit_(config.frameWidthLimit) {
        // mpv refuses to start under a locale whose decimal mark is not a dot.
        std::setlocale(LC_NUMERIC, "C");
        handle_ = mpv_create();
        if (!handle_) {
            throw std::runtime_error("mpv_create failed");
        }
        // With a value other than "libmpv", mpv shows the video through that output itself and no
        // render context is made below.
        const QByteArray output = qEnvironmentVariable("VELMORA_VIDEO_OUTPUT", "libmpv").toUtf8();
        setOption("vo", output.constData());
        // Our own controls and settings only: no config files, scripts, key bindings or
        // on-screen controller.
        setOption("config", "no");
        setOption("load-scripts", "no");
        setOption("osc", "no");
        setOption("input-default-bindings", "no");
        setOption("input-vo-keyboard", "no");
        setOption("terminal", "no");
        setOption("ytdl", "no");
        setOption("hwdec", "no");
        // Frames are drawn on the UI thread: rendering must not wait there for a frame's
        // display time, or every click and screen-reader call waits with it.
        setOption("video-timing-offset", "0");
        // At the end of a file mpv stays on it instead of unloading it, and idle keeps the core
        // running with no file, so open() may come long after construction.
        setOption("keep-open", "yes");
        setOption("idle", "yes");
        setOption("audio-display", "no");
        if (config.muted) {
            setOption("mute", "yes");
        }
        // Zero or less leaves mpv's own limits. The figure applies to the data ahead and the data
        // behind separately, so 8 MiB here allows about 16 MiB in all.
        if (config.demuxerCacheBytes > 0) {
            const QByteArray bytes = QByteArray::number(config.demuxerCacheBytes);
            setOption("demuxer-max-bytes", bytes.constData());
            setOption("demuxer-max-back-bytes", bytes.constData());
        }
        if (mpv_initialize(handle_) < 0) {
            // The destructor does not run when a constructor throws, so the core has to be ended
            // here.
            mpv_terminate_destroy(handle_);
            handle_ = nullptr;
            throw std::runtime_error("mpv_initialize failed");
        }
        // This is the lowest severity delivered; error and fatal messages come as well.
        mpv_request_log_messages(handle_, "warn");
        // mpv also reports an observed property's initial value, so the cached members are filled
        // without asking.
        mpv_observe_property(handle_, kCoreIdle, "core-idle", MPV_FORMAT_FLAG);
        mpv_observe_property(handle_, kDuration, "duration", MPV_FORMAT_DOUBLE);
        mpv_observe_property(handle_, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
        mpv_observe_property(handle_, kVolume, "volume", MPV_FORMAT_DOUBLE);
        mpv_observe_property(handle_, kMute, "mute", MPV_FORMAT_FLAG);
        mpv_set_wakeup_callback(handle_, &MpvVideoPlayer::wakeUp, this);
        if (output == "libmpv") {
            mpv_render_param params[] = {
                {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                {MPV_RENDER_PARAM_INVALID, nullptr},
            };
            // A failure here does not stop the player: render_ stays null, and the playback
            // restart event stands in for the first frame.
            if (mpv_render_context_create(&render_, handle_, params) < 0) {
                render_ = nullptr;
            } else {
                mpv_render_context_set_update_callback(render_, &MpvVideoPlayer::frameWakeUp, this);
            }
        }
    }

    // Ends the core on the calling thread and may block there; after dispose() the handle is null
    // and nothing is left to do.
    ~MpvVideoPlayer() override { release(); }

    void open(const QString& source) override {
        if (!handle_) {
            throw std::runtime_error("player disposed");
        }
        const QByteArray path = source.toUtf8();
        const char* command[] = {"loadfile", path.constData(), "replace", nullptr};
        // Pause outlasts a change of file in mpv, so it is cleared before the next one loads.
        setFlag("pause", false);
        // This only starts the load. An error here means the command was refused; a file that
        // cannot be opened is reported later by the end-file event.
        const int error = mpv_command(handle_, command);
        if (error < 0) {
            throw std::runtime_error(mpv_error_string(error));
        }
        // Arms firstFrameRendered() for this file. Events are read on this same thread, so none
        // can be handled between the command and this line.
        loading_ = true;
    }

    void setAudioEnabled(bool enabled) override {
        if (handle_) {
            // This selects or drops the audio track itself, apart from the mute flag and the
            // volume.
            mpv_set_property_string(handle_, "aid", enabled ? "auto" : "no");
        }
    }
    void setPaused(bool paused) override { setFlag("pause", paused); }
    bool isPlaying() const override { return playing_; }
    void seek(std::chrono::milliseconds position) override {
        if (!handle_) {
            return;
        }
        // mpv takes the position as text in seconds: 1500 ms becomes "1.500".
        const QByteArray seconds = QByteArray::number(position.count() / 1000.0, 'f', 3);
        const char* command[] = {"seek", seconds.constData(), "absolute", nullptr};
        // Sent without waiting, so a slow seek does not hold up the UI thread.
        mpv_command_async(handle_, 0, command);
    }
    std::chrono::milliseconds position() const override { return position_; }
    void setVolume(int volume) override {
        if (handle_) {
            // Values outside the range are pulled in, so 150 is sent as 100.
            double value = std::clamp(volume, 0, 100);
            mpv_set_property(handle_, "volume", MPV_FORMAT_DOUBLE, &value);
        }
    }
    int volume() const override { return volume_; }
    void setMuted(bool muted) override { setFlag("mute", muted); }
    bool isMuted() const override { return muted_; }
    std::optional<std::chrono::microseconds> duration() const override {
        if (!handle_) {
            return duration_;
        }
        double seconds = 0;
        // Asks mpv directly, since the cached value changes only when an event is drained. A
        // missing or zero length falls back to that cache; 12.5 s gives 12500000 µs.
        if (mpv_get_property(handle_, "duration", MPV_FORMAT_DOUBLE, &seconds) >= 0 &&
            seconds > 0) {
            return std::chrono::microseconds(qint64(seconds * 1e6));
        }
        return duration_;
    }

    QByteArray screenshotJpeg() override {
        // The picture is the last one drawn, so it has the reduced size chosen by frameSize(), and
        // there is none before the first frame.
        if (frame_.isNull()) {
            return {};
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        frame_.save(&buffer, "JPG", 85);
        return bytes;
    }

    // Takes effect with the next frame drawn; the one already held is not redrawn.
    void setRenderSize(const QSize& size) override { renderSize_ = size; }
    bool renderInto(QImage& target) override {
        if (frame_.isNull()) {
            return false;
        }
        // QImage shares its pixels, so this is cheap. drawFrame() puts a new image in frame_ and
        // does not paint over the old one, so the target keeps its picture.
        target = frame_;
        return true;
    }

    QCoro::Task<void> dispose() override {
        // Detaching comes first, so nothing here can reach the core while it quits, and a second
        // call finds no handle and ends.
        mpv_handle* handle = detach();
        if (!handle) {
            co_return;
        }
        // Quitting can wait on a stalled network read: off the UI thread.
        std::function<int()> quit = [handle] {
            // Only the handle is captured, not this object, which may therefore be destroyed
            // before the quit is done.
            mpv_terminate_destroy(handle);
            return 0;
        };
        QCoro::Task<int> quitting = runInBackground(std::move(quit));
        co_await quitting;
    }

private:
    static void wakeUp(void* self) {
        // mpv calls this on a thread of its own and forbids calls back into it from here. The
        // queued call runs on this object's thread, and Qt drops it if the object is destroyed
        // first.
        QMetaObject::invokeMethod(static_cast<MpvVideoPlayer*>(self), &MpvVideoPlayer::drainEvents,
                                  Qt::QueuedConnection);
    }
    static void frameWakeUp(void* self) {
        // Posted for the same reason: rendering from inside the update callback is not allowed.
        QMetaObject::invokeMethod(static_cast<MpvVideoPlayer*>(self), &MpvVideoPlayer::drawFrame,
                                  Qt::QueuedConnection);
    }

    void setOption(const char* name, const char* value) {
        mpv_set_option_string(handle_, name, value);
    }
    void setFlag(const char* name, bool value) {
        if (handle_) {
            // mpv reads a flag as an int, so the address of the bool must not be passed.
            int flag = value ? 1 : 0;
            mpv_set_property(handle_, name, MPV_FORMAT_FLAG, &flag);
        }
    }

    void drainEvents() {
        // One wake-up can stand for several events, so the queue is read until it is empty. The
        // handle is tested again each round because a slot called from handleEvent() may dispose
        // the player.
        while (handle_) {
            // A zero timeout returns at once. The event is valid only until the next call, so
            // handlers copy what they keep.
            mpv_event* event = mpv_wait_event(handle_, 0);
            if (event->event_id == MPV_EVENT_NONE) {
                break;
            }
            handleEvent(*event);
        }
    }

    void handleEvent(const mpv_event& event) {
        switch (event.event_id) {
        case MPV_EVENT_LOG_MESSAGE: {
            const auto* message = static_cast<const mpv_event_log_message*>(event.data);
            emit logged({QString::fromUtf8(message->prefix), QString::fromUtf8(message->level),
                         QString::fromUtf8(message->text).trimmed()});
            break;
        }
        case MPV_EVENT_PLAYBACK_RESTART:
            // Without a render context no frame is drawn here: playing is the first frame.
            if (!render_ && loading_) {
                // Cleared before the signal, so a later restart, such as after a seek, does not
                // announce a first frame again.
                loading_ = false;
                emit firstFrameRendered();
            }
            break;
        case MPV_EVENT_FILE_LOADED:
            loaded_ = true;
            updatePlaying();
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<const mpv_event_end_file*>(event.data);
            loaded_ = false;
            updatePlaying();
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                // Reported as a log entry whose prefix and level count as fatal, so a waiting
                // playerFailure() throws for a file that could not be played.
                emit logged({QStringLiteral("cplayer"), QStringLiteral("error"),
                             QString::fromUtf8(mpv_error_string(end->error))});
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE:
            handleProperty(event.reply_userdata,
                           *static_cast<const mpv_event_property*>(event.data));
            break;
        default:
            break;
        }
    }

    void handleProperty(std::uint64_t id, const mpv_event_property& property) {
        // mpv sends no value while a property is unavailable, for instance with no file loaded;
        // data must not be read then.
        const bool has = property.format != MPV_FORMAT_NONE && property.data;
        switch (id) {
        case kCoreIdle:
            // An unknown state counts as idle, and so as not playing.
            coreIdle_ = has ? *static_cast<int*>(property.data) != 0 : true;
            updatePlaying();
            break;
        case kDuration:
            duration_ = has ? std::optional<std::chrono::microseconds>(std::chrono::microseconds(
                                  qint64(*static_cast<double*>(property.data) * 1e6)))
                            : std::nullopt;
            emit positionChanged();
            break;
        case kTimePos:
            // Seconds become whole milliseconds: 3.25 gives 3250. Without a value the position
            // returns to zero.
            position_ = std::chrono::milliseconds(
                has ? qint64(*static_cast<double*>(property.data) * 1000) : 0);
            emit positionChanged();
            break;
        case kVolume:
            // Rounds to the nearest whole number, so 49.6 becomes 50; without a value the last
            // volume stays.
            volume_ = has ? int(*static_cast<double*>(property.data) + 0.5) : volume_;
            emit positionChanged();
            break;
        case kMute:
            muted_ = has && *static_cast<int*>(property.data) != 0;
            emit positionChanged();
            break;
        default:
            break;
        }
    }

    void updatePlaying() {
        // Both are needed: the core can be idle with a file loaded, as when it is paused or
        // waiting for data.
        const bool playing = loaded_ && !coreIdle_;
        if (playing != playing_) {
            playing_ = playing;
            emit playingChanged(playing);
        }
    }

    // The video's own size, no larger than the surface asked for nor the width limit: the
    // view scales the picture up itself, so drawing it bigger only costs time.
    QSize frameSize() const {
        std::int64_t width = 0;
        std::int64_t height = 0;
        if (mpv_get_property(handle_, "dwidth", MPV_FORMAT_INT64, &width) < 0 ||
            mpv_get_property(handle_, "dheight", MPV_FORMAT_INT64, &height) < 0 || width <= 0 ||
            height <= 0) {
            return {};
        }
        QSize size{int(width), int(height)};
        // Only ever shrinks. A 1920 × 1080 video on an 800 × 800 surface becomes 800 × 450, and a
        // width limit of 640 then makes it 640 × 360.
        if (!renderSize_.isEmpty() &&
            (size.width() > renderSize_.width() || size.height() > renderSize_.height())) {
            size = size.scaled(renderSize_, Qt::KeepAspectRatio);
        }
        if (frameWidthLimit_ > 0 && size.width() > frameWidthLimit_) {
            size = size.scaled(frameWidthLimit_, size.height(), Qt::KeepAspectRatio);
        }
        // Very flat pictures can lose a side: 4000 × 2 fitted into 800 × 600 comes to 800 × 0,
        // which is returned as no size.
        return size.isEmpty() ? QSize() : size;
    }

    void drawFrame() {
        if (!render_ || !handle_) {
            return;
        }
        // The update call must follow each wake-up and tells whether there is a new frame; other
        // wake-ups end here.
        if (!(mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME)) {
            return;
        }
        const QSize size = frameSize();
        if (size.isEmpty()) {
            return;
        }
        QImage image(size, QImage::Format_RGB32);
        int pixels[2] = {size.width(), size.height()};
        size_t stride = size_t(image.bytesPerLine());
        // The entries point at the locals above, which must live until the render call returns.
        // The "bgr0" byte order matches Format_RGB32 on little-endian machines.
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SW_SIZE, pixels},
            {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},
            {MPV_RENDER_PARAM_SW_STRIDE, &stride},
            {MPV_RENDER_PARAM_SW_POINTER, image.bits()},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (mpv_render_context_render(render_, params) < 0) {
            return;
        }
        // Replaced only after a successful render, so a failed one leaves the previous picture in
        // place.
        frame_ = std::move(image);
        emit frameReady();
        if (loading_) {
            loading_ = false;
            emit firstFrameRendered();
        }
    }

    // Stops every callback into this object; the caller ends the core.
    mpv_handle* detach() {
        // mpv requires the render context to be freed before its core is destroyed, so this comes
        // ahead of handing out the handle.
        if (render_) {
            mpv_render_context_set_update_callback(render_, nullptr, nullptr);
            mpv_render_context_free(render_);
            render_ = nullptr;
        }
        mpv_handle* handle = handle_;
        if (handle) {
            mpv_set_wakeup_callback(handle, nullptr, nullptr);
        }
        handle_ = nullptr;
        return handle;
    }

    void release() {
        if (mpv_handle* handle = detach()) {
            mpv_terminate_destroy(handle);
        }
    }

    mpv_handle* handle_ = nullptr;
    mpv_render_context* render_ = nullptr;
    int frameWidthLimit_ = 0;
    QSize renderSize_;
    // The last picture drawn. It is kept through dispose() and until the next file's first frame
    // replaces it.
    QImage frame_;
    // True from an accepted open() until firstFrameRendered() is emitted for it.
    bool loading_ = false;
    bool loaded_ = false;
    // Starts as idle, so a loaded file does not count as playing until mpv reports otherwise.
    bool coreIdle_ = true;
    bool playing_ = false;
    bool muted_ = false;
    int volume_ = 100;
    std::chrono::milliseconds position_{0};
    std::optional<std::chrono::microseconds> duration_;
};

} // namespace

extern "C" Q_DECL_EXPORT IVideoPlayer* velmoraVideoPlayer(const VideoPlayerConfig* config) {
    // A constructor failure becomes a null result, as exceptions should not cross the C entry. A
    // null config means the defaults, and the caller owns the player.
    try {
        return new MpvVideoPlayer(config ? *config : VideoPlayerConfig{});
    } catch (...) {
        return nullptr;
    }
}
