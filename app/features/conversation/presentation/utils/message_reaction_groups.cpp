#include "features/conversation/presentation/utils/message_reaction_groups.h"

#include "features/conversation/domain/entities/chat_message.h"

#include <QHash>

#include <algorithm>
#include <list>

namespace {

// A reaction not yet confirmed (no id) is the user's latest; between two confirmed ones
// the greater id as text wins, as the server's ordering gives no better clue.
bool isNewerReaction(const MessageReaction& candidate, const MessageReaction& kept) {
    if (!candidate.id) {
        return true;
    }
    if (!kept.id) {
        return false;
    }
    return *candidate.id > *kept.id;
}

// One reaction per user, each user at the position of their first reaction.
QList<MessageReaction> reactionPerUser(const QList<MessageReaction>& reactions) {
    QList<MessageReaction> kept;
    QHash<QString, qsizetype> slotOfUser;
    for (const MessageReaction& reaction : reactions) {
        const auto slot = slotOfUser.constFind(reaction.userId);
        if (slot == slotOfUser.constEnd()) {
            slotOfUser.insert(reaction.userId, kept.size());
            kept.append(reaction);
        } else if (isNewerReaction(reaction, kept[*slot])) {
            kept[*slot] = reaction;
        }
    }
    return kept;
}

// Keyed by the reactions list's storage. The cache keeps its own deep copy of each list
// (never a share of the message's), so it holds no message version alive; the copy also
// proves that a reused address still holds the same reactions.
class ReactionGroupsCache {
public:
    const MessageReactionGroups* find(const QList<MessageReaction>& reactions,
                                      const QString& viewerId) {
        const auto found = index_.constFind(reactions.constData());
        if (found == index_.constEnd()) {
            return nullptr;
        }
        const auto entry = *found;
        if (entry->groups.viewerId != viewerId || entry->reactions != reactions) {
            return nullptr;
        }
        entries_.splice(entries_.begin(), entries_, entry);
        return &entry->groups;
    }

    const MessageReactionGroups& store(const QList<MessageReaction>& reactions,
                                       MessageReactionGroups groups) {
        const void* key = reactions.constData();
        if (const auto found = index_.constFind(key); found != index_.constEnd()) {
            entries_.erase(*found);
            index_.erase(found);
        }
        QList<MessageReaction> copy(reactions.cbegin(), reactions.cend());
        entries_.push_front(Entry{key, std::move(copy), std::move(groups)});
        index_.insert(key, entries_.begin());
        if (entries_.size() > kCapacity) {
            index_.remove(entries_.back().key);
            entries_.pop_back();
        }
        return entries_.front().groups;
    }

private:
    // Far more than the bubbles one screen shows.
    static constexpr std::size_t kCapacity = 1024;
    struct Entry {
        const void* key;
        QList<MessageReaction> reactions;
        MessageReactionGroups groups;
    };
    std::list<Entry> entries_;
    QHash<const void*, std::list<Entry>::iterator> index_;
};

ReactionGroupsCache& messageReactionGroups() {
    static ReactionGroupsCache cache;
    return cache;
}

} // namespace

int MessageReactionGroups::countOf(const QString& emoji) const {
    for (const auto& [key, count] : emojiCounts) {
        if (key == emoji) {
            return count;
        }
    }
    return 0;
}

MessageReactionGroups reactionGroupsFor(const QString& viewerId, const ChatMessage& message) {
    ReactionGroupsCache& cache = messageReactionGroups();
    if (const MessageReactionGroups* hit = cache.find(message.reactions, viewerId)) {
        return *hit;
    }
    MessageReactionGroups groups;
    groups.viewerId = viewerId;
    for (const MessageReaction& reaction : reactionPerUser(message.reactions)) {
        auto counted =
            std::find_if(groups.emojiCounts.begin(), groups.emojiCounts.end(),
                         [&](const auto& entry) { return entry.first == reaction.type; });
        if (counted == groups.emojiCounts.end()) {
            groups.emojiCounts.append({reaction.type, 1});
        } else {
            ++counted->second;
        }
        if (reaction.userId == viewerId) {
            groups.mine.insert(reaction.type);
        }
    }
    return cache.store(message.reactions, std::move(groups));
}

QList<MessageReactor> reactorsFor(const QString& viewerId, const ChatMessage& message) {
    QList<MessageReactor> reactors;
    for (const MessageReaction& reaction : reactionPerUser(message.reactions)) {
        reactors.append(MessageReactor{reaction.name.value_or(QString()), reaction.type,
                                       reaction.userId == viewerId, reaction.profile});
    }
    std::stable_sort(reactors.begin(), reactors.end(),
                     [](const MessageReactor& a, const MessageReactor& b) {
                         if (a.isMe != b.isMe) {
                             return a.isMe;
                         }
                         return a.name.toLower() < b.name.toLower();
                     });
    return reactors;
}
