#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QString>

#include <memory>

class CompanyRepository;

// Withdraws the user's pending registration in a company.
class CancelRegistrationUseCase {
public:
    static constexpr char logName[] = "CancelRegistrationUseCase";
    explicit CancelRegistrationUseCase(std::shared_ptr<CompanyRepository> repository);

    QCoro::Task<Result<QJsonValue>> call(QString companyId);

private:
    std::shared_ptr<CompanyRepository> repository_;
};
