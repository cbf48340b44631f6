#pragma once

#include <QVariant>

#include <QCoroFwd>

class QWidget;

// Opens `content` as a sheet from the right edge: 484 px wide at desktop size, the whole
// window width otherwise, with 5-px corners. With `showFloatingClose` a round close button
// floats at the sheet's top right. Completes when the sheet closes.
QCoro::Task<QVariant> showContactSheet(QWidget* content, QWidget* context,
                                       bool showFloatingClose = true);

// The sheet's width at `context`.
int contactSheetWidth(const QWidget* context);
