#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "features/auth/data/remote/auth_repository.h"

#include <cstdint>
#include <memory>

class DeviceRepository;
class SharedPrefUtils;
class TimeSource;

// AuthRepository over the shared HTTP client.
class AuthRepositoryImpl final : public AuthRepository, private BaseAPIRepo {
public:
    // The longest the server logout may hold the caller.
    static constexpr std::int64_t logoutBudgetMs = 5000;
    // The profile's plain copy of the user, dropped at logout.
    static constexpr char currentUserKey[] = "current_user";

    AuthRepositoryImpl(BaseAPIService& service, std::shared_ptr<DeviceRepository> devices,
                       TimeSource& time, std::shared_ptr<SharedPrefUtils> prefs);

    QCoro::Task<Result<QJsonValue>> requestOtp(AuthIdentifier identifier, OtpType type) override;
    QCoro::Task<LoginResponse> loginWithOtp(AuthIdentifier identifier, QString otp,
                                            std::optional<QString> deviceToken) override;
    QCoro::Task<LoginResponse> registerWithOtp(QString name, AuthIdentifier identifier, QString otp,
                                               std::optional<QString> deviceToken) override;
    QCoro::Task<void> logout() override;

private:
    std::shared_ptr<DeviceRepository> devices_;
    TimeSource& time_;
    std::shared_ptr<SharedPrefUtils> prefs_;
};
