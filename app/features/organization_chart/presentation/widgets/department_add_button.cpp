/*
 * Places, paints and wires the add button that sits on a card of the chart. It is no widget: the
 * caller asks for the box, has it painted with its own painter, and has the menu built separately.
 * The chosen DepartmentFormMode travels through the menu as an int and comes back through the
 * callback.
 */
#include "features/organization_chart/presentation/widgets/department_add_button.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "features/organization_chart/presentation/department_form_notifier.h"
#include "features/organization_chart/presentation/layout/org_layout.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/organization_chart_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>

QRectF DepartmentAddButton::rectFor(const QPointF& cardTopLeft) {
    // With kSide 28 the left edge is 14 left of the card's middle, and the circle's bottom ends 2
    // above connectorCardHeight.
    return QRectF(cardTopLeft.x() + OrgLayout::nodeWidth / 2 - kSide / 2,
                  cardTopLeft.y() + OrgLayout::connectorCardHeight - 30, kSide, kSide);
}

void DepartmentAddButton::paint(QPainter& painter, const QRectF& box, const QImage& plusIcon) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFF1D2AA6));
    painter.drawEllipse(box);
    // An 18 square centred in the 28 box leaves 5 on each side; the image is scaled to it.
    painter.drawImage(QRectF(box.center() - QPointF(9, 9), QSizeF(18, 18)), plusIcon);
    painter.restore();
}

CommonPopupMenu* DepartmentAddButton::buildMenu(const AppLocalizations& texts,
                                                bool selectedIsTopLevel,
                                                std::function<void(DepartmentFormMode)> onChosen,
                                                QWidget* parent) {
    auto* menu = new CommonPopupMenu(10, parent);
    menu->setObjectName(QStringLiteral("departmentAddMenu"));
    menu->addHeader(texts.organizationChartTexts().org_add_department_header());
    const QColor text = ThemeController::themeOf(parent).colorScheme.onSurface;
    menu->addItem(new CommonPopupMenuItem(
        text, texts.organizationChartTexts().org_add_sub_department(),
        QStringLiteral("assets/svgs/apartment_icon.svg"), int(DepartmentFormMode::addSub)));
    if (!selectedIsTopLevel) {
        menu->addItem(new CommonPopupMenuItem(text,
                                              texts.organizationChartTexts().org_add_same_level(),
                                              QStringLiteral("assets/icons/lucide/users.svg"),
                                              int(DepartmentFormMode::addSameLevel)));
    }
    // The menu is also the connection's context, so the moved callback goes away with it. onChosen
    // must hold a callable, since calling an empty std::function throws.
    QObject::connect(menu, &CommonPopupMenu::selected, menu,
                     [onChosen = std::move(onChosen)](const QVariant& value) {
                         onChosen(static_cast<DepartmentFormMode>(value.toInt()));
                     });
    return menu;
}
