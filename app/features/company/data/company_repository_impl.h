#pragma once

#include "features/company/data/company_repository.h"

#include <memory>

// Forwards every call unchanged to the remote data source.
class CompanyRepositoryImpl final : public CompanyRepository {
public:
    explicit CompanyRepositoryImpl(std::shared_ptr<CompanyRemoteDataSource> remote);

    QCoro::Task<Result<QList<Company>>> getCompanies(CompanyListQuery query = {}) override;
    QCoro::Task<Result<QJsonValue>> createCompany(QString name) override;
    QCoro::Task<Result<QJsonValue>> switchCompany(QString companyId) override;
    QCoro::Task<Result<Company>> updateCompany(QString companyId, CompanyUpdate update) override;
    QCoro::Task<Result<QJsonValue>> cancelRegistration(QString companyId) override;

private:
    std::shared_ptr<CompanyRemoteDataSource> remote_;
};
