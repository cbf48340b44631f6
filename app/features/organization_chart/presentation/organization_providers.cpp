/*
 * Wires the organization feature together: data source, repository, the department list, and
 * values derived from it. OrganizationNotifier holds the list; it starts empty, is filled by
 * loadInitial(), and is fetched again after a successful write instead of being patched.
 * organizationIndexProvider rebuilds its lookups from that list, and the children and descendant
 * providers read the index. The active-department and member notifiers make their own requests and
 * keep their results apart from the list. After a co_await, the list may be written only while the
 * LifetimeToken taken before it still holds.
 */
#include "features/organization_chart/presentation/organization_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "features/member/domain/repositories/member_repository.h"
#include "features/member/presentation/member_providers.h"
#include "features/organization_chart/data/datasources/organization_remote_datasource.h"
#include "features/organization_chart/data/repositories/organization_repository_impl.h"
#include "framework/state/ref.h"
#include "shared/env.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>

const Provider<std::shared_ptr<OrganizationRemoteDatasource>> organizationRemoteDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<OrganizationRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "organizationRemoteDatasource"});

const Provider<std::shared_ptr<OrganizationRepository>> organizationRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<OrganizationRepository> {
        return std::make_shared<OrganizationRepositoryImpl>(
            ref.watch(organizationRemoteDatasourceProvider));
    },
    {.name = "organizationRepository"});

// Turns a failed Result into an exception, which is how this async provider reports its error.
// Nothing of the notifier is touched after the wait, so no guard is needed.
QCoro::Task<QList<Department>> ActiveDepartmentsNotifier::build(Ref& ref) {
    const std::shared_ptr<OrganizationRepository> repository =
        ref.watch(organizationRepositoryProvider);
    QCoro::Task<Result<QList<Department>>> request = repository->getActiveDepartments();
    const Result<QList<Department>> result = co_await request;
    if (const Failure* failure = result.failure()) {
        throw DepartmentLoadError(failure->message);
    }
    co_return result.success()->data;
}

const AsyncNotifierProvider<ActiveDepartmentsNotifier>
    activeDepartmentsProvider({.name = "activeDepartments", .autoDispose = true});

QList<Department> OrganizationNotifier::build(Ref& ref) {
    // Set before the load is queued, because loadInitial() and the write methods take the
    // repository from here.
    repository_ = ref.watch(organizationRepositoryProvider);
    // Started after build() has published the empty list, so even an answer that comes at
    // once lands on it; a rebuild or disposal drops the pending start.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard()] {
            if (alive) {
                loadInitial();
            }
        },
        Qt::QueuedConnection);
    return {};
}

QCoro::Task<void> OrganizationNotifier::loadInitial() {
    const LifetimeToken alive = guard();
    // A local copy keeps the repository alive across the wait, even if the notifier goes away
    // meanwhile.
    const std::shared_ptr<OrganizationRepository> repository = repository_;
    QCoro::Task<Result<QList<Department>>> request = repository->getDepartments();
    const Result<QList<Department>> result = co_await request;
    // A failure is logged and the list left as it is, so a failed first load still shows as empty.
    // The log needs no live notifier; only setState() does.
    if (const Failure* failure = result.failure()) {
        devLogAs<OrganizationNotifier>(QStringLiteral("loadInitial failed: ") + failure->message);
        co_return;
    }
    if (alive) {
        setState(result.success()->data);
    }
}

// Shared last step of the writes: true means the write succeeded, whether or not the reload after
// it did. A failed reload keeps the old list on show, and reporting false for it would tell the
// caller that a saved change was not saved.
QCoro::Task<bool> OrganizationNotifier::finishWrite(bool succeeded, LifetimeToken alive) {
    if (!succeeded) {
        co_return false;
    }
    // repository_ belongs to the notifier, so it is read only after this check.
    if (!alive) {
        co_return true;
    }
    const std::shared_ptr<OrganizationRepository> repository = repository_;
    QCoro::Task<Result<QList<Department>>> request = repository->getDepartments();
    const Result<QList<Department>> result = co_await request;
    // Checked again, as the notifier can go away during the reload too.
    if (alive && result.isSuccess()) {
        setState(result.success()->data);
    }
    co_return true;
}

