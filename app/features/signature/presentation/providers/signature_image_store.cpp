/*
 * Finds where a signature image lives and loads it into a shared, observable entry.
 * resolveSignatureImage maps a source string to a target, and entry returns the one
 * SignatureImageEntry for that target, starting a local or network load on first request. Both
 * loads decode in the background and finish by setting the entry's state to an image or an error,
 * which emits changed. whenLoaded lets a coroutine wait for that with a time limit.
 */
#include "features/signature/presentation/providers/signature_image_store.h"

#include "common_widget/images/image_cache.h"
#include "features/signature/presentation/utils/signature_background_remover.h"
#include "features/signature/presentation/utils/signature_delta_images.h"
#include "utils/background/background_task.h"
#include "utils/common/full_file_url.h"

#include "framework/async/coro.h"
#include "framework/async/time_source.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPointer>

SignatureImageTarget resolveSignatureImage(const QString& source,
                                           const QHash<QString, QString>& uploadCache) {
    if (source.isEmpty()) {
        return {};
    }
    // The upload cache comes first because it can turn an upload id into a file or address. An id
    // that is not cached has no location to load from, so the later check gives it the default
    // target.
    const auto cached = uploadCache.constFind(source);
    if (cached != uploadCache.cend()) {
        if (isTransparentSignatureFile(cached.value())) {
            return {SignatureImageTarget::Kind::localFile, cached.value()};
        }
        const QString url = resolveFullFileUrl(cached.value());
        return url.isEmpty() ? SignatureImageTarget{}
                             : SignatureImageTarget{SignatureImageTarget::Kind::network, url};
    }
    if (isSignatureUploadId(source)) {
        return {};
    }
    const QString url = resolveFullFileUrl(source);
    return url.isEmpty() ? SignatureImageTarget{}
                         : SignatureImageTarget{SignatureImageTarget::Kind::network, url};
}

// The state is stored before the signal, so slots that read it see the new value.
void SignatureImageEntry::setState(AsyncValue<QImage> state) {
    state_ = std::move(state);
    emit changed();
}

SignatureImageStore::SignatureImageStore(std::shared_ptr<ImageCache> network)
    : network_(std::move(network)) {
}

SignatureImageStore::~SignatureImageStore() = default;

// The size is asked for before decoding, so a wide image is shrunk while it is read. An image
// twice decodeWidth and 600 high becomes decodeWidth by 300; narrower ones keep their size. The
// minimum of 1 matters for very flat images: four times decodeWidth by 1 would round to height 0.
// Unreadable bytes give a null image, which the callers turn into an error.
QImage SignatureImageStore::decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > decodeWidth) {
        reader.setScaledSize(QSize(
            decodeWidth,
            std::max(1, int(std::lround(double(size.height()) * decodeWidth / size.width())))));
    }
    return reader.read();
}

std::shared_ptr<SignatureImageEntry>
SignatureImageStore::entry(const SignatureImageTarget& target) {
    // The kind is part of the key, so a file path and an address with the same text stay apart.
    const QString key = QString::number(int(target.kind)) + u':' + target.location;
    if (const auto found = entries_.constFind(key); found != entries_.cend()) {
        return found.value();
    }
    auto entry = std::make_shared<SignatureImageEntry>();
    // Stored before loading starts, so later requests share the running load. A failed entry is
    // found the same way and is not loaded again here.
    entries_.insert(key, entry);
    switch (target.kind) {
    case SignatureImageTarget::Kind::broken:
        entry->setState(AsyncValue<QImage>::error(QStringLiteral("no image source")));
        break;
    case SignatureImageTarget::Kind::localFile:
        loadLocal(entry, target.location);
        break;
    case SignatureImageTarget::Kind::network:
        loadNetwork(entry, target.location);
        break;
    }
    return entry;
}

void SignatureImageStore::loadLocal(std::shared_ptr<SignatureImageEntry> entry, QString path) {
    ++localFileReads_;
    std::function<QImage()> work = [path] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return QImage();
        }
        return decode(file.readAll());
    };
    // The coroutine lambda takes its data as parameters, which are kept in the coroutine frame.
    // Captures would belong to the temporary lambda object, which is gone by the time the
    // background read finishes.
    [](std::shared_ptr<SignatureImageEntry> target,
       std::function<QImage()> read) -> QCoro::Task<void> {
        QCoro::Task<QImage> reading = runInBackground(std::move(read));
        const QImage image = co_await reading;
        target->setState(image.isNull()
                             ? AsyncValue<QImage>::error(QStringLiteral("image did not decode"))
                             : AsyncValue<QImage>::data(image));
    }(std::move(entry), std::move(work));
}

void SignatureImageStore::loadNetwork(std::shared_ptr<SignatureImageEntry> entry, QString url) {
    if (!network_) {
        entry->setState(AsyncValue<QImage>::error(QStringLiteral("no picture cache")));
        return;
    }
    std::shared_ptr<ImageCacheEntry> file = network_->fetch(url);
    // Returns false while the file is still loading, and true once the outcome is settled: an
    // error is set or decoding has begun.
    const auto apply = [entry, file]() -> bool {
        const AsyncValue<QByteArray>& fetched = file->state();
        if (fetched.isLoading()) {
            return false;
        }
        if (fetched.hasError()) {
            entry->setState(AsyncValue<QImage>::error(fetched.error().message));
            return true;
        }
        std::function<QImage()> work = [bytes = fetched.value()] { return decode(bytes); };
        [](std::shared_ptr<SignatureImageEntry> target,
           std::function<QImage()> decoding) -> QCoro::Task<void> {
            QCoro::Task<QImage> reading = runInBackground(std::move(decoding));
            const QImage image = co_await reading;
            target->setState(image.isNull()
                                 ? AsyncValue<QImage>::error(QStringLiteral("image did not decode"))
                                 : AsyncValue<QImage>::data(image));
        }(entry, std::move(work));
        return true;
    };
    // The file may already be in the cache, in which case there might be no further signal to wait
    // for.
    if (apply()) {
        return;
    }
    // The picture file stays held until it has arrived; the connection ends with the entry.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(file.get(), &ImageCacheEntry::changed, entry.get(),
                                   [apply, connection, file] {
                                       // Disconnecting after the first settled result keeps a
                                       // later signal from decoding the picture again.
                                       if (apply()) {
                                           QObject::disconnect(*connection);
                                       }
                                   });
}

QCoro::Task<bool> SignatureImageStore::whenLoaded(std::shared_ptr<SignatureImageEntry> entry,
                                                  TimeSource& time, std::int64_t timeoutMs) {
    // The limit covers the whole wait, not each signal: with 5000 ms allowed, a signal after 2000
    // that leaves the entry loading leaves 3000 for the next round. An entry that has already
    // finished skips the loop, even with a timeout of 0.
    const std::int64_t deadline = time.elapsedMs() + timeoutMs;
    while (entry->state().isLoading()) {
        const std::int64_t left = deadline - time.elapsedMs();
        if (left <= 0) {
            co_return false;
        }
        auto waiting = waitForSignal(entry.get(), &SignatureImageEntry::changed, time, left);
        const auto signalled = co_await waiting;
        if (!signalled) {
            co_return false;
        }
    }
    co_return entry->state().hasValue() && !entry->state().hasError();
}
