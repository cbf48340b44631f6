/*
 * Photographs the settings screens by pushing each page on the app's navigator, saving the window
 * and popping back to the first route. One helper sizes the window and repeats this for each entry
 * of kShotLooks, while the exported function passes it small closures that open a page or a sheet.
 * The closures run once per look, after theme and language are switched, so they build a fresh
 * page each time. Window size, layout constraint, theme and the display draft are shared state,
 * which is why they are put back afterwards.
 */
#include "settings_shots.h"

#include "shot_settle.h"

#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/settings/presentation/pages/personal_setting_page.h"
#include "features/settings/presentation/pages/settings_page.h"
#include "features/settings/presentation/settings_providers.h"
#include "features/settings/presentation/widgets/interface_setup_side_sheet.h"
#include "features/settings/presentation/widgets/language_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QLayout>

namespace {

// Runs `show` in a window `size` big (the current size when empty) in every look.
bool settingsShotsAt(QWidget& window, MyApp& app, const QSize& size, const QString& name,
                     const std::function<void()>& show,
                     const std::function<bool(QWidget&, const QString&)>& save) {
    // Not checked for null here, because the caller returns early when there is no navigator.
    Navigator* navigator = navigatorKey.currentState();
    const QSize before = window.size();
    QLayout::SizeConstraint constraint = QLayout::SetDefaultConstraint;
    // The layout's constraint could hold the window above the requested size, so it is lifted for
    // the run and put back at the end.
    if (window.layout()) {
        constraint = window.layout()->sizeConstraint();
        window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    }
    // A default QSize is (-1, -1) and so not valid, which is how passing {} keeps the current
    // size.
    if (size.isValid()) {
        window.setMinimumSize(0, 0);
        window.resize(size);
    }
    settleFor(200);
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        show();
        settleFor(700);
        // The save stands left of && so it still runs after an earlier failure; one bad picture
        // makes the result false without skipping the rest.
        ok = save(window, name + look.suffix()) && ok;
        // Back to the first route, so the next look does not stack its page on this one.
        navigator->popUntilFirst();
        settleFor(150);
    }
    window.resize(before);
    if (window.layout()) {
        window.layout()->setSizeConstraint(constraint);
    }
    settleFor(150);
    return ok;
}

} // namespace

bool saveSettingsShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    container.read(checkHasInternetProvider).set(true);
    bool ok = true;
    const auto hub = [&] { navigator->push(new PageRoute(new SettingsPage(container))); };
    ok = settingsShotsAt(window, app, {}, QStringLiteral("settings_hub"), hub, save) && ok;
    ok = settingsShotsAt(window, app, QSize(420, 860), QStringLiteral("settings_hub_420"), hub,
                         save) &&
         ok;
    // Returns a closure instead of opening the page at once. The section is captured by value
    // because this call's parameter is gone by the time the closure runs.
    const auto personal = [&](std::optional<PersonalSettingSection> section) {
        return [&container, navigator, section, &window] {
            navigator->push(new PageRoute(new PersonalSettingPage(container, section, &window)));
        };
    };
    ok = settingsShotsAt(window, app, {}, QStringLiteral("personal_settings_chat"),
                         personal(std::nullopt), save) &&
         ok;
    ok = settingsShotsAt(window, app, QSize(420, 860), QStringLiteral("personal_settings_420"),
                         personal(std::nullopt), save) &&
         ok;
    // The display preview at each size: the draft drives the phone frame.
    const std::pair<AppFontSize, const char*> sizes[] = {{AppFontSize::small, "small"},
                                                         {AppFontSize::defaultSize, "default"},
                                                         {AppFontSize::large, "large"},
                                                         {AppFontSize::extraLarge, "xl"}};
    for (const auto& [size, label] : sizes) {
        // A plain copy, since C++17 lambdas cannot capture a structured binding.
        const AppFontSize drafted = size;
        const auto display = [&, drafted] {
            // The trailing () runs the closure that personal() has just returned. With the label
            // "large", the dark Myanmar picture becomes "personal_display_setting_large_dark_my".
            personal(PersonalSettingSection::displaySetting)();
            // After the page's first frame, which drops drafts.
            settleFor(100);
            container.read(displaySettingProvider).selectDraft(drafted);
        };
        ok = settingsShotsAt(window, app, {},
                             QStringLiteral("personal_display_setting_") + QLatin1String(label),
                             display, save) &&
             ok;
    }
    const auto mobileDisplay = [&] {
        personal(PersonalSettingSection::displaySetting)();
        settleFor(100);
    };
    ok = settingsShotsAt(window, app, QSize(420, 860),
                         QStringLiteral("personal_display_setting_420"), mobileDisplay, save) &&
         ok;
    const auto interfaceSheet = [&] {
        // The page goes in first and gets 100 ms to settle, so that the sheet opens over it.
        personal(std::nullopt)();
        settleFor(100);
        showInterfaceSetupSideSheet(&window, container);
    };
    ok = settingsShotsAt(window, app, {}, QStringLiteral("interface_setup_sheet"), interfaceSheet,
                         save) &&
         ok;
    const auto languageSheet = [&] {
        personal(std::nullopt)();
        settleFor(100);
        showLanguageSideSheet(&window, container);
    };
    ok = settingsShotsAt(window, app, {}, QStringLiteral("language_sheet"), languageSheet, save) &&
         ok;
    // The last display closure may leave a draft in the container, which outlives the pages.
    container.read(displaySettingProvider).resetDraft();
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    return ok;
}
