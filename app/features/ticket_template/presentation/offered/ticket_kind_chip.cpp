/*
 * Draws a template kind as an icon and a short text on a rounded fill. The kind picks both colours
 * through one static lookup, which the constructor, the colour getters and the painting share, so
 * they cannot disagree.
 */
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

TicketKindChip::TicketKindChip(TicketTemplateKind kind, std::optional<QString> label, int height,
                               QWidget* parent)
    : QWidget(parent), kind_(kind), label_(new QLabel(this)) {
    const Colors colors = colorsOf(kind);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    label_->setText(label ? *label
                    : kind == TicketTemplateKind::supportTicket
                        ? texts.ticketTemplateTexts().ticket_template_support_ticket()
                        : texts.ticketTemplateTexts().ticket_template_request_ticket());
    applyTextStyle(label_, appTextTheme(label_).bodySmallSemiBold);
    // Changes one role in a copy of the label's palette, so its other colours stay as they were.
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, colors.text);
    label_->setPalette(palette);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(4);
    row->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/ticket_icon.svg"), 24, 24, colors.text, this));
    row->addWidget(label_);
    // The height is the caller's and the width follows the icon and text, so a surrounding layout
    // does not stretch the chip.
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Values are 0xAARRGGBB, here fully opaque. A kind other than supportTicket gets the second pair.
TicketKindChip::Colors TicketKindChip::colorsOf(TicketTemplateKind kind) {
    if (kind == TicketTemplateKind::supportTicket) {
        return {QColor::fromRgba(0xFF0D9488), QColor::fromRgba(0xFFD5F9F6)};
    }
    return {QColor::fromRgba(0xFFFF7606), QColor::fromRgba(0xFFFFF1E5)};
}

QString TicketKindChip::text() const {
    return label_->text();
}

QColor TicketKindChip::textColor() const {
    return colorsOf(kind_).text;
}

QColor TicketKindChip::fillColor() const {
    return colorsOf(kind_).fill;
}

void TicketKindChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    // Half the height makes both ends semicircles: 16 for the default height of 32.
    const qreal radius = height() / 2.0;
    p.drawRoundedRect(QRectF(rect()), radius, radius);
}
