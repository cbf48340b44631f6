/*
 * Drives the token policy notifier directly and through its page, on a container that runs on
 * virtual time. A choice goes from a card into the notifier's mode, applying copies it to the
 * baseline, and the page turns the short-lived justApplied flag into one toast and clears it. The
 * notifier lives only while something listens, so a test either holds a subscription or keeps the
 * page open, and both must go before the state is dropped. Time moves only when a test advances
 * it, which is how delayed disposal and the toast guard are passed.
 */
#include "dev_log_capture.h"
#include "recording_toasts.h"

#include "common_widget/admin/policy_option_card.h"
#include "common_widget/admin/screenshot_preview.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "features/token_management/presentation/pages/token_policy_page.h"
#include "features/token_management/presentation/providers/token_policy_notifier.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/toast/app_toast.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

constexpr char kUpdated[] = "AI Usage Policy updated successfully";

// The policy on its own container and virtual time, toasts recorded on that time.
class TokenPolicyTest : public ::testing::Test {
protected:
    // The container and the toasts share one virtual clock, so a single advance moves both. The
    // toast setters are static and outlast the fixture's objects, so TearDown has to undo them.
    void SetUp() override {
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{}, &time);
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&time);
    }
    // The order matters. The page was given a reference to the container, so the navigator and any
    // widgets waiting for deferred deletion go first, then the subscription, then the container.
    // The toast pointers are cleared last, before the members they point to are destroyed.
    void TearDown() override {
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        watching = {};
        container.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // Asks the container on each call instead of keeping a reference, because the notifier is
    // dropped and rebuilt when its listeners go.
    TokenPolicyNotifier& policy() { return container->read(tokenPolicyProvider); }

    // Builds a fresh navigator, so a test that opens the page twice resets the first one
    // beforehand. The size is set before the page is built, so the first layout already matches
    // the wanted width.
    TokenPolicyPage* openPage(QSize size, bool embedded = true) {
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        scope = new AppLocalizationsScope(navigator.get());
        navigator->resize(size);
        auto* page = new TokenPolicyPage(*container, embedded);
        navigator->setHome(page, QStringLiteral("token_policy"));
        navigator->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
        return page;
    }

    // The toast has gone and its 2 s guard against the same text twice has passed.
    void laterOn() {
        // Pending events run first, then 2100 ms pass, 100 ms more than the guard.
        QCoreApplication::processEvents();
        time.advance(2100);
    }

    QStringList updatedToasts() const { return toasts.texts(ToastKind::success); }

    // Declared before the container, which holds a pointer to it: members are destroyed in reverse
    // order, so the clock outlives its user.
    VirtualTimeSource time;
    RecordingToasts toasts;
    std::unique_ptr<ProviderContainer> container;
    // Keeps the provider alive in tests without a page. Assigning an empty subscription stops
    // listening.
    ProviderSubscription watching;
    std::unique_ptr<Navigator> navigator;
    // Not owned here. It is built on the navigator and is used only while that navigator is open.
    AppLocalizationsScope* scope = nullptr;
};

} // namespace

TEST_F(TokenPolicyTest, ApplyingMakesTheSelectionTheAppliedOneAndLogsIt) {
    watching = container->listen(tokenPolicyProvider, [] {});
    DevLogCapture log;
    EXPECT_EQ(policy().state(), TokenPolicyState{});
    EXPECT_EQ(policy().state().mode, "unlimited");
    // Nothing to apply yet, and choosing the chosen card changes nothing.
    policy().applyPolicy();
    policy().selectMode("unlimited");
    EXPECT_FALSE(policy().state().justApplied);
    EXPECT_FALSE(policy().state().hasChanges());

    policy().selectMode("limited");
    EXPECT_TRUE(policy().state().hasChanges());
    policy().applyPolicy();
    // Applying moves the baseline up to the mode. Both are now "limited", so hasChanges turns
    // false although the selection stays.
    EXPECT_EQ(policy().state().baselineMode, "limited");
    EXPECT_TRUE(policy().state().justApplied);
    EXPECT_FALSE(policy().state().hasChanges());
    // A second press without a new choice does nothing.
    policy().applyPolicy();
    // Comparing the whole list also shows that the apply without a change and the repeated one
    // logged nothing: three calls so far, one line.
    EXPECT_EQ(log.lines,
              QStringList{"TokenPolicyNotifier: token policy applied: limited (in memory)"});
    // Clears the announcement flag only; the chosen mode has to survive it.
    policy().clearTransientFlags();
    EXPECT_FALSE(policy().state().justApplied);
    EXPECT_EQ(policy().state().mode, "limited");

    // Selecting back and applying again is a second apply.
    policy().selectMode("unlimited");
    EXPECT_FALSE(policy().state().justApplied);
    policy().applyPolicy();
    EXPECT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines.last(), "TokenPolicyNotifier: token policy applied: unlimited (in memory)");
}

