/*
 * Answers the role and permission routes of a fake backend from memory. One fixed permission table
 * feeds both the catalogue reply and the starting permissions of the roles, which are seeded per
 * company the first time that company is looked up. Apart from the debug route, the handlers first
 * require a signed-in user, then reach the roles through the shared per-company store. Create,
 * update and debug calls change that same store in place, so later reads see the new values. Only
 * the debug route also pushes an event to the users who hold the changed role.
 */
#include "dev_accounts.h"
#include "dev_roles.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One row of the permission table. The defaults string needs exactly seven characters, one for
// each entry of kDevSystemKeys: the loops below index positions 0 to 6 without checking the
// length.
struct DevPermission {
    // Group and subgroup are compared with the row before when the catalogue is built, so a row
    // joins a group by standing next to its other rows, not just by carrying the same text.
    const char* group;
    const char* subGroup;
    const char* name;
    // The slug is what a role stores in its permission list; the numeric id in the catalogue is
    // only a row position.
    const char* slug;
    // Defaults for owner, bod, management, supervisor, staff, contractor, entry.
    const char* defaults;
};

// "Y" at position i: ticked by default for the i-th system type of the table's order.
const DevPermission kDevPermissions[] = {
    {"User Management", "Members", "View user", "view_user", "YYYY---"},
    {"User Management", "Members", "Invite user", "invite_user", "YYY----"},
    {"User Management", "Members", "Edit member profile", "edit_member_profile", "YY-----"},
    {"User Management", "Members", "Assign user role", "user_role_assign", "YYY----"},
    {"User Management", "Members", "Remove user", "remove_user", "YY-----"},
    {"User Management", "Members", "Attach AI behaviour", "user_gem_attach", "YY-----"},
    {"User Management", "Members", "Attach bot", "attach_bot", "YY-----"},
    {"User Management", "Roles", "View roles", "view_roles", "YYY----"},
    {"User Management", "Roles", "Create roles", "create_roles", "YY-----"},
    {"User Management", "Roles", "Edit roles", "edit_roles", "YY-----"},
    {"Organization", "Departments", "View department", "view_department", "YYYY---"},
    {"Organization", "Departments", "Create department", "create_department", "YY-----"},
    {"Organization", "Departments", "Update department", "update_department", "YY-----"},
    {"Organization", "Departments", "Delete department", "delete_department", "Y------"},
    {"Company", "Settings", "Edit company", "edit_company", "Y------"},
    // Staff reach the settings hub, where only the rows their permissions allow show.
    {"Company", "Settings", "View company setting", "view_company_setting", "YY--Y--"},
    {"Workspace", "Tasks", "View task", "view_task", "YYYYY--"},
    {"Workspace", "Tasks", "Create task", "create_task", "YYYYYY-"},
    {"Workspace", "Contacts", "View contact", "view_contact", "YYYYYY-"},
    {"Workspace", "Contacts", "Manage shared contact", "manage_shared_contact", "YYY----"},
    {"Workspace", "Contacts", "Share contact with company", "share_contact_with_company",
     "YYYY---"},
    {"Workspace", "Knowledge", "View core knowledge", "view_core_knowledge", "YYYYY-Y"},
    {"Workspace", "Knowledge", "Create core knowledge", "create_core_knowledge", "YYY----"},
    {"Workspace", "Knowledge", "Edit core knowledge", "edit_core_knowledge", "YYY----"},
    {"Workspace", "Calendar", "View event calendar", "view_event_calendar", "YYYYYYY"},
    {"Workspace", "Calendar", "Create event calendar", "create_event_calendar", "YYY----"},
    {"Workspace", "Core memories", "View announcement", "view_announcement", "YYYYYYY"},
    {"Workspace", "Core memories", "Create core memory", "create_core_memory", "YYYY---"},
    {"Workspace", "Core memories", "Edit core memory", "edit_core_memory", "YYY----"},
    {"Workspace", "Core memories", "Create announcement", "create_announcement", "YY-----"},
    {"Workspace", "Core memories", "Edit announcement", "edit_announcement", "YY-----"},
    {"Workspace", "Calendar", "Edit event calendar", "edit_event_calendar", "YYY----"},
    {"Workspace", "Calendar", "Delete event calendar", "delete_event_calendar", "YYY----"},
    {"Workspace", "Meetings", "View meeting minutes", "view_meeting_minute", "YYYYYY-"},
    {"AI", "AI API", "Configure AI API", "ai_api_config", "Y------"},
    {"AI", "Voice API", "Configure voice API", "voice_api_config", "Y------"},
    {"Communication", "Cloud PBX", "Manage Cloud PBX", "manage_wazo_config", "Y------"},
    {"AI", "AI Behaviors", "View AI behaviours", "view_gem", "Y------"},
    {"AI", "AI Behaviors", "Create AI behaviours", "create_gem", "Y------"},
    {"AI", "AI Behaviors", "Update AI behaviours", "update_gem", "Y------"},
    {"AI", "AI Behaviors", "Delete AI behaviours", "delete_gem", "Y------"},
    {"AI", "Assistant", "Ask the AI assistant", "chat_ask", "Y------"},
    {"AI", "AI Mention", "View AI mention", "view_ai_mention", "Y---Y--"},
    {"AI", "AI Mention", "Create AI mention", "create_ai_mention", "Y------"},
    {"AI", "AI Mention", "Edit AI mention", "edit_ai_mention", "Y------"},
    {"Workspace", "Reports", "View message draft", "view_message_draft", "YYYYY--"},
    {"Workspace", "Reports", "Create message draft", "create_message_draft", "YYYYY--"},
    {"Workspace", "Reports", "Edit message draft", "edit_message_draft", "YYYY---"},
    {"Workspace", "Requests", "View request templates", "view_work_request_template", "YYY----"},
    {"Workspace", "Requests", "Manage request templates", "manage_work_request_template",
     "YY-----"},
    {"Workspace", "Requests", "Manage expense approver", "manage_expense_approver", "YY-----"},
    {"Workspace", "Tickets", "View tickets", "view_work_request", "YYYYY--"},
    {"Workspace", "Tickets", "Raise tickets", "create_work_request", "YYYY---"},
    {"Workspace", "Requests", "Invite request clients", "invite_work_request_client", "YY-----"},
    {"Workspace", "Signatures", "View signature", "view_signature", "Y------"},
    {"Workspace", "Notes", "View note", "view_note", "YYYYYYY"},
    {"Financial", "Deposit", "View deposit", "view_subscription", "YYY-Y--"},
    {"Financial", "Deposit", "Add deposit", "create_subscription", "YY-----"},
};
// The order gives the columns of the defaults strings: owner is position 0 and entry is position
// 6. The names also become the boolean field names of each catalogue item, so a reorder here has
// to be matched in every row above.
const char* const kDevSystemKeys[] = {"owner", "bod",        "management", "supervisor",
                                      "staff", "contractor", "entry"};

