/*
 * Drives the department chart's state layer against a fake HTTP backend, with no widgets involved.
 * The tests build an OrgHarness, let it serve the flat list from orgStateTree(), and then work on
 * providers read from its container: the organization list, the index that counts and walks the
 * hierarchy, the member lookup and the department form. The requests recorded by the backend show
 * what was sent and how often. Order matters: a route is set up before the call that uses it, and
 * the form tests hold a subscription for as long as they use the notifier.
 */
#include "org_test_support.h"

#include "dev_log_capture.h"
#include "features/organization_chart/presentation/department_form_notifier.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

// The list is flat; the parent ids alone make the hierarchy. "a" has three staff ids but a name
// for just u1, so a test can tell ids from names.
QJsonArray orgStateTree() {
    // root ─ a ─ a1, a2, a3
    //      └ b
    return QJsonArray{orgDepartmentJson("root", "Head Office"),
                      orgDepartmentJson("a", "Sales", "root",
                                        QJsonArray{orgMemberJson("u1", "Aye")},
                                        QJsonArray{"u1", "u2", "u3"}),
                      orgDepartmentJson("b", "Ops", "root"),
                      orgDepartmentJson("a1", "North", "a"),
                      orgDepartmentJson("a2", "South", "a"),
                      orgDepartmentJson("a3", "East", "a")};
}

// The roster knows u2 but neither u1 nor u4, so a name for u1 has to come from the department
// detail and u4 stays unnamed. With fail set, the message "down" is what the member test looks for
// in the log.
void orgServeRoster(ApiHarness& api, bool fail) {
    api.backend.on("GET", "/company/member-list/select", [fail](const FakeHttpRequest&) {
        if (fail) {
            return FakeHttpReply::json(500, QJsonObject{{"message", "down"}});
        }
        return FakeHttpReply::json(
            200,
            QJsonObject{
                {"data", QJsonArray{QJsonObject{{"id", "u2"}, {"name", "Bo Bo"}, {"profile", ""}},
                                    QJsonObject{{"id", "u9"}, {"name", "Zaw"}}}}});
    });
}

} // namespace

TEST(OrganizationNotifierTest, LoadsOnceAndReloadsOnlyAfterItsOwnSuccessfulWrites) {
    OrgHarness h;
    h.serveTree(orgStateTree());
    // The reply depends on the multipart "name" field, so one route can refuse "Broken" and accept
    // "New" within the same test.
    h.api.backend.on("POST", "/departments", [](const FakeHttpRequest& request) {
        for (const FakeHttpPart& part : request.multipartParts()) {
            if (part.name == "name" && part.body == "Broken") {
                return FakeHttpReply::json(500, QJsonObject{{"message", "nope"}});
            }
        }
        return FakeHttpReply::json(201, QJsonObject{{"data", orgDepartmentJson("n", "New")}});
    });
    EXPECT_TRUE(h.container.read(isOrganizationEmptyProvider));
    ASSERT_EQ(h.loadChart().size(), 6);
    EXPECT_FALSE(h.container.read(isOrganizationEmptyProvider));
    EXPECT_EQ(h.api.backend.requestsTo("/departments/tree").size(), 1);

    OrganizationNotifier& organization = h.container.read(organizationProvider);
    // The optional tells whether the task gave a result, the bool inside whether the write
    // succeeded. They are checked apart because a refused write is still a finished task.
    auto failed = runTask(organization.createTopLevel("Broken", std::nullopt, true, {}));
    ASSERT_TRUE(failed);
    EXPECT_FALSE(*failed);
    EXPECT_EQ(h.api.backend.requestsTo("/departments/tree").size(), 1);

    // The served tree has to grow before the write, because a successful create fetches it again:
    // 6 + 1 = 7 departments are then expected. Appending later would leave that reload with 6.
    h.tree.append(orgDepartmentJson("n", "New"));
    auto created = runTask(organization.createTopLevel("New", std::nullopt, true, {}));
    ASSERT_TRUE(created);
    EXPECT_TRUE(*created);
    EXPECT_EQ(h.api.backend.requestsTo("/departments/tree").size(), 2);
    EXPECT_EQ(h.container.read(organizationProvider).state().size(), 7);
}

