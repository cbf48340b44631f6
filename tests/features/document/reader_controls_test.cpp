/*
 * Builds the reader's small widgets by themselves and checks their text, enabled state, colours
 * and geometry, and their answers to clicks, keys, locale changes and resizes. The zoom tests
 * share a fixture whose container is handed to the widget and also read by the test, so a change
 * made through the notifier shows in the widget and a press on the widget shows in the state.
 * Where layout or translation matters, the event loop is run before the checks. The theme test
 * writes to the ThemeController singleton and leaves it in light mode for whatever runs next in
 * the process.
 */
#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/widgets/document_preview_error_view.h"
#include "features/document/presentation/widgets/document_preview_notice.h"
#include "features/document/presentation/widgets/pdf_viewer_toolbar.h"
#include "features/document/presentation/widgets/reader_menu_row.h"
#include "features/document/presentation/widgets/reader_toolbar.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DocumentPreviewErrorView, ShowsTheTitleAloneOrWithItsDetailAndRetry) {
    DocumentPreviewErrorView bare;
    EXPECT_EQ(bare.title(), QStringLiteral("Could not preview this file"));
    EXPECT_EQ(bare.retryButton(), nullptr);
    // findChildren also returns hidden widgets, so one label means the detail line was not created
    // at all, not just hidden.
    EXPECT_TRUE(bare.findChildren<QLabel*>().size() == 1) << "no detail line";

    int retries = 0;
    // The callback holds retries by reference, so the counter is declared before the view and
    // outlives it.
    DocumentPreviewErrorView full(QStringLiteral("This file is too large to preview"),
                                  [&] { ++retries; });
    // The button's size is checked below, so the view is sized, shown and laid out first.
    full.resize(600, 400);
    full.show();
    QCoreApplication::processEvents();
    ASSERT_NE(full.retryButton(), nullptr);
    EXPECT_EQ(full.retryButton()->text(), QStringLiteral("Retry"));
    EXPECT_EQ(full.retryButton()->size(), QSize(160, 50));
    const QList<QLabel*> labels = full.findChildren<QLabel*>();
    // Guards labels[1]. The index relies on the title label coming before the detail among the
    // view's children.
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[1]->text(), QStringLiteral("This file is too large to preview"));
    EXPECT_TRUE(full.accessibleName().contains(QStringLiteral("too large")));
    QTest::mouseClick(full.retryButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(retries, 1);
}

TEST(DocumentPreviewErrorView, SpeaksTheChosenLanguage) {
    QWidget window;
    auto* scope = new AppLocalizationsScope(&window, AppLocalizationsScope::Kind::Local);
    // An empty detail with a callback still gives a retry button, whose text is read below.
    auto* view = new DocumentPreviewErrorView(
        QString(), [] {}, &window);
    // The locale changes after the view exists, so this covers retranslating a live view, not just
    // picking a language at construction.
    scope->setLocale(AppLocale::myanmar());
    QCoreApplication::processEvents();
    EXPECT_EQ(view->title(), QStringLiteral("ဤဖိုင်ကို အစမ်းကြည့်၍ မရပါ"));
    // Compared only with the English word, so the translation can be reworded without breaking the
    // test.
    EXPECT_NE(view->retryButton()->text(), QStringLiteral("Retry"));
}

TEST(DocumentPreviewNotice, HoldsItsMessageForScreenReaders) {
    DocumentPreviewNotice notice(QStringLiteral("Some formatting is not shown"));
    EXPECT_EQ(notice.message(), QStringLiteral("Some formatting is not shown"));
    EXPECT_EQ(notice.accessibleName(), notice.message());
    notice.setMessage(QStringLiteral("Changed"));
    EXPECT_EQ(notice.accessibleName(), QStringLiteral("Changed"));
}

