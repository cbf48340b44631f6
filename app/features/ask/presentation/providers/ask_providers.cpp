/*
 * Wires the assistant's object graph as providers: data sources at the bottom, repositories over
 * them, use cases on top. Each provider watches the ones it is built from, so a replaced lower
 * object leads to new objects above it. The session's user comes in through its id, which the
 * message list watches along with the message use cases and repository. The message list entry
 * ties these together by creating a MessageNotifier per slug and passing its state on to the
 * entry's watchers.
 */
#include "features/ask/presentation/providers/ask_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/data/datasources/ask_message_local_data_source.h"
#include "features/ask/data/datasources/chat_remote_data_source.h"
#include "features/ask/data/datasources/cleanup_remote_data_source.h"
#include "features/ask/data/datasources/llm_local_data_source.h"
#include "features/ask/data/datasources/message_remote_data_source.h"
#include "features/ask/data/repositories/chat_repository_impl.h"
#include "features/ask/data/repositories/cleanup_repository_impl.h"
#include "features/ask/data/repositories/llm_repository_impl.h"
#include "features/ask/data/repositories/message_repository_impl.h"
#include "features/ask/domain/usecases/clear_messages_now_use_case.h"
#include "features/ask/domain/usecases/create_conversation_use_case.h"
#include "features/ask/domain/usecases/get_conversations_use_case.h"
#include "features/ask/domain/usecases/get_messages_use_case.h"
#include "features/ask/domain/usecases/send_message_use_case.h"
#include "features/ask/domain/usecases/set_retention_use_case.h"
#include "features/ask/presentation/providers/message_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "shared/env.h"

namespace ask {

namespace {

// The shared HTTP service of the configured API address; an empty DEFAULT_URL throws its
// configuration error to the reader.
BaseAPIService& askApiService() {
    // Called for its throw alone, before the shared service is handed out. The message, chat and
    // cleanup sources come through here, so with an empty DEFAULT_URL the read of such a provider
    // fails and no source is made.
    Env::defaultUrl();
    return BaseAPIService::shared();
}

} // namespace

// The session's user, not the login controller's response: that one is empty after a
// restart, and the assistant would then never recognise the user's own messages.
const Provider<std::optional<User>>
    authStateProvider([](Ref& ref) { return ref.watch(sessionProvider).state().user; },
                      {.name = "askAuthState"});

const Provider<QString> signedInUserIdProvider(
    [](Ref& ref) {
        const std::optional<User>& user = ref.watch(authStateProvider);
        // An empty id stands for nobody signed in, so readers get a plain string and need no
        // optional.
        return user ? user->id : QString();
    },
    {.name = "askSignedInUserId"});

const Provider<std::shared_ptr<MessageRemoteDataSource>> messageRemoteDataSourceProvider(
    [](Ref&) -> std::shared_ptr<MessageRemoteDataSource> {
        // Nothing is watched here, so no other provider's change replaces this source. The
        // lambda's return type is the interface, which keeps the Impl class out of the readers'
        // sight.
        return std::make_shared<MessageRemoteDataSourceImpl>(askApiService());
    },
    {.name = "askMessageRemoteDataSource"});

const Provider<std::shared_ptr<AskMessageLocalDataSource>> askMessageLocalDataSourceProvider(
    [](Ref& ref) {
        const std::shared_ptr<AppDatabase> db = ref.watch(appDatabaseProvider);
        return std::make_shared<AskMessageLocalDataSource>(db->cachedMessagesDao());
    },
    {.name = "askMessageLocalDataSource"});

const Provider<std::shared_ptr<MessageRepository>> messageRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<MessageRepository> {
        // Both sources are watched: a new remote or local source gives a new repository, and
        // through it new use cases and new message notifiers.
        return std::make_shared<MessageRepositoryImpl>(ref.watch(messageRemoteDataSourceProvider),
                                                       ref.watch(askMessageLocalDataSourceProvider),
                                                       ref.timeSource());
    },
    {.name = "askMessageRepository"});

const Provider<std::shared_ptr<GetMessagesUseCase>> getMessagesUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<GetMessagesUseCase>(ref.watch(messageRepositoryProvider));
    },
    {.name = "askGetMessagesUseCase"});

const Provider<std::shared_ptr<SendMessageUseCase>> sendMessageUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<SendMessageUseCase>(ref.watch(messageRepositoryProvider));
    },
    {.name = "askSendMessageUseCase"});

MessageListEntry::MessageListEntry(QString slug) : slug_(std::move(slug)) {
}

// Defined here because the header only forward-declares MessageNotifier, and unique_ptr needs the
// complete type to delete it.
MessageListEntry::~MessageListEntry() = default;

