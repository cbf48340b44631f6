#pragma once

#include <QString>

struct AppTextStyle;
class QColor;
class QLabel;
class QWidget;

// A plain label in one text style of the theme in effect at `context`, in one colour.
QLabel* styledLabel(const QString& text, const AppTextStyle& style, const QColor& color,
                    const QWidget* context, QWidget* parent = nullptr);