TEST(OrganizationNotifierTest, SameLevelTakesTheSiblingsParentFromTheList) {
    struct Case {
        const char* name;
        QString sibling;
        std::optional<QString> parent;
    };
    const Case cases[] = {
        {"beside a sub-department", "a1", QStringLiteral("a")},
        {"beside a top-level department", "root", std::nullopt},
        {"beside a department no longer listed", "gone", std::nullopt},
    };
    for (const Case& c : cases) {
        // A new harness per case starts with an empty request log, so exactly one POST can be
        // expected below.
        OrgHarness h;
        h.serveTree(orgStateTree());
        h.api.backend.onJson("POST", "/departments", 201,
                             QJsonObject{{"data", orgDepartmentJson("n", "New")}});
        h.loadChart();
        auto saved = runTask(h.container.read(organizationProvider)
                                 .addSameLevel("New", std::nullopt, false, c.sibling, {}));
        ASSERT_TRUE(saved && *saved) << c.name;
        const auto requests = h.api.backend.requestsTo("/departments", "POST");
        ASSERT_EQ(requests.size(), 1) << c.name;
        // Stays empty unless a parent_ids[] part turns up, which tells a missing field from a sent
        // one: "a1" gives "a", while "root" and "gone" must send no such field.
        std::optional<QString> sent;
        for (const FakeHttpPart& part : requests[0].multipartParts()) {
            if (part.name == "parent_ids[]") {
                sent = QString::fromUtf8(part.body);
            }
        }
        EXPECT_EQ(sent, c.parent) << c.name;
    }
}

TEST(OrganizationIndexTest, CountsDescendantsAndWalksPathsEvenThroughBadLinks) {
    OrgHarness h;
    h.serveTree(orgStateTree());
    h.loadChart();
    // The count covers the whole subtree, not just direct children: a, b and the three below a
    // make 5. A leaf and an unlisted id both give 0.
    EXPECT_EQ(h.container.read(descendantCountProvider("root")), 5);
    EXPECT_EQ(h.container.read(descendantCountProvider("a3")), 0);
    EXPECT_EQ(h.container.read(descendantCountProvider("unknown")), 0);
    const QList<Department> children = h.container.read(childrenOfProvider("a"));
    QStringList names;
    for (const Department& d : children) {
        names << d.name;
    }
    // Children keep the order of the list; sorted by name, East would come first.
    EXPECT_EQ(names, (QStringList{"North", "South", "East"}));

    // x ⇄ y form a cycle; "x" is listed twice.
    QList<Department> looped;
    for (const auto& [id, parent] :
         QList<std::pair<QString, QString>>{{"x", "y"}, {"y", "x"}, {"x", "top"}, {"top", ""}}) {
        Department d;
        d.id = id;
        d.name = id.toUpper();
        // "top" is the row with an empty parent; leaving parentId unset makes it a top-level
        // department.
        if (!parent.isEmpty()) {
            d.parentId = parent;
        }
        looped.append(d);
    }
    const OrganizationIndex index(looped);
    // Down from x the walk finds y, whose child is x again, and stops: 1. From top it gets to x
    // through x's second row, then to y: 2. Without remembering visited ids the cycle would not
    // end.
    EXPECT_EQ(index.descendantCount("x"), 1);
    EXPECT_EQ(index.descendantCount("top"), 2);
    // Upwards, x's first row counts, the one with parent y: from y to x, then y again, where the
    // walk ends. The second row would have put TOP in front. The flag includes the department
    // itself, so x with false leaves just Y.
    EXPECT_EQ(index.pathNames("y", true), (QStringList{"X", "Y"}));
    EXPECT_EQ(index.pathNames("x", false), (QStringList{"Y"}));
}

