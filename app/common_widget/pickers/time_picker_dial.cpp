/*
 * Draws a clock face and maps between values and points on it: positionOf turns a value into a
 * point for the hand and the labels, and valueAt turns a pointer position back into a value. Both
 * depend on mode_ and use24Hour_, so they have to agree on steps and rings. Mouse and key input
 * change value_ and report it through valuePicked, while the setters change state silently. Hours
 * are held as 0–23 on both faces; only the drawn text differs.
 */
#include "common_widget/pickers/time_picker_dial.h"

#include "common_widget/dropdowns/popup_accessible.h"

#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// Radius of the disc at the end of the hand; it also sizes the label boxes and spaces the two
// rings.
constexpr qreal kSelectorRadius = 24;

} // namespace

TimePickerDial::TimePickerDial(QWidget* parent) : QWidget(parent) {
    popup_accessible::install();
    setObjectName(QStringLiteral("TimePickerDial"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kDiameter, kDiameter);
    setCursor(Qt::PointingHandCursor);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

// Leaves value_ alone, so a caller that changes the mode has to follow with setValue: a minute of
// 45 is no hour.
void TimePickerDial::setMode(Mode mode) {
    mode_ = mode;
    update();
}

void TimePickerDial::setUse24Hour(bool use24Hour) {
    use24Hour_ = use24Hour;
    update();
}

// Emits nothing, so a listener may call it from within valuePicked without a loop. The range is
// not checked here.
void TimePickerDial::setValue(int value) {
    value_ = value;
    update();
}

QSize TimePickerDial::sizeHint() const {
    return {kDiameter, kDiameter};
}

QPointF TimePickerDial::center() const {
    return QRectF(rect()).center();
}

qreal TimePickerDial::outerRadius() const {
    // 128 - 24 - 4 = 100, so a disc on this ring ends 4 px inside the face.
    return kDiameter / 2.0 - kSelectorRadius - 4;
}

qreal TimePickerDial::innerRadius() const {
    // 100 - 48 - 2 = 50: the inner disc reaches out to 74 and the outer one starts at 76, so the
    // rings do not overlap.
    return outerRadius() - 2 * kSelectorRadius - 2;
}

bool TimePickerDial::onInnerRing(int value) const {
    // The 24-hour face keeps 0–11 outside ("00" on top) and 12–23 inside.
    return mode_ == Mode::hours && use24Hour_ && value >= 12;
}

QPointF TimePickerDial::positionOf(int value) const {
    const int steps = mode_ == Mode::hours ? 12 : 60;
    // The angle runs clockwise from the top, hence sin for x and minus cos for y. For 15 on the
    // 24-hour face: 15 % 12 = 3 is a quarter turn, radius 50, so the point is (178, 128).
    const qreal angle = 2 * std::numbers::pi * (value % steps) / steps;
    const qreal radius = onInnerRing(value) ? innerRadius() : outerRadius();
    return center() + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
}

int TimePickerDial::valueAt(const QPointF& pos) const {
    const QPointF d = pos - center();
    // Swapped arguments and the negated y give the same clockwise angle from the top as in
    // positionOf. atan2 returns negative angles for the left half, which are moved up by a full
    // turn.
    qreal angle = std::atan2(d.x(), -d.y());
    if (angle < 0) {
        angle += 2 * std::numbers::pi;
    }
    const int steps = mode_ == Mode::hours ? 12 : 60;
    // Just short of the top, rounding yields a full count: 359 degrees gives 11.97, so 12, and the
    // remainder brings it back to 0.
    const int step = static_cast<int>(std::lround(angle / (2 * std::numbers::pi) * steps)) % steps;
    if (mode_ == Mode::minutes) {
        return step;
    }
    if (use24Hour_) {
        const qreal distance = std::hypot(d.x(), d.y());
        // The rings part halfway, at (100 + 50) / 2 = 75 from the centre; a pointer at 60 in the
        // direction of 3 gives 15.
        const bool inner = distance < (outerRadius() + innerRadius()) / 2;
        return inner ? step + 12 : step;
    }
    // 12-hour face: the caller keeps AM/PM; report 1–12 as 0–11 of the same half.
    const int half = value_ >= 12 ? 12 : 0;
    return step + half;
}

void TimePickerDial::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor brand = theme.colors.accent;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colorScheme.surfaceContainerHighest());
    painter.drawEllipse(QRectF(rect()));
    if (hasFocus()) {
        painter.setPen(QPen(theme.colorScheme.primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        painter.setPen(Qt::NoPen);
    }

    // The hand and its disc are drawn before the labels, so that the selected number stays
    // readable on top of the disc.
    const QPointF hand = positionOf(value_);
    painter.setBrush(brand);
    painter.drawEllipse(center(), 4, 4);
    painter.setPen(QPen(brand, 2));
    painter.drawLine(center(), hand);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(hand, kSelectorRadius, kSelectorRadius);

    QFont font = AppTheme::font(theme, theme.textTheme.bodyLarge);
    painter.setFont(font);
    QList<int> labels;
    if (mode_ == Mode::minutes) {
        for (int m = 0; m < 60; m += 5) {
            labels.append(m);
        }
    } else {
        for (int h = 0; h < (use24Hour_ ? 24 : 12); ++h) {
            labels.append(h);
        }
    }
    for (int value : labels) {
        QString text;
        if (mode_ == Mode::minutes) {
            text = QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
        } else if (use24Hour_) {
            text = value == 0 ? QStringLiteral("00") : QString::number(value);
        } else {
            text = QString::number(value == 0 ? 12 : value);
        }
        // On the 12-hour face the labels run 0–11 and are moved into the half of value_ before
        // comparing. With value_ 15 the label 3 becomes 15 and is marked as selected.
        const int shown =
            mode_ == Mode::hours && !use24Hour_ ? value + (value_ >= 12 ? 12 : 0) : value;
        const QPointF at = positionOf(shown);
        const bool selected = shown == value_;
        painter.setPen(selected ? QColor(Qt::white) : theme.colorScheme.onSurface);
        painter.drawText(QRectF(at.x() - kSelectorRadius, at.y() - kSelectorRadius,
                                2 * kSelectorRadius, 2 * kSelectorRadius),
                         Qt::AlignCenter, text);
    }
}

void TimePickerDial::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    value_ = valueAt(event->position());
    update();
    emit valuePicked(value_, false);
}

void TimePickerDial::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    const int value = valueAt(event->position());
    // Reports only real changes, so small movements within one step do not flood the listener.
    if (value != value_) {
        value_ = value;
        update();
        emit valuePicked(value_, false);
    }
}

void TimePickerDial::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        return;
    }
    dragging_ = false;
    value_ = valueAt(event->position());
    update();
    // The listener may switch mode and value during this signal, as TimePickerDialog does after an
    // hour, so value_ should not be relied on after it.
    emit valuePicked(value_, true);
}

void TimePickerDial::keyPressEvent(QKeyEvent* event) {
    // Hours step through all 24 on the 12-hour face as well, so going up from 11 crosses from AM
    // to PM.
    const int count = mode_ == Mode::hours ? 24 : 60;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_PageUp:
        step = 5;
        break;
    case Qt::Key_PageDown:
        step = -5;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // On the minutes Enter is left to the dialog (its confirming button).
        if (mode_ == Mode::hours) {
            emit valuePicked(value_, true);
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The added count keeps the result from going negative: from hour 0 down is -1, then 23.
    // Upwards, minute 58 plus 5 gives 63, then 3.
    setValue(((value_ + step) % count + count) % count);
    emit valuePicked(value_, false);
    QAccessibleValueChangeEvent changed(this, value_);
    QAccessible::updateAccessibility(&changed);
}
