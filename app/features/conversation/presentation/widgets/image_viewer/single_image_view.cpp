/*
 * Positions the pattern, image region, pill, action bar and countdown by hand, with no layout
 * manager. One ViewerZoom is shared by the wheel region, the image, the action bar and the key
 * handler, so they all act on the same zoom state. layoutChrome runs at the end of construction,
 * on a resize and when the bar asks for a new layout.
 */
#include "features/conversation/presentation/widgets/image_viewer/single_image_view.h"

#include "common_widget/decor/markup_background_pattern.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_image.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_pill.h"
#include "features/conversation/presentation/widgets/image_viewer/image_action_bar.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_colors.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_page_support.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"
#include "features/conversation/presentation/widgets/image_viewer/wheel_zoom_region.h"

#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"

#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>

// Members initialise in the header's order, so inputs_ and zoom_ are ready before the children
// that take them. The parameter has been moved from by then, which is why the rest reads inputs_.
SingleImageView::SingleImageView(ProviderContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)),
      zoom_(new ViewerZoom(this)), pattern_(new MarkupBackgroundPattern(container, this)),
      region_(new WheelZoomRegion(zoom_, this)),
      image_(new GalleryImage(container, inputs_.attachment, inputs_.slug, zoom_)),
      countdown_(new ExpiryCountdownRow(container, this)),
      watermark_(new ViewerWatermark(container, inputs_.slug, this)) {
    setObjectName(QStringLiteral("singleImageView"));
    setFocusPolicy(Qt::StrongFocus);
    region_->setChild(image_);
    if (inputs_.showGalleryLoading)
        pill_ = new GalleryPill(this);
    auto* bar = new ImageActionBar(container, inputs_.attachment, inputs_.slug, inputs_.allowEdit,
                                   inputs_.expiringMessageId, zoom_, this);
    connect(bar, &ImageActionBar::closeRequested, this, &SingleImageView::closeRequested);
    actionBar_ = bar;
    // eventFilter compares against actionBar_, so the pointer is set before the filter goes in.
    bar->installEventFilter(this);
    countdown_->setTarget(inputs_.expiringMessageId, inputs_.slug);
    layoutChrome();
}

SingleImageView::~SingleImageView() = default;

QWidget* SingleImageView::imageArea() const {
    return region_;
}

void SingleImageView::layoutChrome() {
    pattern_->setGeometry(rect());
    const int top = viewerTopInsetFor(inputs_.expirySeconds);
    // Clamped so a window shorter than the inset gives height 0: with height 40 and inset 60 it
    // would otherwise be −20.
    region_->setGeometry(0, top, width(), std::max(0, height() - top));
    placeCountdownRow(countdown_, width());
    if (pill_) {
        const QSize size = pill_->sizeHint();
        pill_->setGeometry((width() - size.width()) / 2, kViewerPillTop, size.width(),
                           size.height());
    }
    if (actionBar_)
        placeActionBar(actionBar_, width());
    // The widget raised last ends on top, so the order here puts the countdown above the bar, the
    // bar above the pill and the pill above the watermark.
    watermark_->raise();
    if (pill_)
        pill_->raise();
    if (actionBar_)
        actionBar_->raise();
    countdown_->raise();
}

void SingleImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), viewerPageColor(this));
}

void SingleImageView::resizeEvent(QResizeEvent* event) {
    layoutChrome();
    // A new window size means a new fit; rotation is kept.
    if (event->oldSize().isValid() && event->oldSize() != event->size()) {
        // Goes through the time source instead of refitting inside the resize handler.
        container_.timeSource().singleShot(0, this, [this] { zoom_->refit(); });
    }
}

void SingleImageView::keyPressEvent(QKeyEvent* event) {
    if (handleZoomKey(event, zoom_)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SingleImageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Zoom keys arrive through keyPressEvent, which needs the keyboard focus, so it is taken on
    // each show.
    setFocus(Qt::OtherFocusReason);
}

bool SingleImageView::eventFilter(QObject* watched, QEvent* event) {
    // The bar grows and shrinks with its save slot.
    if (watched == actionBar_ && event->type() == QEvent::LayoutRequest)
        layoutChrome();
    // The request is only observed; passing it on lets the bar still handle it.
    return QWidget::eventFilter(watched, event);
}
