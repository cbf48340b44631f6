#pragma once

#include "core/types/result.h"
#include "features/member/domain/entities/profile_card.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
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

// What the direct-chat button of a quick view needs to know.
struct DirectChatGateKey {
    bool isExternalConversation = false;
    QString memberId;
    // Empty when the member's system role is unknown.
    QString memberSystemRole;
    QString slug;

    bool operator==(const DirectChatGateKey&) const = default;
};
inline size_t qHash(const DirectChatGateKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.isExternalConversation, key.memberId, key.memberSystemRole,
                      key.slug);
}

// Auto-dispose: false in an external conversation and for the signed-in user; otherwise as
// the company's chatting policy allows for the member's role. Whether the signed-in user
// is an external member of the conversation is not known until the conversation's member
// directory exists; until then nobody counts as one.
extern const ProviderFamily<bool, DirectChatGateKey> showDirectChatProvider;

// Starts (or finds) the personal chat of the signed-in user with a company member.
class MemberChatStarter {
public:
    virtual ~MemberChatStarter() = default;
    // The personal chat's slug, or the failure's message or key.
    virtual QCoro::Task<Result<QString>> startMemberChat(QString companyId, QString memberId) = 0;
};

// Until the member actions exist the starter refuses with "failed_to_start_the_chat" and
// calls no server; tests put their own here.
extern const Provider<std::shared_ptr<MemberChatStarter>> memberChatStarterProvider;

struct MemberActionsState {
    // The member being acted on; none when idle.
    std::optional<QString> actingMemberId;
    // The last failure's key or message.
    std::optional<QString> error;

    bool operator==(const MemberActionsState&) const = default;
};

// The member actions of one conversation. One action at a time.
class MemberActionsNotifier : public Notifier<MemberActionsState> {
public:
    explicit MemberActionsNotifier(QString slug) : slug_(std::move(slug)) {}

    void clearError();
    // The personal chat's slug; none when another action runs or it failed (the error kept).
    QCoro::Task<std::optional<QString>> createPersonalChat(QString companyId, QString memberId);

protected:
    MemberActionsState build(Ref& ref) override;

private:
    QString slug_;
    std::shared_ptr<MemberChatStarter> starter_;
};

// Auto-dispose, keyed by conversation slug.
extern const NotifierProviderFamily<MemberActionsNotifier, QString> memberActionsProvider;

// Opens the personal chat with a member: without a current company it toasts "Error:
// Company information not available" and answers false; otherwise asks the member actions
// for the chat and opens it while `context` still lives. False when nothing was opened.
QCoro::Task<bool> openMemberDirectChat(QWidget* context, ProviderContainer& container,
                                       QString slug, QString memberId);
