/*
 * Paints a scrolling list of page thumbnails and turns clicks on it into page jumps or an export
 * menu. Scrolling, resizing and the opening of the document each request images for the rows in
 * view, and an arriving image triggers a repaint. A click only calls the jump callback: the
 * highlight moves, and the list scrolls, when the shared viewer state reports a new current page.
 * Row geometry follows from the fixed row height and the scroll bar's value, so painting, hit
 * testing and accessibility agree on where a row is.
 */
#include "features/document/presentation/widgets/pdf_page_thumbnail_rail.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "features/document/data/pdf/pdf_page_raster.h"
#include "features/document/data/pdf/pdf_rasterizer_loader.h"
#include "features/document/presentation/providers/pdf_viewer_notifier.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVariantAnimation>

namespace {

// Thumbnails are a few megabytes at most; the page images have a budget of their own.
constexpr qint64 kThumbnailBudget = qint64(48) * 1024 * 1024;

// One row as an accessible list item, named by its page number counted from 1. It holds no
// geometry of its own but asks the rail each time, so it follows scrolling. The rail is held
// weakly because an interface can outlive its widget.
class ThumbnailRowAccessible final : public PaintedItemAccessible {
public:
    ThumbnailRowAccessible(PdfPageThumbnailRail* rail, int page)
        : PaintedItemAccessible(rail), rail_(rail), page_(page) {}
    bool isValid() const override { return rail_ && page_ < rail_->pageCount(); }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString::number(page_ + 1) : QString();
    }
    QRect rect() const override {
        if (!rail_) {
            return {};
        }
        // The extra 22 pixels take in the page number under the box. For a box at top 6 the bottom
        // row is 171, the number is drawn in 176 to 193, and the rectangle ends at 193 too.
        return onScreen(rail_->boxRect(page_).adjusted(0, 0, 0, 22), rail_->viewport());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.selected = rail_ && rail_->currentPage() == page_;
        const QRect box = rail_ ? rail_->boxRect(page_) : QRect();
        // Only the box counts here: a row with just its number in view is reported as invisible.
        s.invisible = !rail_ || hostHidden() || !rail_->viewport()->rect().intersects(box);
        s.offscreen = s.invisible;
        return s;
    }

private:
    QPointer<PdfPageThumbnailRail> rail_;
    int page_;
};

class ThumbnailRailAccessible final : public PaintedItemsAccessible {
public:
    explicit ThumbnailRailAccessible(PdfPageThumbnailRail* rail)
        : PaintedItemsAccessible(rail, QAccessible::List), rail_(rail) {}
    int childCount() const override { return rail_ ? rail_->pageCount() : 0; }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new ThumbnailRowAccessible(rail_, slot);
    }

private:
    QPointer<PdfPageThumbnailRail> rail_;
};

// Qt offers each object's class name to the installed factories; null leaves other classes to the
// rest of them.
QAccessibleInterface* railAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("PdfPageThumbnailRail") && object && object->isWidgetType()) {
        return new ThumbnailRailAccessible(static_cast<PdfPageThumbnailRail*>(object));
    }
    return nullptr;
}

} // namespace

