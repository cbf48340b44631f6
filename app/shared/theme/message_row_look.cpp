/*
 * Builds the colours and fonts of a painted message row from a theme and a base font, and keeps
 * recent results for reuse. MessageRowLook::of takes the theme from ThemeController and the font
 * from the widget, searches a small static table, and calls from only when no entry matches. Some
 * fonts go through withTextStyle, whose sizes depend on AppTextScale, so the table is keyed by the
 * scale factor as well as by darkness and font.
 */
#include "shared/theme/message_row_look.h"

#include "shared/theme/app_text_scale.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QWidget>

#include <array>

MessageRowLook MessageRowLook::from(const AppThemeData& theme, const QFont& base) {
    const AppSemanticColors& colors = theme.colors;
    const AppColorScheme& scheme = theme.colorScheme;
    const AppTextTheme& text = theme.textTheme;
    MessageRowLook look;
    look.dark = theme.isDark();

    look.bubble.fill = colors.brandTintBg;
    look.bubble.selectedFill =
        theme.isDark() ? scheme.surfaceContainerHighest() : QColor::fromRgba(0xFFBCC3FF);
    look.bubble.failedOutline = scheme.error;
    look.bubble.highlightOutline = colors.highlight;

    look.meta.font = withTextStyle(base, text.micro);
    // Setting a point size discards a pixel size carried by the base; only its family and other
    // traits come through.
    look.meta.nameFont = base;
    look.meta.nameFont.setPointSize(11);
    look.meta.nameFont.setWeight(QFont::DemiBold);
    look.meta.text = colors.mutedText;
    look.meta.readMark = colors.accent;

    // As the application's button rule styled the chips' buttons: its text size, weight
    // and colour under the chips' own border and fill.
    look.chip.font = withTextStyle(base, theme.elevatedButton.text);
    look.chip.text = scheme.primary;
    look.chip.fill = colors.panelBg;
    look.chip.border = colors.fieldBorder;

    look.receipt.font = withTextStyle(base, text.micro);
    look.receipt.text = scheme.onSurface;

    look.expiry.font = withTextStyle(base, text.microSemiBold);
    look.expiry.fill = colors.brandTintBg;
    look.expiry.accent = colors.accent;

    look.link.font = withTextStyle(base, theme.elevatedButton.text);
    look.link.text = colors.accent;
    look.link.fill = colors.panelBg;

    // Each call starts from a fresh copy of the base, so the card's fonts do not affect one
    // another.
    const auto sized = [&base](int pixelSize, QFont::Weight weight) {
        QFont font = base;
        font.setPixelSize(pixelSize);
        font.setWeight(weight);
        return font;
    };
    look.card.siteFont = sized(12, QFont::DemiBold);
    look.card.titleFont = sized(14, QFont::DemiBold);
    look.card.descriptionFont = sized(13, QFont::Normal);
    // A faint wash of the accent on light; on dark the accent would glare.
    if (theme.isDark()) {
        look.card.fill = scheme.surfaceContainerHighest();
    } else {
        look.card.fill = colors.accent;
        // Lowers the opacity to about 15 of 255, so what is painted beneath shows through.
        look.card.fill.setAlphaF(0.06);
    }
    look.card.site = colors.accent;
    look.card.title = scheme.onSurface;
    look.card.description = scheme.onSurfaceVariant();
    look.card.bar = colors.accent;
    look.card.imageFill = scheme.surfaceContainer();
    look.card.brokenImage = scheme.onSurfaceVariant();

    // The brand blue of replies, lighter for names on dark.
    const QColor brandBlue = QColor::fromRgba(0xFF1D2AA6);
    look.quote.nameFont = withTextStyle(base, text.bodySmallSemiBold);
    look.quote.textFont = base;
    look.quote.textFont.setPixelSize(12);
    if (theme.isDark()) {
        look.quote.fill = scheme.surfaceContainerHigh();
    } else {
        look.quote.fill = QColor::fromRgba(0xFFE6E4FA);
        look.quote.fill.setAlphaF(0.5);
    }
    look.quote.name = theme.isDark() ? QColor::fromRgba(0xFF8E9BFF) : brandBlue;
    look.quote.text = scheme.onSurfaceVariant();
    // The bar keeps one blue in both themes, unlike the name.
    look.quote.bar = brandBlue;
    look.quote.mediaFill = scheme.surfaceContainer();
    look.quote.mediaGlyph = scheme.onSurfaceVariant();
    return look;
}

// The reference points into the static table: a fifth distinct combination of darkness, scale and
// font overwrites the oldest slot, so use the look at once rather than hold it across later calls.
const MessageRowLook& MessageRowLook::of(const QWidget* context) {
    struct Kept {
        bool dark = false;
        double scale = 1.0;
        QFont base;
        MessageRowLook look;
        bool used = false;
    };
    // Two themes, and a window's font or two: a handful of looks at most.
    static std::array<Kept, 4> kept;
    static std::size_t next = 0;
    const AppThemeData& theme = ThemeController::themeOf(context);
    const QFont base = context ? context->font() : QFont();
    for (const Kept& each : kept) {
        // The used flag keeps an untouched slot from matching: its defaults (light, scale 1.0,
        // default QFont) could equal a real request and would return an empty look.
        if (each.used && each.dark == theme.isDark() && each.base == base &&
            each.scale == AppTextScale::instance().factor()) {
            return each.look;
        }
    }
    // Slots fill in turn, 0, 1, 2, 3 and then 0 again, regardless of which was read last.
    Kept& slot = kept[next];
    next = (next + 1) % kept.size();
    slot = Kept{theme.isDark(), AppTextScale::instance().factor(), base, from(theme, base), true};
    return slot.look;
}