TEST(DepartmentMembersProviderTest, FallsBackWhenTheDetailOrTheRosterFails) {
    struct Case {
        const char* name;
        bool detailFails;
        bool rosterFails;
        QStringList names; // "" for a placeholder
        QStringList initials;
        QString logLine;
    };
    // The ids come from the detail (u1, u2, u4) or, if that fails, from the list (u1, u2, u3). In
    // the second case u1 is a placeholder although the list names it Aye: the fallback takes over
    // the list's ids, not its names.
    const Case cases[] = {
        {"both answer", false, false, {"Aye", "Bo Bo", ""}, {"A", "BB", "?"}, {}},
        {"detail fails: the list's ids",
         true,
         false,
         {"", "Bo Bo", ""},
         {"?", "BB", "?"},
         "DepartmentMembers: detail fetch failed: broken"},
        {"roster fails: the detail's members",
         false,
         true,
         {"Aye", "", ""},
         {"A", "?", "?"},
         "DepartmentMembers: roster fetch failed: down"},
        {"both fail", true, true, {"", "", ""}, {"?", "?", "?"}, {}},
    };
    for (const Case& c : cases) {
        OrgHarness h;
        h.serveTree(orgStateTree());
        h.loadChart();
        h.api.backend.on("GET", "/departments/a", [&c](const FakeHttpRequest&) {
            if (c.detailFails) {
                return FakeHttpReply::json(500, QJsonObject{{"message", "broken"}});
            }
            return FakeHttpReply::json(
                200, QJsonObject{{"data", orgDepartmentJson("a", "Sales", "root",
                                                            QJsonArray{orgMemberJson("u1", "Aye")},
                                                            QJsonArray{"u1", "u2", "u4"})}});
        });
        orgServeRoster(h.api, c.rosterFails);
        // Created before the provider is listened to, so that lines logged by its fetches are
        // caught.
        DevLogCapture log;
        AsyncValue<QList<DepartmentMember>> seen;
        auto subscription = h.container.listen(
            departmentMembersProvider("a"),
            [&seen](const AsyncValue<QList<DepartmentMember>>& v) { seen = v; }, true);
        spinUntil([&] { return !seen.isLoading(); });
        // Failed requests must still end in a value: even with both down, the provider gives three
        // placeholders rather than an error.
        ASSERT_TRUE(seen.hasValue()) << c.name;
        QStringList names;
        QStringList initials;
        for (const DepartmentMember& member : seen.value()) {
            names << member.name;
            initials << member.initials;
        }
        EXPECT_EQ(names, c.names) << c.name;
        EXPECT_EQ(initials, c.initials) << c.name;
        // An empty logLine leaves the log unchecked, which also applies to the case where both
        // requests fail.
        if (!c.logLine.isEmpty()) {
            EXPECT_EQ(log.lines.filter(c.logLine).size(), 1) << c.name;
        }
    }
}

