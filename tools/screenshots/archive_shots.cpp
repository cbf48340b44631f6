/*
 * Saves pictures of the archived chats, the restore sheet, the create sheet and an invitation, in
 * light and dark and in English and Myanmar. The backend first gets six made-up archived rows.
 * Three nested loops then pick the screen, the width and the look. Each innermost pass sets theme
 * and locale, opens its page or sheet on the shared navigator, lets it settle, saves, and pops
 * back to the first page. The window's size and layout constraint are noted before the loops,
 * because the narrow passes change both, and put back at the end.
 */
#include "archive_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/presentation/archive/pages/archived_chats_section.h"
#include "features/conversation/presentation/archive/widgets/archive_confirm_side_sheet.h"
#include "features/conversation/presentation/widgets/create_conversation_side_sheet.h"
#include "features/conversation/presentation/widgets/invitation_accept_view.h"
#include "features/settings/presentation/pages/personal_setting_page.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLayout>

namespace {

// Builds one conversation as the server's JSON. The number n goes into the id, the slug and the
// message id, so rows with different n never collide. The time in at serves as update, archive and
// last message time alike, which keeps the row consistent whichever of them a list sorts or
// prints.
QJsonObject stillArchived(int n, const char* name, const char* at) {
    return QJsonObject{{"id", QStringLiteral("arch-%1").arg(n)},
                       {"slug", QStringLiteral("archived-%1").arg(n)},
                       {"name", name},
                       {"creator_id", "7"},
                       {"is_archived", true},
                       {"created_at", "2025-01-10T08:00:00Z"},
                       {"updated_at", at},
                       {"archived_at", at},
                       {"archived_by", QJsonObject{{"id", "7"}, {"name", "Aye Chan Moe"}}},
                       {"latest_message", QJsonObject{{"id", QStringLiteral("m%1").arg(n)},
                                                      {"message", "Final figures are filed."},
                                                      {"sender", "Kyaw Zin"},
                                                      {"sender_id", "12"},
                                                      {"created_at", at}}}};
}

// Must run before an archive page is opened, since the page asks the backend for this list. The
// meta block describes a single full page, current page 1 of 1 with a total of 6, so there is no
// further page to ask for.
void serveArchiveData(StillBackend& backend) {
    QJsonArray rows;
    const char* names[] = {"Launch 2024",     "Warehouse audit", "Offsite planning",
                           "Hiring round Q3", "Vendor review",   "Budget 2023"};
    // The bound 6 must match the number of names above; a name added there needs the bound and the
    // date pattern below looked at again.
    for (int i = 0; i < 6; ++i) {
        // Both %1 marks take the same digit, so the rows run from newest to oldest: i = 0 gives
        // 2025-06-16 and i = 5 gives 2025-01-11. The bytes from toUtf8 live until the end of this
        // statement, long enough for the row to be built from them.
        rows.append(stillArchived(i + 1, names[i],
                                  QStringLiteral("2025-0%1-1%1T09:30:00Z").arg(6 - i).toUtf8()));
    }
    backend.serveJson(
        "/conversation/archived",
        QJsonObject{
            {"data", rows},
            {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}, {"total", rows.size()}}}});
}

} // namespace

