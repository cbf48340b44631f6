#include "features/organization_chart/data/datasources/organization_remote_datasource.h"

#include "base_repositories/api/http_form_data.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "features/organization_chart/data/models/department_model.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

Failure organizationSourceFailure(const char* failureLog) {
    const std::exception_ptr error = std::current_exception();
    devLog(QString::fromLatin1(failureLog) + QStringLiteral(": ") + exceptionText(error),
           QString::fromLatin1(OrganizationRemoteDatasource::logName));
    return Failure{ExceptionHandler::handleException(error), error};
}

// The department under "data" of a write or detail reply, if there is one.
std::optional<Department> singleDepartment(const QJsonValue& body) {
    const QJsonValue data = body.toObject().value(QStringLiteral("data"));
    if (!body.isObject() || !data.isObject()) {
        return std::nullopt;
    }
    return DepartmentModel::fromJson(data.toObject()).toEntity(0);
}

} // namespace

HttpFormData OrganizationRemoteDatasource::departmentForm(const QString& name,
                                                          bool membersShareReports,
                                                          const std::optional<QString>& colorCode,
                                                          const QStringList& staffIds) {
    HttpFormData form;
    form.addField(QStringLiteral("name"), name);
    form.addField(QStringLiteral("status"), QStringLiteral("active"));
    form.addField(QStringLiteral("members_share_reports"),
                  membersShareReports ? QStringLiteral("1") : QStringLiteral("0"));
    form.addField(QStringLiteral("color"), colorCode.value_or(QString()));
    for (const QString& id : staffIds) {
        form.addField(QStringLiteral("user_ids[]"), id);
    }
    return form;
}

QCoro::Task<Result<QList<Department>>>
OrganizationRemoteDatasource::readList(QString path, QVariantMap query, const char* failureLog) {
    try {
        QCoro::Task<HttpResponse> request = get(path, query);
        const HttpResponse response = co_await request;
        QList<Department> departments;
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        if (response.data.isObject() && data.isArray()) {
            const QJsonArray rows = data.toArray();
            for (qsizetype position = 0; position < rows.size(); ++position) {
                if (rows[position].isObject()) {
                    departments.append(
                        DepartmentModel::fromJson(rows[position].toObject()).toEntity(position));
                }
            }
        }
        co_return Success<QList<Department>>{std::move(departments)};
    } catch (...) {
        co_return organizationSourceFailure(failureLog);
    }
}

QCoro::Task<Result<Department>>
OrganizationRemoteDatasource::readOne(QCoro::Task<HttpResponse> request, const char* failureLog) {
    try {
        const HttpResponse response = co_await request;
        std::optional<Department> department = singleDepartment(response.data);
        if (!department) {
            co_return Failure{QString::fromLatin1(missingDataText)};
        }
        co_return Success<Department>{std::move(*department)};
    } catch (...) {
        co_return organizationSourceFailure(failureLog);
    }
}

QCoro::Task<Result<QList<Department>>> OrganizationRemoteDatasource::getActiveDepartments() {
    QCoro::Task<Result<QList<Department>>> read =
        readList(QStringLiteral("/departments"),
                 QVariantMap{{QStringLiteral("status"), QStringLiteral("active")}},
                 "getActiveDepartments failed");
    co_return co_await read;
}

QCoro::Task<Result<QList<Department>>> OrganizationRemoteDatasource::getDepartments() {
    QCoro::Task<Result<QList<Department>>> read =
        readList(QStringLiteral("/departments/tree"), {}, "getDepartments failed");
    co_return co_await read;
}

QCoro::Task<Result<Department>>
OrganizationRemoteDatasource::getDepartmentDetail(QString departmentId) {
    QCoro::Task<Result<Department>> read =
        readOne(get(ApiConstants::department(departmentId)), "getDepartmentDetail failed");
    co_return co_await read;
}

QCoro::Task<Result<Department>> OrganizationRemoteDatasource::createDepartment(
    std::optional<QString> colorCode, bool membersShareReports, QString name,
    std::optional<QString> parentId, QStringList staffIds) {
    HttpFormData form = departmentForm(name, membersShareReports, colorCode, staffIds);
    if (parentId) {
        form.addField(QStringLiteral("parent_ids[]"), *parentId);
    }
    QCoro::Task<Result<Department>> read = readOne(
        post(QStringLiteral("/departments"), HttpBody(std::move(form))), "createDepartment failed");
    co_return co_await read;
}

QCoro::Task<Result<Department>>
OrganizationRemoteDatasource::updateDepartment(std::optional<QString> colorCode,
                                               QString departmentId, bool membersShareReports,
                                               QString name, QStringList staffIds) {
    HttpFormData form = departmentForm(name, membersShareReports, colorCode, staffIds);
    QCoro::Task<Result<Department>> read =
        readOne(post(ApiConstants::department(departmentId), HttpBody(std::move(form))),
                "updateDepartment failed");
    co_return co_await read;
}

QCoro::Task<Result<void>> OrganizationRemoteDatasource::deleteDepartment(QString departmentId) {
    try {
        QCoro::Task<HttpResponse> request = deleteRequest(ApiConstants::department(departmentId));
        const HttpResponse response = co_await request;
        Q_UNUSED(response);
        co_return Success<void>{};
    } catch (...) {
        co_return organizationSourceFailure("deleteDepartment failed");
    }
}