// Runs for the first read and again after a watched provider changed. It gathers the dependencies,
// constructs the notifier, attaches the listener and returns the notifier's current state. A
// reference taken earlier from notifier() dangles after a rebuild, so callers should fetch it anew
// and not keep it.
MessageState MessageListEntry::build(Ref& ref) {
    // A rebuild replaces the notifier: the old one goes before the new one loads.
    notifier_.reset();
    MessageNotifier::Dependencies deps;
    deps.getMessages = ref.watch(getMessagesUseCaseProvider);
    // The result is dropped on purpose of the watch alone: a new send use case rebuilds this entry
    // although the notifier is not given one.
    ref.watch(sendMessageUseCaseProvider);
    deps.repository = ref.watch(messageRepositoryProvider);
    deps.userId = ref.watch(signedInUserIdProvider);
    deps.slug = slug_;
    // Only the address is passed, so the time source has to outlive the notifier.
    deps.time = &ref.timeSource();

    building_ = true;
    notifier_ = std::make_unique<MessageNotifier>(std::move(deps));
    building_ = false;
    // Changes made while constructing are part of the state returned below.
    notifier_->setStateListener([this](const MessageState& next) {
        if (!building_) {
            setState(next);
        }
    });
    return notifier_->state();
}

const NotifierProviderFamily<MessageListEntry, QString>
    messageListProvider({.name = "askMessageList"});

const Provider<std::shared_ptr<ChatRemoteDataSource>> chatRemoteDataSourceProvider(
    [](Ref& ref) -> std::shared_ptr<ChatRemoteDataSource> {
        // The time source comes from the Ref and not from a global clock, so the container decides
        // which time this source sees.
        return std::make_shared<ChatRemoteDataSourceImpl>(askApiService(), ref.timeSource());
    },
    {.name = "askChatRemoteDataSource"});

const Provider<std::shared_ptr<ChatRepository>> chatRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<ChatRepository> {
        return std::make_shared<ChatRepositoryImpl>(ref.watch(chatRemoteDataSourceProvider));
    },
    {.name = "askChatRepository"});

const Provider<std::shared_ptr<CreateConversationUseCase>> createConversationUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<CreateConversationUseCase>(ref.watch(chatRepositoryProvider));
    },
    {.name = "askCreateConversationUseCase"});

const Provider<std::shared_ptr<GetConversationsUseCase>> getConversationsUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<GetConversationsUseCase>(ref.watch(chatRepositoryProvider));
    },
    {.name = "askGetConversationsUseCase"});

const Provider<std::shared_ptr<CleanupRemoteDataSource>> cleanupRemoteDataSourceProvider(
    [](Ref&) -> std::shared_ptr<CleanupRemoteDataSource> {
        return std::make_shared<CleanupRemoteDataSourceImpl>(askApiService());
    },
    {.name = "askCleanupRemoteDataSource"});

const Provider<std::shared_ptr<CleanupRepository>> cleanupRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CleanupRepository> {
        // Shared by the two cleanup use cases below, clearing now and setting the retention, so
        // both work on one repository object.
        return std::make_shared<CleanupRepositoryImpl>(ref.watch(cleanupRemoteDataSourceProvider));
    },
    {.name = "askCleanupRepository"});

const Provider<std::shared_ptr<ClearMessagesNowUseCase>> clearMessagesNowUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<ClearMessagesNowUseCase>(ref.watch(cleanupRepositoryProvider),
                                                         ref.timeSource());
    },
    {.name = "askClearMessagesNowUseCase"});

const Provider<std::shared_ptr<SetRetentionUseCase>> setRetentionUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<SetRetentionUseCase>(ref.watch(cleanupRepositoryProvider));
    },
    {.name = "askSetRetentionUseCase"});

const Provider<std::shared_ptr<LlmLocalDataSource>> llmLocalDataSourceProvider(
    [](Ref& ref) {
        const std::shared_ptr<AppDatabase> db = ref.watch(appDatabaseProvider);
        // The source holds the tables' access objects; the database outlives it with this.
        return std::shared_ptr<LlmLocalDataSource>(
            new LlmLocalDataSource(db->cachedLlmSessionsDao(), db->cachedLlmMessagesDao()),
            [db](LlmLocalDataSource* source) { delete source; });
    },
    {.name = "llmLocalDataSource"});

const Provider<std::shared_ptr<LlmRepository>> llmRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<LlmRepository> {
        // Unlike the repositories above, this one takes its remote side from aiApiServiceProvider,
        // so askApiService and its DEFAULT_URL check play no part here.
        return std::make_shared<LlmRepositoryImpl>(ref.watch(aiApiServiceProvider),
                                                   ref.watch(llmLocalDataSourceProvider),
                                                   ref.timeSource());
    },
    {.name = "llmRepository"});

} // namespace ask
