/*
 * Serves the department endpoints of the fake backend from an in-memory list per company. One
 * state object is created while seeding and shared by the handlers through a shared pointer, so it
 * outlives the seeding call. Each department handler first finds the list of the signed-in user's
 * current company, then reads or edits it in place, and a reply that carries departments builds
 * them with the same JSON helper. Writes also pass a failure switch, which a separate debug route
 * sets, before their form or target is looked at.
 */
#include "dev_accounts.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

// The departments of the organization chart. Shwe Pyi (company 1) has a tree: Head Office
// with three divisions and six teams, a second top-level department, a team listed under two
// parents, one whose parent is not in the list, colours (one unreadable) and staff from the
// roster, the tree carrying three of a department's five members while its detail carries
// all five. Every other company starts without departments. Writes change the list;
// `POST /debug/departments {"fail_writes":true}` (loopback only) makes them answer 500.
namespace {

// An aggregate: the seed rows fill it by position, so a new or moved field must be matched in each
// row. The defaults of the last two fields apply to rows that stop early and to departments built
// from a form.
struct DevDepartment {
    QString id;
    QString name;
    QStringList parentIds;
    QStringList memberIds;
    QString color;
    bool share = true;
    // An inactive one is left out of "status=active" lists and the chart.
    bool active = true;
};

// Plain C strings, so the table needs no QString construction at start-up; devStaffName converts
// on lookup.
struct DevDepartmentStaff {
    const char* id;
    const char* name;
};

// Roster members of company 1 (see seed_member.cpp), and one who has left it: the chart
// shows "?" for them where only the roster is asked.
const DevDepartmentStaff kDevDepartmentStaff[] = {
    {"105", "Khin Thida Win"}, {"106", "Ye Yint Aung"}, {"107", "Joanna Myint"},
    {"108", "Phyo Wai Lin"},   {"199", "Former Staff"},
};

// Scans the short table in order and returns an empty string for an unknown id, which
// devDepartmentJson takes as the sign to skip that member.
QString devStaffName(const QString& id) {
    for (const DevDepartmentStaff& staff : kDevDepartmentStaff) {
        if (id == QLatin1String(staff.id)) {
            return QString::fromUtf8(staff.name);
        }
    }
    return QString();
}

// The id counter and the failure switch are shared by all companies; only the lists are kept
// apart, keyed by company id.
struct DevOrganization {
    QHash<QString, QList<DevDepartment>> byCompany;
    int nextId = 100;
    bool failWrites = false;
};

// Parents refer to ids within this list. For example, d12 hangs under both d11 and d3, d13 names
// d404, which no row has, and d14 is the one row that sets the seventh value, making it inactive.
QList<DevDepartment> devSeedDepartments() {
    return {
        {"d1", "Head Office", {}, {"105", "106"}, "#2437E0", true},
        {"d2", "Sales & Marketing", {"d1"}, {"105", "106", "107", "108", "199"}, "#E53935", true},
        {"d3", "Operations", {"d1"}, {"106"}, "#4CAF50", false},
        {"d4", "Finance", {"d1"}, {"105"}, "not-a-colour", true},
        {"d5", "Retail Sales", {"d2"}, {"107"}, "", true},
        {"d6", "Digital Marketing", {"d2"}, {}, "#CE93D8", true},
        {"d7", "Warehouse", {"d3"}, {"106", "108"}, "", true},
        {"d8", "Logistics", {"d3"}, {"108"}, "#FF9800", true},
        {"d9", "Accounts Payable", {"d4"}, {"105"}, "", false},
        {"d10", "Audit", {"d4"}, {}, "", true},
        {"d11", "Research Lab", {}, {"107"}, "#7C4DFF", true},
        {"d12", "Shared Services", {"d11", "d3"}, {"105"}, "", true},
        {"d13", "Pilot Team", {"d404"}, {"106"}, "", true},
        {"d14", "Old Sales Desk", {"d2"}, {}, "", true, false},
    };
}

// `carried`: how many members the reply lists in full (the tree lists at most three).
QJsonObject devDepartmentJson(const DevDepartment& department, int carried) {
    QJsonArray members;
    // The cut comes before the name lookup, so an unknown id among the first ones uses up a place
    // and the reply can list fewer than `carried`. With 3, d2 lists 105, 106 and 107, while
    // member_ids and member_count below still cover all five.
    for (const QString& id : department.memberIds.mid(0, carried)) {
        const QString name = devStaffName(id);
        if (name.isEmpty()) {
            continue;
        }
        members.append(QJsonObject{
            {"id", id}, {"name", name}, {"initials", name.left(1)}, {"profile", QJsonValue::Null}});
    }
    return QJsonObject{{"id", department.id},
                       {"name", department.name},
                       {"status", department.active ? "active" : "inactive"},
                       {"parent_ids", QJsonArray::fromStringList(department.parentIds)},
                       {"members", members},
                       {"member_ids", QJsonArray::fromStringList(department.memberIds)},
                       {"member_count", department.memberIds.size()},
                       {"members_share_reports", department.share ? 1 : 0},
                       {"color", department.color}};
}

// The multipart fields of a create or update; "name" is required.
std::optional<DevDepartment> devDepartmentFrom(const FakeHttpRequest& request) {
    // Parts may come in any order and unknown ones are ignored. Without a share part the default
    // true stays.
    DevDepartment department;
    bool named = false;
    for (const FakeHttpPart& part : request.multipartParts()) {
        const QString value = QString::fromUtf8(part.body);
        if (part.name == QLatin1String("name")) {
            department.name = value.trimmed();
            // A name of spaces only trims to nothing and counts as missing. If the part is
            // repeated, the last one decides.
            named = !department.name.isEmpty();
        } else if (part.name == QLatin1String("color")) {
            // Stored as sent, without a check that it is a readable colour.
            department.color = value;
        } else if (part.name == QLatin1String("members_share_reports")) {
            // Anything but exactly "1" turns sharing off.
            department.share = value == QLatin1String("1");
        } else if (part.name == QLatin1String("user_ids[]")) {
            // One part per member: ids keep the order sent, duplicates are kept, and none is
            // checked against the staff table.
            department.memberIds.append(value);
        } else if (part.name == QLatin1String("parent_ids[]")) {
            department.parentIds.append(value);
        }
    }
    if (!named) {
        return std::nullopt;
    }
    return department;
}

} // namespace

