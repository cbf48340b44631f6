/*
 * Fetches token usage over HTTP: a filtered page of members, one member, and one member's daily
 * consumption. Each method hands remoteCall a request to send, a status check, a refusal message
 * and a parser, and returns the Result that comes back. The parsers unwrap the reply through
 * ApiEnvelope and leave the field mapping to the model classes. The callbacks hold this object by
 * pointer, so it has to live until a call has sent its request.
 */
#include "features/token_management/data/datasources/token_usage_remote_datasource.h"

#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/api_envelope.h"
#include "features/token_management/data/models/member_token_usage_model.h"
#include "features/token_management/data/models/token_consumption_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include <utility>

namespace {

constexpr RemoteCallLog kTokenUsageCall{.log = devLoggerOf<TokenUsageRemoteDatasource>(),
                                        .refused = "{call}: status {status}",
                                        .caught = "{call} failed: {error}\n{trace}"};

// Only the pointer is captured, so pass a string literal or other text that outlives the Refusal.
// For "load token usage" and status 503 the message is "Failed to load token usage (503)".
Refusal failedTo(const char* what) {
    return Refusal([what](const HttpResponse& response) {
        return QStringLiteral("Failed to %1 (%2)")
            .arg(QLatin1String(what))
            .arg(response.statusCode);
    });
}

} // namespace

// The query is written by hand from a list of pairs because a QVariantMap would sort the
// parameters by key and lose the order.
QCoro::Task<Result<PaginatedMemberTokenUsage>>
TokenUsageRemoteDatasource::getMembers(int page, std::optional<QString> roleId, QString search) {
    // Kept in this order on the wire: page, per_page, search, role_id.
    QList<std::pair<QString, QVariant>> ordered{{QStringLiteral("page"), page},
                                                {QStringLiteral("per_page"), membersPerPage}};
    // A search of only spaces counts as no search, and the parameter is left out rather than sent
    // empty.
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty()) {
        ordered.append({QStringLiteral("search"), trimmed});
    }
    // An unset role and an empty one mean the same: no role filter.
    if (roleId && !roleId->isEmpty()) {
        ordered.append({QStringLiteral("role_id"), *roleId});
    }
    QString path = QStringLiteral("/token-usage/members?");
    QStringList pairs;
    for (const auto& [key, value] : ordered) {
        // Encoding keeps a typed & or = from breaking the query: "a b&c" becomes "a%20b%26c". The
        // encoder's output is plain ASCII, so fromLatin1 loses nothing. The keys are fixed
        // literals and need no encoding.
        pairs.append(key + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value.toString())));
    }
    path += pairs.join(u'&');
    QCoro::Task<Result<PaginatedMemberTokenUsage>> call = remoteCall<PaginatedMemberTokenUsage>(
        kTokenUsageCall, QStringLiteral("getMembers"), [this, path] { return get(path); }, statusOk,
        failedTo("load token usage"),
        [page](const HttpResponse& response) {
            const QJsonArray rows = ApiEnvelope::rows(response.data);
            PaginatedMemberTokenUsage result;
            for (const QJsonValue& row : rows) {
                // An entry that is not an object is skipped, so one malformed row does not fail
                // the whole page.
                if (row.isObject()) {
                    result.items.append(MemberTokenUsageModel::rowToEntity(row.toObject()));
                }
            }
            // Passes the number of rows received, not of rows kept: with 20 received and one
            // skipped, the meta is given 20 while items holds 19.
            result.meta = PageMeta::from(response.data, membersPerPage, page, rows.size());
            devLogAs<TokenUsageRemoteDatasource>(
                QStringLiteral("members page %1: %2 rows").arg(page).arg(result.items.size()));
            return result;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<MemberTokenUsage>> TokenUsageRemoteDatasource::getMemberDetail(QString id) {
    // The path is built inside the call: an id the encoder refuses is this call's failure.
    QCoro::Task<Result<MemberTokenUsage>> call = remoteCall<MemberTokenUsage>(
        kTokenUsageCall, QStringLiteral("getMemberDetail"),
        [this, id] { return get(ApiConstants::tokenUsageMemberDetail(id)); }, statusOk,
        failedTo("load member token usage"),
        [](const HttpResponse& response) {
            const std::optional<QJsonObject> object = ApiEnvelope::object(response.data);
            // A reply without an object is refused instead of being mapped to a blank member. The
            // status already passed statusOk here, so the message carries no code.
            if (!object) {
                throw RefusedReply{QStringLiteral("Failed to load member token usage")};
            }
            return MemberTokenUsageModel::rowToEntity(*object);
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<QList<TokenConsumptionPoint>>>
TokenUsageRemoteDatasource::getMemberConsumption(QString id) {
    QCoro::Task<Result<QList<TokenConsumptionPoint>>> call =
        remoteCall<QList<TokenConsumptionPoint>>(
            kTokenUsageCall, QStringLiteral("getMemberConsumption"),
            [this, id] {
                // The path is built in the callback here too. A map is enough for the query, as a
                // single parameter has no order to keep.
                return get(ApiConstants::tokenUsageMemberConsumption(id),
                           QVariantMap{{QStringLiteral("granularity"), QStringLiteral("daily")}});
            },
            statusOk, failedTo("load token consumption"),
            [](const HttpResponse& response) {
                return TokenConsumptionModel::rowsToEntities(ApiEnvelope::rows(response.data));
            });
    co_return co_await std::move(call);
}
