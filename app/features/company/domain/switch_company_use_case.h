#pragma once

#include "core/types/result.h"
#include "features/company/domain/company.h"

#include <QCoroTask>

#include <memory>

class CompanyRepository;
class SharedPrefUtils;

struct SwitchCompanyResult {
    Company company;
};

// Tells the server about a switch and, once it accepts, stores the company as the current
// one ("current_company") for the next session container to restore.
class SwitchCompanyUseCase {
public:
    SwitchCompanyUseCase(std::shared_ptr<CompanyRepository> repository,
                         std::shared_ptr<SharedPrefUtils> prefs);

    QCoro::Task<Result<SwitchCompanyResult>> call(Company company);

private:
    std::shared_ptr<CompanyRepository> repository_;
    std::shared_ptr<SharedPrefUtils> prefs_;
};
