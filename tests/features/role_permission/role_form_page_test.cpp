/*
 * Drives the role form in a shown window over a fake backend, pressing it with mouse clicks and
 * accessibility actions and then checking ticks, toasts and the bodies sent. The fixture's
 * constructor prepares the session, clock and default replies; a test adds or replaces replies and
 * calls open(), which returns once the form or a failure is showing. Permission rows are painted
 * by one tree widget, so helpers address them by row and not as child widgets.
 */
#include "role_test_support.h"

#include "json_fixture.h"
#include "recording_toasts.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "features/role_permission/presentation/offered/role_form_page.h"
#include "features/role_permission/presentation/role_form_notifier.h"
#include "features/role_permission/presentation/widgets/permission_tree_view.h"
#include "features/role_permission/presentation/widgets/role_form_error_widget.h"
#include "shared/toast/app_toast.h"
#include "test_env_path.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDateTime>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class RoleFormPageTest : public ::testing::Test {
protected:
    RoleFormPageTest() {
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.api.time);
        // Toasts are held back as repeats across the process: each test starts a minute later.
        static int minutes = 0;
        // The counter is raised before use, so the first test in a process runs at 09:01 and the
        // second at 09:02.
        h.api.time.setNow(
            QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()).addSecs(60 * ++minutes));
        h.setCompany(QStringList{"create_roles", "edit_roles"});
        h.api.backend.onJson("GET", "/permission/list", 200,
                             jsonFixture(testEnvPath("ROLE_FIXTURES_DIR"), "permission_list.json"));
        // Name and key differ so that tests can tell them apart: the form shows "BOD" and sends
        // "bod".
        h.api.backend.onJson(
            "GET", "/system-role/list", 200,
            QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "BOD"}, {"key", "bod"}}}}});
        h.api.backend.onJson("GET", "/role/list", 200, QJsonObject{{"data", QJsonArray{}}});
    }
    // AppToast is global to the process, so it must let go of this fixture's members before they
    // are destroyed.
    ~RoleFormPageTest() override {
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // Opens the page in a window of `width` and waits until its form (or failure) shows.
    RoleFormPage* open(std::optional<QString> roleId, bool skip = false, int width = 800) {
        window.resize(width, 700);
        auto* page = new RoleFormPage(h.container, std::move(roleId), skip, &window);
        // The window has no layout to size the page, so it is done by hand.
        page->resize(window.size());
        window.show();
        // The loading indicator is a state widget too: wait for the form or a failure.
        const bool settled = spinUntil([page] {
            QWidget* state = page->stateWidget();
            // A state widget with a loading indicator directly inside means still loading, and one
            // without it means a failure. With no state widget, the form counts as ready once it
            // has a submit button. Only direct children are searched, so an indicator nested
            // deeper does not count as loading.
            return state ? state->findChild<AppLoadingIndicator*>(
                               QString(), Qt::FindDirectChildrenOnly) == nullptr
                         : page->submitButton() != nullptr;
        });
        // A fatal assertion cannot be used in a function that returns a value, so the page is
        // returned even after a timeout.
        EXPECT_TRUE(settled) << "the form never left its loading view";
        // A new role's first ticks are set on the next turn of the event loop.
        spinUntil([] { return false; }, 50);
        return page;
    }
    // Clicks where a user would: on whatever child lies under the point.
    static void click(QWidget* w) {
        const QPoint point(8, w->height() / 2);
        // childAt() gives null where no child covers the point, and the widget itself is then
        // clicked. The point is converted because mouseClick() expects the target's own
        // coordinates.
        QWidget* target = w->childAt(point);
        if (!target) {
            target = w;
        }
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(w, point));
    }

    // A row of the painted permission tree: what it shows, and where a user clicks it.
    struct TreeRow {
        PermissionTreeView* tree;
        int row;
        // Looks the row up again on each call, so a TreeRow taken before a click shows the tick
        // after it. The row must be a valid index.
        bool value() const { return tree->rows()[std::size_t(row)].ticked; }
    };
    static TreeRow treeRow(RoleFormPage* page, PermissionTreeView::Kind kind, const QString& key) {
        PermissionTreeView* tree = page->permissionTree();
        EXPECT_NE(tree, nullptr);
        // Without a tree the row is -1, which click() rejects before indexing.
        return TreeRow{tree, tree ? tree->rowOf(kind, key) : -1};
    }
    static TreeRow permissionBox(RoleFormPage* page, const QString& id) {
        return treeRow(page, PermissionTreeView::Kind::permission, id);
    }
    static TreeRow subGroupBox(RoleFormPage* page, const QString& name) {
        return treeRow(page, PermissionTreeView::Kind::subGroup, name);
    }
    static TreeRow groupBox(RoleFormPage* page, const QString& name) {
        return treeRow(page, PermissionTreeView::Kind::group, name);
    }
    static void click(const TreeRow& box) {
        // A fatal assertion leaves just this helper; the test that called it carries on.
        ASSERT_GE(box.row, 0);
        QTest::mouseClick(box.tree, Qt::LeftButton, {},
                          box.tree->rows()[std::size_t(box.row)].hitRect.center());
    }

    // Members are destroyed in reverse order: the window goes first and takes its pages with it,
    // while the container and toasts they use still exist.
    RoleHarness h;
    RecordingToasts toasts;
    QWidget window;
};

} // namespace

