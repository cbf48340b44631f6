/*
 * Drives the app's toasts through a real Navigator and a virtual clock, and checks which cards end
 * up on screen, for how long, where and in which colours. A typical step shows a toast, lets
 * settle() run the deferred work and reads the visible cards back from the navigator's overlay,
 * while time_.advance() moves the toast timers. The toast code, the theme controller and the
 * navigator key are shared by the whole process, so the fixture points them at its own objects
 * before each test and resets them afterwards. The last test checks the two-second record
 * directly, with explicit times.
 */
#include "core/session/app_keys.h"
#include "core/session/navigator_login_redirector.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "shared/toast/toast_card.h"

#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/overlay.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Compared word for word with the title of the redirector's toast, so it has to match the text the
// app shows.
const QString kSessionExpired = QStringLiteral("Session expired. Please login again.");

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        navigator_->setHome(new QLabel(QStringLiteral("home")));
        // shown() relies on isVisible(), which is false for a child while its window is hidden, so
        // the navigator itself must be on screen.
        navigator_->show();
        navigatorKey.attach(navigator_.get());
        AppToast::setTimeSource(&time_);
    }

    void TearDown() override {
        // The clock and the navigator are members that die after this method, so the shared
        // pointers to them are cleared first.
        AppToast::setTimeSource(nullptr);
        navigatorKey.attach(nullptr);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
    }

    // Lets the toasts' deferred steps (after the first frame) run.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }

    // A replaced card may still be in the overlay, so the count includes the old and the new one
    // until settle() has run.
    QList<ToastCard*> shown() const {
        QList<ToastCard*> cards;
        for (QWidget* entry : navigator_->overlay()->entries()) {
            if (auto* card = qobject_cast<ToastCard*>(entry); card && card->isVisible()) {
                cards << card;
            }
        }
        return cards;
    }

    QStringList shownTitles() const {
        QStringList titles;
        for (ToastCard* card : shown()) {
            titles << card->title();
        }
        return titles;
    }

    // Declared before navigator_ and therefore destroyed after it, so the clock outlives the
    // navigator.
    VirtualTimeSource time_;
    std::unique_ptr<Navigator> navigator_;
};

TEST_F(ToastTest, ANewToastReplacesTheLiveOneAndClosesOnItsOwnTimer) {
    AppToast::show(QStringLiteral("Exported to Markdown"));
    settle();
    // Puts the two toasts 100 ms apart: the error's 2 s are then counted from its own start, not
    // from the first toast's.
    time_.advance(100);
    AppToast::show(QStringLiteral("Upload failed"), {.isError = true});
    EXPECT_EQ(shown().size(), 2) << "the old one goes only after the new one's first frame";
    settle();
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("Upload failed")});

    time_.advance(1999);
    EXPECT_EQ(shown().size(), 1) << "an error stays 2 s";
    time_.advance(1);
    EXPECT_TRUE(shown().isEmpty());

    AppToast::show(QStringLiteral("Group photo updated successfully"), {.isSuccess = true});
    settle();
    time_.advance(1499);
    EXPECT_EQ(shown().size(), 1);
    time_.advance(1);
    EXPECT_TRUE(shown().isEmpty()) << "other kinds stay 1.5 s";
}

TEST_F(ToastTest, TheSameTextWithinTwoSecondsIsShownOnce) {
    AppToast::show(QStringLiteral("Saved"));
    settle();
    time_.advance(1600);
    ASSERT_TRUE(shown().isEmpty());

    AppToast::show(QStringLiteral("Saved"));
    settle();
    EXPECT_TRUE(shown().isEmpty()) << "1.6 s after the first";

    // 1600 + 400 = 2000 ms after the first call. The dropped call at 1600 ms did not renew the
    // record, or this one would be only 400 ms old and dropped too.
    time_.advance(400);
    AppToast::show(QStringLiteral("Saved"));
    settle();
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("Saved")}) << "2 s after the first";
}

