/*
 * Holds the draft of one template editor and saves it. The editor feeds name and content in
 * through setName and syncDocument, hydrateFromExisting loads a stored template, and the baseline
 * fields record what counts as unchanged. submit sends the draft to the repository, refreshes the
 * list and raises successClose, which the host clears with acknowledgeSaved. Each change copies
 * the state, edits the copy and publishes it through setState.
 */
#include "features/signature/presentation/providers/create_signature_notifier.h"

#include "core/logging/dev_log.h"
#include "features/signature/domain/repositories/signature_repository.h"
#include "features/signature/presentation/providers/signature_list_notifier.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "features/signature/presentation/utils/signature_delta_images.h"

#include "framework/state/ref.h"

// The flag is read as well as listened to, so an editor opened during a running upload starts with
// saving blocked.
CreateSignatureState CreateSignatureNotifier::build(Ref& ref) {
    ref.listen(signatureImageUploadingProvider, [this](const bool& uploading) {
        CreateSignatureState next = state();
        next.isUploadingImage = uploading;
        setState(std::move(next));
    });
    CreateSignatureState initial;
    initial.isUploadingImage = ref.read(signatureImageUploadingProvider).state();
    return initial;
}

void CreateSignatureNotifier::setName(const QString& name) {
    CreateSignatureState next = state();
    next.name = name;
    setState(std::move(next));
}

void CreateSignatureNotifier::syncDocument(const QString& content, bool hasContent) {
    CreateSignatureState next = state();
    next.content = content;
    next.hasContent = hasContent;
    setState(std::move(next));
}

// Starting from a fresh state drops any old error, submit flag or success flag. The upload flag is
// carried over because it describes uploads, not the template. Draft and baseline begin equal, so
// hasChanges is false until an edit.
void CreateSignatureNotifier::hydrateFromExisting(const Signature& signature) {
    CreateSignatureState next;
    next.name = signature.name;
    next.baselineName = signature.name;
    next.content = signature.content;
    next.baselineContent = signature.content;
    next.hasContent = true;
    next.editingId = signature.id;
    next.isUploadingImage = state().isUploadingImage;
    setState(std::move(next));
}

// Makes the current draft the point of comparison, so an edited template has no changes right
// after this call.
void CreateSignatureNotifier::lockBaseline() {
    CreateSignatureState next = state();
    next.baselineName = next.name;
    next.baselineContent = next.content;
    setState(std::move(next));
}

void CreateSignatureNotifier::acknowledgeSaved() {
    CreateSignatureState next = state();
    next.successClose = false;
    next.baselineName = next.name;
    next.baselineContent = next.content;
    setState(std::move(next));
}

QCoro::Task<void> CreateSignatureNotifier::submit() {
    if (!state().canCommit()) {
        co_return;
    }
    CreateSignatureState submitting = state();
    submitting.isSubmitting = true;
    submitting.error.reset();
    setState(submitting);
    const QStringList uploadIds = signatureUploadIds(submitting.content);
    // The content may hold several uploads, but the request carries one id: the first in the list.
    const std::optional<QString> uploadId =
        uploadIds.isEmpty() ? std::nullopt : std::optional<QString>(uploadIds.first());
    const QString name = submitting.name.trimmed();
    const std::shared_ptr<SignatureRepository> repository = ref().read(signatureRepositoryProvider);
    // The editor can go away during a wait, so the token is taken before the first one and checked
    // after each, before state() or ref() is touched again.
    const LifetimeToken alive = guard();
    QCoro::Task<Result<Signature>> saving =
        submitting.editingId
            ? repository->updateSignature(*submitting.editingId, name, submitting.content, uploadId)
            : repository->createSignature(name, submitting.content, uploadId);
    const Result<Signature> result = co_await saving;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<CreateSignatureNotifier>(QStringLiteral("save failed: ") + failure->message);
        // The state is read afresh instead of reusing the copy made before the wait, which would
        // undo anything typed meanwhile.
        CreateSignatureState failed = state();
        failed.isSubmitting = false;
        failed.error = failure->message;
        setState(std::move(failed));
        co_return;
    }
    QCoro::Task<void> reloading = ref().read(signatureListProvider).refresh();
    co_await reloading;
    if (!alive) {
        co_return;
    }
    CreateSignatureState saved = state();
    saved.isSubmitting = false;
    saved.successClose = true;
    setState(std::move(saved));
}
