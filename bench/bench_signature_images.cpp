// Signature image work: background removal of a 12-megapixel JPEG photo of a signature
// (decode included, goal under 120 ms on one core), the capture of a typical template (a name
// line, a picture and a company line) once its picture is cached (goal under 80 ms) and the
// trim of a 960 × 480 capture (goal under 10 ms). Run on one core: taskset -c 14.
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "features/signature/presentation/utils/signature_background_remover.h"
#include "features/signature/presentation/utils/signature_capture.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// Encodes the image into memory through a QBuffer that writes straight into the returned array. A
// quality of -1 leaves the choice to Qt's handler for the format. For PNG, which stays lossless,
// Qt turns the number into a zlib level, so a higher value means less compression: 80 gives (100 -
// 80) * 9 / 91 = 1 in integer arithmetic.
QByteArray encodedAs(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A photo of a signature on slightly uneven paper, 4000 × 3000.
QByteArray signaturePhoto() {
    // RGB32 has no alpha, which suits JPEG. The pixels start uninitialised, so the gradient fill
    // below has to cover the whole rectangle.
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient paper(0, 0, 4000, 3000);
    paper.setColorAt(0, QColor(236, 234, 228));
    paper.setColorAt(1, QColor(222, 220, 214));
    painter.fillRect(image.rect(), paper);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(25, 30, 90), 28, Qt::SolidLine, Qt::RoundCap));
    // Each curve starts where the previous one ended, so the three form one unbroken pen stroke.
    QPainterPath stroke(QPointF(400, 1900));
    stroke.cubicTo(900, 600, 1300, 900, 1500, 1800);
    stroke.cubicTo(1800, 2500, 2300, 900, 2700, 1500);
    stroke.cubicTo(3000, 2000, 3300, 1100, 3700, 1300);
    painter.drawPath(stroke);
    // Ends painting before the image is read by the encoder.
    painter.end();
    return encodedAs(image, "JPG", 90);
}

// Hands out pictures it already holds.
class ReadyImageCache final : public ImageCache {
public:
    std::shared_ptr<ImageCacheEntry> fetch(const QString& url) override {
        // For an unknown URL operator[] inserts a null pointer, and the reference lets the new
        // entry be stored in place. Later fetches of that URL return the same shared entry.
        std::shared_ptr<ImageCacheEntry>& entry = entries_[url];
        if (!entry) {
            entry = std::make_shared<ImageCacheEntry>(url);
            // The entry is complete before anyone sees it, with no loading state, so no download
            // is measured.
            entry->setState(AsyncValue<QByteArray>::data(bytes));
        }
        return entry;
    }
    // Served for every URL. Set it before the first fetch: entries already created keep the bytes
    // they were given.
    QByteArray bytes;

private:
    QHash<QString, std::shared_ptr<ImageCacheEntry>> entries_;
};

// The photo is drawn and encoded once, outside the timed loop, so only the removal counts.
void BM_RemoveSignatureBackground12Mp(benchmark::State& state) {
    const QByteArray photo = signaturePhoto();
    for (auto _ : state) {
        const std::optional<QByteArray> png = removeSignatureBackground(photo);
        benchmark::DoNotOptimize(png);
        if (!png) {
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            state.SkipWithError("the photo was not processed");
            break;
        }
    }
}
BENCHMARK(BM_RemoveSignatureBackground12Mp)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CaptureTypicalTemplate(benchmark::State& state) {
    auto pictures = std::make_shared<ReadyImageCache>();
    QImage picture(660, 240, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        // The inner scope destroys the painter, which finishes the drawing before the picture is
        // encoded.
        QPainter painter(&picture);
        painter.setPen(QPen(QColor(25, 30, 90), 8));
        painter.drawLine(40, 180, 620, 60);
    }
    pictures->bytes = encodedAs(picture, "PNG");
    ProviderContainer container(std::vector<ProviderOverride>{
        imageCacheProvider.overrideWithValue(std::static_pointer_cast<ImageCache>(pictures))});
    // The body names its picture only by the id "up-1"; this entry ties that id to a URL.
    container.read(signatureUploadCacheProvider).put("up-1", "https://cdn.bench/sig.png");
    // A list of insert operations. The name carries its own line end, the newline before the
    // company name ends the picture's line, and the last operation ends the company line.
    const QString body = QString::fromUtf8(
        QJsonDocument(QJsonArray{QJsonObject{{"insert", "Aung Min Thu\n"}},
                                 QJsonObject{{"insert", QJsonObject{{"image", "up-1"}}}},
                                 QJsonObject{{"insert", "\nShwe Pyi Trading"},
                                             {"attributes", QJsonObject{{"italic", true}}}},
                                 QJsonObject{{"insert", "\n"}}})
            .toJson(QJsonDocument::Compact));
    QWidget window;
    window.resize(1280, 800);
    window.show();
    // Read after the put above, so the map already holds "up-1".
    const QHash<QString, QString> sources = container.read(signatureUploadCacheProvider).state();
    // The first capture decodes the picture into the image store; the rest find it cached.
    runTask(captureSignature(container, body, &window, sources));
    for (auto _ : state) {
        const auto png = runTask(captureSignature(container, body, &window, sources));
        // Covers both a capture that returns nothing and one that returns a result other than
        // success.
        if (!png || !png->success()) {
            state.SkipWithError("the capture failed");
            break;
        }
        benchmark::DoNotOptimize(png->success()->data);
    }
}
BENCHMARK(BM_CaptureTypicalTemplate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TrimSignatureMargin960x480(benchmark::State& state) {
    QImage capture(960, 480, QImage::Format_ARGB32);
    capture.fill(Qt::transparent);
    {
        QPainter painter(&capture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(25, 30, 90), 9));
        // The ink stays well inside the canvas, leaving about 90 transparent pixels on the left
        // and 80 at the bottom for the trim to find.
        painter.drawLine(90, 400, 860, 120);
        painter.drawText(QRect(90, 40, 500, 60), QStringLiteral("Aung Min Thu"));
    }
    // As the rasteriser writes it (zlib's fastest level).
    const QByteArray png = encodedAs(capture, "PNG", 80);
    for (auto _ : state) {
        const QByteArray trimmed = trimSignatureMargin(png);
        benchmark::DoNotOptimize(trimmed);
    }
}
BENCHMARK(BM_TrimSignatureMargin960x480)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, whose constructor loads the platform plugin. The offscreen
    // plugin lets widgets and text render without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argv here, before the benchmark library reads the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
