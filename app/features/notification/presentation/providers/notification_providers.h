#pragma once

#include "features/notification/data/datasources/notification_remote_data_source.h"
#include "features/notification/domain/repositories/notification_repository.h"
#include "features/notification/presentation/providers/notification_list_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <memory>

extern const Provider<std::shared_ptr<NotificationRemoteDataSource>>
    notificationRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<NotificationRepository>> notificationRepositoryProvider;
// Kept for the whole session. New socket notifications go to its callback, which the
// pop-ups take over once they exist; until then nothing is shown for them.
extern const NotifierProvider<NotificationListNotifier> notificationListProvider;
// The badge's count; watchers rebuild only when it changes.
extern const Provider<int> notificationUnreadCountProvider;

// What the two start-up providers give: that their step is done.
struct NotificationStartupDone {
    friend bool operator==(NotificationStartupDone, NotificationStartupDone) { return true; }
};

// Fetches the unread count once, for the narrow layout's bell.
class NotificationUnreadSeedNotifier : public AsyncNotifier<NotificationStartupDone> {
protected:
    QCoro::Task<NotificationStartupDone> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<NotificationUnreadSeedNotifier> notificationUnreadSeedProvider;

// Once the session's first socket attempt has ended: binds the list to the user's
// channel and, after every reconnect, refreshes the count (and the first page while the
// notifications section shows). A failed subscription is this provider's error, which the
// live-updates banner reads.
class NotificationSocketBootstrapNotifier : public AsyncNotifier<NotificationStartupDone> {
public:
    static constexpr char logName[] = "NotificationSocketBootstrap";

protected:
    QCoro::Task<NotificationStartupDone> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<NotificationSocketBootstrapNotifier>
    notificationSocketBootstrapProvider;
