/*
 * Drives the role form and the two write notifiers against a permission catalogue read from a JSON
 * fixture. The form tests tick boxes, choose system types and fill the form from an existing role,
 * then compare boxes, slugs and state. The write tests send creations and updates to the fake
 * backend in a RoleHarness and check request bodies, the state left behind and the reads that
 * follow. Containers are fresh for each test or table case, while the steps inside a form test
 * build on each other.
 */
#include "role_test_support.h"

#include "json_fixture.h"

#include "features/role_permission/presentation/providers/enhanced_role_creation_notifier.h"
#include "features/role_permission/presentation/providers/role_update_notifier.h"
#include "features/role_permission/presentation/role_form_notifier.h"
#include "test_env_path.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Rows that aren't objects are left out. QJsonValue conversions fall back to empty values, so a
// body without a data array gives an empty catalogue instead of a failure here.
QList<PermissionGroup> formCatalogue() {
    QList<PermissionGroup> groups;
    const QJsonValue body = jsonFixture(testEnvPath("ROLE_FIXTURES_DIR"), "permission_list.json");
    for (const QJsonValue& row : body.toObject().value("data").toArray()) {
        if (row.isObject()) {
            groups.append(PermissionGroup::fromJson(row.toObject()));
        }
    }
    return groups;
}

// The boxes a form shows: each permission, each sub-group, each group and "Select All".
QStringList tickedBoxes(const RoleFormNotifier& form, const QList<PermissionGroup>& catalogue) {
    // The order is "all", then each group followed by its sub-groups, then the slugs. QStringList
    // compares element by element, so the expected lists must keep this order.
    QStringList boxes;
    if (form.areAllPermissionsSelected(catalogue)) {
        boxes.append("all");
    }
    for (const PermissionGroup& group : catalogue) {
        if (form.areAllGroupPermissionsSelected(group)) {
            boxes.append("group " + group.name);
        }
        for (const PermissionSubGroup& sub : group.subGroups) {
            if (form.areAllSubGroupPermissionsSelected(sub)) {
                boxes.append("sub " + sub.name);
            }
        }
    }
    boxes.append(form.getAllSelectedPermissionSlugs(catalogue));
    return boxes;
}

} // namespace

TEST(RoleFormStateTest, BoxesFollowThePermissionsTickedOneByOne) {
    ProviderContainer container;
    auto keep = container.listen(roleFormProvider, [] {});
    RoleFormNotifier& form = container.read(roleFormProvider);
    const QList<PermissionGroup> catalogue = formCatalogue();
    form.initializeForCreate(catalogue);
    // There is an entry for each permission, ticked or not: six exist here, yet after ticking p1
    // the first step lists only view_roles. The size is therefore no count of ticks.
    EXPECT_EQ(form.state().selectedPermissions.size(), 6);

    struct Step {
        const char* id;
        bool value;
        QStringList boxes;
    };
    // The steps add up on one form. Ticking p3 completes Roles, p5 completes Members and with it
    // User Management, and p6 completes Organization and so "all", even though Organization also
    // has a sub-group with no permissions. Unticking p2 then takes away "sub Roles", "group User
    // Management" and "all" in one go.
    const Step steps[] = {
        {"p1", true, {"view_roles"}},
        {"p2", true, {"view_roles", "create_roles"}},
        {"p3", true, {"sub Roles", "view_roles", "create_roles", "edit_roles"}},
        {"p4", true, {"sub Roles", "view_roles", "create_roles", "edit_roles", "view_user"}},
        {"p5",
         true,
         {"group User Management", "sub Roles", "sub Members", "view_roles", "create_roles",
          "edit_roles", "view_user", "invite_user"}},
        {"p6",
         true,
         {"all", "group User Management", "sub Roles", "sub Members", "group Organization",
          "sub Departments", "view_roles", "create_roles", "edit_roles", "view_user", "invite_user",
          "view_department"}},
        {"p2",
         false,
         {"sub Members", "group Organization", "sub Departments", "view_roles", "edit_roles",
          "view_user", "invite_user", "view_department"}},
    };
    for (const Step& step : steps) {
        form.togglePermission(QString::fromLatin1(step.id), step.value);
        EXPECT_EQ(tickedBoxes(form, catalogue), step.boxes) << step.id << " " << step.value;
    }
    // The empty sub-group is never ticked, and ticking it changes nothing.
    const PermissionSubGroup& empty = catalogue[1].subGroups[1];
    const RoleFormState before = form.state();
    form.toggleAllForSubGroup(empty, true);
    EXPECT_EQ(form.state(), before);

    // A partly ticked group becomes whole on the first tap (the box passes "not all").
    form.toggleAllForGroup(catalogue[0], !form.areAllGroupPermissionsSelected(catalogue[0]));
    EXPECT_TRUE(form.areAllPermissionsSelected(catalogue));
    form.toggleSelectAll(catalogue, false);
    EXPECT_TRUE(form.getAllSelectedPermissionSlugs(catalogue).isEmpty());

    // A catalogue without permissions leaves every box unticked.
    EXPECT_FALSE(form.areAllPermissionsSelected({}));
    // A group with no sub-groups counts as not selected, although nothing in it is unticked; a
    // plain all-of check would answer true.
    EXPECT_FALSE(form.areAllGroupPermissionsSelected(PermissionGroup{"Empty", {}}));
}

