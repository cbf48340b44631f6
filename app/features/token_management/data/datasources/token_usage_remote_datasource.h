/*
 * Declares the network reads behind the token usage screens: a page of members, one member, and
 * that member's consumption points.
 */
#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/token_management/domain/entities/paginated_member_token_usage.h"
#include "features/token_management/domain/entities/token_consumption_point.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The "/token-usage" reads. Every call completes with a Result and never throws.
class TokenUsageRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "TokenUsageRemoteDatasource";
    static constexpr int membersPerPage = 15;

    using BaseAPIRepo::BaseAPIRepo;

    // The strings come in by value so that the coroutine owns its copies while it is suspended;
    // references could dangle once the caller has moved on.
    QCoro::Task<Result<PaginatedMemberTokenUsage>>
    getMembers(int page, std::optional<QString> roleId, QString search);
    QCoro::Task<Result<MemberTokenUsage>> getMemberDetail(QString id);
    QCoro::Task<Result<QList<TokenConsumptionPoint>>> getMemberConsumption(QString id);
};
