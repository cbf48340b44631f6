/*
 * Configures an InkIconButton as a cross, then wires the callback or, when there is none, disables
 * the button.
 */
#include "features/ticket_template/presentation/widgets/ticket_template_remove_button.h"

#include "features/ticket_template/presentation/widgets/ticket_template_colors.h"

TicketTemplateRemoveButton::TicketTemplateRemoveButton(const QString& tooltip,
                                                       std::function<void()> onTap, qreal iconSize,
                                                       QWidget* parent)
    : InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), parent) {
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setIconSize(iconSize);
    // The tap target leaves 6 pixels around the icon on each side, so an icon of 18 gets a box of
    // 30.
    setBoxSize({iconSize + 12, iconSize + 12});
    setCircular(true);
    QColor cross = ticket_template_colors::danger;
    if (onTap) {
        setOnTap(std::move(onTap));
    } else {
        cross.setAlphaF(0.38);
        setEnabled(false);
    }
    setIconColor(cross);
}