// Another clock (the next test's, starting at the same moment) does not inherit the record
// of what showed under the previous one.
TEST_F(ToastTest, ANewClockForgetsWhichTextsShowedRecently) {
    AppToast::show(QStringLiteral("Saved"));
    settle();
    time_.advance(1600);
    ASSERT_TRUE(shown().isEmpty());

    // Starts at the old clock's 1600 ms, still inside the two seconds, so only the change of clock
    // can let the repeat through.
    VirtualTimeSource next(time_.now());
    AppToast::setTimeSource(&next);
    AppToast::show(QStringLiteral("Saved"));
    settle();
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("Saved")});
    // next is a local and ends with this scope, so the toast code must be back on time_ before
    // that.
    AppToast::setTimeSource(&time_);
}

TEST_F(ToastTest, TheTextOnScreenIsNotShownAgainEvenAfterTwoSeconds) {
    AppToast::show(QStringLiteral("Copied"));
    // Its first frame has not come yet, so its timer has not started.
    time_.advance(2500);
    // At 2500 ms the two-second record no longer blocks the text; the card still on screen does.
    AppToast::show(QStringLiteral("Copied"));
    settle();
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("Copied")});
}

TEST_F(ToastTest, ARepeatReplacedByAnotherTextIsStillDropped) {
    AppToast::show(QStringLiteral("A"));
    AppToast::show(QStringLiteral("B"));
    // No time has passed since the first A, so this call is dropped although B has already taken
    // A's place. Otherwise A would replace B here.
    AppToast::show(QStringLiteral("A"));
    settle();
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("B")});
    time_.advance(1500);
    EXPECT_TRUE(shown().isEmpty()) << "B keeps its own timer";
}

TEST_F(ToastTest, SessionExpiredIsShownOnlyThroughItsOwnCall) {
    // The general call refuses this text, and the refusal leaves no record behind that would block
    // the redirector's call at the same moment.
    AppToast::show(kSessionExpired, {.isError = true});
    settle();
    EXPECT_TRUE(shown().isEmpty());

    NavigatorLoginRedirector redirector;
    redirector.showSessionExpiredToast();
    redirector.showSessionExpiredToast();
    settle();
    ASSERT_EQ(shownTitles(), QStringList{kSessionExpired});
    // The reference points into the live card, so it is read before the clock moves on and the
    // card closes.
    const ToastRequest& request = shown().first()->request();
    EXPECT_EQ(request.kind, ToastKind::error);
    EXPECT_EQ(request.borderColor.rgba(), 0xFFEF4444u);
    EXPECT_EQ(request.title.color.rgba(), 0xFFEF4444u);

    // The error's lifetime and the two-second record end together here, so the next call finds
    // neither in its way.
    time_.advance(2000);
    EXPECT_TRUE(shown().isEmpty());
    AppToast::showSessionExpired();
    settle();
    EXPECT_EQ(shown().size(), 1) << "once per 2 s, not once ever";
}

TEST_F(ToastTest, AFullScreenViewMovesToastsToTheTopLeftWhileItsClaimIsNewest) {
    // Only the addresses of these two ints matter: they tell one claim from the other.
    int viewer = 0;
    int innerViewer = 0;
    // Uses a new text for every call, since a repeat within two seconds would be dropped and leave
    // the previous card to be measured. With the 1280 px window, left means a centre below x =
    // 640. The final isEmpty() check is needed because EXPECT_EQ does not stop the lambda before
    // first().
    const auto placedLeft = [this](const QString& text) {
        AppToast::show(text);
        settle();
        const QList<ToastCard*> cards = shown();
        EXPECT_EQ(cards.size(), 1);
        return !cards.isEmpty() && cards.first()->geometry().center().x() < navigator_->width() / 2;
    };
    EXPECT_FALSE(placedLeft(QStringLiteral("one")));
    AppToast::claimAlignment(&viewer);
    EXPECT_TRUE(placedLeft(QStringLiteral("two")));
    AppToast::claimAlignment(&innerViewer);
    AppToast::releaseAlignment(&innerViewer);
    EXPECT_TRUE(placedLeft(QStringLiteral("three"))) << "the outer viewer's claim is back";
    AppToast::releaseAlignment(&viewer);
    EXPECT_FALSE(placedLeft(QStringLiteral("four")));
}

