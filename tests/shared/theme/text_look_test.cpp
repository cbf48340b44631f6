/*
 * Checks the two helpers that give a widget its text look: a named step that sets size and weight,
 * and a colour role that goes on following the theme. The step test compares a fixed table with
 * what a label and a hand-painted font end up with. The colour tests apply a role once, switch the
 * mode of the shared ThemeController and read the label's palette again. Since that mode lasts
 * beyond a test, the colour fixture starts and ends in light.
 */
#include "shared/theme/text_look.h"

#include "shared/theme/theme_controller.h"

#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// The sizes and weights screens were drawn with before they named a step: a change
// here moves text on every screen that uses the step.
TEST(TextStyleTest, EachStepGivesItsSizeAndWeightAndKeepsTheFamily) {
    // Each row holds a pointer to a member of AppTextTheme, so one loop can read every step from
    // whichever theme it is given. The name is there only for the failure message. Steps may share
    // a size and weight, as labelLarge and titleSmall do at 14 and Medium, and still each need a
    // row.
    const struct {
        const char* name;
        AppTextStyle AppTextTheme::*step;
        int size;
        QFont::Weight weight;
    } cases[] = {
        {"micro", &AppTextTheme::micro, 10, QFont::Normal},
        {"microSemiBold", &AppTextTheme::microSemiBold, 10, QFont::DemiBold},
        {"caption", &AppTextTheme::caption, 11, QFont::Normal},
        {"labelSmall", &AppTextTheme::labelSmall, 11, QFont::Medium},
        {"captionSemiBold", &AppTextTheme::captionSemiBold, 11, QFont::DemiBold},
        {"captionBold", &AppTextTheme::captionBold, 11, QFont::Bold},
        {"bodySmall", &AppTextTheme::bodySmall, 12, QFont::Normal},
        {"labelMedium", &AppTextTheme::labelMedium, 12, QFont::Medium},
        {"bodySmallSemiBold", &AppTextTheme::bodySmallSemiBold, 12, QFont::DemiBold},
        {"bodySmallBold", &AppTextTheme::bodySmallBold, 12, QFont::Bold},
        {"bodyCompact", &AppTextTheme::bodyCompact, 13, QFont::Normal},
        {"bodyCompactMedium", &AppTextTheme::bodyCompactMedium, 13, QFont::Medium},
        {"bodyCompactSemiBold", &AppTextTheme::bodyCompactSemiBold, 13, QFont::DemiBold},
        {"bodyMedium", &AppTextTheme::bodyMedium, 14, QFont::Normal},
        {"labelLarge", &AppTextTheme::labelLarge, 14, QFont::Medium},
        {"titleSmall", &AppTextTheme::titleSmall, 14, QFont::Medium},
        {"bodyMediumSemiBold", &AppTextTheme::bodyMediumSemiBold, 14, QFont::DemiBold},
        {"bodyMediumBold", &AppTextTheme::bodyMediumBold, 14, QFont::Bold},
        {"subtitle", &AppTextTheme::subtitle, 15, QFont::DemiBold},
        {"bodyLarge", &AppTextTheme::bodyLarge, 16, QFont::Normal},
        {"titleMedium", &AppTextTheme::titleMedium, 16, QFont::Medium},
        {"bodyLargeSemiBold", &AppTextTheme::bodyLargeSemiBold, 16, QFont::DemiBold},
        {"bodyLargeBold", &AppTextTheme::bodyLargeBold, 16, QFont::Bold},
        {"sheetTitle", &AppTextTheme::sheetTitle, 18, QFont::DemiBold},
        {"sheetTitleBold", &AppTextTheme::sheetTitleBold, 18, QFont::Bold},
        {"sheetHeadlineSemiBold", &AppTextTheme::sheetHeadlineSemiBold, 20, QFont::DemiBold},
        {"sheetHeadline", &AppTextTheme::sheetHeadline, 20, QFont::Bold},
        {"titleLarge", &AppTextTheme::titleLarge, 22, QFont::Normal},
        {"headlineSmall", &AppTextTheme::headlineSmall, 24, QFont::Normal},
    };
    for (const auto& c : cases) {
        QLabel label;
        // An italic font in a named family makes it visible if a step replaces the whole font:
        // only size and weight may change, and both of these have to survive.
        QFont own = label.font();
        own.setFamily(QStringLiteral("Poppins"));
        own.setItalic(true);
        label.setFont(own);
        // The step is read from the theme that applies to this label; the painted font below reads
        // it from the theme given without a widget.
        applyTextStyle(&label, appTextTheme(&label).*c.step);
        EXPECT_EQ(label.font().pixelSize(), c.size) << c.name;
        EXPECT_EQ(label.font().weight(), c.weight) << c.name;
        EXPECT_EQ(label.font().family(), QStringLiteral("Poppins")) << c.name;
        EXPECT_TRUE(label.font().italic()) << c.name;
        // A font drawn by hand gets the same step.
        const QFont painted = withTextStyle(own, appTextTheme().*c.step);
        // withTextStyle returns a new font and touches no widget, so code that paints text has to
        // use the returned font.
        EXPECT_EQ(painted.pixelSize(), c.size) << c.name;
        EXPECT_EQ(painted.weight(), c.weight) << c.name;
    }
}

