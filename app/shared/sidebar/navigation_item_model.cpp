/*
 * Defines the sidebar's sections and decides which of them the user gets to see. The rules are
 * plain functions over a permission set and two flags, while the providers at the end gather those
 * inputs from the session, company and call state. visibleNavigationItemsProvider joins the two
 * halves, so a change in a watched input leads to a freshly filtered list.
 */
#include "shared/sidebar/navigation_item_model.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "features/auth/presentation/session_providers.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/company/presentation/current_company_providers.h"

bool NavigationItemModel::isAllowed(const QSet<QString>& permissionSet, bool pbxConfigured) const {
    // Tested first, so neither alwaysVisible nor an empty permission list can override a missing
    // PBX. The phone_call section lists no permissions and thus depends on the PBX alone.
    if (needsPbx && !pbxConfigured) {
        return false;
    }
    if (alwaysVisible || permissions.isEmpty()) {
        return true;
    }
    // One match is enough: a user holding only create_core_memory still gets the announcement
    // section.
    for (const QString& permission : permissions) {
        if (permissionSet.contains(permission)) {
            return true;
        }
    }
    return false;
}

QList<NavigationItemModel> drawerModels() {
    // Turns "chat_icon" into "assets/svgs/nav/chat_icon.svg". The inactive announcement icon lies
    // outside that folder and is therefore written out in full.
    const auto nav = [](const char* name) {
        return QStringLiteral("assets/svgs/nav/") + QLatin1String(name) + QStringLiteral(".svg");
    };
    // The entries are positional and follow the field order of NavigationItemModel. The last two
    // values are alwaysVisible and needsPbx; both are bool, so swapping them or the fields would
    // still compile. The order here is the order on screen.
    return {
        {"chat", AppTab::chat, nav("chat_icon"), nav("chat_active_icon"), {}, true, false},
        {"ask",
         AppTab::ask,
         nav("ask_sidebar_icon"),
         nav("ask_active_icon"),
         {"chat_ask"},
         false,
         false},
        {"notifications",
         AppTab::notifications,
         nav("notification_icon"),
         nav("notification_active_icon"),
         {},
         true,
         false},
        {"todo_list",
         AppTab::todoList,
         nav("todo_sidebar_icon"),
         nav("todo_active_icon"),
         {"view_task", "view_work_request", "view_work_request_template", "manage_expense_approver",
          "invite_work_request_client"},
         false,
         false},
        {"note",
         AppTab::note,
         nav("note_sidebar_icon"),
         nav("note_active_icon"),
         {"view_note"},
         false,
         false},
        {"announcement",
         AppTab::announcement,
         QStringLiteral("assets/svgs/announcement_icon.svg"),
         nav("announcement_active_icon"),
         {"view_announcement", "create_core_memory"},
         false,
         false},
        {"contact_book",
         AppTab::contactBook,
         nav("contact_icon"),
         nav("contact_active_icon"),
         {"view_contact"},
         false,
         false},
        {"phone_call",
         AppTab::phoneCall,
         nav("phone_call_icon"),
         nav("phone_call_active_icon"),
         {},
         false,
         true},
        {"event_calendar",
         AppTab::eventCalendar,
         nav("event_calendar_icon"),
         nav("event_calendar_active_icon"),
         {"view_event_calendar"},
         false,
         false},
        {"meeting_minute",
         AppTab::meetingMinute,
         nav("meeting_minute_icon"),
         nav("meeting_minute_active_icon"),
         {"view_meeting_minute"},
         false,
         false},
    };
}

QList<NavigationItemModel> visibleNavigationItems(const QList<NavigationItemModel>& models,
                                                  const QSet<QString>& permissionSet,
                                                  bool pbxConfigured, bool externalOnly) {
    QList<NavigationItemModel> visible;
    for (const NavigationItemModel& model : models) {
        if (!model.isAllowed(permissionSet, pbxConfigured)) {
            continue;
        }
        // Narrows the result further and grants nothing: a section must already have passed
        // isAllowed(). The ids are matched as text, so renaming them in drawerModels() requires
        // the same change here.
        if (externalOnly && model.id != QLatin1String("chat") &&
            model.id != QLatin1String("notifications")) {
            continue;
        }
        visible.append(model);
    }
    return visible;
}

const Provider<QSet<QString>> sidebarPermissionSetProvider(
    [](Ref& ref) {
        QSet<QString> permissions = ref.watch(currentPermissionsProvider);
        if (!permissions.isEmpty()) {
            return permissions;
        }
        const SessionState& session = ref.watch(sessionProvider).state();
        const std::optional<Company> current = ref.watch(currentCompanyProvider);
        std::optional<Company> company;
        // Prefers the session's own entry for the current company, matched by id. Without a
        // current company, an id or a match, `company` stays empty and the session's
        // currentCompany is used below.
        if (current && current->id) {
            for (const Company& listed : session.companies) {
                if (listed.id == current->id) {
                    company = listed;
                    break;
                }
            }
        }
        if (!company) {
            company = session.currentCompany;
        }
        // Company, role and permission list may each be absent. The set then stays empty, leaving
        // only sections that need no permission: chat and notifications, plus phone_call if the
        // PBX is configured.
        if (company && company->role && company->role->permissions) {
            for (const QString& slug : *company->role->permissions) {
                permissions.insert(slug);
            }
        }
        return permissions;
    },
    {.name = "sidebarPermissionSet"});

const Provider<bool> sidebarExternalOnlyProvider(
    [](Ref& ref) {
        const SessionState& session = ref.watch(sessionProvider).state();
        // Having a company switches the restriction off, even when outside conversations exist
        // too.
        return session.hasExternalConversation && !session.hasCompany;
    },
    {.name = "sidebarExternalOnly"});

const Provider<QList<NavigationItemModel>> visibleNavigationItemsProvider(
    [](Ref& ref) {
        const QSet<QString> permissions = ref.watch(sidebarPermissionSetProvider);
        const bool pbx = ref.watch(isWazoConfiguredProvider);
        const bool externalOnly = ref.watch(sidebarExternalOnlyProvider);
        // For example, with view_note and a configured PBX the list is chat, notifications, note
        // and phone_call; if externalOnly is also true, only chat and notifications remain.
        return visibleNavigationItems(drawerModels(), permissions, pbx, externalOnly);
    },
    {.name = "visibleNavigationItems"});
