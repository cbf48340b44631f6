/*
 * Feeds short JSON texts to the role-permission records and checks the parsed fields, the equality
 * rules and the JSON or text written back. Two outcomes of a parse are kept apart: a missing key
 * may fall back to a default, while a value of the wrong JSON type ends in JsonShapeError.
 * Equality is looser than the fields suggest, since permission order, dates and default flags stay
 * out of it. Written JSON is checked for key order too. The tests share roleJson and no state, so
 * they can run in any order.
 */
#include "core/types/json_fields.h"
#include "features/role_permission/data/models/role_permission_requests.h"
#include "features/role_permission/domain/entities/permission_group.h"
#include "features/role_permission/domain/entities/role_detail.h"
#include "features/role_permission/domain/entities/role_list_item.h"
#include "features/role_permission/domain/entities/role_option.h"
#include "features/role_permission/domain/entities/system_role_type.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Text that isn't valid JSON, or whose top level isn't an object, comes back as an empty object
// instead of an error. A typo in a literal would therefore be tested as if it were {}.
QJsonObject roleJson(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

// Runs through the 49 ordered pairs of the seven types, then through keys outside the table.
// Direction matters: owner may start with entry, but entry may start with nobody.
TEST(SystemRoleTypeTest, PersonalChatFollowsTheLevelTable) {
    // Rows: own type; columns: the other member's, in the table's order. Y may start.
    const char* keys[] = {"owner", "bod",        "management", "supervisor",
                          "staff", "contractor", "entry"};
    // Read as table[from][to]. table[3][3] is 'Y', so two supervisors may chat, while table[4][4]
    // is '-', so two staff members may not. A new type needs a key, a row, one more character in
    // the other rows and a higher bound in both loops.
    const char* table[] = {
        "YYYYYYY", // owner
        "-YYYYYY", // bod
        "--YYYYY", // management
        "---YYYY", // supervisor
        "------Y", // staff
        "------Y", // contractor
        "-------", // entry
    };
    for (int from = 0; from < 7; ++from) {
        for (int to = 0; to < 7; ++to) {
            const bool expected = table[from][to] == 'Y';
            EXPECT_EQ(SystemRoleType::canStartPersonalChat(QString::fromLatin1(keys[from]),
                                                           QString::fromLatin1(keys[to])),
                      expected)
                << keys[from] << " -> " << keys[to];
        }
    }
    // The two ends are optional because a member may have no type at all, which is a different
    // input from an empty key.
    struct Case {
        std::optional<QString> from;
        std::optional<QString> to;
        bool expected;
    };
    // An unknown, empty or missing key on one side is enough for a refusal, even when the other
    // side is owner. The last three rows repeat table entries in mixed case: Supervisor to
    // SUPERVISOR is table[3][3], true, and STAFF to Contractor is table[4][5], false.
    const Case odd[] = {
        {QStringLiteral("owner"), QStringLiteral("external_user"), false},
        {QStringLiteral("external_user"), QStringLiteral("entry"), false},
        {QStringLiteral("owner"), QStringLiteral(""), false},
        {std::nullopt, QStringLiteral("entry"), false},
        {QStringLiteral("owner"), std::nullopt, false},
        {QStringLiteral("Supervisor"), QStringLiteral("SUPERVISOR"), true},
        {QStringLiteral("STAFF"), QStringLiteral("Contractor"), false},
        {QStringLiteral("Staff"), QStringLiteral("ENTRY"), true},
    };
    for (const Case& c : odd) {
        EXPECT_EQ(SystemRoleType::canStartPersonalChat(c.from, c.to), c.expected)
            << c.from.value_or("<none>").toStdString() << " -> "
            << c.to.value_or("<none>").toStdString();
    }
}

// Checks fromKey and rankOf on the same keys, as both must ignore case and both must give nullopt
// for a key they don't know.
TEST(SystemRoleTypeTest, KeysAreFoundWhateverTheirCase) {
    struct Case {
        std::optional<QString> key;
        std::optional<QString> name;
        std::optional<int> rank;
    };
    // Ranks aren't positions in the list: staff and contractor share 4, so entry is 5 although it
    // stands seventh. BOD keeps its capitals as a name, so names can't be derived from keys by
    // raising the first letter.
    const Case cases[] = {
        {QStringLiteral("owner"), QStringLiteral("Owner"), 0},
        {QStringLiteral("BOD"), QStringLiteral("BOD"), 1},
        {QStringLiteral("Management"), QStringLiteral("Management"), 2},
        {QStringLiteral("Supervisor"), QStringLiteral("Supervisor"), 3},
        {QStringLiteral("staff"), QStringLiteral("Staff"), 4},
        {QStringLiteral("CONTRACTOR"), QStringLiteral("Contractor"), 4},
        {QStringLiteral("entry"), QStringLiteral("Entry"), 5},
        {QStringLiteral("intern"), std::nullopt, std::nullopt},
        {QStringLiteral(""), std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<SystemRoleType> type = SystemRoleType::fromKey(c.key);
        // Turning the result into an optional name lets one comparison cover both outcomes: a
        // found type must have the right name, and an unknown key must give no type.
        EXPECT_EQ(type ? std::optional(type->name) : std::nullopt, c.name)
            << c.key.value_or("<none>").toStdString();
        EXPECT_EQ(SystemRoleType::rankOf(c.key), c.rank) << c.key.value_or("<none>").toStdString();
    }
    // Equal by key alone: the server may name the owner type differently.
    EXPECT_EQ(SystemRoleType::owner,
              SystemRoleType::fromJson(roleJson(R"({"name":"Boss","key":"owner"})")));
    // Lookup ignores case but equality doesn't: fromJson keeps the key as sent, so "Owner" differs
    // from "owner" even though the names match.
    EXPECT_NE(SystemRoleType::owner,
              SystemRoleType::fromJson(roleJson(R"({"name":"Owner","key":"Owner"})")));
    // As equality looks at the key alone, this pins the empty key and says nothing about the name.
    EXPECT_EQ(SystemRoleType::fromJson({}), (SystemRoleType{"", ""}));
    EXPECT_THROW(SystemRoleType::fromJson(roleJson(R"({"key":7})")), JsonShapeError);
    EXPECT_EQ(SystemRoleType::staff.toString(),
              QStringLiteral("SystemType(name: Staff, key: staff)"));
}

// Covers the lenient parse, the order-free comparison, the refusal of wrong types and the two
// written forms of one role.
TEST(RoleDetailTest, ParsesWithDefaultsAndComparesPermissionsWithoutOrder) {
    // An empty object is enough for a RoleDetail: texts become empty, the permissions an empty
    // list, and the system type nullopt, not an empty text.
    const RoleDetail empty = RoleDetail::fromJson({});
    EXPECT_EQ(empty.id, QString());
    EXPECT_EQ(empty.name, QString());
    EXPECT_EQ(empty.slug, QString());
    EXPECT_TRUE(empty.permissions.isEmpty());
    EXPECT_EQ(empty.systemType, std::nullopt);
    EXPECT_EQ(RoleDetail::fromJson(roleJson(R"({"permissions":null})")).permissions, QStringList());

    // The slugs stand in a chosen order, view_roles first. Comparison ignores that order, but the
    // written forms checked at the end must keep it.
    const RoleDetail a{"r1", "Lead", "lead", {"view_roles", "edit_roles"}, "management"};
    struct Case {
        const char* name;
        RoleDetail other;
        bool equal;
    };
    // Both a shorter and a longer list are needed here: a check that merely looked for one side's
    // slugs in the other would accept one of them. The row with create_roles has the same length,
    // so comparing sizes wouldn't be enough either.
    const Case cases[] = {
        {"same slugs, other order",
         {"r1", "Lead", "lead", {"edit_roles", "view_roles"}, "management"},
         true},
        {"one slug fewer", {"r1", "Lead", "lead", {"edit_roles"}, "management"}, false},
        {"one slug more",
         {"r1", "Lead", "lead", {"edit_roles", "view_roles", "x"}, "management"},
         false},
        {"other slug", {"r1", "Lead", "lead", {"edit_roles", "create_roles"}, "management"}, false},
        {"other type", {"r1", "Lead", "lead", {"edit_roles", "view_roles"}, std::nullopt}, false},
        {"other name", {"r1", "Head", "lead", {"edit_roles", "view_roles"}, "management"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a == c.other, c.equal) << c.name;
    }

    // A missing key gets a default, but a present value of the wrong type is refused. One bad
    // element is enough: in ["a",3] the 3 makes the whole parse throw instead of being dropped.
    for (const char* bad : {R"({"id":5})", R"({"permissions":"view_roles"})",
                            R"({"permissions":["a",3]})", R"({"system_type":true})"}) {
        EXPECT_THROW(RoleDetail::fromJson(roleJson(bad)), JsonShapeError) << bad;
    }
    // Comparing the whole text fixes the key order as well. A QJsonObject would sort its keys and
    // put "permissions" before "slug".
    EXPECT_EQ(
        a.toJson().toJsonText(),
        QStringLiteral(R"({"id":"r1","name":"Lead","slug":"lead","permissions":["view_roles",)"
                       R"("edit_roles"],"system_type":"management"})"));
    EXPECT_EQ(a.toString(),
              QStringLiteral("RoleDetail(id: r1, name: Lead, slug: lead, permissions: "
                             "[view_roles, edit_roles], systemType: management)"));
}

TEST(RoleOptionTest, ParsesTextsAndRefusesOtherTypes) {
    EXPECT_EQ(RoleOption::fromJson(roleJson(R"({"id":"1","name":"Lead","system_type":"staff"})")),
              (RoleOption{"1", "Lead", QStringLiteral("staff")}));
    // With nothing sent, id and name are empty texts while the type is nullopt, so "no type" stays
    // distinct from a type with an empty key.
    EXPECT_EQ(RoleOption::fromJson({}), (RoleOption{"", "", std::nullopt}));
    EXPECT_THROW(RoleOption::fromJson(roleJson(R"({"id":1})")), JsonShapeError);
}

// RoleListItem is stricter than RoleDetail: company_id and created_at must be there, and a date
// that can't be read fails the parse. Only deleted_at is shown here to be optional among the
// dates.
TEST(RoleListItemTest, RequiredKeysAndDatesDecideTheParse) {
    // created_at has six fractional digits and updated_at has none, so both forms of timestamp
    // have to parse.
    const QJsonObject full = roleJson(R"({"id":"r1","name":"Lead","slug":"lead","company_id":"c1",
        "permissions":["view_roles"],"system_type":"staff","created_at":"2025-03-07T08:00:00.000000Z",
        "updated_at":"2025-03-08T08:00:00Z"})");
    const RoleListItem item = RoleListItem::fromJson(full);
    EXPECT_EQ(item.companyId, QStringLiteral("c1"));
    EXPECT_EQ(item.deletedAt, std::nullopt) << "no deleted_at: no deletion date";
    // The day is taken in UTC because a local day depends on the machine: 08:00 UTC on 7 March is
    // 23:00 on 6 March at nine hours behind.
    EXPECT_EQ(item.createdAt.toUTC().date(), QDate(2025, 3, 7));
    // The list is ordered, so this checks the sequence in which keys are written. deleted_at is
    // among them although the item has no deletion date; it is written as null, not left out.
    EXPECT_EQ(item.toJson().keys(),
              (QList<QString>{"id", "name", "slug", "company_id", "permissions", "system_type",
                              "created_at", "updated_at", "deleted_at"}));
    EXPECT_TRUE(item.toJson().toJsonText().endsWith(QStringLiteral("\"deleted_at\":null}")));

    struct Case {
        const char* name;
        const char* key;
        QJsonValue value; // undefined: removed
    };
    // Each row spoils a single key of the full object, so a throw can be put down to that key.
    // "2025-13-45" has the outline of a date but names a thirteenth month, which shows that the
    // shape alone isn't accepted.
    const Case failing[] = {
        {"no company_id", "company_id", QJsonValue::Undefined},
        {"null company_id", "company_id", QJsonValue::Null},
        {"numeric company_id", "company_id", 3},
        {"no created_at", "created_at", QJsonValue::Undefined},
        {"created_at not a date", "created_at", "yesterday"},
        {"updated_at not a date", "updated_at", "2025-13-45"},
        {"deleted_at not a date", "deleted_at", "soon"},
        {"permission not text", "permissions", QJsonArray{1}},
    };
    for (const Case& c : failing) {
        // A fresh copy for each case keeps one case's damage out of the next.
        QJsonObject json = full;
        if (c.value.isUndefined()) {
            json.remove(QLatin1String(c.key));
        } else {
            json.insert(QLatin1String(c.key), c.value);
        }
        EXPECT_THROW(RoleListItem::fromJson(json), JsonShapeError) << c.name;
    }
    // Dates are not compared.
    RoleListItem later = item;
    later.updatedAt = later.updatedAt.addDays(3);
    EXPECT_EQ(item, later);
}

// A PermissionItem carries one flag per built-in type. The test checks how the flags default, how
// they are looked up by key and that equality ignores them, then moves on to the groups that hold
// such items.
TEST(PermissionCatalogueTest, FlagsDefaultToFalseAndAreNotCompared) {
    const PermissionItem bare =
        PermissionItem::fromJson(roleJson(R"({"id":"1","name":"View roles","slug":"view_roles"})"));
    // Walking builtIn() instead of a written list means a type added there is checked here too.
    for (const SystemRoleType& type : SystemRoleType::builtIn()) {
        EXPECT_FALSE(bare.defaultFor(type.key)) << type.key.toStdString();
    }
    PermissionItem flagged = bare;
    // Two flags now differ from bare, and the items must still be equal. Code that needs to notice
    // a changed flag can't rely on ==.
    flagged.owner = flagged.staff = true;
    EXPECT_EQ(bare, flagged);
    EXPECT_TRUE(flagged.defaultFor(QStringLiteral("staff")));
    // A key that matches no type gives false, not an exception.
    EXPECT_FALSE(flagged.defaultFor(QStringLiteral("intern")));
    EXPECT_EQ(flagged.toJson().keys(),
              (QList<QString>{"id", "name", "slug", "owner", "bod", "management", "supervisor",
                              "staff", "contractor", "entry"}));

    // The faults sit at different depths, from the group's own name down to one flag of one item.
    // Each must surface from PermissionGroup::fromJson, so a bad item refuses the whole group
    // instead of being skipped.
    for (
        const char* bad : {
            R"({"name":"G"})",                             // no sub_groups
            R"({"name":"G","sub_groups":[3]})",            // sub-group not object
            R"({"name":"G","sub_groups":[{"name":"S"}]})", // no permissions
            R"({"name":"G","sub_groups":[{"name":"S","permissions":["x"]}]})", // item not object
            R"({"name":"G","sub_groups":[{"name":"S","permissions":[{"id":"1","name":"n","slug":"s","owner":"yes"}]}]})",
            R"({"sub_groups":[]})", // no name
        }) {
        EXPECT_THROW(PermissionGroup::fromJson(roleJson(bad)), JsonShapeError) << bad;
    }
    // Sub-group A holds one permission and B holds two, so the flattened list is a, b, c.
    const PermissionGroup group = PermissionGroup::fromJson(roleJson(
        R"({"name":"Roles","sub_groups":[{"name":"A","permissions":[{"id":"1","name":"a","slug":"a"}]},
            {"name":"B","permissions":[{"id":"2","name":"b","slug":"b"},{"id":"3","name":"c","slug":"c"}]}]})"));
    // ASSERT ends the test on a wrong size, before index 2 is read from a list that may be too
    // short.
    ASSERT_EQ(group.allPermissions().size(), 3);
    EXPECT_EQ(group.allPermissions()[2].slug, QStringLiteral("c"));
    PermissionGroup reordered = group;
    std::swap(reordered.subGroups[0], reordered.subGroups[1]);
    EXPECT_EQ(group, reordered);
    // After the swap, index 1 is sub-group A, whose single permission is removed here. The groups
    // still have the same two sub-group names, so the inequality must come from comparing the
    // permissions inside.
    reordered.subGroups[1].permissions.removeLast();
    EXPECT_NE(group, reordered);
}

// Bodies are compared as text, since key order is part of what is checked. The two requests
// differ: with a type, store writes system_type before permissions and update writes it after.
TEST(RoleRequestTest, BodiesKeepTheirKeyOrder) {
    struct Case {
        const char* name;
        QString body;
        const char* expected;
    };
    // A missing type leaves the key out altogether, unlike the null that RoleListItem writes for
    // deleted_at. An empty permission list is still written, as []. The quoted name checks that
    // quotes inside a value are escaped.
    const Case cases[] = {
        {"store without type",
         RoleStoreRequest{"c1", "Lead", std::nullopt, {"a", "b"}}.toJson().toJsonText(),
         R"({"company_id":"c1","name":"Lead","permissions":["a","b"]})"},
        {"store with type",
         RoleStoreRequest{"c1", "Lead", QStringLiteral("staff"), {"a"}}.toJson().toJsonText(),
         R"({"company_id":"c1","name":"Lead","system_type":"staff","permissions":["a"]})"},
        {"update without type",
         RoleUpdateRequest{"Lead", "c1", {}, std::nullopt}.toJson().toJsonText(),
         R"({"name":"Lead","company_id":"c1","permissions":[]})"},
        {"update with type",
         RoleUpdateRequest{"Lead \"A\"", "c1", {"a"}, QStringLiteral("bod")}.toJson().toJsonText(),
         R"({"name":"Lead \"A\"","company_id":"c1","permissions":["a"],"system_type":"bod"})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.body, QString::fromUtf8(c.expected)) << c.name;
    }
    EXPECT_EQ(RolePermissionResponse::fromJson(
                  roleJson(R"({"success":true,"message":"Saved","data":{}})")),
              RolePermissionResponse{"Saved"});
    // An empty reply is accepted and reads as an empty message, while the next two lines show that
    // success and data are type-checked when they are present.
    EXPECT_EQ(RolePermissionResponse::fromJson({}), RolePermissionResponse{""});
    EXPECT_THROW(RolePermissionResponse::fromJson(roleJson(R"({"success":"yes"})")),
                 JsonShapeError);
    EXPECT_THROW(RolePermissionResponse::fromJson(roleJson(R"({"data":[]})")), JsonShapeError);
}
