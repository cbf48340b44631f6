#pragma once

// The conversation feature in the provider container: data sources, repositories, use
// cases, the per-conversation message state and the report side sheets' notifiers.
// Nothing here opens anything at start-up; each provider builds on its first read.

#include "core/cleaners/cache_refresh_signals.h"
#include "core/socket/families/socket_family_signals.h"
#include "features/company/domain/company.h"
#include "features/conversation/presentation/offered/message_refactor_notifier.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/comment_notifier.h"
#include "features/conversation/presentation/report/providers/draft_translation_notifier.h"
#include "features/conversation/presentation/report/providers/edit_history_notifier.h"
#include "features/conversation/presentation/report/providers/message_draft_list_notifier.h"
#include "features/conversation/presentation/report/providers/sub_report_side_sheet_notifier.h"
#include "features/conversation/presentation/report/utils/report_date_line.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>

class ActivateConfidentialityUseCase;
class ArchiveConversationUseCase;
class AttachmentAutoDownloadService;
class AudioWaveformRepository;
class CheckConversationsUseCase;
class CheckMessagesUseCase;
class ConversationLocalDataSource;
class ConversationRemoteDataSource;
class ConversationRepository;
class CoreMemoryLocalDataSource;
class CoreMemoryRemoteDataSource;
class CoreMemoryRepository;
class CoreMemoryDraftPersistenceService;
class CreateCoreMemoryUseCase;
class DeleteCoreMemoryUseCase;
class GetAnnouncementsUseCase;
class GetCoreMemoriesUseCase;
class GetCoreMemoryByIdUseCase;
class GetPendingForcedCoreMemoriesUseCase;
class MarkCoreMemorySeenUseCase;
class SendCoreMemoryUseCase;
class UpdateCoreMemoryUseCase;
class CreateConversationUseCase;
class CreateMessageDraftUseCase;
class DeleteMessageDraftUseCase;
class EditMessageUseCase;
class GetArchivedConversationsUseCase;
class GetConversationsUseCase;
class GetForwardTargetsUseCase;
class GetMessageDraftsUseCase;
class GetMessagesUseCase;
class MentionableUsersLocalDataSource;
class MessageDraftRemoteDataSource;
class MessageDraftRepository;
class MessageExpiryRepository;
class MessageLocalDataSource;
class MessageRefactorRemoteDataSource;
class MessageRefactorRepository;
class MessageRemoteDataSource;
class MessageRepository;
class MessageStoreExpiry;
class PinnedMessagesLocalDataSource;
class ProviderContainer;
class RefactorMessageUseCase;
class SendMessageDraftUseCase;
class SendMessageUseCase;
class SubReportDraftPersistenceService;
class SyncConversationsUseCase;
class SyncMessagesUseCase;
class UnarchiveConversationUseCase;
class UpdateMessageDraftUseCase;

// ---- local data sources, over the process-wide application database ----

extern const Provider<std::shared_ptr<MessageLocalDataSource>> messageLocalDataSourceProvider;
extern const Provider<std::shared_ptr<AudioWaveformRepository>> audioWaveformRepositoryProvider;
extern const Provider<std::shared_ptr<MessageExpiryRepository>> messageExpiryRepositoryProvider;
extern const Provider<std::shared_ptr<ConversationLocalDataSource>>
    conversationLocalDataSourceProvider;
extern const Provider<std::shared_ptr<MentionableUsersLocalDataSource>>
    mentionableUsersLocalDataSourceProvider;
// Keeps the generation counter that guards writes outliving a wipe, so it must be the one
// instance the cleaners and the repository share.
extern const Provider<std::shared_ptr<PinnedMessagesLocalDataSource>>
    pinnedMessagesLocalDataSourceProvider;
extern const Provider<std::shared_ptr<CoreMemoryLocalDataSource>> coreMemoryLocalDataSourceProvider;

// The sweep schedule of the message store.
extern const Provider<std::shared_ptr<MessageStoreExpiry>> messageStoreExpiryProvider;
// Start-up and resume steps of the message store; neither waits for the sweeps.
void startMessageStoreBootSweep(ProviderContainer& container);
void sweepAgedMessagesOnResume(ProviderContainer& container);

// ---- remote data sources (over the shared HTTP service of DEFAULT_URL) and repositories ----

extern const Provider<std::shared_ptr<MessageRemoteDataSource>> messageRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<ConversationRemoteDataSource>>
    conversationRemoteDataSourceProvider;
// Its dispose() runs when the provider goes.
extern const Provider<std::shared_ptr<MessageRepository>> messageRepositoryProvider;
extern const Provider<std::shared_ptr<ConversationRepository>> conversationRepositoryProvider;
extern const Provider<std::shared_ptr<AttachmentAutoDownloadService>>
    attachmentAutoDownloadServiceProvider;
extern const Provider<std::shared_ptr<MessageDraftRemoteDataSource>>
    messageDraftRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<MessageDraftRepository>> messageDraftRepositoryProvider;
extern const Provider<std::shared_ptr<MessageRefactorRemoteDataSource>>
    messageRefactorRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<MessageRefactorRepository>> messageRefactorRepositoryProvider;
extern const Provider<std::shared_ptr<SubReportDraftPersistenceService>>
    subReportDraftPersistenceServiceProvider;

// ---- use cases ----

