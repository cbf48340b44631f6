/*
 * Renders a signature body to a trimmed PNG by drawing it in a real widget beside the caller's
 * window. captureSignature first waits for the body's images, then builds a temporary layer with
 * the preview, gives it one turn of the event loop to settle, rasterizes and deletes it, and
 * finally trims the transparent margin in the background. Widgets can be destroyed during a wait,
 * so they are held through QPointer. Images that did not load end in a Failure rather than in an
 * incomplete picture.
 */
#include "features/signature/presentation/utils/signature_capture.h"

#include "core/logging/dev_log.h"
#include "features/signature/presentation/providers/signature_image_store.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "features/signature/presentation/utils/signature_delta_images.h"
#include "features/signature/presentation/utils/signature_rasterizer.h"
#include "features/signature/presentation/widgets/signature_preview.h"
#include "utils/background/background_task.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroTimer>

#include <chrono>
#include <vector>

namespace {

const char kCaptureNotRendered[] = "Signature preview could not be rendered";

void logCapture(const QString& line) {
    devLogAs<SignatureCapture>(line);
}

// Starts every image of the body at once and waits for them, each for at most 10 s.
QCoro::Task<bool> precacheEmbeds(ProviderContainer& container, const QString& content,
                                 const QHash<QString, QString>& imageSources) {
    const QStringList sources = signatureImageRefs(content);
    if (sources.isEmpty()) {
        co_return true;
    }
    const std::shared_ptr<SignatureImageStore> store = container.read(signatureImageProvider);
    std::vector<std::pair<QString, std::shared_ptr<SignatureImageEntry>>> loads;
    for (const QString& source : sources) {
        loads.emplace_back(source, store->entry(resolveSignatureImage(source, imageSources)));
    }
    TimeSource& time = container.timeSource();
    // One deadline for the whole set, since the loads run together: if the first image takes 4 of
    // the 10 seconds, the next is waited for at most 6 more.
    const std::int64_t deadline = time.elapsedMs() + SignatureCapture::preloadTimeoutMs;
    bool allLoaded = true;
    for (const auto& [source, entry] : loads) {
        const std::int64_t left = std::max<std::int64_t>(0, deadline - time.elapsedMs());
        QCoro::Task<bool> waiting = SignatureImageStore::whenLoaded(entry, time, left);
        const bool loaded = co_await waiting;
        // A failure does not end the loop, so each missing image is logged. An entry still loading
        // after its wait is one that ran out of time.
        if (!loaded) {
            logCapture((entry->state().isLoading() ? QStringLiteral("precache timed out for ")
                                                   : QStringLiteral("precache failed for ")) +
                       source);
            allLoaded = false;
        }
    }
    co_return allLoaded;
}

} // namespace

// Crops to the smallest rectangle holding every pixel whose alpha is not 0. When the PNG does not
// decode, is fully transparent or cannot be encoded again, the input comes back unchanged, so a
// failed trim does not lose the picture.
QByteArray trimSignatureMargin(const QByteArray& png) {
    QImage image;
    if (!image.loadFromData(png, "PNG")) {
        logCapture(QStringLiteral("trim skipped — png did not decode"));
        return png;
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // The start values lie outside the picture, so the first painted pixel replaces all four, and
    // `right` stays -1 when there is none.
    int left = argb.width();
    int right = -1;
    int top = argb.height();
    int bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        int first = -1;
        int last = -1;
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (first >= 0) {
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < 0) {
        return png;
    }
    // Both corners are inclusive: columns 5 to 20 and rows 3 to 10 give 16 × 8 pixels.
    const QImage cropped = image.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
    if (cropped.width() < 1 || cropped.height() < 1) {
        return png;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Light compression: the picture goes into a PDF at once, and zlib's default costs most
    // of the trim's time.
    writer.setQuality(80);
    if (!writer.write(cropped) || bytes.isEmpty()) {
        return png;
    }
    return bytes;
}

QCoro::Task<Result<QByteArray>> captureSignature(ProviderContainer& container, QString content,
                                                 QWidget* screen,
                                                 QHash<QString, QString> imageSources) {
    const QPointer<QWidget> caller(screen);
    QWidget* window = screen ? screen->window() : nullptr;
    if (!window) {
        co_return Failure{QString::fromLatin1(kCaptureNotRendered)};
    }
    const QPointer<QWidget> overlay(window);
    // `content` and `imageSources` go into the coroutine by reference; they are by-value
    // parameters kept in this coroutine's frame, so they outlive the wait.
    QCoro::Task<bool> preloading = precacheEmbeds(container, content, imageSources);
    const bool preloaded = co_await preloading;
    // The screen or its window may have gone during the wait; both are needed below to place the
    // layer.
    if (!caller || !overlay) {
        co_return Failure{QString::fromLatin1(kCaptureNotRendered)};
    }
    if (!preloaded) {
        co_return Failure{QStringLiteral("Signature image could not be loaded")};
    }
    // The layer sits beside the window, out of sight, and goes away on every path.
    auto* layer = new SignatureCaptureLayer(overlay);
    const QPointer<QWidget> key(layer);
    Result<QByteArray> rendered = Failure{QString::fromLatin1(kCaptureNotRendered)};
    try {
        layer->setAttribute(Qt::WA_TranslucentBackground);
        layer->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(layer);
        column->setContentsMargins(0, 0, 0, 0);
        auto* preview = new SignaturePreview(container, content, layer);
        column->addWidget(preview);
        const QPoint screenLeft = caller->mapTo(overlay, QPoint(0, 0));
        // heightForWidth gives -1 for a widget whose height does not depend on its width, hence
        // the floor of 1.
        const int height = std::max(1, preview->heightForWidth(SignatureCapture::layoutWidth));
        layer->setGeometry(screenLeft.x() - SignatureCapture::offsetLeft, 0,
                           SignatureCapture::layoutWidth, height);
        layer->show();
        // The end of the frame: the layout has settled before the layer is drawn.
        QTimer frame;
        frame.setSingleShot(true);
        frame.start(0);
        co_await frame;
        rendered = rasterizeSignature(key);
    } catch (...) {
        delete key.data();
        throw;
    }
    // If the layer already went with its window during the frame, `key` is null and the delete
    // does nothing. The layer is gone before the trim starts, which needs only the bytes.
    delete key.data();
    const QByteArray* png = rendered.success() ? &rendered.success()->data : nullptr;
    if (!png) {
        co_return rendered;
    }
    std::function<QByteArray()> trimming = [bytes = *png] { return trimSignatureMargin(bytes); };
    QCoro::Task<QByteArray> trim = runInBackground(std::move(trimming));
    const QByteArray trimmed = co_await trim;
    co_return Success<QByteArray>{trimmed};
}
