#pragma once

#include "core/types/result.h"
#include "features/company/domain/company.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QString>

#include <memory>
#include <optional>

class CompanyRepository;

struct CompanyState {
    bool isLoading = false;
    std::optional<Company> currentCompany;
    std::optional<QString> error;
    std::optional<QString> successMessage;

    // An absent company keeps the old one; error and successMessage are replaced (absent
    // clears them).
    CompanyState copyWith(bool isLoading, std::optional<Company> currentCompany = std::nullopt,
                          std::optional<QString> error = std::nullopt,
                          std::optional<QString> successMessage = std::nullopt) const;
    bool operator==(const CompanyState& other) const;
};

// Creates companies for the signed-in user.
class CompanyController : public Notifier<CompanyState> {
public:
    static constexpr char logName[] = "CompanyController";
    CompanyController() = default;
    ~CompanyController() override;

    // Success carries the server's reply. A reply without the new company's id is a
    // failure: a company the session cannot address would be unusable. A call while one runs
    // fails without asking the server.
    QCoro::Task<Result<QJsonValue>> createCompany(QString name);

protected:
    CompanyState build(Ref& ref) override;

private:
    std::shared_ptr<CompanyRepository> repository_;
};

// Kept alive: its last outcome outlives the page.
extern const NotifierProvider<CompanyController> companyControllerProvider;
