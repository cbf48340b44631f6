// Renders the app's screens into PNG files for people to look at.
#include "app/main.h"
#include "active_call_shots.h"
#include "ai_api_shots.h"
#include "ai_behavior_shots.h"
#include "ai_mention_shots.h"
#include "announcement_shots.h"
#include "app_host_view.h"
#include "archive_shots.h"
#include "ask_behavior_shots.h"
#include "ask_bubble_shots.h"
#include "ask_page_shots.h"
#include "ask_personal_shots.h"
#include "ask_pickers_shots.h"
#include "bubble_frame_shots.h"
#include "business_infra_shots.h"
#include "call_history_shots.h"
#include "chat_page_shots.h"
#include "chat_report_shots.h"
#include "client_invitation_shots.h"
#include "collection_shots.h"
#include "composer_shots.h"
#include "contact_book_shots.h"
#include "core_memory_editor_shots.h"
#include "core_memory_page_shots.h"
#include "core_memory_shots.h"
#include "create_event_sheet_shots.h"
#include "deposit_shots.h"
#include "document_viewer_shots.h"
#include "event_calendar_page_shots.h"
#include "event_calendar_shots.h"
#include "expense_approver_shots.h"
#include "google_calendar_shots.h"
#include "image_markup_editor_shots.h"
#include "image_markup_shots.h"
#include "keyboard_focus_shots.h"
#include "knowledge_shots.h"
#include "main_window.h"
#include "meeting_key_note_shots.h"
#include "meeting_minute_calendar_shots.h"
#include "meeting_minute_detail_shots.h"
#include "meeting_minute_page_shots.h"
#include "meeting_minute_record_shots.h"
#include "meeting_minute_shots.h"
#include "member_admin_shots.h"
#include "member_invite_shots.h"
#include "member_sheets_shots.h"
#include "message_search_shots.h"
#include "notes_shots.h"
#include "notification_list_shots.h"
#include "notification_popup_shots.h"
#include "organization_shots.h"
#include "pbx_shots.h"
#include "pdf_signing_shots.h"
#include "phone_page_shots.h"
#include "photo_location_shots.h"
#include "policy_shots.h"
#include "profile_shots.h"
#include "quick_create_shots.h"
#include "rendering_action_shots.h"
#include "rendering_shots.h"
#include "report_editor_shots.h"
#include "report_page_shots.h"
#include "role_shots.h"
#include "sample_chat_page.h"
#include "settings_shots.h"
#include "shot_settle.h"
#include "signature_shots.h"
#include "still_backend.h"
#include "task_board_shots.h"
#include "task_page_shots.h"
#include "task_view_shots.h"
#include "template_shots.h"
#include "ticket_card_shots.h"
#include "ticket_comment_shots.h"
#include "ticket_detail_shots.h"
#include "ticket_form_shots.h"
#include "ticket_intake_shots.h"
#include "ticket_review_shots.h"
#include "ticket_task_shots.h"
#include "tickets_page_shots.h"
#include "token_usage_shots.h"
#include "token_wallet_shots.h"
#include "transfer_shots.h"
#include "translate_language_shots.h"
#include "viewer_shots.h"

#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "core/session/session_scope_controller.h"
#include "features/attachment/presentation/widgets/data_storage_side_sheet.h"
#include "features/auth/domain/login_response.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/company_list/company_list_settings_page.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/company/presentation/offered/company_page.h"
#include "features/storage/presentation/pages/member_storage_side_sheet.h"
#include "features/storage/presentation/pages/module_storage_page.h"
#include "features/storage/presentation/pages/storage_management_page.h"
#include "features/storage/presentation/providers/storage_management_providers.h"
#include "features/storage/presentation/widgets/storage_overview_cards.h"
#include "features/storage/presentation/widgets/top_storage_users_table.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/company_switcher/company_dropdown.h"
#include "shared/main_layout/main_layout.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Runs the event loop five times over, because handling one event, such as a layout request, can
// post another that only a later pass picks up. It returns as soon as the queue is empty and waits
// for no timer, so work that needs real time, such as a reply from the backend, needs one of the
// timed loops below instead.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

