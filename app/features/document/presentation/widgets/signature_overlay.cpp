/*
 * Shows a placed signature above a document page and lets the user drag, resize, pinch or remove
 * it. Gestures do not change the overlay directly: they go to the signature notifier as
 * page-related steps, and place() brings the resulting annotation back as geometry. Mouse and
 * touch both run through down(), moved() and up(), which follow one pointer at a time. Pinching is
 * recognised elsewhere and arrives through the document zoom state.
 */
#include "features/document/presentation/widgets/signature_overlay.h"

#include "common_widget/common_svg.h"
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include <cmath>

namespace {

// Stands in for a touch point id, so the mouse can use the same pointer functions as a finger.
constexpr int kMousePointer = -1;

} // namespace

void SignaturePainter::paint(QPainter& painter, const QImage& image, const QRectF& box) {
    // Written as a negated comparison so that a NaN size is turned away as well as zero or
    // negative ones.
    if (!(box.width() > 0) || !(box.height() > 0) || image.isNull()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(box, image);
    painter.restore();
}

void SignatureFramePainter::paint(QPainter& painter, const QSizeF& box) {
    if (!(box.width() > 0) || !(box.height() > 0)) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF outline(QPointF(0, 0), box);
    // Black at 102 of 255, or 40 %. Each white line is drawn over a wider shaded one, so the frame
    // stays visible on both light and dark pages.
    const QColor shade(0, 0, 0, 102);
    painter.setPen(QPen(shade, 2.5));
    painter.drawRect(outline);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawRect(outline);
    // Half the shorter side, at most 22, so brackets on one side do not overlap: a 30 by 60 box
    // gets 15, a 100 by 80 box gets 22.
    const qreal length = std::min(std::min(box.width(), box.height()) / 2, 22.0);
    const qreal inset = 1.5;
    const auto brackets = [&](const QPen& pen) {
        painter.setPen(pen);
        for (int corner = 0; corner < 4; ++corner) {
            // Odd numbers are the right corners, 2 and 3 the bottom ones. Corner 2 is thus bottom
            // left, with its arms running right and up.
            const bool right = corner % 2 == 1;
            const bool bottom = corner >= 2;
            const QPointF at(right ? box.width() - inset : inset,
                             bottom ? box.height() - inset : inset);
            painter.drawLine(at, at + QPointF(right ? -length : length, 0));
            painter.drawLine(at, at + QPointF(0, bottom ? -length : length));
        }
    };
    brackets(QPen(shade, 4, Qt::SolidLine, Qt::FlatCap));
    brackets(QPen(Qt::white, 3, Qt::SolidLine, Qt::FlatCap));
    painter.restore();
}

SignatureRemoveDisc::SignatureRemoveDisc(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("signatureRemoveDisc"));
    setFixedSize(44, 44);
    setCursor(Qt::PointingHandCursor);
    retranslate();
}

void SignatureRemoveDisc::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFF1D2AA6));
    // Converted to QRectF first, because the integer centre of a 44 pixel square is 21 and not 22.
    // The disc has a radius of 11, so the clickable square is twice as wide as what is drawn.
    const QPointF centre = QRectF(rect()).center();
    painter.drawEllipse(centre, 11, 11);
    CommonSvg::paint(painter, QRectF(centre - QPointF(7, 7), QSizeF(14, 14)),
                     QStringLiteral("assets/svgs/cross_icon.svg"), Qt::white);
}

void SignatureRemoveDisc::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QAbstractButton::changeEvent(event);
}

void SignatureRemoveDisc::retranslate() {
    const QString name = AppLocalizations::orEnglish(this).documentTexts().remove_signature();
    setToolTip(name);
    setAccessibleName(name);
}

