#pragma once

#include "features/organization_chart/domain/entities/department.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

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