// Common path of the three creating methods, which differ only in the parent they pass. The
// arguments are taken by value and moved on, so the caller's strings need not outlive the wait.
QCoro::Task<bool> OrganizationNotifier::create(QString name, std::optional<QString> colorCode,
                                               bool membersShareReports,
                                               std::optional<QString> parentId,
                                               QStringList staffIds) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<OrganizationRepository> repository = repository_;
    QCoro::Task<Result<Department>> request =
        repository->createDepartment(std::move(colorCode), membersShareReports, std::move(name),
                                     std::move(parentId), std::move(staffIds));
    const Result<Department> result = co_await request;
    if (!alive) {
        // Gone with its provider: the write's own outcome is all there is to tell.
        co_return result.isSuccess();
    }
    QCoro::Task<bool> finishing = finishWrite(result.isSuccess(), alive);
    co_return co_await finishing;
}

QCoro::Task<bool> OrganizationNotifier::createTopLevel(QString name,
                                                       std::optional<QString> colorCode,
                                                       bool membersShareReports,
                                                       QStringList staffIds) {
    QCoro::Task<bool> creating = create(std::move(name), std::move(colorCode), membersShareReports,
                                        std::nullopt, std::move(staffIds));
    co_return co_await creating;
}

QCoro::Task<bool> OrganizationNotifier::addSubDepartment(QString name,
                                                         std::optional<QString> colorCode,
                                                         bool membersShareReports, QString parentId,
                                                         QStringList staffIds) {
    QCoro::Task<bool> creating = create(std::move(name), std::move(colorCode), membersShareReports,
                                        std::move(parentId), std::move(staffIds));
    co_return co_await creating;
}

// Looks up the sibling's parent in the current list and creates under it. For a sibling at the top
// level parentId stays empty, so the new department is top-level too.
QCoro::Task<bool> OrganizationNotifier::addSameLevel(QString name, std::optional<QString> colorCode,
                                                     bool membersShareReports, QString siblingId,
                                                     QStringList staffIds) {
    std::optional<QString> parentId;
    for (const Department& department : state()) {
        if (department.id == siblingId) {
            parentId = department.parentId;
            break;
        }
    }
    QCoro::Task<bool> creating = create(std::move(name), std::move(colorCode), membersShareReports,
                                        parentId, std::move(staffIds));
    co_return co_await creating;
}

QCoro::Task<bool> OrganizationNotifier::editDepartment(QString departmentId, QString name,
                                                       std::optional<QString> colorCode,
                                                       bool membersShareReports,
                                                       QStringList staffIds) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<OrganizationRepository> repository = repository_;
    QCoro::Task<Result<Department>> request =
        repository->updateDepartment(std::move(colorCode), std::move(departmentId),
                                     membersShareReports, std::move(name), std::move(staffIds));
    const Result<Department> result = co_await request;
    if (!alive) {
        // Gone with its provider: the write's own outcome is all there is to tell.
        co_return result.isSuccess();
    }
    QCoro::Task<bool> finishing = finishWrite(result.isSuccess(), alive);
    co_return co_await finishing;
}

// The list is not changed here: the department leaves it when the reload in finishWrite() brings a
// list without it.
QCoro::Task<bool> OrganizationNotifier::deleteDepartment(QString departmentId) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<OrganizationRepository> repository = repository_;
    QCoro::Task<Result<void>> request = repository->deleteDepartment(std::move(departmentId));
    const Result<void> result = co_await request;
    if (!alive) {
        // Gone with its provider: the write's own outcome is all there is to tell.
        co_return result.isSuccess();
    }
    QCoro::Task<bool> finishing = finishWrite(result.isSuccess(), alive);
    co_return co_await finishing;
}

const NotifierProvider<OrganizationNotifier> organizationProvider({.name = "organization"});

const NotifierProvider<ValueNotifier<std::optional<QString>>>
    selectedDepartmentIdProvider({.name = "selectedDepartmentId"});