// Returns false at once when there is no navigator, before the window, theme or locale is touched.
// Otherwise it goes through all the pictures even after a failed one, and the result is true only
// if every save succeeded: 16 pictures for the two screens with a narrow version and 8 for the
// other two.
bool saveArchiveShots(QWidget& window, MyApp& app, ProviderContainer& container,
                      StillBackend& backend,
                      const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    serveArchiveData(backend);
    enum class ArchiveScreen { section, restoreSheet, createSheet, invitation };
    const std::pair<ArchiveScreen, const char*> screens[] = {
        {ArchiveScreen::section, "archive_section"},
        {ArchiveScreen::restoreSheet, "archive_restore_sheet"},
        {ArchiveScreen::createSheet, "create_conversation_sheet"},
        {ArchiveScreen::invitation, "invitation_view"}};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    // Starts from an archived row and replaces or adds keys, as insert overwrites a key that is
    // already there. Number 9 keeps its id apart from the served rows 1 to 6.
    QJsonObject invited = stillArchived(9, "Night shift crew", "2025-06-01T09:00:00Z");
    invited.insert("is_archived", false);
    invited.insert("participant_status", "pending");
    invited.insert("participant_count", 6);
    const Conversation invitation = ConversationModel::fromJson(invited);
    bool ok = true;
    // The archive also at a phone's width, where its list and detail stack.
    const QSize before = window.size();
    // Stays at Qt's default when the window has no layout; the later restores check for the layout
    // too, so the value is then unused.
    QLayout::SizeConstraint constraint = QLayout::SetDefaultConstraint;
    if (window.layout()) {
        constraint = window.layout()->sizeConstraint();
    }
    for (const auto& [screen, baseName] : screens) {
        // Only the archive's two screens are also taken narrow; the create sheet and the
        // invitation skip the second width.
        const bool narrowToo =
            screen == ArchiveScreen::section || screen == ArchiveScreen::restoreSheet;
        for (const bool narrow : {false, true}) {
            if (narrow && !narrowToo) {
                continue;
            }
            if (narrow) {
                // A layout's size constraint can hold the window at its contents' minimum size, so
                // both the constraint and the minimum size are lifted before the resize, or 420
                // pixels might not be reached.
                if (window.layout()) {
                    window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
                }
                window.setMinimumSize(0, 0);
                window.resize(420, 860);
            } else {
                // The wide pass of each screen also undoes the narrow pass of the screen before
                // it.
                window.resize(before);
                if (window.layout()) {
                    window.layout()->setSizeConstraint(constraint);
                }
            }
            settleFor(200);
            // The width goes between the base name and the look, as in
            // archive_section_420_dark_my.
            const QString name =
                QString::fromLatin1(baseName) + (narrow ? QStringLiteral("_420") : QString());
            for (const auto& [mode, myanmar] : looks) {
                ThemeController::instance().setThemeMode(mode);
                app.localizations()->setLocale(myanmar ? AppLocale::myanmar()
                                                       : AppLocale::english());
                // The still backend answers; the probe of the tool's first address must not hold
                // the archive's requests back as offline.
                container.read(checkHasInternetProvider).set(true);
                // Declared outside the branches so that the started sheet's task lives on through
                // the settling, the save and the pop, until this pass ends.
                std::optional<TaskResult<void>> sheet;
                std::optional<TaskResult<bool>> confirm;
                if (screen == ArchiveScreen::invitation) {
                    navigator->push(new PageRoute(new InvitationAcceptView(
                        container, invitation,
                        InvitationAcceptView::chatListKeyFor({}, invitation))));
                } else if (screen == ArchiveScreen::createSheet) {
                    // The create callback finishes without doing anything, as the sheet is only
                    // shown and never submitted.
                    sheet.emplace(CreateConversationSideSheet::show(
                        &window, container,
                        [](QString, QStringList, bool, bool) -> QCoro::Task<void> { co_return; }));
                } else {
                    auto* page = new PersonalSettingPage(
                        container, PersonalSettingSection::archivedChat, &window);
                    navigator->push(new PageRoute(page));
                    // The section is looked up anew on every check because it may not exist when
                    // the page has just been pushed. The outcome is not tested: at a phone's width
                    // there is no detail to wait for, and the picture is taken all the same.
                    settleUntil(
                        [page] {
                            auto* section = page->findChild<ArchivedChatSection*>();
                            return section && section->detail() != nullptr;
                        },
                        3000);
                    if (screen == ArchiveScreen::restoreSheet) {
                        auto* section = page->findChild<ArchivedChatSection*>();
                        // A phone's width lists without a detail: the sheet shows over the
                        // list for the newest row.
                        const Conversation shown =
                            section && section->detail()
                                ? section->detail()->conversation()
                                : ConversationModel::fromJson(
                                      stillArchived(1, "Launch 2024", "2025-06-16T09:30:00Z"));
                        confirm.emplace(
                            ArchiveConfirmSideSheet::show(&window, container, shown, true));
                    }
                }
                settleFor(500);
                const QString shot = name +
                                     (mode == AppThemeMode::dark ? QStringLiteral("_dark")
                                                                 : QStringLiteral("_light")) +
                                     (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
                // The save stands before ok so that it still runs after an earlier failure; turned
                // round, one failed picture would skip all later ones.
                ok = save(window, shot) && ok;
                // Closes the page and what was opened over it, so the next pass starts from the
                // first page.
                navigator->popUntilFirst();
                settleFor(100);
            }
        }
    }
    // The last screen ends on a skipped narrow pass, but the window is restored here regardless,
    // so this does not depend on the order of the screens.
    window.resize(before);
    if (window.layout()) {
        window.layout()->setSizeConstraint(constraint);
    }
    // Leaves light and English set, whatever was active on entry.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
