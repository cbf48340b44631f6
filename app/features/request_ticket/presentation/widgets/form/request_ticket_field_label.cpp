/*
 * Draws a one-line form label by hand and reports the size it would like. The size hints measure
 * the full text, while painting measures the text as elided for the width the layout really gave,
 * so the two agree only when there is room. Both use the same derived font, and a theme change
 * asks for a repaint because the text colour is looked up while painting.
 */
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_label.h"

#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr QRgb kFieldLabelRequiredRed = 0xFFDC3545;
constexpr int kMarkGap = 2;
const QString kRequiredMark = QStringLiteral("*");

} // namespace

RequestTicketFieldLabel::RequestTicketFieldLabel(const QString& label, bool required,
                                                 QWidget* parent)
    : QWidget(parent), text_(label), required_(required) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(required_ ? text_ + QLatin1Char(' ') + kRequiredMark : text_);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

QFont RequestTicketFieldLabel::labelFont() const {
    return withTextStyle(font(), AppTextStyle{14, 700});
}

// The mark's room is taken off first, so a long text is cut rather than the asterisk: at width 100
// with a 6-wide mark, the text gets 100 - (6 + 2) = 92. The floor of 0 covers widths narrower than
// the mark.
QString RequestTicketFieldLabel::shownText() const {
    const QFontMetricsF metrics(labelFont());
    const qreal mark = required_ ? metrics.horizontalAdvance(kRequiredMark) + kMarkGap : 0;
    return metrics.elidedText(text_, Qt::ElideRight, std::max<qreal>(0, width() - mark));
}

QSize RequestTicketFieldLabel::sizeHint() const {
    const QFontMetricsF metrics(labelFont());
    qreal width = metrics.horizontalAdvance(text_);
    if (required_) {
        width += kMarkGap + metrics.horizontalAdvance(kRequiredMark);
    }
    // Rounded up, since a lost fraction of a pixel would elide the text at its own preferred
    // width.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(metrics.height()))};
}

QSize RequestTicketFieldLabel::minimumSizeHint() const {
    // Zero width lets a layout squeeze the label below its hint, which is when the ellipsis
    // appears.
    return {0, sizeHint().height()};
}

void RequestTicketFieldLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
}

void RequestTicketFieldLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const QString shown = shownText();
    const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    painter.setPen(textColor(ThemeController::themeOf(this), AppTextColorRole::onSurface));
    painter.drawText(QPointF(0, baseline), shown);
    if (required_) {
        painter.setPen(QColor::fromRgba(kFieldLabelRequiredRed));
        painter.drawText(QPointF(metrics.horizontalAdvance(shown) + kMarkGap, baseline),
                         kRequiredMark);
    }
}
