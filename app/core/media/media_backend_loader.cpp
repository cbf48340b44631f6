/*
 * Finds the media plug-in, loads it, resolves its C entry point and asks that for the backend.
 * Each stage that fails fills in the error text and leaves the backend null, so callers test the
 * pointer. The shared loader wraps one such attempt and keeps its outcome for the whole process.
 */
#include "core/media/media_backend_loader.h"

#include "core/logging/dev_log.h"
#include "core/media/media_backend.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace {

// The plug-in sits next to the library this function is in.
QString defaultMediaPluginPath() {
    // dladdr names the file that holds this function: /opt/x/lib/libA.so gives
    // /opt/x/lib/velmora_media, and QLibrary tries the "lib" prefix and ".so" suffix itself.
    // Without an answer the bare name is left to the system's library search.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&defaultMediaPluginPath), &info) == 0 ||
        info.dli_fname == nullptr) {
        return QStringLiteral("velmora_media");
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname))
        .absoluteDir()
        .filePath(QStringLiteral("velmora_media"));
}

} // namespace

MediaBackendLoad loadMediaBackendFrom(const QString& path) {
    MediaBackendLoad load;
    // Never unloaded: Qt Multimedia keeps threads and plug-ins of its own.
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        load.error = QStringLiteral("media plug-in not loaded: ") + library.errorString();
        return load;
    }
    const auto entry =
        reinterpret_cast<MediaBackendEntry>(library.resolve(VELMORA_MEDIA_BACKEND_ENTRY));
    if (entry == nullptr) {
        load.error = QStringLiteral("media plug-in has no entry point: ") + library.fileName();
        return load;
    }
    load.backend = entry();
    if (load.backend == nullptr) {
        load.error = QStringLiteral("media plug-in gave no backend: ") + library.fileName();
    }
    return load;
}

const MediaBackendLoad& loadMediaBackend() {
    // The initialiser runs once, even with several threads calling, and a failure is kept too:
    // there is no second attempt until the process restarts.
    static const MediaBackendLoad load = [] {
        QString path = qEnvironmentVariable("VELMORA_MEDIA_PLUGIN");
        if (path.isEmpty()) {
            path = defaultMediaPluginPath();
        }
        MediaBackendLoad loaded = loadMediaBackendFrom(path);
        if (!loaded.backend) {
            devLog(loaded.error + QStringLiteral(" — sounds and audio clips are unavailable"),
                   QStringLiteral("MediaBackend"));
        }
        return loaded;
    }();
    return load;
}
