/*
 * Paints a small button from a Look: an optional box, then an icon and a text centred as one
 * group. sizeHint() and paintEvent() add up the same paddings, icon size and gap with the same
 * font, so a change to the layout in one has to be made in the other. Colours the Look leaves open
 * are taken from the theme at paint time.
 */
#include "features/event_calendar/presentation/widgets/calendar_button.h"

#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>

CalendarButton::CalendarButton(const Look& look, const QString& text, QWidget* parent)
    : QAbstractButton(parent), look_(look) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // A button with only an icon keeps its hinted size, so layouts neither stretch nor squeeze it.
    // This is decided once, from the text given here; a later setText() does not change it.
    if (text.isEmpty()) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

void CalendarButton::setLook(const Look& look) {
    look_ = look;
    // A new icon, font or padding can change the size hint, so the layout has to ask again;
    // update() alone would only repaint in the old size.
    updateGeometry();
    update();
}

QSize CalendarButton::sizeHint() const {
    const AppThemeData& theme = ThemeController::themeOf(this);
    // Measured on this widget, as it paints: a bare QFontMetrics takes the screen's.
    const QFontMetrics metrics(
        AppTheme::font(theme, AppTextStyle{look_.fontSize, look_.fontWeight, 1.0}), this);
    int width = 2 * look_.paddingX;
    if (!look_.icon.isEmpty()) {
        width += look_.iconSize;
    }
    if (!text().isEmpty()) {
        // The 2 extra pixels leave slack so that the text is not cut at its hinted size. By
        // default, a 50 px text with an icon needs 20 + 16 + 50 + 2 + 4 = 92 px.
        width += metrics.horizontalAdvance(text()) + 2 + (look_.icon.isEmpty() ? 0 : look_.gap);
    }
    return QSize(width, qMax(look_.iconSize, metrics.height()) + 12);
}

void CalendarButton::focusInEvent(QFocusEvent* event) {
    // A focus set from code with Qt's default reason counts as not from the keyboard. The flag is
    // not reset when focus leaves, so paintEvent() also asks hasFocus().
    keyboardFocus_ = event->reason() == Qt::TabFocusReason ||
                     event->reason() == Qt::BacktabFocusReason ||
                     event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

QSize CalendarButton::minimumSizeHint() const {
    // Smaller than the hint on purpose of layout: a button with text may shrink down to the icon's
    // square, and paintEvent() then shortens the text.
    return QSize(look_.iconSize, look_.iconSize);
}

void CalendarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(look_.opacity);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    // Moved in by half a pixel so that the 1 px outline falls on whole pixels and stays inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (look_.fill || look_.outlined) {
        painter.setPen(look_.outlined ? QPen(look_.borderColor.value_or(colors.subtleBorder), 1)
                                      : QPen(Qt::NoPen));
        painter.setBrush(look_.fill ? QBrush(*look_.fill) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(box, look_.radius, look_.radius);
    }
    if (hasFocus() && keyboardFocus_) {
        painter.setPen(QPen(colors.accent, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), look_.radius, look_.radius);
    }
    const QFont font = AppTheme::font(theme, AppTextStyle{look_.fontSize, look_.fontWeight, 1.0});
    const QFontMetrics metrics(font, this);
    const int iconWidth = look_.icon.isEmpty() ? 0 : look_.iconSize;
    const int available = width() - 2 * look_.paddingX;
    // The gap counts only between an icon and a text, and a very narrow button gives 0 instead of
    // a negative width.
    const int textRoom =
        qMax(0, available - iconWidth - (iconWidth > 0 && !text().isEmpty() ? look_.gap : 0));
    // Cut only what does not fit: the cutter measures combining marks a little wider.
    const QString shown = metrics.horizontalAdvance(text()) <= textRoom
                              ? text()
                              : metrics.elidedText(text(), Qt::ElideRight, textRoom);
    const int textWidth = shown.isEmpty() ? 0 : metrics.horizontalAdvance(shown);
    const int content = textWidth + iconWidth + (iconWidth > 0 && textWidth > 0 ? look_.gap : 0);
    // At 120 px wide, a 16 px icon, a 4 px gap and a 50 px text make 70, so drawing starts at 25
    // and a text after the icon at 45.
    int x = (width() - content) / 2;
    // Draws at x and moves x on, so calling it before or after the text is what puts the icon on
    // that side.
    const auto drawIcon = [&] {
        const QPixmap icon =
            SvgPixmap::render(look_.icon, QSize(look_.iconSize, look_.iconSize),
                              devicePixelRatioF(), look_.iconColor.value_or(colors.accent));
        painter.drawPixmap(x, (height() - look_.iconSize) / 2, icon);
        x += look_.iconSize + (textWidth > 0 ? look_.gap : 0);
    };
    if (iconWidth > 0 && !look_.iconAfterText) {
        drawIcon();
    }
    if (textWidth > 0) {
        painter.setFont(font);
        painter.setPen(look_.textColor.value_or(theme.colorScheme.onSurface));
        painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        x += textWidth + (iconWidth > 0 ? look_.gap : 0);
    }
    if (iconWidth > 0 && look_.iconAfterText) {
        drawIcon();
    }
}
