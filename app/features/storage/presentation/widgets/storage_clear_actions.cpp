/*
 * Asks for confirmation and then starts a clear through storageClearProvider, for a whole member
 * or for chosen types of one module. Both coroutines share the dialog options and the same order:
 * show the dialog, wait, check the answer and the context, then run the clear and wait for it. The
 * container is held by reference throughout, so it must outlive the task.
 */
#include "features/storage/presentation/widgets/storage_clear_actions.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "features/storage/presentation/providers/storage_management_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/storage_texts.h"
#include "utils/format/util_file_size_formatter.h"

#include "framework/state/provider_container.h"

#include <QPointer>
#include <QWidget>

namespace {

CommonConfirmDialogOptions storageClearDialog(const AppLocalizations& texts, QString message) {
    CommonConfirmDialogOptions options;
    options.title = texts.confirm();
    options.message = std::move(message);
    options.confirmText = texts.storageTexts().storage_clear_data();
    options.cancelText = texts.cancel();
    return options;
}

} // namespace

QCoro::Task<void> confirmAndClearMember(QWidget* context, MemberStorageUsage member,
                                        ProviderContainer& container) {
    // The context can be destroyed while the dialog is open; the QPointer turns null then, where
    // the raw pointer would dangle.
    QPointer<QWidget> guard(context);
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    auto dialog = showCommonConfirmDialog(
        context, storageClearDialog(
                     texts, texts.storageTexts().storage_confirm_member_message(member.name)));
    const bool confirmed = co_await std::move(dialog);
    if (!confirmed || !guard) {
        co_return;
    }
    // The member was taken by value, so its id is still valid after the wait.
    auto run = container.read(storageClearProvider).clearMember(member.memberId);
    co_await std::move(run);
}

QCoro::Task<void> confirmAndClearModule(QWidget* context, StorageClearRequestPreview preview,
                                        ProviderContainer& container) {
    QPointer<QWidget> guard(context);
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    const QString size = UtilFileSizeFormatter::format(preview.bytes);
    // The placeholder is replaced in a separate QString, so the localized text itself stays
    // unchanged.
    auto dialog = showCommonConfirmDialog(
        context,
        storageClearDialog(texts, QString(texts.storageTexts().storage_confirm_size_message())
                                      .replace(QStringLiteral("{size}"), size)));
    const bool confirmed = co_await std::move(dialog);
    if (!confirmed || !guard) {
        co_return;
    }
    // The same byte count that the dialog showed is passed on with the request.
    auto run = container.read(storageClearProvider).clear(preview.request, preview.bytes);
    co_await std::move(run);
}