TEST(RoleFormStateTest, SystemTypesReplaceTicksAndEditFillsOnce) {
    ProviderContainer container;
    auto keep = container.listen(roleFormProvider, [] {});
    RoleFormNotifier& form = container.read(roleFormProvider);
    const QList<PermissionGroup> catalogue = formCatalogue();
    form.initializeForCreate(catalogue);
    form.togglePermission("p2", true);
    form.togglePermission("p6", true);
    form.togglePermission("outside", true);

    struct Step {
        std::optional<SystemRoleType> type;
        QStringList slugs;
    };
    // Each type replaces the catalogue ticks left by the one before. Of the starting ticks, staff
    // drops create_roles (p2) and has view_department (p6) in its own set; bod then removes
    // view_department and invite_user. The key intern and no type at all both leave the catalogue
    // without ticks.
    const Step steps[] = {
        {SystemRoleType::staff, {"view_user", "invite_user", "view_department"}},
        {SystemRoleType::bod, {"view_roles", "create_roles", "edit_roles", "view_user"}},
        {SystemRoleType::fromKey(QStringLiteral("intern")), {}},
        {SystemRoleType::entry, {"view_department"}},
        {std::nullopt, {}},
    };
    for (const Step& step : steps) {
        form.setSelectedSystemType(step.type, catalogue);
        EXPECT_EQ(form.getAllSelectedPermissionSlugs(catalogue), step.slugs)
            << (step.type ? step.type->key.toStdString() : "none");
        EXPECT_EQ(form.state().selectedSystemType, step.type);
    }
    EXPECT_TRUE(form.state().isTicked("outside")) << "ids outside the catalogue stay untouched";

    // The same list prepares once; a new list object prepares again.
    form.togglePermission("p1", true);
    form.initializeForCreate(catalogue);
    EXPECT_TRUE(form.state().isTicked("p1"));

    // Edit: slugs or names in any case, the role's own ticks, once.
    ProviderContainer edit;
    auto keepEdit = edit.listen(roleFormProvider, [] {});
    RoleFormNotifier& editForm = edit.read(roleFormProvider);
    // View_Roles matches a slug and Invite user a name, both regardless of case, while
    // unknown_slug matches nothing and is dropped. The result follows the catalogue, so edit_roles
    // comes before invite_user although the role lists them the other way round.
    const RoleDetail role{
        "r1", "Board", "board", {"View_Roles", "Invite user", "EDIT ROLES", "unknown_slug"}, "bod"};
    editForm.initializeForEdit(role, catalogue);
    EXPECT_EQ(editForm.getAllSelectedPermissionSlugs(catalogue),
              (QStringList{"view_roles", "edit_roles", "invite_user"}));
    // The type is taken over without its preset: choosing bod by hand also ticks create_roles and
    // view_user, but here the role's own permissions stand.
    EXPECT_EQ(editForm.state().selectedSystemType, SystemRoleType::bod);
    EXPECT_TRUE(editForm.state().isEditInitialized);
    // The form is already filled, so this call with an empty role is ignored. Without that guard a
    // repeated call would overwrite ticks changed since the first one.
    editForm.initializeForEdit(RoleDetail{}, catalogue);
    EXPECT_EQ(editForm.getAllSelectedPermissionSlugs(catalogue).size(), 3);

    // A new container is needed because a form is filled from a role only once. The type key
    // intern ends up as no selected type.
    ProviderContainer unknown;
    auto keepUnknown = unknown.listen(roleFormProvider, [] {});
    unknown.read(roleFormProvider)
        .initializeForEdit(RoleDetail{"r2", "Intern", "intern", {}, "intern"}, catalogue);
    EXPECT_EQ(unknown.read(roleFormProvider).state().selectedSystemType, std::nullopt);
}

