/*
 * Builds the text looks of the editor from a theme. defaultsFor() runs each text style through
 * textFormat() and block() and adds the colours for links, quotes and inline code. withBlocks()
 * then lays a caller's block styles over such a set. The results are plain values, so a theme
 * change needs a new call.
 */
#include "common_widget/rich_text/rich_text_styles.h"

#include "shared/theme/app_theme.h"

#include <QFont>

namespace {

// Just the font families come from the resolved font; size and weight are taken straight from the
// style, with the size in pixels.
QTextCharFormat textFormat(const AppThemeData& theme, const AppTextStyle& style,
                           const QColor& colour) {
    QTextCharFormat format;
    const QFont font = AppTheme::font(theme, style);
    format.setFontFamilies(font.families());
    format.setProperty(QTextFormat::FontPixelSize, style.size);
    format.setFontWeight(style.weight);
    format.setForeground(colour);
    return format;
}

QuillBlockStyle block(QTextCharFormat text, QuillSpacing vertical = {}) {
    QuillBlockStyle style;
    style.textStyle = std::move(text);
    style.verticalSpacing = vertical;
    return style;
}

} // namespace

// attributeStyle stays empty here, so test it before calling: an empty std::function throws.
RichTextStyles RichTextStyles::defaultsFor(const AppThemeData& theme) {
    const AppColorScheme& scheme = theme.colorScheme;
    RichTextStyles styles;
    styles.blocks.paragraph = block(textFormat(theme, {14, 400, 1.4}, scheme.onSurface));
    styles.blocks.lists = styles.blocks.paragraph;
    styles.blocks.h1 = block(textFormat(theme, {24, 700, 1.2}, scheme.onSurface), {16, 0});
    styles.blocks.h2 = block(textFormat(theme, {20, 700, 1.2}, scheme.onSurface), {8, 0});
    styles.blocks.h3 = block(textFormat(theme, {18, 700, 1.2}, scheme.onSurface), {8, 0});
    QTextCharFormat code = textFormat(theme, {13, 400, 1.3}, scheme.onSurface);
    // Replaces the theme's families; the generic name is the fallback where the first font isn't
    // installed. Both changes must precede block(), which takes a copy.
    code.setFontFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    code.setFontFixedPitch(true);
    QuillBlockStyle codeBlock = block(code, {0, 0});
    codeBlock.horizontalSpacing = {8, 8};
    codeBlock.decoration = QuillBlockDecoration{scheme.surfaceContainer(), 8};
    styles.blocks.code = codeBlock;
    styles.blocks.placeholder = block(textFormat(theme, {14, 400, 1.4}, theme.hintColor));
    styles.linkColor = theme.isDark() ? QColor::fromRgba(0xFF6A76E6) : QColor::fromRgba(0xFF1D2AA6);
    styles.quoteColor = scheme.onSurfaceVariant();
    styles.quoteBar = scheme.outline();
    styles.inlineCodeBackground = scheme.surfaceContainerHighest();
    return styles;
}

RichTextStyles RichTextStyles::withBlocks(const QuillDefaultStyles& overrides) const {
    RichTextStyles merged = *this;
    // Just the blocks are merged; the colours and attributeStyle carry over from this object.
    merged.blocks = blocks.merge(overrides);
    return merged;
}
