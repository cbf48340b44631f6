#pragma once

#include "features/member/domain/entities/conversation_member.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Which members of a conversation to list.
struct ConversationMembersQuery {
    std::optional<QString> search;
    QString slug;
    std::optional<QString> status;

    bool operator==(const ConversationMembersQuery&) const = default;
};
inline size_t qHash(const ConversationMembersQuery& query, size_t seed = 0) {
    return qHashMulti(seed, query.search.value_or(QString()), query.search.has_value(), query.slug,
                      query.status.value_or(QString()));
}

// The conversation's mentionable users (cached, else fetched), the signed-in user
// included, filtered by a name search. The roster of the member feature replaces the
// source; until then every member counts as active, so `status` filters nothing. A
// failed fetch fails with the server's message.
class ConversationMembersNotifier : public AsyncNotifier<QList<ConversationMember>> {
public:
    static constexpr char logName[] = "ConversationMembers";
    explicit ConversationMembersNotifier(ConversationMembersQuery query)
        : query_(std::move(query)) {}

protected:
    QCoro::Task<QList<ConversationMember>> build(Ref& ref) override;

private:
    ConversationMembersQuery query_;
};

// Auto-disposed; the conversation socket invalidates a slug's members when its roster
// changes (invalidateConversationMembers).
extern const AsyncNotifierProviderFamily<ConversationMembersNotifier, ConversationMembersQuery>
    conversationMembersProvider;

class ProviderContainer;
// Reloads the slug's members where something shows them.
void invalidateConversationMembers(ProviderContainer& container, const QString& slug);