TEST(RoleWriteFlowTest, CreateChecksBeforeSendingAndInvalidatesAfter) {
    struct Case {
        const char* name;
        bool company;
        bool catalogue;
        QHash<QString, bool> selection;
        std::optional<QString> error;
        bool needsCompany;
        bool sent;
    };
    // A missing company is reported through needsCompany with no error text, whereas the other two
    // refusals set error. "nothing ticked" passes an entry whose value is false, so the check has
    // to look at the values and not at whether the selection is empty.
    const Case cases[] = {
        {"no company", false, true, {{"p1", true}}, std::nullopt, true, false},
        {"catalogue not loaded",
         true,
         false,
         {{"p1", true}},
         QString("Permission groups not loaded"),
         false,
         false},
        {"nothing ticked",
         true,
         true,
         {{"p1", false}},
         QString("Please select at least one permission"),
         false,
         false},
        {"stored", true, true, {{"p1", true}, {"p6", true}}, std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        RoleHarness h;
        h.setCompany(c.company ? std::optional(QStringList{"create_roles"}) : std::nullopt);
        h.api.backend.onJson("GET", "/permission/list", 200,
                             jsonFixture(testEnvPath("ROLE_FIXTURES_DIR"), "permission_list.json"));
        h.api.backend.onJson("POST", "/role/store", 201, QJsonObject{{"message", "Created"}});
        h.api.backend.onJson("GET", "/role/list", 200, QJsonObject{{"data", QJsonArray{}}});
        // This listener keeps the list in use through the whole case; a second request after the
        // creation is what shows that the list was invalidated.
        auto keepList = h.container.listen(roleListProvider, [] {});
        std::optional<ProviderSubscription> keepCatalogue;
        if (c.catalogue) {
            keepCatalogue = h.container.listen(permissionGroupsProvider, [] {});
            ASSERT_TRUE(spinUntil(
                [&] { return h.container.read(permissionGroupsProvider).state().hasValue(); }));
        }
        // The first list request must be in before the creation starts, so that the later count of
        // 2 can only mean a second read. Without a company the list sends nothing and the expected
        // count is 0.
        ASSERT_TRUE(spinUntil([&] { return h.requestsTo("/role/list") == (c.company ? 1 : 0); }));
        auto& creation = h.container.read(enhancedRoleCreationProvider);
        auto done = finish(creation.createRoleFromForm(c.selection, "Lead", QString("staff")));
        ASSERT_TRUE(done.isDone()) << c.name;
        EXPECT_FALSE(creation.state().isLoading) << c.name;
        EXPECT_EQ(creation.state().error, c.error) << c.name;
        EXPECT_EQ(creation.state().needsCompany, c.needsCompany) << c.name;
        const auto posts = h.api.backend.requestsTo("/role/store", "POST");
        ASSERT_EQ(posts.size(), c.sent ? 1 : 0) << c.name;
        if (c.sent) {
            // The ticked ids p1 and p6 reach the server as the slugs view_roles and
            // view_department, a mapping that comes from the loaded catalogue. The comparison is
            // on bytes, so the order of the JSON keys matters too.
            EXPECT_EQ(
                posts[0].body,
                QByteArray(
                    R"({"company_id":"c1","name":"Lead","system_type":"staff","permissions":["view_roles","view_department"]})"));
            EXPECT_EQ(creation.state().successMessage, QStringLiteral("Created"));
            ASSERT_TRUE(spinUntil([&] { return h.requestsTo("/role/list") == 2; }))
                << "the role list is read again";
            ASSERT_TRUE(spinUntil([&] { return h.requestsTo("/permission/list") == 2; }));
            creation.clearMessages();
            EXPECT_EQ(creation.state(), RoleManagementState{});
        }
    }
}

TEST(RoleWriteFlowTest, AnUpdateInFlightIgnoresASecondCall) {
    RoleHarness h;
    h.setCompany(QStringList{"edit_roles"});
    h.api.backend.on("POST", "/role/update/r1", [](const FakeHttpRequest&) {
        FakeHttpReply reply = FakeHttpReply::json(200, QJsonObject{{"message", "Updated"}});
        reply.delay = std::chrono::milliseconds(100);
        return reply;
    });
    h.api.backend.onJson("POST", "/role/update/r2", 422,
                         QJsonObject{{"message", "role_already_exists"}});
    auto& update = h.container.read(roleUpdateProvider);
    // The reply takes 100 ms, so this update is still open when the second call is made. That call
    // ends without a request of its own, which the count of one POST confirms.
    TaskResult<void> first(update.updateRole("c1", "Lead", {"view_roles"}, "r1", std::nullopt));
    EXPECT_TRUE(update.state().isLoading);
    auto second = finish(update.updateRole("c1", "Lead", {"view_roles"}, "r1", std::nullopt));
    EXPECT_TRUE(second.isDone());
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    EXPECT_EQ(h.api.backend.requestsTo("/role/update/r1", "POST").size(), 1);
    EXPECT_EQ(update.state(),
              (RoleManagementState{false, std::nullopt, QString("Updated"), false}));
    EXPECT_EQ(h.api.backend.requestsTo("/role/update/r1", "POST")[0].body,
              QByteArray(R"({"name":"Lead","company_id":"c1","permissions":["view_roles"]})"))
        << "no type chosen: no system_type";

    // The guard is released once the first update ends, so this one is sent. The 422 message
    // becomes the error as it stands, and the earlier "Updated" is cleared, leaving one message at
    // a time.
    auto failed = finish(update.updateRole("c1", "Lead", {"view_roles"}, "r2", QString("bod")));
    EXPECT_EQ(update.state(),
              (RoleManagementState{false, QString("role_already_exists"), std::nullopt, false}));
}

TEST(RoleWriteFlowTest, ACreationInFlightIgnoresASecondCall) {
    struct Case {
        const char* name;
        std::function<QCoro::Task<void>(EnhancedRoleCreationNotifier&)> create;
    };
    // Case holds tasks without a result, so this wrapper awaits storeRole and drops its bool. Both
    // entry points can then run through the same loop.
    const auto storing = [](EnhancedRoleCreationNotifier& n) -> QCoro::Task<void> {
        QCoro::Task<bool> store = n.storeRole("c1", "Lead", {"view_roles"}, std::nullopt);
        co_await store;
    };
    const Case cases[] = {
        {"from the form",
         [](EnhancedRoleCreationNotifier& n) {
             return n.createRoleFromForm({{"p1", true}}, "Lead", std::nullopt);
         }},
        {"stored directly", storing},
    };
    for (const Case& c : cases) {
        RoleHarness h;
        h.setCompany(QStringList{"create_roles"});
        h.api.backend.onJson("GET", "/permission/list", 200,
                             jsonFixture(testEnvPath("ROLE_FIXTURES_DIR"), "permission_list.json"));
        h.api.backend.onJson("GET", "/role/list", 200, QJsonObject{{"data", QJsonArray{}}});
        h.api.backend.on("POST", "/role/store", [](const FakeHttpRequest&) {
            FakeHttpReply reply = FakeHttpReply::json(201, QJsonObject{{"message", "Created"}});
            reply.delay = std::chrono::milliseconds(100);
            return reply;
        });
        // createRoleFromForm needs the loaded catalogue to turn p1 into a slug; started earlier it
        // would end with an error and never reach the store request.
        auto keepCatalogue = h.container.listen(permissionGroupsProvider, [] {});
        ASSERT_TRUE(spinUntil(
            [&] { return h.container.read(permissionGroupsProvider).state().hasValue(); }));
        auto& creation = h.container.read(enhancedRoleCreationProvider);
        TaskResult<void> first(c.create(creation));
        EXPECT_TRUE(creation.state().isLoading) << c.name;
        auto second = finish(c.create(creation));
        EXPECT_TRUE(second.isDone()) << c.name;
        ASSERT_TRUE(spinUntil([&] { return first.isDone(); })) << c.name;
        EXPECT_EQ(h.api.backend.requestsTo("/role/store", "POST").size(), 1) << c.name;
        EXPECT_EQ(creation.state().successMessage, QStringLiteral("Created")) << c.name;
    }
}
