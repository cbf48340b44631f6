/*
 * Checks where the current permissions come from, how the role list and role options decide to ask
 * the server, and how dates are written for requests. Permissions are resolved from the server's
 * role or the role in the session, and the tests give the two different slugs so the source shows
 * in the result. Replies are delayed or held back to observe the loading phase, and the search
 * test moves a virtual clock instead of waiting. Request counts serve as the proof that something
 * was, or was not, asked again.
 */
#include "role_test_support.h"

#include "core/network/connectivity_providers.h"
#include "core/socket/families/account_socket_providers.h"
#include "dev_log_capture.h"
#include "fake_http_responder.h"
#include "features/role_permission/presentation/current_role_providers.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using Slugs = QSet<QString>;

// Lets replies that are already on the loopback arrive without moving virtual time.
void settleLoopback() {
    // Each pass handles what is pending and returns early when nothing is left, so this is bounded
    // at about 100 ms and is no fixed wait. Checks that no further request was sent call it first.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

} // namespace

TEST(CurrentRoleTest, OfflineUsesTheSessionRoleAndOtherwiseTheServerIsAsked) {
    struct Case {
        const char* name;
        std::optional<bool> online;
        std::optional<QStringList> sessionRole; // none: no current company
        int serverStatus;
        Slugs expected;
        bool asked;
    };
    // The server's role has edit_roles and the session's has view_roles, so the resulting set
    // shows which source answered. An unknown connection state is treated like being online. When
    // the server fails, the permissions fall back to the session role, or to nothing without a
    // company, while the provider itself still reports the error.
    const Case cases[] = {
        {"offline, session role", false, QStringList{"view_roles"}, 200, {"view_roles"}, false},
        {"offline, no company", false, std::nullopt, 200, {}, false},
        {"state unknown: asked",
         std::nullopt,
         QStringList{"view_roles"},
         200,
         {"edit_roles"},
         true},
        {"online: asked", true, QStringList{"view_roles"}, 200, {"edit_roles"}, true},
        {"server fails: session role", true, QStringList{"view_roles"}, 500, {"view_roles"}, true},
        {"server fails, no company", true, std::nullopt, 500, {}, true},
    };
    for (const Case& c : cases) {
        RoleHarness h;
        h.api.backend.onJson("GET", "/role/current", c.serverStatus,
                             RoleHarness::currentRoleBody("r1", {"edit_roles"}));
        h.setCompany(c.sessionRole);
        if (c.online) {
            h.container.read(checkHasInternetProvider).set(*c.online);
        }
        // Capturing starts before the provider is first listened to, so the failure line logged
        // while it loads isn't missed.
        DevLogCapture log;
        auto keep = h.container.listen(currentPermissionsProvider, [] {});
        ASSERT_TRUE(spinUntil([&] {
            return !h.container.read(currentRoleProvider).state().isLoading();
        })) << c.name;
        settleLoopback();
        EXPECT_EQ(h.container.read(currentPermissionsProvider), c.expected) << c.name;
        EXPECT_EQ(h.requestsTo("/role/current"), c.asked ? 1 : 0) << c.name;
        EXPECT_EQ(h.container.read(currentRoleProvider).state().hasError(),
                  c.serverStatus == 500 && c.asked)
            << c.name;
        if (c.serverStatus == 500) {
            EXPECT_TRUE(std::ranges::any_of(log.lines, [](const QString& line) {
                return line.startsWith("RolePermission: currentRoleProvider failed: ");
            })) << c.name;
        }
    }
}

