#pragma once

#include <QColor>

struct AppColorScheme;

// The colours a screen needs that the colour scheme has no role for. Screens
// read them through appColors() instead of writing colour constants.
struct AppSemanticColors {
    QColor divider;
    QColor brandText;
    QColor brandTintBg;
    QColor brandTintStrongBg;
    QColor pageBg;
    QColor mobilePageBg;
    QColor accent;
    QColor placeholderBg;
    QColor subtleBorder;
    QColor fieldBorder;
    QColor success;
    QColor warning;
    QColor infoBg;
    QColor infoText;
    QColor highlight;
    QColor avatarRing;
    QColor mutedText;
    QColor panelBg;
    QColor glassBg;
    QColor dialKeyBg;
    QColor menuBg;
    QColor menuBorder;
    QColor balanceGradientStart;
    QColor balanceGradientEnd;
    QColor balanceCardTint;
    QColor balanceAmountText;
    QColor balanceCurrencyText;
    QColor tableCellText;

    static AppSemanticColors light();
    // Derived from the dark colour scheme's roles.
    static AppSemanticColors dark(const AppColorScheme& scheme);

    // Every field interpolated towards `other` at `t`; with no other set of
    // semantic colours (null), this one unchanged.
    AppSemanticColors lerp(const AppSemanticColors* other, double t) const;

    bool operator==(const AppSemanticColors&) const = default;
};
