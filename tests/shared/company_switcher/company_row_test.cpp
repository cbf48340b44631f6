/*
 * Builds real company rows and checks what they show and what a click does. One test walks a table
 * of companies through the row's glyph, name label and tap callback. The other grabs the painted
 * row before and after a hover, in both themes, and compares a single pixel. Both store a session
 * and start the fixture before they build a row from its container.
 */
#include "switcher_test_support.h"

#include "shared/company_switcher/company_row.h"
#include "shared/company_switcher/company_switch_glyph.h"
#include "shared/theme/theme_controller.h"

#include <QEnterEvent>
#include <QLabel>

namespace {

using CompanyRowTest = SwitcherWidgetTest;

} // namespace

TEST_F(CompanyRowTest, GlyphShowsTheLogoTheInitialOrTheSwitchIcon) {
    storeSession({}, std::nullopt);
    start();
    struct Case {
        const char* name;
        QString companyName;
        QString logo;
        bool isCurrent;
        bool showsLogo;
        QString letter;
        bool switchIcon;
    };
    // The letter is set even when a logo shows, keeps the name's own case (beta gives b) and falls
    // back to a dash for an empty name. Only a row that is neither current nor has a logo carries
    // the switch icon, and its letter is empty.
    const Case cases[] = {
        {"logo", "Acme", api.url("/logos/acme.png"), false, true, "A", false},
        {"current without logo", "beta", "", true, false, "b", false},
        {"current without a name", "", "", true, false, "-", false},
        {"other without logo", "Gamma", "", false, false, "", true},
    };
    for (const Case& k : cases) {
        Company c = company("c-1", k.companyName);
        if (!k.logo.isEmpty()) {
            c.profile = k.logo;
        }
        // Declared before the row, whose callback holds a reference to it, and back at zero for
        // each case, so one click must give exactly 1.
        int taps = 0;
        CompanyRow row(*container, c, k.isCurrent, [&taps] { ++taps; });
        row.resize(300, 48);
        row.show();
        auto* glyph = row.findChild<CompanySwitchGlyph*>();
        ASSERT_TRUE(glyph) << k.name;
        EXPECT_EQ(glyph->size(), QSize(28, 28)) << k.name;
        EXPECT_EQ(glyph->showsLogo(), k.showsLogo) << k.name;
        EXPECT_EQ(glyph->letter(), k.letter) << k.name;
        EXPECT_EQ(glyph->findChild<QWidget*>("companySwitchIcon") != nullptr, k.switchIcon)
            << k.name;
        EXPECT_EQ(row.name(), k.companyName) << k.name;
        EXPECT_EQ(row.isCurrent(), k.isCurrent) << k.name;
        auto* label = row.findChild<QLabel*>("companyName");
        ASSERT_TRUE(label) << k.name;
        EXPECT_EQ(label->font().bold(), k.isCurrent) << k.name;
        QTest::mouseClick(&row, Qt::LeftButton);
        EXPECT_EQ(taps, 1) << k.name;
    }
}

TEST_F(CompanyRowTest, TheCurrentRowShowsTheHoverWashOverItsTint) {
    storeSession({}, std::nullopt);
    start();
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        ThemeController::instance().setThemeMode(mode);
        for (const bool isCurrent : {true, false}) {
            CompanyRow row(*container, company("c-1", "Acme"), isCurrent, [] {});
            row.resize(300, 48);
            row.show();
            // The pointer leaves, then comes back (delivered directly: where the test's
            // pointer rests does not matter).
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&row, &leave);
            ASSERT_FALSE(row.isHovered());
            // Right of the name, where only the row's own paint shows.
            const QPoint probe(row.width() - 4, row.height() / 2);
            // Baseline without hover; the same pixel is read again after the enter event.
            const QRgb still = row.grab().toImage().pixel(probe);
            const QPointF center = QRectF(row.rect()).center();
            QEnterEvent enter(center, center, row.mapToGlobal(center));
            QCoreApplication::sendEvent(&row, &enter);
            ASSERT_TRUE(row.isHovered());
            const QRgb hovered = row.grab().toImage().pixel(probe);
            EXPECT_NE(hovered, still)
                << "dark " << (mode == AppThemeMode::dark) << " current " << isCurrent;
        }
    }
    // The controller is one instance for the whole process, so the dark mode set last in the loop
    // would otherwise carry over into later tests.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}
