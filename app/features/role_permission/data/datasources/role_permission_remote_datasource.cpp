/*
 * Talks to the role and permission endpoints and turns each reply into a typed Result. Each read
 * pairs a send step, which issues the request, with a read step, which parses the response, and
 * hands both to remoteCall together with the accepted status and the text for a refusal. The two
 * role writes share one path that posts a JSON body and judges the reply itself. List replies are
 * parsed either leniently or strictly, depending on whether a reply that is not a list must count
 * as an error.
 */
#include "features/role_permission/data/datasources/role_permission_remote_datasource.h"

#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/types/api_envelope.h"
#include "core/types/json_fields.h"
#include "utils/common/json_text.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Neither a refusal nor a caught error is logged here; the repository logs them.
constexpr RemoteCallLog kRoleCall{
    .log = devLoggerOf<RolePermissionRemoteDatasource>(), .refused = nullptr, .caught = nullptr};
// The same logger remoteCall is given, so lines written by the read and send steps carry the same
// name.
constexpr DevLogger kRoleLog = kRoleCall.log;

// Parses the object rows of a list reply; rows that are not objects are skipped.
template <class T> QList<T> roleObjectRows(const QJsonValue& body) {
    // Lenient only about the kind of row: text or a number in the list is passed over, but an
    // object that T::fromJson rejects throws and loses the whole list.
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
    // An empty list passes this check and gives an empty result; only a body without a list
    // throws.
    if (!rows) {
        throw JsonShapeError("the role list reply is not a list");
    }
    QList<T> items;
    for (const QJsonValue& row : *rows) {
        // Even here a row that is not an object is skipped, so the result can be shorter than the
        // reply's list.
        if (row.isObject()) {
            items.append(T::fromJson(row.toObject()));
        }
    }
    return items;
}

// Leaves an unset filter out of the query instead of sending it blank. With name "" and
// system_type "staff", only system_type is added.
void addRoleQueryValue(QVariantMap& query, const char* key, const std::optional<QString>& value) {
    if (value && !value->isEmpty()) {
        query.insert(QString::fromLatin1(key), *value);
    }
}

} // namespace

QCoro::Task<Result<QList<RoleOption>>> RolePermissionRemoteDatasource::getRoleOptions() {
    // The lambda holds a bare pointer to this data source, so the data source must outlive the
    // call. The same goes for the other send steps below.
    RemoteSend send = [this] { return get(QStringLiteral("/role/options")); };
    RemoteRead<QList<RoleOption>> read = [](const HttpResponse& response) {
        return roleObjectRows<RoleOption>(response.data);
    };
    QCoro::Task<Result<QList<RoleOption>>> call =
        remoteCall<QList<RoleOption>>(kRoleCall, QStringLiteral("getRoleOptions"), std::move(send),
                                      statusOk, roleOptionsFailed, std::move(read));
    const Result<QList<RoleOption>> result = co_await call;
    co_return result;
}