TEST(CurrentRoleTest, TheRoleGateWaitsOnlyWhileTheRoleLoadsAndTheSessionRoleGrantsNothing) {
    struct Case {
        const char* name;
        std::optional<QStringList> sessionRole;
        bool waitsWhileLoading;
    };
    const Case cases[] = {
        {"session role without permissions", QStringList{}, true},
        {"no company", std::nullopt, true},
        {"session role with permissions", QStringList{"view_roles"}, false},
    };
    for (const Case& c : cases) {
        RoleHarness h;
        // QPointer turns null if a responder is destroyed while the test holds it, which the check
        // before send relies on. Until send is called the request stays open and the role stays
        // loading.
        QList<QPointer<FakeHttpResponder>> held;
        h.api.backend.onDeferred(
            "GET", QStringLiteral("/role/current"),
            [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held << responder; });
        h.setCompany(c.sessionRole);
        h.container.read(checkHasInternetProvider).set(true);
        auto keep = h.container.listen(currentRoleProvider, [] {});
        ASSERT_TRUE(spinUntil([&] { return held.size() == 1; })) << c.name;
        // An empty session permission list and no company are treated alike: nothing is granted
        // yet, so the gate waits. One session permission is enough to stop the waiting, even
        // before the server answers.
        EXPECT_EQ(roleGateWaits(h.container), c.waitsWhileLoading) << c.name;

        ASSERT_FALSE(held.first().isNull());
        held.first()->send(
            FakeHttpReply::json(200, RoleHarness::currentRoleBody("r1", {"edit_roles"})));
        ASSERT_TRUE(spinUntil([&] {
            return !h.container.read(currentRoleProvider).state().isLoading();
        })) << c.name;
        EXPECT_FALSE(roleGateWaits(h.container)) << c.name;
    }
}

TEST(CurrentRoleTest, ARefreshKeepsTheLastRoleButAReloadFallsBackToTheSession) {
    RoleHarness h;
    h.setCompany(QStringList{"view_roles"});
    h.container.read(checkHasInternetProvider).set(true);
    // The handler refers to this list and builds the body when a request arrives, so changing it
    // alters only later replies. The 150 ms delay leaves the loading state long enough to be
    // observed.
    QStringList serverSlugs{"edit_roles"};
    h.api.backend.on("GET", "/role/current", [&serverSlugs](const FakeHttpRequest&) {
        FakeHttpReply reply =
            FakeHttpReply::json(200, RoleHarness::currentRoleBody("r1", serverSlugs));
        reply.delay = std::chrono::milliseconds(150);
        return reply;
    });
    QList<Slugs> seen;
    // The last argument makes the callback run at once with the current value. seen therefore
    // starts with the session's view_roles and is not empty when the wait below calls seen.last().
    auto subscription = h.container.listen(
        currentPermissionsProvider, [&seen](const Slugs& slugs) { seen.append(slugs); }, true);
    ASSERT_TRUE(spinUntil([&] { return seen.last() == Slugs{"edit_roles"}; }));
    EXPECT_EQ(seen, (QList<Slugs>{{"view_roles"}, {"edit_roles"}}))
        << "the first load answers with the session role";

    // Invalidated (what the socket event does): the last role holds until the new one.
    seen.clear();
    serverSlugs = {"edit_roles", "create_roles"};
    h.container.invalidate(currentRoleProvider);
    EXPECT_TRUE(h.container.read(currentRoleProvider).state().isLoading());
    EXPECT_EQ(h.container.read(currentPermissionsProvider), (Slugs{"edit_roles"}));
    ASSERT_TRUE(spinUntil([&] { return !seen.isEmpty(); }));
    // There is a single entry because the permissions stay at edit_roles while loading, so the
    // listener hears nothing until the wider set arrives.
    EXPECT_EQ(seen, (QList<Slugs>{{"edit_roles", "create_roles"}}));

    // Going offline answers with the session role; coming back is a reload, which falls
    // back to the session until the server answers.
    seen.clear();
    h.container.read(checkHasInternetProvider).set(false);
    EXPECT_EQ(h.container.read(currentPermissionsProvider), (Slugs{"view_roles"}));
    h.container.read(checkHasInternetProvider).set(true);
    EXPECT_TRUE(h.container.read(currentRoleProvider).state().isLoading());
    EXPECT_EQ(h.container.read(currentPermissionsProvider), (Slugs{"view_roles"}));
    ASSERT_TRUE(spinUntil([&] { return seen.last() == Slugs{"edit_roles", "create_roles"}; }));
    // One request each for the first load, the invalidation and the return online; going offline
    // sends none.
    EXPECT_EQ(h.requestsTo("/role/current"), 3);

    // A refresh after an error falls back to the session meanwhile.
    h.api.backend.onJson("GET", "/role/current", 500, QJsonObject{});
    h.container.invalidate(currentRoleProvider);
    ASSERT_TRUE(
        spinUntil([&] { return h.container.read(currentRoleProvider).state().hasError(); }));
    // The last server role isn't carried past an error: the result is view_roles, not the
    // edit_roles and create_roles held before.
    EXPECT_EQ(h.container.read(currentPermissionsProvider), (Slugs{"view_roles"}));
    h.container.invalidate(currentRoleProvider);
    EXPECT_EQ(h.container.read(currentPermissionsProvider), (Slugs{"view_roles"}));
    EXPECT_EQ(h.container.read(currentRoleNameProvider), QStringLiteral("Session role"));
}

