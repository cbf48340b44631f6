/*
 * Gives the organization tests their JSON builders and a container wired to a fake backend.
 * OrgHarness replaces the data sources with ones that use its own API client, so calls from the
 * providers arrive at `api.backend`. A test calls serveTree() first and then loadChart(), which
 * triggers the load and waits for it. Passing a smaller permission set to the constructor shows
 * what a user with fewer rights gets.
 */
#pragma once

#include "api_harness.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/socket/reverb_providers.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/presentation/session_providers.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/data/repositories/member_repository_impl.h"
#include "features/member/presentation/member_providers.h"
#include "features/organization_chart/data/datasources/organization_remote_datasource.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "silent_report_scope.h"

#include <QJsonArray>
#include <QJsonObject>

// A department as the server writes it; `parent` empty: top-level.
inline QJsonObject orgDepartmentJson(const QString& id, const QString& name,
                                     const QString& parent = {}, QJsonArray members = {},
                                     QJsonArray memberIds = {}) {
    // The optional keys are left out when their argument is empty, not written as empty arrays, so
    // the reader's handling of absent fields is exercised. A given parent is wrapped in an array
    // of one.
    QJsonObject json{{"id", id}, {"name", name}, {"status", "active"}};
    if (!parent.isEmpty()) {
        json.insert("parent_ids", QJsonArray{parent});
    }
    if (!members.isEmpty()) {
        json.insert("members", members);
    }
    if (!memberIds.isEmpty()) {
        json.insert("member_ids", memberIds);
    }
    return json;
}

inline QJsonObject orgMemberJson(const QString& id, const QString& name) {
    return QJsonObject{{"id", id}, {"name", name}, {"initials", name.left(1)}};
}

// The fake backend on loopback, virtual time, and a session container whose department and
// roster calls go to the fake backend.
struct OrgHarness {
    static QSet<QString> allPermissions() {
        return {"view_department", "create_department", "update_department", "delete_department"};
    }

    // The overrides use `api`, which is declared before `container` and so is built before it and
    // destroyed after it. Keep that order, since the container is also given a pointer to the
    // clock in `api`.
    explicit OrgHarness(QSet<QString> permissions = allPermissions())
        : container(
              {currentPermissionsProvider.overrideWithValue(std::move(permissions)),
               organizationRemoteDatasourceProvider.overrideWith([this](Ref&) {
                   return std::make_shared<OrganizationRemoteDatasource>(*api.service);
               }),
               memberRemoteDatasourceProvider.overrideWith([this](Ref&) {
                   return std::make_shared<MemberRemoteDatasource>(*api.service, api.time);
               }),
               // The roster calls alone: no cache behind them.
               memberRepositoryProvider.overrideWith(
                   [](Ref& ref) -> std::shared_ptr<MemberRepository> {
                       // Watching the provider picks up the data source overridden above, so the
                       // roster calls reach the same fake backend.
                       return std::make_shared<MemberRepositoryImpl>(
                           ref.watch(memberRemoteDatasourceProvider), nullptr, nullptr,
                           ref.timeSource());
                   }),
               reverbServiceProvider.overrideWithValue(nullptr),
               secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
              &api.time) {}

    // The tree GET "/departments/tree" answers with.
    void serveTree(const QJsonArray& departments) {
        tree = departments;
        // The reply reads `tree` when a request arrives, so a later change to `tree` shows in the
        // next load without registering the route again.
        api.backend.on("GET", "/departments/tree", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"data", tree}});
        });
    }

    // Reads the chart's list and waits for its first load.
    const QList<Department>& loadChart() {
        // The first read sets off the load, so the route must be served before this call.
        container.read(organizationProvider);
        spinUntil([this] { return !api.backend.requestsTo("/departments/tree").isEmpty(); });
        // The second wait ends when the list has entries. An empty or failed tree never meets it,
        // so such a test waits out the limit and gets the empty list back.
        spinUntil([this] { return !container.read(organizationProvider).state().isEmpty(); }, 2000);
        return container.read(organizationProvider).state();
    }

    ApiHarness api;
    ProviderContainer container;
    QJsonArray tree;
};
