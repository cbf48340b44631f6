/*
 * Feeds canned role data to a still backend, then drives the app through five role screens and
 * saves each one in two themes and two languages, 20 shots in all. The data has to be served
 * before the shots run, because the pages load their roles and permissions from those replies.
 * Each pass sets the theme, language and session first, builds a page, waits until it shows what
 * the shot is for, saves the window and closes the page again. Passes that switch the company or
 * break a reply undo that before the next pass, since the session, providers and backend are
 * shared by them all.
 */
#include "role_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/views/list_error_view.h"
#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/auth/presentation/session_providers.h"
#include "features/role_permission/presentation/offered/role_form_page.h"
#include "features/role_permission/presentation/pages/role_and_permission_list_desktop_page.h"
#include "features/role_permission/presentation/role_providers.h"
#include "features/role_permission/presentation/widgets/permission_tree_view.h"
#include "features/role_permission/presentation/widgets/role_empty_state.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The slug is worked out from the name: "Branch Manager" is lowered and its space replaced, giving
// "branch_manager", the same slug the detail reply for role 2 spells out by hand. The name is read
// as Latin-1, so it has to stay plain ASCII. Updated equals created for these roles.
QJsonObject stillRole(const char* id, const char* name, const char* type, const char* created) {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"slug", QString::fromLatin1(name).toLower().replace(' ', '_')},
                       {"company_id", "c1"},
                       {"permissions", QJsonArray{"view_roles"}},
                       {"system_type", type},
                       {"created_at", created},
                       {"updated_at", created}};
}

// The owner flag is true for every permission made here; the management flag is the one that
// varies.
QJsonObject stillPermission(const char* id, const char* name, const char* slug, bool management) {
    return QJsonObject{
        {"id", id}, {"name", name}, {"slug", slug}, {"owner", true}, {"management", management}};
}

} // namespace

void serveRoleData(StillBackend& backend) {
    backend.serveJson("/role/current", QJsonObject{{"data", QJsonValue::Null}});
    // The reply behind the empty state: an empty array, so the request succeeds and simply has no
    // roles.
    backend.serveJson("/role/list?company_id=c2", QJsonObject{{"data", QJsonArray()}});
    backend.serveJson(
        "/role/list",
        QJsonObject{
            {"data",
             QJsonArray{stillRole("1", "Owner", "owner", "2025-03-07T08:15:00Z"),
                        stillRole("2", "Branch Manager", "management", "2025-04-11T09:30:00Z"),
                        stillRole("3", "Warehouse Staff", "staff", "2025-05-02T10:05:00Z"),
                        stillRole("4", "Summer Intern", "intern", "2025-06-20T14:45:00Z")}}});
    // The edit form opens this role. Its permissions are slugs, while the tree is searched by id:
    // "view_user" here is permission "1" in the catalogue below. Taking that slug out would leave
    // the edit shot waiting for a tick that does not come.
    backend.serveJson(
        "/role/detail/2",
        QJsonObject{{"data", QJsonObject{{"id", "2"},
                                         {"name", "Branch Manager"},
                                         {"slug", "branch_manager"},
                                         {"permissions",
                                          QJsonArray{"view_user", "invite_user", "view_roles"}},
                                         {"system_type", "management"}}}});
    // Ids run on from 1 to 8 across the three groups, so an id names one permission in the whole
    // catalogue.
    const QJsonArray members{stillPermission("1", "View user", "view_user", true),
                             stillPermission("2", "Invite user", "invite_user", true),
                             stillPermission("3", "Remove user", "remove_user", false)};
    const QJsonArray roles{stillPermission("4", "View roles", "view_roles", true),
                           stillPermission("5", "Create roles", "create_roles", false),
                           stillPermission("6", "Edit roles", "edit_roles", false)};
    const QJsonArray departments{
        stillPermission("7", "View department", "view_department", true),
        stillPermission("8", "Create department", "create_department", false)};
    backend.serveJson(
        "/permission/list",
        QJsonObject{
            {"data",
             QJsonArray{
                 QJsonObject{{"name", "User Management"},
                             {"sub_groups",
                              QJsonArray{QJsonObject{{"name", "Members"}, {"permissions", members}},
                                         QJsonObject{{"name", "Roles"}, {"permissions", roles}}}}},
                 QJsonObject{
                     {"name", "Organization"},
                     {"sub_groups", QJsonArray{QJsonObject{{"name", "Departments"},
                                                           {"permissions", departments}}}}}}}});
    QJsonArray types;
    // The list type is written out because nested braces alone give the loop no type to deduce.
    // The list lives until the loop ends.
    for (const auto& [name, key] :
         std::initializer_list<std::pair<const char*, const char*>>{{"Owner", "owner"},
                                                                    {"BOD", "bod"},
                                                                    {"Management", "management"},
                                                                    {"Supervisor", "supervisor"},
                                                                    {"Staff", "staff"},
                                                                    {"Contractor", "contractor"},
                                                                    {"Entry", "entry"}}) {
        types.append(QJsonObject{{"name", name}, {"key", key}});
    }
    backend.serveJson("/system-role/list", QJsonObject{{"data", types}});
}