// Tells "no role" apart from a failed request: the first is a Success holding nullopt, the second
// a Failure.
QCoro::Task<Result<std::optional<RoleDetail>>> RolePermissionRemoteDatasource::getCurrentRole() {
    RemoteSend send = [this] { return get(QStringLiteral("/role/current")); };
    RemoteRead<std::optional<RoleDetail>> read = [](const HttpResponse& response) {
        // An object body is replaced by its "data" value, which is undefined when the key is
        // absent. A body of another kind is kept as it is and fails the object test below, so it
        // also means no role.
        QJsonValue value = response.data;
        if (value.isObject()) {
            value = value.toObject().value(QStringLiteral("data"));
        }
        // The emptiness test matters because RoleDetail should not be parsed from {"data": {}};
        // that reply takes the path for no role.
        if (value.isObject() && !value.toObject().isEmpty()) {
            return std::optional<RoleDetail>(RoleDetail::fromJson(value.toObject()));
        }
        devLog(
            QStringLiteral(
                "[RolePermission] /role/current returned no company-scoped role → Success(null)"),
            QStringLiteral("RolePermission"));
        return std::optional<RoleDetail>();
    };
    QCoro::Task<Result<std::optional<RoleDetail>>> call = remoteCall<std::optional<RoleDetail>>(
        kRoleCall, QStringLiteral("getCurrentRole"), std::move(send), statusOk, currentRoleFailed,
        std::move(read));
    const Result<std::optional<RoleDetail>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<SystemRoleType>>> RolePermissionRemoteDatasource::getSystemRoleList() {
    RemoteSend send = [this] { return get(QStringLiteral("/system-role/list")); };
    RemoteRead<QList<SystemRoleType>> read = [](const HttpResponse& response) {
        QList<SystemRoleType> roles = roleObjectRows<SystemRoleType>(response.data);
        // Counts the parsed roles, after rows that are not objects have been dropped, so the
        // number can be below the row count of the reply.
        kRoleLog(QStringLiteral("System Role List: %1 items").arg(roles.size()));
        return roles;
    };
    QCoro::Task<Result<QList<SystemRoleType>>> call = remoteCall<QList<SystemRoleType>>(
        kRoleCall, QStringLiteral("getSystemRoleList"), std::move(send), statusOk,
        systemRoleListFailed, std::move(read));
    const Result<QList<SystemRoleType>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<RoleListItem>>> RolePermissionRemoteDatasource::getRoleList(
    QString companyId, std::optional<QString> name, std::optional<QString> systemType,
    std::optional<QString> startDate, std::optional<QString> endDate) {
    // company_id is sent even when it is empty; only the filters below go through the check for
    // empty values.
    QVariantMap query{{QStringLiteral("company_id"), companyId}};
    addRoleQueryValue(query, "name", name);
    addRoleQueryValue(query, "system_type", systemType);
    addRoleQueryValue(query, "start_date", startDate);
    addRoleQueryValue(query, "end_date", endDate);
    // The query is captured by value, so the send step does not depend on this function's local
    // map.
    RemoteSend send = [this, query] { return get(QStringLiteral("/role/list"), query); };
    // Uses the strict parser: a reply without a list becomes a failure rather than an empty role
    // list.
    RemoteRead<QList<RoleListItem>> read = [](const HttpResponse& response) {
        return roleListRows<RoleListItem>(response.data);
    };
    QCoro::Task<Result<QList<RoleListItem>>> call =
        remoteCall<QList<RoleListItem>>(kRoleCall, QStringLiteral("getRoleList"), std::move(send),
                                        statusOk, roleListFailed, std::move(read));
    const Result<QList<RoleListItem>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<RolePermissionResponse>>
RolePermissionRemoteDatasource::storeRole(QString companyId, QString name, QStringList permissions,
                                          std::optional<QString> systemType) {
    const RoleStoreRequest request{std::move(companyId), std::move(name), std::move(systemType),
                                   std::move(permissions)};
    // The last argument turns logging off, so neither the body nor the reply of a new role is
    // logged by write.
    QCoro::Task<Result<RolePermissionResponse>> sent =
        write(QStringLiteral("/role/store"), request.toJson(), storeRoleFailed, false);
    co_return co_await sent;
}

QCoro::Task<Result<RolePermissionResponse>>
RolePermissionRemoteDatasource::updateRole(QString companyId, QString name, QStringList permissions,
                                           QString roleId, std::optional<QString> systemType) {
    const RoleUpdateRequest request{std::move(name), std::move(companyId), std::move(permissions),
                                    std::move(systemType)};
    // The role id goes into the path and is not part of the body. Unlike storeRole, this call has
    // its request and response logged.
    QCoro::Task<Result<RolePermissionResponse>> sent =
        write(ApiConstants::roleUpdate(roleId), request.toJson(), updateRoleFailed, true);
    co_return co_await sent;
}

// Shared by storeRole and updateRole. The send step posts the body and the read step decides on
// success, so both writes accept and refuse replies by the same rule. failureText is kept as a
// bare pointer and read after the request has finished, so it must point to text that lives that
// long, as the static constants do.
QCoro::Task<Result<RolePermissionResponse>>
RolePermissionRemoteDatasource::write(QString path, OrderedJsonObject body, const char* failureText,
                                      bool logExchange) {
    // Path and body are copied into the lambda because both are used again or read later: path
    // also names the call passed to remoteCall.
    RemoteSend send = [this, path, body, logExchange] {
        if (logExchange) {
            kRoleLog(QStringLiteral("request: ") + body.toJsonText());
        }
        return post(path, HttpBody::fromBytes(body.toJsonBytes(), "application/json"));
    };
    // The exchange is logged before the status is looked at.
    RemoteRead<RolePermissionResponse> read = [failureText,
                                               logExchange](const HttpResponse& response) {
        if (logExchange) {
            kRoleLog(QStringLiteral("response: ") + compactJsonText(response.data));
        }
        // Status and shape are judged together: 201 with an object body goes on to parsing, while
        // 204, or 200 with an array body, is refused with the caller's text.
        if (!statusOkOrCreated(response.statusCode) || !response.data.isObject()) {
            throw RefusedReply{QString::fromLatin1(failureText)};
        }
        return RolePermissionResponse::fromJson(response.data.toObject());
    };
    // anyStatus leaves the status check to the read step. A narrower check here could turn a reply
    // away before its response is logged.
    QCoro::Task<Result<RolePermissionResponse>> call = remoteCall<RolePermissionResponse>(
        kRoleCall, path, std::move(send), anyStatus, failureText, std::move(read));
    const Result<RolePermissionResponse> result = co_await call;
    co_return result;
}

QCoro::Task<Result<RoleDetail>>
RolePermissionRemoteDatasource::getRoleDetail(std::optional<QString> companyId, QString roleId) {
    // Here company_id is left out only when it is absent; a given but empty id is still sent,
    // unlike the filters of getRoleList.
    QVariantMap query;
    if (companyId) {
        query.insert(QStringLiteral("company_id"), *companyId);
    }
    RemoteSend send = [this, roleId, query] {
        return get(ApiConstants::roleDetail(roleId), query);
    };
    RemoteRead<RoleDetail> read = [](const HttpResponse& response) {
        const std::optional<QJsonObject> role = ApiEnvelope::object(response.data);
        // A reply without a role object is refused with the same text as a bad status, so the
        // caller gets one message for both.
        if (!role) {
            throw RefusedReply{QString::fromLatin1(roleDetailFailed)};
        }
        return RoleDetail::fromJson(*role);
    };
    QCoro::Task<Result<RoleDetail>> call =
        remoteCall<RoleDetail>(kRoleCall, QStringLiteral("getRoleDetail"), std::move(send),
                               statusOk, roleDetailFailed, std::move(read));
    const Result<RoleDetail> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<PermissionGroup>>> RolePermissionRemoteDatasource::getPermissionGroups() {
    RemoteSend send = [this] { return get(QStringLiteral("/permission/list")); };
    RemoteRead<QList<PermissionGroup>> read = [](const HttpResponse& response) {
        // A group that is an object but lacks its name or its sub_groups list throws in
        // PermissionGroup::fromJson and fails the whole catalogue.
        QList<PermissionGroup> groups = roleObjectRows<PermissionGroup>(response.data);
        kRoleLog(QStringLiteral("Permission Groups Processed Data: %1 items").arg(groups.size()));
        return groups;
    };
    QCoro::Task<Result<QList<PermissionGroup>>> call = remoteCall<QList<PermissionGroup>>(
        kRoleCall, QStringLiteral("getPermissionGroups"), std::move(send), statusOk,
        permissionGroupsFailed, std::move(read));
    const Result<QList<PermissionGroup>> result = co_await call;
    co_return result;
}
