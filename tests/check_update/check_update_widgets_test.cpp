/*
 * Drives the version label and the update dialog with mouse clicks, against manifests served on
 * loopback. The check's reply arrives by real I/O, so the tests spin the event loop until the
 * provider stops loading, while a held launch waits on virtual time and moves only with advance().
 * Each test serves its manifest before it creates the label, so that the check finds it.
 */
#include "check_update_test_support.h"

#include "check_update/check_update_dialog.h"
#include "check_update/check_update_providers.h"
#include "check_update/check_update_version_widget.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include "framework/async/coro.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Qt's HexArgb form puts the alpha first, so ff is opaque and 757575 the grey. The whole style
// string is compared, spacing included.
const QString kGreyLabelStyle = QStringLiteral("color: #ff757575;");

// The version label on a navigator's home page, against the harness's manifests.
class CheckUpdateWidgetsTest : public ::testing::Test {
protected:
    // Animations are off so that a dialog can be looked up straight after the click that opens it.
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        home = new QWidget;
        new QVBoxLayout(home);
        navigator->setHome(home);
        navigator->show();
    }
    // The widgets go first, while the container the label was built on still exists. The theme is
    // shared by the whole process, so it is put back for the next test.
    void TearDown() override {
        navigator.reset();
        ThemeController::instance().setThemeMode(AppThemeMode::light);
    }

    CheckUpdateVersionWidget* showLabel() {
        auto* label = new CheckUpdateVersionWidget(container, home);
        home->layout()->addWidget(label);
        label->show();
        return label;
    }
    bool checkEnded() { return !container.read(checkUpdateFutureProvider).state().isLoading(); }
    // Gives null both when the top route is not modal and when its content is some other widget,
    // so null means that no update dialog is on top.
    CheckUpdateDialog* shownDialog() const {
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        return route ? qobject_cast<CheckUpdateDialog*>(route->content()) : nullptr;
    }
    CheckUpdateDialog* openDialogFrom(CheckUpdateVersionWidget* label) {
        QTest::mouseClick(label, Qt::LeftButton);
        return shownDialog();
    }
    // Overwrites the fixture's own `force`, so one newer manifest serves both the optional and the
    // forced update.
    void serveNewer(bool force) {
        QJsonObject manifest = updateManifestFixture(QStringLiteral("manifest_newer.json"));
        manifest.insert(QStringLiteral("force"), force);
        h.serve(kBackendManifestPath, 200, manifest);
    }

    // The container holds a pointer to h.time, so `h` has to be declared before it and is
    // therefore destroyed after it.
    UpdateBackendHarness h;
    ProviderContainer container{&h.time};
    std::unique_ptr<Navigator> navigator;
    QWidget* home = nullptr;
    InstalledUpdateLauncher launcher;
};

const QString kNewerLink = QStringLiteral("https://downloads.example.com/quorvane/2.1.0");
const QString kAskMessage =
    QStringLiteral("It is necessary to update to the latest version V-2.1.0 of my Velmora App.");
const QString kLaunchedMessage =
    QStringLiteral("The latest version V-2.1.0 of my Velmora App is being downloaded.");

} // namespace

TEST_F(CheckUpdateWidgetsTest, TheLabelIsPlainUntilANewerVersionIsKnown) {
    serveNewer(false);
    // The expectations up to the first spin see the label while the check is still loading,
    // because the reply needs the event loop to be handled.
    CheckUpdateVersionWidget* label = showLabel();
    // While the check runs.
    EXPECT_EQ(label->versionLabel()->text(), QStringLiteral("V 1.4.0"));
    EXPECT_EQ(label->versionLabel()->styleSheet(), kGreyLabelStyle);
    EXPECT_FALSE(label->isClickable());
    EXPECT_FALSE(label->dot()->isVisible());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(shownDialog(), nullptr);

    ASSERT_TRUE(spinUntilUpdate([&] { return checkEnded(); }));
    EXPECT_TRUE(label->isClickable());
    EXPECT_TRUE(label->dot()->isVisible());
    EXPECT_EQ(label->dot()->width(), 12);
    EXPECT_EQ(label->versionLabel()->styleSheet(),
              QStringLiteral("color: %1;").arg(appColors(label).brandText.name(QColor::HexArgb)));
    EXPECT_EQ(label->versionLabel()->font().pixelSize(), 13);
}

