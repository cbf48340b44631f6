#pragma once

#include "features/organization_chart/domain/entities/department.h"
#include "features/organization_chart/presentation/organization_index.h"
#include "features/organization_chart/presentation/providers/active_departments_notifier.h"
#include "features/organization_chart/presentation/providers/department_members_notifier.h"
#include "features/organization_chart/presentation/providers/organization_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class OrganizationRemoteDatasource;
class OrganizationRepository;

// Kept; needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<OrganizationRemoteDatasource>>
    organizationRemoteDatasourceProvider;
// Kept: the repository over the data source.
extern const Provider<std::shared_ptr<OrganizationRepository>> organizationRepositoryProvider;

extern const AsyncNotifierProvider<ActiveDepartmentsNotifier> activeDepartmentsProvider;

extern const NotifierProvider<OrganizationNotifier> organizationProvider;

// Set by the chart; kept for the session scope.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> selectedDepartmentIdProvider;

// The lookups over the current list, built once per list.
extern const Provider<std::shared_ptr<const OrganizationIndex>> organizationIndexProvider;
extern const Provider<bool> isOrganizationEmptyProvider;
// The departments whose parent is the key, in server order.
extern const ProviderFamily<QList<Department>, QString> childrenOfProvider;
// Departments below the key at any depth (0 for a leaf or an unknown id).
extern const ProviderFamily<int, QString> descendantCountProvider;

extern const AsyncNotifierProviderFamily<DepartmentMembersNotifier, QString>
    departmentMembersProvider;
