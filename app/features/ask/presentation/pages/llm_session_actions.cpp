/*
 * Runs the session actions of a personal chat: each one finds the chat's notifier from the
 * provider key and keeps the selected session in step with what that chat shows. The confirm flows
 * ask first, then hand over to the delete or clear call, which resets the chat on success, and
 * finally show a toast. The page pointer is tested again after each await, before the container or
 * the page's language is used.
 */
#include "features/ask/presentation/pages/llm_session_actions.h"

#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "core/logging/dev_log.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/presentation/providers/llm_chat_histories_notifier.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/llm_message_notifier.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/toast/app_toast.h"

namespace ask {

namespace {

// Qt's AARRGGBB order with full alpha, which is why it is read with QColor::fromRgba.
constexpr QRgb kLlmSessionDanger = 0xFFEF4444;
const QString kLlmSessionDeleteArt = QStringLiteral("assets/svgs/ai_assistance_chat_delete.svg");

// The two confirmations differ in title and message alone. Every call creates a new icon widget,
// so two option objects do not share one.
CommonConfirmDialogOptions llmSessionDialog(const QWidget* context, const QString& title,
                                            const QString& message) {
    const AppLocalizations& l = AppLocalizations::orEnglish(context);
    CommonConfirmDialogOptions options;
    options.title = title;
    options.message = message;
    options.confirmText = l.askTexts().ask_delete();
    options.cancelText = l.cancel();
    options.titleColor = QColor::fromRgba(kLlmSessionDanger);
    options.confirmBgColor = QColor::fromRgba(kLlmSessionDanger);
    options.icon = new CommonSvg(kLlmSessionDeleteArt, CommonConfirmDialog::kIconSize,
                                 CommonConfirmDialog::kIconSize);
    return options;
}

// Goes from provider key to configuration id, then from that id to the chat's notifier. Null means
// that no listed provider has the key or that its id is missing or empty, so callers must test the
// result. The notifier is not owned by the caller.
LlmMessageNotifier* llmChatOf(ProviderContainer& container, const QString& providerKey) {
    const std::optional<QString> configId =
        LlmSessionActions::resolveLlmConfigId(container, providerKey);
    if (!configId || configId->isEmpty()) {
        return nullptr;
    }
    return &container.read(llmMessageListProvider(*configId)).notifier();
}

} // namespace

std::optional<QString> LlmSessionActions::resolveLlmConfigId(ProviderContainer& container,
                                                             const QString& providerKey) {
    for (const AiProvider& provider : container.read(aiProvidersProvider).state()) {
        // The first match ends the search even when it has no id: with ("p", none) before ("p",
        // "7"), the result for "p" is none.
        if (provider.provider == providerKey) {
            return provider.id;
        }
    }
    return std::nullopt;
}

void LlmSessionActions::handleNewChat(ProviderContainer& container) {
    const std::optional<QString> key = container.read(selectedAiProviderIdProvider).state();
    if (!key) {
        devLog(QStringLiteral("New Chat tapped but no provider selected"), logName);
        return;
    }
    LlmMessageNotifier* chat = llmChatOf(container, *key);
    if (!chat) {
        devLog(QStringLiteral("New Chat tapped but no configId for ") + *key, logName);
        return;
    }
    devLog(QStringLiteral("Starting new LLM chat for provider: ") + *key, logName);
    // The selection is cleared after the chat was found, so both early returns above leave the
    // open session selected.
    container.read(selectedLlmSessionProvider).set(std::nullopt);
    chat->startNewChat();
}

// The strings and the guarded page pointer are taken by value, so they live in the coroutine
// across the await. The container is a reference and is used before the await alone.
QCoro::Task<bool> LlmSessionActions::openSession(ProviderContainer& container,
                                                 QPointer<QWidget> page, QString sessionId,
                                                 QString title) {
    // Selected before the lookup and the load, so listeners of the selection see the tap without
    // waiting. It stays selected when the result is false.
    container.read(selectedLlmSessionProvider).set(sessionId);
    const QString key = container.read(selectedAiProviderIdProvider).state().value_or(QString());
    LlmMessageNotifier* chat = llmChatOf(container, key);
    if (!chat) {
        co_return false;
    }
    QCoro::Task<void> loading = chat->loadSession(sessionId, title);
    co_await loading;
    // The load reports no outcome of its own, so true means that it ended while the page still
    // existed.
    co_return !page.isNull();
}

QCoro::Task<Result<bool>> LlmSessionActions::deleteLlmSession(ProviderContainer& container,
                                                              QPointer<QWidget> page,
                                                              QString providerKey,
                                                              QString sessionId) {
    // The page is not tested before the request, which goes out even with a null page. The page
    // decides only whether the chat is reset afterwards.
    LlmChatHistoriesNotifier& histories =
        container.read(llmChatHistoriesProvider(providerKey)).notifier();
    QCoro::Task<Result<bool>> deleting = histories.deleteSession(sessionId);
    Result<bool> result = co_await deleting;
    // The page must be tested before the container is read, since it may have gone during the
    // request. The selection is read after the await, so a session opened meanwhile counts: if
    // "s1" is deleted while "s2" is now selected, the chat is left alone.
    if (result.isSuccess() && page &&
        container.read(selectedLlmSessionProvider).state() == sessionId) {
        container.read(selectedLlmSessionProvider).set(std::nullopt);
        if (LlmMessageNotifier* chat = llmChatOf(container, providerKey)) {
            chat->startNewChat();
        }
    }
    co_return result;
}

QCoro::Task<Result<bool>> LlmSessionActions::clearLlmSessions(ProviderContainer& container,
                                                              QPointer<QWidget> page,
                                                              QString providerKey) {
    LlmChatHistoriesNotifier& histories =
        container.read(llmChatHistoriesProvider(providerKey)).notifier();
    QCoro::Task<Result<bool>> clearing = histories.clearAllSessions();
    Result<bool> result = co_await clearing;
    // All sessions were cleared, so the selection is dropped without comparing ids, unlike after a
    // single delete. The chat lookup may still give null, and then the selection alone is reset.
    if (result.isSuccess() && page) {
        container.read(selectedLlmSessionProvider).set(std::nullopt);
        if (LlmMessageNotifier* chat = llmChatOf(container, providerKey)) {
            chat->startNewChat();
        }
    }
    co_return result;
}

QCoro::Task<void> LlmSessionActions::confirmDeleteSession(ProviderContainer& container,
                                                          QPointer<QWidget> page,
                                                          QString sessionId) {
    if (!page) {
        co_return;
    }
    QCoro::Task<bool> asking = showCommonConfirmDialog(page, deleteSessionDialog(page));
    const bool confirmed = co_await asking;
    // The dialog can stay open for any length of time. The QPointer turns null if the page is
    // destroyed meanwhile, and the flow then ends before it reads the container.
    if (!confirmed || !page) {
        co_return;
    }
    const std::optional<QString> key = container.read(selectedAiProviderIdProvider).state();
    if (!key) {
        co_return;
    }
    QCoro::Task<Result<bool>> deleting = deleteLlmSession(container, page, *key, sessionId);
    const Result<bool> result = co_await deleting;
    // The deletion may have succeeded by now; without a page, only the toast is left out.
    if (!page) {
        co_return;
    }
    const AppLocalizations& l = AppLocalizations::orEnglish(page);
    if (result.isSuccess()) {
        AppToast::show(l.askTexts().ask_session_deleted());
    } else {
        // A failure with no text or an empty one shows the translated fallback, while a text such
        // as "timeout" is shown as it is.
        const QString message = result.error().value_or(QString());
        AppToast::show(message.isEmpty() ? l.askTexts().ask_failed_to_delete_session() : message);
    }
}

QCoro::Task<void> LlmSessionActions::handleClearSession(ProviderContainer& container,
                                                        QPointer<QWidget> page) {
    // The key is fixed before the dialog opens, so the sessions cleared are those of the provider
    // selected at the tap, even if the selection changes before the user confirms.
    const std::optional<QString> key = container.read(selectedAiProviderIdProvider).state();
    if (!key) {
        devLog(QStringLiteral("Clear Chat tapped but no provider selected"), logName);
        co_return;
    }
    if (!page) {
        co_return;
    }
    QCoro::Task<bool> asking = showCommonConfirmDialog(page, clearSessionsDialog(page));
    const bool confirmed = co_await asking;
    if (!confirmed || !page) {
        co_return;
    }
    QCoro::Task<Result<bool>> clearing = clearLlmSessions(container, page, *key);
    const Result<bool> result = co_await clearing;
    if (!page) {
        co_return;
    }
    const AppLocalizations& l = AppLocalizations::orEnglish(page);
    if (result.isSuccess()) {
        AppToast::show(l.askTexts().ask_all_sessions_cleared());
    } else {
        const QString message = result.error().value_or(QString());
        AppToast::show(message.isEmpty() ? l.askTexts().ask_failed_to_clear_sessions() : message);
    }
}

// The texts are looked up on every call, so a dialog opened after a language change does not reuse
// old ones.
CommonConfirmDialogOptions LlmSessionActions::deleteSessionDialog(const QWidget* context) {
    const AppLocalizations& l = AppLocalizations::orEnglish(context);
    return llmSessionDialog(context, l.askTexts().ask_delete_session_title(),
                            l.askTexts().ask_delete_session_message());
}

CommonConfirmDialogOptions LlmSessionActions::clearSessionsDialog(const QWidget* context) {
    const AppLocalizations& l = AppLocalizations::orEnglish(context);
    return llmSessionDialog(context, l.askTexts().ask_clear_all_sessions_title(),
                            l.askTexts().ask_clear_all_sessions_message());
}

} // namespace ask
