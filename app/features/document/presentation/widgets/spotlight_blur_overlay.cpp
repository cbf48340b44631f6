/*
 * Paints a blurred copy of the content over it and leaves a round hole where the real pixels show
 * through. An event filter on the content's widget tree and on the application turns mouse and
 * touch events into lens moves, with one pointer latched at a time. Changes to the content only
 * mark the picture stale and queue a grab, which renders the content small, blurs it and asks for
 * a repaint. The overlay is itself a child of what it renders, so a flag keeps it out of its own
 * picture.
 */
#include "features/document/presentation/widgets/spotlight_blur_overlay.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTimer>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The picture is blurred at a quarter of its size: the same look for a sixteenth of the work.
constexpr int kDownscale = 4;

// A separable Gaussian over premultiplied ARGB, in place.
void gaussianBlur(QImage& image, qreal sigma) {
    // Three sigmas hold nearly all of the curve. For sigma 1.5 the radius is ceil(4.5) = 5, which
    // makes a kernel of 11 weights.
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(-(i * i) / float(2 * sigma * sigma));
        sum += kernel[i + radius];
    }
    // Weights that add up to 1 keep flat areas at their colour and opacity; otherwise the picture
    // would grow darker or lighter.
    for (float& weight : kernel) {
        weight /= sum;
    }
    const int width = image.width();
    const int height = image.height();
    // Holds a copy of the row or column being worked on. The pass writes back into the image, and
    // without the copy later pixels would be averaged from neighbours already blurred.
    std::vector<QRgb> line(std::max(width, height));
    auto pass = [&](int count, int length, auto pixelAt) {
        for (int n = 0; n < count; ++n) {
            for (int i = 0; i < length; ++i) {
                line[i] = *pixelAt(n, i);
            }
            for (int i = 0; i < length; ++i) {
                float a = 0, r = 0, g = 0, b = 0;
                for (int k = -radius; k <= radius; ++k) {
                    // Beyond the ends the border pixel is repeated, so the edges do not fade
                    // towards transparent.
                    const QRgb p = line[std::clamp(i + k, 0, length - 1)];
                    const float w = kernel[k + radius];
                    a += w * qAlpha(p);
                    r += w * qRed(p);
                    g += w * qGreen(p);
                    b += w * qBlue(p);
                }
                *pixelAt(n, i) = qRgba(int(r + 0.5f), int(g + 0.5f), int(b + 0.5f), int(a + 0.5f));
            }
        }
    };
    // Rows first, then columns over that result, equals the full two-dimensional blur. With 11
    // weights this reads 22 pixels for each one written instead of 121.
    pass(height, width,
         [&](int y, int x) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
    pass(width, height,
         [&](int x, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
}

} // namespace

SpotlightBlurOverlay::~SpotlightBlurOverlay() {
    qApp->removeEventFilter(this);
}

// The overlay is transparent to the mouse, so it never receives the pointer itself and learns of
// it only through the filters installed here. It starts without a lens, with the clip covering
// everything.
SpotlightBlurOverlay::SpotlightBlurOverlay(QWidget* content) : QWidget(content), content_(content) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(content_->rect());
    clip_.addRect(rect());
    watch(content_);
    // Touches go to whichever widget takes them (the zoom control around the pages), so they
    // are watched application-wide; untaken ones come as mouse events of the first finger.
    qApp->installEventFilter(this);
    // The pages repaint in the new colours; the blurred picture must follow them.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &SpotlightBlurOverlay::markContentChanged);
    raise();
    scheduleGrab();
}

// The application-wide filter sees the events of every object in the program; this check limits
// the mouse and child handling to the content and its descendants.
bool SpotlightBlurOverlay::isWatchedWidget(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && (widget == content_ || content_->isAncestorOf(widget));
}

// Walks the whole tree below the widget. Mouse tracking is needed on each one, as Qt otherwise
// sends moves only while a button is held and the lens would not follow a hover. The unique
// connection allows a widget to be watched twice without a scroll being reported twice.
void SpotlightBlurOverlay::watch(QWidget* widget) {
    if (widget == this) {
        return;
    }
    widget->installEventFilter(this);
    widget->setMouseTracking(true);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            connect(bar, &QScrollBar::valueChanged, this, &SpotlightBlurOverlay::markContentChanged,
                    Qt::UniqueConnection);
        }
    }
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        watch(child);
    }
}

void SpotlightBlurOverlay::markContentChanged() {
    stale_ = true;
    scheduleGrab();
}

// Requests made before the queued grab runs are folded into it, so a fast scroll costs one render
// per turn of the event loop. Until then the previous picture stays on screen.
void SpotlightBlurOverlay::scheduleGrab() {
    if (grabPending_) {
        return;
    }
    grabPending_ = true;
    // Outside any paint: the picture is taken on the next turn of the event loop.
    QTimer::singleShot(0, this, [this] {
        grabPending_ = false;
        grabContent();
    });
}

