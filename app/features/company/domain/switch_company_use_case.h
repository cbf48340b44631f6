#pragma once

#include "core/types/result.h"
#include "features/company/domain/company.h"

#include <QCoroTask>

#include <memory>

class CompanyRepository;

struct SwitchCompanyResult {
    Company company;
};

// Tells the server about a switch. Storing the company as the current one is the session's
// (CurrentCompanyNotifier hands it over once the server accepts).
class SwitchCompanyUseCase {
public:
    static constexpr char logName[] = "SwitchCompanyUseCase";
    explicit SwitchCompanyUseCase(std::shared_ptr<CompanyRepository> repository);

    QCoro::Task<Result<SwitchCompanyResult>> call(Company company);

private:
    std::shared_ptr<CompanyRepository> repository_;
};