TEST_F(TokenPolicyTest, LeavingThePageForgetsTheAppliedPolicy) {
    watching = container->listen(tokenPolicyProvider, [] {});
    policy().selectMode("limited");
    policy().applyPolicy();
    // Dropping the last listener doesn't remove the provider at once. Events are processed and the
    // clock is advanced by 0 so that work due now can run.
    watching = {};
    QCoreApplication::processEvents();
    time.advance(0);
    // Asks with exists, as a read could create the notifier again and hide that it had gone.
    EXPECT_FALSE(container->exists(tokenPolicyProvider));
    watching = container->listen(tokenPolicyProvider, [] {});
    EXPECT_EQ(policy().state(), TokenPolicyState{});
}

TEST_F(TokenPolicyTest, ClosingThePageDropsTheChoiceAndTheNextOpeningStartsUnlimited) {
    TokenPolicyPage* page = openPage({1400, 900});
    QTest::mouseClick(page->limitedCard(), Qt::LeftButton);
    QTest::mouseClick(page->connectButton(), Qt::LeftButton);
    EXPECT_EQ(policy().state().baselineMode, "limited");
    navigator.reset();
    // Widgets waiting for deferred deletion may still listen to the provider, so they are flushed
    // before the clock runs the disposal.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    time.advance(0);
    EXPECT_FALSE(container->exists(tokenPolicyProvider));

    page = openPage({1400, 900});
    EXPECT_TRUE(page->unlimitedCard()->isSelected());
    // This shows that the baseline was reset too. Had it stayed "limited", the unlimited selection
    // would count as a change and the button would be on.
    EXPECT_FALSE(page->connectButton()->canPress());
}

TEST_F(TokenPolicyTest, ConnectIsEnabledOnlyWithAChangeAndEachApplyIsAnnouncedOnce) {
    TokenPolicyPage* page = openPage({1400, 900});
    ASSERT_TRUE(page->isDesktopLayout());
    CommonButton* connect = page->connectButton();
    EXPECT_EQ(connect->text(), "Connect");
    EXPECT_EQ(connect->size(),
              QSize(TokenPolicyPage::connectWidth, TokenPolicyPage::connectHeight));
    EXPECT_TRUE(page->unlimitedCard()->isSelected());
    EXPECT_FALSE(connect->canPress());

    QTest::mouseClick(page->limitedCard(), Qt::LeftButton);
    EXPECT_TRUE(page->limitedCard()->isSelected());
    EXPECT_TRUE(connect->canPress());
    // Going back to the applied mode cancels the change, so the button depends on the difference
    // and not on whether a card was clicked.
    QTest::mouseClick(page->unlimitedCard(), Qt::LeftButton);
    EXPECT_FALSE(connect->canPress());
    EXPECT_TRUE(updatedToasts().isEmpty());

    // Apply, select back, apply again: two announcements, the button off after each.
    QTest::mouseClick(page->limitedCard(), Qt::LeftButton);
    QTest::mouseClick(connect, Qt::LeftButton);
    EXPECT_EQ(updatedToasts(), QStringList{kUpdated});
    EXPECT_FALSE(connect->canPress());
    // The page has already cleared the flag after its toast, so a later state change can't
    // announce the same apply again.
    EXPECT_FALSE(policy().state().justApplied);
    QTest::mouseClick(connect, Qt::LeftButton);
    EXPECT_EQ(updatedToasts().size(), 1);
    // Without this wait the second toast has the same text within the guard time and would be
    // swallowed, leaving one entry where two are expected.
    laterOn();
    QTest::mouseClick(page->unlimitedCard(), Qt::LeftButton);
    EXPECT_TRUE(connect->canPress());
    QTest::mouseClick(connect, Qt::LeftButton);
    EXPECT_EQ(updatedToasts(), (QStringList{kUpdated, kUpdated}));
    EXPECT_EQ(policy().state().baselineMode, "unlimited");
    EXPECT_FALSE(connect->canPress());
}

