#pragma once

#include "core/socket/families/active_now_status.h"
#include "core/socket/families/socket_family.h"
#include "framework/state/notifier.h"

#include <QHash>
#include <QJsonValue>
#include <QString>

// Presence of chat peers by user id, as the active-now replies tell it. Entries are
// replaced per user and kept for the session; only the presence family writes it.
class ActiveNowStatusNotifier : public Notifier<QHash<QString, ActiveNowStatus>> {
public:
    void put(const ActiveNowStatus& status);

protected:
    QHash<QString, ActiveNowStatus> build(Ref&) override { return {}; }
};

extern const NotifierProvider<ActiveNowStatusNotifier> activeNowStatusProvider;

class ProviderContainer;

// The handler of the presence family: the replies to the active-now check that the
// conversation feature whispers with a peer's user id.
class ActiveNowSocketHandlers {
public:
    explicit ActiveNowSocketHandlers(ProviderContainer& container);

    void onActiveNowResult(const QJsonValue& payload);

private:
    ProviderContainer& container_;
    FamilyLog log_;
};

// Activated by the main layout; keyed by the signed-in user's id.
extern const UserChannelSocketFamily activeNowSocketProvider;
