/*
 * Ties the lifetime and message state of an open conversation page to its unread badge, its active
 * marker and a stored preference. Opening writes the slug and seeds the unread count from the
 * list; after registerListBadgeSync, two listeners on the same message state push a positive count
 * to the badge owner or mark the conversation read. Closing withdraws the marker and the
 * preference only where they still name this slug. Marker changes run from zero-delay timers, so
 * they land after the calling code has returned.
 */
#include "features/conversation/presentation/widgets/mixins/conversation_list_badge_sync_mixin.h"
#include "features/collection/presentation/providers/collection_providers.h"

#include "core/logging/dev_log.h"
#include "core/socket/families/new_conversation_route.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/data/services/conversation_sync_queue.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "utils/shared_pref_utils.h"

#include "framework/state/provider_container.h"

#include <QObject>
#include <QTimer>

#include <stdexcept>

namespace {

const QString kActiveChatSlugKey = QStringLiteral("active_chat_slug");

// Gives null both for no instance and for one not yet loaded, so callers need a single test.
std::shared_ptr<SharedPrefUtils> loadedBadgeSyncPrefs() {
    std::shared_ptr<SharedPrefUtils> prefs = SharedPrefUtils::instance();
    return prefs && prefs->isLoaded() ? prefs : nullptr;
}

// Callers do not wait for the write. The parameters are taken by value so that they live in the
// coroutine across the await.
QCoro::Task<void> storeActiveChatSlug(std::shared_ptr<SharedPrefUtils> prefs, QString slug) {
    QCoro::Task<bool> write = prefs->saveString(kActiveChatSlugKey, std::move(slug));
    const bool written = co_await write;
    if (!written) {
        devLog(QStringLiteral("could not store the active chat"),
               QStringLiteral("ConversationListBadgeSync"));
    }
}

} // namespace

ConversationListBadgeSync::ConversationListBadgeSync(ProviderContainer& container)
    : container_(container) {
}

ConversationListBadgeSync::~ConversationListBadgeSync() = default;

std::optional<QString> ConversationListBadgeSync::resolveBadgeSyncCompanyId() const {
    const std::optional<Company>& company = container_.read(currentCompanyProvider);
    if (!company) {
        return std::nullopt;
    }
    return company->id;
}

void ConversationListBadgeSync::writeActiveChatSlug() {
    const QString slug = badgeSyncSlug();
    if (std::shared_ptr<SharedPrefUtils> prefs = loadedBadgeSyncPrefs()) {
        QCoro::Task<void> storing = storeActiveChatSlug(prefs, slug);
    }
    // Kept after the first write; clearActiveChatSlug takes a null owner to mean that this page
    // set no marker.
    if (!activeSlugOwner_) {
        activeSlugOwner_ = &container_.read(activeConversationProvider);
    }
    // The timer captures the notifier and a copy of the slug, and is bound to the page: if the
    // page goes first, the marker is not set.
    ActiveConversationNotifier* owner = activeSlugOwner_;
    // After the current frame, so the marker never changes while the screen is built.
    QTimer::singleShot(0, badgeSyncContext(), [owner, slug] { owner->setActive(slug); });
}

void ConversationListBadgeSync::clearActiveChatSlug() {
    const QString slug = badgeSyncSlug();
    // Another page may have stored its own slug already. If this page shows "a" and the preference
    // now holds "b", it stays "b".
    if (std::shared_ptr<SharedPrefUtils> prefs = loadedBadgeSyncPrefs();
        prefs && prefs->getString(kActiveChatSlugKey).value_or(QString()) == slug) {
        QCoro::Task<void> storing = storeActiveChatSlug(prefs, QString());
    }
    if (activeSlugOwner_) {
        // Unbound on purpose: it runs after the page is gone, and clearIfActive leaves a
        // marker that already names the page that replaced this one.
        ProviderContainer* container = &container_;
        QTimer::singleShot(0, [container, slug] {
            if (!container->isDisposed()) {
                container->read(activeConversationProvider).clearIfActive(slug);
            }
        });
    }
}

const MessageState& ConversationListBadgeSync::syncedState() const {
    return container_.read(messageListProvider(badgeSyncSlug())).state();
}

// No value means the count is unknown (no list key, or no row with this slug), which differs from
// a known 0. A pending participant's row gives 0 even if its unread count is 4.
std::optional<int> ConversationListBadgeSync::flatListBadge() const {
    const std::optional<ConversationListKey> key =
        conversationListKeyOrNull(resolveBadgeSyncCompanyId(), badgeSyncListType());
    if (!key) {
        return std::nullopt;
    }
    const QString slug = badgeSyncSlug();
    for (const Conversation& row :
         container_.read(conversationListProvider(*key)).state().conversations) {
        if (row.slug == slug) {
            return row.participantStatus == ParticipantStatus::pending ? 0 : row.unreadCount;
        }
    }
    return std::nullopt;
}