TEST(ReaderControls, FollowTheLightAndDarkThemes) {
    DocumentPreviewNotice notice(QStringLiteral("Notice"));
    ReaderToolbar toolbar;
    toolbar.resize(200, 48);
    // Both lambdas read the widget anew on each call, so a colour kept from the previous mode
    // would show up as a mismatch.
    auto mutedOfNotice = [&] {
        return notice.findChild<QLabel*>()->palette().color(QPalette::WindowText);
    };
    // grab() paints the toolbar though it is never shown. The sampled pixel lies inside the 200 by
    // 48 area, on bare background since no buttons were added.
    auto surfaceOfToolbar = [&] { return toolbar.grab().toImage().pixelColor(100, 20); };
    // With two different modes in a row, at least one of them is a real change, whatever mode was
    // set before the test.
    for (const AppThemeMode mode : {AppThemeMode::dark, AppThemeMode::light}) {
        ThemeController::instance().setThemeMode(mode);
        const AppThemeData& theme = ThemeController::instance().theme();
        EXPECT_EQ(mutedOfNotice(), theme.colors.mutedText) << int(mode);
        EXPECT_EQ(surfaceOfToolbar(), theme.colorScheme.surface) << int(mode);
    }
}

TEST(ReaderToolbarButton, IsDisabledAndInertWithoutAnAction) {
    int presses = 0;
    ReaderToolbarButton button(QStringLiteral("assets/icons/lucide/zoom-in.svg"),
                               QStringLiteral("Zoom in"));
    button.show();
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Zoom in"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Zoom in"));
    // Pressed while there is no action. The final count of 2, one later click and one Space key,
    // shows that this press was neither counted nor kept for later.
    QTest::mouseClick(&button, Qt::LeftButton);
    button.setAction([&] { ++presses; });
    EXPECT_TRUE(button.isEnabled());
    EXPECT_TRUE(button.focusPolicy() & Qt::TabFocus);
    QTest::mouseClick(&button, Qt::LeftButton);
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(presses, 2);
}

class ZoomControlsTest : public ::testing::Test {
protected:
    // The empty listener holds a subscription for the fixture's whole life, so the provider is
    // listened to before the controls exist.
    ZoomControlsTest() : keepAlive_(container_.listen(documentZoomProvider, [] {})) {}
    DocumentZoomNotifier& zoom() { return container_.read(documentZoomProvider); }

    // Must stay above keepAlive_: members are built in this order, and the subscription is taken
    // from the container and released before it.
    ProviderContainer container_;
    ProviderSubscription keepAlive_;
};

