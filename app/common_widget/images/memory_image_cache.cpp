/*
 * Fetches pictures over HTTP and shares them by address. live_ finds entries that views still hold
 * without keeping them alive, while done_ keeps finished bytes within a cost bound for later
 * requests. fetch() tries live_, then done_, and only then calls start(), whose reply handler
 * fills done_ and sets the entry's state.
 */
#include "common_widget/images/memory_image_cache.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

constexpr int kMemoryImageCachePictureTimeoutMs = 30000;

int costOf(const QByteArray& bytes) {
    return int(std::min<qint64>(bytes.size(), std::numeric_limits<int>::max()));
}
} // namespace

MemoryImageCache::MemoryImageCache(qint64 maxBytes)
    : network_(std::make_unique<QNetworkAccessManager>()) {
    done_.setMaxCost(qint64(std::min<qint64>(maxBytes, std::numeric_limits<int>::max())));
}

MemoryImageCache::~MemoryImageCache() {
    // Replies belong to their entries, which views may keep after we are gone:
    // end the downloads now so no reply outlives its manager.
    for (const auto& weak : std::as_const(live_)) {
        if (auto entry = weak.lock()) {
            const auto replies = entry->findChildren<QNetworkReply*>();
            for (QNetworkReply* reply : replies) {
                // abort() emits finished at once, so the handler is disconnected first; it would
                // otherwise write into this cache while it is being destroyed.
                reply->disconnect(entry.get());
                reply->abort();
                delete reply;
            }
            // Views still waiting get a failure, since no reply will come any more.
            if (entry->state().isLoading()) {
                entry->setState(
                    AsyncValue<QByteArray>::error(QStringLiteral("Request cancelled.")));
            }
        }
    }
}

std::shared_ptr<ImageCacheEntry> MemoryImageCache::fetch(const QString& url) {
    // A live entry is returned whatever its state, so a failed address is tried again only after
    // its last holder lets go.
    if (auto existing = live_.value(url).lock()) {
        return existing;
    }
    // Expired entries leave their keys behind; they are swept out once the table has grown past
    // 256.
    if (live_.size() > 256) {
        live_.removeIf([](const auto& item) { return item.value().expired(); });
    }
    auto entry = std::make_shared<ImageCacheEntry>(url);
    live_.insert(url, entry);
    if (const QByteArray* bytes = done_.object(url)) {
        entry->setState(AsyncValue<QByteArray>::data(*bytes));
        return entry;
    }
    start(entry);
    return entry;
}

void MemoryImageCache::start(const std::shared_ptr<ImageCacheEntry>& entry) {
    const QUrl url(entry->url(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        entry->setState(AsyncValue<QByteArray>::error(QStringLiteral("Invalid image address.")));
        return;
    }
    // Counted after the address check, so a refused address is no download.
    ++downloads_;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // A stalled picture fails instead of loading for ever.
    request.setTransferTimeout(kMemoryImageCachePictureTimeoutMs);
    QNetworkReply* reply = network_->get(request);
    // The entry owns its download: when the last view lets go, it is aborted.
    reply->setParent(entry.get());
    ImageCacheEntry* target = entry.get();
    // Using this is sound here because the destructor deletes the replies of entries that outlive
    // the cache.
    QObject::connect(reply, &QNetworkReply::finished, target, [this, target, reply] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A reply without an HTTP status reads as 0 and fails too.
        if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
            // The address may carry a signature; it stays out of the message.
            const QString reason =
                status > 0 ? QStringLiteral("HTTP %1").arg(status)
                           : QStringLiteral("network error %1").arg(int(reply->error()));
            target->setState(AsyncValue<QByteArray>::error(
                QStringLiteral("Image download failed (%1).").arg(reason)));
            return;
        }
        const QByteArray bytes = reply->readAll();
        // The cache owns its copy and may drop it at once if it exceeds the bound, so the entry is
        // given the local bytes.
        done_.insert(target->url(), new QByteArray(bytes), costOf(bytes));
        target->setState(AsyncValue<QByteArray>::data(bytes));
    });
}
