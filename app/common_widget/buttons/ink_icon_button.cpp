/*
 * Paints an icon button in layers and runs one callback when it is clicked. `paintEvent` takes the
 * box, fill, wash and tint from virtual methods, so a subclass can change the look by overriding
 * those and not the painting. The static helpers hold the geometry and wash arithmetic, which lets
 * other code paint a matching copy without a button. The setters of the look store a value and ask
 * for a repaint; only the box size also changes the layout.
 */
#include "common_widget/buttons/ink_icon_button.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/brand_accent.h"
#include "common_widget/common_svg.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

InkIconButton::InkIconButton(const QString& iconPath, QWidget* parent)
    : QAbstractButton(parent), iconPath_(iconPath) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    keyboard_focus::track();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // `onTap_` is looked up at each click, so it can be replaced later or left empty; `clicked`
    // also covers the keyboard.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap_) {
            onTap_();
        }
    });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

InkIconButton::InkIconButton(const QString& iconPath, const QString& name, QWidget* parent)
    : InkIconButton(iconPath, parent) {
    setName(name);
}

void InkIconButton::setName(const QString& name) {
    setAccessibleName(name);
    setToolTip(name);
}

void InkIconButton::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
}

void InkIconButton::setIconPath(const QString& iconPath) {
    iconPath_ = iconPath;
    update();
}

void InkIconButton::setIconSize(qreal side) {
    iconSide_ = side;
    update();
}

void InkIconButton::setIconColor(const QColor& color) {
    iconColor_ = color;
    update();
}

void InkIconButton::setThemeTinted(bool tinted) {
    themeTinted_ = tinted;
    update();
}

QColor InkIconButton::iconTint() const {
    // An explicit colour wins over the theme tint. With neither, the invalid colour returned makes
    // the picture keep its own colours.
    if (iconColor_.isValid() || !themeTinted_) {
        return iconColor_;
    }
    return ThemeController::themeOf(this).colorScheme.onSurface;
}

void InkIconButton::setCircular(bool circular) {
    circular_ = circular;
    update();
}

void InkIconButton::setCornerRadius(qreal radius) {
    radius_ = radius;
    update();
}

void InkIconButton::setBoxSize(const QSizeF& size) {
    boxSize_ = size;
    updateGeometry();
    update();
}

QColor InkIconButton::washColor() const {
    return washFor(this);
}

QColor InkIconButton::washFor(const QWidget* context) {
    QColor wash = QColor::fromRgba(kBrandColor);
    if (ThemeController::themeOf(context).isDark()) {
        wash = QColor::fromRgba(kBrandColorDarkFill);
    }
    wash.setAlphaF(0.15f);
    return wash;
}

QColor InkIconButton::washShown(QColor hoverWash, bool down, bool hovered, bool focused) {
    const float hoverAlpha = hoverWash.alphaF();
    // For a hover wash of 0.15 alpha: pressed 0.10, hovered 0.15, focused 0.05.
    if (down) {
        hoverWash.setAlphaF(hoverAlpha * 2 / 3);
    } else if (hovered) {
        hoverWash.setAlphaF(hoverAlpha);
    } else if (focused) {
        hoverWash.setAlphaF(hoverAlpha / 3);
    } else {
        return {};
    }
    return hoverWash;
}

QSize InkIconButton::sizeHint() const {
    // Rounded up so a fractional box isn't cut: 27.5 asks for 28.
    return QSize(static_cast<int>(std::ceil(boxSize_.width())),
                 static_cast<int>(std::ceil(boxSize_.height())));
}

QRectF InkIconButton::iconRectIn(const QRectF& box, qreal side) {
    return {box.center().x() - side / 2, box.center().y() - side / 2, side, side};
}

QRectF InkIconButton::boxRectIn(const QRect& area, const QSizeF& size) {
    // Computed in fractions, since the integer `QRect::center()` of a 28 wide area at 0 gives 13,
    // not 14.
    return {area.x() + (area.width() - size.width()) / 2,
            area.y() + (area.height() - size.height()) / 2, size.width(), size.height()};
}

QRectF InkIconButton::boxRect() const {
    return boxRectIn(rect(), boxSize_);
}

void InkIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    QPainterPath shape;
    if (circular_) {
        shape.addEllipse(box);
    } else {
        shape.addRoundedRect(box, radius_, radius_);
    }
    const QColor fill = fillColor();
    if (fill.isValid()) {
        p.fillPath(shape, fill);
    }
    if (isEnabled()) {
        // The wash goes over the fill and under the icon; a disabled button gets none, even with
        // the mouse on it.
        const QColor wash = washShown(washColor(), isDown(), underMouse(), hasFocus());
        if (wash.isValid()) {
            p.fillPath(shape, wash);
        }
    }
    const QRectF iconRect = iconRectIn(box, iconSide_);
    QColor tint = iconTint();
    // An invalid tint stays invalid, so a picture in its own colours isn't given the disabled
    // colour.
    if (!isEnabled() && tint.isValid()) {
        tint = ThemeController::themeOf(this).disabledColor;
    }
    CommonSvg::paint(p, iconRect, iconPath_, tint);
    if (isEnabled()) {
        // The ring follows the shape: for a circle its radius is half the shorter side.
        keyboard_focus::paintRing(p, this, box,
                                  circular_ ? std::min(box.width(), box.height()) / 2 : radius_);
    }
}

void InkIconButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        update();
    }
    QAbstractButton::changeEvent(event);
}
