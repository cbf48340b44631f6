#pragma once

#include <QColor>
#include <QString>

#include <functional>

class CommonInkWell;

// A round, tappable icon of `iconSize` with `padding` around it, tinted in the
// theme's title colour unless `tint` is given.
CommonInkWell* makeRoundIconButton(const QString& iconPath, qreal iconSize, int padding,
                                   std::function<void()> onTap, const QColor& tint = QColor());
