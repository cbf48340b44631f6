#include "common_widget/buttons/common_color_picker.h"

#include "common_widget/common_svg.h"
#include "shared/theme/theme_controller.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kSwatch = 28;
constexpr int kSpacing = 8;
constexpr qreal kCheck = 16;
const QString kCheckIcon = QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg");

} // namespace

CommonColorPicker::CommonColorPicker(QList<QColor> colors, const QColor& selectedColor,
                                     std::function<void(const QColor&)> onChanged, bool enabled,
                                     QWidget* parent)
    : QWidget(parent), colors_(std::move(colors)), selected_(selectedColor),
      onChanged_(std::move(onChanged)), enabled_(enabled) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    refreshInteraction();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

QList<QColor> CommonColorPicker::paletteColors() {
    static const QRgb kPalette[] = {0xFF2437E0, 0xFFE53935, 0xFFFF5722, 0xFFFF9800, 0xFF4CAF50,
                                    0xFF00BFA5, 0xFFCE93D8, 0xFFE91E63, 0xFF78909C, 0xFF7C4DFF};
    QList<QColor> colors;
    for (QRgb rgba : kPalette) {
        colors.append(QColor::fromRgba(rgba));
    }
    return colors;
}

void CommonColorPicker::setSelectedColor(const QColor& color) {
    selected_ = color;
    update();
}

void CommonColorPicker::setOnChanged(std::function<void(const QColor&)> onChanged) {
    onChanged_ = std::move(onChanged);
}

void CommonColorPicker::setPickerEnabled(bool enabled) {
    enabled_ = enabled;
    refreshInteraction();
    update();
}

void CommonColorPicker::refreshInteraction() {
    setFocusPolicy(enabled_ ? Qt::TabFocus : Qt::NoFocus);
    if (!enabled_) {
        hovered_ = -1;
        unsetCursor();
    }
}

// Colours are the same when their ARGB values are.
int CommonColorPicker::checkedIndex() const {
    if (!selected_.isValid()) {
        return -1;
    }
    for (int i = 0; i < colors_.size(); ++i) {
        if (colors_.at(i).rgba() == selected_.rgba()) {
            return i;
        }
    }
    return -1;
}

int CommonColorPicker::columnsFor(int width) const {
    return std::max(1, (width + kSpacing) / (kSwatch + kSpacing));
}

QRect CommonColorPicker::swatchRect(int index) const {
    const int columns = columnsFor(width());
    const int row = index / columns;
    const int column = index % columns;
    return QRect(column * (kSwatch + kSpacing), row * (kSwatch + kSpacing), kSwatch, kSwatch);
}

int CommonColorPicker::heightForWidth(int width) const {
    if (colors_.isEmpty()) {
        return 0;
    }
    const int columns = columnsFor(width);
    const int rows = (static_cast<int>(colors_.size()) + columns - 1) / columns;
    return rows * kSwatch + (rows - 1) * kSpacing;
}

QSize CommonColorPicker::sizeHint() const {
    const int n = static_cast<int>(colors_.size());
    if (n == 0) {
        return QSize(0, 0);
    }
    return QSize(n * kSwatch + (n - 1) * kSpacing, kSwatch);
}

QSize CommonColorPicker::minimumSizeHint() const {
    return colors_.isEmpty() ? QSize(0, 0) : QSize(kSwatch, kSwatch);
}

int CommonColorPicker::swatchAt(const QPoint& pos) const {
    for (int i = 0; i < colors_.size(); ++i) {
        const QRect r = swatchRect(i);
        const QPointF d = QPointF(pos) - QRectF(r).center();
        if (d.x() * d.x() + d.y() * d.y() <= (kSwatch / 2.0) * (kSwatch / 2.0)) {
            return i;
        }
    }
    return -1;
}

void CommonColorPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int checked = checkedIndex();
    const QColor ring = ThemeController::themeOf(this).colorScheme.onSurface;
    for (int i = 0; i < colors_.size(); ++i) {
        const QRectF r = swatchRect(i);
        if (enabled_ && (i == hovered_ || (hasFocus() && i == focused_))) {
            QColor wash = ring;
            wash.setAlphaF(i == hovered_ ? 0.35f : 0.6f);
            p.setPen(QPen(wash, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r.adjusted(-1, -1, 1, 1));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(colors_.at(i));
        p.drawEllipse(r);
        if (i == checked) {
            const QPointF c = r.center();
            CommonSvg::paint(p, QRectF(c.x() - kCheck / 2, c.y() - kCheck / 2, kCheck, kCheck),
                             kCheckIcon, Qt::white);
        }
    }
}

void CommonColorPicker::mouseMoveEvent(QMouseEvent* event) {
    const int at = enabled_ ? swatchAt(event->position().toPoint()) : -1;
    if (at != hovered_) {
        hovered_ = at;
        if (at >= 0) {
            setCursor(Qt::PointingHandCursor);
        } else {
            unsetCursor();
        }
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void CommonColorPicker::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void CommonColorPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        choose(swatchAt(event->position().toPoint()));
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CommonColorPicker::leaveEvent(QEvent* event) {
    hovered_ = -1;
    update();
    QWidget::leaveEvent(event);
}

void CommonColorPicker::keyPressEvent(QKeyEvent* event) {
    const int n = static_cast<int>(colors_.size());
    if (!enabled_ || n == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        focused_ = (focused_ - 1 + n) % n;
        update();
        return;
    case Qt::Key_Right:
        focused_ = (focused_ + 1) % n;
        update();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(focused_);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CommonColorPicker::focusInEvent(QFocusEvent* event) {
    const int checked = checkedIndex();
    focused_ = checked >= 0 ? checked : 0;
    update();
    QWidget::focusInEvent(event);
}

void CommonColorPicker::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void CommonColorPicker::choose(int index) {
    if (!enabled_ || index < 0 || index >= colors_.size() || !onChanged_) {
        return;
    }
    const QColor color = colors_.at(index);
    onChanged_(color);
}
