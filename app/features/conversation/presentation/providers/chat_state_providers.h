#pragma once

// Conversation-level state the chat state and the chat page share: which conversation is
// on screen and whether the user can see it, the active-now probe of a direct chat's
// peer, the background catch-up queue and the memo of laid-out image sizes.

#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/conversation_permission_policy.h"
#include "features/conversation/presentation/providers/image_preview_size_memo.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>

class ActiveNowRepository;
class CatchUpConversationUseCase;
class ConversationSyncQueue;

// The slug of the conversation whose page is on screen, or none. Pages call setActive
// after their first frame and clearIfActive when they go.
class ActiveConversationNotifier : public Notifier<std::optional<QString>> {
public:
    void set(std::optional<QString> slug) { setState(std::move(slug)); }
    void setActive(const QString& slug);
    // Leaves a different active slug alone: a page closing after another page became
    // active must not clear the newer one.
    void clearIfActive(const QString& slug);

protected:
    std::optional<QString> build(Ref&) override { return std::nullopt; }
};
extern const NotifierProvider<ActiveConversationNotifier> activeConversationProvider;

// True exactly when the application is in the foreground and the slug is the active
// conversation: only then may its messages be marked seen.
extern const ProviderFamily<bool, QString> chatVisibilityProvider;

// The active-now whisper over the session's socket.
extern const Provider<std::shared_ptr<ActiveNowRepository>> activeNowRepositoryProvider;

// Keyed by the peer's user id; lives while a direct chat's header watches it. Once the
// socket is up it asks whether the peer is active now, again every 60 s and after each
// reconnect. The answers land in activeNowStatusProvider.
extern const ProviderFamily<std::monostate, QString> activeNowDriverProvider;
inline constexpr std::int64_t kActiveNowCheckIntervalMs = 60000;

extern const Provider<std::shared_ptr<CatchUpConversationUseCase>>
    catchUpConversationUseCaseProvider;

// The session's one background catch-up queue, paused while the application is in the
// background; disposed with the provider.
extern const Provider<std::shared_ptr<ConversationSyncQueue>> conversationSyncQueueProvider;

// The session's one memo of laid-out image preview sizes.
extern const Provider<std::shared_ptr<ImagePreviewSizeMemo>> imagePreviewSizeMemoProvider;
