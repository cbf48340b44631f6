#pragma once

#include "features/organization_chart/domain/entities/department.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class OrganizationRepository;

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
