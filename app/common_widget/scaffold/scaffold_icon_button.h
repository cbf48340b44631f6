#pragma once

#include <QColor>
#include <QString>

#include <functional>

class CommonInkWell;

// A round, tappable icon of `iconSize` with `padding` around it, tinted in the
// theme's title colour unless `tint` is given. An icon alone says nothing to a screen
// reader: `name` (translated) is its accessible name and tooltip; callers that
// retranslate set both again.
CommonInkWell* makeRoundIconButton(const QString& iconPath, const QString& name, qreal iconSize,
                                   int padding, std::function<void()> onTap,
                                   const QColor& tint = QColor());