// An empty content leaves the picture stale, and the resize that gives it a size queues the next
// grab.
void SpotlightBlurOverlay::grabContent() {
    const QSize size = content_->size();
    if (size.isEmpty()) {
        return;
    }
    // The added 3 pixels make sure the small picture covers the whole content. A width of 1001
    // gives 1004 / 4 = 251, which paintEvent stretches back to 1004; 250 would leave the last
    // column bare.
    QImage small((size + QSize(kDownscale - 1, kDownscale - 1)) / kDownscale,
                 QImage::Format_ARGB32_Premultiplied);
    small.fill(ThemeController::themeOf(this).colorScheme.surface);
    {
        QPainter painter(&small);
        painter.scale(1.0 / kDownscale, 1.0 / kDownscale);
        // render draws the children too, and this overlay is one of them. While the flag is set
        // paintEvent returns at once, so the old blur does not end up in the new picture.
        grabbing_ = true;
        content_->render(&painter, QPoint(), QRegion(),
                         QWidget::DrawWindowBackground | QWidget::DrawChildren);
        grabbing_ = false;
    }
    // Sigma shrinks with the picture: 6 / 4 = 1.5 small pixels look like 6 on screen.
    gaussianBlur(small, blurSigma / kDownscale);
    blurred_ = std::move(small);
    stale_ = false;
    update();
}

// Returns false for every event, so the pages still get all of them. One event can pass here more
// than once, through the application and through the widget's own filter; that is harmless because
// a repeated press, move or release at the same place changes nothing.
bool SpotlightBlurOverlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (!isWatchedWidget(watched)) {
            break;
        }
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
            watch(child);
        }
        break;
    case QEvent::Resize:
        if (watched == content_) {
            setGeometry(content_->rect());
            // An emptied clip forces moveLens past its early return. The centre has not changed,
            // so the clip would otherwise keep the old size.
            clip_ = QPainterPath();
            moveLens(lensCenter_);
            markContentChanged();
        }
        break;
    case QEvent::Leave:
        if (watched == content_) {
            moveLens(std::nullopt);
        }
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        if (!isWatchedWidget(watched)) {
            break;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A finger no widget took comes as the mouse of the first finger down.
        const bool fromFinger =
            mouse->source() != Qt::MouseEventNotSynthesized ||
            mouse->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
        const int id = fromFinger ? fingerMousePointer : mousePointer;
        const QPointF position = mapFromGlobal(mouse->globalPosition());
        if (event->type() == QEvent::MouseButtonPress) {
            pointerDown(id, position);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            pointerUp(id);
        } else if (mouse->buttons() == Qt::NoButton && !fromFinger) {
            moveLens(position); // hovering
        } else {
            pointerMove(id, position);
        }
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        if (!isVisible()) {
            break;
        }
        // Moves and releases need no bounds check, because an id that was not latched by a press
        // is ignored.
        for (const QEventPoint& point : static_cast<QTouchEvent*>(event)->points()) {
            const QPointF position = mapFromGlobal(point.globalPosition());
            if (point.state() == QEventPoint::Pressed) {
                // Only a finger landing on the pages latches the lens.
                if (rect().contains(position.toPoint())) {
                    pointerDown(point.id(), position);
                }
            } else if (point.state() == QEventPoint::Updated) {
                pointerMove(point.id(), position);
            } else if (point.state() == QEventPoint::Released) {
                pointerUp(point.id());
            }
        }
        break;
    case QEvent::TouchCancel:
        // A cancelled touch frees the lens only from a touch finger; a latch held by either of the
        // mouse ids is left alone.
        if (latched_ && *latched_ != mousePointer && *latched_ != fingerMousePointer) {
            latched_.reset();
        }
        break;
    default:
        break;
    }
    return false;
}

// The first pointer down owns the lens until it is released. A second finger is ignored, and does
// not take over when the first one lifts; it has to press again.
void SpotlightBlurOverlay::pointerDown(int id, QPointF position) {
    if (!latched_) {
        latched_ = id;
    }
    if (*latched_ == id) {
        moveLens(position);
    }
}

void SpotlightBlurOverlay::pointerMove(int id, QPointF position) {
    if (latched_ && *latched_ == id) {
        moveLens(position);
    }
}

// Only the latch goes; the lens stays where the pointer left it.
void SpotlightBlurOverlay::pointerUp(int id) {
    if (latched_ && *latched_ == id) {
        latched_.reset();
    }
}

// The lens's bounding box, widened by 2 pixels for the soft edge. A centre of (100, 100) gives a
// square from 26 with sides of 148. Without a centre the rectangle is null, which moveLens tests
// for.
QRect SpotlightBlurOverlay::lensRect(const std::optional<QPointF>& center) const {
    if (!center) {
        return {};
    }
    const QRectF box(center->x() - lensRadius, center->y() - lensRadius, 2 * lensRadius,
                     2 * lensRadius);
    return box.toAlignedRect().adjusted(-2, -2, 2, 2);
}

void SpotlightBlurOverlay::moveLens(std::optional<QPointF> center) {
    if (center == lensCenter_ && !clip_.isEmpty()) {
        return;
    }
    const QRect before = lensRect(lensCenter_);
    lensCenter_ = center;
    clip_ = QPainterPath();
    clip_.addRect(rect());
    if (lensCenter_) {
        QPainterPath hole;
        hole.addEllipse(*lensCenter_, lensRadius, lensRadius);
        clip_ = clip_.subtracted(hole);
    }
    const QRect after = lensRect(lensCenter_);
    // Only the lens's old and new places change.
    update(before.isNull() ? after : (after.isNull() ? before : before.united(after)));
}

// The clip leaves out the lens, so nothing is painted there and the content underneath stays
// visible.
void SpotlightBlurOverlay::paintEvent(QPaintEvent*) {
    if (grabbing_) {
        return; // not part of its own picture
    }
    QPainter painter(this);
    painter.setClipPath(clip_);
    if (blurred_.isNull()) {
        // Nothing readable shows before the first picture.
        painter.fillRect(rect(), ThemeController::themeOf(this).colorScheme.surface);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(blurred_.size() * kDownscale)), blurred_);
}
