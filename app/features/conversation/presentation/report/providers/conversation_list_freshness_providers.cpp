#include "features/conversation/presentation/report/providers/conversation_list_freshness_providers.h"

#include "core/lifecycle/app_resumed_provider.h"
#include "core/socket/reverb_providers.h"
#include "framework/async/time_source.h"
#include "framework/state/ref.h"

const NotifierProvider<SignalCounterNotifier>
    conversationListFreshnessTickProvider({.name = "conversationListFreshnessTick"});

const Provider<std::monostate> conversationListFreshnessDriverProvider(
    [](Ref& ref) {
        // A change of the connection (a new attempt, or its end) rebuilds the driver; the
        // old timer goes with the old build's lifetime.
        const ReverbConnectionNotifier& connection = ref.watch(reverbConnectionProvider);
        if (connection.state().isLoading()) {
            return std::monostate{};
        }
        Ref* live = &ref;
        ref.timeSource().periodic(conversationListFreshnessIntervalMs, ref.lifetime(), [live] {
            if (!live->mounted() || !live->read(appResumedProvider).state()) {
                return;
            }
            live->read(conversationListFreshnessTickProvider).increment();
        });
        return std::monostate{};
    },
    {.name = "conversationListFreshnessDriver", .autoDispose = true});
