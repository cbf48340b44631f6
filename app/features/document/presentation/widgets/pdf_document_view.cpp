/*
 * Shows a PDF as a scrolling column of page sheets, with a toolbar, a zoom bar and an optional
 * thumbnail rail. PdfDocumentView opens the file through PdfPageRaster and builds the reader once
 * that reports success, or swaps everything for an error view on failure. PdfPageColumn asks the
 * raster for the pages near the scroll position and paints what has arrived. Layout comes from
 * PdfPageMetrics, computed from page sizes, viewport width and zoom, so a zoom or rail change
 * first records an anchor and the next relayout scrolls back to it. During a zoom, old page copies
 * and watermark stamps are stretched while a zero-delay timer remakes them one at a time.
 */
#include "features/document/presentation/widgets/pdf_document_view.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/watermark/tiled_watermark.h"
#include "common_widget/watermark/watermark_painter.h"
#include "core/logging/dev_log.h"
#include "features/document/data/pdf/pdf_page_raster.h"
#include "features/document/data/pdf/pdf_rasterizer_loader.h"
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/providers/pdf_viewer_notifier.h"
#include "features/document/presentation/providers/signature_notifier.h"
#include "features/document/presentation/widgets/document_preview_error_view.h"
#include "features/document/presentation/widgets/document_zoom_input.h"
#include "features/document/presentation/widgets/pdf_page_thumbnail_rail.h"
#include "features/document/presentation/widgets/pdf_toolbar.h"
#include "features/document/presentation/widgets/signature_overlay.h"
#include "features/document/presentation/widgets/signature_picker_sheet.h"
#include "features/document/presentation/widgets/spotlight_blur_overlay.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "shared/toast/app_toast.h"
#include "shared/toast/save_file_toast.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Pages this far beyond the visible ones are drawn ahead of the scroll.
constexpr int kPagesAhead = 2;

void paintSheetShadow(QPainter& painter, const QRectF& sheet) {
    // Black at 18 %, offset (0, 2), blur 6: rings that fade outwards, drawn only where they
    // show (around the sheet, never under it), so a frame fills no page-sized area.
    const QRectF cast = sheet.translated(0, 2);
    constexpr int rings = 6;
    for (int i = 1; i <= rings; ++i) {
        // The alpha is taken at the middle of each ring: ring 1 gives 0.18 * (1 - 0.5 / 6) =
        // 0.165, which becomes 25 of 255 after the 0.6 factor, and ring 6 gives 0.015, which
        // becomes 2.
        const qreal alpha = 0.18 * (1.0 - (i - 0.5) / rings);
        const QColor color(0, 0, 0, int(std::lround(255 * alpha * 0.6)));
        const QRectF outer = cast.adjusted(-i, -i, i, i);
        const QRectF inner = cast.adjusted(-(i - 1), -(i - 1), i - 1, i - 1);
        // The top and bottom strips span the full outer width and the side strips only the inner
        // height, so no corner pixel is filled twice and darkened.
        painter.fillRect(QRectF(outer.left(), outer.top(), outer.width(), 1), color);
        painter.fillRect(QRectF(outer.left(), outer.bottom() - 1, outer.width(), 1), color);
        painter.fillRect(QRectF(outer.left(), inner.top(), 1, inner.height()), color);
        painter.fillRect(QRectF(outer.right() - 1, inner.top(), 1, inner.height()), color);
    }
}

} // namespace

// Converts the raster width into a resolution by treating it as the width of a page 595.28 points
// wide. At a device pixel ratio of 1 that is 1600 / 595.28 * 72, about 193.5.
double PdfPageColumn::rasterDpi(qreal devicePixelRatio) {
    return rasterWidth(devicePixelRatio) / 595.275590551181 * 72;
}

// The width doubles an 800 pixel page so that zooming in keeps detail, and stops at 2000: a ratio
// of 1 gives 1600, while 1.25 and everything above it give 2000.
int PdfPageColumn::rasterWidth(qreal devicePixelRatio) {
    return int(std::min(devicePixelRatio * 800 * 2, 2000.0));
}

