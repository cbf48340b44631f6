/*
 * Gives role tests a provider container wired to a fake backend, with a virtual clock and an
 * in-memory secure store. A test first registers replies on api.backend and picks a company with
 * setCompany, then builds what it tests from container and counts requests with requestsTo.
 */
#pragma once

#include "api_harness.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "core/network/connectivity_providers.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/presentation/session_providers.h"
#include "features/role_permission/data/datasources/role_permission_remote_datasource.h"
#include "features/role_permission/presentation/role_providers.h"
#include "silent_report_scope.h"

#include <QJsonArray>
#include <QJsonObject>

// The fake backend on loopback, virtual time, and a session container whose role calls go
// to the fake backend.
struct RoleHarness {
    // The datasource override captures this, so a harness must stay at the address where it was
    // built.
    RoleHarness()
        : container(
              {rolePermissionRemoteDatasourceProvider.overrideWith([this](Ref&) {
                   return std::make_shared<RolePermissionRemoteDatasource>(*api.service);
               }),
               secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
              &api.time) {}

    // The session's current company with a role holding `permissions`; none: no company.
    void setCompany(const std::optional<QStringList>& permissions, const QString& id = "c1",
                    const QString& name = "Acme") {
        // nullopt and an empty list differ: the first sets an empty company without a role, the
        // second a full company whose role grants nothing.
        if (!permissions) {
            container.read(sessionProvider).updateCurrentCompany(Company{});
            return;
        }
        Company company;
        company.id = id;
        company.name = name;
        Role role;
        role.id = QStringLiteral("session-role");
        role.name = QStringLiteral("Session role");
        role.permissions = *permissions;
        company.role = role;
        company.roleName = role.name;
        container.read(sessionProvider).updateCurrentCompany(company);
    }

    // The role is wrapped in "data". For the id r1 the name is "Role r1" and the slug r1.
    static QJsonObject currentRoleBody(const QString& id, const QStringList& permissions) {
        return QJsonObject{
            {"data", QJsonObject{{"id", id},
                                 {"name", "Role " + id},
                                 {"slug", id},
                                 {"permissions", QJsonArray::fromStringList(permissions)}}}};
    }

    qsizetype requestsTo(const QString& path) const {
        return api.backend.requestsTo(path, "GET").size();
    }

    // Must be declared before container: members are built in this order, and container's
    // constructor takes the address of api.time. It is also destroyed last.
    ApiHarness api;
    ProviderContainer container;
};
