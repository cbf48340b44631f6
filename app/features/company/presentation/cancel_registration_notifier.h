#pragma once

#include "features/company/domain/cancel_registration_use_case.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

struct CancelRegistrationState {
    // Present while a cancellation is in flight (and kept after a success).
    std::optional<QString> cancellingCompanyId;
    std::optional<QString> error;
    bool isSuccess = false;

    // The id and the error are replaced by what is passed; isSuccess is kept unless passed.
    CancelRegistrationState copyWith(std::optional<QString> companyId,
                                     std::optional<QString> error = std::nullopt,
                                     std::optional<bool> isSuccess = std::nullopt) const;
    bool operator==(const CancelRegistrationState&) const = default;
};

// One cancellation at a time; a success logs the user out.
class CancelRegistrationNotifier : public Notifier<CancelRegistrationState> {
public:
    CancelRegistrationNotifier() = default;
    ~CancelRegistrationNotifier() override;

    // True when the registration was cancelled and the logout has run.
    QCoro::Task<bool> cancelRegistration(QString companyId);

protected:
    CancelRegistrationState build(Ref& ref) override;

private:
    std::shared_ptr<CancelRegistrationUseCase> useCase_;
};

extern const Provider<std::shared_ptr<CancelRegistrationUseCase>> cancelRegistrationUseCaseProvider;
// Auto-dispose: lives while the switcher watches it.
extern const NotifierProvider<CancelRegistrationNotifier> cancelRegistrationProvider;
