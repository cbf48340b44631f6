/*
 * Lays images out as a sliding row of pages, with the action bar, filmstrip, countdown and
 * watermark around them. position_ is a fractional page number: drags, animation frames and jumps
 * go through setPosition(), which places the pages in view and calls onPageChanged() when the
 * nearest page changes. displayPage_ holds that page, from which refreshCurrent() and
 * layoutChrome() update everything else. Gallery pages run from oldest to newest, the reverse of
 * the gallery's own order, so older images are loaded near page 0 and setImages() shifts the page
 * number to match.
 */
#include "features/conversation/presentation/widgets/image_viewer/gallery_pager.h"

#include "common_widget/decor/markup_background_pattern.h"
#include "common_widget/photo_view/photo_view.h"
#include "features/conversation/presentation/providers/conversation_media_gallery_notifier.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_image.h"
#include "features/conversation/presentation/widgets/image_viewer/image_action_bar.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_colors.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_filmstrip.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_page_support.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"
#include "features/conversation/presentation/widgets/image_viewer/wheel_zoom_region.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"

#include "framework/state/provider_container.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kPagerFrameMs = 16;
// A drag of this share of the page width moves to the neighbour.
constexpr double kPagerDragShare = 0.15;

// Identifies an image in both pages_ and zooms_. The key holds no index, so a page and its zoom
// stay with their image when older ones arrive in front.
QString pagerZoomKey(const Attachment& image) {
    return image.id + QLatin1Char('|') + image.fileUrl;
}

QList<Attachment> newestLast(const QList<Attachment>& newestFirst) {
    QList<Attachment> reversed(newestFirst.crbegin(), newestFirst.crend());
    return reversed;
}

// The curve starts and ends slowly and is symmetric, so half the time gives half the way.
QEasingCurve pagerEaseInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

GalleryPager::GalleryPager(ProviderContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), container_(container), time_(container.timeSource()),
      inputs_(std::move(inputs)), pattern_(new MarkupBackgroundPattern(container, this)),
      region_(new WheelZoomRegion(nullptr, this)), strip_(new QWidget),
      countdown_(new ExpiryCountdownRow(container, this)),
      closeWatch_(new ExpiryCloseWatch(
          container, [this] { closeAfterExpiry(); }, this)),
      watermark_(new ViewerWatermark(container, inputs_.slug, this)) {
    setObjectName(QStringLiteral("galleryPager"));
    setFocusPolicy(Qt::StrongFocus);
    region_->setChild(strip_);
    // Lets eventFilter() see the strip's resizes and the drags that its pages leave unhandled.
    strip_->installEventFilter(this);
    if (inputs_.localImages) {
        images_ = *inputs_.localImages;
    } else if (inputs_.slug) {
        const auto& gallery = conversationMediaGalleryProvider(*inputs_.slug);
        images_ = newestLast(container_.read(gallery).state().images);
        container_.listen(gallery, this, [this](const MediaGalleryState& state) {
            // Gallery changes that leave the images as they are, such as a loading flag, stop
            // here. The count is compared first because it is cheaper than reversing the list.
            if (state.images.size() != images_.size() || newestLast(state.images) != images_)
                setImages(newestLast(state.images));
        });
    }
    knownCount_ = images_.size();
    const int count = images_.size();
    // The gallery counts from the newest image and the pages from the oldest: with 10 images,
    // index 2 becomes page 7. Local images keep their order and index.
    const int first = inputs_.localImages ? inputs_.initialIndex : count - 1 - inputs_.initialIndex;
    displayPage_ = count == 0 ? 0 : std::clamp(first, 0, count - 1);
    position_ = displayPage_;
    refreshCurrent();
    layoutChrome();
    // Opening close to the oldest loaded image asks for more without waiting for a page change.
    time_.singleShot(0, this, [this] { maybeLoadMore(); });
}

GalleryPager::~GalleryPager() {
    stopAnimation();
}

int GalleryPager::displayPage() const {
    // Clamped on each read because setImages() replaces the list before it corrects displayPage_.
    // An empty list gives 0, so callers must check for images before using it as an index.
    return images_.isEmpty() ? 0 : std::clamp(displayPage_, 0, int(images_.size()) - 1);
}

std::optional<Attachment> GalleryPager::currentImage() const {
    if (images_.isEmpty())
        return std::nullopt;
    return images_.at(displayPage());
}