// Built anew for a newly published list, so the counts cached inside an index do not go stale;
// readers holding the old shared_ptr keep a consistent snapshot.
const Provider<std::shared_ptr<const OrganizationIndex>> organizationIndexProvider(
    [](Ref& ref) {
        return std::make_shared<const OrganizationIndex>(ref.watch(organizationProvider).state());
    },
    {.name = "organizationIndex"});

// Also true before the first load has answered and after it failed, so it does not prove that the
// company has no departments.
const Provider<bool> isOrganizationEmptyProvider(
    [](Ref& ref) { return ref.watch(organizationProvider).state().isEmpty(); },
    {.name = "isOrganizationEmpty"});

const ProviderFamily<QList<Department>, QString> childrenOfProvider(
    [](Ref& ref, const QString& id) {
        return ref.watch(organizationIndexProvider)->childrenOf(id);
    },
    {.name = "childrenOf"});

// Calls for different ids share one index, and so its id numbering and counts already made.
const ProviderFamily<int, QString> descendantCountProvider(
    [](Ref& ref, const QString& id) {
        return ref.watch(organizationIndexProvider)->descendantCount(id);
    },
    {.name = "descendantCount"});

// Joins two requests: the detail gives the ids and their order, the roster the names. Either may
// fail without failing the build. The notifier's fields and ref are used only before the first
// wait, so the rest runs on locals.
QCoro::Task<QList<DepartmentMember>> DepartmentMembersNotifier::build(Ref& ref) {
    const std::shared_ptr<OrganizationRepository> repository =
        ref.read(organizationRepositoryProvider);
    const std::shared_ptr<MemberRepository> roster = ref.read(memberRepositoryProvider);
    const QList<Department> listed = ref.read(organizationProvider).state();
    const QString departmentId = departmentId_;

    QCoro::Task<Result<Department>> detailRequest = repository->getDepartmentDetail(departmentId);
    const Result<Department> detail = co_await detailRequest;
    QStringList ids;
    QHash<QString, DepartmentMember> known;
    if (const auto* success = detail.success()) {
        ids = success->data.memberIds;
        for (const DepartmentMember& member : success->data.members) {
            known.insert(member.id, member);
        }
    } else {
        devLogAs<DepartmentMembersNotifier>(QStringLiteral("detail fetch failed: ") +
                                            detail.failure()->message);
        // known stays empty on this path, so names can come only from the roster.
        for (const Department& department : listed) {
            if (department.id == departmentId) {
                ids = department.memberIds;
                break;
            }
        }
    }
    // No ids means no rows, so the roster request is skipped.
    if (ids.isEmpty()) {
        co_return QList<DepartmentMember>{};
    }
    // The active roster from the server each time, not the cached one.
    QCoro::Task<Result<QList<CompanyMember>>> rosterRequest = roster->fetchActiveCompanyMembers();
    const Result<QList<CompanyMember>> members = co_await rosterRequest;
    if (const auto* success = members.success()) {
        for (const CompanyMember& member : success->data) {
            std::optional<QString> profile = member.profile;
            // An empty link becomes none, the form DepartmentMember uses for a missing photo.
            if (profile && profile->isEmpty()) {
                profile.reset();
            }
            // insert() replaces an entry with the same id, so the roster wins over the detail.
            known.insert(member.id,
                         DepartmentMember{member.id, member.name, member.initials(), profile});
        }
    } else {
        devLogAs<DepartmentMembersNotifier>(QStringLiteral("roster fetch failed: ") +
                                            members.failure()->message);
    }
    QList<DepartmentMember> result;
    result.reserve(ids.size());
    // Walks ids rather than known, so roster members outside the department are left out. For ids
    // a, b, c with a in the detail and b in the roster, c becomes a row with an empty name and
    // "?".
    for (const QString& id : ids) {
        result.append(known.value(id, DepartmentMember{id, QString(), QStringLiteral("?"), {}}));
    }
    co_return result;
}

const AsyncNotifierProviderFamily<DepartmentMembersNotifier, QString>
    departmentMembersProvider({.name = "departmentMembers", .autoDispose = true});
