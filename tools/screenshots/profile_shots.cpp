/*
 * Shoots seven profile screens in four looks each, 28 pictures, from one canned profile. The
 * replies are served first, then the profile provider is invalidated and listened to, so that it
 * loads them once before the loops and stays in use until the end. A table pairs each screen with
 * its file name, and a switch opens it. Whatever was opened is popped before the next look, so
 * each picture starts from the first route.
 */
#include "profile_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/fields/common_text_field.h"
#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/profile/presentation/offered/active_devices_side_sheet.h"
#include "features/profile/presentation/offered/user_profile_side_sheet.h"
#include "features/profile/presentation/pages/account_deleted_page.h"
#include "features/profile/presentation/pages/mobile_profile_page.h"
#include "features/profile/presentation/providers/profile_providers.h"
#include "features/profile/presentation/widgets/delete_account_side_sheet.h"
#include "features/profile/presentation/widgets/mobile_profile_edit_sheet.h"
#include "features/profile/presentation/widgets/profile_edit_sidesheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Builds one entry of the active devices list. The id also makes up the device id, so "2" gives
// "still-2", and distinct ids keep both fields distinct.
QJsonObject stillDevice(const char* id, const char* name, const char* os, bool current,
                        const char* usedAt) {
    return {{"id", id},
            {"platform", "desktop"},
            {"device", name},
            {"device_id", QStringLiteral("still-%1").arg(id)},
            {"ip_address", "127.0.0.1"},
            {"os", os},
            {"location", QJsonObject{{"city", "Yangon"}, {"country", "Myanmar"}}},
            {"is_current", current},
            {"last_used_at", usedAt}};
}

// Only the first device is marked current, and its last use equals the time of last_login, so the
// two agree in the pictures. profile_photo is sent as a JSON null rather than left out. The name,
// email and phone are repeated by hand where the edit sheets are opened, so a change here belongs
// there too.
void serveProfileData(StillBackend& backend) {
    backend.serveJson(
        "/users/profile",
        QJsonObject{
            {"data", QJsonObject{{"id", "7"},
                                 {"name", "Aung Min Thu"},
                                 {"email", "aungminthu@shwepyitrading.com.mm"},
                                 {"phone", "9421234567"},
                                 {"profile_photo", QJsonValue()},
                                 {"active", true},
                                 {"role", "Owner"},
                                 {"member_since", "2023-06-12"},
                                 {"last_login", QJsonObject{{"logged_at", "2026-12-28T09:15:00Z"},
                                                            {"device", "Velmora Desktop"}}},
                                 {"active_devices",
                                  QJsonArray{stillDevice("1", "Velmora Desktop", "Linux", true,
                                                         "2026-12-28T09:15:00Z"),
                                             stillDevice("2", "iPhone 15", "iOS 18", false,
                                                         "2026-12-26T18:40:00Z"),
                                             stillDevice("3", "Chrome on Windows", "", false,
                                                         "2026-12-19T07:05:00Z")}}}}});
    backend.serveJson("/calendar/integrations/status",
                      QJsonObject{{"data", QJsonArray{QJsonObject{{"provider", "google"},
                                                                  {"connected", false}}}}});
}

// A new value needs a row in the screens table and a case in the switch. With a row but no case,
// the loop would save the window with nothing opened over it, under the new name.
enum class ProfileScreen {
    sideSheet,
    editSheet,
    devicesSheet,
    deleteSheet,
    deletedPage,
    profileTab,
    mobileEditSheet
};

} // namespace

