#include "features/company/domain/switch_company_use_case.h"

#include "core/logging/dev_log.h"
#include "features/company/data/company_repository.h"
#include "utils/shared_pref_utils.h"

#include <QElapsedTimer>
#include <QJsonDocument>

namespace {

void logSwitchCompanyUseCase(const QString& message) {
    devLog(message, QStringLiteral("SwitchCompanyUseCase"));
}

} // namespace

SwitchCompanyUseCase::SwitchCompanyUseCase(std::shared_ptr<CompanyRepository> repository,
                                           std::shared_ptr<SharedPrefUtils> prefs)
    : repository_(std::move(repository)), prefs_(std::move(prefs)) {
}

QCoro::Task<Result<SwitchCompanyResult>> SwitchCompanyUseCase::call(Company company) {
    if (!company.id || company.id->isEmpty()) {
        logSwitchCompanyUseCase(QStringLiteral("aborted: company id is null/empty"));
        co_return Failure{QStringLiteral("Invalid company")};
    }
    QElapsedTimer stopwatch;
    stopwatch.start();
    QCoro::Task<Result<QJsonValue>> request = repository_->switchCompany(*company.id);
    const Result<QJsonValue> result = co_await request;
    logSwitchCompanyUseCase(
        QStringLiteral("/switch took %1ms (success: %2)")
            .arg(stopwatch.elapsed())
            .arg(result.isSuccess() ? QStringLiteral("true") : QStringLiteral("false")));
    if (const Failure* failure = result.failure()) {
        const QString message =
            failure->message.isEmpty() ? QStringLiteral("Unknown error") : failure->message;
        logSwitchCompanyUseCase(QStringLiteral("server switch failed: ") + message);
        co_return Failure{message, failure->exception};
    }
    // The company as passed in: the reply of /company/switch does not carry the full record.
    const QString json =
        QString::fromUtf8(QJsonDocument(company.toJson()).toJson(QJsonDocument::Compact));
    if (prefs_) {
        QCoro::Task<bool> write = prefs_->saveString(QStringLiteral("current_company"), json);
        co_await write;
    }
    logSwitchCompanyUseCase(
        QStringLiteral("switched to %1 (%2)")
            .arg(company.name.value_or(QString()), company.id.value_or(QString())));
    co_return Success<SwitchCompanyResult>{SwitchCompanyResult{company}};
}
