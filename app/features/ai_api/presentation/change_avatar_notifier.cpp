/*
 * Holds the choice made in one avatar sheet and decides whether it differs from what the sheet
 * opened with. The starting values come from the arguments; predefined picks and uploads then
 * replace the state as a whole. A custom image is shown from its local path first and gets an id
 * only once the upload succeeds. The predefined and custom choices are stored side by side, and
 * the active source tells which one counts.
 */
#include "features/ai_api/presentation/change_avatar_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/file_upload/domain/services/image_picker.h"
#include "features/file_upload/domain/usecases/tolvik_upload_probe.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"

namespace {

// One image of at most 1024 × 1024 at quality 80 is enough for an avatar.
constexpr int kAvatarMaxSide = 1024;
constexpr int kAvatarQuality = 80;

} // namespace

// Any source but custom, also none, reads the predefined id, which is empty until one is selected.
std::optional<QString> ChangeAvatarState::chosenId() const {
    return activeSource == AvatarSource::custom ? customId : predefinedId;
}

bool ChangeAvatarState::hasChanges() const {
    const std::optional<QString> chosen = chosenId();
    // No id means nothing to save, as during an upload or after a failed one.
    if (!chosen) {
        return false;
    }
    if (chosen != initialId) {
        return true;
    }
    // Equal ids can still name different pictures: opened with attachment "7", choosing predefined
    // avatar "7" is a change because the type differs.
    const BotProfileType chosenType =
        activeSource == AvatarSource::custom ? BotProfileType::attachment : BotProfileType::avatar;
    return std::optional<BotProfileType>(chosenType) != initialProfileType;
}

ChangeAvatarState ChangeAvatarNotifier::build(Ref&) {
    ChangeAvatarState initial;
    initial.initialId = args_.currentId;
    initial.initialProfileType = args_.profileType;
    // Without a path neither side is preselected, but the initial id and type are still kept for
    // the comparison in hasChanges.
    if (args_.profileType == BotProfileType::attachment && args_.currentPath) {
        initial.customPath = args_.currentPath;
        initial.customId = args_.currentId;
        initial.activeSource = AvatarSource::custom;
    } else if (args_.profileType == BotProfileType::avatar && args_.currentPath) {
        initial.predefinedId = args_.currentId;
        initial.predefinedUrl = args_.currentPath;
        initial.activeSource = AvatarSource::predefined;
    }
    return initial;
}

// The custom fields stay untouched, so an uploaded image is not lost by trying a predefined one.
void ChangeAvatarNotifier::selectPredefined(const QString& url, const QString& id) {
    ChangeAvatarState next = state();
    next.predefinedId = id;
    next.predefinedUrl = url;
    next.activeSource = AvatarSource::predefined;
    setState(std::move(next));
}

void ChangeAvatarNotifier::clearError() {
    // Without an error no new state is set, so listeners are not notified for nothing.
    if (state().error) {
        ChangeAvatarState next = state();
        next.error.reset();
        setState(std::move(next));
    }
}

QCoro::Task<void> ChangeAvatarNotifier::pickAndUploadCustom() {
    if (state().isUploading) {
        co_return;
    }
    const LifetimeToken alive = guard();
    const std::shared_ptr<ImagePicker> picker = ref().read(imagePickerProvider);
    const std::shared_ptr<TolvikUploadProbe> probe = ref().read(tolvikUploadProbeProvider);
    std::optional<PickedImage> picked;
    try {
        QCoro::Task<std::optional<PickedImage>> picking = picker->pickImage(
            ImagePicker::Source::gallery, kAvatarQuality, kAvatarMaxSide, kAvatarMaxSide);
        picked = co_await picking;
    } catch (...) {
        devLogAs<ChangeAvatarNotifier>(QStringLiteral("Avatar image pick failed: ") +
                                       exceptionText(std::current_exception()));
        if (alive) {
            ChangeAvatarState failed = state();
            failed.error = AvatarError::pickFailed();
            setState(std::move(failed));
        }
        co_return;
    }
    // A cancelled pick is no error: the state stays as it was, with the previous choice still
    // active.
    if (!alive || !picked || picked->path.isEmpty()) {
        co_return;
    }
    ChangeAvatarState uploading = state();
    uploading.customPath = picked->path;
    uploading.pickedLocalPath = picked->path;
    // The old custom id belongs to the previous image. Dropping it leaves chosenId empty until the
    // new upload answers, so the new picture is never paired with the old id.
    uploading.customId.reset();
    uploading.activeSource = AvatarSource::custom;
    uploading.isUploading = true;
    uploading.error.reset();
    setState(std::move(uploading));

    QCoro::Task<Result<UploadedFile>> upload =
        probe->run(picked->path, FileUploadType::botBehaviorProfile);
    const Result<UploadedFile> result = co_await upload;
    if (!alive) {
        co_return;
    }
    // Read again after the await: a predefined avatar selected during the upload stays active,
    // since only the custom fields are filled in here.
    ChangeAvatarState next = state();
    next.isUploading = false;
    if (const auto* success = result.success()) {
        const UploadedFile& file = success->data;
        // Prefers the upload address, then the signed one, and falls back to the local path so
        // that the picture stays visible.
        next.customPath = file.uploadUrl.value_or(file.signedUrl.value_or(picked->path));
        next.customId = file.id;
    } else {
        const QString message = result.failure()->message;
        devLogAs<ChangeAvatarNotifier>(QStringLiteral("Custom bot photo upload failed: ") +
                                       message);
        // The picked image stays on display, but without an id it cannot be submitted.
        next.error = AvatarError::uploadFailed(message);
    }
    setState(std::move(next));
}

// Equal arguments lead to the same notifier, so the path, id and type the sheet opened with
// identify its state.
const NotifierProviderFamily<ChangeAvatarNotifier, ChangeAvatarArgs>
    changeAvatarProvider({.name = "changeAvatar", .autoDispose = true});
