#pragma once

#include "features/member/domain/entities/profile_card.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class ProfileCardService;
class ProviderContainer;
class QWidget;

// Needs the DEFAULT_URL build setting, like the member data source.
extern const Provider<std::shared_ptr<ProfileCardService>> profileCardServiceProvider;

struct ProfileCardKey {
    QString conversationSlug;
    QString userId;

    bool operator==(const ProfileCardKey&) const = default;
};
inline size_t qHash(const ProfileCardKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.conversationSlug, key.userId);
}

// One person's card as seen from one conversation; fails with the service's error.
class ProfileCardNotifier : public AsyncNotifier<ProfileCard> {
public:
    explicit ProfileCardNotifier(ProfileCardKey key) : key_(std::move(key)) {}

protected:
    QCoro::Task<ProfileCard> build(Ref& ref) override;

private:
    ProfileCardKey key_;
};

// Auto-disposed: every opening of a quick view fetches the card again.
extern const AsyncNotifierProviderFamily<ProfileCardNotifier, ProfileCardKey> profileCardProvider;

// Opens the personal chat with a member, creating it when needed: without a current company
// it clears the member actions' error, toasts "Error: Company information not available" and
// answers false; otherwise asks memberActionsProvider(slug) for the chat and opens it while
// `context` still lives. False when nothing was opened (the actions' state holds why).
QCoro::Task<bool> openMemberDirectChat(QWidget* context, ProviderContainer& container, QString slug,
                                       QString memberId);
