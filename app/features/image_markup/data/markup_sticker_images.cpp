/*
 * Decodes stickers in the background and keeps the images by asset path. A load answers from the
 * cache, else joins a pending decode, else registers a new one and runs it; the decode then stores
 * its image, drops the pending entry and wakes the waiters. The maps and the disposed flag have no
 * lock, so callers must stay on one thread.
 */
#include "features/image_markup/data/markup_sticker_images.h"

#include "core/logging/dev_log.h"
#include "shared/assets/asset_resolver.h"
#include "utils/background/background_task.h"

#include <QCoroFuture>
#include <QFile>
#include <QFuture>
#include <QImageReader>
#include <QPromise>

#include <stdexcept>

// Later loads of an asset wait on `done` and read `result` once it is set.
struct MarkupStickerImages::PendingDecode {
    QPromise<void> promise;
    QFuture<void> done;
    std::optional<Result<QImage>> result;
};

MarkupStickerImages::MarkupStickerImages(Decoder decoder)
    : decoder_(decoder ? std::move(decoder) : Decoder(&MarkupStickerImages::decodeAsset)) {
}

MarkupStickerImages::~MarkupStickerImages() = default;

QCoro::Task<Result<QImage>> MarkupStickerImages::load(QString asset) {
    if (const auto found = images_.constFind(asset); found != images_.cend()) {
        co_return Success<QImage>{*found};
    }
    if (const auto running = pending_.constFind(asset); running != pending_.cend()) {
        // Own the entry across the wait: the decode removes it from the map before it finishes the
        // promise. Nothing of the cache is touched after the wait, so a waiter may outlive it.
        const std::shared_ptr<PendingDecode> pending = *running;
        const QFuture<void> done = pending->done;
        co_await done;
        const Result<QImage> shared = *pending->result;
        co_return shared;
    }
    auto pending = std::make_shared<PendingDecode>();
    pending->done = pending->promise.future();
    pending->promise.start();
    // Registered before the decode starts, because the task runs at once up to its first
    // suspension and removes this entry when it ends.
    pending_.insert(asset, pending);
    QCoro::Task<Result<QImage>> decoding = decode(asset, pending);
    const Result<QImage> result = co_await decoding;
    co_return result;
}

QCoro::Task<Result<QImage>> MarkupStickerImages::decode(QString asset,
                                                        std::shared_ptr<PendingDecode> pending) {
    // The notifier may let the cache go while the decode runs.
    const std::shared_ptr<MarkupStickerImages> self = shared_from_this();
    std::optional<Result<QImage>> result;
    try {
        // The decoder and the path are copied into the closure, so the background work uses no
        // member of the cache.
        std::function<QImage()> work = [decoder = decoder_, asset] { return decoder(asset); };
        QCoro::Task<QImage> decoding = runInBackground(std::move(work));
        QImage image = co_await decoding;
        if (image.isNull()) {
            throw std::runtime_error("the sticker decoded to no image");
        }
        // The editor may have closed during the wait; storing the image now would refill a cache
        // already emptied.
        if (disposed_) {
            image = QImage();
            result.emplace(Failure{QStringLiteral("Editor closed")});
        } else {
            images_.insert(asset, image);
            result.emplace(Success<QImage>{image});
        }
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        devLogAs<MarkupStickerImages>(QStringLiteral("Failed to decode sticker ") + asset +
                                      QStringLiteral(": ") + text);
        result.emplace(Failure{text, std::current_exception()});
    }
    // A failure is not remembered: with no entry in either map, the next load of the asset decodes
    // again.
    pending_.remove(asset);
    // The result must be set before the promise finishes, since waiters dereference it as soon as
    // they wake.
    pending->result = result;
    pending->promise.finish();
    co_return *result;
}

std::optional<QImage> MarkupStickerImages::operator[](const QString& asset) const {
    if (const auto found = images_.constFind(asset); found != images_.cend()) {
        return *found;
    }
    return std::nullopt;
}

// Running decodes are not cancelled; they remove their own pending entries when they end.
void MarkupStickerImages::dispose() {
    disposed_ = true;
    images_.clear();
}

QImage MarkupStickerImages::decodeAsset(const QString& asset) {
    const QString file = AssetResolver::resolve(asset);
    if (file.isEmpty()) {
        throw std::runtime_error(("no such sticker asset: " + asset).toStdString());
    }
    QImageReader reader(file);
    // The format is also empty when the file cannot be read or the WebP plugin is absent, so those
    // cases fail here too.
    if (reader.format() != "webp") {
        throw std::runtime_error(("not a WebP image: " + asset).toStdString());
    }
    QImage image = reader.read();
    if (image.isNull()) {
        throw std::runtime_error(reader.errorString().toStdString());
    }
    return image;
}
