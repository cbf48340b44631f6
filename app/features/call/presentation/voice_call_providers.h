#pragma once

#include "features/call/domain/entities/call_presence.h"
#include "features/call/domain/entities/call_session.h"
#include "features/call/presentation/providers/call_session_notifier.h"
#include "features/call/presentation/providers/peer_presences_notifier.h"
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

extern const AsyncNotifierProvider<CallSessionNotifier> callSessionProvider;

extern const AsyncNotifierProviderFamily<PeerPresencesNotifier, QString> peerPresencesProvider;

// The presence of that member from peerPresencesProvider; none while it loads or failed.
extern const ProviderFamily<std::optional<CallPresence>, QString> calleePresenceProvider;
