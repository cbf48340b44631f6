/*
 * Hands out a picture entry at once and fills it later from the cached file. fetch returns the
 * live entry of an address or creates one and starts loadCachedPicture, which awaits the lookup,
 * reads the file and sets the entry to bytes or an error text. Entries are held weakly, so their
 * holders decide how long they live.
 */
#include "features/cache/presentation/providers/file_cache_image_cache.h"

#include "features/cache/domain/canonical_cache_url.h"
#include "features/cache/domain/usecases/file_cache_use_cases.h"

#include <QFile>
#include <QPointer>

namespace {

QCoro::Task<void> loadCachedPicture(std::shared_ptr<GetCachedFileUseCase> files,
                                    QPointer<ImageCacheEntry> entry, QString url) {
    QString failure;
    QByteArray bytes;
    try {
        auto lookup = files->call(url);
        const Result<QString> result = co_await std::move(lookup);
        if (const auto* failed = result.failure()) {
            failure = failed->message;
        } else {
            QFile file(*result.data());
            if (file.open(QIODevice::ReadOnly)) {
                bytes = file.readAll();
            } else {
                failure = file.errorString();
            }
        }
    } catch (const std::exception& e) {
        // An address that does not parse ends here too, since the lookup throws for it.
        failure = QString::fromUtf8(e.what());
    }
    // Null once the last holder dropped the entry during the lookup. The lookup itself is not
    // cancelled.
    if (!entry) {
        co_return;
    }
    if (failure.isEmpty()) {
        entry->setState(AsyncValue<QByteArray>::data(bytes));
    } else {
        entry->setState(AsyncValue<QByteArray>::error(failure));
    }
}

} // namespace

FileCacheImageCache::FileCacheImageCache(std::shared_ptr<GetCachedFileUseCase> files)
    : files_(std::move(files)) {
}

FileCacheImageCache::~FileCacheImageCache() = default;

std::shared_ptr<ImageCacheEntry> FileCacheImageCache::fetch(const QString& url) {
    // Looked up by the full address, so two signed links to one file get two entries over one
    // cached file. An absent or expired pointer locks to null, and the insert below replaces it.
    if (std::shared_ptr<ImageCacheEntry> live = live_.value(url).lock()) {
        return live;
    }
    auto entry = std::make_shared<ImageCacheEntry>(url);
    live_.insert(url, entry);
    loadCachedPicture(files_, QPointer<ImageCacheEntry>(entry.get()), url);
    return entry;
}
