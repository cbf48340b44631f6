/*
 * Places a label and a cross button in a row and paints a rounded tint behind them. Whether the
 * chip can be removed is settled once, in the constructor, by whether a callback was passed.
 */
#include "features/ticket_template/presentation/widgets/ticket_template_entry_chip.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "features/ticket_template/presentation/widgets/ticket_template_colors.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

TicketTemplateEntryChip::TicketTemplateEntryChip(const QString& label, const QString& removeTooltip,
                                                 std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)),
      remove_(new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(4);
    applyTextStyle(label_, appTextTheme(label_).labelMedium);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, ticket_template_colors::accent(this));
    label_->setPalette(palette);
    row->addWidget(label_);
    remove_->setIconSize(14);
    remove_->setBoxSize({18, 18});
    remove_->setCircular(true);
    remove_->setToolTip(removeTooltip);
    QColor cross = ticket_template_colors::danger;
    // The fade goes on a local copy of the colour, so the shared `danger` value stays as it is.
    // The icon colour is set after this choice because both branches feed it.
    if (onRemove) {
        remove_->setOnTap(std::move(onRemove));
    } else {
        cross.setAlphaF(0.38);
        remove_->setEnabled(false);
    }
    remove_->setIconColor(cross);
    row->addWidget(remove_);
    // Fixed in both directions, the chip keeps the size of its content instead of stretching with
    // the layout around it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString TicketTemplateEntryChip::label() const {
    return label_->text();
}

void TicketTemplateEntryChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = ticket_template_colors::accent(this);
    tint.setAlphaF(0.08);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // There is no pen, so the fill can run to the widget's edge without an inset for a stroke.
    p.drawRoundedRect(QRectF(rect()), 6, 6);
}
