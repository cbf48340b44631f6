#pragma once

#include "framework/state/lifetime_guard.h"

#include "base_repositories/api/base_api_repo.h"
#include "base_repositories/api/transient_fault.h"
#include "core/types/result.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

struct Company;
class TimeSource;

// Filters of the company list; dates are sent as the caller formatted them.
struct CompanyListQuery {
    std::optional<QString> search;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
};

// What a company update changes; absent fields are not sent.
struct CompanyUpdate {
    std::optional<QString> name;
    std::optional<QString> llmConfigMode;
    std::optional<QString> uploadId;
};

// The company endpoints. Every call completes with a Result and never throws.
class CompanyRemoteDataSource : public BaseAPIRepo {
public:
    static constexpr char createFailedMessage[] = "Failed to create company";
    static constexpr char unexpectedErrorKey[] = "unexpected_error";
    static constexpr char noFieldsToUpdateKey[] = "no_fields_to_update";

    // `time` and `draw` pace the retries while an upload settles.
    CompanyRemoteDataSource(BaseAPIService& service, TimeSource& time,
                            RandomDraw draw = defaultRandomDraw());

    QCoro::Task<Result<QList<Company>>> getCompanies(CompanyListQuery query = {});
    // Success carries the whole reply body.
    QCoro::Task<Result<QJsonValue>> createCompany(QString name);
    QCoro::Task<Result<QJsonValue>> switchCompany(QString companyId);
    QCoro::Task<Result<Company>> updateCompany(QString companyId, CompanyUpdate update);
    QCoro::Task<Result<QJsonValue>> cancelRegistration(QString companyId);

private:
    QCoro::Task<Result<Company>> updateCompanyOnce(QString path, CompanyUpdate update);

    TimeSource& time_;
    RandomDraw draw_;
    LifetimeGuard lifetime_;
};
