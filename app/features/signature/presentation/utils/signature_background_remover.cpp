/*
 * Turns the paper of a signature picture transparent and keeps the result as a temporary PNG. The
 * bytes are decoded, at reduced size for a large JPEG, checked for existing transparency, scaled
 * to the working width and measured for the paper's luma; a pixel's alpha then follows from how
 * much darker than the paper it is. writeTransparentSignature wraps this with file reading, a
 * background worker and an exclusive write, and turns exceptions into a logged empty result. The
 * file name it makes and the pattern isTransparentSignatureFile checks must stay in step.
 */
#include "features/signature/presentation/utils/signature_background_remover.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "shared/data_directories.h"
#include "utils/background/background_task.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>

namespace {

void logRemover(const QString& line) {
    devLogAs<SignatureBackgroundRemover>(line);
}

// The integer weights sum to 1000, so white gives 255 and pure red gives (299 × 255 + 500) / 1000
// = 76.
int lumaOf(int red, int green, int blue) {
    // round(0.299 R + 0.587 G + 0.114 B), half away from zero; never outside 0..255.
    return std::clamp((299 * red + 587 * green + 114 * blue + 500) / 1000, 0, 255);
}

// Only alpha 0 counts; a merely translucent pixel does not. A format with no alpha channel is
// answered without the scan.
bool hasTransparentPixel(const QImage& image) {
    if (!image.hasAlphaChannel()) {
        return false;
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) == 0) {
                return true;
            }
        }
    }
    return false;
}

// A big JPEG decodes at a fraction of its size straight from the decoder (1/2, 1/4 or 1/8,
// never below the working width either way), which is what bounds the memory of a
// 10,000-pixel scan and most of the time of a 12-megapixel photo.
void decodeReduced(QImageReader& reader) {
    const QSize stored = reader.size();
    if (!stored.isValid() || !reader.supportsOption(QImageIOHandler::ScaledSize) ||
        reader.format() != "jpeg") {
        return;
    }
    // Both sides must stay at or above maxWidth, which still holds when the orientation swaps them
    // after decoding. A 4000 × 3000 photo stops at factor 2, since 4000 / 4 = 1000 is below 1200,
    // and decodes at 2000 × 1500.
    int factor = 1;
    while (factor < 8 && stored.width() / (factor * 2) >= SignatureBackgroundRemover::maxWidth &&
           stored.height() / (factor * 2) >= SignatureBackgroundRemover::maxWidth) {
        factor *= 2;
    }
    if (factor > 1) {
        reader.setScaledSize(
            QSize((stored.width() + factor - 1) / factor, (stored.height() + factor - 1) / factor));
    }
}

QImage nearestToWidth(const QImage& image, int width) {
    // Keeps the proportions: 4000 × 3000 becomes 1200 × 900. A very flat picture could round to
    // height 0, hence the floor of 1.
    const int height =
        std::max(1, int(std::lround(double(image.height()) * width / image.width())));
    QImage scaled(width, height, QImage::Format_RGBA8888);
    const QImage source = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        // The 64-bit product keeps row × height from overflowing int. Pixels are copied whole, so
        // no blended colours arise.
        const int sourceY =
            std::min(source.height() - 1, int(qint64(y) * source.height() / height));
        const auto* from = reinterpret_cast<const quint32*>(source.constScanLine(sourceY));
        auto* to = reinterpret_cast<quint32*>(scaled.scanLine(y));
        for (int x = 0; x < width; ++x) {
            to[x] = from[std::min(source.width() - 1, int(qint64(x) * source.width() / width))];
        }
    }
    return scaled;
}

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Speed over size: the file is uploaded once and is small at this width.
    writer.setQuality(80);
    if (!writer.write(image)) {
        return {};
    }
    return bytes;
}

const QRegularExpression& transparentSignatureName() {
    static const QRegularExpression pattern(QStringLiteral("^signature_\\d+\\.png$"));
    return pattern;
}

std::int64_t nowInMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Counts pixels per luma and walks up from black until nine tenths are covered. With 1000 pixels,
// 50 at luma 20 and 950 at 240, the sum is 50 at bin 20 and passes 900 at bin 240, which is
// returned. Ink is taken to be a small share of the picture, so this point falls in the paper. No
// pixels give 0.
int signaturePaperLuminance(const uchar* rgba, qsizetype pixelCount) {
    std::array<qsizetype, 256> histogram{};
    for (qsizetype pixel = 0; pixel < pixelCount; ++pixel) {
        const uchar* at = rgba + pixel * 4;
        ++histogram[lumaOf(at[0], at[1], at[2])];
    }
    const double target = 0.9 * double(pixelCount);
    qsizetype running = 0;
    for (int bin = 0; bin < 256; ++bin) {
        running += histogram[bin];
        if (double(running) >= target) {
            return bin;
        }
    }
    return 255;
}