TEST_F(RoleFormPageTest, BoxesFollowTicksAndOnlyChangedBoxesRepaint) {
    RoleFormPage* page = open(std::nullopt);
    ASSERT_GE(permissionBox(page, "p1").row, 0);
    EXPECT_EQ(page->skipButton(), nullptr) << "Skip only when asked";
    EXPECT_FALSE(permissionBox(page, "p1").value());

    struct Step {
        const char* box;
        int repainted;
        bool subRoles, groupUsers, all;
    };
    // The steps build on each other, and the count covers the latest click alone. p3 completes
    // Roles, so two boxes repaint, itself and Roles; p4 completes nothing and the count falls back
    // to 1. p5 also turns on User Management, and p6 turns on the select-all box as well.
    const Step steps[] = {
        {"p1", 1, false, false, false}, {"p2", 1, false, false, false},
        {"p3", 2, true, false, false},  {"p4", 1, true, false, false},
        {"p5", 3, true, true, false},   {"p6", 4, true, true, true},
    };
    for (const Step& step : steps) {
        click(permissionBox(page, step.box));
        EXPECT_TRUE(permissionBox(page, step.box).value()) << step.box;
        EXPECT_EQ(page->lastRefreshedBoxes(), step.repainted) << step.box;
        EXPECT_EQ(subGroupBox(page, "Roles").value(), step.subRoles) << step.box;
        EXPECT_EQ(groupBox(page, "User Management").value(), step.groupUsers) << step.box;
        EXPECT_EQ(page->selectAllBox()->value(), step.all) << step.box;
    }
    EXPECT_FALSE(subGroupBox(page, "Nothing yet").value()) << "an empty sub-group is never ticked";
    // Everything is ticked at this point, so pressing select-all clears it. The group press after
    // it then starts from an empty tree and ticks Organization's permissions, p6 among them.
    click(page->selectAllBox());
    EXPECT_FALSE(permissionBox(page, "p4").value());
    click(groupBox(page, "Organization"));
    EXPECT_TRUE(permissionBox(page, "p6").value());
    EXPECT_TRUE(groupBox(page, "Organization").value());
}

TEST_F(RoleFormPageTest, ScreenReadersSeeEveryRowAsACheckBoxTheyCanPress) {
    RoleFormPage* page = open(std::nullopt);
    PermissionTreeView* tree = page->permissionTree();
    ASSERT_NE(tree, nullptr);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tree);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), int(tree->rows().size()));
    const TreeRow box = permissionBox(page, "p4");
    // Accessible children are numbered like the tree's rows, so a row index works for both.
    QAccessibleInterface* row = list->child(box.row);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(list->indexOfChild(row), box.row);
    EXPECT_EQ(row->role(), QAccessible::CheckBox);
    EXPECT_EQ(row->text(QAccessible::Name), tree->rows()[std::size_t(box.row)].label);
    EXPECT_FALSE(row->state().checked);
    ASSERT_NE(row->actionInterface(), nullptr);
    // Presses without a mouse event; both the tree and the interface obtained beforehand must then
    // report the tick.
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(box.value());
    EXPECT_TRUE(row->state().checked);
    // The row is found where it is drawn.
    const QRect drawn = tree->rows()[std::size_t(box.row)].hitRect;
    // Accessibility positions are screen coordinates, while hitRect is relative to the tree.
    const QPoint middle = tree->mapToGlobal(drawn.center());
    // Compares pointers, so asking for the same row twice must give the same interface object.
    EXPECT_EQ(list->childAt(middle.x(), middle.y()), row);
}

TEST_F(RoleFormPageTest, ABlankNameSendsNothingAndAWriteKeepsTheButtonBusy) {
    h.api.backend.on("POST", "/role/store", [](const FakeHttpRequest&) {
        FakeHttpReply reply = FakeHttpReply::json(201, QJsonObject{{"message", "Stored"}});
        // The delay keeps the write unfinished while the busy state is checked and the button is
        // pressed a second time.
        reply.delay = std::chrono::milliseconds(150);
        return reply;
    });
    RoleFormPage* page = open(std::nullopt, false, 900);
    for (const char* blank : {"", "   "}) {
        page->nameField()->setText(QString::fromLatin1(blank));
        click(page->submitButton());
        EXPECT_EQ(page->nameField()->shownError(), QStringLiteral("Please enter a role name"));
    }
    // The padding must be gone from the body sent, which holds "Night shift".
    page->nameField()->setText(QStringLiteral("  Night shift "));
    click(page->submitButton());
    // The condition is false throughout, so this just runs the event loop for the full limit,
    // giving a wrongly sent request time to show up.
    spinUntil([] { return false; }, 30);
    // The exact list also proves that the blank names raised no error toast; their message appears
    // at the field.
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"Please select at least one permission"});
    EXPECT_TRUE(h.api.backend.requestsTo("/role/store", "POST").isEmpty());

    click(permissionBox(page, "p4"));
    click(page->submitButton());
    // Checked straight after the click, so the button has to turn busy before the reply arrives.
    EXPECT_TRUE(page->submitButton()->isLoading());
    click(page->submitButton());
    // Waits for the write to finish before counting, so a second request would have been recorded
    // by then.
    ASSERT_TRUE(spinUntil(
        [&] { return toasts.texts(ToastKind::info).contains("Role created successfully!"); }));
    const auto posts = h.api.backend.requestsTo("/role/store", "POST");
    ASSERT_EQ(posts.size(), 1) << "a second press while writing does nothing";
    EXPECT_EQ(
        posts[0].body,
        QByteArray(R"({"company_id":"c1","name":"Night shift","permissions":["view_user"]})"));
}