// Gives the id only while the image on screen is one of the expiring message's own. For other
// images the countdown and the close watch get no target.
std::optional<QString> GalleryPager::currentExpiringId() const {
    const std::optional<Attachment> current = currentImage();
    if (!inputs_.expiringMessageId || !current)
        return std::nullopt;
    for (const Attachment& own : inputs_.messageImages) {
        if (isSameAttachment(*current, own))
            return inputs_.expiringMessageId;
    }
    return std::nullopt;
}

ViewerZoom* GalleryPager::zoomFor(const Attachment& image) {
    const QString key = pagerZoomKey(image);
    // A reference into the hash: a new key starts as null and is filled in below. The pager owns
    // the zooms and keeps them after a page is dropped, so an image returns with its own zoom.
    ViewerZoom*& zoom = zooms_[key];
    if (!zoom)
        zoom = new ViewerZoom(this);
    return zoom;
}

ViewerZoom* GalleryPager::currentZoom() {
    const std::optional<Attachment> current = currentImage();
    return current ? zoomFor(*current) : nullptr;
}

// Also null for a valid index whose page is off screen, since layoutPages() keeps only the pages
// in view.
GalleryImage* GalleryPager::pageAt(int index) const {
    if (index < 0 || index >= images_.size())
        return nullptr;
    return pages_.value(pagerZoomKey(images_.at(index)));
}

QWidget* GalleryPager::imageArea() const {
    return region_;
}

void GalleryPager::setImages(QList<Attachment> images) {
    images_ = std::move(images);
    const int count = images_.size();
    // With 20 images on page 5, a new count of 50 moves the page to 35, and the same picture stays
    // in place. The jump also ends a running glide, whose target was counted in the old list. A
    // shorter list clamps the page to its end.
    if (count != knownCount_) {
        // Older images arrive in front: the image on screen moves back by as many.
        if (count > knownCount_)
            displayPage_ += count - knownCount_;
        knownCount_ = count;
        if (count > 0)
            jumpToPage(std::clamp(displayPage_, 0, count - 1));
    }
    layoutPages();
    // jumpToPage() does not trigger this, because displayPage_ already equals the page it lands
    // on.
    refreshCurrent();
    layoutChrome();
}

void GalleryPager::onPageChanged(int index) {
    // Must come first: the calls below read the page through displayPage().
    displayPage_ = index;
    refreshCurrent();
    layoutChrome();
    maybeLoadMore();
}

void GalleryPager::maybeLoadMore() {
    // Low pages are the oldest images, so only closeness to page 0 matters. Local images are a
    // fixed list and load nothing.
    if (inputs_.localImages || !inputs_.slug || displayPage() > kLoadMoreWithin)
        return;
    // Ignored by the gallery while it loads or when nothing older exists.
    QCoro::Task<void> loading =
        container_.read(conversationMediaGalleryProvider(*inputs_.slug)).loadMore();
    Q_UNUSED(loading);
}

void GalleryPager::goToPage(int index) {
    if (index < 0 || index >= images_.size())
        return;
    stopAnimation();
    // Compares the exact position, not the nearest page, so a page left half dragged still glides
    // back into place.
    if (position_ == index)
        return;
    // Starts from wherever the pages are now, so interrupting a glide causes no jump.
    animationFrom_ = position_;
    animationTo_ = index;
    animationStartMs_ = time_.elapsedMs();
    stepAnimation();
}

// Frames about 60 a second, the last one exactly at the end.
void GalleryPager::stepAnimation() {
    static const QEasingCurve curve = pagerEaseInOut();
    const std::int64_t elapsed = time_.elapsedMs() - animationStartMs_;
    const double t = std::clamp(double(elapsed) / kPageAnimationMs, 0.0, 1.0);
    animation_ = 0;
    // The next frame is booked before the position moves, so a stopAnimation() reached from
    // setPosition() cancels it too. The last wait is cut short: with 5 ms to go it is 5 ms, not
    // 16.
    if (t < 1.0) {
        const std::int64_t next = std::min(kPagerFrameMs, kPageAnimationMs - elapsed);
        animation_ = time_.singleShot(next, this, [this] { stepAnimation(); });
    }
    setPosition(animationFrom_ + (animationTo_ - animationFrom_) * curve.valueForProgress(t));
}

void GalleryPager::jumpToPage(int index) {
    stopAnimation();
    setPosition(index);
}

void GalleryPager::stopAnimation() {
    if (animation_)
        time_.cancel(animation_);
    animation_ = 0;
}

void GalleryPager::setPosition(double position) {
    position_ = position;
    layoutPages();
    // The current page changes halfway: 2.4 still counts as page 2, while 2.5 counts as page 3.
    const int page = int(std::lround(position_));
    if (!images_.isEmpty() && page != displayPage())
        onPageChanged(page);
}

