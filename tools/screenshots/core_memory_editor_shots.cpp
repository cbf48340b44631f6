/*
 * Takes the pictures of the core memory editor's dialogs, audience and tag lines and sheets, using
 * the caller's own provider container. It serves fixed departments, members and tags, rebuilds the
 * clients that read them, and then runs the same steps for each look. The two dialogs come first
 * and are closed again; a panel with the editor's lines is pushed next, and each sheet opens on
 * top of it and is popped on its own. Because the container is shared, the picked audience and
 * tags are set at the start of the panel steps and cleared after them.
 */
#include "core_memory_editor_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/session/app_keys.h"
#include "features/announcement/presentation/offered/announcement_tag_section.h"
#include "features/announcement/presentation/offered/create_tag_sheet.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/announcement_audience_section.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_department_dropdown.h"
#include "features/conversation/presentation/core_memory/widgets/record_confirmation_dialog.h"
#include "features/conversation/presentation/core_memory/widgets/set_schedule_dialog.h"
#include "features/member/presentation/member_providers.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "framework/async/time_source.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/theme_controller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>

namespace {

// Builds a one-page answer of active rows from id and name pairs. With parentOf set, each other
// row is placed under that id: given "d1", Head Office has no parent and d2 to d5 have ["d1"].
// Without it no row gets a parent.
QJsonObject editorShotRows(const QList<std::pair<const char*, const char*>>& rows,
                           const char* parentOf = nullptr) {
    QJsonArray data;
    for (const auto& [id, name] : rows) {
        QJsonObject row{{"id", id}, {"name", name}, {"status", "active"}};
        // Turning id into a QByteArray makes this compare the text; two plain char pointers would
        // be compared by address.
        if (parentOf && QByteArray(id) != parentOf) {
            row.insert("parent_ids", QJsonArray{parentOf});
        }
        data.append(row);
    }
    return QJsonObject{{"data", data},
                       {"meta", QJsonObject{{"current_page", 1},
                                            {"last_page", 1},
                                            {"per_page", 30},
                                            {"total", data.size()}}}};
}

// A card holding the editor's audience and tag lines and the department dropdown.
QWidget* editorShotPanel(ProviderContainer& container) {
    // The panel starts without a parent and is handed to a DialogRoute by the caller. Its children
    // keep a reference to the container, which therefore has to outlive it.
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("coreMemoryEditorShotPanel"));
    panel->setFixedSize(420, 320);
    // A plain child widget doesn't paint its background by itself, so without this the page
    // beneath would show through.
    panel->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    column->addWidget(new AnnouncementAudienceSection(container, panel));
    column->addWidget(new AnnouncementTagSection(container, panel));
    // Starts with d2 picked, the same department the form state is given before the panel is
    // built. Later picks are written back to the form through the callback.
    auto* departments = new CoreMemoryDepartmentDropdown(
        container, {"d2"},
        [&container](const QStringList& ids) {
            container.read(createCoreMemoryProvider).setAudienceDepartmentIds(ids);
        },
        {.showSearch = true, .showSelectAll = true, .adaptivePlacement = true}, panel);
    // The name is how the caller finds this dropdown again inside the panel, so both places must
    // use the same text.
    departments->setObjectName(QStringLiteral("coreMemoryShotDepartments"));
    column->addWidget(departments);
    column->addStretch();
    return panel;
}

} // namespace

