/*
 * Builds a fixed-height title bar and paints its own background and bottom divider. The chevron
 * exists only if a back action was given.
 */
#include "features/ticket_template/presentation/offered/ticket_template_pane_header.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/elided_label.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QPainter>

TicketTemplatePaneHeader::TicketTemplatePaneHeader(const QString& title, int height, int titleSize,
                                                   std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), title_(new ElidedLabel(title, this)) {
    auto* row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the children off the divider: at height 56 they end at row 54
    // and the line is painted on row 55.
    row->setContentsMargins(16, 0, 16, 1);
    row->setSpacing(8);
    // An empty function means no button, so back_ stays null and the title starts at the left
    // margin.
    if (onBack) {
        back_ = new InkIconButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"), this);
        back_->setIconSize(20);
        back_->setBoxSize({32, 32});
        back_->setCircular(true);
        back_->setOnTap(std::move(onBack));
        row->addWidget(back_);
    }
    AppFonts::apply(*title_, titleSize, QFont::DemiBold);
    // The stretch gives the title all the width left over.
    row->addWidget(title_, 1);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString TicketTemplatePaneHeader::title() const {
    return title_->fullText();
}

void TicketTemplatePaneHeader::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter p(this);
    p.fillRect(rect(), theme.colorScheme.surface);
    p.fillRect(QRect(0, height() - 1, width(), 1), theme.dividerColor);
}
