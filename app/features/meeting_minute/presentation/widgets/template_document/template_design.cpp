/*
 * Derives the document's colours from a theme and picks accents for a few known words. The result
 * is a plain value, so a changed theme needs a new call to of().
 */
#include "features/meeting_minute/presentation/widgets/template_document/template_design.h"

#include "shared/theme/app_theme.h"

TemplateDesign TemplateDesign::of(const AppThemeData& theme) {
    const AppColorScheme& scheme = theme.colorScheme;
    TemplateDesign design;
    design.isLight = !theme.isDark();
    design.accent = theme.colors.brandText;
    design.tintFill = theme.colors.brandTintBg;
    design.hairline = theme.colors.divider;
    design.muted = scheme.onSurfaceVariant();
    design.onSurface = scheme.onSurface;
    design.link = QColor::fromRgba(0xFF2437E0);
    // The row tint is a fixed grey at 35% opacity in light themes and the scheme's own surface at
    // 40% in dark ones.
    if (design.isLight) {
        design.zebra = QColor::fromRgba(0xFFEEEEEE);
        design.zebra.setAlphaF(0.35F);
    } else {
        design.zebra = scheme.surfaceContainerHigh();
        design.zebra.setAlphaF(0.40F);
    }
    return design;
}

// Matches whole words with exact case after trimming: " Pros " gives green, while "pros" falls
// back to the accent.
QColor TemplateDesign::columnAccent(const QString& text) const {
    const QString key = text.trimmed();
    if (key == QLatin1String("Pros")) {
        return QColor::fromRgba(0xFF4CAF50);
    }
    if (key == QLatin1String("Cons")) {
        return QColor::fromRgba(0xFFFF9800);
    }
    if (key == QLatin1String("Risks")) {
        return QColor::fromRgba(0xFFB00020);
    }
    return accent;
}

// Repeats the words of columnAccent(), so a new word belongs in both.
bool TemplateDesign::hasColumnAccent(const QString& text) {
    const QString key = text.trimmed();
    return key == QLatin1String("Pros") || key == QLatin1String("Cons") ||
           key == QLatin1String("Risks");
}

// Drops colons before the lookup, so "Risks:" gets the colour of "Risks"; hasColumnAccent() keeps
// them and returns false for "Risks:".
QColor TemplateDesign::labelAccent(const QString& text) const {
    QString key = text.trimmed();
    key.remove(QLatin1Char(':'));
    return columnAccent(key);
}
