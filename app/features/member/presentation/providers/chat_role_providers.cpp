/*
 * Loads the conversation roles through the member repository and declares the providers for that
 * list and for the role picker's selection.
 */
#include "features/member/presentation/providers/chat_role_providers.h"

#include "core/types/api_message_exception.h"
#include "features/member/domain/repositories/member_repository.h"
#include "features/member/presentation/member_providers.h"

QCoro::Task<QList<ChatRole>> ChatRoleListNotifier::build(Ref& ref) {
    const std::shared_ptr<MemberRepository> repository = ref.watch(memberRepositoryProvider);
    QCoro::Task<Result<QList<ChatRole>>> fetching = repository->fetchChatRoles();
    const Result<QList<ChatRole>> result = co_await fetching;
    if (const Failure* failure = result.failure()) {
        // Throwing hands the failure to whoever awaits the load, so success() below is reached
        // only when there is data.
        throw ApiMessageException(failure->message);
    }
    const QList<ChatRole> roles = result.success()->data;
    co_return roles;
}

const AsyncNotifierProvider<ChatRoleListNotifier> chatRoleListProvider({.name = "chatRoleList",
                                                                        .autoDispose = true});

// Selections are kept apart by key, and the key without a value has a selection of its own.
const NotifierProviderFamily<RolePickerSelectionNotifier, std::optional<QString>>
    rolePickerSelectionProvider({.name = "rolePickerSelection", .autoDispose = true});
