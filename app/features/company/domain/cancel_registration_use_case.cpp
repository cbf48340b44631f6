#include "features/company/domain/cancel_registration_use_case.h"

#include "core/logging/dev_log.h"
#include "features/company/data/company_repository.h"

CancelRegistrationUseCase::CancelRegistrationUseCase(std::shared_ptr<CompanyRepository> repository)
    : repository_(std::move(repository)) {
}

QCoro::Task<Result<QJsonValue>> CancelRegistrationUseCase::call(QString companyId) {
    if (companyId.isEmpty()) {
        devLogAs<CancelRegistrationUseCase>(QStringLiteral("aborted: company id is empty"));
        co_return Failure{QStringLiteral("Invalid company")};
    }
    std::shared_ptr<CompanyRepository> repository = repository_;
    QCoro::Task<Result<QJsonValue>> request = repository->cancelRegistration(companyId);
    Result<QJsonValue> result = co_await request;
    if (const Failure* failure = result.failure()) {
        devLogAs<CancelRegistrationUseCase>(QStringLiteral("cancel registration failed: ") +
                                            failure->message);
    }
    co_return result;
}
