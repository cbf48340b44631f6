#include "features/chat/presentation/chat_shell_providers.h"

#include "core/logging/dev_log.h"

#include "framework/state/provider_container.h"

const NotifierProvider<ChatShellStateNotifier<bool>>
    chatReportCoreMemorySelectedProvider({.name = "chatReportCoreMemorySelected"});
const NotifierProvider<ChatShellStateNotifier<int>>
    chatReportJumpToTabProvider({.name = "chatReportJumpToTab"});
const NotifierProvider<ChatShellStateNotifier<bool>>
    chatReportTriggerCreateMemoryProvider({.name = "chatReportTriggerCreateMemory"});
const NotifierProvider<ChatShellStateNotifier<QString>>
    openConfidentialConversationSlugProvider({.name = "openConfidentialConversationSlug"});
const NotifierProvider<ChatShellStateNotifier<QString>>
    selectedCollectionProvider({.name = "selectedCollection"});

QString confidentialWatermarkName(const QString&) {
    return {};
}

void exitCollectionDrillDown(ProviderContainer& container) {
    container.read(selectedCollectionProvider).set(QString());
}

QCoro::Task<std::optional<QString>> showForwardConversationSideSheet(QWidget*, QString, QString) {
    devLog(QStringLiteral("[ChatShell] conversation picker is not available; nothing chosen"));
    co_return std::nullopt;
}

void openConversationBySlug(ProviderContainer& container, const QString& slug, std::optional<bool>,
                            std::optional<QString>, std::optional<ConversationCollectionHint>) {
    if (slug.isEmpty()) {
        return;
    }
    ChatShellStateNotifier<int>& requests = container.read(chatOpenRequestsProvider);
    requests.set(requests.state() + 1);
    devLog(QStringLiteral("[ChatShell] opening conversation ") + slug +
           QStringLiteral(": the chat page is not available"));
}

const NotifierProvider<ChatShellStateNotifier<int>>
    chatOpenRequestsProvider({.name = "chatOpenRequests"});

const NotifierProvider<ChatShellStateNotifier<std::optional<ChatScrollTarget>>>
    pendingChatScrollTargetProvider({.name = "pendingChatScrollTarget"});

void BuzzNotifier::onBuzzReceived(const QString& messageId, const QString& slug, bool) {
    devLog(QStringLiteral("[ChatShell] buzz received in ") + slug + QStringLiteral(" (message ") +
           messageId + QStringLiteral("): the chat page is not available"));
}

const NotifierProvider<BuzzNotifier> buzzNotifierProvider({.name = "buzzNotifier"});
