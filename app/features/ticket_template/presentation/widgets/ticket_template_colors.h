#pragma once

#include <QColor>

class QWidget;

// The fixed colours the template screens share.
namespace ticket_template_colors {
inline const QColor danger = QColor::fromRgba(0xFFDC3545);
inline const QColor amber = QColor::fromRgba(0xFFE69100);
inline const QColor success = QColor::fromRgba(0xFF16A34A);

// 0xFF2437E0 in the light theme, the scheme's primary in the dark one.
QColor accent(const QWidget* context);
// The brand blue 0xFF1D2AA6 in the light theme, the outline colour in the dark one.
QColor fieldBorder(const QWidget* context);
bool isDark(const QWidget* context);
} // namespace ticket_template_colors
