/*
 * Paints an add button by hand on top of QAbstractButton, which stores the label and turns mouse
 * and keyboard input into the clicked signal. The constructor fixes the height and connects the
 * callback, and painting centres the icon and label as one group.
 */
#include "features/ticket_template/presentation/widgets/ticket_template_dashed_button.h"

#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "features/ticket_template/presentation/widgets/ticket_template_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kDashedButtonIcon = 16;
constexpr qreal kDashedButtonGap = 6;
} // namespace

TicketTemplateDashedButton::TicketTemplateDashedButton(const QString& label,
                                                       std::function<void()> onTap, int height,
                                                       QWidget* parent)
    : QAbstractButton(parent) {
    setText(label);
    setFixedHeight(height);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Calling an empty std::function throws, so without an action nothing is connected and a click
    // has no effect.
    if (onTap) {
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
}

QSize TicketTemplateDashedButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // The 32 is spare room around the content: a label 60 wide asks for 60 + 16 + 6 + 32 = 114.
    return {int(metrics.horizontalAdvance(text()) + kDashedButtonIcon + kDashedButtonGap + 32),
            height()};
}

void TicketTemplateDashedButton::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor accent = ticket_template_colors::accent(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-wide border stroke whole inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor tint = accent;
    tint.setAlphaF(underMouse() ? 0.10 : 0.05);
    QPainterPath surface;
    surface.addRoundedRect(box, 5, 5);
    p.fillPath(surface, tint);
    DottedBorderPainter::paintOutline(p, box, accent, 1, 5, 4, 4);
    const QFont font = AppTheme::font(theme, AppTextStyle{14, 500, 1.0});
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(text());
    // Icon, gap and label are centred together. In a button 200 wide with a label of 62, `left` is
    // (200 - 16 - 6 - 62) / 2 = 58, and the label starts at 58 + 16 + 6 = 80.
    const qreal left = (width() - kDashedButtonIcon - kDashedButtonGap - textWidth) / 2;
    CommonSvg::paint(
        p, QRectF(left, (height() - kDashedButtonIcon) / 2, kDashedButtonIcon, kDashedButtonIcon),
        QStringLiteral("assets/svgs/add_icon.svg"), accent);
    p.setFont(font);
    p.setPen(accent);
    // The extra pixel of width keeps rounding from clipping the last letter.
    p.drawText(QRectF(left + kDashedButtonIcon + kDashedButtonGap, 0, textWidth + 1, height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
