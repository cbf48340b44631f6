#pragma once

#include "features/organization_chart/domain/entities/department.h"
#include "features/organization_chart/presentation/organization_index.h"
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

// The company's active departments for the department pickers of other features; fails with
// a DepartmentLoadError carrying the data layer's text.
class ActiveDepartmentsNotifier : public AsyncNotifier<QList<Department>> {
protected:
    QCoro::Task<QList<Department>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<ActiveDepartmentsNotifier> activeDepartmentsProvider;

// The chart's department list, in the order of the tree reply. It loads once when first read
// and reloads only after its own successful writes; every write answers whether it worked.
class OrganizationNotifier : public Notifier<QList<Department>> {
public:
    static constexpr char logName[] = "OrganizationNotifier";

    QCoro::Task<bool> createTopLevel(QString name, std::optional<QString> colorCode,
                                     bool membersShareReports, QStringList staffIds);
    QCoro::Task<bool> addSubDepartment(QString name, std::optional<QString> colorCode,
                                       bool membersShareReports, QString parentId,
                                       QStringList staffIds);
    // Under the sibling's parent; top-level when the sibling is top-level or gone.
    QCoro::Task<bool> addSameLevel(QString name, std::optional<QString> colorCode,
                                   bool membersShareReports, QString siblingId,
                                   QStringList staffIds);
    QCoro::Task<bool> editDepartment(QString departmentId, QString name,
                                     std::optional<QString> colorCode, bool membersShareReports,
                                     QStringList staffIds);
    QCoro::Task<bool> deleteDepartment(QString departmentId);

protected:
    QList<Department> build(Ref& ref) override;

private:
    QCoro::Task<void> loadInitial();
    QCoro::Task<bool> create(QString name, std::optional<QString> colorCode,
                             bool membersShareReports, std::optional<QString> parentId,
                             QStringList staffIds);
    // After a write: on success the list is read again before answering true.
    QCoro::Task<bool> finishWrite(bool succeeded, LifetimeToken alive);

    std::shared_ptr<OrganizationRepository> repository_;
};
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

// The members the detail sheet lists: the detail's, completed from a fresh roster fetch,
// with "?" placeholders for ids neither knows. Never fails.
class DepartmentMembersNotifier : public AsyncNotifier<QList<DepartmentMember>> {
public:
    static constexpr char logName[] = "DepartmentMembers";

    explicit DepartmentMembersNotifier(QString departmentId)
        : departmentId_(std::move(departmentId)) {}

protected:
    QCoro::Task<QList<DepartmentMember>> build(Ref& ref) override;

private:
    QString departmentId_;
};
extern const AsyncNotifierProviderFamily<DepartmentMembersNotifier, QString>
    departmentMembersProvider;
