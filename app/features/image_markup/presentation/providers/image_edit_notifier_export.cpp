// ImageEditNotifier: export of the edited batch.
#include "features/image_markup/presentation/providers/image_edit_notifier.h"

#include "core/logging/dev_log.h"
#include "features/image_markup/presentation/widgets/image_markup_compositor.h"
#include "framework/async/time_source.h"
#include "framework/state/ref.h"
#include "utils/background/background_task.h"
#include "utils/image/image_transform_util.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <stdexcept>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Throws instead of returning empty bytes, so an unreadable file ends the export with Qt's
        // message and does not go on as an empty image.
        throw std::runtime_error(file.errorString().toStdString());
    }
    return file.readAll();
}

// Created new and owner-only: a file or link already at the name fails the write instead of
// being followed or overwritten.
qint64 writeNewPrivateFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        throw std::runtime_error(file.errorString().toStdString());
    }
    const qint64 written = file.write(bytes);
    // A short write or a failed flush can leave a partial file, which is deleted. The error text
    // is read first, because remove() can reset it.
    if (written != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        file.remove();
        throw std::runtime_error(error.toStdString());
    }
#ifdef Q_OS_UNIX
    ::fsync(file.handle());
#endif
    return written;
}

// The name before its last full stop, unless that full stop opens the name.
QString editedStem(const QString& name) {
    // "a.b.jpg" gives "a.b", while ".jpg" and "photo" come back whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

// Works through the images one after another and publishes the list once the whole batch is done,
// so a failure midway publishes no images. Setting isExporting first makes a second call return at
// once until this run ends.
QCoro::Task<void> ImageEditNotifier::exportImages() {
    if (state().isExporting || state().items.isEmpty()) {
        co_return;
    }
    const LifetimeToken alive = guard();
    setState(state().copyWith({.isExporting = true}));
    // A copy of the list, so edits made while a write is awaited do not change what this run
    // exports.
    const QList<ImageEditItem> items = state().items;
    QList<EditedImage> exported;
    exported.reserve(items.size());
    try {
        for (const ImageEditItem& item : items) {
            if (!item.isEdited()) {
                exported.append(EditedImage{item.path, item.name, item.size, item.source});
                continue;
            }
            QCoro::Task<std::optional<EditedImage>> writing = writeEdited(item);
            const std::optional<EditedImage> written = co_await writing;
            // An empty result needs no message here: writeEdited has already called fail, or the
            // notifier is gone.
            if (!alive || !written) {
                co_return;
            }
            exported.append(*written);
        }
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        devLogAs<ImageEditNotifier>(QStringLiteral("Export failed: ") + text);
        if (alive) {
            fail(text);
        }
        co_return;
    }
    devLogAs<ImageEditNotifier>(QStringLiteral("exported %1 image(s)").arg(exported.size()));
    setState(state().copyWith({.isExporting = false, .exported = exported}));
}

// Reads the file, draws the markup if there is any, applies the transform and crop, and writes the
// result to a new file. The item is taken by value so that it lasts across the awaits, and alive
// is checked after each of them before members are used again.
QCoro::Task<std::optional<EditedImage>> ImageEditNotifier::writeEdited(ImageEditItem item) {
    const LifetimeToken alive = guard();
    std::function<QByteArray()> reading = [path = item.path] { return readWholeFile(path); };
    QCoro::Task<QByteArray> read = runInBackground(std::move(reading));
    QByteArray bytes = co_await read;
    if (!alive) {
        co_return std::nullopt;
    }

    const bool hasMarkup = !item.strokes.isEmpty() || !item.overlays.isEmpty();
    if (hasMarkup) {
        MarkupComposite composite{bytes,        item.quarterTurns, item.flipHorizontal,
                                  item.strokes, item.overlays,     stickers_->images()};
        // The composite holds its own reference to the bytes; dropping this one avoids keeping the
        // original file in memory for longer than compositing needs it.
        bytes.clear();
        QCoro::Task<Result<QByteArray>> compositing = services_.composite(std::move(composite));
        const Result<QByteArray> composed = co_await compositing;
        if (!alive) {
            co_return std::nullopt;
        }
        if (const Failure* failure = composed.failure()) {
            fail(failure->message);
            co_return std::nullopt;
        }
        bytes = composed.success()->data;
    }

    // A composite is already turned and mirrored; the transform then only crops.
    ImageEditSpec spec;
    spec.bytes = bytes;
    spec.quarterTurns = hasMarkup ? 0 : item.quarterTurns;
    spec.flipHorizontal = hasMarkup ? false : item.flipHorizontal;
    // The crop was turned, mirrored or refitted along with the image, so it applies to the picture
    // after both operations.
    spec.left = item.crop.left;
    spec.top = item.crop.top;
    spec.right = item.crop.right;
    spec.bottom = item.crop.bottom;
    spec.extension = item.extension();
    bytes.clear();
    QCoro::Task<Result<QByteArray>> transforming = ImageTransformUtil::apply(std::move(spec));
    const Result<QByteArray> transformed = co_await transforming;
    if (!alive) {
        co_return std::nullopt;
    }
    if (const Failure* failure = transformed.failure()) {
        fail(failure->message);
        co_return std::nullopt;
    }

    const QString folder = services_.temporaryFolder();
    if (!alive) {
        co_return std::nullopt;
    }
    if (folder.isEmpty()) {
        fail(QStringLiteral("No private folder for edited images"));
        co_return std::nullopt;
    }
    const QString stem = editedStem(item.name);
    const QString extension = item.extension().isEmpty() ? QStringLiteral("png") : item.extension();
    const qint64 now = ref().timeSource().now().toMSecsSinceEpoch();
    // The name comes from outside; on disk it stays a plain name inside the folder.
    QString fileStem = stem;
    fileStem.replace(QLatin1Char('/'), QLatin1Char('_'))
        .replace(QLatin1Char('\\'), QLatin1Char('_'));
    // At time 1000 the first file for photo.jpg is photo_edited_1000_0.jpg. The counter separates
    // images of the same name written in the same millisecond, whose paths would otherwise clash
    // and make the NewOnly open fail.
    const QString fileName = QStringLiteral("%1_edited_%2_%3.%4")
                                 .arg(fileStem)
                                 .arg(now)
                                 .arg(exportCounter_++)
                                 .arg(extension);
    const QString path = QDir(folder).filePath(fileName);
    // Path and bytes are captured by copy, so the background write does not depend on this
    // notifier.
    std::function<qint64()> writing = [path, data = transformed.success()->data] {
        return writeNewPrivateFile(path, data);
    };
    QCoro::Task<qint64> write = runInBackground(std::move(writing));
    const qint64 written = co_await write;
    if (!alive) {
        co_return std::nullopt;
    }
    // The returned name keeps the original stem without the time and counter: photo.jpg stays
    // photo.jpg, and an item with an empty extension gets .png.
    co_return EditedImage{path, stem + QLatin1Char('.') + extension, written, item.source};
}
