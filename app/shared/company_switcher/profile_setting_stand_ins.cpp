#include "shared/company_switcher/profile_setting_stand_ins.h"

#include "core/logging/dev_log.h"
#include "l10n/app_localizations.h"
#include "shared/toast/app_toast.h"

const Provider<AsyncValue<User>> fetchProfileProvider(
    [](Ref&) {
        return AsyncValue<User>::error(QStringLiteral("The profile service is not available yet."));
    },
    {.name = "fetchProfile"});

void showUserProfileSideSheet(QWidget* context) {
    devLog(QStringLiteral("[ProfileStandIn] own profile asked for; not available yet"));
    AppToast::show(AppLocalizations::orEnglish(context).profile_not_available_yet());
}

void showPersonalSettingPage(QWidget* context, const std::optional<QString>& initialSection) {
    devLog(QStringLiteral("[ProfileStandIn] personal settings asked for (section %1); not "
                          "available yet")
               .arg(initialSection.value_or(QStringLiteral("none"))));
    AppToast::show(AppLocalizations::orEnglish(context).personal_settings_not_available_yet());
}