TEST(DepartmentFormNotifierTest, EditSeedsFromTheListThenTheDetail) {
    OrgHarness h;
    h.serveTree(orgStateTree());
    h.loadChart();
    QPointer<FakeHttpResponder> pending;
    h.api.backend.onDeferred(
        "GET", "/departments/a",
        [&pending](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    h.api.backend.onJson("POST", "/departments/a", 200,
                         QJsonObject{{"data", orgDepartmentJson("a", "Sales")}});
    const DepartmentFormKey key{std::nullopt, QStringLiteral("a"), DepartmentFormMode::edit};
    // The subscription keeps the form alive. The notifier below is a reference into it, so it may
    // be used just while this variable is in scope.
    auto form = h.container.listen(departmentFormProvider(key), [] {});
    DepartmentFormNotifier& notifier = h.container.read(departmentFormProvider(key));
    // The list alone fills a first version of the form, while isSeeding marks that the detail is
    // still awaited.
    EXPECT_EQ(notifier.state().name, "Sales");
    EXPECT_EQ(notifier.state().selectedStaffIds, (QStringList{"u1", "u2", "u3"}));
    EXPECT_EQ(notifier.state().staffName("u1"), std::optional<QString>("Aye"));
    EXPECT_TRUE(notifier.state().isSeeding);

    // Editable while seeding, but never submitted.
    notifier.setName("Sales & Marketing");
    auto refused = runTask(notifier.submit());
    ASSERT_TRUE(refused);
    EXPECT_FALSE(*refused);
    EXPECT_TRUE(h.api.backend.requestsTo("/departments/a", "POST").isEmpty());

    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    pending->send(FakeHttpReply::json(
        200, QJsonObject{{"data", orgDepartmentJson("a", "Sales", "root",
                                                    QJsonArray{orgMemberJson("u4", "Daw")},
                                                    QJsonArray{"u3", "u4", "u1", "u2"})}}));
    ASSERT_TRUE(spinUntil([&] { return !notifier.state().isSeeding; }));
    const DepartmentFormState& seeded = notifier.state();
    // The name was edited during seeding, so the detail's "Sales" must not overwrite it; the
    // untouched staff list is replaced. Known names are merged: Daw comes from the detail, Aye is
    // still there from the list.
    EXPECT_EQ(seeded.name, "Sales & Marketing");
    EXPECT_EQ(seeded.selectedStaffIds, (QStringList{"u3", "u4", "u1", "u2"}));
    EXPECT_EQ(seeded.staffName("u4"), std::optional<QString>("Daw"));
    EXPECT_EQ(seeded.staffName("u1"), std::optional<QString>("Aye"));

    // Back to the start: blanks around the name and the staff order do not count.
    notifier.setName("  Sales ");
    notifier.setStaff({{"u1", "Aye"}, {"u2", "B"}, {"u3", "C"}, {"u4", "Daw"}});
    EXPECT_FALSE(notifier.state().canSave());
    // canSave() compares with the seeded values instead of remembering that something was touched.
    // Setting a colour and clearing it again leads back to unsavable, while dropping u4 leaves
    // three ids against four.
    notifier.setColorCode(QStringLiteral("#E53935"));
    EXPECT_TRUE(notifier.state().canSave());
    notifier.setColorCode(std::nullopt);
    EXPECT_FALSE(notifier.state().canSave());
    notifier.removeStaff("u4");
    EXPECT_TRUE(notifier.state().canSave());
    auto saved = runTask(notifier.submit());
    ASSERT_TRUE(saved && *saved);
    const auto sent = h.api.backend.requestsTo("/departments/a", "POST");
    ASSERT_EQ(sent.size(), 1);
    QStringList staff;
    for (const FakeHttpPart& part : sent[0].multipartParts()) {
        if (part.name == "user_ids[]") {
            staff << QString::fromUtf8(part.body);
        } else if (part.name == "name") {
            // The name goes out trimmed, although the form was given blanks around it.
            EXPECT_EQ(part.body, "Sales");
        }
    }
    // The ids follow the order given to setStaff(), not that of the detail.
    EXPECT_EQ(staff, (QStringList{"u1", "u2", "u3"}));
}

TEST(DepartmentFormNotifierTest, UnknownEditStartsBlankAndFailuresSetTheErrorKey) {
    OrgHarness h;
    h.serveTree(orgStateTree());
    h.loadChart();
    h.api.backend.onJson("POST", "/departments/gone", 404, QJsonObject{{"message", "missing"}});
    const DepartmentFormKey key{std::nullopt, QStringLiteral("gone"), DepartmentFormMode::edit};
    auto form = h.container.listen(departmentFormProvider(key), [] {});
    DepartmentFormNotifier& notifier = h.container.read(departmentFormProvider(key));
    EXPECT_EQ(notifier.state().name, "");
    // The id is not in the list, so there is nothing to seed from and the form is open for input
    // at once.
    EXPECT_FALSE(notifier.state().isSeeding);
    EXPECT_FALSE(notifier.state().canSave());
    notifier.setName("   ");
    EXPECT_FALSE(notifier.state().canSave());
    notifier.setName("Gone");
    DevLogCapture log;
    auto saved = runTask(notifier.submit());
    ASSERT_TRUE(saved);
    EXPECT_FALSE(*saved);
    // The state holds a text key, not the server's own message "missing".
    EXPECT_EQ(notifier.state().error, std::optional<QString>("something_went_wrong"));
    EXPECT_FALSE(notifier.state().isLoading);
    EXPECT_EQ(
        log.lines.filter("DepartmentFormNotifier: submit failed - mode=DepartmentFormMode.edit")
            .size(),
        1);
    // Removing an id that is not selected keeps the error.
    notifier.removeStaff("nobody");
    EXPECT_TRUE(notifier.state().error.has_value());
    notifier.setName("Gone again");
    EXPECT_FALSE(notifier.state().error.has_value());
}

TEST(DepartmentFormNotifierTest, AResultAfterTheFormClosedChangesNothing) {
    OrgHarness h;
    h.serveTree(orgStateTree());
    h.loadChart();
    QPointer<FakeHttpResponder> pending;
    h.api.backend.onDeferred(
        "POST", "/departments",
        [&pending](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    const DepartmentFormKey key{QStringLiteral("a"), std::nullopt, DepartmentFormMode::addSub};
    std::optional<ProviderSubscription> form =
        h.container.listen(departmentFormProvider(key), [] {});
    DepartmentFormNotifier& notifier = h.container.read(departmentFormProvider(key));
    notifier.setName("Late");
    // TaskResult lets the test go on while the POST is held back; waiting for the result here
    // would block, as the reply is sent further down.
    TaskResult<bool> saving(notifier.submit());
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    EXPECT_TRUE(notifier.state().isLoading);
    form.reset(); // the sheet closes and its form goes
    // Comes between dropping the subscription and sending the reply, so that the 500 arrives when
    // the form is already gone. From form.reset() on, the notifier reference must not be used.
    h.api.time.advance(0);
    pending->send(FakeHttpReply::json(500, QJsonObject{{"message", "late"}}));
    ASSERT_TRUE(spinUntil([&] { return saving.isDone(); }));
    // The task still completes, with false, although no form is left to take the error.
    EXPECT_FALSE(saving.get());
    // A new form for the same key starts afresh.
    auto reopened = h.container.listen(departmentFormProvider(key), [] {});
    const DepartmentFormState& fresh = h.container.read(departmentFormProvider(key)).state();
    // The closed form held "Late"; a blank name shows that its state was not kept for the key.
    EXPECT_EQ(fresh.name, "");
    EXPECT_FALSE(fresh.error.has_value());
}
