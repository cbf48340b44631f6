/*
 * Fetches a company's member list and parses it into a Result. Building the query, the request,
 * the shape checks and the parsing share one try block, so a fault in any of them ends as a
 * Failure holding both the user's message and the original exception.
 */
#include "features/member/data/datasources/member_remote_data_source.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "features/company/domain/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>

QCoro::Task<Result<QList<CompanyMember>>>
MemberRemoteDataSource::fetchCompanySelectMembers(QString status) {
    try {
        QVariantMap parameters;
        if (!status.isEmpty()) {
            parameters.insert(QStringLiteral("status"), status);
        }
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/company/member-list/select"), parameters);
        const HttpResponse response = co_await request;
        const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
        QList<CompanyMember> members;
        // A reply without "data" counts as an empty list; a "data" that is present but of another
        // type throws below.
        if (json_fields::isMissing(data)) {
            co_return Success<QList<CompanyMember>>{members};
        }
        if (!data.isArray()) {
            throw JsonShapeError("the member list reply's data is not a list");
        }
        const QJsonArray rows = data.toArray();
        members.reserve(rows.size());
        // Parsing is all or nothing: two good rows followed by the number 5 give a Failure, not
        // two members.
        for (const QJsonValue& row : rows) {
            if (!row.isObject()) {
                throw JsonShapeError("a member row is not an object");
            }
            members.append(CompanyMember::fromJson(row.toObject()));
        }
        co_return Success<QList<CompanyMember>>{std::move(members)};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString message = ExceptionHandler::handleException(error);
        devLog(QStringLiteral("Error fetching company members: ") + message,
               QString::fromLatin1(logName));
        co_return Failure{message, error};
    }
}
