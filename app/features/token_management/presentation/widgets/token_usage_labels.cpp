/*
 * Supplies the colours that the token widgets share: the severity pair for a used fraction, the
 * text and track colours for a theme, and the card background. Nothing is cached, so a result fits
 * only the theme it was asked for.
 */
#include "features/token_management/presentation/widgets/token_usage_labels.h"

#include "shared/theme/app_theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// The highest bound is tested first, since 0.95 passes both tests and must come out red. Both
// bounds are inclusive, and fractions above 1 are red too. isCritical repeats the 0.9, so the two
// must change together.
TokenSeverityStyle TokenSeverityStyle::of(double usedFraction) {
    if (usedFraction >= 0.9) {
        return {QColor::fromRgba(0xFFC60D0D), QColor::fromRgba(0xFFFFE9E9)};
    }
    if (usedFraction >= 0.7) {
        return {QColor::fromRgba(0xFFFFB703), QColor::fromRgba(0xFFFFF8DD)};
    }
    return {QColor::fromRgba(0xFF318A60), QColor::fromRgba(0xFFDDFFFB)};
}

namespace token_colors {

QColor sectionLabelColor(const AppThemeData& theme) {
    return theme.isDark() ? theme.colorScheme.onSurfaceVariant() : QColor::fromRgba(0xFF6B7280);
}

QColor tokenTrackColor(const AppThemeData& theme) {
    return theme.isDark() ? theme.colorScheme.surfaceContainerHigh() : QColor::fromRgba(0xFFE0E0E0);
}

QColor tokenMutedTextColor(const AppThemeData& theme) {
    return theme.isDark() ? theme.colorScheme.onSurfaceVariant() : QColor::fromRgba(0xFF99A1AF);
}

QColor noQuotaTextColor(const AppThemeData& theme) {
    return theme.colorScheme.onSurfaceVariant();
}

void paintTokenCard(QPainter& painter, const QRectF& rect, const AppThemeData& theme) {
    QPainterPath path;
    path.addRoundedRect(rect, 5, 5);
    if (theme.isDark()) {
        painter.fillPath(path, theme.colorScheme.surfaceContainerHigh());
        return;
    }
    // Both points share the left edge, so the gradient runs straight down.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor::fromRgba(0xFFECEEFD));
    painter.fillPath(path, gradient);
}

} // namespace token_colors
