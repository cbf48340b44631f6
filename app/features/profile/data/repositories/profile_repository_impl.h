#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "base_repositories/api/transient_fault.h"
#include "features/profile/domain/repositories/profile_repository.h"
#include "framework/state/lifetime_guard.h"

class TimeSource;

// ProfileRepository over "/users/profile" and "/users/devices/<id>". The user is handed to
// the session by the caller (which keeps it encrypted); nothing is stored here.
class ProfileRepositoryImpl : public BaseAPIRepo, public ProfileRepository {
public:
    static constexpr char logName[] = "ProfileRepository";
    static constexpr char profilePath[] = "/users/profile";

    // `time` and `draw` pace the retries while an upload settles.
    ProfileRepositoryImpl(BaseAPIService& service, TimeSource& time,
                          RandomDraw draw = defaultRandomDraw());

    QCoro::Task<Result<User>> getProfile() override;
    QCoro::Task<Result<User>> updateProfile(QString name, QString uploadId = {}) override;
    QCoro::Task<Result<void>> removeDevice(QString deviceId) override;

private:
    QCoro::Task<Result<User>> updateProfileOnce(QString name, QString uploadId);

    TimeSource& time_;
    RandomDraw draw_;
    // Last, so it ends first.
    LifetimeGuard lifetime_;
};
