/*
 * Sets a warning icon and a wrapping label side by side over an amber box that the widget paints
 * itself. The label is the only store of the text, so reading and changing the text go straight to
 * it, while the border is decided at construction.
 */
#include "features/ticket_template/presentation/widgets/ticket_template_notice_banner.h"

#include "common_widget/common_svg.h"
#include "features/ticket_template/presentation/widgets/ticket_template_colors.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

TicketTemplateNoticeBanner::TicketTemplateNoticeBanner(const QString& text, bool bordered,
                                                       QWidget* parent)
    : QWidget(parent), text_(new QLabel(text, this)), bordered_(bordered) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    // Top alignment keeps the icon beside the first line when the text wraps onto several.
    row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/expense_warning_icon.svg"), 20, 20,
                                 ticket_template_colors::amber, this),
                   0, Qt::AlignTop);
    text_->setWordWrap(true);
    applyTextStyle(text_, appTextTheme(text_).bodyCompact);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, ticket_template_colors::amber);
    text_->setPalette(palette);
    row->addWidget(text_, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString TicketTemplateNoticeBanner::text() const {
    return text_->text();
}

void TicketTemplateNoticeBanner::setText(const QString& text) {
    text_->setText(text);
}

void TicketTemplateNoticeBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = ticket_template_colors::amber;
    // The fill is twice as strong on a dark theme, where a faint amber would hardly show.
    fill.setAlphaF(ticket_template_colors::isDark(this) ? 0.16 : 0.08);
    p.setBrush(fill);
    p.setPen(bordered_ ? QPen(ticket_template_colors::amber, 1) : Qt::NoPen);
    // The inset is half the 1-wide border, so the stroke is not cut at the edge; the same box is
    // used when there is no border.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