std::optional<QByteArray> removeSignatureBackground(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The stored orientation is applied to the pixels here, since the later steps work on pixels
    // alone.
    reader.setAutoTransform(true);
    decodeReduced(reader);
    QImage image = reader.read();
    if (image.isNull()) {
        logRemover(QStringLiteral("skipped — image did not decode"));
        return std::nullopt;
    }
    // Checked before scaling, because nearest sampling could skip a few transparent pixels.
    if (hasTransparentPixel(image)) {
        logRemover(QStringLiteral("skipped — image is already transparent"));
        return std::nullopt;
    }
    image = image.width() > SignatureBackgroundRemover::maxWidth
                ? nearestToWidth(image, SignatureBackgroundRemover::maxWidth)
                : image.convertToFormat(QImage::Format_RGBA8888);
    const qsizetype pixels = qsizetype(image.width()) * image.height();
    // Rows of RGBA8888 have no padding (four bytes a pixel), so the picture is one run.
    const int paper = signaturePaperLuminance(image.constBits(), pixels);
    // Above 127 the ramp below has its full reach: even with paper at 128, ink of luma 32 or less
    // keeps all its alpha.
    if (paper <= 127) {
        logRemover(QStringLiteral("skipped — background too dark (%1)").arg(paper));
        return std::nullopt;
    }
    uchar* at = image.bits();
    for (qsizetype pixel = 0; pixel < pixels; ++pixel, at += 4) {
        // Within 24 of the paper's luma a pixel vanishes, at 96 or more below it the alpha is
        // kept, and in between it fades. For paper 240, luma 216 gives 0 steps, luma 180 gives 36
        // and alpha 255 becomes 128, and luma 144 gives 72, so 255 stays.
        const int steps = std::clamp(paper - lumaOf(at[0], at[1], at[2]) - 24, 0, 72);
        // round(alpha × steps / 72), half away from zero.
        at[3] = uchar((at[3] * steps * 2 + 72) / 144);
    }
    QByteArray png = encodePng(image);
    if (png.isEmpty()) {
        throw std::runtime_error("the PNG encoder produced no bytes");
    }
    return png;
}

QCoro::Task<std::optional<QString>>
writeTransparentSignature(QString path, std::function<std::int64_t()> nowMicros) {
    try {
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) {
            throw std::runtime_error(source.errorString().toStdString());
        }
        const QByteArray bytes = source.readAll();
        source.close();
        std::function<std::optional<QByteArray>()> work = [bytes] {
            return removeSignatureBackground(bytes);
        };
        QCoro::Task<std::optional<QByteArray>> removing = runInBackground(std::move(work));
        const std::optional<QByteArray> png = co_await removing;
        if (!png) {
            co_return std::nullopt;
        }
        const QString folder = appTemporaryDirectory();
        if (folder.isEmpty()) {
            throw std::runtime_error("no private temporary folder");
        }
        const std::int64_t micros = nowMicros ? nowMicros() : nowInMicros();
        const QString target =
            QDir(folder).filePath(QStringLiteral("signature_%1.png").arg(micros));
        // Never over a file someone put there first.
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            throw std::runtime_error(out.errorString().toStdString());
        }
        if (out.write(*png) != png->size() || !out.flush()) {
            // Read before close and remove, which can replace the error text. The partial file is
            // then removed so that no cut-off PNG stays under a valid name.
            const QString error = out.errorString();
            out.close();
            out.remove();
            throw std::runtime_error(error.toStdString());
        }
        out.close();
        co_return target;
    } catch (...) {
        logRemover(QStringLiteral("background removal failed for %1: %2")
                       .arg(path, exceptionText(std::current_exception())));
    }
    co_return std::nullopt;
}

void deleteTransparentSignature(const QString& path) {
    QFile file(path);
    // A file that is already gone is not a failure, so deleting twice logs nothing.
    if (file.exists() && !file.remove()) {
        logRemover(QStringLiteral("temp delete failed for %1: %2").arg(path, file.errorString()));
    }
}

bool isTransparentSignatureFile(const QString& path) {
    const QString folder = appTemporaryDirectory();
    if (folder.isEmpty() || path.isEmpty()) {
        return false;
    }
    // Folders are compared by canonical path, so a symlinked spelling of the temporary folder
    // still matches; a file in a subfolder of it does not.
    const QFileInfo file(path);
    return transparentSignatureName().match(file.fileName()).hasMatch() &&
           QFileInfo(file.absolutePath()).canonicalFilePath() ==
               QFileInfo(folder).canonicalFilePath();
}
