#include "features/member/presentation/conversation_member_providers.h"

#include "core/types/api_message_exception.h"
#include "features/conversation/domain/entities/mentionable_user.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/provider_container.h"

QCoro::Task<QList<ConversationMember>> ConversationMembersNotifier::build(Ref& ref) {
    const std::shared_ptr<MessageRepository> repository = ref.read(messageRepositoryProvider);
    const ConversationMembersQuery query = query_;
    QCoro::Task<QList<MentionableUser>> cachedRead =
        repository->getCachedMentionableUsers(query.slug);
    QList<MentionableUser> users = co_await cachedRead;
    if (users.isEmpty()) {
        QCoro::Task<Result<QList<MentionableUser>>> fetching =
            repository->getMentionableUsers(query.slug);
        const Result<QList<MentionableUser>> fetched = co_await fetching;
        if (const std::optional<QString> failure = fetched.error()) {
            throw ApiMessageException(*failure);
        }
        users = fetched.data().value_or(QList<MentionableUser>());
    }
    const QString needle = query.search.value_or(QString()).trimmed();
    QList<ConversationMember> members;
    for (const MentionableUser& user : users) {
        if (!needle.isEmpty() && !user.name.contains(needle, Qt::CaseInsensitive)) {
            continue;
        }
        members.append(ConversationMember{user.id, user.name, user.profile.value_or(QString())});
    }
    co_return members;
}

const AsyncNotifierProviderFamily<ConversationMembersNotifier, ConversationMembersQuery>
    conversationMembersProvider({.name = "conversationMembers", .autoDispose = true});

void invalidateConversationMembers(ProviderContainer& container, const QString&) {
    // The family holds only the queries of open screens, so reloading them all is cheap
    // and needs no record of which keys exist.
    container.invalidate(conversationMembersProvider);
}
