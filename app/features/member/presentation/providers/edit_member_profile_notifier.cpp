/*
 * Holds the edit form of a member's profile as one state value, with baselines beside the edited
 * fields to tell what changed. seed() fills both sides, the staging methods change the edited
 * side, and submit() sends only the parts that differ. A photo takes its own path: it is uploaded
 * when picked, and just its upload id waits in the state for submit(). Both long operations hold a
 * lifetime token and return without touching the state if the notifier has gone.
 */
#include "features/member/presentation/providers/edit_member_profile_notifier.h"

#include "core/logging/dev_log.h"
#include "features/file_upload/domain/usecases/pick_media_use_cases.h"
#include "features/file_upload/domain/usecases/tolvik_upload_probe.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/member/domain/repositories/member_repository.h"
#include "features/member/presentation/member_providers.h"

#include <QFileInfo>
#include <QJsonObject>

#include <functional>

EditMemberProfileState EditMemberProfileNotifier::build(Ref& ref) {
    repository_ = ref.watch(memberRepositoryProvider);
    pick_ = ref.watch(pickSingleGalleryImageUseCaseProvider);
    return EditMemberProfileState{};
}

// Changes a copy and sets it as a whole, so a step that touches several fields shows up as one new
// state, not as a half-made one.
void EditMemberProfileNotifier::update(const std::function<void(EditMemberProfileState&)>& change) {
    EditMemberProfileState next = state();
    change(next);
    setState(std::move(next));
}

// Starts from an empty state, which also drops an old error, preview or waiting upload. Baseline
// and edited values are equal afterwards, so canSubmit() is false until something is changed.
void EditMemberProfileNotifier::seed(const QString& name, const std::optional<QString>& roleId) {
    EditMemberProfileState seeded;
    seeded.baselineName = name;
    seeded.name = name;
    seeded.baselineRoleId = roleId;
    seeded.selectedRoleId = roleId;
    setState(std::move(seeded));
}

void EditMemberProfileNotifier::selectRole(const QString& roleId) {
    update([&](EditMemberProfileState& s) {
        s.selectedRoleId = roleId;
        s.error.reset();
    });
}

void EditMemberProfileNotifier::clearSelectedRole() {
    update([](EditMemberProfileState& s) { s.selectedRoleId.reset(); });
}

// The text is kept as typed. Comparison trims both sides, so going from "Ann" to "Ann " is no
// change.
void EditMemberProfileNotifier::stageName(const QString& name) {
    update([&](EditMemberProfileState& s) {
        s.name = name;
        s.error.reset();
    });
}

void EditMemberProfileNotifier::clearError() {
    update([](EditMemberProfileState& s) { s.error.reset(); });
}

QCoro::Task<void> EditMemberProfileNotifier::pickAndUploadPhoto(QString pickFailureText,
                                                                QString memberId) {
    // One flag covers the picker and the upload together, so a second call returns at once until
    // the first has finished. Each path that ends with the notifier alive has to call finish(), or
    // no further photo could be picked.
    if (picking_) {
        co_return;
    }
    picking_ = true;
    const LifetimeToken alive = guard();
    const std::shared_ptr<PickSingleGalleryImageUseCase> pick = pick_;
    QCoro::Task<Result<std::optional<PickedFile>>> picking = pick->call();
    const Result<std::optional<PickedFile>> picked = co_await picking;
    if (!alive) {
        co_return;
    }
    const auto finish = [this] { picking_ = false; };
    if (const Failure* failure = picked.failure()) {
        devLogAs<EditMemberProfileNotifier>(QStringLiteral("photo pick failed: userId=") +
                                            memberId + QStringLiteral(" error=") +
                                            failure->message);
        update([&](EditMemberProfileState& s) { s.error = pickFailureText; });
        finish();
        co_return;
    }
    const std::optional<PickedFile> file = picked.success()->data;
    // A success without a file means nothing was chosen. The form stays as it was and no error is
    // shown.
    if (!file) {
        finish();
        co_return;
    }
    // The picker can report a path that no longer exists. Testing here gives the user the pick
    // error before a preview or an upload is started.
    if (!QFileInfo::exists(file->path)) {
        devLogAs<EditMemberProfileNotifier>(
            QStringLiteral("picked photo missing on disk: userId=") + memberId +
            QStringLiteral(" file=") + file->name);
        update([&](EditMemberProfileState& s) { s.error = pickFailureText; });
        finish();
        co_return;
    }
    // The earlier upload id is dropped as the new preview appears, otherwise submit() could save
    // the old photo under the new picture. isUploadingPhoto keeps canSubmit() false until the id
    // is known.
    update([&](EditMemberProfileState& s) {
        s.previewPath = file->path;
        s.pendingUploadId.reset();
        s.isUploadingPhoto = true;
        s.error.reset();
    });
    devLogAs<EditMemberProfileNotifier>(QStringLiteral("photo upload start: userId=") + memberId);
    const std::shared_ptr<TolvikUploadProbe> probe = ref().read(tolvikUploadProbeProvider);
    QCoro::Task<Result<UploadedFile>> uploading =
        probe->run(file->path, FileUploadType::memberProfile,
                   QJsonObject{{QStringLiteral("target_user_id"), memberId}});
    const Result<UploadedFile> uploaded = co_await uploading;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = uploaded.failure()) {
        devLogAs<EditMemberProfileNotifier>(QStringLiteral("photo upload failed: userId=") +
                                            memberId + QStringLiteral(" error=") +
                                            failure->message);
        // The preview goes too, since no upload stands behind it. The id was already reset, so the
        // form has no photo change left and a name or role can still be saved.
        update([&](EditMemberProfileState& s) {
            s.previewPath.reset();
            s.isUploadingPhoto = false;
            s.error = failure->message;
        });
    } else {
        const QString uploadId = uploaded.success()->data.id;
        devLogAs<EditMemberProfileNotifier>(QStringLiteral("photo upload ok: userId=") + memberId +
                                            QStringLiteral(" uploadId=") + uploadId);
        update([&](EditMemberProfileState& s) {
            s.pendingUploadId = uploadId;
            s.isUploadingPhoto = false;
        });
    }
    finish();
}