PdfPageColumn::PdfPageColumn(ProviderContainer& container, PdfPageRaster& raster,
                             std::optional<QString> watermarkText, QWidget* parent)
    : QAbstractScrollArea(parent), container_(container), raster_(raster),
      watermarkText_(std::move(watermarkText)), jump_(new QVariantAnimation(this)),
      sharpen_(new QTimer(this)) {
    // A single shot with no delay runs once per pass of the event loop. Starting it again while it
    // is pending does not add a second run, so several pages painted in one frame lead to one call
    // of sharpenNext.
    sharpen_->setSingleShot(true);
    sharpen_->setInterval(0);
    connect(sharpen_, &QTimer::timeout, this, [this] { sharpenNext(); });
    setObjectName(QStringLiteral("pdfPageColumn"));
    setFrameShape(QFrame::NoFrame);
    // Qt no longer clears the viewport before painting, so paintSheets has to cover the whole
    // exposed area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    zoom_ = container_.read(documentZoomProvider).state().zoom;
    jump_->setDuration(280);
    jump_->setEasingCurve(QEasingCurve::OutCubic);
    // The animation moves the scroll bar rather than the pages, so each step passes through
    // scrollContentsBy and syncCurrentPage as a scroll by hand does.
    connect(jump_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
    connect(&raster_, &PdfPageRaster::pageReady, viewport(), [this](int) { viewport()->update(); });
    listenDocumentZoom(container_, this,
                       [this](double previous, double zoom, std::optional<QPointF> focal) {
                           anchorAcrossZoom(previous, zoom, focal);
                       });
    // This does not fire while applyPendingAnchor blocks the bar's signals, so that method
    // schedules the sync itself.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { syncCurrentPage(); });
    // Watching also keeps the placement alive for as long as the pages are shown.
    container_.listen(signatureProvider, this,
                      [this](const SignatureState&) { placeSignatureOverlay(); });
}

PdfPageColumn::~PdfPageColumn() = default;

// Gives the sheet in viewport coordinates, without the gap around it. A page out of range yields
// an empty rectangle, which placeSignatureOverlay takes as the sign to hide.
QRectF PdfPageColumn::sheetRect(int page) const {
    const PdfPageMetrics m = metrics();
    if (page < 0 || page >= m.count()) {
        return {};
    }
    return {QPointF(m.pageLeft() - horizontalScrollBar()->value(),
                    m.offsetOf(page) + PdfPageMetrics::kGap - verticalScrollBar()->value()),
            m.pageSizeOf(page)};
}

// Must run after anything that moves or resizes the sheets, since the overlay is a child of the
// viewport with a position of its own. It is created at the first placement and afterwards only
// hidden, not deleted.
void PdfPageColumn::placeSignatureOverlay() {
    const std::optional<SignatureAnnotation>& placed =
        container_.read(signatureProvider).state().placed;
    const QRectF sheet = placed ? sheetRect(placed->pageIndex) : QRectF();
    if (!placed || sheet.isEmpty()) {
        if (overlay_) {
            overlay_->hide();
        }
        return;
    }
    if (!overlay_) {
        overlay_ = new SignatureOverlay(container_, viewport());
    }
    overlay_->place(*placed, sheet);
    overlay_->show();
}

// Builds the layout for a given zoom from the present page sizes and viewport width. The zoom is a
// parameter so that anchorAcrossZoom can still measure the layout being left.
PdfPageMetrics PdfPageColumn::metricsAt(double zoom) const {
    return {PdfPageMetrics::ratiosOf(raster_.pageSizes()), qreal(viewport()->width()), 800, zoom};
}

// Keeps the content under the focal point in place while the zoom changes. Without a focal point,
// or before there is anything to measure, the current page's top is used instead.
void PdfPageColumn::anchorAcrossZoom(double previousZoom, double zoom,
                                     std::optional<QPointF> focalPoint) {
    zoom_ = zoom;
    // An anchor still waiting describes a place chosen before an earlier change that has not been
    // laid out yet, so it is kept rather than replaced by one measured from a half-updated state.
    if (pendingAnchor_) {
        relayout();
        return;
    }
    // The scroll bars still hold positions from the old zoom, so the point under the focus has to
    // be looked up in the old layout. It is stored as a page and fractions of that page, which
    // mean the same at the new zoom.
    const PdfPageMetrics before = metricsAt(previousZoom);
    if (focalPoint && before.count() > 0 && viewport()->width() > 0) {
        const QPointF content(horizontalScrollBar()->value() + focalPoint->x(),
                              verticalScrollBar()->value() + focalPoint->y());
        const PdfPageMetrics::Located located = before.locate(content);
        pendingAnchor_ = Anchor{located.page, located.fractions, focalPoint};
    } else {
        anchorToCurrentPage();
    }
    relayout();
}

// Call this before a change of width, as setRailOpen does; the relayout that follows the resize
// uses the anchor up. An anchor already waiting wins.
void PdfPageColumn::anchorToCurrentPage() {
    if (!pendingAnchor_) {
        pendingAnchor_ =
            Anchor{container_.read(pdfViewerProvider).state().currentPage, {}, std::nullopt};
    }
}

void PdfPageColumn::relayout() {
    const PdfPageMetrics m = metrics();
    const QSize area = viewport()->size();
    // The ranges come before the anchor because a scroll bar clamps its value to its range. A
    // content height of 1000.2 in a viewport of 600 gives 1001 - 600 = 401; content shorter than
    // the viewport gives 0. Shrinking a range can move the value and change the current page,
    // which is why the anchor is recorded beforehand.
    verticalScrollBar()->setRange(0,
                                  std::max(0, int(std::ceil(m.contentHeight())) - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(48);
    horizontalScrollBar()->setRange(0,
                                    std::max(0, int(std::ceil(m.contentWidth())) - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    applyPendingAnchor();
    // Reads the scroll position, so it has to follow the anchor; otherwise it would ask for the
    // pages around the old place.
    requestPages();
    placeSignatureOverlay();
    viewport()->update();
}

void PdfPageColumn::applyPendingAnchor() {
    // Taking the anchor out of the member makes it apply once. It is dropped even when there are
    // no pages to apply it to.
    const std::optional<Anchor> anchor = std::exchange(pendingAnchor_, std::nullopt);
    const PdfPageMetrics m = metrics();
    if (!anchor || m.count() == 0) {
        return;
    }
    const int page = std::clamp(anchor->page, 0, m.count() - 1);
    const QSize area = viewport()->size();
    const qreal maxV = std::max(m.contentHeight() - area.height(), qreal(0));
    // With signals blocked, the two moves cause no intermediate scroll or page sync. The overlay
    // placement and the sync at the end make up for that.
    const QSignalBlocker blockV(verticalScrollBar());
    const QSignalBlocker blockH(horizontalScrollBar());
    // An anchor without a focal point puts the page's start at the top of the viewport and leaves
    // the horizontal position alone.
    if (!anchor->focalPoint) {
        verticalScrollBar()->setValue(
            int(std::lround(std::clamp(m.offsetOf(page), qreal(0), maxV))));
    } else {
        // The scroll value is the point's new content position minus its place on screen: a point
        // now at y 1500 with the focus at y 200 needs a scroll of 1300, clamped to the scrollable
        // range.
        const QPointF p = m.pointIn(page, anchor->pagePoint);
        verticalScrollBar()->setValue(
            int(std::lround(std::clamp(p.y() - anchor->focalPoint->y(), qreal(0), maxV))));
        const qreal maxH = std::max(m.contentWidth() - area.width(), qreal(0));
        horizontalScrollBar()->setValue(
            int(std::lround(std::clamp(p.x() - anchor->focalPoint->x(), qreal(0), maxH))));
    }
    placeSignatureOverlay();
    // Runs after the current zoom or resize handling has returned to the event loop, so the viewer
    // state is not changed from inside it. Passing this as context cancels the call if the column
    // is destroyed first.
    QTimer::singleShot(0, this, [this] { syncCurrentPage(); });
}

// Reports the page at the scroll position to the shared viewer state and asks for the pages now
// needed. Without a width there is no usable layout, and a page worked out from it would overwrite
// the reader's place.
void PdfPageColumn::syncCurrentPage() {
    if (viewport()->width() <= 0) {
        return;
    }
    container_.read(pdfViewerProvider).showPage(metrics().pageAt(verticalScrollBar()->value()));
    requestPages();
}

void PdfPageColumn::jumpToPage(int page) {
    const PdfPageMetrics m = metrics();
    // The target is limited to the bar's maximum, so a jump to a page near the end stops where the
    // content ends instead of animating towards a value the bar cannot take.
    const int target = std::clamp(int(std::lround(m.offsetOf(std::clamp(page, 0, m.count())))), 0,
                                  verticalScrollBar()->maximum());
    // Stopping first lets a new jump start from wherever a running one has got to.
    jump_->stop();
    jump_->setStartValue(verticalScrollBar()->value());
    jump_->setEndValue(target);
    jump_->start();
}

void PdfPageColumn::requestPages() {
    const PdfPageMetrics m = metrics();
    if (m.count() == 0 || viewport()->height() <= 0) {
        return;
    }
    const int top = verticalScrollBar()->value();
    const int first = m.rowAt(top);
    const int last = m.rowAt(top + viewport()->height());
    // The visible pages from the current one outwards, then a few either side.
    QList<int> pages;
    const int current = m.pageAt(top);
    pages.append(current);
    // With rows 4 to 5 visible, page 4 current and enough pages on both sides, the order is 4, 5,
    // 3, 6, 2, 7. The loop runs until both directions have passed their limit, and the tests
    // inside drop numbers outside the document.
    for (int d = 1; current - d >= first - kPagesAhead || current + d <= last + kPagesAhead; ++d) {
        if (current + d <= last + kPagesAhead && current + d < m.count()) {
            pages.append(current + d);
        }
        if (current - d >= first - kPagesAhead && current - d >= 0) {
            pages.append(current - d);
        }
    }
    raster_.want(pages, rasterWidth(devicePixelRatioF()));
    // Scaled copies of pages out of sight go.
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        // One page on either side of the visible rows keeps its copy, so a small scroll back needs
        // no rescaling. The iterator comes from erase when an entry goes, as the old one is no
        // longer valid.
        it = it.key() < first - 1 || it.key() > last + 1 ? scaled_.erase(it) : std::next(it);
    }
}

// Returns the page scaled to the given size, remade only when the size or the source image
// differs. The caller makes sure the raster has an image for the page. The reference points into
// the cache, so use it before entries are added or removed.
const QPixmap& PdfPageColumn::sheetPixmap(int page, const QSize& size) {
    const QImage image = raster_.image(page);
    Scaled& entry = scaled_[page];
    if (entry.size != size || entry.sourceKey != image.cacheKey()) {
        const qreal ratio = devicePixelRatioF();
        // Scaling to physical pixels and then setting the ratio keeps the page sharp at its
        // logical size: 800 x 1100 at a ratio of 2 is stored as 1600 x 2200 and still drawn as 800
        // x 1100.
        entry.pixmap = QPixmap::fromImage(
            image.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        entry.pixmap.setDevicePixelRatio(ratio);
        entry.size = size;
        entry.sourceKey = image.cacheKey();
    }
    return entry.pixmap;
}

// Needs watermark_ to be set. As with sheetPixmap, the reference is into a cache and holds only
// until that cache changes.
const QPixmap& PdfPageColumn::watermarkSheet(const QSize& size) {
    // Pages share a few sizes: the stamp is drawn once per size and zoom, then blitted.
    auto found = watermarkSheets_.find(size);
    if (found == watermarkSheets_.end()) {
        const qreal ratio = devicePixelRatioF();
        QPixmap stamp(size * ratio);
        stamp.setDevicePixelRatio(ratio);
        stamp.fill(Qt::transparent);
        QPainter painter(&stamp);
        watermark_->paint(painter, QSizeF(size));
        painter.end();
        // Clearing happens before the insert, so the stamp just made survives and the cache holds
        // nine at most.
        if (watermarkSheets_.size() > 8) {
            watermarkSheets_.clear();
        }
        found = watermarkSheets_.insert(size, stamp);
    }
    return *found;
}

void PdfPageColumn::paintSheets(QPainter& painter, const QRect& exposed) {
    const PdfPageMetrics m = metrics();
    // This fill covers the whole exposed area, as the opaque viewport requires, and also serves as
    // the background between sheets.
    painter.fillRect(exposed, palette().color(QPalette::Window).darker(104));
    if (m.count() == 0) {
        return;
    }
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    const int first = m.rowAt(top + exposed.top());
    const int last = m.rowAt(top + exposed.bottom());
    const qreal width = m.pageWidth();
    qreal y = m.offsetOf(first);
    // The stamps depend on the zoom, so a zoom change replaces the painter and empties their
    // cache. drawWatermark relies on this, because its cache is keyed by size alone.
    if (watermarkText_ && (!watermark_ || watermark_->params().scale != zoom_)) {
        WatermarkParams params;
        params.text = *watermarkText_;
        params.color = TiledWatermark::onPaper();
        params.scale = zoom_;
        params.fontSize = 13;
        params.gap = 64;
        params.rowSpacing = 56;
        watermark_ = std::make_unique<WatermarkPainter>(params, *params.color, font());
        if (!watermarkSheets_.isEmpty()) {
            previousStamps_ = watermarkSheets_.values();
        }
        watermarkSheets_.clear();
    }
    for (int i = first; i <= last; ++i) {
        const qreal height = m.pageHeight(i);
        const QRectF sheet(m.pageLeft() - left, y + PdfPageMetrics::kGap - top, width, height);
        paintSheetShadow(painter, sheet);
        painter.fillRect(sheet, Qt::white);
        // The caches compare sizes exactly, so the fractional layout size is rounded to whole
        // pixels to give pages of one shape the same key.
        const QSize size(int(std::lround(width)), int(std::lround(height)));
        if (!raster_.image(i).isNull()) {
            drawPage(painter, i, sheet, size);
        } else {
            // A page not yet rasterised gets a faint block inset by 8 % of its width and 6 % of
            // its height: 48 pixels on each side for a sheet of 600 x 800.
            painter.fillRect(
                sheet.adjusted(width * 0.08, height * 0.06, -width * 0.08, -height * 0.06),
                QColor(0, 0, 0, 8));
        }
        // Drawn after the page so that it lies on top, and also over a placeholder, so a sheet
        // without its picture carries the mark too.
        if (watermark_) {
            drawWatermark(painter, sheet, size);
        }
        // Each page's slot has a gap above and one below its sheet, hence two gaps per step. This
        // has to agree with the offsets sheetRect gets from the metrics.
        y += height + 2 * PdfPageMetrics::kGap;
    }
}

void PdfPageColumn::drawPage(QPainter& painter, int page, const QRectF& sheet, const QSize& size) {
    const auto held = scaled_.constFind(page);
    // The old copy may stand in only if it was made from the image the raster holds now. A page
    // with no copy, or with a newer image, is scaled at once by sheetPixmap.
    if (held != scaled_.cend() && held->size != size && !held->pixmap.isNull() &&
        held->sourceKey == raster_.image(page).cacheKey()) {
        // Scaling a whole page smoothly takes longer than a frame; the old copy stands in.
        painter.drawPixmap(sheet, held->pixmap, QRectF(held->pixmap.rect()));
        // A later size for the same page replaces the queued one, so a run of zoom steps leaves
        // one rescale per page, at the latest size.
        pagesToSharpen_.insert(page, size);
        sharpen_->start();
        return;
    }
    painter.drawPixmap(sheet.topLeft(), sheetPixmap(page, size));
}

// Outside a zoom change previousStamps_ is empty and a missing stamp is made on the spot; only
// while old stamps are held is the work put off.
void PdfPageColumn::drawWatermark(QPainter& painter, const QRectF& sheet, const QSize& size) {
    if (watermarkSheets_.contains(size) || previousStamps_.isEmpty()) {
        painter.drawPixmap(sheet.topLeft(), watermarkSheet(size));
        return;
    }
    // The stamp of the nearest shape at the previous zoom, stretched until this one is made.
    const qreal aspect = qreal(size.width()) / std::max(1, size.height());
    const QPixmap* nearest = &previousStamps_.first();
    for (const QPixmap& stamp : previousStamps_) {
        // Shapes are compared by width over height, which stays the same across zooms: a sheet of
        // 600 x 800 (0.75) takes a stamp near 0.75 rather than a landscape one near 1.33, which
        // would look distorted.
        const auto off = [&](const QPixmap& p) {
            return std::abs(qreal(p.width()) / std::max(1, p.height()) - aspect);
        };
        if (off(stamp) < off(*nearest)) {
            nearest = &stamp;
        }
    }
    painter.drawPixmap(sheet, *nearest, QRectF(nearest->rect()));
    stampsToMake_.insert(size);
    sharpen_->start();
}

// Does one piece of work per timer run, stamps before pages, so that input and painting get their
// turn in between.
void PdfPageColumn::sharpenNext() {
    if (!stampsToMake_.isEmpty()) {
        const QSize size = *stampsToMake_.cbegin();
        stampsToMake_.erase(stampsToMake_.cbegin());
        if (watermark_) {
            watermarkSheet(size);
        }
    } else if (!pagesToSharpen_.isEmpty()) {
        const auto next = pagesToSharpen_.cbegin();
        // Key and value are copied out before the erase, which makes the iterator invalid.
        const int page = next.key();
        const QSize size = next.value();
        pagesToSharpen_.erase(next);
        // requestPages may have dropped the copy since the page was queued. Making it again here
        // would bring back a page that has scrolled out of sight.
        if (!raster_.image(page).isNull() && scaled_.contains(page)) {
            sheetPixmap(page, size);
        }
    }
    if (stampsToMake_.isEmpty() && pagesToSharpen_.isEmpty()) {
        previousStamps_.clear();
    } else {
        sharpen_->start();
    }
    viewport()->update();
}

void PdfPageColumn::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    paintSheets(painter, event->rect());
}

// Page sizes follow the viewport width, so a resize needs a full layout. This is also where the
// anchor set by setRailOpen is used up.
void PdfPageColumn::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// No pixels are shifted here; the viewport is repainted at the new scroll values and the overlay
// is moved to match.
void PdfPageColumn::scrollContentsBy(int, int) {
    placeSignatureOverlay();
    viewport()->update();
}

PdfDocumentView::PdfDocumentView(ProviderContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("pdfDocumentView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Watching keeps the reader's place for as long as the view is open.
    container_.listen(pdfViewerProvider, this, [this](const PdfViewerState& state) {
        // The state also changes with the current page, so the rail is touched only when its
        // presence differs from what the state asks for. Before the reader exists there is nothing
        // to do, and showReader applies the flag itself.
        if (column_ && bool(rail_) != state.isRailOpen) {
            setRailOpen(state.isRailOpen);
        }
    });
    const PdfRasterizerLoad& load = loadPdfRasterizer();
    std::unique_ptr<PdfRasterizer> rasterizer = load.create();
    if (!rasterizer) {
        // The loader has logged its reason.
        error_ = new DocumentPreviewErrorView(QString(), {}, this);
        layout->addWidget(error_);
        return;
    }
    raster_ = std::make_unique<PdfPageRaster>(std::move(rasterizer));
    connect(raster_.get(), &PdfPageRaster::opened, this, [this] { showReader(); });
    connect(raster_.get(), &PdfPageRaster::failed, this,
            [this](const QString& error) { showFailure(error); });
    loading_ = AppLoadingIndicator::centered(35, this);
    layout->addWidget(loading_);
    // Opening comes last, so that both connections and the loading indicator are in place whenever
    // the outcome is reported.
    raster_->open(inputs_.path);
}

PdfDocumentView::~PdfDocumentView() = default;

// Can run before or after the reader was built, so it removes every direct child rather than only
// the indicator. Later failures are ignored once an error view is shown.
void PdfDocumentView::showFailure(const QString& error) {
    if (error_) {
        return;
    }
    devLog(QStringLiteral("PDF raster failed: ") + error, QStringLiteral("PdfDocumentView"));
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Deletion waits for the event loop, so the children are hidden now to keep them from
        // showing beside the error view.
        child->hide();
        child->deleteLater();
    }
    // The old widgets live on until the event loop deletes them, and listeners may still be
    // called. The cleared pointers make those callbacks do nothing.
    loading_ = nullptr;
    toolbar_ = nullptr;
    column_ = nullptr;
    rail_ = nullptr;
    row_ = nullptr;
    error_ = new DocumentPreviewErrorView(QString(), {}, this);
    layout()->addWidget(error_);
}

void PdfDocumentView::showReader() {
    if (loading_) {
        delete loading_;
        loading_ = nullptr;
    }
    toolbar_ = new PdfViewerToolbar(container_, raster_->pageCount(), this);
    layout()->addWidget(toolbar_);
    // The actions follow the permission's answer; the busy mark follows the export.
    permissions_ = std::make_unique<PermissionWidgetRef>(container_, toolbar_, [this] {
        if (toolbar_) {
            showActions();
        }
    });
    showActions();
    container_.listen(signatureProvider, toolbar_, [this](const SignatureState& state) {
        if (toolbar_) {
            toolbar_->setExporting(state.exportingPageIndex.has_value());
        }
        if (rail_) {
            rail_->setExportingPage(state.exportingPageIndex);
        }
    });
    row_ = new QWidget(this);
    auto* row = new QHBoxLayout(row_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column_ = new PdfPageColumn(container_, *raster_, inputs_.watermarkText);
    if (inputs_.spotlightOnly) {
        auto* spotlight = new SpotlightBlurOverlay(column_);
        // The overlay covers content that changes as pages arrive, so each finished page tells it
        // that what lies beneath is different.
        connect(raster_.get(), &PdfPageRaster::pageReady, spotlight,
                [spotlight] { spotlight->markContentChanged(); });
    }
    row->addWidget(new DocumentZoomInput(container_, column_), 1);
    static_cast<QVBoxLayout*>(layout())->addWidget(row_, 1);
    // Has to follow the creation of the column and the row, because setRailOpen returns early
    // without a column and inserts the rail into the row.
    setRailOpen(container_.read(pdfViewerProvider).state().isRailOpen);
}

// Safe to call repeatedly: it returns when the rail is already in the wanted state.
void PdfDocumentView::setRailOpen(bool open) {
    if (!column_ || bool(rail_) == open) {
        return;
    }
    // Taken while the column still has its old width; adding or removing the rail changes that
    // width and with it every page offset.
    column_->anchorToCurrentPage();
    if (open) {
        rail_ = new PdfPageThumbnailRail(container_, inputs_.path, raster_->pageCount(),
                                         [this](int page) {
                                             if (column_) {
                                                 column_->jumpToPage(page);
                                             }
                                         });
        if (inputs_.allowSave) {
            // The permission is not asked here: with allowSave the file may be saved anyway.
            rail_->setOnExportPage([this](int page) {
                // The coroutine starts running at the call, and dropping the task object does not
                // cancel it. The export goes on after this handler returns.
                QCoro::Task<void> exporting = exportPage(page);
                Q_UNUSED(exporting);
            });
        }
        rail_->setExportingPage(container_.read(signatureProvider).state().exportingPageIndex);
        static_cast<QHBoxLayout*>(row_->layout())->insertWidget(0, rail_);
    } else {
        delete rail_;
        rail_ = nullptr;
    }
}

bool PdfDocumentView::toolbarActionsEnabled() {
    return inputs_.allowSave && permissions_ &&
           permissions_->hasPermission(QStringLiteral("view_signature"));
}

// Empty handlers are set when the actions are not allowed, so a permission withdrawn later also
// takes away handlers set before.
void PdfDocumentView::showActions() {
    if (!toolbarActionsEnabled()) {
        toolbar_->setActions({}, {});
        return;
    }
    toolbar_->setActions(
        [this] {
            QCoro::Task<void> opening = openSignaturePicker();
            Q_UNUSED(opening);
        },
        [this] {
            // The page is read when the action is used, not when it is set up, so the export
            // follows the reader's scrolling.
            QCoro::Task<void> exporting =
                exportPage(container_.read(pdfViewerProvider).state().currentPage);
            Q_UNUSED(exporting);
        });
}

QString PdfDocumentView::exportBaseName(const std::optional<QString>& fileName) {
    if (!fileName || fileName->isEmpty()) {
        return QStringLiteral("document");
    }
    // Only the last extension goes: "report.v2.pdf" becomes "report.v2". A name whose only dot
    // comes first, such as ".pdf", is kept whole, since cutting it would leave nothing.
    const qsizetype dot = fileName->lastIndexOf(u'.');
    return dot >= 1 ? fileName->left(dot) : *fileName;
}

QString PdfDocumentView::exportBaseName() const {
    return exportBaseName(inputs_.fileName);
}

// Builds the page as a PNG, offers it for saving and records the export only if a file was saved.
// A call made while the state names a page being exported ends at once.
QCoro::Task<void> PdfDocumentView::exportPage(int page) {
    SignatureNotifier& notifier = container_.read(signatureProvider);
    if (notifier.state().exportingPageIndex) {
        co_return;
    }
    // The view may be closed during either wait, so members must not be touched afterwards without
    // checking this pointer. The container's address is kept apart from the view, so the container
    // has to outlive the export.
    QPointer<PdfDocumentView> self(this);
    ProviderContainer* container = &container_;
    QCoro::Task<std::optional<QByteArray>> building = notifier.buildPagePng(inputs_.path, page);
    const std::optional<QByteArray> png = co_await building;
    if (!png) {
        AppToast::show(AppLocalizations::orEnglish(self).documentTexts().could_not_export_page(),
                       {.isError = true});
        co_return;
    }
    if (!self) {
        co_return;
    }
    // Page indexes start at 0 and the file name counts from 1: index 2 of "report.pdf" is saved as
    // "report-page-3".
    const QString name = exportBaseName() + QStringLiteral("-page-") + QString::number(page + 1);
    QCoro::Task<QString> saving = saveFileWithToast(this, *png, QStringLiteral("png"), name);
    const QString saved = co_await saving;
    // An empty result means nothing was saved, so the page is not marked as exported.
    if (self && !saved.isEmpty()) {
        container->read(signatureProvider).markExported(page);
    }
}

QCoro::Task<void> PdfDocumentView::openSignaturePicker() {
    if (!column_) {
        co_return;
    }
    const int page = container_.read(pdfViewerProvider).state().currentPage;
    // The page index and its laid-out size at the present zoom are both taken before the wait, so
    // scrolling or zooming while the picker is open does not change what it was given.
    QCoro::Task<void> picking =
        showSignaturePicker(this, container_, page, column_->metrics().pageSizeOf(page));
    co_await picking;
}
