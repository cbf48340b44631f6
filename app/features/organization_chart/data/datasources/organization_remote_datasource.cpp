/*
 * Sends the department requests and turns their replies into domain entities. The public calls
 * prepare a path, query or form and hand it to readList() or readOne(), which pair the request
 * with a parser and run both through remoteCall(); deletion calls remoteCall() directly because it
 * has nothing to parse. Lists and single departments treat missing data differently: a list comes
 * back empty, a single department is refused. The request lambdas hold a plain this, so the
 * datasource must outlive its running calls.
 */
#include "features/organization_chart/data/datasources/organization_remote_datasource.h"

#include "base_repositories/api/http_form_data.h"
#include "core/constants/api_constants.h"
#include "features/organization_chart/data/models/department_model.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A call is named by its failure line; the status is not looked at.
constexpr RemoteCallLog kOrganizationCall{.log = devLoggerOf<OrganizationRemoteDatasource>(),
                                          .refused = nullptr,
                                          .caught = "{call}: {error}"};

// The department under "data" of a write or detail reply, if there is one.
std::optional<Department> singleDepartment(const QJsonValue& body) {
    // toObject() on a body that is not an object gives an empty one, so this lookup is harmless
    // before the check below.
    const QJsonValue data = body.toObject().value(QStringLiteral("data"));
    if (!body.isObject() || !data.isObject()) {
        return std::nullopt;
    }
    // A single department has no place in a list, so its position is 0. Wrongly typed fields still
    // throw from fromJson().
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
    // No colour is sent as an empty text, so the field is present either way; the model reads an
    // empty colour back as none.
    form.addField(QStringLiteral("color"), colorCode.value_or(QString()));
    // The key is repeated once per id: two ids add two "user_ids[]" fields and an empty list adds
    // none.
    for (const QString& id : staffIds) {
        form.addField(QStringLiteral("user_ids[]"), id);
    }
    return form;
}

QCoro::Task<Result<QList<Department>>>
OrganizationRemoteDatasource::readList(QString path, QVariantMap query, const char* failureLog) {
    // Path and query are copied into the lambda, so it does not depend on this function's
    // parameters.
    RemoteSend send = [this, path, query] { return get(path, query); };
    RemoteRead<QList<Department>> read = [](const HttpResponse& response) {
        QList<Department> departments;
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        // A body without a "data" array is no error here; the result is a successful empty list.
        if (response.data.isObject() && data.isArray()) {
            const QJsonArray rows = data.toArray();
            for (qsizetype position = 0; position < rows.size(); ++position) {
                if (rows[position].isObject()) {
                    // The position is the row's index in the reply, counting skipped rows. If the
                    // second of three rows is not an object, the others get 0 and 2, which still
                    // keeps their order.
                    departments.append(
                        DepartmentModel::fromJson(rows[position].toObject()).toEntity(position));
                }
            }
        }
        return departments;
    };
    // The task is a local of the coroutine and so stays alive until the await below has finished.
    QCoro::Task<Result<QList<Department>>> call =
        remoteCall<QList<Department>>(kOrganizationCall, QString::fromLatin1(failureLog),
                                      std::move(send), anyStatus, missingDataText, std::move(read));
    const Result<QList<Department>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Department>> OrganizationRemoteDatasource::readOne(RemoteSend send,
                                                                      const char* failureLog) {
    RemoteRead<Department> read = [](const HttpResponse& response) {
        std::optional<Department> department = singleDepartment(response.data);
        if (!department) {
            // Reports a reply without a department as a failure with this text, where readList()
            // would give an empty result.
            throw RefusedReply{QString::fromLatin1(missingDataText)};
        }
        return std::move(*department);
    };
    QCoro::Task<Result<Department>> call =
        remoteCall<Department>(kOrganizationCall, QString::fromLatin1(failureLog), std::move(send),
                               anyStatus, missingDataText, std::move(read));
    const Result<Department> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<Department>>> OrganizationRemoteDatasource::getActiveDepartments() {
    QCoro::Task<Result<QList<Department>>> read =
        readList(QStringLiteral("/departments"),
                 QVariantMap{{QStringLiteral("status"), QStringLiteral("active")}},
                 "getActiveDepartments failed");
    co_return co_await read;
}

QCoro::Task<Result<QList<Department>>> OrganizationRemoteDatasource::getDepartments() {
    // Rows are parsed as in the active list; a department's parent comes from its "parent_ids",
    // not from nesting in the reply.
    QCoro::Task<Result<QList<Department>>> read =
        readList(QStringLiteral("/departments/tree"), {}, "getDepartments failed");
    co_return co_await read;
}

QCoro::Task<Result<Department>>
OrganizationRemoteDatasource::getDepartmentDetail(QString departmentId) {
    QCoro::Task<Result<Department>> read =
        readOne([this, departmentId] { return get(ApiConstants::department(departmentId)); },
                "getDepartmentDetail failed");
    co_return co_await read;
}

QCoro::Task<Result<Department>> OrganizationRemoteDatasource::createDepartment(
    std::optional<QString> colorCode, bool membersShareReports, QString name,
    std::optional<QString> parentId, QStringList staffIds) {
    HttpFormData form = departmentForm(name, membersShareReports, colorCode, staffIds);
    // Added after the shared fields. Without a parent the key is left out altogether, not sent
    // empty.
    if (parentId) {
        form.addField(QStringLiteral("parent_ids[]"), *parentId);
    }
    QCoro::Task<Result<Department>> read =
        readOne([this, form] { return post(QStringLiteral("/departments"), HttpBody(form)); },
                "createDepartment failed");
    co_return co_await read;
}

QCoro::Task<Result<Department>>
OrganizationRemoteDatasource::updateDepartment(std::optional<QString> colorCode,
                                               QString departmentId, bool membersShareReports,
                                               QString name, QStringList staffIds) {
    // Shares the form with creation but adds no "parent_ids[]". The colour and staff are written
    // in full, so an absent colour goes out as empty text, not as "unchanged".
    const HttpFormData form = departmentForm(name, membersShareReports, colorCode, staffIds);
    QCoro::Task<Result<Department>> read =
        readOne([this, departmentId,
                 form] { return post(ApiConstants::department(departmentId), HttpBody(form)); },
                "updateDepartment failed");
    co_return co_await read;
}

QCoro::Task<Result<void>> OrganizationRemoteDatasource::deleteDepartment(QString departmentId) {
    RemoteSend send = [this, departmentId] {
        return deleteRequest(ApiConstants::department(departmentId));
    };
    // readNothing takes the place of a parser, so no "data" is needed for success.
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kOrganizationCall, QStringLiteral("deleteDepartment failed"),
                         std::move(send), anyStatus, missingDataText, readNothing);
    const Result<void> result = co_await call;
    co_return result;
}