PdfPageThumbnailRail::PdfPageThumbnailRail(ProviderContainer& container, const QString& path,
                                           int pageCount, std::function<void(int)> onJumpToPage,
                                           QWidget* parent)
    : QAbstractScrollArea(parent), container_(container), pageCount_(pageCount),
      onJumpToPage_(std::move(onJumpToPage)), reveal_(new QVariantAnimation(this)) {
    // The factory is global to the process, so the static initialiser installs it with the first
    // rail only.
    static const bool installed = [] {
        QAccessible::installFactory(railAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("pdfPageThumbnailRail"));
    setFixedWidth(kWidth);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::PointingHandCursor);
    reveal_->setDuration(250);
    reveal_->setEasingCurve(QEasingCurve::OutCubic);
    connect(reveal_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
    // Without a rasterizer thumbnails_ stays null, and the rail still shows white boxes with their
    // numbers. The signals are connected before open() so that none is missed.
    if (auto rasterizer = loadPdfRasterizer().create()) {
        thumbnails_ = new PdfPageRaster(std::move(rasterizer), kThumbnailBudget, this);
        connect(thumbnails_, &PdfPageRaster::opened, this, [this] { requestThumbnails(); });
        connect(thumbnails_, &PdfPageRaster::pageReady, viewport(),
                [this] { viewport()->update(); });
        thumbnails_->open(path);
    }
    // The starting page is only stored here; scrolling to it waits for the first showEvent, when
    // the viewport's height is known.
    current_ = container_.read(pdfViewerProvider).state().currentPage;
    container_.listen(pdfViewerProvider, this, [this](const PdfViewerState& state) {
        // The state holds more than the page, so changes that leave the page as it was neither
        // repaint nor restart the scroll.
        if (state.currentPage != current_) {
            current_ = state.currentPage;
            viewport()->update();
            revealPage(current_);
        }
    });
    updateRange();
}

PdfPageThumbnailRail::~PdfPageThumbnailRail() = default;

// With the list scrolled by 100, page 2 has its box at y = 400 - 100 + 6 = 306, and x is always
// 20.
QRect PdfPageThumbnailRail::boxRect(int page) const {
    const int top = page * kRowHeight - verticalScrollBar()->value() + 6;
    return {(kWidth - kBoxWidth) / 2, top, kBoxWidth, kBoxHeight};
}

// The whole 200-pixel row counts, margins and number included: y 50 with a scroll of 400 is row 2.
// Below the last row the result is -1, which callers must check.
int PdfPageThumbnailRail::rowAt(QPoint point) const {
    const int row = (point.y() + verticalScrollBar()->value()) / kRowHeight;
    return row >= 0 && row < pageCount_ ? row : -1;
}

void PdfPageThumbnailRail::updateRange() {
    // Ten pages in a 600-pixel viewport scroll from 0 to 1400; a list shorter than the viewport
    // gets a range of 0.
    verticalScrollBar()->setRange(0, std::max(0, pageCount_ * kRowHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(kRowHeight / 4);
}

// Centres the row by animating the scroll bar. In a 600-pixel viewport page 5 goes to 1000 - 200 =
// 800, while page 0 would need -200 and is clamped to 0. The clamp uses the scroll bar's maximum,
// so updateRange must have run for the current height.
void PdfPageThumbnailRail::revealPage(int page) {
    const int target = std::clamp(page * kRowHeight - (viewport()->height() - kRowHeight) / 2, 0,
                                  verticalScrollBar()->maximum());
    // Stopping first lets a new reveal start from wherever a running one has got to.
    reveal_->stop();
    reveal_->setStartValue(verticalScrollBar()->value());
    reveal_->setEndValue(target);
    reveal_->start();
}

void PdfPageThumbnailRail::requestThumbnails() {
    // Scrolling and resizing can come before the document is open; the opened signal then makes
    // the first request.
    if (!thumbnails_ || !thumbnails_->isOpen()) {
        return;
    }
    const int first = verticalScrollBar()->value() / kRowHeight;
    // The division may include one row just below the view: at scroll 0 a 600-pixel viewport gives
    // rows 0 to 3. With no pages last is -1 and the list stays empty.
    const int last = std::min(pageCount_ - 1,
                              (verticalScrollBar()->value() + viewport()->height()) / kRowHeight);
    QList<int> pages;
    for (int i = first; i <= last; ++i) {
        pages.append(i);
    }
    // The width is in device pixels, so a ratio of 1.5 asks for 192 and the thumbnails stay sharp.
    thumbnails_->want(pages, int(std::lround(kBoxWidth * devicePixelRatioF())));
}

void PdfPageThumbnailRail::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.fillRect(event->rect(), theme.colorScheme.surface);
    // Only rows touching the exposed area are drawn: an area starting at y 150 with a scroll of
    // 100 begins at row 1.
    const int first =
        std::max(0, (verticalScrollBar()->value() + event->rect().top()) / kRowHeight);
    const int last = std::min(pageCount_ - 1,
                              (verticalScrollBar()->value() + event->rect().bottom()) / kRowHeight);
    QFont number = AppTheme::font(theme, AppTextStyle{12, 400, 1.3});
    QFont currentNumber = AppTheme::font(theme, AppTextStyle{12, 600, 1.3});
    const QColor border =
        theme.isDark() ? theme.colorScheme.surfaceContainerHigh() : QColor(0xE0, 0xE0, 0xE0);
    for (int i = first; i <= last; ++i) {
        const QRect box = boxRect(i);
        painter.fillRect(box, Qt::white);
        const QImage image = thumbnails_ ? thumbnails_->image(i) : QImage();
        if (!image.isNull()) {
            // The image keeps its proportions and is centred, leaving white at the sides or above
            // and below. A 256 × 512 image becomes 83 × 166.
            const QSize fitted = image.size().scaled(box.size(), Qt::KeepAspectRatio);
            const QRect target(box.x() + (box.width() - fitted.width()) / 2,
                               box.y() + (box.height() - fitted.height()) / 2, fitted.width(),
                               fitted.height());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, image);
        }
        const bool current = i == current_;
        painter.setPen(current ? QPen(theme.colorScheme.primary, 2) : QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        // A pen straddles its outline, so insetting by half its width keeps the whole stroke
        // inside the box.
        painter.drawRect(current ? QRectF(box).adjusted(1, 1, -1, -1)
                                 : QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
        if (exportingPage_ == i) {
            painter.fillRect(box, QColor(0, 0, 0, 38));
            // Angles are in sixteenths of a degree: the arc starts at twelve o'clock and runs
            // three quarters of the way round, anticlockwise.
            painter.setPen(QPen(QColor::fromRgba(0xFF1D2AA6), 3));
            painter.drawArc(QRectF(box.center() - QPointF(12, 12), QSizeF(24, 24)), 90 * 16,
                            270 * 16);
        }
        painter.setFont(current ? currentNumber : number);
        painter.setPen(current ? theme.colorScheme.onSurface : theme.colors.mutedText);
        painter.drawText(QRect(0, box.bottom() + 5, kWidth, 18), Qt::AlignCenter,
                         QString::number(i + 1));
    }
    painter.setPen(border);
    painter.drawLine(viewport()->width() - 1, 0, viewport()->width() - 1, viewport()->height());
}

void PdfPageThumbnailRail::setOnExportPage(std::function<void(int)> onExportPage) {
    onExportPage_ = std::move(onExportPage);
}

void PdfPageThumbnailRail::setExportingPage(std::optional<int> page) {
    if (exportingPage_ != page) {
        exportingPage_ = page;
        viewport()->update();
    }
}

CommonPopupMenu* PdfPageThumbnailRail::showPageMenu(QPoint globalPos, int page) {
    if (!onExportPage_) {
        return nullptr;
    }
    const QColor color = ThemeController::themeOf(this).colorScheme.onSurface;
    auto* menu = new CommonPopupMenu(8, this);
    auto* item = new CommonPopupMenuItem(
        color, AppLocalizations::orEnglish(this).documentTexts().export_page_as_png(),
        QStringLiteral("assets/icons/lucide/image.svg"), page, color);
    // While any page is being exported the entry is disabled, whichever row was clicked.
    item->setEnabled(!exportingPage_);
    menu->addItem(item);
    QPointer<PdfPageThumbnailRail> rail(this);
    connect(menu, &CommonPopupMenu::selected, this, [rail, page](const QVariant&) {
        // The callback is looked up when the entry is chosen, as it may have been replaced or
        // cleared while the menu was open.
        if (rail && rail->onExportPage_) {
            rail->onExportPage_(page);
        }
    });
    menu->popupAt(globalPos);
    return menu;
}

void PdfPageThumbnailRail::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && onExportPage_) {
        const int row = rowAt(event->position().toPoint());
        if (row >= 0) {
            showPageMenu(event->globalPosition().toPoint(), row);
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::mousePressEvent(event);
}

// The row under the pointer at release decides the jump, even if the press was on another row.
void PdfPageThumbnailRail::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int row = rowAt(event->position().toPoint());
        if (row >= 0 && onJumpToPage_) {
            onJumpToPage_(row);
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void PdfPageThumbnailRail::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The range comes first because a new height can move the scroll position, which decides the
    // rows to request.
    updateRange();
    requestThumbnails();
}

// Rows are painted at their scrolled positions, so the viewport is redrawn in full instead of
// having its pixels shifted.
void PdfPageThumbnailRail::scrollContentsBy(int, int) {
    viewport()->update();
    requestThumbnails();
}

void PdfPageThumbnailRail::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // Only the first show reveals the current page; hiding and showing the rail again keeps the
    // user's scroll position.
    if (!revealed_) {
        revealed_ = true;
        updateRange();
        revealPage(current_);
    }
}
