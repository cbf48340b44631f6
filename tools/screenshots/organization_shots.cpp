/*
 * Photographs the organization chart, the department form in its four modes, the detail sheet and
 * the empty state, each in light and dark and in English and Myanmar. The backend is first given a
 * small department tree, then the caller's container is prepared: data source invalidated,
 * connectivity on, and department permissions added to the current company. Each shot pushes a new
 * page, opens what the screen calls for, waits, saves and pops. All of them share that one
 * container, so the selection is cleared after each shot and the company is put back at the end.
 */
#include "organization_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/auth/presentation/session_providers.h"
#include "features/organization_chart/presentation/department_form_notifier.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "features/organization_chart/presentation/pages/organization_chart_page.h"
#include "features/organization_chart/presentation/widgets/department_detail_side_sheet.h"
#include "features/organization_chart/presentation/widgets/department_form_side_sheet.h"
#include "features/organization_chart/presentation/widgets/organization_chart_canvas.h"
#include "features/organization_chart/presentation/widgets/organization_empty_state.h"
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
#include <QMouseEvent>

namespace {

// The first `memberCount` of these are a department's members; the tree carries `carried`.
const char* const kStillStaff[][2] = {{"s1", "Aye Chan"},
                                      {"s2", "Bo Bo Han"},
                                      {"s3", "Chit Su"},
                                      {"s4", "Daw Mya"},
                                      {"s5", "Ei Mon"}};

// Builds one department as JSON. `memberCount` sets the ids and the count, while `carried` limits
// how many members come with their details: 5 and 3 give five ids, a count of 5 and three member
// objects. `memberCount` must not exceed the five rows of kStillStaff; a null `parent` makes a
// top-level department.
QJsonObject stillDepartment(const char* id, const char* name, const char* parent, const char* color,
                            int memberCount, int carried) {
    QJsonArray ids;
    QJsonArray members;
    for (int i = 0; i < memberCount; ++i) {
        ids.append(QLatin1String(kStillStaff[i][0]));
        if (i < carried) {
            // The initials are just the first letter of the name, "A" for Aye Chan.
            members.append(QJsonObject{{"id", kStillStaff[i][0]},
                                       {"name", QString::fromUtf8(kStillStaff[i][1])},
                                       {"initials", QString::fromUtf8(kStillStaff[i][1]).left(1)}});
        }
    }
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"status", "active"},
                       {"parent_ids", parent ? QJsonArray{parent} : QJsonArray{}},
                       {"members", members},
                       {"member_ids", ids},
                       {"member_count", memberCount},
                       {"members_share_reports", true},
                       {"color", color}};
}

// Head Office (o1) is the root, with o2, o3 and o4 below it; o5 and o6 hang under o2, and o7 under
// o3. The ids o2 and o5 are used again by name when the forms, the detail sheet and the selection
// are set up.
void serveOrganizationData(StillBackend& backend) {
    backend.serveJson(
        "/departments/tree",
        QJsonObject{
            {"data", QJsonArray{stillDepartment("o1", "Head Office", nullptr, "#2437E0", 2, 2),
                                stillDepartment("o2", "Sales & Marketing", "o1", "#E53935", 5, 3),
                                stillDepartment("o3", "Operations", "o1", "#4CAF50", 1, 1),
                                stillDepartment("o4", "Finance", "o1", "", 0, 0),
                                stillDepartment("o5", "Retail Sales", "o2", "", 2, 1),
                                stillDepartment("o6", "Digital", "o2", "#CE93D8", 0, 0),
                                stillDepartment("o7", "Warehouse", "o3", "#FF9800", 3, 3)}}});
    // The single department answers with all five members, where the tree carries three of them.
    backend.serveJson(
        "/departments/o2",
        QJsonObject{{"data", stillDepartment("o2", "Sales & Marketing", "o1", "#E53935", 5, 5)}});
}