void GalleryPager::layoutPages() {
    const int count = images_.size();
    QHash<QString, int> wanted;
    if (count > 0) {
        const int low = std::clamp(int(std::floor(position_)), 0, count - 1);
        const int high = std::clamp(int(std::ceil(position_)), 0, count - 1);
        for (int index = low; index <= high; ++index)
            wanted.insert(pagerZoomKey(images_.at(index)), index);
    }
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        // Off screen: the picture is dropped and rebuilt on return.
        it.value()->hide();
        // The widget lives on until the event loop deletes it, so it lets go of the controllers
        // now. They belong to a zoom that stays in zooms_ and may be given to a new page for the
        // same image.
        it.value()->photoView()->setControllers(nullptr, nullptr);
        it.value()->deleteLater();
        it = pages_.erase(it);
    }
    const int width = strip_->width();
    // Each page sits at its distance from position_ times the strip width. At 2.25 on a strip 800
    // wide, page 2 lies at -200 and page 3 at 600.
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        GalleryImage*& page = pages_[it.key()];
        const Attachment& image = images_.at(it.value());
        if (!page) {
            page = new GalleryImage(container_, image, inputs_.slug, zoomFor(image), strip_);
        }
        // Placed before it shows, so its photo view fits at the page's size at once.
        page->setGeometry(int(std::lround((it.value() - position_) * width)), 0, width,
                          strip_->height());
        page->show();
    }
}

// Brings the parts that depend on the current image up to date, and creates or deletes the action
// bar and filmstrip as needed. It does not place them, so a change of page or count must be
// followed by layoutChrome().
void GalleryPager::refreshCurrent() {
    setAccessibleName(images_.isEmpty() ? QString()
                                        : AppLocalizations::orEnglish(this)
                                              .conversationTexts()
                                              .viewer_image_position()
                                              .arg(displayPage() + 1)
                                              .arg(images_.size()));
    ViewerZoom* zoom = currentZoom();
    // Null when there are no images, which takes the previous image's zoom away from the region.
    region_->setZoom(zoom);
    countdown_->setTarget(currentExpiringId(), inputs_.slug);
    closeWatch_->setTarget(currentExpiringId(), inputs_.slug);
    const std::optional<Attachment> current = currentImage();
    if (!current) {
        delete actionBar_;
        actionBar_ = nullptr;
    } else if (actionBar_) {
        // The bar is reused from page to page and only told about the new image.
        actionBar_->setImage(*current, currentExpiringId(), zoom);
    } else {
        actionBar_ = new ImageActionBar(container_, *current, inputs_.slug, inputs_.allowEdit,
                                        currentExpiringId(), zoom, this);
        connect(actionBar_, &ImageActionBar::closeRequested, this, &GalleryPager::closeRequested);
        // Lets eventFilter() notice when the bar's layout changes, so that it can be placed again.
        actionBar_->installEventFilter(this);
        actionBar_->show();
    }
    // One image needs no filmstrip. layoutChrome() uses the same limit of two when it reserves
    // space at the bottom, so the two must agree.
    if (images_.size() < 2) {
        delete filmstrip_;
        filmstrip_ = nullptr;
    } else if (filmstrip_) {
        filmstrip_->setImages(images_);
        filmstrip_->setCurrentIndex(displayPage());
    } else {
        filmstrip_ = new ViewerFilmstrip(
            container_, images_, displayPage(), [this](int index) { goToPage(index); }, this);
        filmstrip_->show();
    }
}

void GalleryPager::layoutChrome() {
    pattern_->setGeometry(rect());
    const int top = viewerTopInsetFor(inputs_.expirySeconds);
    const int bottom = images_.size() >= 2 ? kViewerFilmstripInset : 0;
    // The images get the height between the top and bottom insets, and zero rather than a negative
    // height in a very low window.
    region_->setGeometry(0, top, width(), std::max(0, height() - top - bottom));
    const int inset = qRound(countdownRowInsetFor(width()));
    placeCountdownRow(countdown_, width());
    if (filmstrip_) {
        // The limit is set before the size hint is read, so the hint can take it into account; the
        // width is capped again below. With a width of 1000 and an inset of 100, the strip gets at
        // most 800.
        filmstrip_->setWidthLimit(std::max(0, width() - 2 * inset));
        const QSize size = filmstrip_->sizeHint();
        const int stripWidth = std::min(size.width(), std::max(0, width() - 2 * inset));
        filmstrip_->setGeometry((width() - stripWidth) / 2,
                                height() - kViewerFilmstripBottom - size.height(), stripWidth,
                                size.height());
    }
    if (actionBar_)
        placeActionBar(actionBar_, width());
    // Each raise() puts its widget above the earlier ones, so the order runs from the watermark up
    // to the countdown. It is repeated on each layout because the filmstrip and the bar can be
    // created anew, which would put them on top.
    watermark_->raise();
    if (filmstrip_)
        filmstrip_->raise();
    if (actionBar_)
        actionBar_->raise();
    countdown_->raise();
}

