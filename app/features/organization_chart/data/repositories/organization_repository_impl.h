/*
 * Declares the OrganizationRepository that organizationRepositoryProvider builds and hands out by
 * its interface type, so the notifiers depend on the domain class alone. It keeps no department
 * data of its own; its one field is the shared data source.
 */
#pragma once

#include "features/organization_chart/domain/repositories/organization_repository.h"

#include <memory>

// A forward declaration is enough here, because a shared_ptr member may point to an incomplete
// type; code that builds the source needs its full header.
class OrganizationRemoteDatasource;

// Forwards every call to the data source, which does all the catching.
class OrganizationRepositoryImpl final : public OrganizationRepository {
public:
    explicit OrganizationRepositoryImpl(std::shared_ptr<OrganizationRemoteDatasource> source);

    QCoro::Task<Result<QList<Department>>> getActiveDepartments() override;
    QCoro::Task<Result<QList<Department>>> getDepartments() override;
    QCoro::Task<Result<Department>> updateDepartment(std::optional<QString> colorCode,
                                                     QString departmentId, bool membersShareReports,
                                                     QString name, QStringList staffIds) override;
    QCoro::Task<Result<Department>> createDepartment(std::optional<QString> colorCode,
                                                     bool membersShareReports, QString name,
                                                     std::optional<QString> parentId,
                                                     QStringList staffIds) override;
    QCoro::Task<Result<Department>> getDepartmentDetail(QString departmentId) override;
    QCoro::Task<Result<void>> deleteDepartment(QString departmentId) override;

private:
    std::shared_ptr<OrganizationRemoteDatasource> source_;
};
