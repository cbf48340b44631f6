/*
 * Builds the desktop and mobile role list pages on a RoleHarness with canned replies and checks
 * what they contain. Session permissions and the reply to /role/list are set first, then a page is
 * constructed and the event loop is spun until the expected widgets exist. Assertions search the
 * widget tree by class, object name or label text, so they depend on the names and texts the
 * widgets carry.
 */
#include "role_test_support.h"

#include "json_fixture.h"
#include "unreadable_replies.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/views/list_error_view.h"

#include "common_widget/permission/permission_gate.h"
#include "common_widget/tables/reusable_table.h"
#include "features/role_permission/presentation/pages/role_and_permission_list_desktop_page.h"
#include "features/role_permission/presentation/pages/role_and_permission_list_mobile_page.h"
#include "features/role_permission/presentation/widgets/role_empty_state.h"
#include "features/role_permission/presentation/widgets/role_list_parts.h"
#include "test_env_path.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Searches all levels below root and includes hidden labels, so a text found here exists in the
// widget tree but need not be on screen.
QStringList labelTexts(QWidget* root) {
    QStringList out;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            out << label->text();
        }
    }
    return out;
}

// A gate builds its control only while the permission is held.
int builtEntries(QWidget* root, const char* name) {
    // The match is on the Qt object name. Renaming a widget gives 0 without a compile error, and
    // cases that expect 0 would still pass.
    return int(root->findChildren<QWidget*>(QString::fromLatin1(name)).size());
}

} // namespace