extern const Provider<std::shared_ptr<GetMessagesUseCase>> getMessagesUseCaseProvider;
extern const Provider<std::shared_ptr<SendMessageUseCase>> sendMessageUseCaseProvider;
extern const Provider<std::shared_ptr<EditMessageUseCase>> editMessageUseCaseProvider;
extern const Provider<std::shared_ptr<CheckMessagesUseCase>> checkMessagesUseCaseProvider;
extern const Provider<std::shared_ptr<SyncMessagesUseCase>> syncMessagesUseCaseProvider;
extern const Provider<std::shared_ptr<GetConversationsUseCase>> getConversationsUseCaseProvider;
extern const Provider<std::shared_ptr<CreateConversationUseCase>> createConversationUseCaseProvider;
extern const Provider<std::shared_ptr<SyncConversationsUseCase>> syncConversationsUseCaseProvider;
extern const Provider<std::shared_ptr<CheckConversationsUseCase>> checkConversationsUseCaseProvider;
extern const Provider<std::shared_ptr<GetArchivedConversationsUseCase>>
    getArchivedConversationsUseCaseProvider;
extern const Provider<std::shared_ptr<GetForwardTargetsUseCase>> getForwardTargetsUseCaseProvider;
extern const Provider<std::shared_ptr<ArchiveConversationUseCase>>
    archiveConversationUseCaseProvider;
extern const Provider<std::shared_ptr<UnarchiveConversationUseCase>>
    unarchiveConversationUseCaseProvider;
extern const Provider<std::shared_ptr<ActivateConfidentialityUseCase>>
    activateConfidentialityUseCaseProvider;
extern const Provider<std::shared_ptr<GetMessageDraftsUseCase>> getMessageDraftsUseCaseProvider;
extern const Provider<std::shared_ptr<CreateMessageDraftUseCase>> createMessageDraftUseCaseProvider;
extern const Provider<std::shared_ptr<UpdateMessageDraftUseCase>> updateMessageDraftUseCaseProvider;
extern const Provider<std::shared_ptr<DeleteMessageDraftUseCase>> deleteMessageDraftUseCaseProvider;
extern const Provider<std::shared_ptr<SendMessageDraftUseCase>> sendMessageDraftUseCaseProvider;
extern const Provider<std::shared_ptr<RefactorMessageUseCase>> refactorMessageUseCaseProvider;

// ---- per-conversation message state ----

// One entry of messageListProvider: owns the conversation's MessageNotifier and publishes
// its state. A rebuild (a watched use case, the repository or the auto-download service
// changed) disposes the notifier and makes a new one.
class MessageListEntry : public Notifier<MessageState> {
public:
    explicit MessageListEntry(QString slug) : slug_(std::move(slug)) {}
    ~MessageListEntry() override;

    MessageNotifier& notifier() const { return *notifier_; }

protected:
    MessageState build(Ref& ref) override;

private:
    QString slug_;
    std::unique_ptr<MessageNotifier> notifier_;
    bool building_ = false;
};

// Kept for the session: leaving a chat keeps its notifier, opening it again reuses it.
// container.exists(messageListProvider(slug)) tells whether the chat was opened.
extern const NotifierProviderFamily<MessageListEntry, QString> messageListProvider;

// ---- report side sheets ----

extern const NotifierProviderFamily<MessageDraftListNotifier, QString> messageDraftListProvider;
extern const NotifierProviderFamily<SubReportSideSheetNotifier, QString> subReportSideSheetProvider;
extern const NotifierProviderFamily<DraftTranslationNotifier, QString> draftTranslationProvider;
// No key: the editors that use it share one notifier while any of them observes it.
extern const NotifierProvider<MessageRefactorNotifier> messageRefactorProvider;
extern const NotifierProviderFamily<CommentNotifier, CommentThreadKey> commentListProvider;
// Kept: a message's edit log is fetched once per session unless reloaded.
extern const NotifierProviderFamily<EditHistoryNotifier, QString> editHistoryProvider;
extern const ProviderFamily<ReportSplitSource, QString> reportSplitBodyProvider;

// ---- session values and signals ----

// The current company, following company switches.
extern const Provider<std::optional<Company>> companyProvider;

// Watched by the signed-in layout: bumps messageRefreshSignalProvider after each socket
// reconnect (at most once per 5 s). The two refresh signals themselves are
// messageRefreshSignalProvider and cacheClearedSignalProvider (included above).
extern const Provider<std::monostate> messageReconnectResyncProvider;

// ---- company memories made from reports ----

extern const Provider<std::shared_ptr<CoreMemoryRemoteDataSource>>
    coreMemoryRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<CoreMemoryRepository>> coreMemoryRepositoryProvider;
extern const Provider<std::shared_ptr<CreateCoreMemoryUseCase>> createCoreMemoryUseCaseProvider;

// ---- the core memory lists, the editor, the forced-read queue and the announcement view ----

extern const Provider<std::shared_ptr<GetCoreMemoriesUseCase>> getCoreMemoriesUseCaseProvider;
extern const Provider<std::shared_ptr<DeleteCoreMemoryUseCase>> deleteCoreMemoryUseCaseProvider;
extern const Provider<std::shared_ptr<UpdateCoreMemoryUseCase>> updateCoreMemoryUseCaseProvider;
extern const Provider<std::shared_ptr<SendCoreMemoryUseCase>> sendCoreMemoryUseCaseProvider;
extern const Provider<std::shared_ptr<GetAnnouncementsUseCase>> getAnnouncementsUseCaseProvider;
extern const Provider<std::shared_ptr<MarkCoreMemorySeenUseCase>> markCoreMemorySeenUseCaseProvider;
extern const Provider<std::shared_ptr<GetPendingForcedCoreMemoriesUseCase>>
    getPendingForcedCoreMemoriesUseCaseProvider;
extern const Provider<std::shared_ptr<GetCoreMemoryByIdUseCase>> getCoreMemoryByIdUseCaseProvider;
// The current company's id ("" without one): the company key of the editor's local drafts.
extern const Provider<QString> coreMemoryDraftCompanyIdProvider;
extern const Provider<std::shared_ptr<CoreMemoryDraftPersistenceService>>
    coreMemoryDraftServiceProvider;
