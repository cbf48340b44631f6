#include "features/company/domain/switch_company_use_case.h"

#include "core/logging/dev_log.h"
#include "features/company/data/company_repository.h"

#include <QElapsedTimer>

SwitchCompanyUseCase::SwitchCompanyUseCase(std::shared_ptr<CompanyRepository> repository)
    : repository_(std::move(repository)) {
}

QCoro::Task<Result<SwitchCompanyResult>> SwitchCompanyUseCase::call(Company company) {
    if (!company.id || company.id->isEmpty()) {
        devLogAs<SwitchCompanyUseCase>(QStringLiteral("aborted: company id is null/empty"));
        co_return Failure{QStringLiteral("Invalid company")};
    }
    QElapsedTimer stopwatch;
    stopwatch.start();
    QCoro::Task<Result<QJsonValue>> request = repository_->switchCompany(*company.id);
    const Result<QJsonValue> result = co_await request;
    devLogAs<SwitchCompanyUseCase>(
        QStringLiteral("/switch took %1ms (success: %2)")
            .arg(stopwatch.elapsed())
            .arg(result.isSuccess() ? QStringLiteral("true") : QStringLiteral("false")));
    if (const Failure* failure = result.failure()) {
        const QString message =
            failure->message.isEmpty() ? QStringLiteral("Unknown error") : failure->message;
        devLogAs<SwitchCompanyUseCase>(QStringLiteral("server switch failed: ") + message);
        co_return Failure{message, failure->exception};
    }
    // The company as passed in: the reply of /company/switch does not carry the full record.
    devLogAs<SwitchCompanyUseCase>(
        QStringLiteral("switched to %1 (%2)")
            .arg(company.name.value_or(QString()), company.id.value_or(QString())));
    co_return Success<SwitchCompanyResult>{SwitchCompanyResult{company}};
}
