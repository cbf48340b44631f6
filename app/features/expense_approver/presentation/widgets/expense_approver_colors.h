#pragma once

#include <QColor>

class QWidget;

// The colours of the expense approver screens, following the theme.
namespace expense_approver_colors {
// 0xFF1D2AA6, or the on-surface colour on a dark theme.
QColor brand(const QWidget* context);
// 0xFFEBEDFF, or the raised surface colour on a dark theme.
QColor lightBrand(const QWidget* context);
// 0xFF979DD6, or the raised surface colour on a dark theme.
QColor softBorder(const QWidget* context);
QColor muted(const QWidget* context);
QColor surface(const QWidget* context);
QColor onSurface(const QWidget* context);
// `light` on a light theme, the raised surface colour on a dark one.
QColor lightOr(const QWidget* context, QRgb light);
bool isDark(const QWidget* context);
} // namespace expense_approver_colors
