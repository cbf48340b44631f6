/*
 * Builds the light and dark themes and turns a theme into what Qt draws with: a font, a palette
 * and an application style sheet. Both themes start from a shared base made from a colour scheme,
 * then add their semantic colours and the few values that differ. Palette and style sheet are both
 * derived from the same theme and share selectionColor, so they should be renewed together when
 * the theme changes. Nothing is cached here: each call computes its result from its arguments, and
 * font() also reads the current text scale.
 */
#include "shared/theme/app_theme.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_text_scale.h"

#include <QFont>
#include <QPalette>

namespace {

QColor themeArgb(QRgb value) {
    return QColor::fromRgba(value);
}

// Replaces the colour's alpha instead of multiplying it, so a colour that was already translucent
// loses its old value.
QColor withAlpha(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// `over` laid at `opacity` on the opaque `base`: hover and press states.
QColor blend(const QColor& base, const QColor& over, double opacity) {
    // For the light button's hover, 0xFFF7F7F7 under primary 0xFF1D2AA6 at 0.08, red is 247 + (29
    // - 247) * 0.08 = 229.56, so 230. The result is opaque, since a hover rule replaces the
    // background rather than being painted over it.
    auto mix = [opacity](int a, int b) { return qRound(a + (b - a) * opacity); };
    return QColor(mix(base.red(), over.red()), mix(base.green(), over.green()),
                  mix(base.blue(), over.blue()));
}

// Alpha is written from 0 to 255 like the other channels: an opacity of 0.4 appears as 102.
QString css(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

// The container roles of primary and error and all the tertiary roles stay unset, so they resolve
// to base colours: primaryContainer() gives primary and tertiary() gives secondary.
AppColorScheme lightColorScheme() {
    AppColorScheme s;
    s.brightness = AppBrightness::light;
    s.primary = themeArgb(0xFF1D2AA6);
    s.onPrimary = themeArgb(0xFFFFFFFF);
    s.secondary = themeArgb(0xFF2437E0);
    s.onSecondary = themeArgb(0xFF000000);
    s.error = themeArgb(0xFFB00020);
    s.onError = themeArgb(0xFFFFFFFF);
    s.surface = themeArgb(0xFFFFFFFF);
    s.onSurface = themeArgb(0xFF000000);
    s.surfaceContainerLowestRole = themeArgb(0xFFFFFFFF);
    s.surfaceContainerLowRole = themeArgb(0xFFF7F7F7);
    s.surfaceContainerRole = themeArgb(0xFFF2F2F2);
    s.surfaceContainerHighRole = themeArgb(0xFFEDEDED);
    s.surfaceContainerHighestRole = themeArgb(0xFFE7E7E7);
    s.onSurfaceVariantRole = themeArgb(0xFF5E5E5E);
    s.outlineRole = themeArgb(0xFFBDBDBD);
    s.outlineVariantRole = themeArgb(0xFFE0E0E0);
    return s;
}

// What both appearances share; the caller fills in the differences.
AppThemeData baseTheme(const AppColorScheme& scheme) {
    // Semantic colours, menu, app bar and the hint, divider and disabled colours are not set here;
    // a new appearance has to assign them itself.
    AppThemeData t;
    t.brightness = scheme.brightness;
    t.colorScheme = scheme;
    t.fontFamily = AppFonts::primaryFamily();
    t.fontFamilyFallback = {AppFonts::myanmarFamily()};

    t.elevatedButton.elevation = 2;
    t.outlinedButton.elevation = 0;
    t.textButton.paddingHorizontal = 16;
    t.textButton.paddingVertical = 8;
    t.textButton.cornerRadius = 4;

    // Resolved once, here: changing t.colorScheme afterwards does not update these borders or the
    // navigation colours below.
    t.input.enabledBorder = scheme.outline();
    t.input.focusedBorder = scheme.primary;
    t.input.errorBorder = scheme.error;

    t.bottomNavigation.selectedItem = scheme.primary;
    t.bottomNavigation.unselectedItem = scheme.onSurfaceVariant();
    return t;
}

} // namespace

AppThemeData AppTheme::lightTheme() {
    AppThemeData t = baseTheme(lightColorScheme());
    t.colors = AppSemanticColors::light();
    // The menu look is taken from t.colors, so the semantic colours must be assigned first.
    t.menu.background = t.colors.menuBg;
    t.menu.border = t.colors.menuBorder;
    // The app bar repeats the scheme's surface and onSurface as constants; a new surface colour
    // has to be entered here as well.
    t.appBar.background = themeArgb(0xFFFFFFFF);
    t.appBar.foreground = themeArgb(0xFF000000);
    t.hintColor = themeArgb(0xFF8E8E8E);
    // This is the divider the style sheet draws. It differs from the semantic colours.divider,
    // 0xFFEEEEEE, in the light appearance, while in the dark one both are 0xFF272D37.
    t.dividerColor = themeArgb(0xFFDFE2FF);
    t.disabledColor = themeArgb(0xFFBDBDBD);
    return t;
}

AppThemeData AppTheme::darkTheme() {
    AppThemeData t = baseTheme(AppColors::darkColorScheme());
    // Derived from the scheme that baseTheme has just stored, so this must follow that call.
    t.colors = AppSemanticColors::dark(t.colorScheme);
    t.menu.background = t.colors.menuBg;
    t.menu.border = t.colors.menuBorder;
    t.appBar.background = themeArgb(0xFF12161C);
    t.appBar.foreground = themeArgb(0xFFD9DEE7);
    t.hintColor = themeArgb(0xFF697382);
    t.dividerColor = themeArgb(0xFF272D37);
    t.disabledColor = themeArgb(0xFF4E5664);
    // Only the dark theme sets its own selection look; the light one leaves it empty and
    // selectionColor falls back to primary.
    t.textSelection = AppTextSelectionLook{
        themeArgb(0xFFD9DEE7), withAlpha(themeArgb(0xFF6875F5), 0.35), themeArgb(0xFFD9DEE7)};
    return t;
}

// The text scale is applied when the font is made. A font kept from before a change of scale stays
// at its old size and has to be made again.
QFont AppTheme::font(const AppThemeData& theme, const AppTextStyle& style) {
    QFont font;
    QStringList families{theme.fontFamily};
    families += theme.fontFamilyFallback;
    // The theme's own families come first and keep their order; only missing ones are added.
    // Starting from Poppins and MyanUni, this adds just Noto Sans Myanmar, so Myanmar glyphs are
    // found even without a font substitution.
    for (const QString& family : AppFonts::families()) {
        if (!families.contains(family)) {
            families += family;
        }
    }
    font.setFamilies(families);
    font.setPixelSize(AppTextScale::scaled(style.size));
    font.setWeight(static_cast<QFont::Weight>(style.weight));
    return font;
}

// The colour is translucent either way, so text keeps its normal colour when selected: the
// palette's HighlightedText and the style sheet's selection-color are both onSurface.
QColor AppTheme::selectionColor(const AppThemeData& theme) {
    if (theme.textSelection) {
        return theme.textSelection->selection;
    }
    return withAlpha(theme.colorScheme.primary, 0.40);
}

QPalette AppTheme::palette(const AppThemeData& theme) {
    const AppColorScheme& s = theme.colorScheme;
    QPalette p;
    const QColor text = s.onSurface;
    // Active and Inactive get the same colours, so a window does not change its look when it loses
    // focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, s.surface);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, s.surface);
        p.setColor(group, QPalette::AlternateBase, s.surfaceContainerLow());
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, s.surfaceContainerLow());
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, s.onPrimary);
        p.setColor(group, QPalette::Highlight, selectionColor(theme));
        p.setColor(group, QPalette::HighlightedText, text);
        p.setColor(group, QPalette::PlaceholderText, theme.hintColor);
        p.setColor(group, QPalette::Link, s.primary);
        p.setColor(group, QPalette::LinkVisited, s.secondary);
        // Light tooltips are inverted, light text on a dark ground, so background and text must be
        // changed as a pair.
        p.setColor(group, QPalette::ToolTipBase,
                   theme.isDark() ? s.surfaceContainerHighest() : themeArgb(0xFF2F3036));
        p.setColor(group, QPalette::ToolTipText,
                   theme.isDark() ? s.onSurface : themeArgb(0xFFFFFFFF));
        p.setColor(group, QPalette::Light, s.surfaceContainerLowest());
        p.setColor(group, QPalette::Midlight, s.surfaceContainer());
        p.setColor(group, QPalette::Mid, s.outlineVariant());
        p.setColor(group, QPalette::Dark, s.outline());
        p.setColor(group, QPalette::Shadow, withAlpha(themeArgb(0xFF000000), 0.4));
    }
    // Only the roles set from here on are chosen for disabled widgets; the others keep what the
    // default QPalette holds.
    p.setColor(QPalette::Disabled, QPalette::Window, s.surface);
    p.setColor(QPalette::Disabled, QPalette::Base, s.surface);
    p.setColor(QPalette::Disabled, QPalette::Button, s.surfaceContainerLow());
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
        p.setColor(QPalette::Disabled, role, theme.disabledColor);
    }
    p.setColor(QPalette::Disabled, QPalette::Highlight, withAlpha(theme.disabledColor, 0.4));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, theme.disabledColor);
    return p;
}

