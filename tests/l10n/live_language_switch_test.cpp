/*
 * Checks that a language change reaches widgets already on screen, is stored, and survives a
 * session reset. The live tests put the app in a session scope, set the locale through that
 * scope's container and compare label texts with the English and Myanmar tables. Preferences must
 * be installed as the shared instance before a scope is built, which the fixture does. The later
 * tests use bare widgets to pin which localization scope a lookup finds.
 */
#include "core/session/app_session_scope.h"
#include "l10n/app_language_pref.h"
#include "l10n/app_locale.h"
#include "l10n/app_locale_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_scope.h"
#include "l10n/texts/auth_texts.h"
#include "my_app.h"
#include "root_screen.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include "test_dirs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window of its own, outside the application view, that follows the
// retranslate convention.
class DetachedWindow : public QWidget {
public:
    // The label is created in the initializer list because retranslate() writes to it at once.
    DetachedWindow() : label(new QLabel(this)) { retranslate(); }
    QLabel* label;

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            retranslate();
        }
        QWidget::changeEvent(event);
    }

private:
    // The lookup is repeated on each call: a pointer kept from construction could still name the
    // old language.
    void retranslate() { label->setText(AppLocalizations::of(this)->cancel()); }
};

// Gives each test a preferences file of its own, so a language stored by one test can't decide the
// first screen of another.
class LiveLanguageSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        prefs_ = std::make_shared<SharedPrefUtils>(dirs_.filePath("prefs.json"));
        // A failure here makes gtest skip the test body, while TearDown still runs and clears the
        // instance.
        ASSERT_TRUE(runTask(prefs_->init()).has_value());
        SharedPrefUtils::setInstance(prefs_);
    }
    void TearDown() override { SharedPrefUtils::setInstance(nullptr); }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            // Qt holds back deleteLater() deletions until control returns to a suitable event
            // loop, so they are flushed by hand. Several rounds run because a deletion or a
            // handled event can post further ones.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(0);
        }
    }

    // Takes the container from the scope on every call, so after resetSession() the choice goes to
    // the new session.
    static void choose(AppSessionScope& scope, const AppLocale& locale) {
        ASSERT_TRUE(runTask(scope.container()->read(appLocaleProvider).setLocale(locale)));
    }

    TestDirs dirs_;
    std::shared_ptr<SharedPrefUtils> prefs_;
};

TEST_F(LiveLanguageSwitchTest, OpenScreensAndDetachedWindowsSwitchBetweenEnglishAndMyanmar) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    auto scope = std::make_unique<AppSessionScope>();
    auto* app = new MyApp(scope.get());
    scope->setChild(app);
    scope->resize(1280, 800);
    scope->show();
    DetachedWindow detached;

    // Searches for the label on each call, since a reset replaces the screens and a kept pointer
    // would dangle. A missing label yields an empty string, which fails the comparison instead of
    // crashing.
    auto loginNote = [&] {
        auto* note = app->findChild<QLabel*>(QStringLiteral("loginTitle"));
        return note ? note->text() : QString();
    };
    EXPECT_EQ(loginNote(), en.authTexts().auth_login_title());
    EXPECT_EQ(detached.label->text(), en.cancel());

    choose(*scope, AppLocale::myanmar());
    EXPECT_EQ(loginNote(), my.authTexts().auth_login_title());
    EXPECT_EQ(detached.label->text(), my.cancel());
    EXPECT_EQ(prefs_->getString(QLatin1String(kAppLanguagePrefKey)), QStringLiteral("my"));

    // A new session keeps the language; its screens are built in Myanmar.
    scope->resetSession();
    // Lets the old screens go first; otherwise findChild could still meet the previous session's
    // label.
    settle();
    EXPECT_EQ(loginNote(), my.authTexts().auth_login_title());
    EXPECT_TRUE(isMyanmar(*AppLocalizations::of(app)));

    // Following the new session's language, not the disposed one.
    choose(*scope, AppLocale::english());
    EXPECT_EQ(loginNote(), en.authTexts().auth_login_title());
    EXPECT_EQ(detached.label->text(), en.cancel());
}

TEST_F(LiveLanguageSwitchTest, StoredMyanmarBuildsTheFirstScreenInMyanmar) {
    // value_or(false) makes a task without a result fail just like a save that reports false.
    ASSERT_TRUE(
        runTask(prefs_->saveString(QLatin1String(kAppLanguagePrefKey), QStringLiteral("my")))
            .value_or(false));
    // Built only after the save, because the stored language has to be there when the first screen
    // is made.
    auto scope = std::make_unique<AppSessionScope>();
    auto* app = new MyApp(scope.get());
    scope->setChild(app);
    auto* title = app->findChild<QLabel*>(QStringLiteral("loginTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), AppLocalizationsMy().authTexts().auth_login_title());
}

} // namespace

namespace {

// Scopes are declared after the widgets they are attached to, so they are destroyed before them.
TEST(LocalizationScopeTest, WidgetsReadTheNearestScopeAndWindowsOutsideReadTheApplicationOne) {
    QWidget appRoot;
    AppLocalizationsScope appScope(&appRoot);
    auto* panel = new QWidget(&appRoot);
    auto* inner = new QWidget(panel);
    AppLocalizationsScope panelScope(panel, AppLocalizationsScope::Kind::Local);
    panelScope.setLocale(AppLocale::myanmar());
    QWidget window;

    EXPECT_FALSE(isMyanmar(*AppLocalizations::of(&appRoot)));
    EXPECT_TRUE(isMyanmar(*AppLocalizations::of(inner)));
    // Compares addresses, not languages: the separate window must get the very object of the
    // application scope, and the Local scope must not have taken its place.
    EXPECT_EQ(AppLocalizations::of(&window), &appScope.localizations());
    EXPECT_EQ(AppLocalizations::of(nullptr), &appScope.localizations());
    EXPECT_TRUE(isMyanmar(AppLocalizations::orEnglish(inner)));
}

// When the tests share a process, this also needs earlier scopes to have withdrawn on destruction.
// The plain lookup then gives null, while orEnglish still returns a usable reference.
TEST(LocalizationScopeTest, WithoutAnyScopeControlsFallBackToEnglish) {
    QWidget lone;
    EXPECT_EQ(AppLocalizations::of(&lone), nullptr);
    EXPECT_EQ(AppLocalizations::orEnglish(&lone).localeName(), QStringLiteral("en"));
}

} // namespace
