/*
 * Draws PDF pages on a worker thread, one at a time, and holds the finished images under a byte
 * budget. want() stores the pages and width asked for, sendNext() posts the first page that has no
 * image, and received() files the result and asks for the next. Nothing is drawn until open() has
 * reported the page sizes. The bookkeeping stays on the owner's thread and the rasteriser on the
 * worker's; they exchange only queued calls and signals, so no locks are needed.
 */
#include "features/document/data/pdf/pdf_page_raster.h"

#include <QThread>

#include <cmath>

// Owns the rasteriser and calls it only from the slots' thread. Each request is answered by
// exactly one signal, on which the owner's busy flag depends.
class PdfPageRaster::Worker : public QObject {
    Q_OBJECT
public:
    explicit Worker(std::unique_ptr<PdfRasterizer> rasterizer)
        : rasterizer_(std::move(rasterizer)) {}

    void open(const QString& path) {
        PdfRasterizer::Opened opened;
        if (!rasterizer_) {
            opened.error = QStringLiteral("no rasteriser");
        } else {
            opened = rasterizer_->open(path);
        }
        emit openDone(opened.pageSizes, opened.error);
    }

    void render(int page, int pixelWidth, QSize pixels) {
        // The width travels along untouched so that received() can tell a result for an outdated
        // width.
        emit rendered(page, pixelWidth, rasterizer_ ? rasterizer_->render(page, pixels) : QImage());
    }

signals:
    void openDone(const QList<QSizeF>& sizes, const QString& error);
    void rendered(int page, int pixelWidth, const QImage& image);

private:
    std::unique_ptr<PdfRasterizer> rasterizer_;
};

PdfPageRaster::PdfPageRaster(std::unique_ptr<PdfRasterizer> rasterizer, qint64 budgetBytes,
                             QObject* parent)
    : QObject(parent), budget_(budgetBytes), thread_(new QThread(this)),
      worker_(new Worker(std::move(rasterizer))) {
    thread_->setObjectName(QStringLiteral("PdfRaster"));
    worker_->moveToThread(thread_);
    // The worker lives on that thread, so it is deleted there as the thread finishes, and the
    // rasteriser with it.
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &Worker::openDone, this,
            [this](const QList<QSizeF>& sizes, const QString& error) {
                if (!error.isEmpty()) {
                    emit failed(error);
                    return;
                }
                pageSizes_ = sizes;
                open_ = true;
                emit opened();
                sendNext();
            });
    connect(worker_, &Worker::rendered, this, &PdfPageRaster::received);
    thread_->start();
}

PdfPageRaster::~PdfPageRaster() {
    // At most one page is being drawn; its result is dropped with the worker.
    disconnect(worker_, nullptr, this, nullptr);
    thread_->quit();
    // Blocks until a page being drawn is done; a QThread must not be destroyed while it runs.
    thread_->wait();
}

void PdfPageRaster::open(const QString& path) {
    QMetaObject::invokeMethod(worker_, [worker = worker_, path] { worker->open(path); });
}

QSize PdfPageRaster::pixelSize(int page, int pixelWidth) const {
    const QSizeF size = page >= 0 && page < pageSizes_.size() ? pageSizes_.at(page) : QSizeF();
    const qreal ratio = size.height() > 0 ? size.width() / size.height() : 0;
    // Written as a negation so that NaN is caught too. Unknown or degenerate pages get a square.
    if (!(ratio > 0) || !std::isfinite(ratio)) {
        return {pixelWidth, pixelWidth};
    }
    // Pages are drawn as wide as an A4 page of the same scale would be, so a landscape page
    // gets its own width at the same resolution.
    const qreal scale = pixelWidth / 595.275590551181;
    const qreal width = size.width() * scale;
    return {std::max(1, int(std::lround(width))), std::max(1, int(std::lround(width / ratio)))};
}

void PdfPageRaster::want(const QList<int>& pages, int pixelWidth) {
    if (pixelWidth != wantedWidth_) {
        wantedWidth_ = pixelWidth;
    }
    wanted_ = pages;
    sendNext();
}

// Sends at most one page, so a new want() list takes effect as soon as the current page is done.
// The order of the list is the order of drawing.
void PdfPageRaster::sendNext() {
    if (!open_ || busy_) {
        return;
    }
    for (const int page : std::as_const(wanted_)) {
        if (page < 0 || page >= pageCount() || images_.contains(page)) {
            continue;
        }
        busy_ = true;
        const int width = wantedWidth_;
        const QSize pixels = pixelSize(page, width);
        QMetaObject::invokeMethod(worker_, [worker = worker_, page, width, pixels] {
            worker->render(page, width, pixels);
        });
        return;
    }
}

void PdfPageRaster::received(int page, int pixelWidth, const QImage& image) {
    busy_ = false;
    if (image.isNull()) {
        emit failed(QStringLiteral("page %1 could not be drawn").arg(page + 1));
        return;
    }
    // The wishes may have changed while the page was being drawn; a result nobody wants any more
    // is dropped.
    if (pixelWidth == wantedWidth_ && wanted_.contains(page)) {
        images_.insert(page, image);
        renders_[page] += 1;
        bytesHeld_ += image.sizeInBytes();
        trim();
        // Measured after trimming, so the peak leaves out the brief excess before it.
        peakBytes_ = std::max(peakBytes_, bytesHeld_);
        emit pageReady(page);
    }
    sendNext();
}

void PdfPageRaster::trim() {
    if (bytesHeld_ <= budget_) {
        return;
    }
    const int focus = wanted_.isEmpty() ? 0 : wanted_.first();
    while (bytesHeld_ > budget_ && !images_.isEmpty()) {
        // The held page farthest from the one the reader looks at, unwanted ones first.
        int drop = -1;
        int dropScore = -1;
        for (auto it = images_.cbegin(); it != images_.cend(); ++it) {
            // The large addend outweighs any ordinary page distance: with focus on page 10, an
            // unwanted page 9 goes before a wanted page 12.
            const int score =
                std::abs(it.key() - focus) + (wanted_.contains(it.key()) ? 0 : 1 << 20);
            if (score > dropScore) {
                dropScore = score;
                drop = it.key();
            }
        }
        bytesHeld_ -= images_.take(drop).sizeInBytes();
    }
}

#include "pdf_page_raster.moc"
