/*
 * Applies an edit in a fixed order on a background thread: orientation, quarter turns, flip, crop,
 * encode. The crop edges are fractions of the picture as it stands after turning and flipping, so
 * changing that order would cut out a different area.
 */
#include "utils/image/image_transform_util.h"

#include "core/logging/dev_log.h"
#include "utils/background/background_task.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

const QString kTransformLog = QStringLiteral("ImageTransformUtil");

// Rounds halves away from zero.
int roundHalfAway(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

QByteArray ImageTransformUtil::applyEdit(const ImageEditSpec& spec) {
    QByteArray source = spec.bytes;
    QBuffer input(&source);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    // The EXIF orientation goes into the pixels, so it no longer matters.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // remainder: -1 becomes 3, a turn of 270 degrees, and 5 becomes 1.
    const int turns = ((spec.quarterTurns % 4) + 4) % 4;
    if (turns != 0) {
        image = image.transformed(QTransform().rotate(90.0 * turns));
    }
    if (spec.flipHorizontal) {
        image = image.mirrored(true, false);
    }

    const int width = image.width();
    const int height = image.height();
    int x = roundHalfAway(width * spec.left);
    int y = roundHalfAway(height * spec.top);
    int w = roundHalfAway((spec.right - spec.left) * width);
    int h = roundHalfAway((spec.bottom - spec.top) * height);
    // A crop that covers the whole picture skips the copy.
    if (!(x < 1 && y < 1 && w >= width && h >= height)) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        w = std::clamp(w, 1, width);
        h = std::clamp(h, 1, height);
        // Position and size are clamped separately, so together they can still pass the edge. With
        // a width of 1000, left 0.6 and right 1.2 give x 600 and w 600, and the intersection cuts
        // w to 400.
        image = image.copy(QRect(x, y, w, h).intersected(image.rect()));
    }

    const QString extension = spec.extension.toLower();
    const bool jpeg = extension == QLatin1String("jpg") || extension == QLatin1String("jpeg");
    QByteArray out;
    QBuffer output(&out);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, jpeg ? "jpeg" : "png");
    if (jpeg) {
        writer.setQuality(90);
        image = image.convertToFormat(QImage::Format_RGB888);
    }
    if (!writer.write(image)) {
        return {};
    }
    return out;
}

QCoro::Task<Result<QByteArray>> ImageTransformUtil::apply(ImageEditSpec spec) {
    spec.extension = spec.extension.toLower();
    const QString extension = spec.extension;
    try {
        auto edit = runInBackground<QByteArray>([spec] { return applyEdit(spec); });
        const QByteArray bytes = co_await edit;
        // applyEdit() reports a failed decode or encode as empty bytes, which become a failure
        // here. Exceptions take the path below.
        if (!bytes.isEmpty()) {
            co_return Success<QByteArray>{bytes};
        }
        devLog(QStringLiteral("Could not decode image (%1)").arg(extension), kTransformLog);
        co_return Failure{QStringLiteral("Unsupported image format")};
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        devLog(QStringLiteral("Image edit failed: ") + error, kTransformLog);
        co_return Failure{error, std::current_exception()};
    }
}
