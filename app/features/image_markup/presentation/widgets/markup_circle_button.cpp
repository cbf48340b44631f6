/*
 * Draws a round button and runs a replaceable action on click. The action drives the rest of the
 * state: setting it also decides whether the button is enabled, its cursor and its opacity. Sizes
 * and colours come from the look, with theme colours filling in those left unset.
 */
#include "features/image_markup/presentation/widgets/markup_circle_button.h"

#include "common_widget/common_svg.h"
#include "features/image_markup/presentation/widgets/markup_look.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

MarkupCircleButton::MarkupCircleButton(Look look, QWidget* parent)
    : QAbstractButton(parent), look_(std::move(look)) {
    // A click leaves the keyboard focus where it was, for instance in a text field being edited.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) {
            // The action may delete this button (a rail rebuilt): run a copy.
            const std::function<void()> action = action_;
            action();
        }
    });
    // Starts disabled, until a caller supplies an action.
    setAction({});
}

void MarkupCircleButton::setLabel(const QString& label) {
    setToolTip(label);
    setAccessibleName(label);
}

void MarkupCircleButton::setAction(std::function<void()> action) {
    action_ = std::move(action);
    setEnabled(static_cast<bool>(action_));
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void MarkupCircleButton::setLook(const Look& look) {
    look_ = look;
    updateGeometry();
    update();
}

QSize MarkupCircleButton::sizeHint() const {
    // Room for the shadow below the disc.
    const int side = static_cast<int>(std::ceil(look_.diameter));
    const int shadow = look_.flat ? 0 : static_cast<int>(std::ceil(look_.shadowOffset));
    return {side, side + shadow};
}

void MarkupCircleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!action_) {
        painter.setOpacity(0.4);
    }
    const double d = look_.diameter;
    // Centred across but flush with the top, which leaves the spare height to the shadow.
    const QRectF disc((width() - d) / 2, 0, d, d);
    if (!look_.flat) {
        // A soft 4 % shadow: a few widening rings stand in for the blur.
        const int steps = 3;
        for (int i = steps; i >= 1; --i) {
            // The widest ring comes first. A blur of 6.33 grows the disc by about 3.2, 2.1 and
            // 1.1, and the overlap makes the shadow darkest near the disc.
            const double grow = look_.shadowBlur * i / steps / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, static_cast<int>(255 * 0.04 / steps)));
            painter.drawEllipse(
                disc.translated(0, look_.shadowOffset).adjusted(-grow, -grow, grow, grow));
        }
    }
    const QColor fill =
        look_.fillColor.value_or(look_.flat ? markupPaleTint(this) : markupSurface(this));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    const QColor glyph = look_.glyphColor.value_or(markupAccent(this));
    // Without an svg the glyph size is ignored and the box is half the diameter.
    const QSizeF size = look_.svg.isEmpty() ? QSizeF(d / 2, d / 2) : look_.glyphSize;
    const QRectF glyphRect(disc.center().x() - size.width() / 2,
                           disc.center().y() - size.height() / 2, size.width(), size.height());
    CommonSvg::paint(painter, glyphRect, look_.svg, glyph);
}