TEST(RoleListPagesTest, SystemTypesReadAsEachPageShowsThem) {
    struct Case {
        std::optional<QString> key;
        const char* desktop;
        const char* mobile;
    };
    // The keys supervisor and intern get a capital first letter, while BOD keeps its capitals. A
    // missing key reads as a dash on both pages.
    const Case cases[] = {
        {QStringLiteral("supervisor"), "Supervisor", "Supervisor"},
        {QStringLiteral("BOD"), "BOD", "BOD"},
        {QStringLiteral("intern"), "Intern", "Intern"},
        {QStringLiteral(""), "-", ""},
        {std::nullopt, "-", "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(role_list_parts::desktopSystemTypeText(c.key), QString::fromUtf8(c.desktop));
        EXPECT_EQ(role_list_parts::mobileSystemTypeText(c.key), QString::fromUtf8(c.mobile));
    }
}

TEST(RoleListPagesTest, EntriesFollowThePermissionsOnEveryView) {
    struct Case {
        const char* name;
        QStringList permissions;
        int width;
        bool mobilePage;
        int creates;
        int edits;
    };
    // The desktop page shows cards at 800 and a table at 1300. Its card view has no create entry
    // even with create_roles, unlike the mobile page at the same width, and its table has no
    // widget named editRoleEntry even with edit_roles.
    const Case cases[] = {
        {"cards, both", {"create_roles", "edit_roles"}, 800, false, 0, 4},
        {"cards, no edit", {"create_roles"}, 800, false, 0, 0},
        {"mobile page, both", {"create_roles", "edit_roles"}, 800, true, 1, 4},
        {"mobile page, none", {"view_roles"}, 800, true, 0, 0},
        {"table, create only", {"create_roles"}, 1300, false, 1, 0},
        {"table, edit only", {"edit_roles"}, 1300, false, 0, 0},
    };
    for (const Case& c : cases) {
        RoleHarness h;
        h.setCompany(c.permissions);
        // Offline, permissions come from the session role that setCompany has just stored, with no
        // request to /role/current, so each case's own list decides which entries are built.
        h.container.read(checkHasInternetProvider).set(false);
        h.api.backend.onJson("GET", "/role/list", 200,
                             jsonFixture(testEnvPath("ROLE_FIXTURES_DIR"), "role_list.json"));
        // Declared after the harness and therefore destroyed before it. The window owns the page
        // as its parent, so the page is gone before the container it was given.
        QWidget window;
        window.resize(c.width, 700);
        QWidget* page =
            c.mobilePage
                ? static_cast<QWidget*>(new RoleAndPermissionListMobilePage(h.container, &window))
                : static_cast<QWidget*>(new RoleAndPermissionListDesktopPage(h.container, &window));
        // The window has no layout, so the page would not follow its size. The width set here
        // decides between cards and table.
        page->resize(window.size());
        window.show();
        ASSERT_TRUE(spinUntil([&] {
            return !page->findChildren<QWidget*>("roleCard").isEmpty() ||
                   page->findChild<ReusableTable*>();
        })) << c.name;
        EXPECT_EQ(builtEntries(page, "createRoleEntry"), c.creates) << c.name;
        EXPECT_EQ(builtEntries(page, "editRoleEntry"), c.edits) << c.name;
        // Null for the mobile page, which skips both branches below. The widths 800 and 1300 lie
        // on either side of the 1280 limit.
        auto* desktop = qobject_cast<RoleAndPermissionListDesktopPage*>(page);
        if (desktop && c.width >= 1280) {
            ASSERT_NE(desktop->table(), nullptr) << c.name;
            EXPECT_EQ(desktop->table()->rowNumber(0), 1);
        } else if (desktop) {
            EXPECT_EQ(desktop->table(), nullptr) << c.name;
            const QStringList texts = labelTexts(page);
            for (const char* shown : {"Night shift", "Supervisor", "Intern", "-"}) {
                EXPECT_TRUE(texts.contains(QString::fromLatin1(shown))) << c.name << " " << shown;
            }
        }
    }
}

TEST(RoleListPagesTest, NoCompanyAndAnEmptyListHaveTheirOwnStates) {
    {
        RoleHarness h;
        h.setCompany(std::nullopt);
        RoleAndPermissionListDesktopPage page(h.container);
        EXPECT_TRUE(labelTexts(&page).contains("No company selected"));
        EXPECT_TRUE(labelTexts(&page).contains("Create or select a company to manage roles."));
        // The predicate never holds, so this only runs the event loop up to the limit and gives an
        // unwanted list request time to arrive before the count is checked. The false result is
        // expected.
        spinUntil([] { return false; }, 50);
        EXPECT_EQ(h.requestsTo("/role/list"), 0);
    }
    RoleHarness h;
    h.setCompany(QStringList{"view_roles"});
    h.api.backend.onJson("GET", "/role/list", 200, QJsonObject{{"data", QJsonArray{}}});
    RoleAndPermissionListMobilePage page(h.container);
    ASSERT_TRUE(spinUntil([&] { return page.findChild<RoleEmptyState*>() != nullptr; }));
    EXPECT_TRUE(labelTexts(&page).contains("No data here"));
    EXPECT_FALSE(labelTexts(&page).contains("Create a new role for access and permissions."));
}

TEST(RoleListPagesTest, AFailedListShowsItsMessageOnBothPages) {
    for (const bool mobilePage : {false, true}) {
        RoleHarness h;
        h.setCompany(QStringList{"view_roles", "create_roles"});
        h.api.backend.onJson("GET", "/role/list", 500,
                             QJsonObject{{"message", "permission_denied_for_view_roles"}});
        QWidget window;
        window.resize(1300, 700);
        QWidget* page =
            mobilePage
                ? static_cast<QWidget*>(new RoleAndPermissionListMobilePage(h.container, &window))
                : static_cast<QWidget*>(new RoleAndPermissionListDesktopPage(h.container, &window));
        page->resize(window.size());
        window.show();
        ASSERT_TRUE(spinUntil([&] {
            return labelTexts(page).contains("You don't have permission to view roles");
        })) << mobilePage;
        EXPECT_NE(page->findChild<ListErrorView*>(), nullptr) << mobilePage;
    }
}

TEST(RoleListPagesTest, AnUnreadableListIsAnErrorWithRetryNeverTheEmptyState) {
    for (const UnreadableReply& bad : unreadableListReplies()) {
        for (const bool mobilePage : {false, true}) {
            SCOPED_TRACE(std::string(bad.name) + (mobilePage ? " mobile" : " desktop"));
            RoleHarness h;
            h.setCompany(QStringList{"view_roles"});
            // The route's handler shares this flag, so the same route can turn from unreadable to
            // readable between the first load and the retry.
            auto readable = std::make_shared<bool>(false);
            h.api.backend.on("GET", "/role/list", [readable, bad](const FakeHttpRequest&) {
                return *readable
                           ? FakeHttpReply::json(200, jsonFixture(testEnvPath("ROLE_FIXTURES_DIR"),
                                                                  "role_list.json"))
                           : bad.reply;
            });
            QWidget window;
            window.resize(1300, 700);
            QWidget* page = mobilePage
                                ? static_cast<QWidget*>(
                                      new RoleAndPermissionListMobilePage(h.container, &window))
                                : static_cast<QWidget*>(
                                      new RoleAndPermissionListDesktopPage(h.container, &window));
            page->resize(window.size());
            window.show();
            ListErrorView* error = nullptr;
            ASSERT_TRUE(spinUntil([&] { return (error = page->findChild<ListErrorView*>()); }));
            EXPECT_EQ(page->findChild<RoleEmptyState*>(), nullptr);
            // Spinners may still exist as long as they are hidden. isVisible is false for any
            // child of a window that hasn't been shown, so without window.show() this check would
            // prove nothing.
            for (AppLoadingIndicator* spinner : page->findChildren<AppLoadingIndicator*>()) {
                EXPECT_FALSE(spinner->isVisible()) << "the spinner is gone";
            }
            ASSERT_NE(error->retryButton(), nullptr);

            *readable = true;
            // The flag is on, so the retry gets the fixture list. The error view is removed once
            // that loads, so error must not be used after this click.
            QTest::mouseClick(error->retryButton(), Qt::LeftButton);
            ASSERT_TRUE(spinUntil([&] {
                return !page->findChildren<QWidget*>("roleCard").isEmpty() ||
                       page->findChild<ReusableTable*>();
            }));
            EXPECT_EQ(page->findChild<ListErrorView*>(), nullptr);
        }
    }
}
