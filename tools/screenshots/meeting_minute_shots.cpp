/*
 * Takes pictures of the filter side sheet and then of the summary templates pages, in combinations
 * of theme and language. The filter part works on the caller's container and resets the filter
 * before and after; the templates part builds its own container around a repository that serves
 * the dev rows. Theme and language are shared by the whole app, so each part puts them back to
 * light and English when it finishes. The templates part runs even if a filter picture failed, and
 * the two results are joined.
 */
#include "meeting_minute_shots.h"
#include "meeting_minute_shot_repository.h"

#include "shot_settle.h"

#include <QCoreApplication>
#include <QEvent>

#include "core/session/app_keys.h"
#include "dev_world.h"
#include "features/meeting_minute/data/models/meeting_minute_template_model.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_template_detail_page.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_template_page.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_filter_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_template_providers.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_filter_sheet.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_card.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_list_panel.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

namespace {

// Serves the dev backend's summary templates to the templates page; nothing else is asked.
class ShotTemplateRepository final : public ShotMeetingMinuteRepository {
public:
    // Drops inactive rows before converting the others. The page picture waits for exactly three
    // cards, so the dev rows must yield three active templates.
    QCoro::Task<Result<QList<MeetingMinuteTemplate>>> getTemplates() override {
        QList<MeetingMinuteTemplate> templates;
        for (const QJsonValue& row : devMeetingMinuteTemplateRows()) {
            if (MeetingMinuteTemplateModel::isActive(row.toObject())) {
                templates.append(MeetingMinuteTemplateModel::fromJson(row.toObject()));
            }
        }
        co_return Success<QList<MeetingMinuteTemplate>>{templates};
    }
};

// Builds the file name ending from theme and language: dark with Myanmar gives "_dark_my", light
// with English gives "_light_en".
QString meetingMinuteLookName(AppThemeMode mode, bool myanmar) {
    return (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
           (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
}

// The templates page: on the desktop window each seeded template picked in turn, the second
// made current; on a narrow window the list and one template's own page with its bar.
bool saveMeetingMinuteTemplateShots(QWidget& window, MyApp& app,
                                    const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // A container of its own, so the override and the template choices below do not reach the
    // app's container. The pointer is converted to the interface type that the provider holds.
    ProviderContainer templates(
        std::vector<ProviderOverride>{meetingMinuteRepositoryProvider.overrideWithValue(
            std::shared_ptr<MeetingMinuteRepository>(std::make_shared<ShotTemplateRepository>()))});
    // The order matters further down, where the narrow window picks entries 0 and 3 by index.
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    auto* page = new MeetingMinuteTemplatePage(templates);
    navigator->push(new PageRoute(page));
    // Any number of cards other than three runs into the time limit and makes the result false,
    // though the pictures are still tried.
    ok = settleUntil([page] { return page->listPanel()->cards().size() == 3; }, 3000) && ok;
    // Set once before the loop, so template 2 stays current while the selection moves from 1 to 3;
    // in the second set of pictures one template is both.
    templates.read(currentMeetingMinuteTemplateIdProvider).set(QStringLiteral("2"));
    const QStringList ids{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    for (qsizetype i = 0; i < ids.size(); ++i) {
        templates.read(selectedMeetingMinuteTemplateIdProvider).set(ids[i]);
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            settleFor(400);
            // Three templates in four looks give twelve pictures. For i = 0 in dark Myanmar the
            // name is "meeting_minute_template_1_dark_my".
            ok = save(window, QStringLiteral("meeting_minute_template_%1").arg(i + 1) +
                                  meetingMinuteLookName(mode, myanmar)) &&
                 ok;
        }
    }
    navigator->popUntilFirst();
    settleFor(300);

    // Read from the same container as the pages, so the detail pages below open on the entries
    // that the list shows.
    const QList<MeetingMinuteTemplate> list =
        templates.read(meetingMinuteTemplatesProvider).state().value();
    // Light English and dark Myanmar: two passes that still show both themes and both languages.
    for (const auto& [mode, myanmar] : {looks[0], looks[3]}) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        // A separate navigator shown as its own window, so the main window need not be resized. It
        // leaves scope at the end of each pass, before the container is disposed.
        Navigator narrow;
        narrow.resize(420, 860);
        narrow.setHome(new MeetingMinuteTemplatePage(templates));
        narrow.show();
        settleFor(400);
        ok = save(narrow, QStringLiteral("meeting_minute_templates_mobile") +
                              meetingMinuteLookName(mode, myanmar)) &&
             ok;
        // QList::value returns a default entry when the index is out of range, so a short list
        // does not stop the run here.
        for (const MeetingMinuteTemplate& entry : {list.value(0), list.value(1)}) {
            narrow.push(new PageRoute(new MeetingMinuteTemplateDetailPage(templates, entry)));
            settleFor(400);
            ok = save(narrow, QStringLiteral("meeting_minute_template_mobile_%1").arg(entry.id) +
                                  meetingMinuteLookName(mode, myanmar)) &&
                 ok;
            // Back to the list before the next detail page is pushed, so the two do not stack.
            narrow.pop();
            settleFor(300);
        }
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    // The pages go before the container they read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settleFor(200);
    templates.dispose();
    return ok;
}

} // namespace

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
    // Clears whatever an earlier user of this container left, so the sheet opens with an empty
    // filter.
    container.read(meetingMinuteFilterProvider).reset();
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    // One sheet for all four looks: it follows the theme and the language as they change.
    TaskResult<void> shown(showMeetingMinuteFilterSideSheet(navigator, container));
    // Searches the window again on each call and keeps no pointer, so it gives null if the sheet
    // is absent or already deleted.
    const auto sheet = [&window] { return window.findChild<MeetingMinuteFilterSheet*>(); };
    bool ok = settleUntil([&] { return sheet() && sheet()->isVisible(); }, 3000);
    // Goes in through the provider as a draft and not through key presses in the search field.
    container.read(meetingMinuteFilterProvider).setDraftSearch(QStringLiteral("Weekly planning"));
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        settleFor(400);
        const QString shot =
            QStringLiteral("meeting_minute_filter") +
            (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
            (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
        // The picture is saved only if the sheet is still visible; otherwise the result turns
        // false and no picture without the sheet is written.
        ok = sheet() && sheet()->isVisible() && save(window, shot) && ok;
    }
    navigator->popUntilFirst();
    // Lets the sheet's task finish before the filter is reset under it. Running out of time here
    // does not change the result.
    settleUntil([&shown] { return shown.isDone(); }, 3000);
    container.read(meetingMinuteFilterProvider).reset();
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    // The call comes before && so that a failed filter picture does not skip the templates.
    return saveMeetingMinuteTemplateShots(window, app, save) && ok;
}