TEST(CurrentRoleTest, TheSocketEventRefetchesAndPatchesTheSessionRole) {
    RoleHarness h;
    h.setCompany(QStringList{"view_roles"});
    h.container.read(checkHasInternetProvider).set(true);
    QJsonObject body = RoleHarness::currentRoleBody("r1", {"view_roles"});
    h.api.backend.on("GET", "/role/current", [&body](const FakeHttpRequest&) {
        FakeHttpReply reply = FakeHttpReply::json(200, body);
        reply.delay = std::chrono::milliseconds(100);
        return reply;
    });
    auto keep = h.container.listen(currentPermissionsProvider, [] {});
    ASSERT_TRUE(spinUntil([&] {
        return h.requestsTo("/role/current") == 1 &&
               !h.container.read(currentRoleProvider).state().isLoading();
    }));

    DevLogCapture log;
    body = RoleHarness::currentRoleBody("r1", {"view_roles", "create_roles"});
    auto handlers = std::make_shared<AccountSocketHandlers>(h.container);
    // Any payload triggers one refetch.
    handlers->onRolePermissionUpdated(QJsonValue(QStringLiteral("unexpected")));
    EXPECT_EQ(h.container.read(currentPermissionsProvider), (Slugs{"view_roles"}))
        << "the widened role is not in force before it arrives";
    // Waits on the session and not on the provider, because the refetched role is also written
    // into the current company. Its permissions and role name both change, so code that reads the
    // session directly sees the new role too.
    ASSERT_TRUE(spinUntil([&] {
        const SessionState& session = h.container.read(sessionProvider).state();
        return session.currentCompany->role->permissions->contains("create_roles");
    }));
    EXPECT_EQ(h.container.read(currentPermissionsProvider), (Slugs{"view_roles", "create_roles"}));
    EXPECT_EQ(h.container.read(sessionProvider).state().currentCompany->roleName,
              QStringLiteral("Role r1"));
    EXPECT_EQ(h.requestsTo("/role/current"), 2);

    // A refetch without a role keeps the session's role.
    body = QJsonObject{{"data", QJsonValue::Null}};
    handlers->onRolePermissionUpdated(QJsonObject{});
    // The permissions don't change when the role is kept, so the log line is the sign that the
    // refetch has ended. Checking them earlier would pass without testing anything.
    ASSERT_TRUE(spinUntil([&] {
        return log.lines.contains(
            "[RolePermSocket] refetch returned null — keeping previous company.role");
    }));
    EXPECT_EQ(h.container.read(currentPermissionsProvider), (Slugs{"view_roles", "create_roles"}));
}

