// The conversation lists' side of the signed-in shell: the icon badge and the resync after
// a socket reconnect.
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/new_conversation_route.h"
#include "core/socket/listen_socket_reconnect.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/reverb_service.h"
#include "features/chat/presentation/app_icon_badge.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"

#include "framework/state/provider_container.h"

namespace {

// Runs inside a provider listener, so nothing may escape from it: LauncherEntryBadge::setCount
// throws when the send fails, and that ends here as a log line with the count.
void setAppIconBadge(AppIconBadge& badge, int count) {
    try {
        if (!badge.isSupported()) {
            return;
        }
        badge.setCount(count);
    } catch (...) {
        devLogAs<LauncherEntryBadge>(QStringLiteral("app icon badge update failed (count=%1): %2")
                                         .arg(count)
                                         .arg(exceptionText(std::current_exception())));
    }
}

} // namespace

const Provider<std::monostate> appIconBadgeProvider(
    [](Ref& ref) {
        ProviderContainer* container = &ref.container();
        ref.listen(
            socketCheckCompanyIdProvider,
            [container](const QString& companyId) {
                for (const ConversationListType type :
                     {ConversationListType::chat, ConversationListType::client,
                      ConversationListType::report}) {
                    // An empty company id is passed on as no id. A type that gets no key is
                    // skipped, and the other types are still tried.
                    const std::optional<ConversationListKey> key = conversationListKeyOrNull(
                        companyId.isEmpty() ? std::nullopt : std::optional<QString>(companyId),
                        type);
                    if (key) {
                        // The task is dropped on purpose: a QCoro task starts when it is called
                        // and runs on without its handle, so the three lists load side by side.
                        QCoro::Task<void> loading =
                            container->read(conversationListProvider(*key)).ensureLoaded();
                        Q_UNUSED(loading);
                    }
                }
            },
            true);
        const std::shared_ptr<AppIconBadge> badge = ref.watch(appIconBadgeServiceProvider);
        // The listener holds its own shared pointer, so the badge outlives each call that uses it.
        ref.listen(
            conversationUnreadTotalProvider,
            [badge](const int& total) { setAppIconBadge(*badge, total); }, true);
        return std::monostate{};
    },
    {.name = "appIconBadge"});

const Provider<std::monostate> conversationReconnectResyncProvider(
    [](Ref& ref) {
        const std::shared_ptr<ReverbService> service = ref.watch(reverbServiceProvider);
        ProviderContainer* container = &ref.container();
        // Shared so that the dispose callback below can keep the subscription and cancel it.
        // Without that cancel, a reconnect after disposal would still reach into the container.
        auto subscription =
            std::make_shared<ReverbStreamSubscription>(listenSocketReconnect(*service, [container] {
                // Only a counter moves here; this provider neither knows nor loads the lists
                // itself.
                container->read(conversationListSilentRefreshSignalProvider).increment();
            }));
        ref.onDispose([subscription] { subscription->cancel(); });
        return std::monostate{};
    },
    {.name = "conversationReconnectResync"});
