#pragma once

#include "features/call/domain/entities/call_presence.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// One member's call presence. It stays for five minutes after its last listener, so screens
// opened again meanwhile show it without a request; a failure is not kept (the next watch
// fetches again). Not polled; empty without a PBX.
class PeerPresencesNotifier : public AsyncNotifier<QList<CallPresence>> {
public:
    static constexpr std::int64_t keepAliveMs = 300'000;

    explicit PeerPresencesNotifier(QString userId) : userId_(std::move(userId)) {}

protected:
    QCoro::Task<QList<CallPresence>> build(Ref& ref) override;

private:
    QString userId_;
};
