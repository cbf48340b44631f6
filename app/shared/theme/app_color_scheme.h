/*
 * Holds the colours of one appearance as plain values, split into base roles that must be filled
 * in and optional roles that may stay empty. Readers go through the accessors, which resolve an
 * empty role at the moment of reading, so a base colour changed later still reaches the roles that
 * fall back to it. The struct checks nothing itself.
 */
#pragma once

#include <QColor>

#include <optional>

enum class AppBrightness { light, dark };

// The standard colour roles of a theme. Roles left unset take the defaults a
// colour scheme derives from the others (see the accessors).
struct AppColorScheme {
    AppBrightness brightness = AppBrightness::light;
    // These eight have no fallback: one that is not assigned stays a default QColor, which is
    // invalid.
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;

    // Only an empty optional triggers the fallback; a role set to an invalid or transparent colour
    // counts as set and is returned as it is.
    std::optional<QColor> primaryContainerRole;
    std::optional<QColor> onPrimaryContainerRole;
    std::optional<QColor> tertiaryRole;
    std::optional<QColor> onTertiaryRole;
    std::optional<QColor> tertiaryContainerRole;
    std::optional<QColor> onTertiaryContainerRole;
    std::optional<QColor> errorContainerRole;
    std::optional<QColor> onErrorContainerRole;
    std::optional<QColor> surfaceContainerLowestRole;
    std::optional<QColor> surfaceContainerLowRole;
    std::optional<QColor> surfaceContainerRole;
    std::optional<QColor> surfaceContainerHighRole;
    std::optional<QColor> surfaceContainerHighestRole;
    std::optional<QColor> onSurfaceVariantRole;
    std::optional<QColor> outlineRole;
    std::optional<QColor> outlineVariantRole;

    QColor primaryContainer() const { return primaryContainerRole.value_or(primary); }
    QColor onPrimaryContainer() const { return onPrimaryContainerRole.value_or(onPrimary); }
    QColor tertiary() const { return tertiaryRole.value_or(secondary); }
    QColor onTertiary() const { return onTertiaryRole.value_or(onSecondary); }
    // Falls back in two steps, to tertiary() and from there to secondary. With neither tertiary
    // role set and secondary 0xFF2437E0, both tertiary() and tertiaryContainer() give 0xFF2437E0.
    QColor tertiaryContainer() const { return tertiaryContainerRole.value_or(tertiary()); }
    QColor onTertiaryContainer() const { return onTertiaryContainerRole.value_or(onTertiary()); }
    QColor errorContainer() const { return errorContainerRole.value_or(error); }
    QColor onErrorContainer() const { return onErrorContainerRole.value_or(onError); }
    // Without their own roles, the five surface containers all equal `surface`, and panels told
    // apart only by these colours look the same.
    QColor surfaceContainerLowest() const { return surfaceContainerLowestRole.value_or(surface); }
    QColor surfaceContainerLow() const { return surfaceContainerLowRole.value_or(surface); }
    QColor surfaceContainer() const { return surfaceContainerRole.value_or(surface); }
    QColor surfaceContainerHigh() const { return surfaceContainerHighRole.value_or(surface); }
    QColor surfaceContainerHighest() const { return surfaceContainerHighestRole.value_or(surface); }
    QColor onSurfaceVariant() const { return onSurfaceVariantRole.value_or(onSurface); }
    // Unset outlines take the full text colour, so borders come out as strong as text.
    QColor outline() const { return outlineRole.value_or(onSurface); }
    QColor outlineVariant() const { return outlineVariantRole.value_or(onSurface); }

    bool isDark() const { return brightness == AppBrightness::dark; }
};