void GalleryPager::closeAfterExpiry() {
    emit closeRequested();
}

void GalleryPager::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), viewerPageColor(this));
}

void GalleryPager::resizeEvent(QResizeEvent* event) {
    // Comes before layoutPages(), because the strip's size follows from the region placed here.
    layoutChrome();
    layoutPages();
    // A new window size means a new fit for every image; rotations are kept.
    if (event->oldSize().isValid() && event->oldSize() != event->size()) {
        // Delayed until the resize has been handled, so the fit uses the new sizes. It goes
        // through all kept zooms, including those of images whose pages are off screen.
        time_.singleShot(0, this, [this] {
            for (ViewerZoom* zoom : std::as_const(zooms_))
                zoom->refit();
        });
    }
}

void GalleryPager::keyPressEvent(QKeyEvent* event) {
    // Holding a key down turns one page, not a run of them.
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    const int page = displayPage();
    // On the first page the key is not used here and goes on to the zoom keys and then the base
    // class; Right on the last page does the same.
    if (event->key() == Qt::Key_Left && page > 0) {
        goToPage(page - 1);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Right && page < images_.size() - 1) {
        goToPage(page + 1);
        event->accept();
        return;
    }
    if (handleZoomKey(event, currentZoom())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GalleryPager::changeEvent(QEvent* event) {
    // The accessible name with the image position is translated text and has to be built again.
    if (event->type() == QEvent::LanguageChange)
        refreshCurrent();
    QWidget::changeEvent(event);
}

void GalleryPager::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without the focus, the arrow and zoom keys would not reach keyPressEvent().
    setFocus(Qt::OtherFocusReason);
}

bool GalleryPager::eventFilter(QObject* watched, QEvent* event) {
    // The bar grows and shrinks with its save slot.
    if (watched == actionBar_ && event->type() == QEvent::LayoutRequest)
        layoutChrome();
    if (watched == strip_) {
        // Page offsets are multiples of the strip width, so a new width moves the pages. The event
        // is not consumed and still reaches the strip.
        if (event->type() == QEvent::Resize)
            layoutPages();
        if (handleDrag(event))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Drags that reach the strip (the photo view takes them only when zoomed) slide
// the pages and settle on the nearest neighbour.
bool GalleryPager::handleDrag(QEvent* event) {
    // At least 1, because the drag distance is divided by it.
    const int width = std::max(1, strip_->width());
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        // With fewer than two images there is nowhere to slide, so the press is left to others.
        if (press->button() != Qt::LeftButton || images_.size() < 2)
            return false;
        // A press catches a running glide, and the drag goes on from that point between two pages.
        stopAnimation();
        // A set start position also marks that a drag is under way; moves and releases without one
        // are ignored.
        dragStartPosition_ = position_;
        dragOriginX_ = press->position().x();
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragStartPosition_)
            return false;
        const double dx = static_cast<QMouseEvent*>(event)->position().x() - dragOriginX_;
        // Dragging left moves towards higher pages: -200 on a width of 800, starting at page 2,
        // gives 2.25. The clamp stops the row at its first and last page.
        setPosition(std::clamp(*dragStartPosition_ - dx / width, 0.0, double(images_.size() - 1)));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!dragStartPosition_)
            return false;
        const double dx = static_cast<QMouseEvent*>(event)->position().x() - dragOriginX_;
        // Counts from the page nearest to where the drag began, so one drag moves by at most one
        // page however long it is. On a width of 800 the limit is 120: from page 2, -130 goes to
        // page 3, while -100 glides back to 2.
        double target = std::round(*dragStartPosition_);
        if (dx < -width * kPagerDragShare)
            target += 1;
        else if (dx > width * kPagerDragShare)
            target -= 1;
        dragStartPosition_.reset();
        // At either end the target can lie one past the list, and the clamp brings it back to a
        // real page.
        goToPage(std::clamp(int(target), 0, int(images_.size()) - 1));
        return true;
    }
    default:
        return false;
    }
}
