/*
 * Fetches a person's card for one conversation and opens a personal chat with a member. The card
 * notifier takes its service from a provider and makes one request for its key. The chat opening
 * is a free coroutine: it reads the current company, has the member actions supply a chat, then
 * passes that chat on to be opened.
 */
#include "features/member/presentation/profile_card_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/member/data/datasources/profile_card_service.h"
#include "l10n/app_localizations.h"
#include "shared/env.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QPointer>
#include <QWidget>

const Provider<std::shared_ptr<ProfileCardService>> profileCardServiceProvider(
    [](Ref&) {
        // The result is dropped; the call stands here for the setting the service depends on,
        // ahead of taking the shared API service.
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

QCoro::Task<bool> openMemberDirectChat(QWidget* context, ProviderContainer& container, QString slug,
                                       QString memberId) {
    // Becomes null if the widget is destroyed during the wait below, where the raw pointer would
    // dangle.
    QPointer<QWidget> mounted(context);
    const std::optional<Company> company = container.read(currentCompanyProvider);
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
    // A widget closed during the wait also ends in false, even though the chat may exist by then.
    if (!chat || !mounted) {
        co_return false;
    }
    QCoro::Task<void> opening =
        openConversationBySlug(container, context, *chat, std::nullopt, std::nullopt, false);
    co_await opening;
    co_return true;
}
