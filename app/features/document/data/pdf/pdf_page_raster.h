#pragma once

#include "features/document/data/pdf/pdf_rasterizer.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QThread;

// A PDF's page images within a byte budget. Every page's size is read at once; images are
// drawn one at a time on a thread of their own, nearest wanted page first, and pages that
// are no longer wanted are dropped, farthest first, once the budget is passed.
class PdfPageRaster : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultBudget = qint64(256) * 1024 * 1024;

    explicit PdfPageRaster(std::unique_ptr<PdfRasterizer> rasterizer,
                           qint64 budgetBytes = kDefaultBudget, QObject* parent = nullptr);
    ~PdfPageRaster() override;

    // Emits opened() or failed().
    void open(const QString& path);
    bool isOpen() const { return open_; }
    const QList<QSizeF>& pageSizes() const { return pageSizes_; }
    int pageCount() const { return int(pageSizes_.size()); }

    // The pages to draw now, nearest first, each `pixelWidth` wide (aspect kept). Replaces
    // the previous wish; held pages outside it may be dropped.
    void want(const QList<int>& pages, int pixelWidth);
    // Null while the page is not held.
    QImage image(int page) const { return images_.value(page); }
    qint64 bytesHeld() const { return bytesHeld_; }
    qint64 peakBytesHeld() const { return peakBytes_; }
    qint64 budget() const { return budget_; }
    // Times each page has been drawn, for tests of dropping and drawing again.
    int renderCount(int page) const { return renders_.value(page); }

    // A page's pixel size at `pixelWidth` across; square for a page without a usable size.
    QSize pixelSize(int page, int pixelWidth) const;

signals:
    void opened();
    void failed(const QString& error);
    void pageReady(int page);

private:
    class Worker;
    void sendNext();
    void received(int page, int pixelWidth, const QImage& image);
    void trim();

    qint64 budget_;
    QThread* thread_;
    Worker* worker_;
    bool open_ = false;
    bool busy_ = false;
    QList<QSizeF> pageSizes_;
    QList<int> wanted_;
    int wantedWidth_ = 0;
    QHash<int, QImage> images_;
    QHash<int, int> renders_;
    qint64 bytesHeld_ = 0;
    qint64 peakBytes_ = 0;
};
