#pragma once

#include "core/types/result.h"
#include "features/token_management/domain/entities/paginated_member_token_usage.h"
#include "features/token_management/domain/entities/token_consumption_point.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The members' AI token usage on the server; read only. Every call completes with a Result
// and never throws.
class TokenUsageRepository {
public:
    virtual ~TokenUsageRepository() = default;

    // The search is trimmed and sent only when not empty; the role only when not empty.
    virtual QCoro::Task<Result<PaginatedMemberTokenUsage>>
    getMembers(int page, std::optional<QString> roleId, QString search) = 0;
    virtual QCoro::Task<Result<MemberTokenUsage>> getMemberDetail(QString id) = 0;
    virtual QCoro::Task<Result<QList<TokenConsumptionPoint>>> getMemberConsumption(QString id) = 0;
};