// Collects, in table order, the slugs ticked for one system type. For "contractor" the index is 5,
// which picks create_task, view_contact, view_event_calendar, view_announcement,
// view_meeting_minute and view_note.
QStringList devDefaultsFor(const char* key) {
    // Stays -1 for a key outside the table, and the check in the second loop then yields an empty
    // list instead of reading before the string.
    int index = -1;
    for (int i = 0; i < 7; ++i) {
        if (qstrcmp(kDevSystemKeys[i], key) == 0) {
            index = i;
        }
    }
    QStringList slugs;
    for (const DevPermission& p : kDevPermissions) {
        if (index >= 0 && p.defaults[index] == 'Y') {
            slugs << QString::fromLatin1(p.slug);
        }
    }
    return slugs;
}

// An empty filter lets every role through. The name matches as a case-insensitive part, so "man"
// finds Manager, while the type must be equal: "staff" finds the seeded Staff, Accountant and IT
// Officer.
bool devRoleMatches(const DevRoles::Role& role, const QString& name, const QString& type) {
    return (name.isEmpty() || role.name.contains(name, Qt::CaseInsensitive)) &&
           (type.isEmpty() || role.systemType == type);
}

} // namespace

// Finds the one store of this backend among its direct children and creates it on the first call,
// so every caller with the same backend shares the same roles.
DevRoles& DevRoles::of(FakeBackend& backend) {
    if (auto* existing = backend.findChild<DevRoles*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    // No delete is needed: the constructor makes the backend the QObject parent, which owns the
    // store and also lets the next findChild call see it.
    return *new DevRoles(backend);
}

DevRoles::DevRoles(FakeBackend& backend) : QObject(&backend) {
}

// Returns the company's own list by reference, so changes made by a caller persist. Any id not met
// before, even one no account uses, gets the same seven starting roles.
QList<DevRoles::Role>& DevRoles::rolesOf(const QString& companyId) {
    auto found = roles_.find(companyId);
    if (found == roles_.end()) {
        // A fixed time rather than the clock, so seeded roles report the same creation time on
        // every run.
        const QString created = QStringLiteral("2025-03-07T08:15:00.000000Z");
        // Ids 1 and 3 must stay in this list because membershipRole dereferences them without a
        // check. Intern spells out its permissions since "intern" is not in kDevSystemKeys and
        // devDefaultsFor would give it none.
        QList<Role> roles{
            {"1", "Owner", "owner", "owner", allSlugs(), created},
            {"2", "Manager", "manager", "management", devDefaultsFor("management"), created},
            {"3", "Staff", "staff", "staff", devDefaultsFor("staff"), created},
            {"4", "Contractor", "contractor", "contractor", devDefaultsFor("contractor"), created},
            {"5", "Intern", "intern", "intern", {"view_core_knowledge"}, created},
            // Positions the request templates and their approval steps name.
            {"6", "Accountant", "accountant", "staff", devDefaultsFor("staff"), created},
            {"7", "IT Officer", "it-officer", "staff", devDefaultsFor("staff"), created},
        };
        // insert returns an iterator to the new entry, so both paths end at the same return.
        found = roles_.insert(companyId, roles);
    }
    return *found;
}

// The pointer leads into the stored list, which lets callers edit the role in place. Appending to
// that list may move its elements, so don't keep the pointer across an append.
DevRoles::Role* DevRoles::role(const QString& companyId, const QString& roleId) {
    for (Role& role : rolesOf(companyId)) {
        if (role.id == roleId) {
            return &role;
        }
    }
    return nullptr;
}

// Maps the role word of a membership to a stored role: "owner" gives id 1 and any other word gives
// id 3, Staff.
const DevRoles::Role& DevRoles::membershipRole(const QString& companyId,
                                               const QString& membershipRole) {
    // The dereference relies on rolesOf seeding both ids and on no route here removing a role.
    return *role(companyId, membershipRole == QLatin1String("owner") ? "1" : "3");
}

// The short form used by the current, detail and write replies. It leaves out the company and the
// times, which listItemJson adds for the list.
QJsonObject DevRoles::roleJson(const Role& role) {
    return QJsonObject{{"id", role.id},
                       {"name", role.name},
                       {"slug", role.slug},
                       {"system_type", role.systemType},
                       {"permissions", QJsonArray::fromStringList(role.permissions)}};
}

QJsonObject DevRoles::listItemJson(const QString& companyId, const Role& role) {
    QJsonObject json = roleJson(role);
    json.insert("company_id", companyId);
    json.insert("created_at", role.createdAt);
    // A role keeps no time of its last edit, so the creation time is repeated here and does not
    // move after an update.
    json.insert("updated_at", role.createdAt);
    json.insert("deleted_at", QJsonValue::Null);
    return json;
}

// Gives the owner role the whole table, so a newly added row reaches seeded owners whatever its
// defaults say.
QStringList DevRoles::allSlugs() {
    QStringList slugs;
    for (const DevPermission& p : kDevPermissions) {
        slugs << QString::fromLatin1(p.slug);
    }
    return slugs;
}

// Folds the flat table into groups, subgroups and items in a single pass. A change of group or
// subgroup between neighbouring rows closes what was open, so the row order decides the shape of
// the reply.
QJsonArray DevRoles::catalogue() {
    QJsonArray groups;
    QString groupName;
    QString subName;
    QJsonArray subGroups;
    QJsonArray items;
    // Moves the collected items into the current subgroup and empties the collector. With no name
    // set yet, as at the first row, nothing is appended.
    const auto closeSub = [&] {
        if (!subName.isEmpty()) {
            subGroups.append(QJsonObject{{"name", subName}, {"permissions", items}});
        }
        items = QJsonArray();
    };
    // Closes the open subgroup first; otherwise the last subgroup of a group would be missing from
    // the object appended here.
    const auto closeGroup = [&] {
        closeSub();
        if (!groupName.isEmpty()) {
            groups.append(QJsonObject{{"name", groupName}, {"sub_groups", subGroups}});
        }
        subGroups = QJsonArray();
    };
    // Ids count rows from 1, so a row inserted in the middle shifts the ids of those after it.
    // Roles are unaffected because they store slugs.
    int id = 1;
    for (const DevPermission& p : kDevPermissions) {
        if (groupName != QLatin1String(p.group)) {
            closeGroup();
            groupName = QString::fromLatin1(p.group);
            // Forgets the old subgroup, which closeGroup has already written. Without this, going
            // from User Management / Roles to Organization / Departments would make closeSub add
            // an empty "Roles" to Organization.
            subName.clear();
        }
        if (subName != QLatin1String(p.subGroup)) {
            closeSub();
            subName = QString::fromLatin1(p.subGroup);
        }
        QJsonObject item{{"id", QString::number(id++)}, {"name", p.name}, {"slug", p.slug}};
        // Adds one boolean per system type. For view_user with "YYYY---", owner, bod, management
        // and supervisor become true and the other three false.
        for (int i = 0; i < 7; ++i) {
            item.insert(QLatin1String(kDevSystemKeys[i]), p.defaults[i] == 'Y');
        }
        items.append(item);
    }
    // The loop closes a group only when the next one begins, so the last group has to be closed
    // here.
    closeGroup();
    return groups;
}

// Roles, the permission catalogue and the system role types every company shares.
void seedRole(FakeBackend& backend) {
    // The handlers below outlive this function. Capturing these references binds them to the
    // objects themselves, not to the local names, so both stores must live as long as the routes
    // can be called.
    DevAccounts& accounts = DevAccounts::of(backend);
    DevRoles& roles = DevRoles::of(backend);
    FakeBackend* server = &backend;

    backend.on(
        "GET", QStringLiteral("/system-role/list"), [&accounts](const FakeHttpRequest& request) {
            if (!accounts.signedInUser(request)) {
                return DevAccounts::unauthenticated();
            }
            // Same keys and order as kDevSystemKeys, here paired with display names; the two lists
            // need to change together for a client to match these types with the catalogue's
            // fields.
            static const QList<std::pair<const char*, const char*>> types = {
                {"Owner", "owner"},           {"BOD", "bod"},     {"Management", "management"},
                {"Supervisor", "supervisor"}, {"Staff", "staff"}, {"Contractor", "contractor"},
                {"Entry", "entry"},
            };
            QJsonArray rows;
            for (const auto& [name, key] : types) {
                rows.append(QJsonObject{{"name", name}, {"key", key}});
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        });

    backend.on("GET", QStringLiteral("/permission/list"),
               [&accounts](const FakeHttpRequest& request) {
                   if (!accounts.signedInUser(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", DevRoles::catalogue()}});
               });

    backend.on("GET", QStringLiteral("/role/current"),
               [&accounts, &roles](const FakeHttpRequest& request) {
                   DevAccounts::User* user = accounts.signedInUser(request);
                   if (!user) {
                       return DevAccounts::unauthenticated();
                   }
                   // Looks up the membership for the company the user has open now, so the answer
                   // changes when the user switches company.
                   const DevAccounts::Membership* m =
                       accounts.membership(user->id, user->currentCompanyId);
                   // Not belonging to the current company is an ordinary answer, 200 with null
                   // data, rather than an error.
                   if (!m) {
                       return FakeHttpReply::json(200, QJsonObject{{"data", QJsonValue::Null}});
                   }
                   return FakeHttpReply::json(
                       200, QJsonObject{{"data", DevRoles::roleJson(roles.membershipRole(
                                                     m->companyId, m->role))}});
               });

    // A slim list for the user's current company; permissions are left out and no query is read.
    backend.on("GET", QStringLiteral("/role/options"),
               [&accounts, &roles](const FakeHttpRequest& request) {
                   DevAccounts::User* user = accounts.signedInUser(request);
                   if (!user) {
                       return DevAccounts::unauthenticated();
                   }
                   QJsonArray rows;
                   for (const DevRoles::Role& role : roles.rolesOf(user->currentCompanyId)) {
                       rows.append(QJsonObject{
                           {"id", role.id}, {"name", role.name}, {"system_type", role.systemType}});
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });

    backend.on("GET", QStringLiteral("/role/list"),
               [&accounts, &roles](const FakeHttpRequest& request) {
                   if (!accounts.signedInUser(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   // Unlike the options and detail routes, this one does not fall back to the
                   // user's current company: a missing company_id ends in a 422.
                   const QString companyId = request.query.queryItemValue("company_id");
                   if (companyId.isEmpty()) {
                       return DevAccounts::error(422, "company_id is required", "company_id");
                   }
                   const QString name = request.query.queryItemValue("name");
                   const QString type = request.query.queryItemValue("system_type");
                   QJsonArray rows;
                   // Both filters are optional and combine, so name=off with system_type=staff
                   // leaves only IT Officer of the seeded roles.
                   for (const DevRoles::Role& role : roles.rolesOf(companyId)) {
                       if (devRoleMatches(role, name, type)) {
                           rows.append(DevRoles::listItemJson(companyId, role));
                       }
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });

    backend.on(
        "GET", QStringLiteral("/role/detail/{id}"),
        [&accounts, &roles](const FakeHttpRequest& request) {
            DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            QString companyId = request.query.queryItemValue("company_id");
            // Role ids repeat between companies, since each starts with ids 1 to 7, so an id means
            // something only together with a company.
            if (companyId.isEmpty()) {
                companyId = user->currentCompanyId;
            }
            const DevRoles::Role* role = roles.role(companyId, request.param("id"));
            if (!role) {
                return DevAccounts::error(404, "role_not_found");
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", DevRoles::roleJson(*role)}});
        });

    // The two writes: a name is unique within a company.
    const auto write = [&accounts, &roles](const FakeHttpRequest& request,
                                           const QString& roleId) -> FakeHttpReply {
        if (!accounts.signedInUser(request)) {
            return DevAccounts::unauthenticated();
        }
        // A body that is not a JSON object turns into an empty object, which then fails the
        // company and name check instead of needing its own error.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString companyId = body.value("company_id").toString();
        // Trimmed before the comparison and the save, so " Staff " counts as the existing Staff
        // and a name of blanks counts as empty.
        const QString name = body.value("name").toString().trimmed();
        if (companyId.isEmpty() || name.isEmpty()) {
            return DevAccounts::error(422, "The name field is required.", "name");
        }
        QList<DevRoles::Role>& list = roles.rolesOf(companyId);
        // Skips the role being updated so it can keep its name or change only its letter case. On
        // create the roleId is empty, so every role is compared.
        for (const DevRoles::Role& other : list) {
            if (other.id != roleId && other.name.compare(name, Qt::CaseInsensitive) == 0) {
                return DevAccounts::error(422, "role_already_exists", "name");
            }
        }
        // The sent list replaces the old one as a whole; a body without "permissions" leaves the
        // role with none.
        QStringList permissions;
        for (const QJsonValue& slug : body.value("permissions").toArray()) {
            permissions << slug.toString();
        }
        // An empty roleId means create, so a null role has two meanings: the next check turns an
        // unknown id into a 404, and only a create goes on to the append.
        DevRoles::Role* role = roleId.isEmpty() ? nullptr : roles.role(companyId, roleId);
        if (!roleId.isEmpty() && !role) {
            return DevAccounts::error(404, "role_not_found");
        }
        if (!role) {
            // With seven seeded roles the first new id is "107", then "108". The ids stay unique
            // because the list only grows; removing roles would let a size-based id come up twice.
            // The slug is built once, "Night Guard" giving "night_guard", and a later rename
            // leaves it as it was.
            list.append({QString::number(list.size() + 100),
                         name,
                         name.toLower().replace(' ', '_'),
                         {},
                         {},
                         QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)});
            // Taken after the append, since the append may have moved the list's elements.
            role = &list.last();
        }
        // Create and update share these assignments, which is why the new entry was appended with
        // an empty type and no permissions.
        role->name = name;
        role->systemType = body.value("system_type").toString();
        role->permissions = permissions;
        return FakeHttpReply::json(
            roleId.isEmpty() ? 201 : 200,
            QJsonObject{{"success", true},
                        {"message", roleId.isEmpty() ? "Role created" : "Role updated"},
                        {"data", DevRoles::roleJson(*role)}});
    };
    // Both routes hold their own copy of the write helper, because the local one is gone once
    // seedRole returns.
    backend.on("POST", QStringLiteral("/role/store"),
               [write](const FakeHttpRequest& request) { return write(request, QString()); });
    backend.on(
        "POST", QStringLiteral("/role/update/{id}"),
        [write](const FakeHttpRequest& request) { return write(request, request.param("id")); });

    // Loopback only: replaces a role's permissions and tells every holder, so the app's
    // sidebar and gates change live.
    backend.on(
        "POST", QStringLiteral("/debug/roles/{company}/{id}/permissions"),
        [&accounts, &roles, server](const FakeHttpRequest& request) {
            // Checked before any lookup, so a caller from another machine gets 403 whether or not
            // the role exists.
            if (!request.peerAddress.isLoopback()) {
                return DevAccounts::error(403, "forbidden");
            }
            const QString companyId = request.param("company");
            DevRoles::Role* role = roles.role(companyId, request.param("id"));
            if (!role) {
                return DevAccounts::error(404, "role_not_found");
            }
            QStringList permissions;
            for (const QJsonValue& slug :
                 QJsonDocument::fromJson(request.body).object().value("permissions").toArray()) {
                permissions << slug.toString();
            }
            // Stored before any event goes out, so a client that reloads its role on the event
            // reads the new list.
            role->permissions = permissions;
            int told = 0;
            for (const DevAccounts::User& user : accounts.users()) {
                const DevAccounts::Membership* m = accounts.membership(user.id, companyId);
                // Compares through membershipRole, the same mapping /role/current uses, so the
                // users told are those whose current role would show the change in this company.
                // As that mapping yields only ids 1 and 3, other roles report 0 told.
                if (m && roles.membershipRole(companyId, m->role).id == role->id) {
                    // The event names the role but does not carry the permissions; the receiver
                    // has to fetch them.
                    server->pushEvent("private-App.Models.User." + user.id, "RolePermissionUpdated",
                                      QJsonObject{{"role_id", role->id}});
                    ++told;
                }
            }
            return FakeHttpReply::json(200, QJsonObject{{"told", told}});
        });
}
