#pragma once

#include "features/call/domain/entities/call_presence.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

// Peer id to call status for the loaded history; empty without a PBX, without peers, or
// when the lookup failed (logged). Looked up once per set of peers.
class CallLogPeerStatusNotifier : public AsyncNotifier<QMap<QString, CallPeerStatus>> {
protected:
    QCoro::Task<QMap<QString, CallPeerStatus>> build(Ref& ref) override;
};
