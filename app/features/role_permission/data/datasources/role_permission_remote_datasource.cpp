#include "features/role_permission/data/datasources/role_permission_remote_datasource.h"

#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/types/api_envelope.h"
#include "features/company/domain/json_fields.h"
#include "utils/common/json_text.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QString roleSourceLogName() {
    return QString::fromLatin1(RolePermissionRemoteDatasource::logName);
}

Failure roleSourceFailure() {
    const std::exception_ptr error = std::current_exception();
    return Failure{ExceptionHandler::handleException(error), error};
}

// Parses the object rows of a list reply; rows that are not objects are skipped.
template <class T> QList<T> roleObjectRows(const QJsonValue& body) {
    QList<T> items;
    for (const QJsonValue& row : ApiEnvelope::rows(body)) {
        if (row.isObject()) {
            items.append(T::fromJson(row.toObject()));
        }
    }
    return items;
}

// The same for a list a page starts from: a reply that is not a list fails, so a cut or
// garbled answer is not shown as a company without roles.
template <class T> QList<T> roleListRows(const QJsonValue& body) {
    const std::optional<QJsonArray> rows = ApiEnvelope::listRows(body);
    if (!rows) {
        throw JsonShapeError("the role list reply is not a list");
    }
    QList<T> items;
    for (const QJsonValue& row : *rows) {
        if (row.isObject()) {
            items.append(T::fromJson(row.toObject()));
        }
    }
    return items;
}

void addRoleQueryValue(QVariantMap& query, const char* key, const std::optional<QString>& value) {
    if (value && !value->isEmpty()) {
        query.insert(QString::fromLatin1(key), *value);
    }
}

} // namespace

QCoro::Task<Result<QList<RoleOption>>> RolePermissionRemoteDatasource::getRoleOptions() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/role/options"));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(roleOptionsFailed)};
        }
        co_return Success<QList<RoleOption>>{roleObjectRows<RoleOption>(response.data)};
    } catch (...) {
        co_return roleSourceFailure();
    }
}

QCoro::Task<Result<std::optional<RoleDetail>>> RolePermissionRemoteDatasource::getCurrentRole() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/role/current"));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(currentRoleFailed)};
        }
        QJsonValue value = response.data;
        if (value.isObject()) {
            value = value.toObject().value(QStringLiteral("data"));
        }
        if (value.isObject() && !value.toObject().isEmpty()) {
            co_return Success<std::optional<RoleDetail>>{RoleDetail::fromJson(value.toObject())};
        }
        devLog(
            QStringLiteral(
                "[RolePermission] /role/current returned no company-scoped role → Success(null)"),
            QStringLiteral("RolePermission"));
        co_return Success<std::optional<RoleDetail>>{std::nullopt};
    } catch (...) {
        co_return roleSourceFailure();
    }
}

QCoro::Task<Result<QList<SystemRoleType>>> RolePermissionRemoteDatasource::getSystemRoleList() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/system-role/list"));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(systemRoleListFailed)};
        }
        QList<SystemRoleType> roles = roleObjectRows<SystemRoleType>(response.data);
        devLog(QStringLiteral("System Role List: %1 items").arg(roles.size()), roleSourceLogName());
        co_return Success<QList<SystemRoleType>>{std::move(roles)};
    } catch (...) {
        co_return roleSourceFailure();
    }
}

QCoro::Task<Result<QList<RoleListItem>>> RolePermissionRemoteDatasource::getRoleList(
    QString companyId, std::optional<QString> name, std::optional<QString> systemType,
    std::optional<QString> startDate, std::optional<QString> endDate) {
    try {
        QVariantMap query{{QStringLiteral("company_id"), companyId}};
        addRoleQueryValue(query, "name", name);
        addRoleQueryValue(query, "system_type", systemType);
        addRoleQueryValue(query, "start_date", startDate);
        addRoleQueryValue(query, "end_date", endDate);
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/role/list"), query);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(roleListFailed)};
        }
        co_return Success<QList<RoleListItem>>{roleListRows<RoleListItem>(response.data)};
    } catch (...) {
        co_return roleSourceFailure();
    }
}

QCoro::Task<Result<RolePermissionResponse>>
RolePermissionRemoteDatasource::storeRole(QString companyId, QString name, QStringList permissions,
                                          std::optional<QString> systemType) {
    const RoleStoreRequest request{std::move(companyId), std::move(name), std::move(systemType),
                                   std::move(permissions)};
    QCoro::Task<Result<RolePermissionResponse>> sent =
        write(QStringLiteral("/role/store"), request.toJson(), storeRoleFailed, false);
    co_return co_await sent;
}

QCoro::Task<Result<RolePermissionResponse>>
RolePermissionRemoteDatasource::updateRole(QString companyId, QString name, QStringList permissions,
                                           QString roleId, std::optional<QString> systemType) {
    const RoleUpdateRequest request{std::move(name), std::move(companyId), std::move(permissions),
                                    std::move(systemType)};
    QCoro::Task<Result<RolePermissionResponse>> sent =
        write(ApiConstants::roleUpdate(roleId), request.toJson(), updateRoleFailed, true);
    co_return co_await sent;
}

QCoro::Task<Result<RolePermissionResponse>>
RolePermissionRemoteDatasource::write(QString path, OrderedJsonObject body, const char* failureText,
                                      bool logExchange) {
    try {
        if (logExchange) {
            devLog(QStringLiteral("request: ") + body.toJsonText(), roleSourceLogName());
        }
        QCoro::Task<HttpResponse> request =
            post(path, HttpBody::fromBytes(body.toJsonBytes(), "application/json"));
        const HttpResponse response = co_await request;
        if (logExchange) {
            devLog(QStringLiteral("response: ") + compactJsonText(response.data),
                   roleSourceLogName());
        }
        if ((response.statusCode != 200 && response.statusCode != 201) ||
            !response.data.isObject()) {
            co_return Failure{QString::fromLatin1(failureText)};
        }
        co_return Success<RolePermissionResponse>{
            RolePermissionResponse::fromJson(response.data.toObject())};
    } catch (...) {
        co_return roleSourceFailure();
    }
}

QCoro::Task<Result<RoleDetail>>
RolePermissionRemoteDatasource::getRoleDetail(std::optional<QString> companyId, QString roleId) {
    try {
        QVariantMap query;
        if (companyId) {
            query.insert(QStringLiteral("company_id"), *companyId);
        }
        QCoro::Task<HttpResponse> request = get(ApiConstants::roleDetail(roleId), query);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(roleDetailFailed)};
        }
        const std::optional<QJsonObject> role = ApiEnvelope::object(response.data);
        if (!role) {
            co_return Failure{QString::fromLatin1(roleDetailFailed)};
        }
        co_return Success<RoleDetail>{RoleDetail::fromJson(*role)};
    } catch (...) {
        co_return roleSourceFailure();
    }
}

QCoro::Task<Result<QList<PermissionGroup>>> RolePermissionRemoteDatasource::getPermissionGroups() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/permission/list"));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(permissionGroupsFailed)};
        }
        QList<PermissionGroup> groups = roleObjectRows<PermissionGroup>(response.data);
        devLog(QStringLiteral("Permission Groups Processed Data: %1 items").arg(groups.size()),
               roleSourceLogName());
        co_return Success<QList<PermissionGroup>>{std::move(groups)};
    } catch (...) {
        co_return roleSourceFailure();
    }
}
