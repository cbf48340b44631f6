/*
 * Pins down the theme layer: hex colours in and out, the semantic colours and their mixing, the
 * controller that applies a mode to the whole application, and the fonts that draw Latin, Myanmar
 * and emoji text. Most tests compare fixed values, so an intended change of a colour has to be
 * made here as well. The font tests lay out real text and ask each glyph run which font drew it,
 * which needs the bundled fonts registered first. The controller is shared by the process, so its
 * fixture returns it to light.
 */
#include "shared/theme/app_color_scheme.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLineEdit>
#include <QRawFont>
#include <QSignalSpy>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// No valid text in the table below gives this colour, so a fallback cannot be mistaken for a
// parsed value.
const QColor kFallback = QColor::fromRgba(0xFF123456);

TEST(ParseHexColorTest, SixOrEightHexDigitsElseTheFallback) {
    // Eight digits put alpha first: "801D2AA6" has alpha 0x80, while six digits get 0xFF. Every
    // "#" is dropped, wherever it stands, before the digits are counted. The last rows look nearly
    // right: " 12345" has six characters and "0xABCDEF" has eight, so a check of length alone, or
    // a number parser that accepts spaces and prefixes, would let them through.
    const struct {
        QString text;
        QRgb expected;
    } cases[] = {
        {QStringLiteral("#1d2aa6"), 0xFF1D2AA6},
        {QStringLiteral("1D2AA6"), 0xFF1D2AA6},
        {QStringLiteral("801D2AA6"), 0x801D2AA6},
        {QStringLiteral("#00ff0080"), 0x00FF0080},
        {QStringLiteral("##1D2A#A6"), 0xFF1D2AA6},
        {QString(), kFallback.rgba()},
        {QStringLiteral(""), kFallback.rgba()},
        {QStringLiteral("#"), kFallback.rgba()},
        {QStringLiteral("#abc"), kFallback.rgba()},
        {QStringLiteral("12345"), kFallback.rgba()},
        {QStringLiteral("1234567"), kFallback.rgba()},
        {QStringLiteral("GGGGGG"), kFallback.rgba()},
        {QStringLiteral(" 12345"), kFallback.rgba()},
        {QStringLiteral("+1D2AA6"), kFallback.rgba()},
        {QStringLiteral("0xABCDEF"), kFallback.rgba()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppColors::parseHexColor(c.text, kFallback).rgba(), c.expected)
            << c.text.toStdString();
    }
}

TEST(ToHexStringTest, SevenCharactersUpperCaseWithoutAlpha) {
    // The alpha of 0x80 is dropped, so this colour and its opaque twin give the same text.
    EXPECT_EQ(AppColors::toHexString(QColor::fromRgba(0x801D2AA6)), QStringLiteral("#1D2AA6"));
    EXPECT_EQ(AppColors::toHexString(QColor::fromRgba(0xFF1D2AA6)), QStringLiteral("#1D2AA6"));
    // Small channels are padded to two digits: 5 becomes 05 and 10 becomes 0A.
    EXPECT_EQ(AppColors::toHexString(QColor(5, 10, 0)), QStringLiteral("#050A00"));
    // What features store comes back as the same opaque colour.
    const QColor stored = QColor::fromRgba(0xFFABCDEF);
    // This holds for opaque colours only, since the text carries no alpha and parsing six digits
    // puts 0xFF back.
    EXPECT_EQ(AppColors::parseHexColor(AppColors::toHexString(stored), kFallback), stored);
}

TEST(SemanticColorsTest, DarkColoursComeFromTheSchemeWithFallbacks) {
    const AppColorScheme scheme = AppColors::darkColorScheme();
    const AppSemanticColors dark = AppSemanticColors::dark(scheme);
    EXPECT_EQ(dark.pageBg.rgba(), 0xFF0B0E12u);
    EXPECT_EQ(dark.brandTintBg.rgba(), 0xFF222731u);
    EXPECT_EQ(dark.infoText.rgba(), 0xFF38BDF8u);
    EXPECT_EQ(dark.mutedText.rgba(), 0xFF8E97A7u);
    EXPECT_EQ(dark.accent.rgba(), 0xFF6A76E6u);
    // Only the alpha matters here: the tint has to be fully transparent in dark.
    EXPECT_EQ(dark.balanceCardTint.alpha(), 0);

    // Only these fields are set. The surface containers and the tertiary colour stay unset, which
    // makes the fallbacks visible.
    AppColorScheme bare;
    bare.brightness = AppBrightness::dark;
    bare.secondary = QColor::fromRgba(0xFF2437E0);
    bare.surface = QColor::fromRgba(0xFF101010);
    bare.onSurface = QColor::fromRgba(0xFFEEEEEE);
    const AppSemanticColors fallback = AppSemanticColors::dark(bare);
    EXPECT_EQ(fallback.pageBg, bare.surface) << "surface containers fall back to the surface";
    EXPECT_EQ(fallback.panelBg, bare.surface);
    EXPECT_EQ(fallback.infoText, bare.secondary) << "tertiary falls back to the secondary";
    EXPECT_EQ(fallback.mutedText, bare.onSurface);
}

