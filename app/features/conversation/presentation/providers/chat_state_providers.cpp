#include "features/conversation/presentation/providers/chat_state_providers.h"

#include "core/lifecycle/app_resumed_provider.h"
#include "core/logging/dev_log.h"
#include "features/conversation/data/services/conversation_sync_queue.h"
#include "features/conversation/domain/usecases/catch_up_conversation_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/provider_container.h"

const ProviderFamily<ConversationPermissionPolicy, QString> conversationPermissionPolicyProvider(
    [](Ref&, const QString& slug) {
        devLog(QStringLiteral("Conversation permissions unknown, nothing allowed: ") + slug,
               QStringLiteral("ConversationPermissionPolicy"));
        return ConversationPermissionPolicy{};
    },
    {.name = "conversationPermissionPolicy"});

const NotifierProvider<ActiveConversationNotifier>
    activeConversationProvider({.name = "activeConversation"});

const Provider<std::shared_ptr<ConversationSyncQueue>> conversationSyncQueueProvider(
    [](Ref& ref) {
        ProviderContainer* container = &ref.container();
        ConversationSyncQueue::Dependencies deps;
        deps.autoDownloadService = ref.watch(attachmentAutoDownloadServiceProvider);
        deps.catchUp =
            std::make_shared<CatchUpConversationUseCase>(ref.watch(messageRepositoryProvider));
        deps.isOnScreen = [container](const QString& slug) {
            const std::optional<QString>& active =
                container->read(activeConversationProvider).state();
            return active && *active == slug;
        };
        deps.hasOpenedNotifier = [container](const QString& slug) {
            return container->exists(messageListProvider(slug));
        };
        deps.isDownloadAllowed = [container](const QString& slug) {
            return container->read(conversationPermissionPolicyProvider(slug)).allowsDownload;
        };
        deps.time = &ref.timeSource();
        std::shared_ptr<ConversationSyncQueue> queue = ConversationSyncQueue::create(deps);
        if (!ref.read(appResumedProvider).state()) {
            queue->pause();
        }
        ref.listen(appResumedProvider, [queue](const bool& resumed) {
            if (resumed) {
                queue->resume();
            } else {
                queue->pause();
            }
        });
        ref.onDispose([queue] { queue->dispose(); });
        return queue;
    },
    {.name = "conversationSyncQueue"});
