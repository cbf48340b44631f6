/*
 * Draws a circular icon button whose enabled state, cursor and shadow all follow from one fact,
 * whether a tap action is set. The constructor and setOnTap end in refresh, which derives those
 * three from onTap_ and asks for a repaint. Mouse clicks and the Return and Enter keys meet in the
 * clicked signal, which runs the action. Painting and the size hint both work from size_, so a new
 * diameter rescales the disc and the icon together.
 */
#include "features/call/presentation/widgets/round_call_button.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kRoundCallShadowOffset = 8;
constexpr qreal kRoundCallShadowBlur = 10;

} // namespace

RoundCallButton::RoundCallButton(qreal size, const QString& label, const QString& iconPath,
                                 QColor iconColor, std::function<void()> onTap, Look look,
                                 QWidget* parent)
    : QAbstractButton(parent), size_(size), iconPath_(iconPath), iconColor_(std::move(iconColor)),
      look_(std::move(look)) {
    setToolTip(label);
    setAccessibleName(label);
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
    // The lambda looks up onTap_ at click time, so setOnTap can swap the action without connecting
    // again.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap_) {
            onTap_();
        }
    });
    setOnTap(std::move(onTap));
}

QLinearGradient RoundCallButton::brandGradient() {
    QLinearGradient gradient(0, 0, 0, 1);
    // In object mode the points 0 to 1 span the shape being filled, so one gradient fits any
    // diameter.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, QColor::fromRgba(0xFF3D55E0));
    gradient.setColorAt(1, QColor::fromRgba(0xFF1D2AA6));
    return gradient;
}

QColor RoundCallButton::brandShadow() {
    QColor color = QColor::fromRgba(0xFF1D2AA6);
    color.setAlphaF(0.25);
    return color;
}

QColor RoundCallButton::hangUpRed() {
    return QColor::fromRgba(0xFFEF4444);
}

void RoundCallButton::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    refresh();
}

void RoundCallButton::setDiameter(qreal size) {
    if (qFuzzyCompare(size, size_)) {
        return;
    }
    size_ = size;
    setFixedSize(sizeHint());
    update();
}

bool RoundCallButton::hasShadow() const {
    return graphicsEffect() != nullptr;
}

void RoundCallButton::refresh() {
    const bool enabled = static_cast<bool>(onTap_);
    setEnabled(enabled);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The effect is created only when none is there, so replacing one action by another keeps the
    // existing shadow.
    if (enabled && !graphicsEffect()) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        QColor color = look_.shadowColor;
        if (!color.isValid()) {
            color = QColor(0, 0, 0);
            color.setAlphaF(0.15);
        }
        shadow->setColor(color);
        shadow->setOffset(0, kRoundCallShadowOffset);
        shadow->setBlurRadius(kRoundCallShadowBlur);
        setGraphicsEffect(shadow);
    } else if (!enabled && graphicsEffect()) {
        // The widget owns its effect, and setting null deletes it.
        setGraphicsEffect(nullptr);
    }
    update();
}

QColor RoundCallButton::paintedFill() const {
    if (look_.gradient) {
        QColor top = look_.gradient->stops().value(0).second;
        if (!isEnabled()) {
            // Mirrors the half opacity used in paintEvent: an opaque top colour is reported with
            // alpha 0.5.
            top.setAlphaF(top.alphaF() * 0.5);
        }
        return top;
    }
    if (isEnabled()) {
        return look_.fill;
    }
    return ThemeController::themeOf(this).disabledColor;
}

QSize RoundCallButton::sizeHint() const {
    // Rounded up so a fractional disc is not cut off: 55.5 gives a 56 pixel square.
    const int side = qCeil(size_);
    return {side, side};
}

void RoundCallButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(0, 0, size_, size_);
    painter.setPen(Qt::NoPen);
    if (look_.gradient) {
        if (!isEnabled()) {
            painter.setOpacity(0.5);
        }
        painter.setBrush(*look_.gradient);
    } else {
        painter.setBrush(paintedFill());
    }
    painter.drawEllipse(disc);
    // Only the disc fades when disabled; without this reset the icon would fade too.
    painter.setOpacity(1);
    if (isEnabled() && (underMouse() || isDown())) {
        // A press wins over hover: white at 46 of 255 (about 18 %) against 30 (about 12 %).
        painter.setBrush(QColor(255, 255, 255, isDown() ? 46 : 30));
        painter.drawEllipse(disc);
    }
    // The icon takes 40 % of the diameter, centred: for size 60 it is 24 wide and starts at 18.
    const qreal glyph = size_ * 0.4;
    CommonSvg::paint(painter, QRectF((size_ - glyph) / 2, (size_ - glyph) / 2, glyph, glyph),
                     iconPath_, iconColor_);
}

void RoundCallButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
    QAbstractButton::changeEvent(event);
}

void RoundCallButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
        // A held key sends repeats; they are accepted but ignored, so one press gives one click.
        if (!event->isAutoRepeat()) {
            click();
        }
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
