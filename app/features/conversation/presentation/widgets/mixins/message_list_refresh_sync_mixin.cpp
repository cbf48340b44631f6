/*
 * Binds two container signals to one slug's message notifier: a refresh signal loads its messages
 * again, and a cleared cache triggers its own reload. The loads are started without being waited
 * for. The subscriptions are held as members, so registering again for another slug drops the
 * earlier pair.
 */
#include "features/conversation/presentation/widgets/mixins/message_list_refresh_sync_mixin.h"

#include "core/cleaners/cache_refresh_signals.h"
#include "core/socket/families/socket_family_signals.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/provider_container.h"

MessageListRefreshSync::MessageListRefreshSync(ProviderContainer& container)
    : refreshContainer_(container) {
}

MessageListRefreshSync::~MessageListRefreshSync() = default;

void MessageListRefreshSync::registerMessageListRefreshSync(const QString& slug) {
    // The callbacks capture the container and a copy of the slug, not this object, and look the
    // notifier up anew at each signal.
    ProviderContainer* container = &refreshContainer_;
    reconnectListener_ = refreshContainer_.listen(messageRefreshSignalProvider, [container, slug] {
        QCoro::Task<void> loading = container->read(messageListProvider(slug))
                                        .notifier()
                                        .loadMessages(std::nullopt, true, true);
    });
    cacheClearedListener_ = refreshContainer_.listen(cacheClearedSignalProvider, [container, slug] {
        QCoro::Task<void> reloading =
            container->read(messageListProvider(slug)).notifier().reloadAfterCacheClear();
    });
}
