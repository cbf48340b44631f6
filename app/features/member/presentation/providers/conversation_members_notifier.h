/*
 * Lists the members of one conversation as asynchronous state, under a key of slug and optional
 * status that can be compared and hashed.
 */
#pragma once

#include "features/member/domain/entities/conversation_member.h"
#include "features/member/domain/entities/member_status.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// Which members of a conversation to list; no status lists them all.
struct ConversationMembersKey {
    QString slug;
    std::optional<MemberStatus> status;

    bool operator==(const ConversationMembersKey&) const = default;
};

// Covers the same two fields as operator==, so equal keys hash alike; a missing status counts as
// -1.
inline size_t qHash(const ConversationMembersKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.slug, key.status ? int(*key.status) : -1);
}

class ConversationMembersNotifier : public AsyncNotifier<QList<ConversationMember>> {
public:
    // Two minutes, in milliseconds.
    static constexpr std::int64_t keepAliveMs = 120'000;
    explicit ConversationMembersNotifier(ConversationMembersKey key) : key_(std::move(key)) {}

protected:
    QCoro::Task<QList<ConversationMember>> build(Ref& ref) override;

private:
    ConversationMembersKey key_;
};
