#pragma once

#include "features/auth/domain/user.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ProfileRepository;

// The one piece of shared state of profile editing: every editor drives the same notifier.
struct ProfileUpdateState {
    // A save or photo upload is running.
    bool isLoading = false;
    // The message of the last failed save or upload (a user-facing text or a server key).
    std::optional<QString> error;
    // The user returned by the last successful save.
    std::optional<User> updatedUser;
    bool isSuccess = false;

    bool operator==(const ProfileUpdateState&) const = default;
    QString toString() const;
    // The loading state: the error and user carried over.
    ProfileUpdateState loading() const;
};

class ProfileUpdateNotifier : public Notifier<ProfileUpdateState> {
public:
    static constexpr char logName[] = "ProfileUpdateNotifier";

    // Saves the name (callers trim it) and, when given, the upload; the saved user is handed
    // to the session. The saved user, or nothing on failure.
    QCoro::Task<std::optional<User>> updateProfile(QString name, QString uploadId = {});
    // Uploads the image as a profile photo, then saves `name` with it; loading throughout.
    QCoro::Task<std::optional<User>> uploadPhoto(QString filePath, QString name);
    void reset();

protected:
    ProfileUpdateState build(Ref& ref) override;

private:
    std::shared_ptr<ProfileRepository> repository_;
};
