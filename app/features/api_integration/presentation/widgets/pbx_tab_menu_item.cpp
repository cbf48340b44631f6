/*
 * Paints a tab entry with an icon and a label on top of QAbstractButton, which handles clicks and
 * keys. The look follows selected_, which also sets the initial checked state.
 */
#include "features/api_integration/presentation/widgets/pbx_tab_menu_item.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_svg.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>

PbxTabMenuItem::PbxTabMenuItem(QString icon, bool selected, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), selected_(selected) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setCheckable(true);
    setChecked(selected);
    setFixedHeight(44);
}

QSize PbxTabMenuItem::sizeHint() const {
    // The 40 px hold the icon and its margins. Painting gives the label width() - 44, so a 60 px
    // text yields a hint of 114 and a 70 px label area, enough to avoid eliding.
    return {40 + QFontMetrics(labelFont()).horizontalAdvance(text()) + 14, 44};
}

QFont PbxTabMenuItem::labelFont() const {
    return AppTheme::font(ThemeController::themeOf(this),
                          AppTextStyle{14, selected_ ? 600 : 400, 1.2});
}

void PbxTabMenuItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor accent = brandAccent(this);
    // Selection outranks hover and focus: a selected item keeps the stronger 0.14 tint under the
    // mouse.
    if (selected_ || underMouse() || hasFocus()) {
        QColor fill = accent;
        fill.setAlphaF(selected_ ? 0.14 : 0.06);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
    }
    const QColor ink = selected_ ? accent : theme.colorScheme.onSurface;
    // Centres the 18 px icon vertically: at height 44 it starts at y 13.
    CommonSvg::paint(painter, QRectF(12, (height() - 18) / 2.0, 18, 18), icon_, ink);
    const QFont font = labelFont();
    painter.setFont(font);
    painter.setPen(ink);
    const QRect label(40, 0, width() - 44, height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, label.width()));
}

void PbxTabMenuItem::enterEvent(QEnterEvent* event) {
    // The hover tint depends on underMouse(), so entering and leaving each need a repaint.
    update();
    QAbstractButton::enterEvent(event);
}

void PbxTabMenuItem::leaveEvent(QEvent* event) {
    update();
    QAbstractButton::leaveEvent(event);
}