TEST_F(ZoomControlsTest, ShowThePercentageAndEnableOnlyTheStepsThatChangeSomething) {
    QWidget window;
    window.resize(1280, 800);
    auto* controls = new DocumentZoomControls(container_, QStringLiteral("Fit width"), &window);
    window.show();
    QCoreApplication::processEvents();
    struct Case {
        double zoom;
        const char* shown;
        bool out;
        bool in;
        bool reset;
    };
    // Zooming out is disabled at 0.5, zooming in at 2.0, and reset at 1.0, where it would change
    // nothing. 1.125 is 112.5 percent and shows as 113%, so a half rounds up.
    const Case cases[] = {
        {1.0, "100%", true, true, false}, {2.0, "200%", true, false, true},
        {0.5, "50%", false, true, true},  {1.125, "113%", true, true, true},
        {1.25, "125%", true, true, true}, {0.8, "80%", true, true, true},
    };
    for (const Case& c : cases) {
        // No event loop runs between the change and the checks, so the controls must update within
        // the call.
        zoom().zoomTo(std::nullopt, c.zoom);
        EXPECT_EQ(controls->percentLabel()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(controls->zoomOutButton()->isEnabled(), c.out) << c.zoom;
        EXPECT_EQ(controls->zoomInButton()->isEnabled(), c.in) << c.zoom;
        EXPECT_EQ(controls->resetButton()->isEnabled(), c.reset) << c.zoom;
    }
    EXPECT_EQ(controls->resetButton()->toolTip(), QStringLiteral("Fit width"));
    EXPECT_EQ(controls->zoomInButton()->accessibleName(), QStringLiteral("Zoom in"));
    EXPECT_EQ(controls->zoomOutButton()->accessibleName(), QStringLiteral("Zoom out"));
}

TEST_F(ZoomControlsTest, ButtonsCallTheZoomSteps) {
    QWidget window;
    window.resize(1280, 800);
    auto* controls = new DocumentZoomControls(container_, QStringLiteral("Fit width"), &window);
    window.show();
    QCoreApplication::processEvents();
    QTest::mouseClick(controls->zoomInButton(), Qt::LeftButton);
    // One step up from the starting 1.0. Both values are exact in binary, so plain equality works.
    EXPECT_EQ(zoom().state().zoom, 1.25);
    EXPECT_EQ(controls->percentLabel()->text(), QStringLiteral("125%"));
    controls->zoomOutButton()->setFocus();
    QTest::keyClick(controls->zoomOutButton(), Qt::Key_Space);
    EXPECT_EQ(zoom().state().zoom, 1.0);
    // Moves away from 1.0 first, because there the reset button is disabled and a click would do
    // nothing.
    zoom().zoomTo(std::nullopt, 1.7);
    QTest::mouseClick(controls->resetButton(), Qt::LeftButton);
    EXPECT_EQ(zoom().state().zoom, 1.0);
}

TEST_F(ZoomControlsTest, ThePercentageShowsOnDesktopSizesOnly) {
    QWidget window;
    window.resize(1280, 800);
    auto* controls = new DocumentZoomControls(container_, QStringLiteral("Fit width"), &window);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(controls->percentLabel()->isVisible());
    // The window is resized, not the controls. The switch lies somewhere between 700 and 1100, and
    // widening again checks that the label comes back.
    window.resize(700, 800);
    QCoreApplication::processEvents();
    EXPECT_FALSE(controls->percentLabel()->isVisible());
    window.resize(1100, 800);
    QCoreApplication::processEvents();
    EXPECT_TRUE(controls->percentLabel()->isVisible());
}

TEST_F(ZoomControlsTest, TheZoomBarPutsTheControlsAtTheRightEndWithResetZoom) {
    QWidget window;
    window.resize(1280, 800);
    auto* bar = new DocumentZoomBar(container_, &window);
    // The bar is 1000 wide in a 1280 window, so the limits below are measured against the bar.
    bar->setGeometry(0, 0, 1000, 48);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->zoomControls()->resetButton()->toolTip(), QStringLiteral("Reset zoom"));
    const QRect controls = bar->zoomControls()->geometry();
    EXPECT_GT(controls.left(), 700);
    // QRect::right() is left + width - 1, so controls flush with the end give 1, and the limit of
    // 16 allows a margin of up to 15 pixels.
    EXPECT_GE(bar->width() - controls.right(), 1);
    EXPECT_LE(bar->width() - controls.right(), 16);
}

TEST(ReaderMenuRow, ABusyRowShowsTheSpinnerAndKeepsItsLabel) {
    ReaderMenuRow row(QStringLiteral("assets/icons/lucide/download.svg"),
                      QStringLiteral("Export page as PNG"), true);
    row.resize(300, 40);
    row.show();
    QCoreApplication::processEvents();
    // Spinner and icon are both present in either state; being busy only switches which one is
    // visible.
    EXPECT_TRUE(row.findChild<AppLoadingIndicator*>()->isVisible());
    EXPECT_FALSE(row.findChild<CommonSvg*>()->isVisible());
    EXPECT_EQ(row.findChild<QLabel*>()->text(), QStringLiteral("Export page as PNG"));
    EXPECT_EQ(row.findChild<AppLoadingIndicator*>()->indicatorSize(), 16);
    row.setBusy(false);
    EXPECT_FALSE(row.findChild<AppLoadingIndicator*>()->isVisible());
    EXPECT_TRUE(row.findChild<CommonSvg*>()->isVisible());
    // Too narrow for the text: the inner label gets a cut string ending in an ellipsis, while
    // label() still returns the full one.
    row.resize(110, 40);
    QCoreApplication::processEvents();
    const QString cut = row.findChild<QLabel*>()->text();
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_EQ(row.label(), QStringLiteral("Export page as PNG"));
}

TEST(ReaderMenuSurface, HasCornersOfEightAndTheMenuColours) {
    QWidget context;
    const ReaderMenuSurface surface = readerMenuSurface(&context);
    EXPECT_EQ(surface.cornerRadius, 8);
    // The colours are checked for being valid and distinct, not for exact values, so a palette
    // change does not break this test.
    EXPECT_TRUE(surface.background.isValid());
    EXPECT_TRUE(surface.border.isValid());
    EXPECT_NE(surface.background, surface.border);
}

} // namespace