TEST_F(RoleFormPageTest, EditShowsTheRolesOwnTicksAndTypeAndChecksBeforeSending) {
    // The role's permissions come with capitals and a space, yet they must still tick p1 and p5.
    h.api.backend.onJson(
        "GET", "/role/detail/r7", 200,
        QJsonObject{{"data", QJsonObject{{"id", "r7"},
                                         {"name", "Board"},
                                         {"slug", "board"},
                                         {"permissions", QJsonArray{"View_Roles", "Invite user"}},
                                         {"system_type", "bod"}}}});
    h.api.backend.onJson("POST", "/role/update/r7", 200, QJsonObject{{"message", "Updated"}});
    RoleFormPage* page = open(QStringLiteral("r7"), false, 700);
    // The name field may not exist yet, so the pointer is tested before its text.
    ASSERT_TRUE(
        spinUntil([&] { return page->nameField() && page->nameField()->text() == "Board"; }));
    EXPECT_EQ(page->typeController()->text(), QStringLiteral("BOD"));
    EXPECT_TRUE(permissionBox(page, "p1").value());
    EXPECT_TRUE(permissionBox(page, "p5").value());
    EXPECT_FALSE(permissionBox(page, "p2").value())
        << "the role's own ticks, not the type's defaults";
    EXPECT_EQ(page->submitButton()->text(), QStringLiteral("Update"));

    // With some boxes ticked, the first press of select-all ticks the rest and the second clears
    // them all, leaving nothing to send.
    click(page->selectAllBox());
    EXPECT_TRUE(permissionBox(page, "p2").value());
    click(page->selectAllBox());
    EXPECT_FALSE(permissionBox(page, "p1").value());
    click(page->submitButton());
    spinUntil([] { return false; }, 30);
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"Please select at least one permission"});
    EXPECT_TRUE(h.api.backend.requestsTo("/role/update/r7", "POST").isEmpty());

    click(permissionBox(page, "p6"));
    click(page->submitButton());
    ASSERT_TRUE(
        spinUntil([&] { return !h.api.backend.requestsTo("/role/update/r7", "POST").isEmpty(); }));
    // Only p6 is ticked, so the role's earlier permissions are absent, while the untouched type
    // goes back as its key.
    EXPECT_EQ(
        h.api.backend.requestsTo("/role/update/r7", "POST")[0].body,
        QByteArray(
            R"({"name":"Board","company_id":"c1","permissions":["view_department"],"system_type":"bod"})"));
}

TEST_F(RoleFormPageTest, ADeniedCatalogueOffersNoRetryAndSkipShowsWhenAsked) {
    struct Case {
        int status;
        const char* message;
        bool retry;
    };
    // A 403 would be refused again, so no retry button is expected; a 500 may pass, so one is.
    const Case cases[] = {
        {403, "permission_denied_for_view_roles", false},
        {500, "Catalogue is down.", true},
    };
    for (const Case& c : cases) {
        h.api.backend.onJson("GET", "/permission/list", c.status,
                             QJsonObject{{"message", QString::fromLatin1(c.message)}});
        // Drops the catalogue the container holds, so the next page fetches it and meets the reply
        // just registered.
        h.container.invalidate(permissionGroupsProvider);
        RoleFormPage* page = open(std::nullopt, true);
        ASSERT_TRUE(spinUntil([&] {
            return qobject_cast<RoleFormErrorWidget*>(page->stateWidget());
        })) << c.status;
        auto* error = qobject_cast<RoleFormErrorWidget*>(page->stateWidget());
        EXPECT_EQ(error->retryButton() != nullptr, c.retry) << c.status;
        // Deleting the page also removes it from the window, so the next case opens in an empty
        // one and nothing is deleted twice.
        delete page;
    }
    // Brings back the working catalogue, since the skip button is looked for on a form that has
    // loaded.
    h.api.backend.onJson("GET", "/permission/list", 200,
                         jsonFixture(testEnvPath("ROLE_FIXTURES_DIR"), "permission_list.json"));
    h.container.invalidate(permissionGroupsProvider);
    RoleFormPage* page = open(std::nullopt, true);
    ASSERT_TRUE(spinUntil([&] { return page->skipButton() != nullptr; }));
    EXPECT_EQ(page->skipButton()->text(), QStringLiteral("Skip"));
}
