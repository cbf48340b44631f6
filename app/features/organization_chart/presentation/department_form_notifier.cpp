/*
 * Holds one department form's state, from seeding to saving. For an edit, build() fills the form
 * from the department list already in memory and queues loadFullMembers(), which replaces the
 * staff with the server's member list; other modes start blank. The setters copy the state, change
 * the copy and publish it with setState(). submit() sends the form through OrganizationNotifier
 * and is refused while isSeeding or isLoading is set. Code that resumes after a co_await checks
 * its guard() token before it touches the notifier again.
 */
#include "features/organization_chart/presentation/department_form_notifier.h"

#include "core/logging/dev_log.h"
#include "features/organization_chart/domain/repositories/organization_repository.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "framework/state/ref.h"

#include <QMetaObject>
#include <QObject>

namespace {

// Staff are compared as sets, so order and repeats do not count as a change: b, a equals a, b.
QSet<QString> departmentIdSet(const QStringList& ids) {
    return QSet<QString>(ids.cbegin(), ids.cend());
}

// Updates a known id in place, so it keeps its position; only a new id goes to the end.
void putStaffName(DepartmentStaffNames& names, const QString& id, const QString& name) {
    for (auto& entry : names) {
        if (entry.first == id) {
            entry.second = name;
            return;
        }
    }
    names.append({id, name});
}

} // namespace

QString departmentFormModeText(DepartmentFormMode mode) {
    switch (mode) {
    case DepartmentFormMode::createTopLevel:
        return QStringLiteral("DepartmentFormMode.createTopLevel");
    case DepartmentFormMode::addSub:
        return QStringLiteral("DepartmentFormMode.addSub");
    case DepartmentFormMode::addSameLevel:
        return QStringLiteral("DepartmentFormMode.addSameLevel");
    case DepartmentFormMode::edit:
        break;
    }
    return QStringLiteral("DepartmentFormMode.edit");
}

// Hashes has_value() beside each id, because operator== tells an unset id from an empty one while
// value_or() turns both into the same string.
size_t qHash(const DepartmentFormKey& key, size_t seed) noexcept {
    return qHashMulti(seed, key.anchorId.value_or(QString()), key.anchorId.has_value(),
                      key.departmentId.value_or(QString()), key.departmentId.has_value(),
                      int(key.mode));
}

// A form that creates a department always counts as changed. An edit compares with the initial
// values, with names trimmed, so "Sales " against "Sales" is no change.
bool DepartmentFormState::hasChanges() const {
    if (mode != DepartmentFormMode::edit) {
        return true;
    }
    return name.trimmed() != initialName.trimmed() ||
           departmentIdSet(selectedStaffIds) != initialStaffIds ||
           membersShareReports != initialMembersShareReports || colorCode != initialColorCode;
}

bool DepartmentFormState::canSave() const {
    return canSubmit() && (mode != DepartmentFormMode::edit || hasChanges());
}

std::optional<QString> DepartmentFormState::staffName(const QString& id) const {
    for (const auto& entry : staffNames) {
        if (entry.first == id) {
            return entry.second;
        }
    }
    return std::nullopt;
}

DepartmentFormState DepartmentFormNotifier::build(Ref& ref) {
    DepartmentFormState form;
    form.mode = key_.mode;
    if (key_.mode != DepartmentFormMode::edit || !key_.departmentId) {
        return form;
    }
    const QList<Department>& departments = ref.read(organizationProvider).state();
    const Department* found = nullptr;
    for (const Department& department : departments) {
        if (department.id == *key_.departmentId) {
            found = &department;
            break;
        }
    }
    // An edit of a department that is not in the list keeps the blank form, and no detail request
    // is started.
    if (!found) {
        return form;
    }
    form.name = found->name;
    for (const QString& id : found->memberIds) {
        if (!form.selectedStaffIds.contains(id)) {
            form.selectedStaffIds.append(id);
        }
    }
    for (const DepartmentMember& member : found->members) {
        putStaffName(form.staffNames, member.id, member.name);
    }
    form.membersShareReports = found->membersShareReports;
    form.colorCode = found->color;
    // The baseline is copied from the filled form, so hasChanges() is false until something
    // differs from the seed.
    form.initialName = form.name;
    form.initialStaffIds = departmentIdSet(form.selectedStaffIds);
    form.initialMembersShareReports = form.membersShareReports;
    form.initialColorCode = form.colorCode;
    // Blocks submit() until the detail request ends, so an edit is not sent with staff that the
    // reply is about to replace.
    form.isSeeding = true;
    // Started after build() has published the seeded form, so the detail always lands on it.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard()] {
            if (alive) {
                loadFullMembers();
            }
        },
        Qt::QueuedConnection);
    return form;
}

