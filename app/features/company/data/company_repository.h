#pragma once

#include "core/types/result.h"
#include "features/company/data/company_remote_data_source.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QString>

struct Company;

// The user's companies. Every call completes with a Result and never throws.
class CompanyRepository {
public:
    virtual ~CompanyRepository() = default;

    virtual QCoro::Task<Result<QList<Company>>> getCompanies(CompanyListQuery query = {}) = 0;
    // Success carries the whole reply body; the creation flow reads `company.id` and
    // `company.name` from it.
    virtual QCoro::Task<Result<QJsonValue>> createCompany(QString name) = 0;
    virtual QCoro::Task<Result<QJsonValue>> switchCompany(QString companyId) = 0;
    virtual QCoro::Task<Result<Company>> updateCompany(QString companyId, CompanyUpdate update) = 0;
    virtual QCoro::Task<Result<QJsonValue>> cancelRegistration(QString companyId) = 0;
};
