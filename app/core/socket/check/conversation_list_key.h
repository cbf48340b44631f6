#pragma once

#include "core/socket/check/socket_check_result.h"
#include "framework/state/notifier.h"

#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <optional>

// The kinds of conversation list, in the order the socket families visit them.
enum class ConversationListType { chat, client, report };

// "chat", "client", "report": the list's key in the conversation cache.
QString conversationListTypeName(ConversationListType type);
// The `ai_action` filter the list type sends with its check.
QString conversationListTypeFilter(ConversationListType type);

// One conversation list: a company's chat or report list, or the client list.
struct ConversationListKey {
    QString companyId;
    ConversationListType type = ConversationListType::chat;

    bool operator==(const ConversationListKey&) const = default;
};

inline size_t qHash(const ConversationListKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.companyId, int(key.type));
}

// A conversation-check reply and the list it answers.
struct ConversationCheckPost {
    std::uint64_t gen = 0;
    ConversationListKey key;
    SocketCheckResult result;

    bool operator==(const ConversationCheckPost&) const = default;
};

class ConversationCheckResultNotifier : public Notifier<std::optional<ConversationCheckPost>> {
public:
    std::uint64_t post(ConversationListKey key, SocketCheckResult result) {
        const std::uint64_t gen = ++lastGen_;
        setState(ConversationCheckPost{gen, std::move(key), std::move(result)});
        return gen;
    }

protected:
    std::optional<ConversationCheckPost> build(Ref&) override { return std::nullopt; }

private:
    std::uint64_t lastGen_ = 0;
};

// The list whose conversation check awaits a socket reply, or nothing.
class PendingConversationCheckKeyNotifier : public Notifier<std::optional<ConversationListKey>> {
public:
    void set(std::optional<ConversationListKey> key) { setState(std::move(key)); }

protected:
    std::optional<ConversationListKey> build(Ref&) override { return std::nullopt; }
};

// A counter; each increment makes every loaded conversation list resync silently.
class SignalCounterNotifier : public Notifier<int> {
public:
    void increment() { setState(state() + 1); }

protected:
    int build(Ref&) override { return 0; }
};