// Saves in two requests, profile first and role second, and skips the one that has no change.
// False covers a form that cannot be submitted, a failed request and a notifier that went away;
// for a failure the message is in error.
QCoro::Task<bool> EditMemberProfileNotifier::submit(QString memberId) {
    if (!state().canSubmit()) {
        co_return false;
    }
    // isLoading makes canSubmit() false, so a second call during the requests returns at the test
    // above.
    update([](EditMemberProfileState& s) {
        s.isLoading = true;
        s.error.reset();
    });
    const LifetimeToken alive = guard();
    const std::shared_ptr<MemberRepository> repository = repository_;
    if (state().hasNameChange() || state().hasAvatarChange()) {
        // The name goes along even when just the photo changed, since one request carries both. It
        // is trimmed once here, and the same text becomes the baseline below.
        const QString name = state().name.trimmed();
        devLogAs<EditMemberProfileNotifier>(
            QStringLiteral("updateMemberProfile start: userId=%1 nameChanged=%2 "
                           "photoChanged=%3")
                .arg(memberId)
                .arg(state().hasNameChange() ? QStringLiteral("true") : QStringLiteral("false"))
                .arg(state().hasAvatarChange() ? QStringLiteral("true") : QStringLiteral("false")));
        QCoro::Task<Result<std::optional<QString>>> saving =
            repository->updateMemberProfile(name, state().pendingUploadId, memberId);
        const Result<std::optional<QString>> saved = co_await saving;
        if (!alive) {
            co_return false;
        }
        if (const Failure* failure = saved.failure()) {
            devLogAs<EditMemberProfileNotifier>(
                QStringLiteral("updateMemberProfile failed: userId=") + memberId +
                QStringLiteral(" error=") + failure->message);
            update([&](EditMemberProfileState& s) {
                s.isLoading = false;
                s.error = failure->message;
            });
            co_return false;
        }
        devLogAs<EditMemberProfileNotifier>(QStringLiteral("updateMemberProfile ok: userId=") +
                                            memberId);
        // The baseline moves before the role is tried. If the name is saved and the role then
        // fails, hasNameChange() is false and the next submit sends the role alone.
        update([&](EditMemberProfileState& s) {
            s.baselineName = name;
            s.name = name;
            s.pendingUploadId.reset();
        });
    }
    if (state().hasRoleChange()) {
        // hasRoleChange() is true only with a role selected, so the fallback is not used here.
        const QString roleId = state().selectedRoleId.value_or(QString());
        devLogAs<EditMemberProfileNotifier>(QStringLiteral("updateMemberRole start: userId=") +
                                            memberId + QStringLiteral(" roleId=") + roleId);
        QCoro::Task<Result<std::optional<QString>>> assigning =
            repository->updateMemberRole(roleId, memberId);
        const Result<std::optional<QString>> assigned = co_await assigning;
        if (!alive) {
            co_return false;
        }
        if (const Failure* failure = assigned.failure()) {
            devLogAs<EditMemberProfileNotifier>(QStringLiteral("updateMemberRole failed: userId=") +
                                                memberId + QStringLiteral(" error=") +
                                                failure->message);
            update([&](EditMemberProfileState& s) {
                s.isLoading = false;
                s.error = failure->message;
            });
            co_return false;
        }
        devLogAs<EditMemberProfileNotifier>(QStringLiteral("updateMemberRole ok: userId=") +
                                            memberId);
        // Only the baseline changes; with it equal to the selected role, hasRoleChange() turns
        // false.
        update([&](EditMemberProfileState& s) { s.baselineRoleId = roleId; });
    }
    update([](EditMemberProfileState& s) { s.isLoading = false; });
    co_return true;
}

const NotifierProvider<EditMemberProfileNotifier>
    editMemberProfileProvider({.name = "editMemberProfile", .autoDispose = true});
