/*
 * Asks for confirmation in a dialog, then unpins one message through the pinned-messages notifier
 * of its conversation and reports the outcome in a toast. The coroutine suspends twice, at the
 * dialog and at the unpin call, and after each wait checks a guarded pointer, because the widget
 * can be destroyed in the meantime. A widget gone before the request means nothing is unpinned;
 * one gone afterwards only drops the toast, and the result is still returned.
 */
#include "features/conversation/presentation/chat/sheets/confirm_unpin_message.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "features/conversation/presentation/providers/pinned_messages_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QPointer>

QCoro::Task<bool> confirmUnpinMessage(QWidget* context, QString slug, QString messageId,
                                      ProviderContainer& reader) {
    QPointer<QWidget> alive(context);
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    CommonConfirmDialogOptions options;
    options.title = texts.conversationTexts().unpin_message_confirm_title();
    options.message = QString();
    options.confirmText = texts.confirm();
    options.cancelText = texts.cancel();
    QCoro::Task<bool> asking = showCommonConfirmDialog(context, std::move(options));
    const bool confirmed = co_await asking;
    if (!confirmed || !alive) {
        co_return false;
    }
    // Held for the call: the list is disposed with its last reader otherwise.
    const ProviderSubscription keepPinned =
        reader.listen(pinnedMessagesProvider(slug), [](const PinnedMessagesState&) {});
    PinnedMessagesNotifier& pinned = reader.read(pinnedMessagesProvider(slug));
    QCoro::Task<bool> unpinning = pinned.unpin(messageId);
    const bool unpinned = co_await unpinning;
    if (!alive) {
        co_return unpinned;
    }
    // Looked up again after the waits, so the toast does not depend on a reference taken before
    // two suspensions.
    const AppLocalizations& after = AppLocalizations::orEnglish(alive);
    if (unpinned) {
        AppToast::show(after.conversationTexts().message_unpinned(), {.isSuccess = true});
    } else {
        const std::optional<QString> error = pinned.state().error;
        AppToast::show(error.value_or(after.conversationTexts().failed_to_unpin_message()),
                       {.isError = true});
    }
    co_return unpinned;
}
