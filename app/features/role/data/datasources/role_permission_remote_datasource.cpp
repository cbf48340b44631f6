/*
 * Fetches the system roles over HTTP and turns the JSON reply into a Result, so a bad status or
 * malformed reply reaches the caller as a Failure. The reply is checked in order for its status,
 * the shape of the list and the shape of each row, and the first check that fails ends the call.
 */
#include "features/role/data/datasources/role_permission_remote_datasource.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "features/company/domain/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>

QCoro::Task<Result<QList<SystemRoleType>>> RolePermissionRemoteDatasource::getSystemRoleList() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/system-role/list"));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{QString::fromLatin1(systemRoleListFailed)};
        }
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        QList<SystemRoleType> roles;
        // Data that counts as missing is a success with an empty list; only data of another type
        // is refused.
        if (!json_fields::isMissing(data)) {
            if (!data.isArray()) {
                throw JsonShapeError("the system role list reply's data is not a list");
            }
            for (const QJsonValue& row : data.toArray()) {
                // One bad row throws into the catch below, so the rows already read are dropped
                // with it.
                if (!row.isObject()) {
                    throw JsonShapeError("a system role row is not an object");
                }
                roles.append(SystemRoleType::fromJson(row.toObject()));
            }
        }
        devLog(QStringLiteral("System Role List: %1 items").arg(roles.size()),
               QString::fromLatin1(logName));
        co_return Success<QList<SystemRoleType>>{std::move(roles)};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        co_return Failure{ExceptionHandler::handleException(error), error};
    }
}