TEST(SemanticColorsTest, LerpMixesEveryFieldOrKeepsItselfWithoutAnOther) {
    const AppSemanticColors light = AppSemanticColors::light();
    const AppSemanticColors dark = AppSemanticColors::dark(AppColors::darkColorScheme());
    // At 0 and 1 the result has to equal the ends exactly, with no rounding drift.
    EXPECT_EQ(light.lerp(&dark, 0), light);
    EXPECT_EQ(light.lerp(&dark, 1), dark);
    // With nothing to mix with, the colours stay as they are, even halfway.
    EXPECT_EQ(light.lerp(nullptr, 0.5), light);

    const AppSemanticColors mid = light.lerp(&dark, 0.5);
    // Pointers to members let one loop compare the same field in the light, dark and mixed
    // colours.
    const QColor AppSemanticColors::*fields[] = {
        &AppSemanticColors::divider,         &AppSemanticColors::pageBg,
        &AppSemanticColors::accent,          &AppSemanticColors::glassBg,
        &AppSemanticColors::balanceCardTint, &AppSemanticColors::tableCellText,
    };
    for (const auto field : fields) {
        const QColor a = light.*field;
        const QColor b = dark.*field;
        const QColor m = mid.*field;
        // Channels are whole numbers, so an odd sum has no exact middle: 255 and 18 give 136.5,
        // and the tolerance of 0.5 accepts both 136 and 137.
        EXPECT_NEAR(m.red(), (a.red() + b.red()) / 2.0, 0.5);
        EXPECT_NEAR(m.green(), (a.green() + b.green()) / 2.0, 0.5);
        EXPECT_NEAR(m.blue(), (a.blue() + b.blue()) / 2.0, 0.5);
        EXPECT_NEAR(m.alpha(), (a.alpha() + b.alpha()) / 2.0, 0.5);
    }
}

// The mode is put back even when a test stops early, so the next one does not start in dark.
class ThemeControllerTest : public ::testing::Test {
protected:
    void TearDown() override { ThemeController::instance().setThemeMode(AppThemeMode::light); }
};

TEST_F(ThemeControllerTest, ModeDrivesPaletteStyleSheetAndEventAccent) {
    ThemeController& controller = ThemeController::instance();
    // Light is set before the spy is attached, so whatever the mode was before, only the switch to
    // dark can be counted.
    controller.setThemeMode(AppThemeMode::light);
    QSignalSpy changed(&controller, &ThemeController::themeChanged);
    QLineEdit field;
    EXPECT_EQ(AppColors::eventAccent(&field).rgba(), 0xFF9C27B0u);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFFFFFFFFu);

    controller.setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(controller.isDark());
    EXPECT_EQ(AppColors::eventAccent(&field).rgba(), 0xFF6A76E6u);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFF12161Cu);
    // The field existed before the switch, so this also shows that a live widget takes up the new
    // palette.
    EXPECT_EQ(field.palette().color(QPalette::PlaceholderText).rgba(), 0xFF697382u);
    // Disabled text has a colour of its own, so it is read from its own group.
    EXPECT_EQ(QApplication::palette().color(QPalette::Disabled, QPalette::Text).rgba(),
              0xFF4E5664u);
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QPushButton")));

    // Setting the mode that is already in force has to stay silent, or listeners would redo their
    // work for nothing.
    controller.setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(changed.count(), 1) << "no change, no signal";
}

TEST(AppThemeTest, ThemesDifferWhereTheyShould) {
    const AppThemeData light = AppTheme::lightTheme();
    const AppThemeData dark = AppTheme::darkTheme();
    EXPECT_EQ(light.colorScheme.primary.rgba(), 0xFF1D2AA6u);
    EXPECT_EQ(dark.colorScheme.primary.rgba(), 0xFF6875F5u);
    EXPECT_EQ(light.colors, AppSemanticColors::light());
    EXPECT_EQ(dark.colors, AppSemanticColors::dark(dark.colorScheme));
    EXPECT_FALSE(light.textSelection.has_value());
    // The optional is dereferenced on the next line, so the test has to stop here if it is empty.
    ASSERT_TRUE(dark.textSelection.has_value());
    // Alpha is stored in whole steps and may not read back as exactly 0.35: as 89 of 255 it is
    // 0.349.
    EXPECT_NEAR(dark.textSelection->selection.alphaF(), 0.35, 0.01);
    EXPECT_EQ(light.input.focusedBorder, light.colorScheme.primary);
    EXPECT_EQ(dark.input.enabledBorder, dark.colorScheme.outline());
    EXPECT_EQ(light.fontFamily, QStringLiteral("Poppins"));
    EXPECT_EQ(light.fontFamilyFallback, QStringList{QStringLiteral("MyanUni")});
}

