/*
 * Runs the copy, save and edit actions for one file address and publishes their progress as state.
 * Each action follows the same path: return if its own flag is set, raise the flag and clear its
 * old result, await the work, then lower the flag with the outcome. The flags are separate, so
 * different actions may overlap. Because the notifier can be disposed during a wait, state is
 * touched afterwards only while the lifetime token holds. Results stay in the state until
 * acknowledged or until the same action starts again.
 */
#include "features/attachment/presentation/offered/attachment_action_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/attachment/domain/usecases/download_attachment_bytes_use_case.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/cache/domain/usecases/file_cache_use_cases.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "framework/state/ref.h"
#include "utils/common/full_file_url.h"
#include "utils/image/clipboard_image_util.h"

#include <QFileInfo>

// Changes a copy and publishes it once, so listeners see all fields of a step change together.
// Starting from the current state keeps what an overlapping action has written.
void AttachmentActionNotifier::update(const std::function<void(AttachmentActionState&)>& change) {
    AttachmentActionState next = state();
    change(next);
    setState(std::move(next));
}

QCoro::Task<void> AttachmentActionNotifier::copyImageToClipboard() {
    if (state().isCopying) {
        co_return;
    }
    // Raised before the first wait, so a second call made during the download returns at the check
    // above.
    update([](AttachmentActionState& s) {
        s.isCopying = true;
        s.copySucceeded = false;
        s.copyError.reset();
    });
    // Must be taken before the wait; afterwards it tells whether this object may still be used.
    const LifetimeToken alive = guard();
    std::shared_ptr<DownloadAttachmentBytesUseCase> bytes =
        ref().read(downloadAttachmentBytesUseCaseProvider);
    auto downloading = bytes->call(fileUrl_);
    const Result<QByteArray> result = co_await std::move(downloading);
    if (!alive) {
        co_return;
    }
    if (const auto* failure = result.failure()) {
        update([&](AttachmentActionState& s) {
            s.isCopying = false;
            s.copyError = failure->message;
        });
        co_return;
    }
    // Comes after the lifetime check, so an image that arrives once the notifier is gone doesn't
    // replace the clipboard's content.
    const Result<> copied = ClipboardImageUtil::writeImage(*result.data());
    update([&](AttachmentActionState& s) {
        s.isCopying = false;
        if (copied.isSuccess()) {
            s.copySucceeded = true;
        } else {
            // A failure without text still sets copyError, to an empty string, so test whether it
            // is set and not whether it has text.
            s.copyError = copied.error().value_or(QString());
        }
    });
}

// Returns none for a call made while a save is running, for a failed download and for a save that
// gave no path; only the download failure also sets downloadError.
QCoro::Task<std::optional<QString>> AttachmentActionNotifier::saveToDisk(SaveFunction save) {
    if (state().isSaving) {
        co_return std::nullopt;
    }
    update([](AttachmentActionState& s) {
        s.isSaving = true;
        s.downloadError.reset();
    });
    const LifetimeToken alive = guard();
    std::shared_ptr<DownloadAttachmentBytesUseCase> bytes =
        ref().read(downloadAttachmentBytesUseCaseProvider);
    auto downloading = bytes->call(fileUrl_);
    const Result<QByteArray> result = co_await std::move(downloading);
    // Unlike the clipboard copy, this doesn't stop when the notifier is gone: the bytes are still
    // saved and the path returned, and only the state updates are skipped.
    if (const auto* failure = result.failure()) {
        devLogAs<AttachmentActionNotifier>(QStringLiteral("Save-to-disk download failed: ") +
                                           failure->message);
        if (alive) {
            update([&](AttachmentActionState& s) {
                s.isSaving = false;
                s.downloadError = failure->message;
            });
        }
        co_return std::nullopt;
    }
    // No try block surrounds this call, so it relies on save not throwing; an exception would
    // leave isSaving set.
    auto saving = save(*result.data());
    const std::optional<QString> path = co_await std::move(saving);
    if (alive) {
        update([](AttachmentActionState& s) { s.isSaving = false; });
    }
    co_return path;
}

// Finds the image through the file cache instead of downloading bytes, since the editor needs a
// path.
QCoro::Task<std::optional<AttachmentEditSource>> AttachmentActionNotifier::resolveEditSource() {
    if (state().isPreparingEdit) {
        co_return std::nullopt;
    }
    update([](AttachmentActionState& s) {
        s.isPreparingEdit = true;
        s.editError.reset();
    });
    const LifetimeToken alive = guard();
    try {
        std::shared_ptr<GetCachedFileUseCase> files = ref().read(getCachedFileUseCaseProvider);
        // The cache is asked by full address, because the stored one may be only a path.
        auto lookup = files->call(resolveFullFileUrl(fileUrl_));
        const Result<QString> result = co_await std::move(lookup);
        if (!alive) {
            co_return std::nullopt;
        }
        if (const auto* failure = result.failure()) {
            update([&](AttachmentActionState& s) {
                s.isPreparingEdit = false;
                s.editError = failure->message;
            });
            co_return std::nullopt;
        }
        const QString path = *result.data();
        // Read from disk at this moment; QFileInfo reports 0 if the file doesn't exist.
        const std::int64_t size = QFileInfo(path).size();
        update([](AttachmentActionState& s) { s.isPreparingEdit = false; });
        co_return AttachmentEditSource{path, size};
    } catch (...) {
        // Exceptions from the lookup end like a failed result, so isPreparingEdit is lowered on
        // this path too.
        const QString text = exceptionText(std::current_exception());
        devLogAs<AttachmentActionNotifier>(QStringLiteral("Edit source resolve failed: ") + text);
        if (alive) {
            update([&](AttachmentActionState& s) {
                s.isPreparingEdit = false;
                s.editError = text;
            });
        }
        co_return std::nullopt;
    }
}

void AttachmentActionNotifier::acknowledgeEditFailure() {
    update([](AttachmentActionState& s) { s.editError.reset(); });
}

void AttachmentActionNotifier::acknowledgeDownloadFailure() {
    update([](AttachmentActionState& s) { s.downloadError.reset(); });
}

// Success and error are cleared together, as both are outcomes of the same copy.
void AttachmentActionNotifier::acknowledgeCopyResult() {
    update([](AttachmentActionState& s) {
        s.copySucceeded = false;
        s.copyError.reset();
    });
}

// Each address gets its own notifier, so flags and errors of one image don't show on another.
const NotifierProviderFamily<AttachmentActionNotifier, QString>
    attachmentActionProvider({.name = "attachmentAction", .autoDispose = true});
