/*
 * Finds the video plug-in, loads it a single time and hands out players made by its entry
 * function. The outcome, good or bad, is kept in a function-local static, so createVideoPlayer
 * costs no second load and a failed load is not tried again.
 */
#include "features/document/data/video/video_player_loader.h"

#include "core/logging/dev_log.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace {

QString defaultVideoPluginPath() {
    // dladdr reports which binary holds this function's own address, which gives the folder to
    // look in; if that fails, the bare name leaves the search to the system loader.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&defaultVideoPluginPath), &info) == 0 ||
        info.dli_fname == nullptr) {
        return QStringLiteral("velmora_video");
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname))
        .absoluteDir()
        .filePath(QStringLiteral("velmora_video"));
}

} // namespace

const VideoPlayerLoad& loadVideoPlayer() {
    static const VideoPlayerLoad load = [] {
        QString path = qEnvironmentVariable("VELMORA_VIDEO_PLUGIN");
        if (path.isEmpty()) {
            path = defaultVideoPluginPath();
        }
        VideoPlayerLoad loaded;
        // Never unloaded: players made by it may outlive any one caller.
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) {
            loaded.error = QStringLiteral("video plug-in not loaded: ") + library.errorString();
        } else {
            loaded.entry =
                reinterpret_cast<VideoPlayerEntry>(library.resolve(VELMORA_VIDEO_PLAYER_ENTRY));
            if (!loaded.entry) {
                loaded.error =
                    QStringLiteral("video plug-in has no entry point: ") + library.fileName();
            }
        }
        if (!loaded.entry) {
            devLog(loaded.error + QStringLiteral(" — videos cannot be played"),
                   QStringLiteral("VideoDocumentView"));
        }
        return loaded;
    }();
    return load;
}

std::unique_ptr<IVideoPlayer> createVideoPlayer(const VideoPlayerConfig& config) {
    const VideoPlayerLoad& load = loadVideoPlayer();
    // With no entry the result is null, so callers must test it before use.
    return load.entry ? std::unique_ptr<IVideoPlayer>(load.entry(&config)) : nullptr;
}