// A click as a person makes it, on a spot of a painted view.
void clickAt(QWidget* target, const QPointF& point) {
    // `point` is in the target's own coordinates; the global position is derived from it so that
    // the two agree.
    const QPointF global = target->mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace

// Returns true when each screen was ready and saved in each look. Without a navigator nothing is
// served or changed.
bool saveOrganizationShots(QWidget& window, MyApp& app, ProviderContainer& container,
                           StillBackend& backend,
                           const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    serveOrganizationData(backend);
    // Comes after the answers are registered, so a data source made from here on finds them in
    // place.
    container.invalidate(organizationRemoteDatasourceProvider);
    container.read(checkHasInternetProvider).set(true);
    // The chart's actions need the department permissions; the sample role lacks them.
    const std::optional<Company> before = container.read(sessionProvider).state().currentCompany;
    if (before) {
        Company company = *before;
        // A company without a role, or a role without a permission list, starts from an empty one;
        // existing permissions are kept and the four are appended.
        Role role = company.role.value_or(Role{});
        QStringList permissions = role.permissions.value_or(QStringList());
        permissions << "view_department"
                    << "create_department"
                    << "update_department"
                    << "delete_department";
        role.permissions = permissions;
        company.role = role;
        container.read(sessionProvider).updateCurrentCompany(company);
    }
    // createTop, addSub, sameLevel and edit must stay together and in this order, because their
    // position picks the entry in `keys`.
    enum class OrgScreen { chart, createTop, addSub, sameLevel, edit, detail, empty };
    const std::pair<OrgScreen, const char*> screens[] = {
        {OrgScreen::chart, "org_chart"},         {OrgScreen::createTop, "org_form_top_level"},
        {OrgScreen::addSub, "org_form_add_sub"}, {OrgScreen::sameLevel, "org_form_same_level"},
        {OrgScreen::edit, "org_form_edit"},      {OrgScreen::detail, "org_detail"},
        {OrgScreen::empty, "org_empty"}};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    for (const auto& [screen, name] : screens) {
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            // Set again for each shot, so none depends on what the one before it left in this
            // provider.
            container.read(checkHasInternetProvider).set(true);
            QWidget* menu = nullptr;
            // Asked once more just before saving, so a chart page whose canvas never came is
            // counted as a failure and not saved.
            std::function<bool()> ready;
            if (screen == OrgScreen::empty) {
                // The empty state is pushed as a page by itself, because the served tree has
                // departments and the chart page would have something to draw.
                auto* empty = new OrganizationEmptyState(container);
                navigator->push(new PageRoute(empty));
                ready = [] { return true; };
            } else {
                auto* page = new OrganizationChartPage(container);
                navigator->push(new PageRoute(page));
                settleUntil([page] { return page->canvas() != nullptr; }, 3000);
                settleFor(200);
                ready = [page] { return page->canvas() != nullptr; };
                // Adding works from the first field: a child below o2, a sibling next to o5.
                // Editing names its department in the second field, and a top-level form needs
                // neither.
                const DepartmentFormKey keys[] = {
                    {std::nullopt, std::nullopt, DepartmentFormMode::createTopLevel},
                    {QStringLiteral("o2"), std::nullopt, DepartmentFormMode::addSub},
                    {QStringLiteral("o5"), std::nullopt, DepartmentFormMode::addSameLevel},
                    {std::nullopt, QStringLiteral("o2"), DepartmentFormMode::edit}};
                switch (screen) {
                case OrgScreen::chart:
                    if (OrganizationChartCanvas* canvas = page->canvas()) {
                        // The selection comes before the question for the add button, with a pause
                        // between them for the canvas to react.
                        container.read(selectedDepartmentIdProvider).set(QStringLiteral("o2"));
                        settleFor(100);
                        if (const std::optional<QRectF> add = canvas->addButtonRect()) {
                            // The click goes to the viewport, since that is the widget of a scroll
                            // area that receives mouse events.
                            clickAt(canvas->viewport(), add->center());
                            settleFor(100);
                            // Without a canvas or an add button `menu` stays null, and the chart
                            // is saved without a pop-up.
                            menu = canvas->openMenu();
                        }
                    }
                    break;
                case OrgScreen::createTop:
                case OrgScreen::addSub:
                case OrgScreen::sameLevel:
                case OrgScreen::edit:
                    // Counts from createTop: edit is 4 and createTop 1, so edit takes keys[3], the
                    // entry that edits o2.
                    DepartmentFormSideSheet::open(page, container,
                                                  keys[int(screen) - int(OrgScreen::createTop)]);
                    break;
                case OrgScreen::detail:
                    DepartmentDetailSideSheet::open(page, container, QStringLiteral("o2"));
                    break;
                // Handled before the switch; listed here so that the switch names each enumerator.
                case OrgScreen::empty:
                    break;
                }
            }
            settleFor(500);
            // For the chart in dark and Myanmar this gives org_chart_dark_my.
            const QString shot =
                QString::fromLatin1(name) +
                (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
            // `ok` stands last, so an earlier failure doesn't stop this shot from being taken.
            ok = ready() && saveWithPopup(window, menu, shot, save) && ok;
            // Closed while the page that opened it is still on the navigator.
            if (menu) {
                menu->close();
            }
            // The selection lives in the shared container and outlasts the page; without this the
            // next chart would open with o2 still selected.
            container.read(selectedDepartmentIdProvider).set(std::nullopt);
            navigator->popUntilFirst();
            settleFor(100);
        }
    }
    // Takes the added permissions away again by putting back the whole saved company. Connectivity
    // stays on and the served departments stay registered.
    if (before) {
        container.read(sessionProvider).updateCurrentCompany(*before);
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
