#pragma once

#include "features/call/domain/entities/call_presence.h"
#include "features/call/domain/entities/call_session.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class VoiceCallRepository;

// The call service client on the shared API client (needs the DEFAULT_URL build setting);
// kept for the container's life.
extern const Provider<std::shared_ptr<VoiceCallRepository>> voiceCallRepositoryProvider;

// The SIP account of the signed-in member for the current company: none without a current
// company, without a PBX, or when the server refused (logged). A change of company or of the
// PBX flag fetches fresh credentials.
class CallSessionNotifier : public AsyncNotifier<std::optional<CallSession>> {
protected:
    QCoro::Task<std::optional<CallSession>> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<CallSessionNotifier> callSessionProvider;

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

extern const AsyncNotifierProviderFamily<PeerPresencesNotifier, QString> peerPresencesProvider;

// The presence of that member from peerPresencesProvider; none while it loads or failed.
extern const ProviderFamily<std::optional<CallPresence>, QString> calleePresenceProvider;