// Returns true when every screen was ready and saved. One failed shot does not end the run; the
// rest are still taken.
bool saveRoleShots(QWidget& window, MyApp& app, ProviderContainer& container, StillBackend& backend,
                   const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    // Checked before anything is changed, so a missing navigator leaves theme, language and
    // providers as they were.
    if (!navigator) {
        return false;
    }
    enum class RoleScreen { list, empty, failed, create, edit };
    const std::pair<RoleScreen, const char*> screens[] = {{RoleScreen::list, "role_list"},
                                                          {RoleScreen::empty, "role_list_empty"},
                                                          {RoleScreen::failed, "role_list_error"},
                                                          {RoleScreen::create, "role_form_create"},
                                                          {RoleScreen::edit, "role_form_edit"}};
    // The flag picks Myanmar. With five screens this makes 5 x 4 = 20 passes.
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    // The role client was built against the address the tool starts with; build it again
    // against the still backend's.
    container.invalidate(rolePermissionRemoteDatasourceProvider);
    // The still backend answers; the monitor's probe of the tool's first address must not
    // hold the role requests back as offline.
    container.read(checkHasInternetProvider).set(true);
    const SessionState& session = container.read(sessionProvider).state();
    // The list is copied before the loop, so indexes 0 and 1 keep naming the same companies while
    // the current company is switched below.
    const QList<Company> companies = session.companies;
    bool ok = true;
    for (const auto& [screen, name] : screens) {
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            // Set again on each pass, since a probe may have reported offline during the waits of
            // the pass before.
            container.read(checkHasInternetProvider).set(true);
            // The switch comes before the page is built, so that its first load is for the second
            // company. The size check guards index 1.
            if (screen == RoleScreen::empty && companies.size() > 1) {
                container.read(sessionProvider).updateCurrentCompany(companies[1]);
            }
            if (screen == RoleScreen::failed) {
                // A first list the client cannot read shows the failure with Retry.
                backend.breakReplies("/role/list");
                // Dropped after the replies are broken: a list still held from an earlier pass
                // would otherwise be shown instead of the failure.
                container.invalidate(roleListProvider);
            }
            QWidget* page = nullptr;
            std::function<bool()> ready;
            if (screen == RoleScreen::list || screen == RoleScreen::empty ||
                screen == RoleScreen::failed) {
                auto* list = new RoleAndPermissionListDesktopPage(container);
                page = list;
                // The page pointer and screen are captured by value because the lambda is called
                // after this block has ended. Each screen waits for the widget that proves its
                // state: the table, the empty state or the error view.
                ready = [list, screen] {
                    switch (screen) {
                    case RoleScreen::list:
                        return list->table() != nullptr;
                    case RoleScreen::empty:
                        return list->findChild<RoleEmptyState*>() != nullptr;
                    default:
                        return list->findChild<ListErrorView*>() != nullptr;
                    }
                };
            } else {
                // Without an id the form creates a role; with "2" it edits the role served at
                // "/role/detail/2".
                auto* form = new RoleFormPage(container, screen == RoleScreen::edit
                                                             ? std::optional<QString>("2")
                                                             : std::nullopt);
                page = form;
                ready = [form, screen] {
                    const PermissionTreeView* tree = form->permissionTree();
                    // Without a tree the row is -1, so the test below stops at row >= 0 and does
                    // not touch the null pointer. Creating needs the catalogue's first permission
                    // to have a row; editing also needs it ticked, which shows that the role
                    // itself has arrived as well.
                    const int row =
                        tree ? tree->rowOf(PermissionTreeView::Kind::permission, "1") : -1;
                    return row >= 0 &&
                           (screen == RoleScreen::create || tree->rows()[std::size_t(row)].ticked);
                };
            }
            navigator->push(new PageRoute(page));
            // The result of this wait is not used; ready() is asked again after the further pause,
            // just before saving.
            settleUntil(ready, 3000);
            settleFor(400);
            const QString shot =
                QString::fromLatin1(name) +
                (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
            // The order matters: a page that is not ready is not saved, and with ok last an
            // earlier failure does not skip this shot. A name comes out as, for example,
            // "role_form_edit_dark_my".
            ok = ready() && save(window, shot) && ok;
            // The lambda holds a bare pointer to the page, so ready() must not be called after
            // this.
            navigator->popUntilFirst();
            settleFor(100);
            if (screen == RoleScreen::empty && !companies.isEmpty()) {
                container.read(sessionProvider).updateCurrentCompany(companies[0]);
            }
            // Mended first, then dropped, so the next load of the list meets a readable reply and
            // not the kept failure.
            if (screen == RoleScreen::failed) {
                backend.mendReplies("/role/list");
                container.invalidate(roleListProvider);
            }
        }
    }
    // Light and English are set whatever was in use before the call.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
