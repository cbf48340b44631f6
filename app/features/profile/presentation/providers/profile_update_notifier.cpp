/*
 * Runs profile saves and photo uploads and publishes their progress as one ProfileUpdateState. A
 * photo goes up first, and its upload id then passes through the same updateProfile that a plain
 * name change uses. A successful save reaches the session before the success state is set. Both
 * coroutines take a lifetime guard before they suspend and touch the notifier afterwards only
 * while it holds.
 */
#include "features/profile/presentation/providers/profile_update_notifier.h"

#include "core/logging/dev_log.h"
#include "features/auth/presentation/session_providers.h"
#include "features/file_upload/domain/usecases/tolvik_upload_probe.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/profile/domain/repositories/profile_repository.h"
#include "features/profile/presentation/providers/profile_providers.h"

#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

namespace {

QString flagText(bool flag) {
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString ProfileUpdateState::toString() const {
    // The user by name only: its record holds the e-mail and phone, which stay out of logs.
    return QStringLiteral("ProfileUpdateState(isLoading: ") + flagText(isLoading) +
           QStringLiteral(", error: ") + error.value_or(QStringLiteral("null")) +
           QStringLiteral(", updatedUser: ") +
           (updatedUser ? updatedUser->name : QStringLiteral("null")) +
           QStringLiteral(", isSuccess: ") + flagText(isSuccess) + QStringLiteral(")");
}

ProfileUpdateState ProfileUpdateState::loading() const {
    // isSuccess is left out and so falls back to false: a new save after a successful one gives
    // isLoading true, isSuccess false and the earlier updatedUser.
    return ProfileUpdateState{.isLoading = true, .error = error, .updatedUser = updatedUser};
}

ProfileUpdateState ProfileUpdateNotifier::build(Ref& ref) {
    repository_ = ref.watch(profileRepositoryProvider);
    return {};
}

QCoro::Task<std::optional<User>> ProfileUpdateNotifier::updateProfile(QString name,
                                                                      QString uploadId) {
    devLogAs<ProfileUpdateNotifier>(QStringLiteral("=== UPDATE_PROFILE_START ==="));
    setState(state().loading());
    // A local copy keeps the repository alive for the whole request, even if the notifier goes
    // away while it is suspended.
    const std::shared_ptr<ProfileRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<User>> saving = repository->updateProfile(name, uploadId);
    const Result<User> result = co_await saving;
    if (!alive) {
        // The notifier is gone, so state() and ref() are off limits; the caller still learns the
        // outcome of the save.
        co_return result.isSuccess() ? std::optional<User>(*result.data()) : std::nullopt;
    }
    if (const User* user = result.data()) {
        // The session comes first, so whoever reacts to the success state already finds the new
        // user there.
        ref().container().read(sessionProvider).updateUser(*user);
        // A fresh state rather than a copy: the fields not named take their defaults, which ends
        // loading and clears an old error.
        setState({.updatedUser = *user, .isSuccess = true});
        devLogAs<ProfileUpdateNotifier>(QStringLiteral("=== UPDATE_PROFILE_SUCCESS === ") +
                                        state().toString());
        co_return *user;
    }
    setState({.error = result.error()});
    devLogAs<ProfileUpdateNotifier>(QStringLiteral("=== UPDATE_PROFILE_ERROR === ") +
                                    state().toString());
    co_return std::nullopt;
}

QCoro::Task<std::optional<User>> ProfileUpdateNotifier::uploadPhoto(QString filePath,
                                                                    QString name) {
    devLogAs<ProfileUpdateNotifier>(QStringLiteral("=== UPLOAD_PHOTO_START ==="));
    setState(state().loading());
    const std::shared_ptr<TolvikUploadProbe> probe =
        ref().container().read(tolvikUploadProbeProvider);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<UploadedFile>> uploading = probe->run(filePath, FileUploadType::userProfile);
    const Result<UploadedFile> uploaded = co_await uploading;
    if (!alive) {
        co_return std::nullopt;
    }
    if (const std::optional<QString> error = uploaded.error()) {
        devLogAs<ProfileUpdateNotifier>(QStringLiteral("uploadPhoto: tolvik upload failed - ") +
                                        *error);
        setState({.error = *error});
        co_return std::nullopt;
    }
    // updateProfile sets loading again and then the final state, so isLoading does not drop
    // between upload and save.
    QCoro::Task<std::optional<User>> saving = updateProfile(name, uploaded.data()->id);
    co_return co_await saving;
}

void ProfileUpdateNotifier::reset() {
    devLogAs<ProfileUpdateNotifier>(QStringLiteral("=== PROFILE_RESET_CALLED ==="));
    setState({});
}