TEST(RoleListTest, SearchIsDebouncedOnVirtualTime) {
    RoleHarness h;
    h.setCompany(QStringList{"view_roles"});
    h.api.backend.onJson("GET", "/role/list", 200, QJsonObject{{"data", QJsonArray{}}});
    auto keep = h.container.listen(roleListProvider, [] {});
    ASSERT_TRUE(spinUntil([&] { return h.requestsTo("/role/list") == 1; }));
    const auto first = h.api.backend.requestsTo("/role/list", "GET")[0];
    EXPECT_EQ(first.query.queryItems(), (QList<QPair<QString, QString>>{{"company_id", "c1"}}))
        << "the initial filters send only the company";

    // The wait is 1000 ms of virtual time and starts over with each change. "m" and "ma" get only
    // 400 ms each; "man" has had 400 when the loop ends, 999 after the next advance and 1000 after
    // the last, which sends one request with the final text.
    auto& search = h.container.read(searchQueryProvider);
    for (const char* text : {"m", "ma", "man"}) {
        search.set(QString::fromLatin1(text));
        h.api.time.advance(400);
        settleLoopback();
    }
    EXPECT_EQ(h.requestsTo("/role/list"), 1);
    h.api.time.advance(599);
    settleLoopback();
    EXPECT_EQ(h.requestsTo("/role/list"), 1) << "999 ms after the last change";
    h.api.time.advance(1);
    ASSERT_TRUE(spinUntil([&] { return h.requestsTo("/role/list") == 2; }));
    EXPECT_EQ(h.api.backend.requestsTo("/role/list", "GET")[1].query.queryItemValue("name"),
              QStringLiteral("man"));

    // Clearing the search skips the debounce: the third request comes without any advance of
    // virtual time, and name is left out of the query altogether.
    search.set(QString());
    ASSERT_TRUE(spinUntil([&] { return h.requestsTo("/role/list") == 3; }));
    EXPECT_FALSE(h.api.backend.requestsTo("/role/list", "GET")[2].query.hasQueryItem("name"));
    settleLoopback();
    EXPECT_EQ(h.requestsTo("/role/list"), 3);
}

TEST(RoleListTest, WithoutACompanyNothingIsAsked) {
    RoleHarness h;
    h.setCompany(std::nullopt);
    AsyncValue<QList<RoleListItem>> last;
    auto keep = h.container.listen(
        roleListProvider, [&last](const AsyncValue<QList<RoleListItem>>& v) { last = v; }, true);
    ASSERT_TRUE(spinUntil([&] { return !last.isLoading(); }));
    // A missing company is an error carrying a message key, not an empty list, so a listener can
    // tell the two apart.
    ASSERT_TRUE(last.hasError());
    EXPECT_EQ(last.error().message, QStringLiteral("company_information_not_available"));
    EXPECT_EQ(h.requestsTo("/role/list"), 0);
}

TEST(RoleOptionsTest, OnlyAChangeOfCompanyAsksAgain) {
    RoleHarness h;
    h.setCompany(QStringList{"view_roles"});
    h.api.backend.onJson("GET", "/role/options", 200, QJsonObject{{"data", QJsonArray{}}});
    auto keep = h.container.listen(roleOptionsProvider, [] {});
    ASSERT_TRUE(spinUntil([&] { return h.requestsTo("/role/options") == 1; }));
    // Permissions and name change here but the id stays c1, and no request follows. Only the move
    // to c2 below makes the options load again.
    h.setCompany(QStringList{"view_roles", "edit_roles"}, "c1", "Acme renamed");
    settleLoopback();
    EXPECT_EQ(h.requestsTo("/role/options"), 1);
    h.setCompany(QStringList{"view_roles"}, "c2");
    ASSERT_TRUE(spinUntil([&] { return h.requestsTo("/role/options") == 2; }));
}

TEST(RoleDatesTest, DatesAreWrittenFromTheirOwnFields) {
    struct Case {
        std::optional<QDate> date;
        std::optional<QString> text;
    };
    // Years are padded to four digits, so 999 becomes 0999, and a missing date gives no text at
    // all.
    const Case cases[] = {
        {QDate(2025, 3, 7), QStringLiteral("2025-03-07")},
        {QDate(999, 1, 2), QStringLiteral("0999-01-02")},
        {QDate(2024, 12, 31), QStringLiteral("2024-12-31")},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(role_permission::formatDateForApi(c.date), c.text);
    }
}
