#pragma once

#include <QColor>

class QWidget;

// The viewer's page behind the image, and the accent of its icons, rings and
// texts (the image editor uses it too); both follow the theme.
QColor viewerPageColor(const QWidget* widget);
QColor viewerChromeTint(const QWidget* widget);
