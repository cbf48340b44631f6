#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

enum class DepartmentFormMode { createTopLevel, addSub, addSameLevel, edit };

// "DepartmentFormMode.<value>", for log lines.
QString departmentFormModeText(DepartmentFormMode mode);

// Which form: `anchorId` for a department placed relative to another, `departmentId` for an
// edit.
struct DepartmentFormKey {
    std::optional<QString> anchorId;
    std::optional<QString> departmentId;
    DepartmentFormMode mode = DepartmentFormMode::createTopLevel;

    bool operator==(const DepartmentFormKey&) const = default;
};
size_t qHash(const DepartmentFormKey& key, size_t seed = 0) noexcept;

// An id-to-name map that keeps insertion order.
using DepartmentStaffNames = QList<std::pair<QString, QString>>;

struct DepartmentFormState {
    DepartmentFormMode mode = DepartmentFormMode::createTopLevel;
    QString name;
    // Insertion-ordered, without repeats.
    QStringList selectedStaffIds;
    // Names for the staff chips; may lack ids whose name is not known yet.
    DepartmentStaffNames staffNames;
    bool isLoading = false;
    bool isSeeding = false;
    std::optional<QString> error;
    bool membersShareReports = true;
    // "#RRGGBB".
    std::optional<QString> colorCode;
    QString initialName;
    QSet<QString> initialStaffIds;
    bool initialMembersShareReports = true;
    std::optional<QString> initialColorCode;

    bool canSubmit() const { return !name.trimmed().isEmpty(); }
    bool hasChanges() const;
    bool canSave() const;
    std::optional<QString> staffName(const QString& id) const;

    bool operator==(const DepartmentFormState&) const = default;
};

// One department form: its seeding for an edit and its submit through OrganizationNotifier.
class DepartmentFormNotifier : public Notifier<DepartmentFormState> {
public:
    static constexpr char logName[] = "DepartmentFormNotifier";
    static constexpr char failureKey[] = "something_went_wrong";

    explicit DepartmentFormNotifier(DepartmentFormKey key) : key_(std::move(key)) {}

    void setName(const QString& name);
    void setMembersShareReports(bool value);
    void setColorCode(const std::optional<QString>& colorCode);
    // The picker's whole selection, in its order.
    void setStaff(const DepartmentStaffNames& staff);
    // Names resolved for ids already selected; the selection stays.
    void mergeStaffNames(const DepartmentStaffNames& names);
    void removeStaff(const QString& id);
    // True when the department was saved; refused while saving, seeding or unsavable.
    QCoro::Task<bool> submit();

protected:
    DepartmentFormState build(Ref& ref) override;

private:
    QCoro::Task<void> loadFullMembers();

    DepartmentFormKey key_;
};

// Disposed when its sheet closes; a request that finishes later changes nothing.
extern const NotifierProviderFamily<DepartmentFormNotifier, DepartmentFormKey>
    departmentFormProvider;