bool saveCoreMemoryEditorShots(QWidget& window, MyApp& app, ProviderContainer& container,
                               StillBackend& backend,
                               const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    // Leaves before the backend or the container has been changed.
    if (!navigator) {
        return false;
    }
    backend.serveJson("/departments", editorShotRows({{"d1", "Head Office"},
                                                      {"d2", "Sales & Marketing"},
                                                      {"d3", "Retail Sales"},
                                                      {"d4", "Finance"},
                                                      {"d5", "Warehouse"}},
                                                     "d1"));
    backend.serveJson("/company/member-list", editorShotRows({{"105", "Khin Thida Win"},
                                                              {"106", "Ye Yint Aung"},
                                                              {"107", "Joanna Myint"},
                                                              {"108", "Phyo Wai Lin"}}));
    backend.serveJson(
        "/core-company-memory-tags",
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "901"}, {"name", "Urgent"}},
                                        QJsonObject{{"id", "902"}, {"name", "Payroll"}},
                                        QJsonObject{{"id", "903"}, {"name", "Holiday"}},
                                        QJsonObject{{"id", "904"}, {"name", "Safety"}}}}});
    // The clients were built against the address the tool starts with.
    container.invalidate(organizationRemoteDatasourceProvider);
    container.invalidate(memberRemoteDatasourceProvider);
    container.invalidate(announcementTagRepositoryProvider);
    // Listening starts after the invalidation, so it meets the rebuilt clients. The callbacks are
    // empty because the subscriptions are held for their lifetime, which spans all looks, and not
    // for news of changes.
    ProviderSubscription editor = container.listen(createCoreMemoryProvider, [] {});
    ProviderSubscription tags = container.listen(announcementTagListProvider, [] {});
    // The tags are fetched once for all looks; the answer has the waits of the first dialogs to
    // arrive in.
    container.read(announcementTagListProvider).fetchTags();

    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        const QString suffix = look.suffix();

        // The date is three days after today by the container's clock, at 09:30. The change to
        // local time must come before date(): at UTC+6:30, 20:00 UTC on 10 May is already 11 May,
        // so the dialog opens on 14 May and not on the 13th.
        QCoro::Task<std::optional<QDateTime>> schedule = SetScheduleDialog::show(
            navigator, container,
            QDateTime(container.timeSource().now().toLocalTime().date().addDays(3), QTime(9, 30)));
        Q_UNUSED(schedule);
        settleFor(400);
        // save stands first so that every picture is tried even after one has failed, while ok
        // keeps the failure.
        ok = save(window, QStringLiteral("core_memory_schedule_dialog") + suffix) && ok;
        navigator->popUntilFirst();
        settleFor(200);

        // The dialog's answer is not awaited; it is closed by popping the route once the picture
        // is taken.
        QCoro::Task<bool> record = RecordConfirmationDialog::show(navigator);
        Q_UNUSED(record);
        settleFor(400);
        ok = save(window, QStringLiteral("core_memory_record_dialog") + suffix) && ok;
        navigator->popUntilFirst();
        settleFor(200);

        // Audience, department and tags are set before the panel exists, so its lines come up
        // filled: Sales & Marketing, with the tags Urgent and Payroll.
        CreateCoreMemoryNotifier& form = container.read(createCoreMemoryProvider);
        form.setAudience(CoreMemoryAudiencePick::department);
        form.setAudienceDepartmentIds({"d2"});
        container.read(selectedAnnouncementTagIdsProvider).set({"901", "902"});
        QWidget* panel = editorShotPanel(container);
        auto* route = new DialogRoute(panel, QStringLiteral("core_memory_editor_shot"));
        // The route stays up for all the shots below, and the pointers found inside the panel are
        // used until popUntilFirst takes it away.
        navigator->push(route);
        settleFor(700);
        ok = save(window, QStringLiteral("core_memory_audience_pills") + suffix) && ok;
        auto* departments = panel->findChild<CoreMemoryDepartmentDropdown*>(
            QStringLiteral("coreMemoryShotDepartments"));
        departments->tapTrigger();
        settleFor(400);
        ok = save(window, QStringLiteral("core_memory_department_dropdown_open") + suffix) && ok;
        // The second tap closes the menu again, which would otherwise lie over the panel in the
        // next pictures.
        departments->tapTrigger();
        settleFor(200);

        auto* section = panel->findChild<AnnouncementAudienceSection*>();
        QCoro::Task<void> typeSheet = section->openTypeSheet();
        Q_UNUSED(typeSheet);
        settleFor(600);
        ok = save(window, QStringLiteral("core_memory_audience_type_sheet") + suffix) && ok;
        // Just the sheet is popped here and after the following ones. popUntilFirst would take the
        // panel along, and section would no longer be usable.
        navigator->pop();
        settleFor(300);
        QCoro::Task<void> departmentSheet = section->openDepartmentSheet();
        Q_UNUSED(departmentSheet);
        settleFor(700);
        ok = save(window, QStringLiteral("core_memory_audience_department_sheet") + suffix) && ok;
        navigator->pop();
        settleFor(300);
        // The member sheet belongs to the custom audience, so the form is switched and given
        // member 106, Ye Yint Aung, before it opens. The next look sets the audience back to
        // departments.
        form.setAudience(CoreMemoryAudiencePick::custom);
        form.setAudienceUserIds({"106"});
        QCoro::Task<void> userSheet = section->openUserSheet();
        Q_UNUSED(userSheet);
        settleFor(900);
        ok = save(window, QStringLiteral("core_memory_audience_member_sheet") + suffix) && ok;
        navigator->pop();
        settleFor(300);

        auto* tagSection = panel->findChild<AnnouncementTagSection*>();
        QCoro::Task<void> chooser = tagSection->openChooser();
        Q_UNUSED(chooser);
        settleFor(600);
        ok = save(window, QStringLiteral("announcement_tag_picker_dialog") + suffix) && ok;
        navigator->pop();
        settleFor(300);
        // The builders below capture this pointer by value, so they don't depend on a local
        // reference when the sheet calls them.
        ProviderContainer* shared = &container;
        ModalSheetOptions sheetLook;
        sheetLook.topCornerRadius = 16;
        sheetLook.isScrollControlled = true;
        // The chooser gets its own starting pick of 902, apart from the 901 and 902 held by the
        // provider, and is parented to the host that the sheet passes in.
        QCoro::Task<QVariant> sheet = AppSideSheet::modal(
            navigator,
            [shared](QWidget* host) {
                return new AnnouncementTagChooser(*shared, AnnouncementTagChooser::Mode::sheet,
                                                  {"902"}, host);
            },
            sheetLook);
        Q_UNUSED(sheet);
        settleFor(700);
        ok = save(window, QStringLiteral("announcement_choose_tag_sheet") + suffix) && ok;
        navigator->pop();
        settleFor(300);
        // The tag handed over has the id and name of one served above, so the sheet opens on an
        // existing tag and not on a blank one.
        QCoro::Task<QVariant> tagSheet = AppSideSheet::modal(
            navigator,
            [shared](QWidget* host) {
                return new CreateTagSheet(*shared, AnnouncementTag{"902", "Payroll", {}}, host);
            },
            sheetLook);
        Q_UNUSED(tagSheet);
        settleFor(700);
        ok = save(window, QStringLiteral("announcement_tag_sheet") + suffix) && ok;
        // Closes the tag sheet and the panel together, after which panel, section and tagSection
        // must not be used.
        navigator->popUntilFirst();
        settleFor(300);
        // The picks live in the caller's container and would outlast the panel, so they are
        // cleared before the next look or the return.
        form.setAudience(CoreMemoryAudiencePick::all);
        container.read(selectedAnnouncementTagIdsProvider).set({});
    }
    // Puts the app back to light and English, whichever look came last.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