TEST_F(ToastTest, ClosingByHandFreesTheSlotButKeepsTheTwoSecondRecord) {
    AppToast::show(QStringLiteral("Uploaded"));
    settle();
    ASSERT_EQ(shown().size(), 1);
    QTest::mouseClick(shown().first()->findChild<QToolButton*>(QStringLiteral("appToastClose")),
                      Qt::LeftButton);
    settle();
    EXPECT_TRUE(shown().isEmpty());

    // The clock has not moved since the first toast, so the record still blocks this text even
    // though no card is left.
    AppToast::show(QStringLiteral("Uploaded"));
    settle();
    EXPECT_TRUE(shown().isEmpty());
    AppToast::show(QStringLiteral("Other"));
    settle();
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("Other")});
}

TEST_F(ToastTest, KindsTakeTheirColoursFromTheDarkTheme) {
    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    const struct {
        const char* message;
        AppToast::Options options;
        QRgb accent;
        QRgb title;
    } cases[] = {
        {"dark error", {.isError = true, .isSuccess = true}, 0xFFEF4444, 0xFFEF4444},
        {"dark success", {.isSuccess = true}, 0xFF34D399, 0xFF34D399},
        {"dark info", {.subtitle = QStringLiteral("details")}, 0xFF6A76E6, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        AppToast::show(QString::fromUtf8(c.message), c.options);
        settle();
        ASSERT_EQ(shown().size(), 1) << c.message;
        const ToastRequest& request = shown().first()->request();
        EXPECT_EQ(request.borderColor.rgba(), c.accent) << c.message;
        EXPECT_EQ(request.primary.rgba(), c.accent) << c.message;
        EXPECT_EQ(request.title.color.rgba(), c.title) << c.message;
        EXPECT_EQ(request.background.rgba(), 0xFF12161Cu) << c.message;
    }
    // The loop never advances the clock, so the last card, the one with the subtitle, is still on
    // screen.
    const ToastRequest& info = shown().first()->request();
    ASSERT_TRUE(info.description.has_value());
    EXPECT_EQ(info.description->color.rgba(), 0xFF8E97A7u);
    EXPECT_EQ(shown().first()->description(), QStringLiteral("details"));
}

TEST_F(ToastTest, BeforeTheFirstScreenAToastFloatsInTheFallbackColours) {
    // With no navigator attached there is no overlay to hold the card, so it is looked up among
    // the application's top-level windows instead.
    navigatorKey.attach(nullptr);
    AppToast::show(QStringLiteral("Starting"), {.subtitle = QStringLiteral("please wait")});
    settle();
    ToastCard* floating = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* card = qobject_cast<ToastCard*>(widget); card && card->isVisible()) {
            floating = card;
        }
    }
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->request().background.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(floating->request().borderColor.rgba(), 0xFF1D2AA6u);
    EXPECT_EQ(floating->request().title.color.rgba(), 0xFF1D2AA6u);
    EXPECT_EQ(floating->request().description->color.rgba(), 0xFF6B7280u);
    // Closing may hide the card or delete it. QPointer turns null on deletion, so both outcomes
    // can be checked without touching a dead widget.
    QPointer<ToastCard> guard(floating);
    time_.advance(1500);
    settle();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

TEST(ToastDedupTest, RecordsOlderThanTwoSecondsOrFromTheFutureAreForgotten) {
    const QDateTime t0 = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    // The records outlive a single test, so this text is one that no other test here shows.
    const QString m = QStringLiteral("dedup probe");
    EXPECT_TRUE(AppToast::reserveDedupSlot(m, t0));
    EXPECT_FALSE(AppToast::reserveDedupSlot(m, t0.addMSecs(1999)));
    EXPECT_TRUE(AppToast::reserveDedupSlot(m, t0.addMSecs(2000)));
    // The last accepted time is t0 + 2000, so t0 + 500 lies 1500 ms before it. A plain age check
    // would give -1500, below 2000, and block the text until the clock caught up.
    EXPECT_TRUE(AppToast::reserveDedupSlot(m, t0.addMSecs(500))) << "the clock went back";
}

} // namespace
