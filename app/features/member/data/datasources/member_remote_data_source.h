#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/member/domain/entities/company_member.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The member endpoints. Every call completes with a Result and never throws.
class MemberRemoteDataSource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "MemberRemoteDataSource";

    using BaseAPIRepo::BaseAPIRepo;

    // The company's roster, GET "/company/member-list/select"; `status` ("active", …) is sent
    // only when it is not empty. Rows keep the server's order; a row that is not a member
    // object fails the whole call.
    QCoro::Task<Result<QList<CompanyMember>>> fetchCompanySelectMembers(QString status);
};
