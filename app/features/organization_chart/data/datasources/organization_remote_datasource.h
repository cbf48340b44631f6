#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "base_repositories/api/remote_call.h"
#include "core/types/result.h"
#include "features/organization_chart/domain/entities/department.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <optional>

class HttpFormData;

// The department endpoints. Every call completes with a Result and never throws; a reply the
// HTTP layer accepted is parsed whatever its status, and an error on the way is logged and
// fails with the exception handler's text.
class OrganizationRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "OrganizationRemoteDatasource";
    static constexpr char missingDataText[] = "Something went wrong. Please try again.";

    using BaseAPIRepo::BaseAPIRepo;

    // GET "/departments?status=active".
    QCoro::Task<Result<QList<Department>>> getActiveDepartments();
    // GET "/departments/tree".
    QCoro::Task<Result<QList<Department>>> getDepartments();
    QCoro::Task<Result<Department>> getDepartmentDetail(QString departmentId);
    // POST "/departments" as a multipart form; the parent only when one is given.
    QCoro::Task<Result<Department>> createDepartment(std::optional<QString> colorCode,
                                                     bool membersShareReports, QString name,
                                                     std::optional<QString> parentId,
                                                     QStringList staffIds);
    // POST "/departments/<id>" as a multipart form; a department's parent never changes.
    QCoro::Task<Result<Department>> updateDepartment(std::optional<QString> colorCode,
                                                     QString departmentId, bool membersShareReports,
                                                     QString name, QStringList staffIds);
    // DELETE "/departments/<id>"; whatever the body, an accepted reply succeeds.
    QCoro::Task<Result<void>> deleteDepartment(QString departmentId);

    // The fields both writes share, in the server's order.
    static HttpFormData departmentForm(const QString& name, bool membersShareReports,
                                       const std::optional<QString>& colorCode,
                                       const QStringList& staffIds);

private:
    QCoro::Task<Result<QList<Department>>> readList(QString path, QVariantMap query,
                                                    const char* failureLog);
    QCoro::Task<Result<Department>> readOne(RemoteSend send, const char* failureLog);
};
