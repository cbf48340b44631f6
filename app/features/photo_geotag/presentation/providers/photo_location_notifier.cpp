/*
 * Turns a photo's key into its GPS stamp: a key that starts with "http" is first resolved to a
 * local file through the file cache, then the file is read and parsed in a background task. A file
 * that cannot be had or opened gives an empty result, not an error.
 */
#include "features/photo_geotag/presentation/providers/photo_location_notifier.h"

#include "features/cache/domain/usecases/file_cache_use_cases.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "features/photo_geotag/data/exif_geo_stamp.h"
#include "utils/background/background_task.h"

#include <QFile>
#include <QFileInfo>

std::optional<GeoStamp> PhotoLocationNotifier::readStamp(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return stampFromExif(file.readAll());
}

QCoro::Task<std::optional<GeoStamp>> PhotoLocationNotifier::build(Ref& ref) {
    QString path = key_;
    if (key_.startsWith(QLatin1String("http"))) {
        const std::shared_ptr<GetCachedFileUseCase> cache = ref.read(getCachedFileUseCaseProvider);
        QCoro::Task<Result<QString>> fetching = cache->call(key_);
        const Result<QString> cached = co_await fetching;
        const QString* local = cached.data();
        if (!local) {
            co_return std::nullopt;
        }
        path = *local;
    }
    // The lambda holds its own copy of the path and calls a static method, so the read does not
    // touch the notifier from another thread.
    std::function<std::optional<GeoStamp>()> reading = [path] { return readStamp(path); };
    QCoro::Task<std::optional<GeoStamp>> read = runInBackground(std::move(reading));
    const std::optional<GeoStamp> stamp = co_await read;
    co_return stamp;
}
