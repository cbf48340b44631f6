#include "features/company/presentation/cancel_registration_notifier.h"

#include "features/auth/presentation/offered/auth_controller.h"
#include "features/company/presentation/company_providers.h"

#include "framework/state/provider_container.h"

CancelRegistrationState CancelRegistrationState::copyWith(std::optional<QString> companyId,
                                                          std::optional<QString> error,
                                                          std::optional<bool> isSuccess) const {
    return {std::move(companyId), std::move(error), isSuccess.value_or(this->isSuccess)};
}

CancelRegistrationNotifier::~CancelRegistrationNotifier() = default;

CancelRegistrationState CancelRegistrationNotifier::build(Ref& ref) {
    useCase_ = ref.watch(cancelRegistrationUseCaseProvider);
    return {};
}

QCoro::Task<bool> CancelRegistrationNotifier::cancelRegistration(QString companyId) {
    if (state().cancellingCompanyId) {
        co_return false;
    }
    setState(state().copyWith(companyId, std::nullopt, false));
    const LifetimeToken alive = guard();
    std::shared_ptr<CancelRegistrationUseCase> useCase = useCase_;
    ProviderContainer& container = ref().container();
    QCoro::Task<Result<QJsonValue>> call = useCase->call(companyId);
    const Result<QJsonValue> result = co_await call;
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = result.failure()) {
        setState(state().copyWith(std::nullopt, failure->message));
        co_return false;
    }
    setState(state().copyWith(companyId, std::nullopt, true));
    // Logging out replaces the container; nothing of this notifier is used afterwards.
    QCoro::Task<void> logout = container.read(authControllerProvider).logout();
    co_await logout;
    co_return true;
}

const Provider<std::shared_ptr<CancelRegistrationUseCase>> cancelRegistrationUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<CancelRegistrationUseCase>(ref.watch(companyRepositoryProvider));
    },
    {.name = "cancelRegistrationUseCase"});

const NotifierProvider<CancelRegistrationNotifier>
    cancelRegistrationProvider({.name = "cancelRegistration", .autoDispose = true});
