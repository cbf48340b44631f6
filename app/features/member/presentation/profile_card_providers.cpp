#include "features/member/presentation/profile_card_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "common_widget/delta_content/delta_content_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "features/member/data/datasources/profile_card_service.h"
#include "l10n/app_localizations.h"
#include "shared/env.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QPointer>
#include <QWidget>

namespace {
constexpr char kMemberChatFailedKey[] = "failed_to_start_the_chat";

class UnavailableMemberChatStarter : public MemberChatStarter {
public:
    QCoro::Task<Result<QString>> startMemberChat(QString, QString) override {
        co_return Failure{QString::fromLatin1(kMemberChatFailedKey)};
    }
};
} // namespace

const Provider<std::shared_ptr<ProfileCardService>> profileCardServiceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<ProfileCardService>(BaseAPIService::shared());
    },
    {.name = "profileCardService"});

QCoro::Task<ProfileCard> ProfileCardNotifier::build(Ref& ref) {
    const std::shared_ptr<ProfileCardService> service = ref.watch(profileCardServiceProvider);
    const ProfileCardKey key = key_;
    QCoro::Task<ProfileCard> fetching = service->fetchUserCard(key.conversationSlug, key.userId);
    const ProfileCard card = co_await fetching;
    co_return card;
}

const AsyncNotifierProviderFamily<ProfileCardNotifier, ProfileCardKey>
    profileCardProvider({.name = "profileCard", .autoDispose = true});

const ProviderFamily<bool, DirectChatGateKey> showDirectChatProvider(
    [](Ref& ref, const DirectChatGateKey& key) {
        if (key.isExternalConversation) {
            return false;
        }
        const std::optional<QString> self = ref.watch(signedInUserIdProvider);
        if (self && *self == key.memberId) {
            return false;
        }
        return ref.watch(canStartDirectChatProvider(key.memberSystemRole));
    },
    {.name = "showDirectChat", .autoDispose = true});

const Provider<std::shared_ptr<MemberChatStarter>> memberChatStarterProvider(
    [](Ref&) -> std::shared_ptr<MemberChatStarter> {
        return std::make_shared<UnavailableMemberChatStarter>();
    },
    {.name = "memberChatStarter"});

MemberActionsState MemberActionsNotifier::build(Ref& ref) {
    starter_ = ref.read(memberChatStarterProvider);
    return {};
}

void MemberActionsNotifier::clearError() {
    MemberActionsState next = state();
    next.error.reset();
    setState(std::move(next));
}

QCoro::Task<std::optional<QString>> MemberActionsNotifier::createPersonalChat(QString companyId,
                                                                              QString memberId) {
    if (state().actingMemberId) {
        co_return std::nullopt;
    }
    setState(MemberActionsState{memberId, std::nullopt});
    const LifetimeToken alive = guard();
    const std::shared_ptr<MemberChatStarter> starter = starter_;
    QCoro::Task<Result<QString>> starting = starter->startMemberChat(companyId, memberId);
    const Result<QString> result = co_await starting;
    if (!alive) {
        co_return std::nullopt;
    }
    if (const auto* success = result.success(); success && !success->data.isEmpty()) {
        setState(MemberActionsState{});
        const QString slug = success->data;
        co_return slug;
    }
    QString message = result.failure() ? result.failure()->message : QString();
    if (message.isEmpty()) {
        message = QString::fromLatin1(kMemberChatFailedKey);
    }
    setState(MemberActionsState{std::nullopt, message});
    co_return std::nullopt;
}

const NotifierProviderFamily<MemberActionsNotifier, QString>
    memberActionsProvider({.name = "memberActions", .autoDispose = true});

QCoro::Task<bool> openMemberDirectChat(QWidget* context, ProviderContainer& container, QString slug,
                                       QString memberId) {
    QPointer<QWidget> mounted(context);
    const std::optional<Company> company = container.read(sessionProvider).state().currentCompany;
    MemberActionsNotifier& actions = container.read(memberActionsProvider(slug));
    if (!company || !company->id || company->id->isEmpty()) {
        actions.clearError();
        AppToast::show(AppLocalizations::orEnglish(context).company_information_not_available(),
                       AppToast::Options{.isError = true});
        co_return false;
    }
    QCoro::Task<std::optional<QString>> creating =
        actions.createPersonalChat(*company->id, memberId);
    const std::optional<QString> chat = co_await creating;
    if (!chat || !mounted) {
        co_return false;
    }
    QCoro::Task<void> opening =
        openConversationBySlug(container, context, *chat, std::nullopt, std::nullopt, false);
    co_await opening;
    co_return true;
}