class TextColorTest : public ::testing::Test {
protected:
    void SetUp() override { ThemeController::instance().setThemeMode(AppThemeMode::light); }
    void TearDown() override { ThemeController::instance().setThemeMode(AppThemeMode::light); }

    // Reads the colour of the active group. The tests that care about disabled or inactive text
    // read those groups themselves.
    static QColor shown(const QWidget& widget) {
        return widget.palette().color(QPalette::Active, QPalette::WindowText);
    }
};

// The role is applied once per label, in light. The later colours have to come from the label
// following the theme, because nothing applies the role again.
TEST_F(TextColorTest, ARoleFollowsTheThemeInEveryColourGroup) {
    const AppThemeData light = AppTheme::lightTheme();
    const AppThemeData dark = AppTheme::darkTheme();
    const struct {
        AppTextColorRole role;
        QColor light;
        QColor dark;
    } cases[] = {
        {AppTextColorRole::onSurface, light.colorScheme.onSurface, dark.colorScheme.onSurface},
        {AppTextColorRole::onSurfaceVariant, light.colorScheme.onSurfaceVariant(),
         dark.colorScheme.onSurfaceVariant()},
        {AppTextColorRole::primary, light.colorScheme.primary, dark.colorScheme.primary},
        {AppTextColorRole::error, light.colorScheme.error, dark.colorScheme.error},
        {AppTextColorRole::brandText, light.colors.brandText, dark.colors.brandText},
        {AppTextColorRole::mutedText, light.colors.mutedText, dark.colors.mutedText},
        {AppTextColorRole::accent, light.colors.accent, dark.colors.accent},
        {AppTextColorRole::success, light.colors.success, dark.colors.success},
        {AppTextColorRole::hint, light.hintColor, dark.hintColor},
    };
    for (const auto& c : cases) {
        // A scoped enum cannot be streamed, so the message gives the role's number, its place in
        // the enum.
        const int role = static_cast<int>(c.role);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        QLabel label;
        applyTextColor(&label, c.role);
        EXPECT_EQ(shown(label), c.light) << role;
        // A palette keeps separate colours for active, disabled and inactive widgets. Disabled is
        // checked in light and inactive in dark, so a role set for the active group alone would
        // fail here.
        EXPECT_EQ(label.palette().color(QPalette::Disabled, QPalette::WindowText), c.light) << role;

        ThemeController::instance().setThemeMode(AppThemeMode::dark);
        EXPECT_EQ(shown(label), c.dark) << role;
        EXPECT_EQ(label.palette().color(QPalette::Inactive, QPalette::WindowText), c.dark) << role;

        // Going back shows that the label follows more than one change, and leaves light for the
        // next case.
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        EXPECT_EQ(shown(label), c.light) << role;
    }
    // The roles that differ between the themes make the cases above worth something.
    EXPECT_NE(light.colors.mutedText, dark.colors.mutedText);
    // If both themes had the same colour, a label that ignored the switch would pass too.
    EXPECT_NE(light.colorScheme.onSurface, dark.colorScheme.onSurface);
}

TEST_F(TextColorTest, TheLastRoleWinsAndAColourSetByHandStays) {
    const AppThemeData dark = AppTheme::darkTheme();
    QLabel switched;
    applyTextColor(&switched, AppTextColorRole::mutedText);
    // The second role has to replace the first. If both went on following the theme, the switch
    // below could bring the muted colour back.
    applyTextColor(&switched, AppTextColorRole::error);

    QLabel byHand;
    applyTextColor(&byHand, AppTextColorRole::mutedText);
    QPalette palette = byHand.palette();
    // Without a group, setColor writes the colour to all three groups.
    palette.setColor(QPalette::WindowText, QColor(0x12, 0x34, 0x56));
    byHand.setPalette(palette);

    // The switch is the real test: before it the label shows the hand-set colour in any case, and
    // only a theme change could make the earlier role overwrite it.
    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(shown(switched), dark.colorScheme.error);
    EXPECT_EQ(shown(byHand), QColor(0x12, 0x34, 0x56));
}

} // namespace
