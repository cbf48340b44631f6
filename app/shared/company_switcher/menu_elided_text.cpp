/*
 * Changes only size, weight and text colour; the rest of the label's font and palette is kept.
 */
#include "shared/company_switcher/menu_elided_text.h"

void MenuElidedText::applyNameStyle(const QColor& color) {
    QFont nameFont = font();
    nameFont.setPointSizeF(13);
    nameFont.setWeight(QFont::DemiBold);
    setFont(nameFont);
    QPalette namePalette = palette();
    namePalette.setColor(QPalette::WindowText, color);
    setPalette(namePalette);
}
