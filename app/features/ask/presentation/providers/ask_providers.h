#pragma once

#include "features/ask/presentation/providers/message_state.h"
#include "features/auth/domain/user.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <memory>
#include <optional>

namespace ask {

class AskMessageLocalDataSource;
class ChatRemoteDataSource;
class ChatRepository;
class CleanupRemoteDataSource;
class CleanupRepository;
class ClearMessagesNowUseCase;
class CreateConversationUseCase;
class GetConversationsUseCase;
class GetMessagesUseCase;
class LlmLocalDataSource;
class LlmRepository;
class MessageNotifier;
class MessageRemoteDataSource;
class MessageRepository;
class SetRetentionUseCase;
class SendMessageUseCase;

// The signed-in user of the session (none while nobody is signed in), also after a restart.
extern const Provider<std::optional<User>> authStateProvider;
// Its id alone, so only another user rebuilds the assistant's notifiers.
extern const Provider<QString> signedInUserIdProvider;

extern const Provider<std::shared_ptr<MessageRemoteDataSource>> messageRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<AskMessageLocalDataSource>> askMessageLocalDataSourceProvider;
extern const Provider<std::shared_ptr<MessageRepository>> messageRepositoryProvider;
extern const Provider<std::shared_ptr<GetMessagesUseCase>> getMessagesUseCaseProvider;
extern const Provider<std::shared_ptr<SendMessageUseCase>> sendMessageUseCaseProvider;

// One entry of messageListProvider: owns the slug's MessageNotifier and publishes its state.
// A rebuild (the use cases, the repository or the signed-in user changed) disposes the
// notifier and makes a new one, which loads at once.
class MessageListEntry : public Notifier<MessageState> {
public:
    explicit MessageListEntry(QString slug);
    ~MessageListEntry() override;

    MessageNotifier& notifier() const { return *notifier_; }

protected:
    MessageState build(Ref& ref) override;

private:
    QString slug_;
    std::unique_ptr<MessageNotifier> notifier_;
    bool building_ = false;
};

// Kept for the session, one per conversation slug.
extern const NotifierProviderFamily<MessageListEntry, QString> messageListProvider;

extern const Provider<std::shared_ptr<ChatRemoteDataSource>> chatRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<ChatRepository>> chatRepositoryProvider;
extern const Provider<std::shared_ptr<CreateConversationUseCase>> createConversationUseCaseProvider;
extern const Provider<std::shared_ptr<GetConversationsUseCase>> getConversationsUseCaseProvider;

extern const Provider<std::shared_ptr<CleanupRemoteDataSource>> cleanupRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<CleanupRepository>> cleanupRepositoryProvider;
extern const Provider<std::shared_ptr<ClearMessagesNowUseCase>> clearMessagesNowUseCaseProvider;
extern const Provider<std::shared_ptr<SetRetentionUseCase>> setRetentionUseCaseProvider;

// The personal AI chats' cache and repository, kept for the provider container's life.
extern const Provider<std::shared_ptr<LlmLocalDataSource>> llmLocalDataSourceProvider;
extern const Provider<std::shared_ptr<LlmRepository>> llmRepositoryProvider;

} // namespace ask
