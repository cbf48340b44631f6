/*
 * Finds an image's displayed size on a background task, so that the blocking file read stays off
 * the thread that awaits build.
 */
#include "features/image_markup/presentation/providers/image_display_size_notifier.h"

#include "utils/background/background_task.h"

#include <QImageIOHandler>
#include <QImageReader>

#include <stdexcept>

QSizeF ImageDisplaySizeNotifier::readDisplaySize(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty()) {
        const QString error = reader.errorString();
        throw std::runtime_error(error.toStdString());
    }
    // A quarter-turned EXIF orientation swaps the sides the reader reports.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    // A stored 4000x3000 becomes 3000x4000. The flag is also part of Qt's 270 degree value, so
    // both quarter turns are caught.
    return turned ? QSizeF(stored.height(), stored.width()) : QSizeF(stored);
}

QCoro::Task<QSizeF> ImageDisplaySizeNotifier::build(Ref&) {
    // The path is captured by copy, so the read needs nothing from the notifier.
    std::function<QSizeF()> reading = [path = path_] { return readDisplaySize(path); };
    QCoro::Task<QSizeF> read = runInBackground(std::move(reading));
    const QSizeF size = co_await read;
    co_return size;
}