// Widgets choose a look through dynamic properties: `variant` on buttons, `error` on input fields,
// `card` on frames. Qt does not re-evaluate these selectors when a property changes on a widget
// already polished, so the widget's style has to be unpolished and polished again.
QString AppTheme::styleSheet(const AppThemeData& theme) {
    const AppColorScheme& s = theme.colorScheme;
    const QColor primary = s.primary;
    const QColor onSurface = s.onSurface;
    const QColor elevatedBg = s.surfaceContainerLow();
    const QColor disabledBg = withAlpha(onSurface, 0.12);
    const QColor disabledText = withAlpha(onSurface, 0.38);
    const QColor selection = selectionColor(theme);
    const AppButtonLook& eb = theme.elevatedButton;
    const AppButtonLook& ob = theme.outlinedButton;
    const AppButtonLook& tb = theme.textButton;
    const AppInputLook& in = theme.input;
    // Takes the extra border width off the padding so the text does not move on focus. With a
    // padding of 12 and a focused border of 2, the padding becomes 11, and 2 + 11 equals the
    // unfocused 1 + 12.
    const int focusPadding = in.contentPadding - (in.focusedBorderWidth - 1);

    // Each arg() fills the lowest-numbered markers still open, wherever they stand in the text, so
    // the calls must follow the numbers. In the input block, for example, %1 is the selection text
    // colour and comes after %5. A marker used twice, such as the divider thickness, is filled in
    // both places.
    QString qss;
    // Buttons: elevated by default; variant "outlined" or "text" for the others.
    // The border stands in for the elevation a style sheet cannot draw.
    qss += QStringLiteral(
               "QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
               " border-radius: %4px; padding: %5px %6px; font-size: %7px; font-weight: %8; }\n"
               "QPushButton:hover { background-color: %9; }\n"
               "QPushButton:pressed { background-color: %10; }\n")
               .arg(css(elevatedBg), css(primary), css(s.outlineVariant()))
               .arg(eb.cornerRadius)
               .arg(eb.paddingVertical)
               .arg(eb.paddingHorizontal)
               .arg(eb.text.size)
               .arg(eb.text.weight)
               .arg(css(blend(elevatedBg, primary, 0.08)), css(blend(elevatedBg, primary, 0.12)));
    // Hover and press use translucent primary here, since these buttons have no fill of their own
    // and should tint whatever is behind them. Font size and weight are not repeated; they come
    // from the plain QPushButton rule, which matches these buttons too.
    qss += QStringLiteral(
               "QPushButton[variant=\"outlined\"] { background-color: transparent; color: %1;"
               " border: 1px solid %2; border-radius: %3px; padding: %4px %5px; }\n"
               "QPushButton[variant=\"outlined\"]:hover { background-color: %6; }\n"
               "QPushButton[variant=\"outlined\"]:pressed { background-color: %7; }\n")
               .arg(css(primary), css(s.outline()))
               .arg(ob.cornerRadius)
               .arg(ob.paddingVertical)
               .arg(ob.paddingHorizontal)
               .arg(css(withAlpha(primary, 0.08)), css(withAlpha(primary, 0.12)));
    qss +=
        QStringLiteral("QPushButton[variant=\"text\"] { background-color: transparent; color: %1;"
                       " border: none; border-radius: %2px; padding: %3px %4px; }\n"
                       "QPushButton[variant=\"text\"]:hover { background-color: %5; }\n"
                       "QPushButton[variant=\"text\"]:pressed { background-color: %6; }\n")
            .arg(css(primary))
            .arg(tb.cornerRadius)
            .arg(tb.paddingVertical)
            .arg(tb.paddingHorizontal)
            .arg(css(withAlpha(primary, 0.08)), css(withAlpha(primary, 0.12)));
    // The [variant]:disabled selector is needed because a plain QPushButton:disabled is less
    // specific than the variants' hover and press rules. Coming after them, it also wins where the
    // specificity is equal.
    qss += QStringLiteral("QPushButton:disabled, QPushButton[variant]:disabled {"
                          " background-color: %1; color: %2; border-color: transparent; }\n")
               .arg(css(disabledBg), css(disabledText));

    // Input fields: outlined, not filled. Their text colour stays the
    // palette's: a style sheet colour would also replace the placeholder's.
    qss += QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit { background-color: transparent;"
                          " border: 1px solid %2; border-radius: %3px; padding: %4px;"
                          " selection-background-color: %5; selection-color: %1; }\n"
                          "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus {"
                          " border: %6px solid %7; padding: %8px; }\n"
                          "QLineEdit[error=\"true\"], QTextEdit[error=\"true\"],"
                          " QPlainTextEdit[error=\"true\"] { border-color: %9; }\n"
                          "QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled {"
                          " border-color: %10; }\n")
               .arg(css(onSurface), css(in.enabledBorder))
               .arg(in.cornerRadius)
               .arg(in.contentPadding)
               .arg(css(selection))
               .arg(in.focusedBorderWidth)
               .arg(css(in.focusedBorder))
               .arg(focusPadding)
               .arg(css(in.errorBorder), css(theme.disabledColor));

    // Popup menus.
    qss +=
        QStringLiteral("QMenu { background-color: %1; border: 1px solid %2; border-radius: %3px;"
                       " padding: 6px 0px; color: %4; }\n"
                       "QMenu::item { padding: 8px 20px; background-color: transparent; }\n"
                       "QMenu::item:selected { background-color: %5; }\n"
                       "QMenu::item:disabled { color: %6; }\n"
                       "QMenu::separator { height: 1px; background-color: %7; margin: 6px 0px; }\n")
            .arg(css(theme.menu.background), css(theme.menu.border))
            .arg(theme.menu.cornerRadius)
            .arg(css(onSurface), css(withAlpha(primary, 0.10)), css(theme.disabledColor),
                 css(theme.dividerColor));

    // Dividers and cards.
    qss += QStringLiteral("QFrame[frameShape=\"4\"], QFrame[frameShape=\"HLine\"] { border: none;"
                          " background-color: %1; min-height: %2px; max-height: %2px; }\n"
                          "QFrame[frameShape=\"5\"], QFrame[frameShape=\"VLine\"] { border: none;"
                          " background-color: %1; min-width: %2px; max-width: %2px; }\n"
                          "QFrame[card=\"true\"] { background-color: %3; border: 1px solid %4;"
                          " border-radius: %5px; margin: %6px; }\n")
               .arg(css(theme.dividerColor))
               .arg(theme.divider.thickness)
               .arg(css(s.surfaceContainerLow()), css(s.outlineVariant()))
               .arg(theme.card.cornerRadius)
               .arg(theme.card.margin);

    // Tooltips and thin scroll bars.
    qss += QStringLiteral(
               "QToolTip { border: none; border-radius: 4px; padding: 4px 8px; }\n"
               "QScrollBar:vertical { background: transparent; width: 10px; margin: 0px; }\n"
               "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0px; }\n"
               "QScrollBar::handle { background: %1; border-radius: 3px; margin: 2px; }\n"
               "QScrollBar::handle:hover { background: %2; }\n"
               "QScrollBar::handle:vertical { min-height: 32px; }\n"
               "QScrollBar::handle:horizontal { min-width: 32px; }\n"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }\n"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
               .arg(css(withAlpha(onSurface, 0.22)), css(withAlpha(onSurface, 0.38)));
    // Colours and sizes are now fixed text, so a later change to the theme shows only after a new
    // sheet is built and set.
    return qss;
}