void seedOrganization(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    auto organization = std::make_shared<DevOrganization>();
    // Company ids are strings throughout, so this key has to equal the user's currentCompanyId as
    // text.
    organization->byCompany.insert(QStringLiteral("1"), devSeedDepartments());

    // The signed-in user's company's list, or null when nobody is signed in.
    const auto listOf = [&accounts,
                         organization](const FakeHttpRequest& request) -> QList<DevDepartment>* {
        DevAccounts::User* user = accounts.signedInUser(request);
        if (!user) {
            return nullptr;
        }
        // operator[] adds an empty list for a company not seen before, so a signed-in user never
        // gets null. The pointer leads into the hash, and a later insert may move its entries, so
        // look it up anew for each request and don't store it.
        return &organization->byCompany[user->currentCompanyId];
    };
    const auto listReply = [listOf](const FakeHttpRequest& request) {
        QList<DevDepartment>* list = listOf(request);
        if (!list) {
            return DevAccounts::unauthenticated();
        }
        // The same handler answers the plain list and the tree. The tree is always limited to
        // active departments; the plain list is only when asked with status=active, so without it
        // d14 is included.
        const bool onlyActive =
            request.query.queryItemValue(QStringLiteral("status")) == QLatin1String("active") ||
            request.path.endsWith(QLatin1String("/tree"));
        QJsonArray rows;
        for (const DevDepartment& department : *list) {
            if (department.active || !onlyActive) {
                // Three is the tree's short member list; the single-department replies pass 100
                // instead.
                rows.append(devDepartmentJson(department, 3));
            }
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    };
    backend.on("GET", QStringLiteral("/departments"), listReply);

    backend.on("GET", QStringLiteral("/departments/{id}"),
               [listOf, listReply](const FakeHttpRequest& request) {
                   // "/departments/tree" matches this route too.
                   if (request.param(QStringLiteral("id")) == QLatin1String("tree")) {
                       // Has to come before the id search, which would find no department called
                       // "tree" and answer 404.
                       return listReply(request);
                   }
                   QList<DevDepartment>* list = listOf(request);
                   if (!list) {
                       return DevAccounts::unauthenticated();
                   }
                   for (const DevDepartment& department : *list) {
                       // Inactive departments are found here too, as the active flag isn't looked
                       // at.
                       if (department.id == request.param(QStringLiteral("id"))) {
                           return FakeHttpReply::json(
                               200, QJsonObject{{"data", devDepartmentJson(department, 100)}});
                       }
                   }
                   return DevAccounts::error(404, QStringLiteral("Department not found"));
               });

    backend.on("POST", QStringLiteral("/departments"),
               [listOf, organization](const FakeHttpRequest& request) {
                   QList<DevDepartment>* list = listOf(request);
                   if (!list) {
                       return DevAccounts::unauthenticated();
                   }
                   // Checked after sign-in but before the form is parsed, so with the switch on
                   // even a request without a name gets 500, not 422.
                   if (organization->failWrites) {
                       return DevAccounts::error(500, QStringLiteral("Writes are switched off"));
                   }
                   std::optional<DevDepartment> department = devDepartmentFrom(request);
                   if (!department) {
                       return DevAccounts::error(422, QStringLiteral("The name field is required."),
                                                 QStringLiteral("name"));
                   }
                   // The counter is raised first, so the first department created gets d101, clear
                   // of the seeded d1 to d14. It is never lowered, so a deleted department's id
                   // isn't given out again.
                   department->id = QStringLiteral("d%1").arg(++organization->nextId);
                   list->append(*department);
                   return FakeHttpReply::json(
                       201, QJsonObject{{"data", devDepartmentJson(*department, 100)}});
               });

    backend.on("POST", QStringLiteral("/departments/{id}"),
               [listOf, organization](const FakeHttpRequest& request) {
                   QList<DevDepartment>* list = listOf(request);
                   if (!list) {
                       return DevAccounts::unauthenticated();
                   }
                   if (organization->failWrites) {
                       return DevAccounts::error(500, QStringLiteral("Writes are switched off"));
                   }
                   const std::optional<DevDepartment> changed = devDepartmentFrom(request);
                   if (!changed) {
                       return DevAccounts::error(422, QStringLiteral("The name field is required."),
                                                 QStringLiteral("name"));
                   }
                   for (DevDepartment& department : *list) {
                       if (department.id == request.param(QStringLiteral("id"))) {
                           // The form replaces these fields as a whole and isn't merged: leaving
                           // out the colour empties it, leaving out user_ids[] removes all
                           // members, and leaving out the share flag sets it to true. The id and
                           // the active flag keep their stored values.
                           department.name = changed->name;
                           department.color = changed->color;
                           department.share = changed->share;
                           department.memberIds = changed->memberIds;
                           return FakeHttpReply::json(
                               200, QJsonObject{{"data", devDepartmentJson(department, 100)}});
                       }
                   }
                   return DevAccounts::error(404, QStringLiteral("Department not found"));
               });

    backend.on("DELETE", QStringLiteral("/departments/{id}"),
               [listOf, organization](const FakeHttpRequest& request) {
                   QList<DevDepartment>* list = listOf(request);
                   if (!list) {
                       return DevAccounts::unauthenticated();
                   }
                   if (organization->failWrites) {
                       return DevAccounts::error(500, QStringLiteral("Writes are switched off"));
                   }
                   // The department and everything below it (through any of its parents).
                   QSet<QString> doomed{request.param(QStringLiteral("id"))};
                   // Repeats until a pass adds nothing, because a child may stand before its
                   // parent in the list. Deleting d3 adds d7, d8 and d12 in the first pass, and
                   // the second finds no more. One doomed parent is enough, so d12 goes although
                   // d11 stays. Ids already in the set are skipped, so parents that form a loop
                   // can't keep this running.
                   for (bool grew = true; grew;) {
                       grew = false;
                       for (const DevDepartment& department : *list) {
                           if (doomed.contains(department.id)) {
                               continue;
                           }
                           for (const QString& parent : department.parentIds) {
                               if (doomed.contains(parent)) {
                                   doomed.insert(department.id);
                                   grew = true;
                                   break;
                               }
                           }
                       }
                   }
                   // Removal waits until the set is complete, as the loops above are still walking
                   // the list. An id that matches nothing removes nothing and still gets the 200
                   // below.
                   list->removeIf([&doomed](const DevDepartment& department) {
                       return doomed.contains(department.id);
                   });
                   return FakeHttpReply::empty(200);
               });

    backend.on(
        "POST", QStringLiteral("/debug/departments"),
        [organization](const FakeHttpRequest& request) {
            if (!request.peerAddress.isLoopback()) {
                return DevAccounts::error(403,
                                          QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
            }
            // A body without the field, or with a value that isn't a boolean, reads as false and
            // so lets writes through again. The switch acts on every company's writes and needs no
            // sign-in to set.
            organization->failWrites =
                request.jsonObject().value(QStringLiteral("fail_writes")).toBool();
            return FakeHttpReply::json(200, QJsonObject{{"fail_writes", organization->failWrites}});
        });
}
