/*
 * Decides which address a video attachment may be played from and supplies the poster for that
 * address. videoSourceOf gives the key of the provider family; the notifier built for that key
 * asks the shared cache first and only on a miss hands it a loader that captures a frame with a
 * new player.
 */
#include "features/document/presentation/video_poster_providers.h"

#include "features/attachment/domain/entities/attachment.h"
#include "features/document/presentation/providers/video_playback_notifier.h"
#include "features/document/presentation/providers/video_poster_cache.h"
#include "utils/common/full_file_url.h"

#include <QUrl>

namespace {

bool isWebAddress(const QString& value) {
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

QString videoSourceOf(const Attachment& attachment) {
    // A local path wins over the stored address and skips the web checks below.
    if (attachment.localPath && !attachment.localPath->isEmpty()) {
        return *attachment.localPath;
    }
    const QString stored = attachment.fileUrl.trimmed();
    if (stored.isEmpty()) {
        return {};
    }
    // A stored path has no scheme; one that names another (file:, lavfi:, …) is refused
    // rather than put under the content host.
    const QString scheme = QUrl(stored).scheme().toLower();
    if (!scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return {};
    }
    // Checked after resolving, so a path that did not become a full http(s) address gives an empty
    // string.
    const QString address = resolveFullFileUrl(stored);
    return isWebAddress(address) ? address : QString();
}

QCoro::Task<VideoPoster> VideoPosterNotifier::build(Ref& ref) {
    if (source_.isEmpty()) {
        co_return VideoPoster{};
    }
    // The shared pointer keeps the cache alive while this coroutine is suspended.
    const std::shared_ptr<VideoPosterCache> cache = ref.read(videoPosterCacheProvider);
    if (std::optional<VideoPoster> hit = cache->lookup(source_)) {
        co_return *hit;
    }
    VideoPlayerFactory makePlayer = ref.read(videoPlayerFactoryProvider);
    TimeSource* time = &ref.timeSource();
    // The loader captures the factory and the time source rather than this notifier.
    VideoPosterCache::Loader loader = [makePlayer, time](QString source) {
        return captureVideoPoster(makePlayer, *time, std::move(source));
    };
    QCoro::Task<VideoPoster> resolving = cache->resolve(source_, std::move(loader));
    co_return co_await resolving;
}

const AsyncNotifierProviderFamily<VideoPosterNotifier, QString>
    videoPosterProvider({.name = "videoPoster", .autoDispose = true});