QCoro::Task<void> DepartmentFormNotifier::loadFullMembers() {
    const LifetimeToken alive = guard();
    const std::shared_ptr<OrganizationRepository> repository =
        ref().read(organizationRepositoryProvider);
    QCoro::Task<Result<Department>> request =
        repository->getDepartmentDetail(key_.departmentId.value_or(QString()));
    const Result<Department> result = co_await request;
    // The notifier may have gone during the wait; state() and setState() must not be reached then.
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<DepartmentFormNotifier>(QStringLiteral("getDepartmentDetail failed - ") +
                                         failure->message);
        // A failed request leaves the seeded staff in place and only lifts the block, so the form
        // can still be saved.
        DepartmentFormState next = state();
        next.isSeeding = false;
        setState(std::move(next));
        co_return;
    }
    const Department& detail = result.success()->data;
    // Copied after the wait, so a name, color or sharing choice made meanwhile survives. The staff
    // selection is replaced as a whole.
    DepartmentFormState next = state();
    next.selectedStaffIds.clear();
    for (const QString& id : detail.memberIds) {
        if (!next.selectedStaffIds.contains(id)) {
            next.selectedStaffIds.append(id);
        }
    }
    for (const DepartmentMember& member : detail.members) {
        putStaffName(next.staffNames, member.id, member.name);
    }
    // The baseline moves along with the selection; otherwise members found only in the detail
    // would look like the user's changes.
    next.initialStaffIds = departmentIdSet(detail.memberIds);
    next.isSeeding = false;
    next.isLoading = false;
    next.error.reset();
    setState(std::move(next));
}

void DepartmentFormNotifier::setName(const QString& name) {
    DepartmentFormState next = state();
    next.name = name;
    next.error.reset();
    setState(std::move(next));
}

void DepartmentFormNotifier::setMembersShareReports(bool value) {
    DepartmentFormState next = state();
    next.membersShareReports = value;
    next.error.reset();
    setState(std::move(next));
}

void DepartmentFormNotifier::setColorCode(const std::optional<QString>& colorCode) {
    DepartmentFormState next = state();
    next.colorCode = colorCode;
    next.error.reset();
    setState(std::move(next));
}

// With a repeated id the first position and the last name win: a/Ann, b/Bo, a/Anna gives a, b with
// a named Anna.
void DepartmentFormNotifier::setStaff(const DepartmentStaffNames& staff) {
    DepartmentFormState next = state();
    next.selectedStaffIds.clear();
    next.staffNames.clear();
    for (const auto& entry : staff) {
        if (!next.selectedStaffIds.contains(entry.first)) {
            next.selectedStaffIds.append(entry.first);
        }
        putStaffName(next.staffNames, entry.first, entry.second);
    }
    next.error.reset();
    setState(std::move(next));
}

void DepartmentFormNotifier::mergeStaffNames(const DepartmentStaffNames& names) {
    if (names.isEmpty()) {
        return;
    }
    DepartmentFormState next = state();
    for (const auto& entry : names) {
        putStaffName(next.staffNames, entry.first, entry.second);
    }
    setState(std::move(next));
}

void DepartmentFormNotifier::removeStaff(const QString& id) {
    if (!state().selectedStaffIds.contains(id)) {
        return;
    }
    DepartmentFormState next = state();
    next.selectedStaffIds.removeAll(id);
    next.staffNames.removeIf([&id](const auto& entry) { return entry.first == id; });
    setState(std::move(next));
}

QCoro::Task<bool> DepartmentFormNotifier::submit() {
    // These checks and the isLoading write below run before any co_await, so a second call during
    // a save returns false.
    if (!state().canSave() || state().isLoading || state().isSeeding) {
        co_return false;
    }
    DepartmentFormState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));

    // The form's values are copied into locals, so what is sent stays fixed while the request
    // runs.
    const LifetimeToken alive = guard();
    const DepartmentFormKey key = key_;
    const QString name = state().name.trimmed();
    const QStringList staff = state().selectedStaffIds;
    const bool share = state().membersShareReports;
    const std::optional<QString> color = state().colorCode;
    OrganizationNotifier& organization = ref().read(organizationProvider);
    // The lambda only picks the call and returns its task. It runs at once and is not itself a
    // coroutine, so capturing the locals by reference is enough.
    QCoro::Task<bool> request = [&]() -> QCoro::Task<bool> {
        switch (key.mode) {
        case DepartmentFormMode::createTopLevel:
            return organization.createTopLevel(name, color, share, staff);
        case DepartmentFormMode::addSub:
            return organization.addSubDepartment(name, color, share,
                                                 key.anchorId.value_or(QString()), staff);
        case DepartmentFormMode::addSameLevel:
            return organization.addSameLevel(name, color, share, key.anchorId.value_or(QString()),
                                             staff);
        case DepartmentFormMode::edit:
            break;
        }
        return organization.editDepartment(key.departmentId.value_or(QString()), name, color, share,
                                           staff);
    }();
    const bool saved = co_await request;
    if (!alive) {
        co_return saved;
    }
    // Starts from the current state rather than the one sent, so edits made during the save are
    // kept.
    DepartmentFormState next = state();
    next.isLoading = false;
    if (!saved) {
        devLogAs<DepartmentFormNotifier>(QStringLiteral("submit failed - mode=") +
                                         departmentFormModeText(key.mode));
        next.error = QString::fromLatin1(failureKey);
    }
    setState(std::move(next));
    co_return saved;
}

const NotifierProviderFamily<DepartmentFormNotifier, DepartmentFormKey>
    departmentFormProvider({.name = "departmentForm", .autoDispose = true});
