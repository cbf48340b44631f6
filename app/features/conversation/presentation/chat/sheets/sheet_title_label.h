#pragma once

#include <QLabel>

// The bold title line of the chat page's side sheets.
inline QLabel* makeSheetTitleLabel(QWidget* parent) {
    auto* title = new QLabel(parent);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    return title;
}