TEST_F(CheckUpdateWidgetsTest, AnUpToDateOrFailedCheckLeavesThePlainLabelInBothThemes) {
    struct Case {
        const char* name;
        int status;
        const char* fixture;
    };
    // A null fixture becomes an empty object below, which serve() turns into the bare 503.
    const Case cases[] = {{"up to date", 200, "manifest_up_to_date.json"},
                          {"both folders fail", 503, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built after the fixture's `h`, so its host overrides are the ones in force for this
        // round. Its destructor clears them, which means that `h` is no longer configured as the
        // backend after the first round.
        UpdateBackendHarness harness;
        harness.serve(kBackendManifestPath, c.status,
                      c.fixture ? updateManifestFixture(QString::fromLatin1(c.fixture))
                                : QJsonObject{});
        // A container keeps the result of its check, so each case needs a new one; with a shared
        // container the second case would see the first case's answer.
        ProviderContainer session(&harness.time);
        auto* label = new CheckUpdateVersionWidget(session, home);
        label->show();
        ASSERT_TRUE(spinUntilUpdate(
            [&] { return !session.read(checkUpdateFutureProvider).state().isLoading(); }));
        EXPECT_FALSE(label->isClickable());
        EXPECT_FALSE(label->dot()->isVisible());
        EXPECT_EQ(label->versionLabel()->styleSheet(), kGreyLabelStyle);
        // The theme changes under a label that already exists, which shows that it restyles itself
        // without being rebuilt.
        ThemeController::instance().setThemeMode(AppThemeMode::dark);
        const QColor dark = ThemeController::themeOf(label).colorScheme.onSurfaceVariant();
        EXPECT_EQ(label->versionLabel()->styleSheet(),
                  QStringLiteral("color: %1;").arg(dark.name(QColor::HexArgb)));
        // The next case first expects the light theme's grey, so the theme must be back before the
        // loop goes round.
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        // Deleted by hand because `home` outlives the loop, while the container the label was
        // built on ends with this round.
        delete label;
    }
}

TEST_F(CheckUpdateWidgetsTest, AForcedUpdateOffersNoCancelAndStaysWhenClickedBeside) {
    serveNewer(true);
    CheckUpdateVersionWidget* label = showLabel();
    ASSERT_TRUE(spinUntilUpdate([&] { return checkEnded(); }));
    CheckUpdateDialog* dialog = openDialogFrom(label);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("New Version Available"));
    EXPECT_EQ(dialog->messageLabel()->text(), kAskMessage);
    EXPECT_EQ(dialog->cancelButton(), nullptr);
    EXPECT_TRUE(dialog->okButton()->canPress());

    auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
    // In a 1280 by 800 window a point this close to the corner lies beside the dialog. Comparing
    // pointers afterwards shows that the same dialog stayed open through the click and Escape, not
    // that another one replaced it.
    QTest::mouseClick(route->view(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(shownDialog(), dialog);
}

TEST_F(CheckUpdateWidgetsTest, ConfirmingOpensTheLinkOnceAndSaysItIsBeingDownloaded) {
    serveNewer(false);
    CheckUpdateVersionWidget* label = showLabel();
    ASSERT_TRUE(spinUntilUpdate([&] { return checkEnded(); }));
    CheckUpdateDialog* dialog = openDialogFrom(label);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->cancelButton(), nullptr);
    launcher->time = &h.time;
    // The hold keeps the launch unfinished between the click and advance(50); without it the
    // launching state would be over before it could be checked.
    launcher->holdMs = 50;

    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    // This click falls into the running launch. The single entry expected in `opened` below shows
    // that it started nothing.
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->status(), UpdateLaunchStatus::launching);
    EXPECT_FALSE(dialog->okButton()->canPress());
    EXPECT_EQ(dialog->messageLabel()->text(), kAskMessage);
    h.time.advance(50);
    EXPECT_EQ(launcher->opened, QStringList{kNewerLink});
    EXPECT_EQ(dialog->status(), UpdateLaunchStatus::launched);
    EXPECT_EQ(dialog->messageLabel()->text(), kLaunchedMessage);
    EXPECT_FALSE(dialog->okButton()->canPress());

    // Closing the dialog lets its status go; the next dialog starts idle.
    QPointer<CheckUpdateDialog> closing(dialog);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    // The closed dialog is destroyed while the event loop runs, and the QPointer turns null at
    // that moment, where a plain pointer would dangle.
    ASSERT_TRUE(spinUntilUpdate([&] { return closing.isNull(); }));
    // Advancing by zero runs what is already due on the virtual clock, so the status provider that
    // nobody watches any more is dropped before the next line looks for it.
    h.time.advance(0);
    EXPECT_FALSE(container.exists(updateLaunchStatusProvider));
    CheckUpdateDialog* next = openDialogFrom(label);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->status(), UpdateLaunchStatus::idle);
    EXPECT_EQ(next->messageLabel()->text(), kAskMessage);
    EXPECT_TRUE(next->okButton()->canPress());
}

TEST_F(CheckUpdateWidgetsTest, AFailedLaunchLeavesTheDialogUsable) {
    serveNewer(false);
    CheckUpdateVersionWidget* label = showLabel();
    ASSERT_TRUE(spinUntilUpdate([&] { return checkEnded(); }));
    CheckUpdateDialog* dialog = openDialogFrom(label);
    ASSERT_NE(dialog, nullptr);
    // No hold is set in this test, so the launch ends within the click and the results can be
    // checked without advancing the clock.
    launcher->answer = false;

    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(launcher->opened, QStringList{kNewerLink});
    EXPECT_EQ(dialog->status(), UpdateLaunchStatus::idle);
    EXPECT_EQ(dialog->messageLabel()->text(), kAskMessage);
    EXPECT_TRUE(dialog->okButton()->canPress());

    // The same dialog is used again: a second entry in `opened` proves that a refused launch does
    // not block a retry.
    launcher->answer = true;
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(launcher->opened.size(), 2);
    EXPECT_EQ(dialog->messageLabel()->text(), kLaunchedMessage);
}
