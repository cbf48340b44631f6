/*
 * Builds the light and dark sets of semantic colours and blends one set into another. The light
 * set is made of constants alone, while the dark one is mostly read from a colour scheme, so
 * editing a dark scheme role can change several fields here. Blending walks a table of member
 * pointers, which ties it to the struct's declaration: a new colour needs a field, a table row and
 * a value in both light() and dark().
 */
#include "shared/theme/app_semantic_colors.h"

#include "shared/theme/app_color_scheme.h"

#include <algorithm>
#include <cmath>

namespace {

QColor semanticArgb(QRgb value) {
    return QColor::fromRgba(value);
}

// Rounds to the nearest step and clamps, because `t` may lie outside 0 to 1, as with an easing
// curve that overshoots: from 200 to 250 at t = 1.2 gives 260, held at 255.
int lerpChannel(int a, int b, double t) {
    return std::clamp(static_cast<int>(std::lround(a + (b - a) * t)), 0, 255);
}

// Alpha is blended like the other channels and the colours are not premultiplied. Halfway from
// 0xFFC7C7FE to 0x00000000, red goes from 199 to 100 and alpha from 255 to 128, so the colour
// darkens while it fades.
QColor lerpColor(const QColor& a, const QColor& b, double t) {
    return QColor(lerpChannel(a.red(), b.red(), t), lerpChannel(a.green(), b.green(), t),
                  lerpChannel(a.blue(), b.blue(), t), lerpChannel(a.alpha(), b.alpha(), t));
}

// Every colour field, in declaration order, so lerp cannot miss one.
constexpr QColor AppSemanticColors::*kFields[] = {
    &AppSemanticColors::divider,
    &AppSemanticColors::brandText,
    &AppSemanticColors::brandTintBg,
    &AppSemanticColors::brandTintStrongBg,
    &AppSemanticColors::pageBg,
    &AppSemanticColors::mobilePageBg,
    &AppSemanticColors::accent,
    &AppSemanticColors::placeholderBg,
    &AppSemanticColors::subtleBorder,
    &AppSemanticColors::fieldBorder,
    &AppSemanticColors::success,
    &AppSemanticColors::warning,
    &AppSemanticColors::infoBg,
    &AppSemanticColors::infoText,
    &AppSemanticColors::highlight,
    &AppSemanticColors::avatarRing,
    &AppSemanticColors::mutedText,
    &AppSemanticColors::panelBg,
    &AppSemanticColors::glassBg,
    &AppSemanticColors::dialKeyBg,
    &AppSemanticColors::menuBg,
    &AppSemanticColors::menuBorder,
    &AppSemanticColors::balanceGradientStart,
    &AppSemanticColors::balanceGradientEnd,
    &AppSemanticColors::balanceCardTint,
    &AppSemanticColors::balanceAmountText,
    &AppSemanticColors::balanceCurrencyText,
    &AppSemanticColors::tableCellText,
};
// Compares the rows' total size with the struct's, so a field added without a row stops the build.
// This works because the struct holds nothing but QColor members; one of another type would upset
// the sum.
static_assert(sizeof(kFields) / sizeof(kFields[0]) * sizeof(QColor) == sizeof(AppSemanticColors),
              "kFields must list every colour of AppSemanticColors");

} // namespace

