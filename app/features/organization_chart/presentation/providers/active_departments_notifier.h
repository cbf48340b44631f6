#pragma once

#include "features/organization_chart/domain/entities/department.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The company's active departments for the department pickers of other features; fails with
// a DepartmentLoadError carrying the data layer's text.
class ActiveDepartmentsNotifier : public AsyncNotifier<QList<Department>> {
protected:
    QCoro::Task<QList<Department>> build(Ref& ref) override;
};
