#pragma once

#include "features/document/presentation/widgets/pdf_page_metrics.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class PdfPageRaster;
class PermissionWidgetRef;
class PdfPageThumbnailRail;
class PdfViewerToolbar;
class ProviderContainer;
class QTimer;
class QVariantAnimation;
class SignatureOverlay;
class WatermarkPainter;

// The column of page sheets: one painted scroll area. Pages without their image yet show
// the sheet, the watermark and a light placeholder.
class PdfPageColumn : public QAbstractScrollArea {
    Q_OBJECT
public:
    PdfPageColumn(ProviderContainer& container, PdfPageRaster& raster,
                  std::optional<QString> watermarkText, QWidget* parent = nullptr);
    ~PdfPageColumn() override;

    PdfPageMetrics metrics() const { return metricsAt(zoom_); }
    PdfPageMetrics metricsAt(double zoom) const;
    double zoom() const { return zoom_; }

    // A place to keep across the next layout: the page point under a viewport point, or
    // the top of a page when there is no focal point.
    struct Anchor {
        int page = 0;
        QPointF pagePoint;
        std::optional<QPointF> focalPoint;
    };
    const std::optional<Anchor>& pendingAnchor() const { return pendingAnchor_; }
    void anchorAcrossZoom(double previousZoom, double zoom, std::optional<QPointF> focalPoint);
    void anchorToCurrentPage();
    void jumpToPage(int page);
    QVariantAnimation* jumpAnimation() const { return jump_; }
    // The sharpness pages are drawn at, by the screen's pixel ratio.
    static double rasterDpi(qreal devicePixelRatio);
    static int rasterWidth(qreal devicePixelRatio);
    // Paints the visible sheets (also what the benchmark measures).
    void paintSheets(QPainter& painter, const QRect& exposed);
    // The placed signature over its sheet, while one is placed on a page of this file.
    SignatureOverlay* signatureOverlay() const { return overlay_; }
    // The sheet of `page` in viewport coordinates.
    QRectF sheetRect(int page) const;
    // True while pages painted stretched after a zoom step wait for their sharp copies.
    bool isSharpening() const { return !pagesToSharpen_.isEmpty() || !stampsToMake_.isEmpty(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    void applyPendingAnchor();
    void syncCurrentPage();
    void requestPages();
    const QPixmap& sheetPixmap(int page, const QSize& size);
    const QPixmap& watermarkSheet(const QSize& size);
    void drawPage(QPainter& painter, int page, const QRectF& sheet, const QSize& size);
    void drawWatermark(QPainter& painter, const QRectF& sheet, const QSize& size);
    // Makes one of the sharp copies a zoom step left to do, then paints again.
    void sharpenNext();
    void placeSignatureOverlay();

    ProviderContainer& container_;
    PdfPageRaster& raster_;
    std::optional<QString> watermarkText_;
    std::unique_ptr<WatermarkPainter> watermark_;
    double zoom_ = 1;
    std::optional<Anchor> pendingAnchor_;
    QVariantAnimation* jump_;
    // Scaled copies of the visible pages' images, dropped when they leave the view.
    struct Scaled {
        QSize size;
        qint64 sourceKey = 0;
        QPixmap pixmap;
    };
    QHash<int, Scaled> scaled_;
    // The stamp of each sheet size at the current zoom.
    QHash<QSize, QPixmap> watermarkSheets_;
    // A zoom step paints at once from the copies at the previous size, stretched; the sharp
    // copies follow one per turn of the event loop.
    QList<QPixmap> previousStamps_;
    QHash<int, QSize> pagesToSharpen_;
    QSet<QSize> stampsToMake_;
    QTimer* sharpen_;
    SignatureOverlay* overlay_ = nullptr;
};

// A PDF in the viewer: the toolbar, the optional thumbnail rail and the page column under the
// document zoom. Keyed by the file's path; the file is never changed.
class PdfDocumentView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString path;
        std::optional<QString> fileName;
        bool allowSave = true;
        std::optional<QString> watermarkText;
        bool spotlightOnly = false;
    };
    PdfDocumentView(ProviderContainer& container, Inputs inputs, QWidget* parent = nullptr);
    ~PdfDocumentView() override;

    const Inputs& inputs() const { return inputs_; }
    PdfPageRaster* raster() const { return raster_.get(); }
    PdfPageColumn* column() const { return column_; }
    PdfViewerToolbar* toolbar() const { return toolbar_; }
    PdfPageThumbnailRail* rail() const { return rail_; }
    // The error view after a failure, else null.
    QWidget* errorView() const { return error_; }
    // The toolbar's and the rail's actions: export a page as PNG, open the signature picker
    // for the current page.
    QCoro::Task<void> exportPage(int page);
    QString exportBaseName() const;
    static QString exportBaseName(const std::optional<QString>& fileName);
    QCoro::Task<void> openSignaturePicker();
    bool toolbarActionsEnabled();

private:
    void showReader();
    void showFailure(const QString& error);
    void setRailOpen(bool open);
    void showActions();

    ProviderContainer& container_;
    Inputs inputs_;
    std::unique_ptr<PdfPageRaster> raster_;
    QWidget* loading_ = nullptr;
    QPointer<QWidget> error_;
    PdfViewerToolbar* toolbar_ = nullptr;
    PdfPageColumn* column_ = nullptr;
    PdfPageThumbnailRail* rail_ = nullptr;
    QWidget* row_ = nullptr;
    std::unique_ptr<PermissionWidgetRef> permissions_;
};