// Takes no scheme, so a change to the light colour scheme does not carry over. brandText and
// accent repeat that scheme's primary, 0xFF1D2AA6, as separate constants.
AppSemanticColors AppSemanticColors::light() {
    AppSemanticColors c;
    c.divider = semanticArgb(0xFFEEEEEE);
    c.brandText = semanticArgb(0xFF1D2AA6);
    c.brandTintBg = semanticArgb(0xFFEBEDFF);
    c.brandTintStrongBg = semanticArgb(0xFFDFE2FF);
    c.pageBg = semanticArgb(0xFFF4F5F9);
    c.mobilePageBg = semanticArgb(0xFFF8F9FE);
    c.accent = semanticArgb(0xFF1D2AA6);
    c.placeholderBg = semanticArgb(0xFFEEEEEE);
    c.subtleBorder = semanticArgb(0xFFEBEDFF);
    c.fieldBorder = semanticArgb(0xFF979DD6);
    c.success = semanticArgb(0xFF4CAF50);
    c.warning = semanticArgb(0xFFFF9800);
    c.infoBg = semanticArgb(0xFFE0F2FE);
    c.infoText = semanticArgb(0xFF0369A1);
    c.highlight = semanticArgb(0xFFB797E0);
    c.avatarRing = semanticArgb(0xFFD3D8FF);
    c.mutedText = semanticArgb(0xFF979DD6);
    c.panelBg = semanticArgb(0xFFFFFFFF);
    // The one translucent colour of the light set: alpha 0x4D is 77 of 255, about 30%, so what
    // lies behind shows through.
    c.glassBg = semanticArgb(0x4DEBEDFF);
    c.dialKeyBg = semanticArgb(0xFFEBEDFF);
    c.menuBg = semanticArgb(0xFFFFFFFF);
    c.menuBorder = semanticArgb(0xFFEEEEEE);
    c.balanceGradientStart = semanticArgb(0xFFCFD0FB);
    c.balanceGradientEnd = semanticArgb(0xFFE9D8FC);
    c.balanceCardTint = semanticArgb(0xFFC7C7FE);
    c.balanceAmountText = semanticArgb(0xFF1C1AB3);
    c.balanceCurrencyText = semanticArgb(0xFF5425E7);
    c.tableCellText = semanticArgb(0xFF4B4D6C);
    return c;
}

// Reads optional roles through their accessors, so a scheme that leaves some empty still works.
// Only accent, success, warning and balanceCardTint are constants that ignore the scheme.
AppSemanticColors AppSemanticColors::dark(const AppColorScheme& s) {
    AppSemanticColors c;
    c.divider = s.outlineVariant();
    c.brandText = s.onSurface;
    c.brandTintBg = s.surfaceContainerHigh();
    c.brandTintStrongBg = s.surfaceContainerLow();
    c.pageBg = s.surfaceContainerLowest();
    c.mobilePageBg = s.surfaceContainerLowest();
    c.accent = semanticArgb(0xFF6A76E6);
    c.placeholderBg = s.surfaceContainerHigh();
    c.subtleBorder = s.outlineVariant();
    c.fieldBorder = s.surfaceContainerHigh();
    c.success = semanticArgb(0xFF34D399);
    c.warning = semanticArgb(0xFFFBBF24);
    c.infoBg = s.tertiaryContainer();
    c.infoText = s.tertiary();
    c.highlight = s.primary;
    c.avatarRing = s.outlineVariant();
    c.mutedText = s.onSurfaceVariant();
    c.panelBg = s.surfaceContainerHigh();
    c.glassBg = s.surfaceContainerHighest();
    c.dialKeyBg = s.outline();
    c.menuBg = s.surfaceContainerHighest();
    c.menuBorder = s.outline();
    // Both ends are the same colour, which makes the gradient a flat fill in the dark appearance.
    c.balanceGradientStart = s.surfaceContainerHigh();
    c.balanceGradientEnd = s.surfaceContainerHigh();
    // Alpha 0: the tint draws nothing.
    c.balanceCardTint = semanticArgb(0x00000000);
    c.balanceAmountText = s.onSurface;
    c.balanceCurrencyText = s.onSurface;
    c.tableCellText = s.onSurfaceVariant();
    return c;
}

AppSemanticColors AppSemanticColors::lerp(const AppSemanticColors* other, double t) const {
    // The early return also keeps the loop from dereferencing null.
    if (!other) {
        return *this;
    }
    AppSemanticColors result;
    for (const auto field : kFields) {
        // At t = 0 this gives the current set's colour, at t = 1 the other's.
        result.*field = lerpColor(this->*field, other->*field, t);
    }
    return result;
}
