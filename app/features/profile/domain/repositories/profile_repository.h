#pragma once

#include "core/types/result.h"
#include "features/auth/domain/user.h"

#include <QCoroTask>
#include <QString>

// The signed-in user's own profile on the server: read it, save the name (with a newly
// uploaded photo), sign out one of the user's devices. Every call completes with a Result
// and never throws.
class ProfileRepository {
public:
    virtual ~ProfileRepository() = default;

    virtual QCoro::Task<Result<User>> getProfile() = 0;
    // `uploadId` is sent only when not empty. Repeated while the server has not yet
    // registered the upload.
    virtual QCoro::Task<Result<User>> updateProfile(QString name, QString uploadId = {}) = 0;
    // An empty id fails without a request.
    virtual QCoro::Task<Result<void>> removeDevice(QString deviceId) = 0;
};
