/*
 * Paints a rounded field with one line of text and a trailing icon, and turns mouse and key input
 * into two virtual calls, clearTapped and fieldTapped. The class stores no value: the subclass
 * supplies it through hasValue and valueText, which are read while painting, so a subclass has to
 * call update() when its value changes. A left press only sets pressed_; the release decides
 * whether it was a tap and on which part. Height and width come from the caller when set,
 * otherwise from the desktop check and the layout.
 */
#include "common_widget/pickers/picker_field.h"

#include "common_widget/dropdowns/popup_accessible.h"

#include "common_widget/common_svg.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr auto kClearIcon = "assets/icons/lucide/circle-x.svg";
constexpr QRgb kClearRed = 0xFFEF4444;
constexpr qreal kPickerFieldRadius = 5;

} // namespace

PickerField::PickerField(QWidget* parent) : QWidget(parent) {
    popup_accessible::install();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void PickerField::setHintText(const QString& hint) {
    hint_ = hint;
    update();
}

void PickerField::setFieldHeight(std::optional<int> height) {
    height_ = height;
    setFixedHeight(effectiveHeight());
    updateGeometry();
}

void PickerField::setFieldWidth(std::optional<int> width) {
    width_ = width;
    if (width_) {
        setFixedWidth(*width_);
    } else {
        // setFixedWidth sets both limits, so going back to a free width has to release both; a
        // minimum of 0 lets minimumSizeHint count again.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    updateGeometry();
}

int PickerField::effectiveHeight() const {
    if (height_) {
        return *height_;
    }
    return ScreenSizeUtil::isDesktopSize(this) ? kDesktopHeight : kMobileHeight;
}

QString PickerField::shownText() const {
    return hasValue() ? valueText() : hint_;
}

QRect PickerField::iconRect() const {
    return {width() - kPaddingX - kIconSize, (height() - kIconSize) / 2, kIconSize, kIconSize};
}

QSize PickerField::sizeHint() const {
    return {width_.value_or(200), effectiveHeight()};
}

QSize PickerField::minimumSizeHint() const {
    // Without a set width the floor is two paddings and the icon, 2 * 10 + 20 = 40, which leaves
    // no room for text.
    return {width_.value_or(2 * kPaddingX + kIconSize), effectiveHeight()};
}

void PickerField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The responsive height follows the window.
    if (!height_ && height() != effectiveHeight()) {
        // This can bring on a second resize event; by then the height matches and the check above
        // ends the loop.
        setFixedHeight(effectiveHeight());
    }
}

void PickerField::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Half a pixel in on each side puts the 1 px pen on pixel centres, so the border is sharp and
    // not cut at the edge.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPickerFieldRadius,
                       kPickerFieldRadius);
    painter.fillPath(box, theme.colorScheme.surface);
    QColor border = borderColor();
    if (hasFocus()) {
        border = theme.colors.accent;
    }
    painter.setPen(QPen(border, 1));
    painter.drawPath(box);

    // Three paddings: before the text, between text and icon, and after the icon. At width 200 the
    // text gets 200 - 30 - 20 = 150, from x 10 to 160, and the icon starts at 170.
    const QRect textRect(kPaddingX, 0, width() - 3 * kPaddingX - kIconSize, height());
    painter.setFont(AppTheme::font(theme, theme.textTheme.bodyMedium));
    painter.setPen(hasValue() ? theme.colorScheme.onSurface : theme.colorScheme.onSurfaceVariant());
    painter.drawText(
        textRect, Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(shownText(), Qt::ElideRight, textRect.width()));
    if (hasValue()) {
        CommonSvg::paint(painter, iconRect(), QString::fromLatin1(kClearIcon),
                         QColor::fromRgba(kClearRed));
    } else {
        CommonSvg::paint(painter, iconRect(), idleIconPath(), idleIconColor());
    }
}

void PickerField::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PickerField::mouseReleaseEvent(QMouseEvent* event) {
    // The press must have begun here too, so sliding off the field before letting go cancels the
    // tap.
    const bool tap = pressed_ && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
    pressed_ = false;
    if (!tap) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The clear icon takes a little room around it, as a finger would.
    const QRect clearArea = iconRect().adjusted(-6, -6, 6, 6);
    if (hasValue() && clearArea.contains(event->position().toPoint()) && clearTapped()) {
        return;
    }
    fieldTapped();
}

void PickerField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        fieldTapped();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // A refused clear does not count as a field tap here, unlike with the mouse; the key goes
        // on to the base class.
        if (hasValue() && clearTapped()) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void PickerField::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Value text, icon and colours are fetched anew at each paint, so a repaint is enough; hint_
    // stays as stored until setHintText.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange) {
        update();
    }
}
