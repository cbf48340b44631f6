/*
 * Draws a thin line across the available width in a theme colour and puts such lines between menu
 * items. The dividers made for a list have no parent, so whoever lays out the returned widgets has
 * to take them over.
 */
#include "common_widget/dropdowns/anchored_dropdown_divider.h"

#include "shared/theme/theme_controller.h"

#include <QPainter>

AnchoredDropdownDivider::AnchoredDropdownDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

QList<QWidget*> AnchoredDropdownDivider::interleave(const QList<QWidget*>& items) {
    if (items.size() < 2) {
        return items;
    }
    QList<QWidget*> out;
    // One divider fewer than items: three items give five widgets.
    out.reserve(items.size() * 2 - 1);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out.append(new AnchoredDropdownDivider);
        }
        out.append(items.at(i));
    }
    return out;
}

void AnchoredDropdownDivider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ThemeController::themeOf(this).colorScheme.outlineVariant());
}
