#pragma once

#include "features/ask/data/models/chat_conversation_model.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ask {

class ChatRemoteDataSource;

// The assistant's conversation list state. The list stays empty here: only the outcome of
// the last create is kept.
struct ChatListState {
    QList<ChatConversation> conversations;
    std::optional<QString> error;

    // An empty list with `nextError`; none clears the error.
    ChatListState copyWith(std::optional<QString> nextError = std::nullopt) const;
    bool operator==(const ChatListState&) const = default;
};

// Creates the company assistant conversation of one company; the last one created is kept
// here only.
class ChatListNotifier : public Notifier<ChatListState> {
public:
    static constexpr std::int64_t createTimeoutMs = 20000;
    static constexpr char roomName[] = "Personal Chat Room";
    static constexpr char createFailedPrefix[] = "Failed to create personal chat room: ";

    explicit ChatListNotifier(const QString& companyId) : companyId_(companyId) {}

    // The created conversation, or none with the reason in the state's error.
    QCoro::Task<std::optional<ChatConversationModel>> createPersonalChatRoom(QString companyId,
                                                                             QString type);
    const std::optional<ChatConversationModel>& lastCreated() const { return lastCreated_; }

protected:
    ChatListState build(Ref& ref) override;

private:
    QString companyId_;
    std::shared_ptr<ChatRemoteDataSource> remote_;
    TimeSource* time_ = nullptr;
    std::optional<ChatConversationModel> lastCreated_;
};

} // namespace ask
