#include "features/company/data/company_repository_impl.h"

#include "features/company/domain/company.h"

// Each call holds the data source until it completes: a scope reset may drop the
// repository while a request is out.
CompanyRepositoryImpl::CompanyRepositoryImpl(std::shared_ptr<CompanyRemoteDataSource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<Company>>> CompanyRepositoryImpl::getCompanies(CompanyListQuery query) {
    const auto remote = remote_;
    auto task = remote->getCompanies(std::move(query));
    co_return co_await task;
}

QCoro::Task<Result<QJsonValue>> CompanyRepositoryImpl::createCompany(QString name) {
    const auto remote = remote_;
    auto task = remote->createCompany(std::move(name));
    co_return co_await task;
}

QCoro::Task<Result<QJsonValue>> CompanyRepositoryImpl::switchCompany(QString companyId) {
    const auto remote = remote_;
    auto task = remote->switchCompany(std::move(companyId));
    co_return co_await task;
}

QCoro::Task<Result<Company>> CompanyRepositoryImpl::updateCompany(QString companyId,
                                                                  CompanyUpdate update) {
    const auto remote = remote_;
    auto task = remote->updateCompany(std::move(companyId), std::move(update));
    co_return co_await task;
}

QCoro::Task<Result<QJsonValue>> CompanyRepositoryImpl::cancelRegistration(QString companyId) {
    const auto remote = remote_;
    auto task = remote->cancelRegistration(std::move(companyId));
    co_return co_await task;
}
