#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/api_integration/domain/entities/call_number.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The "/call-numbers" calls. Every call completes with a Result and never throws.
class CallNumberRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "CallNumberRemoteDatasource";
    static constexpr char unexpectedErrorKey[] = "unexpected_error";

    using BaseAPIRepo::BaseAPIRepo;

    // Numbers without an id are left out.
    QCoro::Task<Result<QList<CallNumber>>> getCallNumbers();
    QCoro::Task<Result<CallNumber>> createCallNumber(CallNumberDraft draft);
    QCoro::Task<Result<CallNumber>> updateCallNumber(CallNumberDraft draft, QString id);

private:
    // `action` ("create", "update") names the call in the log; `id` is none for a create.
    QCoro::Task<Result<CallNumber>> saveCallNumber(QString action, std::optional<QString> id,
                                                   CallNumberDraft draft);
};