// Writes one picture of a widget with its children as name.png in dir. The folder must exist
// already, which main sees to before the first call. The path goes to standard output when the
// file is written; on failure a message goes to standard error and the result is false, so that
// callers can go on with the other pictures and still report the failure at the end.
bool save(QWidget& widget, const QDir& dir, const QString& name) {
    // Pending layout and repaint work runs first, otherwise the grab could show the state before
    // the caller's last change.
    settle();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    // The image format follows from the .png ending of the path.
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The companies of the sample user.
QList<Company> sampleCompanies() {
    // One role serves both companies, so switching between them changes no permission.
    Role role;
    role.id = QStringLiteral("r1");
    role.slug = QStringLiteral("owner");
    role.permissions = QStringList{"chat_ask",
                                   "view_task",
                                   "create_task",
                                   "view_work_request",
                                   "view_note",
                                   "view_contact",
                                   "view_event_calendar",
                                   "create_event_calendar",
                                   "edit_event_calendar",
                                   "delete_event_calendar",
                                   "view_meeting_minute",
                                   "view_announcement",
                                   "create_announcement",
                                   "edit_announcement",
                                   "view_company_setting",
                                   "view_roles",
                                   "view_signature",
                                   "create_roles",
                                   "edit_roles",
                                   "invite_user",
                                   "view_message_draft",
                                   "create_message_draft",
                                   "edit_message_draft",
                                   "view_user",
                                   "remove_user",
                                   "attach_bot",
                                   "user_gem_attach",
                                   "view_gem",
                                   "create_gem",
                                   "update_gem",
                                   "delete_gem",
                                   "edit_member_profile",
                                   "user_role_assign",
                                   "view_ai_mention",
                                   "create_ai_mention",
                                   "edit_ai_mention",
                                   "view_subscription",
                                   "create_subscription"};
    // This company has to stay first in the returned list: signInSampleUser makes the first one
    // the current company.
    Company golden;
    golden.id = QStringLiteral("c1");
    golden.name = QStringLiteral("Golden Lotus Trading");
    golden.role = role;
    // Set on this company only; the second one keeps the default of the field.
    golden.isWazoConfigured = true;
    Company ayeyar;
    ayeyar.id = QStringLiteral("c2");
    ayeyar.name = QStringLiteral("Ayeyar Logistics");
    ayeyar.role = role;
    return {golden, ayeyar};
}

// Signs a sample user in on the current session; the root then shows the shell.
void signInSampleUser(ProviderContainer& container) {
    // The same list that main gives to the still backend, so the ids in the session and those in
    // the backend's company list agree.
    const QList<Company> companies = sampleCompanies();
    User user;
    // The storage shots open the member sheet and the module page for this same id, so keep them
    // in step when changing it.
    user.id = QStringLiteral("7");
    user.name = QStringLiteral("Aye Chan Moe");
    LoginResponse reply;
    reply.token = QStringLiteral("screenshots-token");
    reply.user = user;
    reply.hasCompany = true;
    reply.companies = companies;
    // Taking the first element needs a list that is not empty; sampleCompanies always returns two.
    reply.currentCompany = companies.first();
    // The hand-made reply is stored through the session provider, so the rest of the app learns of
    // the user from the session and not from anything set up here. The caller still has to let
    // events run before it looks for the shell.
    runTask(container.read(sessionProvider).saveSession(reply));
}

// Spins until `ready` holds or two seconds have passed, then lets pending events run.
void settleAndFlush(const std::function<bool()>& ready) {
    // The outcome of the wait is not passed on: if the condition never holds, the caller continues
    // after two seconds with whatever is on the screen.
    settleUntil(ready, 2000);
    settle();
}

// The storage dashboard, the member side sheet, the module page and the "Data & Storage"
// sheet, light and dark, English and Myanmar, over the still backend's sample company.
bool saveStorageShots(MainWindow& window, MyApp& app, ProviderContainer& container,
                      const QDir& out) {
    // Every page below is pushed on the root navigator, so without one the function gives up
    // before it takes a picture.
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // The four cases differ in what has to be opened and in what shows that the data has arrived,
    // which is why they go through a switch and not through a table of builders.
    enum class StorageScreen { dashboard, memberSheet, modulePage, dataStorageSheet };
    struct StorageShot {
        StorageScreen screen;
        const char* name;
    };
    const StorageShot screens[] = {
        {StorageScreen::dashboard, "storage_dashboard"},
        {StorageScreen::memberSheet, "storage_member_sheet"},
        {StorageScreen::modulePage, "storage_module_page"},
        {StorageScreen::dataStorageSheet, "data_storage_sheet"},
    };
    // The second value is true for Myanmar. Four screens in four looks make 16 pictures, and the
    // users' table adds one more.
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    for (const StorageShot& shot : screens) {
        for (const auto& [mode, myanmar] : looks) {
            // Theme and language are set before the page is created, so the page is built in its
            // final look and does not have to change while it is being photographed.
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            // Holds the result of an opened sheet beyond the end of the switch. It is destroyed at
            // the end of the pass, after the navigator has gone back to its first route and the
            // events of that have run. It stays empty for the dashboard and the module page, which
            // open no sheet.
            std::optional<TaskResult<void>> sheet;
            // Each case sets this once its screen is up; the save below treats null as a failed
            // picture.
            QWidget* ready = nullptr;
            switch (shot.screen) {
            case StorageScreen::dashboard:
            case StorageScreen::memberSheet: {
                // The member sheet is opened from the dashboard, so both cases build and load the
                // same page first.
                auto* page = new StorageManagementPage(container, false);
                navigator->push(new PageRoute(page));
                // The page fills in from backend replies, so the wait is for two widgets that must
                // both exist: the users' table and a report card.
                settleAndFlush(
                    [page] { return page->usersTable() && page->findChild<StorageReportCard*>(); });
                if (shot.screen == StorageScreen::memberSheet) {
                    // The size is in bytes: 20480 * 1024 * 1024 is 21,474,836,480, which is 20
                    // GiB. The LL suffix makes the whole product 64 bits wide; in a 32-bit int it
                    // would overflow, since that ends at 2,147,483,647.
                    sheet.emplace(MemberStorageSideSheet::open(page, container, QStringLiteral("7"),
                                                               20480LL * 1024 * 1024));
                    // The sheet loads on its own after it opens, and its clear button serves as
                    // the sign that its content is there. The search starts at the window because
                    // the sheet need not be a child of the page.
                    settleAndFlush([&window] {
                        auto* open = window.findChild<MemberStorageSideSheet*>();
                        return open && open->clearButton();
                    });
                }
                ready = page;
                break;
            }
            case StorageScreen::modulePage: {
                auto* page = new ModuleStoragePage(container, QStringLiteral("7"));
                navigator->push(new PageRoute(page));
                // The grid alone is not enough, as it can exist while it is still empty; the wait
                // is for the first cards.
                settleAndFlush([page] { return page->grid() && !page->grid()->cards().isEmpty(); });
                // One module chosen, with a type ticked for clearing.
                container.read(moduleSelectionProvider).activate(StorageModule::chat);
                // The choice is made through the provider in the container, not by clicking, and
                // only after the cards have loaded, so that there are cards to show it.
                container.read(moduleSelectionProvider).toggle(StorageFileType::images);
                ready = page;
                break;
            }
            case StorageScreen::dataStorageSheet:
                // Over the settings section, whose page offers the sheet.
                container.read(selectedTabProvider).select(AppTab::settings);
                // The shell needs a turn of the event loop to change to the settings section
                // before the sheet is laid over it.
                settle();
                sheet.emplace(showDataStorageSideSheet(&window, container));
                settle();
                // No page is pushed in this case, so the window itself stands for the finished
                // screen.
                ready = &window;
                break;
            }
            // Pictures and pop-ups finish their first paint.
            QElapsedTimer painted;
            // This waits a fixed 400 ms of real time while events are handled. A call to settle
            // would not do, because it returns as soon as nothing is pending and a picture still
            // being loaded has not posted its event yet.
            painted.start();
            while (painted.elapsed() < 400) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            // The parts join to screen, theme and language, for example storage_dashboard_dark_my
            // for the dashboard in the dark theme in Myanmar.
            const QString name =
                QString::fromLatin1(shot.name) +
                (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
            // The save stands before ok on purpose: with ok first, one failed picture would
            // short-circuit the expression and skip all later ones. The same order is used
            // throughout, so a run writes as many pictures as it can and still ends in failure.
            ok = ready && save(window, out, name) && ok;
            // One extra picture in a single look, taken while the dashboard is still open and
            // before the navigator is reset.
            if (shot.screen == StorageScreen::dashboard && mode == AppThemeMode::light &&
                !myanmar) {
                // The top users' table, below the charts.
                if (auto* scroll =
                        ready->findChild<QScrollArea*>(QStringLiteral("storageDashboardScroll"))) {
                    // The maximum is known only after the content has been laid out, which the
                    // wait and the first save have already brought about. Saving again lets the
                    // scrolled view settle first.
                    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                    ok =
                        save(window, out, QStringLiteral("storage_dashboard_users_light_en")) && ok;
                }
            }
            // Takes down the page and any sheet on it, so the next pass starts from the shell
            // again and pages do not pile up on the navigator.
            navigator->popUntilFirst();
            settle();
        }
    }
    // The next module expects the light theme and English, whatever the last pass used.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}

// SCREENSHOTS_ONLY=template,composer renders only those modules (and the sign-in screen),
// for a quick look while working on one screen. Some modules start where an earlier one left
// the app (the composer on the chat page's conversation): name both.
bool wantedModule(const char* name) {
    // The variable is read once, at the first call, and kept for the whole run. Names are split at
    // commas and must match exactly, including case: "template,composer" gives two names, while a
    // space after the comma would become part of the second name. Empty parts are dropped, so an
    // unset variable and a lone comma both give an empty list, which means every module.
    static const QStringList only =
        QString::fromLocal8Bit(qgetenv("SCREENSHOTS_ONLY")).split(u',', Qt::SkipEmptyParts);
    return only.isEmpty() || only.contains(QLatin1String(name));
}

// The shots' clock: toasts stay until it moves.
VirtualTimeSource* shotClock = nullptr;

// A toast a module left would stay in every later picture (the still clock never ends it; on
// a machine without sound output the meeting minutes' player says it cannot play): setting
// the clock again takes it down before the next module.
void dropLeftoverToast() {
    // Relies on main having pointed shotClock at its clock, which happens before the first module
    // is run. Handing over the same clock does not move its time.
    AppToast::setTimeSource(shotClock);
}

// The signed-in shell, collapsed and expanded, light and dark, English and Myanmar, and
// with the company menu open; then the modules that start from it.
bool saveShellShots(MainWindow& window, MyApp& app, StillBackend& backend, const QDir& out) {
    // The container belongs to the current session, and both the sign-in and the providers used
    // below go through it.
    ProviderContainer* container = currentSessionContainer();
    if (!container) {
        return false;
    }
    // Binds the output folder, so modules in other files can save pictures by name alone. It holds
    // a reference to out, which the caller keeps alive for the whole call.
    const auto saveInto = [&out](QWidget& widget, const QString& name) {
        return save(widget, out, name);
    };
    signInSampleUser(*container);
    // The chats are seeded for the user who has just signed in, so this has to follow the sign-in.
    // If it fails, nothing more is photographed here.
    if (!seedChatCache(*container)) {
        std::fprintf(stderr, "cannot seed the chat cache\n");
        return false;
    }
    // Waits up to five seconds for the company list to load and for the connectivity check to say
    // that there is internet; a picture taken earlier could show the shell still loading or
    // offline. Running out of time is not an error in itself, since the check for the layout below
    // decides whether to go on.
    QElapsedTimer loading;
    loading.start();
    while (loading.elapsed() < 5000 &&
           !(container->read(companyListProvider).state().hasValue() &&
             container->read(checkHasInternetProvider).state() == true)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    settle();
    // The main layout exists only once the root has changed from the sign-in screen to the shell,
    // so finding it confirms that the sign-in took effect.
    auto* layout = window.findChild<MainLayout*>();
    if (!layout) {
        std::fprintf(stderr, "the shell did not open\n");
        return false;
    }
    // One state of the shell: theme, language, whether the sidebar is expanded, the selected
    // section, and the file name. The table below covers chosen combinations, not every one.
    struct ShellShot {
        AppThemeMode mode;
        bool myanmar;
        bool expanded;
        AppTab tab;
        const char* name;
    };
    const ShellShot shots[] = {
        {AppThemeMode::light, false, false, AppTab::chat, "shell_light_en"},
        {AppThemeMode::light, false, true, AppTab::note, "shell_expanded_light_en"},
        {AppThemeMode::dark, false, true, AppTab::eventCalendar, "shell_expanded_dark_en"},
        {AppThemeMode::light, true, true, AppTab::contactBook, "shell_expanded_light_my"},
        {AppThemeMode::dark, true, false, AppTab::chat, "shell_dark_my"},
    };
    bool ok = true;
    for (const ShellShot& shot : shots) {
        // Only the pictures are skipped when the shell is not asked for. The sign-in, the seeding
        // and the loading above run in any case, because the modules further down start from the
        // shell they leave behind.
        if (!wantedModule("shell")) {
            break;
        }
        ThemeController::instance().setThemeMode(shot.mode);
        app.localizations()->setLocale(shot.myanmar ? AppLocale::myanmar() : AppLocale::english());
        container->read(sidebarExpandedProvider).set(shot.expanded);
        container->read(selectedTabProvider).select(shot.tab);
        settle();
        ok = save(window, out, QString::fromLatin1(shot.name)) && ok;
    }
    // Puts the shell into a known state, with the light theme, English, an expanded sidebar and
    // the chat section, both for the menu shots and for the modules after them. This runs even
    // when the loop above took no pictures.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    container->read(sidebarExpandedProvider).set(true);
    container->read(selectedTabProvider).select(AppTab::chat);
    settle();
    if (auto* dropdown = window.findChild<CompanyDropdown*>(); wantedModule("shell") && dropdown) {
        // The menu as it opens, then with the pointer on a row (the current company's
        // and the last one, whose wash meets the card's rounded corners).
        struct MenuShot {
            // One state of the open company menu. The hovered field is the object name of the row
            // the pointer rests on, or null for a menu without a hover.
            AppThemeMode mode;
            bool myanmar;
            const char* hovered;
            const char* name;
        };
        const MenuShot menuShots[] = {
            {AppThemeMode::light, false, nullptr, "shell_company_menu_light_en"},
            {AppThemeMode::dark, false, nullptr, "shell_company_menu_dark_en"},
            {AppThemeMode::light, true, "companyRow", "shell_company_menu_hover_light_my"},
            {AppThemeMode::light, false, "profileSettingRow", "shell_company_menu_hover_light_en"},
            {AppThemeMode::dark, true, "profileSettingRow", "shell_company_menu_hover_dark_my"},
        };
        for (const MenuShot& shot : menuShots) {
            // The look is changed while the menu is closed, so each pass opens the menu in its
            // final theme and language.
            ThemeController::instance().setThemeMode(shot.mode);
            app.localizations()->setLocale(shot.myanmar ? AppLocale::myanmar()
                                                        : AppLocale::english());
            settle();
            dropdown->openMenu();
            // The menu card has to be laid out before the rows inside it are measured and mapped
            // to window positions.
            settle();
            if (shot.hovered) {
                // The search for the row starts at the popup card and not at the window, so a
                // widget of the same object name elsewhere in the window cannot be picked.
                if (auto* card = window.findChild<QWidget*>(QStringLiteral("menuPopupCard"))) {
                    if (auto* row = card->findChild<QWidget*>(QLatin1String(shot.hovered))) {
                        // The middle of the row in its own coordinates: a row of 240 by 40 gives
                        // (120, 20). It is then mapped once to the window and once to the screen,
                        // since a mouse event carries both positions.
                        const QPointF inside(row->width() / 2.0, row->height() / 2.0);
                        const QPointF at = row->mapTo(&window, inside);
                        QMouseEvent move(QEvent::MouseMove, at, at, row->mapToGlobal(inside),
                                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                        // The event goes to the native window and not to the row. Qt then finds
                        // the widget under the point and sends the enter and hover events that a
                        // real pointer would cause; a move sent straight to the row would skip
                        // that step. No button is held, so it counts as a hover and not as a drag.
                        QCoreApplication::sendEvent(window.windowHandle(), &move);
                    }
                }
            }
            ok = save(window, out, QString::fromLatin1(shot.name)) && ok;
            if (shot.hovered) {
                // The pointer leaves for an empty corner, so no later shot shows a hover.
                const QPointF corner(window.width() - 1, window.height() - 1);
                QMouseEvent away(QEvent::MouseMove, corner, corner, window.mapToGlobal(corner),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(window.windowHandle(), &away);
            }
            // Going back to the first route is what closes the menu, and it has to be closed
            // before the next pass changes the look and opens it again.
            if (Navigator* navigator = navigatorKey.currentState()) {
                navigator->popUntilFirst();
            }
            settle();
        }
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        app.localizations()->setLocale(AppLocale::english());
        settle();
    } else if (wantedModule("shell")) {
        // Reached with the shell asked for only when no company dropdown was found, so missing
        // menu pictures count as a failure. When the shell is not asked for, a missing dropdown
        // does not matter.
        ok = false;
    }
    // The modules from here on follow one pattern: check the name, take down a toast left by the
    // module before, run, and fold the result into ok. They share one window, session and backend,
    // and each starts where the last one that ran stopped, so their order is part of the
    // behaviour. A new module belongs after those whose state it needs.
    if (wantedModule("member_sheets")) {
        dropLeftoverToast();
        ok = saveMemberSheetShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("storage")) {
        dropLeftoverToast();
        // This one is given the output folder and not saveInto, because it lives in this file and
        // calls save directly.
        ok = saveStorageShots(window, app, *container, out) && ok;
    }
    if (wantedModule("role")) {
        dropLeftoverToast();
        ok = saveRoleShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("meeting_minute")) {
        dropLeftoverToast();
        ok = saveMeetingMinuteShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("meeting_minute_detail")) {
        dropLeftoverToast();
        ok = saveMeetingMinuteDetailShots(window, app, saveInto) && ok;
    }
    if (wantedModule("meeting_minute_page")) {
        dropLeftoverToast();
        ok = saveMeetingMinutePageShots(window, app, saveInto) && ok;
    }
    if (wantedModule("meeting_minute_record")) {
        dropLeftoverToast();
        ok = saveMeetingMinuteRecordShots(window, app, saveInto) && ok;
    }
    if (wantedModule("meeting_minute_calendar")) {
        dropLeftoverToast();
        ok = saveMeetingMinuteCalendarShots(app, saveInto) && ok;
    }
    if (wantedModule("event_calendar")) {
        dropLeftoverToast();
        ok = saveEventCalendarShots(app, saveInto) && ok;
    }
    if (wantedModule("event_calendar_sheet")) {
        dropLeftoverToast();
        ok = saveCreateEventSheetShots(app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("event_calendar_page")) {
        dropLeftoverToast();
        ok = saveEventCalendarPageShots(app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("meeting_key_note")) {
        dropLeftoverToast();
        ok = saveMeetingKeyNoteShots(window, app, saveInto) && ok;
    }
    if (wantedModule("ai_api")) {
        dropLeftoverToast();
        ok = saveAiApiShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("ai_policy")) {
        dropLeftoverToast();
        ok = saveAiPolicyShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("template")) {
        dropLeftoverToast();
        ok = saveTemplateShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("member_invite")) {
        dropLeftoverToast();
        ok = saveMemberInviteShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("member_admin")) {
        dropLeftoverToast();
        ok = saveMemberAdminShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("organization")) {
        dropLeftoverToast();
        ok = saveOrganizationShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("expense_approver")) {
        dropLeftoverToast();
        ok = saveExpenseApproverShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("client_invitation")) {
        dropLeftoverToast();
        ok = saveClientInvitationShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("ai_mention")) {
        dropLeftoverToast();
        ok = saveAiMentionShots(window, app, *container, backend, saveInto) && ok;
    }
    // The conversation this module leaves open is the starting point of the composer module, so
    // nothing that closes it or changes the section may be put between the two.
    if (wantedModule("chat_page")) {
        dropLeftoverToast();
        ok = saveChatPageShots(window, app, *container, saveInto) && ok;
    }
    // On the team chat the chat shots leave open, whose members the still backend serves.
    if (wantedModule("composer")) {
        dropLeftoverToast();
        ok = saveComposerShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("message_search")) {
        dropLeftoverToast();
        ok = saveMessageSearchShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("translate_language")) {
        dropLeftoverToast();
        ok = saveTranslateLanguageShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("image_viewer")) {
        dropLeftoverToast();
        ok = saveImageViewerShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("image_markup")) {
        dropLeftoverToast();
        ok = saveImageMarkupShots(app, saveInto) && ok;
    }
    if (wantedModule("document_viewer")) {
        dropLeftoverToast();
        ok = saveDocumentViewerShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("rendering")) {
        dropLeftoverToast();
        ok = saveRenderingShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("bubble_frame")) {
        dropLeftoverToast();
        ok = saveBubbleFrameShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("rendering_action")) {
        dropLeftoverToast();
        ok = saveRenderingActionShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("report_editor")) {
        dropLeftoverToast();
        ok = saveReportEditorShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("archive")) {
        dropLeftoverToast();
        ok = saveArchiveShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("profile")) {
        dropLeftoverToast();
        ok = saveProfileShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("settings")) {
        dropLeftoverToast();
        ok = saveSettingsShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("signature")) {
        dropLeftoverToast();
        ok = saveSignatureShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("pdf_signing")) {
        dropLeftoverToast();
        ok = savePdfSigningShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("knowledge")) {
        dropLeftoverToast();
        ok = saveKnowledgeShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("collection")) {
        dropLeftoverToast();
        ok = saveCollectionShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("business_infra")) {
        dropLeftoverToast();
        ok = saveBusinessInfraShots(window, app, *container, saveInto) && ok;
    }
    // One name covers two sets of pictures. The toast is dropped between them as well, so a
    // message from the first set cannot show in the second.
    if (wantedModule("deposit")) {
        dropLeftoverToast();
        ok = saveDepositShots(window, app, *container, backend, saveInto) && ok;
        dropLeftoverToast();
        ok = saveDepositMoneyShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("token_usage")) {
        dropLeftoverToast();
        ok = saveTokenUsageShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("token_wallet")) {
        dropLeftoverToast();
        ok = saveTokenWalletShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("pbx")) {
        dropLeftoverToast();
        ok = savePbxShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("image_markup_editor")) {
        dropLeftoverToast();
        ok = saveImageMarkupEditorShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("photo_location")) {
        dropLeftoverToast();
        ok = savePhotoLocationShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("chat_report")) {
        dropLeftoverToast();
        // The module is given the function that drops toasts, so it can also clear them between
        // its own pictures and not only before it starts.
        ok = saveChatReportShots(window, app, *container, backend, dropLeftoverToast, saveInto) &&
             ok;
    }
    if (wantedModule("core_memory")) {
        dropLeftoverToast();
        ok = saveCoreMemoryShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("core_memory_editor")) {
        dropLeftoverToast();
        ok = saveCoreMemoryEditorShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("core_memory_page")) {
        dropLeftoverToast();
        ok = saveCoreMemoryPageShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("announcement")) {
        dropLeftoverToast();
        ok = saveAnnouncementShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("report_page")) {
        dropLeftoverToast();
        ok = saveReportPageShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("ask_bubble")) {
        dropLeftoverToast();
        ok = saveAskBubbleShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("ask_personal")) {
        dropLeftoverToast();
        ok = saveAskPersonalShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("ask_pickers")) {
        dropLeftoverToast();
        ok = saveAskPickersShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("ai_behavior")) {
        dropLeftoverToast();
        ok = saveAiBehaviorShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("ask_page")) {
        dropLeftoverToast();
        ok = saveAskPageShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("ask_behavior")) {
        dropLeftoverToast();
        ok = saveAskBehaviorShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("task_board")) {
        dropLeftoverToast();
        ok = saveTaskBoardShots(window, app, saveInto) && ok;
    }
    if (wantedModule("tickets_page")) {
        dropLeftoverToast();
        ok = saveTicketsPageShots(window, app, saveInto) && ok;
    }
    if (wantedModule("task_views")) {
        dropLeftoverToast();
        ok = saveTaskViewShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("task_pages")) {
        dropLeftoverToast();
        ok = saveTaskPageShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("quick_create")) {
        dropLeftoverToast();
        ok = saveQuickCreateShots(window, app, saveInto) && ok;
    }
    if (wantedModule("ticket_cards")) {
        dropLeftoverToast();
        ok = saveTicketCardShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("ticket_detail")) {
        dropLeftoverToast();
        ok = saveTicketDetailShots(window, app, *container, saveInto) && ok;
    }
    if (wantedModule("ticket_form")) {
        dropLeftoverToast();
        // Like the chat report module, this one receives a way to drop toasts between its own
        // pictures.
        ok = saveTicketFormShots(
                 window, app, *container, backend, [] { dropLeftoverToast(); }, saveInto) &&
             ok;
    }
    if (wantedModule("ticket_intake")) {
        dropLeftoverToast();
        ok = saveTicketIntakeShots(window, app, saveInto) && ok;
    }
    if (wantedModule("ticket_comments")) {
        dropLeftoverToast();
        ok = saveTicketCommentShots(window, app, saveInto) && ok;
    }
    if (wantedModule("ticket_review")) {
        dropLeftoverToast();
        ok = saveTicketReviewShots(window, app, saveInto) && ok;
    }
    if (wantedModule("ticket_task")) {
        dropLeftoverToast();
        ok = saveTicketTaskShots(window, app, *container, backend, saveInto) && ok;
    }
    if (wantedModule("keyboard_focus")) {
        dropLeftoverToast();
        ok = saveKeyboardFocusShots(window, app, *container, saveInto) && ok;
    }
    // False when any picture or module failed, even though the ones after it were still run.
    return ok;
}

// One picture of the sample chat page: theme, language, whether the group info sheet lies over it,
// and the file name without its ending.
struct Shot {
    AppThemeMode mode;
    bool myanmar;
    bool sheet;
    const char* name;
};

// The toast of each shot: one kind per shot, in the shot's language.
void showToast(const Shot& shot) {
    // The theme picks the kind of toast, so four shots cover both kinds in both languages: the
    // light ones show a success with a single line, the dark ones an error with a subtitle. For
    // sheet_dark_my, for example, this gives the error text and its subtitle in Myanmar.
    if (shot.mode == AppThemeMode::light) {
        AppToast::show(shot.myanmar ? QStringLiteral("အဖွဲ့ အချက်အလက် ပြင်ဆင်ပြီးပါပြီ")
                                    : QStringLiteral("Group info updated"),
                       {.isSuccess = true});
    } else {
        AppToast::show(shot.myanmar ? QStringLiteral("ဓာတ်ပုံ တင်ခြင်း မအောင်မြင်ပါ")
                                    : QStringLiteral("Photo upload failed"),
                       {.isError = true,
                        .subtitle = shot.myanmar
                                        ? QStringLiteral("အင်တာနက် ချိတ်ဆက်မှုကို စစ်ဆေးပြီး ထပ်ကြိုးစားပါ။")
                                        : QStringLiteral("Check your connection and try again.")});
    }
}

} // namespace

// Runs the whole program in a fixed order: environment, loopback backend, app start, the sign-in
// picture, the sample sheets, the signed-out screens, and then everything that needs a signed-in
// user. The optional first argument is the output folder. The exit code is 0 only if every step
// that ran reported success.
int main(int argc, char** argv) {
    // Qt reads the platform name when the application object is created, so this has to come
    // first. Offscreen lets the program run without a display, and a platform set by the caller is
    // kept, for example to watch the run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Uploads go nowhere: nothing listens on that port.
    for (const auto& [name, value] : {std::pair{"X_API_KEY", "screenshots"},
                                      {"TOLVIK_UPLOAD_SERVER_URL", "http://127.0.0.1:9/upload"},
                                      {"SH_ENCRYPT_KEY", "screenshots-key-of-32-bytes-long"}}) {
        // A value already in the environment wins over the one given here. A variable that is set
        // but empty counts as missing and is filled in.
        if (qEnvironmentVariableIsEmpty(name)) {
            qputenv(name, value);
        }
    }
    // Created only after the variables above are in place, and before anything that needs an event
    // loop or a widget.
    QApplication application(argc, argv);
    // The shell's own requests (health check, company list, the screens' data) get answers on
    // loopback. It listens before the app starts, so every client the app builds talks to it
    // and the connectivity check sees it from the first probe.
    QJsonArray companies;
    for (const Company& company : sampleCompanies()) {
        companies.append(company.toJson());
    }
    // Declared before the window, so it is destroyed after it and outlives every widget that may
    // still be talking to it.
    StillBackend backend(companies);
    // The address is known only after the backend has started listening, and an empty one means
    // that it could not.
    const QString url = backend.start();
    if (url.isEmpty()) {
        std::fprintf(stderr, "cannot listen on loopback\n");
        return 1;
    }
    // Unlike the variables above, this one is always overwritten: the app has to talk to the
    // backend of this very run, whatever the caller's environment says.
    qputenv("DEFAULT_URL", url.toUtf8());
    // The sample data is registered before the app starts, so it is in place when the first
    // request comes in. The calls that take the address need it from the start above, so they
    // cannot move ahead of it.
    serveChatData(backend, url);
    serveMessageSearchData(backend);
    serveTranslateLanguageData(backend);
    serveViewerData(backend, url);
    servePhotoLocationTiles(backend, url);
    serveDocumentViewerData(backend, url);
    serveRenderingActionData(backend);
    serveRoleData(backend);
    serveReportPageData(backend);
    // Without an argument the folder is relative to the working directory, so the program is best
    // started from the root of the project in that case.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots"));
    // Creates missing parent folders too and does nothing if the folder exists. Saving a picture
    // creates no folders, so this has to come before the first save.
    QDir().mkpath(out.path());

    MainWindow window;
    appMain(window.hostView(), window.hostView()->messenger());
    window.show();
    // Start-up runs asynchronously; wait for the root navigator.
    QElapsedTimer waited;
    // Gives the start-up at most ten seconds and handles events meanwhile, since the start-up
    // itself runs on this event loop and would not move forward in a plain sleep.
    waited.start();
    while (!navigatorKey.currentState() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    Navigator* navigator = navigatorKey.currentState();
    auto* app = window.findChild<MyApp*>();
    // The sign-in picture is taken in every run, whatever SCREENSHOTS_ONLY names. The checks go
    // from left to right, so nothing is saved without a navigator and an app. Any failure here
    // ends the program, as all later steps need both.
    if (!navigator || !app || !save(window, out, QStringLiteral("sign_in"))) {
        return 1;
    }

    // Still pictures: no transitions, and toasts stay until the clock moves.
    Navigator::setAnimationsEnabled(false);
    // Time on this clock passes only when it is advanced. The real time spent in the waiting loops
    // therefore never ends a toast, however slow the machine is.
    VirtualTimeSource clock;
    shotClock = &clock;
    AppToast::setTimeSource(&clock);
    // The same binding as in saveShellShots, for the modules that main starts itself.
    const auto saveInto = [&out](QWidget& widget, const QString& name) {
        return save(widget, out, name);
    };

    const Shot shots[] = {
        {AppThemeMode::light, false, true, "sheet_light_en"},
        {AppThemeMode::light, true, true, "sheet_light_my"},
        {AppThemeMode::dark, false, true, "sheet_dark_en"},
        {AppThemeMode::dark, true, true, "sheet_dark_my"},
    };
    bool ok = true;
    for (const Shot& shot : shots) {
        if (!wantedModule("sheet")) {
            break;
        }
        ThemeController::instance().setThemeMode(shot.mode);
        app->localizations()->setLocale(shot.myanmar ? AppLocale::myanmar() : AppLocale::english());
        auto* page = new SampleChatPage(shot.myanmar, false);
        navigator->push(new PageRoute(page));
        // Keeps the result of the open sheet until the end of the pass, by which time the
        // navigator has already closed it.
        std::optional<TaskResult<QVariant>> sheet;
        if (shot.sheet) {
            sheet.emplace(
                AppSideSheet::right(page, new SampleGroupInfoSheet(shot.myanmar, page), 420));
        }
        settle();
        // The toast is shown after the page and the sheet have settled, so it belongs to the
        // finished screen; the save lets it be painted before the grab.
        showToast(shot);
        ok = save(window, out, QString::fromLatin1(shot.name)) && ok;
        // Closes the sheet along with the page below it, so each shot starts again from the first
        // route.
        navigator->popUntilFirst();
        // Closes the toast and lets the same text show again in the next shot.
        clock.advance(2500);
        // Advancing the clock makes the toast due to close, and the events of that have to run
        // before the next shot.
        settle();
    }

    // The same sheet on a narrow window comes up from the bottom.
    if (wantedModule("sheet")) {
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        app->localizations()->setLocale(AppLocale::myanmar());
        // A navigator of its own serves as a second top-level widget, so the main window keeps its
        // size for all later pictures. It is a local of this block and goes away with it.
        Navigator narrow;
        narrow.resize(760, 900);
        auto* page = new SampleChatPage(true, true);
        narrow.setHome(page);
        narrow.show();
        settle();
        // Declared after the navigator, so it is destroyed before it. The adaptive call is what
        // chooses the form of the sheet; the wide shots above ask for the right-hand one directly.
        TaskResult<QVariant> sheet(
            AppSideSheet::adaptive(page, new SampleGroupInfoSheet(true, page)));
        // The picture is of the narrow navigator and not of the main window.
        ok = save(narrow, out, QStringLiteral("sheet_bottom_light_my")) && ok;
    }
    // Sign-in and company screens, each as a page of its own.
    struct Screen {
        // One screen in one look. The table holds a function that builds the page and not the page
        // itself, because a page may only be created after its theme and language are set and once
        // the session's container is at hand.
        AppThemeMode mode;
        bool myanmar;
        const char* name;
        std::function<QWidget*(ProviderContainer&)> build;
    };
    const Screen screens[] = {
        {AppThemeMode::dark, true, "sign_in_dark_my",
         [](ProviderContainer& c) { return new LoginScreen(&c); }},
        {AppThemeMode::light, false, "register_light_en",
         [](ProviderContainer& c) { return new RegisterScreen(&c); }},
        {AppThemeMode::light, false, "company_create_light_en",
         [](ProviderContainer& c) { return new CompanyPage(c, false); }},
        {AppThemeMode::dark, true, "company_create_dark_my",
         [](ProviderContainer& c) { return new CompanyPage(c, false); }},
        {AppThemeMode::light, false, "company_list_light_en",
         [](ProviderContainer& c) { return new CompanyListSettingsPage(c, false); }},
    };
    for (const Screen& screen : screens) {
        // The name sign_in covers all the screens of this table, including registration and the
        // company pages. These have to run before saveShellShots, which signs the sample user in.
        if (!wantedModule("sign_in")) {
            break;
        }
        ThemeController::instance().setThemeMode(screen.mode);
        app->localizations()->setLocale(screen.myanmar ? AppLocale::myanmar()
                                                       : AppLocale::english());
        // Looked up again for each screen and not kept across the loop, so each page is built on
        // the session that is current at that moment.
        ProviderContainer* container = currentSessionContainer();
        if (!container) {
            return 1;
        }
        navigator->push(new PageRoute(screen.build(*container)));
        settle();
        ok = save(window, out, QString::fromLatin1(screen.name)) && ok;
        navigator->popUntilFirst();
        settle();
    }
    // Called whatever SCREENSHOTS_ONLY names, since this is where the user is signed in; the names
    // are checked inside. The modules below start from the signed-in shell and so have to stay
    // after this call.
    ok = saveShellShots(window, *app, backend, out) && ok;
    // The modules from here to the end receive the window and the app, some also the backend, but
    // no container.
    if (wantedModule("active_call")) {
        ok = saveActiveCallShots(window, *app, backend, saveInto) && ok;
    }
    if (wantedModule("transfer")) {
        ok = saveTransferShots(window, *app, saveInto) && ok;
    }
    if (wantedModule("phone_page")) {
        ok = savePhonePageShots(window, *app, backend, saveInto) && ok;
    }
    if (wantedModule("call_history")) {
        ok = saveCallHistoryShots(window, *app, backend, saveInto) && ok;
    }
    if (wantedModule("contact_book")) {
        ok = saveContactBookShots(window, *app, backend, saveInto) && ok;
    }
    if (wantedModule("google_calendar")) {
        ok = saveGoogleCalendarShots(window, *app, saveInto) && ok;
    }
    if (wantedModule("notes")) {
        ok = saveNotesShots(window, *app, backend, saveInto) && ok;
    }
    if (wantedModule("notification_list")) {
        ok = saveNotificationListShots(window, *app, saveInto) && ok;
    }
    if (wantedModule("notification_popups")) {
        ok = saveNotificationPopupShots(window, *app, saveInto) && ok;
    }
    // The clock is a local of main, while the toasts and shotClock hold plain pointers to it. Both
    // are cleared before it goes out of scope, so nothing that runs while the window is being
    // destroyed can reach a dead clock.
    AppToast::setTimeSource(nullptr);
    shotClock = nullptr;
    // Scripts can rely on the exit code: one failed picture is enough for 1, even if all the
    // others were written.
    return ok ? 0 : 1;
}
