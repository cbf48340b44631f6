/*
 * Publishes the current time at once and then every 1000 ms through a periodic timer.
 */
#include "features/conversation/presentation/providers/expiry_tick_notifier.h"

#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/provider_container.h"

QDateTime ExpiryTickNotifier::build(Ref& ref) {
    TimeSource* time = &ref.timeSource();
    const TimeSource::TimerId ticking =
        time->periodic(1000, ref.lifetime(), [this, time] { setState(time->now()); });
    // The timer callback captures this, so the timer is cancelled when the notifier is disposed.
    ref.onDispose([time, ticking] { time->cancel(ticking); });
    return time->now();
}

const NotifierProvider<ExpiryTickNotifier> expiryTickProvider({.name = "expiryTick"});