// The family that actually draws each run of `text` in the theme's font.
QStringList drawingFamilies(const QString& text) {
    const AppThemeData theme = AppTheme::lightTheme();
    QTextLayout layout(text, AppTheme::font(theme, theme.textTheme.bodyMedium));
    // A layout has no glyph runs until a line has been laid out.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        // Glyph 0 is what a font draws for a character it lacks, so this fails when no font in the
        // chain covers the text.
        EXPECT_FALSE(glyphs.contains(0u))
            << "a box instead of a glyph in " << run.rawFont().familyName().toStdString();
        // One entry per run in the order of the runs, so a family can appear more than once.
        families << run.rawFont().familyName();
    }
    return families;
}

TEST(AppFontsTest, BundledFontsDrawLatinAndMyanmarText) {
    // Layouts made before this would be drawn by whatever fonts the system has, so the test stops
    // if registration fails.
    ASSERT_TRUE(AppFonts::registerBundled());
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(QStringLiteral("Poppins")));
    EXPECT_TRUE(families.contains(AppFonts::myanmarStandInFamily()));

    // The whole list is compared: a second entry would mean that another run was needed for plain
    // Latin text.
    EXPECT_EQ(drawingFamilies(QStringLiteral("Hello")), QStringList{QStringLiteral("Poppins")});
    const QStringList mixed = drawingFamilies(QStringLiteral("Chat မင်္ဂလာပါ"));
    // How mixed text is split into runs is left open, so only the presence of each family is
    // checked.
    EXPECT_TRUE(mixed.contains(QStringLiteral("Poppins")));
    EXPECT_TRUE(mixed.contains(AppFonts::myanmarStandInFamily()));
}

// Each emoji, a toned, joined or flag sequence too, is one picture of the colour emoji font
// in the theme's font, plain or bold: no system fallback draws it, or a part of it, in one
// colour. Myanmar text keeps its own font around them.
TEST(AppFontsTest, EmojiAreOnePictureOfTheColourFont) {
    ASSERT_TRUE(AppFonts::registerBundled());
    ASSERT_TRUE(QFontDatabase::families().contains(AppFonts::emojiFamily()));
    const AppThemeData theme = AppTheme::lightTheme();
    // Size 14 at weight 700, which is bold; the other style in the loop is the theme's plain body
    // text.
    const AppTextStyle bold{14, 700};
    const QString cases[] = {
        QStringLiteral("👍"),
        QStringLiteral("👍🏽"),
        QStringLiteral("✌🏽"),
        QStringLiteral("👨‍👩‍👧"),
        QStringLiteral("🧑🏽‍💻"),
        QStringLiteral("🇲🇲"),
        QStringLiteral("❤"),
    };
    for (const AppTextStyle& style : {theme.textTheme.bodyMedium, bold}) {
        for (const QString& text : cases) {
            SCOPED_TRACE(text.toStdString() + " at weight " + std::to_string(style.weight));
            QTextLayout layout(text, AppTheme::font(theme, style));
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            // The toned thumb is two code points and the family is five, three people and two
            // joiners, yet each has to shape to one run with one glyph. A sequence split between
            // fonts gives a second run, and one that its font cannot join gives more glyphs.
            // Stopping here also protects runs[0] when there is no run.
            ASSERT_EQ(runs.size(), 1);
            EXPECT_EQ(runs[0].rawFont().familyName(), AppFonts::emojiFamily());
            EXPECT_EQ(runs[0].glyphIndexes().size(), 1);
        }
    }
    const QStringList mixed =
        drawingFamilies(QStringLiteral("မင်္ဂလာပါ 👍🏽 Hello"));
    // Comparing as sets ignores the order and repeats of the runs but still fails if a fourth
    // family draws some part.
    EXPECT_EQ(QSet<QString>(mixed.begin(), mixed.end()),
              (QSet<QString>{QStringLiteral("Poppins"), AppFonts::myanmarStandInFamily(),
                             AppFonts::emojiFamily()}));
}

} // namespace
