/*
 * Answers both profile requests without any lookup: the provider ignores its Ref and yields a
 * fixed error, and the side sheet call logs and shows a toast, using its context only for the
 * language.
 */
#include "shared/company_switcher/profile_setting_stand_ins.h"

#include "core/logging/dev_log.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "shared/toast/app_toast.h"

const Provider<AsyncValue<User>> fetchProfileProvider(
    [](Ref&) {
        return AsyncValue<User>::error(QStringLiteral("The profile service is not available yet."));
    },
    {.name = "fetchProfile"});

void showUserProfileSideSheet(QWidget* context) {
    devLog(QStringLiteral("[ProfileStandIn] own profile asked for; not available yet"));
    AppToast::show(AppLocalizations::orEnglish(context).shellTexts().profile_not_available_yet());
}
