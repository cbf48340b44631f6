#pragma once

#include <QColor>
#include <QString>

// The PDF writer's style of a text run. Sizes are in points.
struct PdfTextStyle {
    QColor color = Qt::black;
    double fontSize = 12;
    bool bold = false;
    double letterSpacing = 0;
    // Empty: the family of the painter's current font.
    QString fontFamily;
    bool lineThrough = false;
    QColor decorationColor = Qt::black;
    double decorationThickness = 1;
};
