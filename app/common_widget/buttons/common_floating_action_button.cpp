#include "common_widget/buttons/common_floating_action_button.h"

#include "common_widget/accessibility/keyboard_focus.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_svg.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSide = 56;
constexpr int kShadow = 6; // room around the button for its shadow
constexpr qreal kRadius = 30;

} // namespace

CommonFloatingActionButton::CommonFloatingActionButton(std::function<void()> onPressed,
                                                       QWidget* icon, QWidget* parent)
    : QAbstractButton(parent), onPressed_(std::move(onPressed)),
      plus_(new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 24, 24, Qt::white, this)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    keyboard_focus::track();
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    plus_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onPressed_) {
            onPressed_();
        }
    });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
    setIcon(icon);
    refresh();
}

void CommonFloatingActionButton::setOnPressed(std::function<void()> onPressed) {
    onPressed_ = std::move(onPressed);
}

void CommonFloatingActionButton::adopt(QWidget* icon) {
    if (icon) {
        icon->setParent(this);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        // One-colour icons follow the button's white foreground.
        if (auto* svg = qobject_cast<CommonSvg*>(icon); svg && !svg->color().isValid()) {
            svg->setColor(Qt::white);
        }
    }
}

void CommonFloatingActionButton::setIcon(QWidget* icon) {
    if (icon_ == icon) {
        return;
    }
    delete icon_;
    icon_ = icon;
    adopt(icon_);
    refresh();
}

void CommonFloatingActionButton::setActiveIcon(QWidget* activeIcon) {
    if (activeIcon_ == activeIcon) {
        return;
    }
    delete activeIcon_;
    activeIcon_ = activeIcon;
    adopt(activeIcon_);
    refresh();
}

void CommonFloatingActionButton::setIsActive(bool active) {
    active_ = active;
    refresh();
}

void CommonFloatingActionButton::setTooltip(const QString& tooltip) {
    setToolTip(tooltip);
    setAccessibleName(tooltip);
}

QWidget* CommonFloatingActionButton::shownIcon() const {
    if (active_ && activeIcon_) {
        return activeIcon_;
    }
    return icon_ ? icon_ : plus_;
}

QColor CommonFloatingActionButton::backgroundColor() const {
    return brandAccent(this);
}

QSize CommonFloatingActionButton::sizeHint() const {
    return QSize(kSide + 2 * kShadow, kSide + 2 * kShadow);
}

void CommonFloatingActionButton::refresh() {
    QWidget* shown = shownIcon();
    for (QWidget* w : {icon_, activeIcon_, static_cast<QWidget*>(plus_)}) {
        if (w) {
            w->setVisible(w == shown);
        }
    }
    if (shown) {
        shown->adjustSize();
        const QSize s = shown->sizeHint().boundedTo(QSize(kSide, kSide));
        shown->setGeometry(
            QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    }
    update();
}

void CommonFloatingActionButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    refresh();
}

void CommonFloatingActionButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        update();
    }
    QAbstractButton::changeEvent(event);
}

void CommonFloatingActionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box((width() - kSide) / 2.0, (height() - kSide) / 2.0, kSide, kSide);
    const qreal r = std::min(kRadius, kSide / 2.0);
    // A soft shadow: a few widening translucent rings below the button.
    for (int i = kShadow; i >= 1; i -= 2) {
        QPainterPath shadow;
        shadow.addRoundedRect(box.adjusted(-i / 2.0, -i / 4.0, i / 2.0, i), r + i / 2.0,
                              r + i / 2.0);
        p.fillPath(shadow, QColor(0, 0, 0, 14));
    }
    QPainterPath shape;
    shape.addRoundedRect(box, r, r);
    p.fillPath(shape, backgroundColor());
    if (isEnabled() && (isDown() || underMouse() || hasFocus())) {
        p.fillPath(shape, QColor(255, 255, 255, isDown() ? 31 : (underMouse() ? 20 : 26)));
    }
    keyboard_focus::paintRing(p, this, box, r);
}