SignatureOverlay::SignatureOverlay(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), disc_(new SignatureRemoveDisc(this)) {
    setObjectName(QStringLiteral("signatureOverlay"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(disc_, &QAbstractButton::clicked, this, [this] { notifier().remove(); });
    container_.listen(documentZoomProvider, this, [this](const DocumentZoomState& state) {
        applyPinch(state.contentPinchScale);
    });
}

SignatureNotifier& SignatureOverlay::notifier() const {
    return container_.read(signatureProvider);
}

void SignatureOverlay::place(const SignatureAnnotation& annotation, const QRectF& sheet) {
    annotation_ = annotation;
    pageSize_ = sheet.size();
    const QPointF at = sheet.topLeft() + annotation.offsetOn(pageSize_);
    const QSizeF size = annotation.sizeOn(pageSize_);
    // The widget reaches kReach above and to the right of the signature, making room for the
    // remove disc at the top right. toAlignedRect() rounds outwards, so a left edge at 10.4
    // becomes 10 and a right edge at 110.2 becomes 111, and nothing is clipped.
    const QRect outer =
        QRectF(at.x(), at.y() - kReach, size.width() + kReach, size.height() + kReach)
            .toAlignedRect();
    if (outer != geometry()) {
        setGeometry(outer);
    } else {
        // Setting the same geometry would not cause a repaint, yet the image may have changed.
        update();
    }
    disc_->move(width() - kDisc, 0);
}

QRectF SignatureOverlay::signatureBox() const {
    if (!annotation_) {
        return {};
    }
    // In the overlay's own coordinates; the kReach offset must match the extra height place() adds
    // at the top.
    return {QPointF(0, kReach), annotation_->sizeOn(pageSize_)};
}

// Takes a point relative to the signature's top left and returns the nearest corner within
// kCornerHit, or nothing, which moved() treats as dragging the whole signature. In the middle of a
// small box the distances are equal, and bottomRight, being last, wins if it is in reach.
std::optional<SignatureCorner> SignatureOverlay::cornerAt(QPointF point, QSizeF size) {
    const SignatureCorner order[] = {SignatureCorner::topLeft, SignatureCorner::topRight,
                                     SignatureCorner::bottomLeft, SignatureCorner::bottomRight};
    std::optional<SignatureCorner> best;
    qreal bestDistance = kCornerHit;
    for (SignatureCorner corner : order) {
        const QPointF at(isRight(corner) ? size.width() : 0, isTop(corner) ? 0 : size.height());
        const qreal distance = std::hypot(point.x() - at.x(), point.y() - at.y());
        // `<=`: at equal distance the later corner wins.
        if (distance <= bestDistance) {
            best = corner;
            bestDistance = distance;
        }
    }
    return best;
}

void SignatureOverlay::paintEvent(QPaintEvent*) {
    if (!annotation_) {
        return;
    }
    QPainter painter(this);
    const QRectF box = signatureBox();
    const qreal ratio = devicePixelRatioF();
    // The cache is sized in device pixels: a 200 by 80 box at a ratio of 1.5 needs a 300 by 120
    // pixmap.
    const QSize pixels = (box.size() * ratio).toSize();
    if (scaled_.size() != pixels || scaledKey_ != annotation_->image.cacheKey()) {
        // Scaled once per size: a drag then only blits it.
        scaled_ = QPixmap(pixels);
        scaled_.fill(Qt::transparent);
        QPainter into(&scaled_);
        SignaturePainter::paint(into, annotation_->image, QRectF(QPointF(0, 0), QSizeF(pixels)));
        into.end();
        // Set after painting, which worked in device pixels; from here on the pixmap draws at its
        // logical size.
        scaled_.setDevicePixelRatio(ratio);
        scaledKey_ = annotation_->image.cacheKey();
    }
    painter.drawPixmap(box.topLeft(), scaled_);
    painter.translate(box.topLeft());
    SignatureFramePainter::paint(painter, box.size());
}

bool SignatureOverlay::down(int pointer, QPointF position, bool touch) {
    if (activePointer_ || !annotation_) {
        // While one pointer is active, a further press is reported as taken but does not replace
        // it.
        return activePointer_.has_value();
    }
    const QRectF box = signatureBox();
    if (!box.contains(position)) {
        return false;
    }
    activePointer_ = pointer;
    // Relative to the signature, whereas lastPosition_ is relative to the overlay; moved() depends
    // on this difference.
    downPosition_ = position - box.topLeft();
    lastPosition_ = position;
    isDragging_ = false;
    grabbedCorner_ = cornerAt(downPosition_, box.size());
    if (touch) {
        container_.read(documentZoomProvider).setContentHeld(true);
    }
    return true;
}

void SignatureOverlay::moved(int pointer, QPointF position) {
    if (activePointer_ != pointer || !annotation_) {
        return;
    }
    QPointF step;
    if (!isDragging_) {
        const QPointF travelled = position - signatureBox().topLeft() - downPosition_;
        if (std::hypot(travelled.x(), travelled.y()) < kDragThreshold) {
            return;
        }
        isDragging_ = true;
        // The first step is the whole distance since the press, so the signature catches up with
        // the pointer instead of lagging by the threshold.
        step = travelled;
    } else {
        step = position - lastPosition_;
    }
    // Updated before the pinch check, so movement during a pinch is dropped and dragging resumes
    // without a jump.
    lastPosition_ = position;
    if (container_.read(documentZoomProvider).state().isPinching) {
        return;
    }
    // The box moves with the signature; the pointer's place in it stays the measure.
    const QPointF boxBefore = pos();
    if (grabbedCorner_) {
        notifier().resizeFrom(*grabbedCorner_, step, pageSize_);
    } else if (pageSize_.width() > 0 && pageSize_.height() > 0) {
        // Positions are fractions of the page: a step of 30 on a page 600 wide adds 0.05. The
        // check above keeps an empty page from causing a division by zero.
        notifier().moveTo(annotation_->position +
                              QPointF(step.x() / pageSize_.width(), step.y() / pageSize_.height()),
                          pageSize_);
    }
    // Pointer positions are relative to the overlay, which may have moved during the call. If the
    // pointer went from 50 to 60 and the overlay followed by 10, the pointer is now at 50 again,
    // so 60 becomes 50. Without this the next step would be wrong by that shift.
    lastPosition_ -= QPointF(pos() - boxBefore);
}

void SignatureOverlay::up(int pointer) {
    if (activePointer_ != pointer) {
        return;
    }
    activePointer_.reset();
    grabbedCorner_.reset();
    isDragging_ = false;
    container_.read(documentZoomProvider).setContentHeld(false);
}

void SignatureOverlay::applyPinch(std::optional<double> scale) {
    // No scale means the pinch is over. This comes before the annotation check, so the base width
    // is cleared even without a signature.
    if (!scale) {
        pinchBaseWidth_.reset();
        return;
    }
    if (!annotation_) {
        return;
    }
    // The width is remembered at the first report and passed with each later one, so scales are
    // not applied on top of an already scaled width.
    if (!pinchBaseWidth_) {
        pinchBaseWidth_ = annotation_->widthFraction;
    }
    notifier().scaleAboutCentre(pageSize_, *scale, *pinchBaseWidth_);
}

void SignatureOverlay::mousePressEvent(QMouseEvent* event) {
    // Mouse events synthesized from touch are refused, as event() already handles the touch
    // itself.
    if (event->button() != Qt::LeftButton || event->source() != Qt::MouseEventNotSynthesized ||
        !down(kMousePointer, event->position(), false)) {
        // Outside the signature the page below takes it (a press on the page, a scroll).
        event->ignore();
        return;
    }
    event->accept();
}

void SignatureOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (activePointer_ != kMousePointer) {
        event->ignore();
        return;
    }
    moved(kMousePointer, event->position());
}

void SignatureOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        up(kMousePointer);
    }
}

bool SignatureOverlay::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        bool taken = activePointer_.has_value();
        for (const QEventPoint& point : touch->points()) {
            switch (point.state()) {
            case QEventPoint::Pressed:
                // down() stands first because the other order would skip the call once taken is
                // true.
                taken = down(point.id(), point.position(), true) || taken;
                break;
            case QEventPoint::Updated:
                moved(point.id(), point.position());
                break;
            case QEventPoint::Released:
                up(point.id());
                break;
            default:
                break;
            }
        }
        // A cancelled sequence may end without a released point, so the active pointer is let go
        // here, which also clears the hold on the content.
        if (event->type() == QEvent::TouchCancel && activePointer_) {
            up(*activePointer_);
        }
        // An unaccepted TouchBegin is offered to the parent, so touches outside the signature
        // reach the page below.
        event->setAccepted(taken || event->type() != QEvent::TouchBegin);
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}
