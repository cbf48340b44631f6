/*
 * Uploads a group's picture and renames the group, publishing progress and outcome through one
 * shared state. A picture takes two steps: the probe uploads the file, then updateConversation
 * links the returned file id to the slug; a rename needs only the second call. Both coroutines
 * raise their busy flag before the first suspension, take a lifetime token and check it after each
 * await. A success ends by bumping the conversation list refresh signal.
 */
#include "features/conversation/presentation/chat/providers/group_info_notifier.h"

#include "core/cleaners/cache_refresh_signals.h"
#include "core/logging/dev_log.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/file_upload/domain/usecases/tolvik_upload_probe.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"

#include "framework/state/provider_container.h"

#include <QJsonObject>

// Either value being set is enough to return, so a later call can't overwrite what was changed
// here.
void GroupInfoNotifier::initialize(const QString& name, const std::optional<QString>& photo) {
    if (state().currentName || state().currentPhotoUrl) {
        return;
    }
    GroupInfoState next = state();
    next.currentName = name;
    next.currentPhotoUrl = photo;
    setState(std::move(next));
}

void GroupInfoNotifier::bumpConversationLists() {
    ref().read(conversationListRefreshSignalProvider).increment();
}

QCoro::Task<Result<UploadedFile>> GroupInfoNotifier::uploadPhoto(QString filePath,
                                                                 QString conversationId) {
    // The flag is checked and raised with no await in between, so a second call during an upload
    // gets uploadBusy and leaves the running attempt's state alone.
    if (state().isUploadingPhoto) {
        co_return Failure{QString::fromLatin1(uploadBusy)};
    }
    devLogAs<GroupInfoNotifier>(QStringLiteral("GroupInfoNotifier: uploading photo for slug=") +
                                slug_);
    GroupInfoState starting = state();
    starting.isUploadingPhoto = true;
    starting.photoError.reset();
    starting.lastPhotoUploadSuccess = false;
    setState(std::move(starting));
    // The notifier can be gone by the time an await resumes; from then on neither state() nor
    // slug_ may be touched.
    const LifetimeToken alive = guard();
    std::shared_ptr<TolvikUploadProbe> probe = ref().read(tolvikUploadProbeProvider);
    std::shared_ptr<ConversationRepository> conversations =
        ref().read(conversationRepositoryProvider);
    QCoro::Task<Result<UploadedFile>> uploading =
        probe->run(filePath, FileUploadType::conversationProfile,
                   QJsonObject{{QStringLiteral("conversation_id"), conversationId}});
    const Result<UploadedFile> uploaded = co_await uploading;
    if (!alive) {
        co_return uploaded;
    }
    // Reads the state afresh instead of reusing a copy from before the await, because a rename may
    // have changed its own fields meanwhile. Call it only after the token was checked, since it
    // uses this.
    const auto fail = [this](const QString& prefix, const QString& message) {
        devLogAs<GroupInfoNotifier>(prefix + message);
        GroupInfoState failed = state();
        failed.isUploadingPhoto = false;
        failed.photoError = message;
        failed.lastPhotoUploadSuccess = false;
        setState(std::move(failed));
    };
    if (uploaded.isFailure()) {
        fail(QStringLiteral("GroupInfoNotifier: photo upload failed - "), *uploaded.error());
        co_return uploaded;
    }
    const UploadedFile file = *uploaded.data();
    QCoro::Task<Result<ConversationModel>> linking =
        conversations->updateConversation(slug_, std::nullopt, file.id);
    const Result<ConversationModel> linked = co_await linking;
    if (!alive) {
        co_return uploaded;
    }
    // The file was uploaded but is not linked to the conversation, so the caller gets the link
    // error instead of the uploaded file.
    if (linked.isFailure()) {
        const QString message = *linked.error();
        fail(QStringLiteral("GroupInfoNotifier: link upload_id failed - "), message);
        co_return Failure{message};
    }
    const std::optional<QString> photo = linked.data()->photo;
    devLogAs<GroupInfoNotifier>(
        QStringLiteral("GroupInfoNotifier: photo upload + link success - photo=") +
        photo.value_or(QString()));
    GroupInfoState done = state();
    done.isUploadingPhoto = false;
    done.lastPhotoUploadSuccess = true;
    // A reply without a photo still counts as success and keeps the picture held so far.
    if (photo) {
        done.currentPhotoUrl = photo;
    }
    setState(std::move(done));
    bumpConversationLists();
    co_return uploaded;
}

QCoro::Task<void> GroupInfoNotifier::updateName(QString name) {
    // Only another rename blocks this one; an upload may run at the same time, as it has a
    // separate flag.
    if (state().isUpdatingName) {
        co_return;
    }
    devLogAs<GroupInfoNotifier>(QStringLiteral("GroupInfoNotifier: renaming slug=") + slug_ +
                                QStringLiteral(" to \"") + name + QLatin1Char('"'));
    GroupInfoState starting = state();
    starting.isUpdatingName = true;
    starting.nameError.reset();
    starting.lastNameUpdateSuccess = false;
    setState(std::move(starting));
    const LifetimeToken alive = guard();
    std::shared_ptr<ConversationRepository> conversations =
        ref().read(conversationRepositoryProvider);
    QCoro::Task<Result<ConversationModel>> renaming =
        conversations->updateConversation(slug_, name, std::nullopt);
    const Result<ConversationModel> renamed = co_await renaming;
    if (!alive) {
        co_return;
    }
    // Copied after the await, so an upload that finished meanwhile keeps its result.
    GroupInfoState done = state();
    done.isUpdatingName = false;
    if (renamed.isFailure()) {
        devLogAs<GroupInfoNotifier>(QStringLiteral("GroupInfoNotifier: rename failed - ") +
                                    *renamed.error());
        done.nameError = renamed.error();
        done.lastNameUpdateSuccess = false;
        setState(std::move(done));
        co_return;
    }
    devLogAs<GroupInfoNotifier>(QStringLiteral("GroupInfoNotifier: rename success"));
    done.lastNameUpdateSuccess = true;
    // The new name becomes current only after the call succeeded; a failure keeps the old one.
    done.currentName = name;
    setState(std::move(done));
    bumpConversationLists();
}

const NotifierProviderFamily<GroupInfoNotifier, QString> groupInfoProvider({.name = "groupInfo"});
