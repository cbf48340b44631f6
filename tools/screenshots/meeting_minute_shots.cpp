#include "meeting_minute_shots.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_filter_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_filter_sheet.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

bool saveMeetingMinuteShots(QWidget& window, MyApp& app, ProviderContainer& container,
                            const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    // The filter lives while the meeting-minute page would hold it.
    auto keep = container.listen(meetingMinuteFilterProvider, [] {});
    container.read(meetingMinuteFilterProvider).reset();
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    // One sheet for all four looks: it follows the theme and the language as they change.
    TaskResult<void> shown(showMeetingMinuteFilterSideSheet(navigator, container));
    const auto sheet = [&window] { return window.findChild<MeetingMinuteFilterSheet*>(); };
    bool ok = settleUntil([&] { return sheet() && sheet()->isVisible(); }, 3000);
    container.read(meetingMinuteFilterProvider).setDraftSearch(QStringLiteral("Weekly planning"));
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        settleFor(400);
        const QString shot =
            QStringLiteral("meeting_minute_filter") +
            (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
            (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
        ok = sheet() && sheet()->isVisible() && save(window, shot) && ok;
    }
    navigator->popUntilFirst();
    settleUntil([&shown] { return shown.isDone(); }, 3000);
    container.read(meetingMinuteFilterProvider).reset();
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
