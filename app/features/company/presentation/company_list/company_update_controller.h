#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

struct CompanyUpdateState {
    bool isUpdating = false;
    bool isSuccess = false;
    std::optional<QString> error;

    // `error` is replaced by what is passed (absent clears it); `isSuccess` is kept
    // when not passed.
    CompanyUpdateState copyWith(bool updating, std::optional<QString> nextError = std::nullopt,
                                std::optional<bool> success = std::nullopt) const {
        return {updating, success.value_or(isSuccess), std::move(nextError)};
    }

    bool operator==(const CompanyUpdateState&) const = default;
};

// Renames a company; a rename of the current company is carried into it.
class CompanyUpdateController : public Notifier<CompanyUpdateState> {
public:
    CompanyUpdateController();
    ~CompanyUpdateController() override;

    // False at once while an update runs.
    QCoro::Task<bool> updateCompany(QString companyId, QString name);

    static constexpr char kEmptyNameMessage[] = "Company name cannot be empty";

protected:
    CompanyUpdateState build(Ref& ref) override;

private:
    QCoro::Task<bool> run(QString companyId, QString name);
};

// Kept alive: the last error and success outlive the edit sheet.
extern const NotifierProvider<CompanyUpdateController> companyUpdateProvider;
