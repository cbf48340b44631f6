#pragma once

#include <QBrush>
#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;
struct AppThemeData;

// The colours of a member's usage level: foreground for bars, ratios and pill texts,
// background for the pill.
struct TokenSeverityStyle {
    QColor foreground;
    QColor background;

    // >= 0.9 critical (red), >= 0.7 warning (amber), else normal (green).
    static TokenSeverityStyle of(double usedFraction);
    static bool isCritical(double usedFraction) { return usedFraction >= 0.9; }

    bool operator==(const TokenSeverityStyle&) const = default;
};

namespace token_colors {

inline constexpr QRgb unlimitedBlue = 0xFF2437E0;
inline constexpr QRgb criticalRed = 0xFFC60D0D;
inline constexpr QRgb chartBar = 0xFF6366F1;

QColor sectionLabelColor(const AppThemeData& theme);
QColor tokenTrackColor(const AppThemeData& theme);
QColor tokenMutedTextColor(const AppThemeData& theme);
// The muted text of the "No quota" pill and limit cell.
QColor noQuotaTextColor(const AppThemeData& theme);
// The summary and utilisation cards: white to 0xFFECEEFD in the light theme.
void paintTokenCard(QPainter& painter, const QRectF& rect, const AppThemeData& theme);

} // namespace token_colors