bool saveProfileShots(QWidget& window, MyApp& app, ProviderContainer& container,
                      StillBackend& backend,
                      const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    serveProfileData(backend);
    container.read(checkHasInternetProvider).set(true);
    // Comes after the replies are registered; a fetch started earlier would not have met them.
    container.invalidate(fetchProfileProvider);
    // The subscription lives until the function returns, which keeps the provider listened to
    // across all the screens, even while no sheet is open. The callback is empty because the wait
    // below reads the state itself.
    ProviderSubscription profile = container.listen(fetchProfileProvider, [] {});
    settleUntil([&] { return !container.read(fetchProfileProvider).state().isLoading(); }, 3000);
    const std::pair<ProfileScreen, const char*> screens[] = {
        {ProfileScreen::sideSheet, "profile_side_sheet"},
        {ProfileScreen::editSheet, "profile_edit_sheet"},
        {ProfileScreen::devicesSheet, "profile_active_devices"},
        {ProfileScreen::deleteSheet, "profile_delete_account"},
        {ProfileScreen::deletedPage, "profile_account_deleted"},
        {ProfileScreen::profileTab, "profile_tab"},
        {ProfileScreen::mobileEditSheet, "profile_tab_edit_sheet"}};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    // The look is set before the screen is built, and the screen is built anew for each look, so
    // nothing depends on an open sheet following a change of theme or language.
    for (const auto& [screen, baseName] : screens) {
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            switch (screen) {
            case ProfileScreen::sideSheet:
                showUserProfileSideSheet(&window, container);
                break;
            case ProfileScreen::editSheet:
                // The values are passed in directly instead of being read from the loaded profile.
                showProfileEditSidesheet(&window, container,
                                         {QStringLiteral("Aung Min Thu"),
                                          QStringLiteral("aungminthu@shwepyitrading.com.mm"),
                                          QStringLiteral("9421234567"),
                                          {}});
                break;
            case ProfileScreen::devicesSheet:
                showActiveDevicesSideSheet(&window, container);
                break;
            case ProfileScreen::deleteSheet: {
                showDeleteAccountSideSheet(&window, container, QStringLiteral("Aung Min Thu"));
                // The sheet needs its layout before the click, because the click point comes from
                // the size and position of a widget inside it.
                settleFor(300);
                // Ticked and the name typed, as a person does: the button shows.
                if (auto* sheet = navigator->findChild<DeleteAccountSideSheet*>()) {
                    // The click goes to the widget around the box, not to the box itself, and to
                    // its middle: a 40 × 20 widget is clicked at (20, 10).
                    QWidget* well = sheet->agreement()->box()->parentWidget();
                    const QPointF at = QRectF(well->rect()).center();
                    QMouseEvent press(QEvent::MouseButtonPress, at, well->mapToGlobal(at),
                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                    // On release the last button state is NoButton, because a mouse event reports
                    // the buttons held after it, and the left one is up by then. The press above
                    // reports LeftButton for the same reason.
                    QMouseEvent release(QEvent::MouseButtonRelease, at, well->mapToGlobal(at),
                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                    // sendEvent delivers at once and does not take ownership, so both events can
                    // live on the stack. Press has to come before release to make a click.
                    QCoreApplication::sendEvent(well, &press);
                    QCoreApplication::sendEvent(well, &release);
                    // The text repeats the name given to the sheet above; change them together. If
                    // the sheet or its line edit is not found, the picture is taken without this
                    // step and the result is not affected.
                    if (QLineEdit* line = sheet->nameField()->lineEdit()) {
                        line->insert(QStringLiteral("Aung Min Thu"));
                    }
                }
                break;
            }
            case ProfileScreen::deletedPage:
                // The pages are pushed as routes of their own, while the sheets are opened over
                // the window; the same popUntilFirst below ends both.
                navigator->push(
                    new PageRoute(new AccountDeletedPage(container, QStringLiteral("-"))));
                break;
            case ProfileScreen::profileTab:
                navigator->push(new PageRoute(new MobileProfilePage(container)));
                break;
            case ProfileScreen::mobileEditSheet:
                showMobileProfileEditSheet(&window, container,
                                           {QStringLiteral("Aung Min Thu"),
                                            QStringLiteral("aungminthu@shwepyitrading.com.mm"),
                                            QStringLiteral("9421234567"),
                                            QStringLiteral("Owner"),
                                            {}},
                                           {});
                break;
            }
            // There is no condition to wait for here, so one fixed time has to cover the slowest
            // screen to open.
            settleFor(900);
            // For example, profileTab in dark and Myanmar gives "profile_tab_dark_my".
            const QString shot =
                QString::fromLatin1(baseName) +
                (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
            // save is called before ok is looked at, so one failed picture does not stop the rest.
            ok = save(window, shot) && ok;
            // A delete sheet left over from the previous look could be the one findChild returns,
            // and the tick and the name would go to the wrong sheet.
            navigator->popUntilFirst();
            settleFor(150);
        }
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