// A non-empty collection id wins over the list. The result is null when there is no collection and
// no list key can be formed, so callers test it before use.
ConversationBadgeOwner* ConversationListBadgeSync::resolveBadgeOwner() {
    if (const std::optional<QString> collectionId = badgeSyncCollectionId();
        collectionId && !collectionId->isEmpty()) {
        return collectionBadgeOwner(container_, *collectionId);
    }
    const std::optional<ConversationListKey> key =
        conversationListKeyOrNull(resolveBadgeSyncCompanyId(), badgeSyncListType());
    if (!key) {
        return nullptr;
    }
    return &container_.read(conversationListProvider(*key));
}

void ConversationListBadgeSync::seedUnreadFromListBadge(std::optional<int> fallbackCount,
                                                        bool allowAnchor) {
    if (!badgeSyncContext()) {
        return;
    }
    const QString slug = badgeSyncSlug();
    // The page now takes over this conversation, so its slug leaves the background catch-up queue
    // before the count is seeded.
    container_.read(conversationSyncQueueProvider)->remove(slug);
    // Presence decides, not size: a list count of 0 with a fallback of 7 seeds 0. The fallback
    // serves only when the list has no answer.
    const std::optional<int> count = flatListBadge().has_value() ? flatListBadge() : fallbackCount;
    container_.read(messageListProvider(slug)).notifier().seedUnreadCount(count, allowAnchor);
}

void ConversationListBadgeSync::pushUnreadToList(int count) {
    // A count of zero never reaches the badge from here; lowering it to read goes through
    // clearListBadgeIfCaughtUp, which has stricter conditions.
    if (count <= 0) {
        return;
    }
    const MessageState& state = syncedState();
    // While messages load, after a failed delta sync, or while a seeded count is still held, the
    // count made from the loaded messages is not pushed over the badge.
    if (state.isLoading || state.deltaSyncFailed || state.seededUnreadCount.has_value()) {
        return;
    }
    if (ConversationBadgeOwner* owner = resolveBadgeOwner()) {
        owner->setConversationUnreadBySlug(badgeSyncSlug(), count);
    }
}

void ConversationListBadgeSync::clearListBadgeIfCaughtUp() {
    if (!badgeSyncContext()) {
        return;
    }
    const MessageState& state = syncedState();
    // A jumped window counts only when it is anchored at the unread position; any other jumped
    // window leaves the badge alone, as do errors and unfinished loads.
    if (state.error || state.deltaSyncFailed || state.isLoading ||
        (state.mode == ChatMode::jumped && !state.anchoredAtUnread)) {
        return;
    }
    const QString userId = container_.read(sessionProvider).state().userId();
    if (state.isCaughtUpFor(userId)) {
        if (ConversationBadgeOwner* owner = resolveBadgeOwner()) {
            owner->markConversationReadBySlug(badgeSyncSlug());
        }
    }
}

// Both listeners compare small sets of facts, so message changes that alter none of them do no
// badge work. The facts start from the current state: registering acts on nothing by itself, only
// a later change does.
void ConversationListBadgeSync::registerListBadgeSync(const QString& userId) {
    struct CaughtUpFacts {
        bool caughtUp = false;
        bool jumped = false;
        bool loading = false;
        bool operator==(const CaughtUpFacts&) const = default;
    };
    struct UnseenFacts {
        int count = 0;
        bool jumped = false;
        bool operator==(const UnseenFacts&) const = default;
    };
    const auto caughtUpOf = [userId](const MessageState& s) {
        return CaughtUpFacts{s.isCaughtUpFor(userId),
                             s.mode == ChatMode::jumped && !s.anchoredAtUnread, s.isLoading};
    };
    const auto unseenOf = [userId](const MessageState& s) {
        return UnseenFacts{s.unseenCountFor(userId),
                           s.mode == ChatMode::jumped && !s.anchoredAtUnread};
    };
    const auto& provider = messageListProvider(badgeSyncSlug());
    // Held by shared pointer because the listeners go on updating these after this call has
    // returned.
    auto lastCaughtUp = std::make_shared<CaughtUpFacts>(caughtUpOf(syncedState()));
    auto lastUnseen = std::make_shared<UnseenFacts>(unseenOf(syncedState()));
    caughtUpListener_ =
        container_.listen(provider, [this, caughtUpOf, lastCaughtUp](const MessageState& s) {
            const CaughtUpFacts facts = caughtUpOf(s);
            if (facts == *lastCaughtUp) {
                return;
            }
            *lastCaughtUp = facts;
            // Loading is one of the compared facts for this case: caught up while loading, then
            // loading ends. Caught up stays true, yet the facts differ and the badge is cleared.
            if (!facts.jumped && facts.caughtUp && !facts.loading) {
                clearListBadgeIfCaughtUp();
            }
        });
    unseenListener_ =
        container_.listen(provider, [this, unseenOf, lastUnseen](const MessageState& s) {
            const UnseenFacts facts = unseenOf(s);
            if (facts == *lastUnseen) {
                return;
            }
            *lastUnseen = facts;
            // Leaving a jumped window with an unchanged count of 3 still pushes 3, since the
            // jumped flag is compared too.
            if (!facts.jumped) {
                pushUnreadToList(facts.count);
            }
        });
}