TEST_F(TokenPolicyTest, DesktopShowsTheTitleAndThePreviewOfTheChosenPolicy) {
    TokenPolicyPage* page = openPage({1400, 900});
    ASSERT_NE(page->title(), nullptr);
    EXPECT_TRUE(page->title()->isVisible());
    EXPECT_EQ(page->title()->text(), "Token Usage Policy");
    ScreenshotPreview* preview = page->preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->illustrationPath(), "assets/svgs/token_policy_unlimited_illustration.svg");
    EXPECT_EQ(preview->shotPath(), "assets/images/token_policy_preview.png");
    // 471 : 464 at most 471 wide, beside the cards and to their right.
    EXPECT_LE(preview->width(), 471);
    EXPECT_NEAR(preview->height(), preview->width() * 464.0 / 471.0, 1);
    EXPECT_GT(preview->mapTo(page, QPoint()).x(),
              page->limitedCard()->mapTo(page, QPoint()).x() + page->limitedCard()->width());
    const QRectF shot = preview->shotArea();
    // Scale against the 471 wide design. At a width of 314, s is 2/3: the shot starts at about
    // 1.33, 112.67, measures 310.93 by 195.33, and the whole preview is about 309 high.
    const double s = preview->width() / 471.0;
    EXPECT_NEAR(shot.left(), 2 * s, 0.01);
    EXPECT_NEAR(shot.top(), 169 * s, 0.01);
    EXPECT_NEAR(shot.width(), 466.4 * s, 0.01);
    EXPECT_NEAR(shot.height(), 293 * s, 0.01);
    // The screenshot is drawn from the app's own picture.
    QImage canvas(preview->size(), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    // Rendering into an image forces a paint right here, so shotLoaded is read after the picture
    // was needed.
    preview->render(&canvas);
    EXPECT_TRUE(preview->shotLoaded());

    // The illustration follows the selection at once; Connect isn't pressed here.
    QTest::mouseClick(page->limitedCard(), Qt::LeftButton);
    EXPECT_EQ(preview->illustrationPath(), "assets/svgs/token_policy_limit_illustration.svg");
    QTest::mouseClick(page->unlimitedCard(), Qt::LeftButton);
    EXPECT_EQ(preview->illustrationPath(), "assets/svgs/token_policy_unlimited_illustration.svg");
}

TEST_F(TokenPolicyTest, ANarrowWindowShowsTheCardsAloneAndConnectAcrossTheWidth) {
    TokenPolicyPage* page = openPage({420, 800}, false);
    EXPECT_FALSE(page->isDesktopLayout());
    EXPECT_EQ(page->title(), nullptr);
    EXPECT_EQ(page->preview(), nullptr);
    // Searching the children as well shows that no preview exists at all, not just that the
    // accessor returns null.
    EXPECT_EQ(page->findChild<ScreenshotPreview*>(), nullptr);
    CommonButton* connect = page->connectButton();
    EXPECT_EQ(connect->height(), TokenPolicyPage::connectHeight);
    EXPECT_EQ(connect->width(), page->limitedCard()->width());
    EXPECT_GT(connect->width(), 300);
    EXPECT_GE(connect->mapTo(page, QPoint()).y(),
              page->limitedCard()->mapTo(page, QPoint()).y() + page->limitedCard()->height());
    // Growing to desktop size brings the title and the preview, with the choice kept.
    policy().selectMode("limited");
    navigator->resize(1400, 900);
    // The layout changes in response to the resize, so the test waits for it. Afterwards it asks
    // the page for its button again instead of using the earlier pointer, which a rebuilt layout
    // could leave behind.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isDesktopLayout(); }));
    ASSERT_NE(page->preview(), nullptr);
    EXPECT_TRUE(page->limitedCard()->isSelected());
    EXPECT_TRUE(page->connectButton()->canPress());
    EXPECT_EQ(page->preview()->illustrationPath(),
              "assets/svgs/token_policy_limit_illustration.svg");
}

TEST_F(TokenPolicyTest, TheCardsAreNamedRadiosReachableByKeyAndSpeakMyanmar) {
    TokenPolicyPage* page = openPage({1400, 900});
    // Gives an empty name when a widget has no accessible interface, so the comparison fails
    // instead of dereferencing null.
    const auto named = [](QWidget* widget) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        return node ? node->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(named(page->connectButton()), "Connect");
    auto* well = page->limitedCard()->radio()->findChild<CommonInkWell*>();
    ASSERT_NE(well, nullptr);
    // Masks the policy because wider focus policies contain the tab bit along with others.
    EXPECT_EQ(well->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    well->setFocus();
    QTest::keyClick(well, Qt::Key_Space);
    EXPECT_EQ(policy().state().mode, "limited");
    EXPECT_TRUE(page->connectButton()->canPress());

    scope->setLocale(AppLocale::myanmar());
    QCoreApplication::processEvents();
    EXPECT_EQ(page->title()->text(), "တိုကင် သုံးစွဲမှု မူဝါဒ");
    EXPECT_EQ(page->unlimitedCard()->titleLabel()->text(), "အကန့်အသတ်မဲ့ တိုကင်");
    EXPECT_EQ(page->limitedCard()->titleLabel()->text(), "တိုကင် ကန့်သတ်ချက် သတ်မှတ်ရန်");
    EXPECT_EQ(page->connectButton()->text(), "ချိတ်ဆက်ရန်");
    // Changing the language retranslates the open page without losing the choice, and the next
    // toast uses the new language.
    EXPECT_TRUE(page->limitedCard()->isSelected());
    QTest::mouseClick(page->connectButton(), Qt::LeftButton);
    EXPECT_EQ(updatedToasts(), QStringList{"AI အသုံးပြုမှု မူဝါဒကို အောင်မြင်စွာ ပြောင်းလဲပြီးပါပြီ"});
}
