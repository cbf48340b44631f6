/*
 * Sets the contract between the organization notifiers and the data layer: asynchronous calls that
 * read the department tree, read one department, or write one. Failures come back inside the
 * Result, so callers branch on it instead of catching.
 */
#pragma once

#include "core/types/result.h"
#include "features/organization_chart/domain/entities/department.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <optional>

// The department calls. Every call completes with a Result and never throws.
class OrganizationRepository {
public:
    virtual ~OrganizationRepository() = default;

    virtual QCoro::Task<Result<QList<Department>>> getActiveDepartments() = 0;
    // The whole tree, in the server's order.
    virtual QCoro::Task<Result<QList<Department>>> getDepartments() = 0;
    // Takes no parent id, so an edit through this call carries no move. The id and the name are
    // both QString, so swapping them would still compile.
    virtual QCoro::Task<Result<Department>> updateDepartment(std::optional<QString> colorCode,
                                                             QString departmentId,
                                                             bool membersShareReports, QString name,
                                                             QStringList staffIds) = 0;
    // An empty parentId asks for a top-level department.
    virtual QCoro::Task<Result<Department>> createDepartment(std::optional<QString> colorCode,
                                                             bool membersShareReports, QString name,
                                                             std::optional<QString> parentId,
                                                             QStringList staffIds) = 0;
    virtual QCoro::Task<Result<Department>> getDepartmentDetail(QString departmentId) = 0;
    virtual QCoro::Task<Result<void>> deleteDepartment(QString departmentId) = 0;
};
