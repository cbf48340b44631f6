/*
 * Builds the conversation feature as layers, where a read at the top pulls in what lies below:
 * database or HTTP service, data source, repository, use case, and then the per-conversation entry
 * that owns a MessageNotifier. A dependency taken with ref.watch carries a rebuild upwards, while
 * one taken with ref.read is fixed at build time. State flows the other way: the notifier reports
 * to its entry, which publishes it, and socket check results are routed to the entry of the
 * matching slug. Two plain functions start the message store sweeps and return without awaiting
 * them.
 */
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "core/logging/dev_log.h"
#include "core/socket/listen_socket_reconnect.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/reverb_service.h"
#include "features/attachment/domain/repositories/attachment_download_queue.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/data/datasources/audio_waveform_repository.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/datasources/conversation_remote_data_source.h"
#include "features/conversation/data/datasources/core_memory_local_data_source.h"
#include "features/conversation/data/datasources/core_memory_remote_data_source.h"
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"
#include "features/conversation/data/datasources/message_draft_remote_data_source.h"
#include "features/conversation/data/datasources/message_expiry_repository.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/datasources/message_refactor_remote_data_source.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"
#include "features/conversation/data/datasources/message_store_expiry.h"
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"
#include "features/conversation/data/db/audio_waveforms_dao.h"
#include "features/conversation/data/db/cached_conversations_dao.h"
#include "features/conversation/data/db/cached_core_memories_dao.h"
#include "features/conversation/data/db/cached_mentionable_users_dao.h"
#include "features/conversation/data/db/cached_messages_dao.h"
#include "features/conversation/data/db/cached_pinned_messages_dao.h"
#include "features/conversation/data/db/message_expiries_dao.h"
#include "features/conversation/data/db/pending_messages_dao.h"
#include "features/conversation/data/repositories/conversation_repository_impl.h"
#include "features/conversation/data/repositories/core_memory_repository_impl.h"
#include "features/conversation/data/repositories/message_draft_repository_impl.h"
#include "features/conversation/data/repositories/message_refactor_repository_impl.h"
#include "features/conversation/data/repositories/message_repository_impl.h"
#include "features/conversation/data/services/attachment_auto_download_service.h"
#include "features/conversation/data/services/core_memory_draft_persistence_service.h"
#include "features/conversation/data/services/sub_report_draft_persistence_service.h"
#include "features/conversation/domain/usecases/activate_confidentiality_use_case.h"
#include "features/conversation/domain/usecases/archive_conversation_use_case.h"
#include "features/conversation/domain/usecases/check_conversations_use_case.h"
#include "features/conversation/domain/usecases/check_messages_use_case.h"
#include "features/conversation/domain/usecases/create_conversation_use_case.h"
#include "features/conversation/domain/usecases/create_core_memory_use_case.h"
#include "features/conversation/domain/usecases/create_message_draft_use_case.h"
#include "features/conversation/domain/usecases/delete_core_memory_use_case.h"
#include "features/conversation/domain/usecases/delete_message_draft_use_case.h"
#include "features/conversation/domain/usecases/edit_message_use_case.h"
#include "features/conversation/domain/usecases/get_announcements_use_case.h"
#include "features/conversation/domain/usecases/get_archived_conversations_use_case.h"
#include "features/conversation/domain/usecases/get_conversations_use_case.h"
#include "features/conversation/domain/usecases/get_core_memories_use_case.h"
#include "features/conversation/domain/usecases/get_core_memory_by_id_use_case.h"
#include "features/conversation/domain/usecases/get_forward_targets_use_case.h"
#include "features/conversation/domain/usecases/get_message_drafts_use_case.h"
#include "features/conversation/domain/usecases/get_messages_use_case.h"
#include "features/conversation/domain/usecases/get_pending_forced_core_memories_use_case.h"
#include "features/conversation/domain/usecases/mark_core_memory_seen_use_case.h"
#include "features/conversation/domain/usecases/refactor_message_use_case.h"
#include "features/conversation/domain/usecases/send_core_memory_use_case.h"
#include "features/conversation/domain/usecases/send_message_draft_use_case.h"
#include "features/conversation/domain/usecases/send_message_use_case.h"
#include "features/conversation/domain/usecases/sync_conversations_use_case.h"
#include "features/conversation/domain/usecases/sync_messages_use_case.h"
#include "features/conversation/domain/usecases/unarchive_conversation_use_case.h"
#include "features/conversation/domain/usecases/update_core_memory_use_case.h"
#include "features/conversation/domain/usecases/update_message_draft_use_case.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "framework/state/provider_container.h"
#include "shared/env.h"

namespace {

// Keeps the sweeper alive until its coroutine ends; errors never leave it.
QCoro::Task<void> runBoot(std::shared_ptr<MessageStoreExpiry> expiry) {
    // The parameter is a shared_ptr by value, so it is copied into the coroutine frame and holds
    // the sweeper across each suspension. Taken by reference it could dangle, because the caller
    // returns while the sweep may still be running.
    auto task = expiry->runBootSweep();
    co_await std::move(task);
}

// Same ownership rule as runBoot, for the resume path: sweepAgedIfDue() decides for itself whether
// there is work, so callers need no schedule of their own.
QCoro::Task<void> runIfDue(std::shared_ptr<MessageStoreExpiry> expiry) {
    auto task = expiry->sweepAgedIfDue();
    co_await std::move(task);
}

// The shared HTTP service of the configured API address; an empty DEFAULT_URL throws its
// configuration error to the reader.
BaseAPIService& sharedApiService() {
    // Called for its throw alone, which is why the result is dropped. It has to come before
    // shared(), so that a missing address stops the provider's build here and no data source is
    // made over an unconfigured service.
    Env::defaultUrl();
    return BaseAPIService::shared();
}

// A provider building `UseCase` over the repository that `repository` gives.
template <class UseCase, class RepositoryProvider>
Provider<std::shared_ptr<UseCase>> useCaseOver(const RepositoryProvider& repository,
                                               const char* name) {
    // The lambda keeps a reference to the repository provider, not a copy, so only a provider with
    // static lifetime may be passed in; a local one would dangle by the time of the first read.
    // Because the repository is watched, a replaced repository also replaces the use case, and no
    // use case obtained anew still points at the old one.
    return Provider<std::shared_ptr<UseCase>>(
        [&repository](Ref& ref) { return std::make_shared<UseCase>(ref.watch(repository)); },
        {.name = name});
}

} // namespace

// ---- local data sources ----

// The database lives for the process, so the access objects it hands out never dangle.
const Provider<std::shared_ptr<MessageLocalDataSource>> messageLocalDataSourceProvider(
    [](Ref& ref) {
        // Both access objects come from the same database handle, so cached and pending messages
        // are kept in one database.
        const std::shared_ptr<AppDatabase> db = ref.watch(appDatabaseProvider);
        return std::make_shared<MessageLocalDataSource>(db->cachedMessagesDao(),
                                                        db->pendingMessagesDao());
    },
    {.name = "messageLocalDataSource"});

// Only the definition runs at static initialisation. The lambda touches appDatabaseProvider when
// somebody reads this provider, so the order in which source files initialise their globals
// doesn't matter as long as nothing is read before main().
const Provider<std::shared_ptr<AudioWaveformRepository>> audioWaveformRepositoryProvider(
    [](Ref& ref) {
        return std::make_shared<AudioWaveformRepository>(
            ref.watch(appDatabaseProvider)->audioWaveformsDao());
    },
    {.name = "audioWaveformRepository"});

// Separate from messageStoreExpiryProvider despite the similar name: this one wraps the expiries
// table access object, while the other drives sweeps over the message data source.
const Provider<std::shared_ptr<MessageExpiryRepository>> messageExpiryRepositoryProvider(
    [](Ref& ref) {
        return std::make_shared<MessageExpiryRepository>(
            ref.watch(appDatabaseProvider)->messageExpiriesDao());
    },
    {.name = "messageExpiryRepository"});

// Watching the database provider ties this object to the database it was built from; should that
// provider ever yield another one, the data source is rebuilt with the new access object.
const Provider<std::shared_ptr<ConversationLocalDataSource>> conversationLocalDataSourceProvider(
    [](Ref& ref) {
        const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
        return std::make_shared<ConversationLocalDataSource>(db->cachedConversationsDao());
    },
    {.name = "conversationLocalDataSource"});

const Provider<std::shared_ptr<MentionableUsersLocalDataSource>>
    mentionableUsersLocalDataSourceProvider(
        [](Ref& ref) {
            const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
            return std::make_shared<MentionableUsersLocalDataSource>(
                db->cachedMentionableUsersDao());
        },
        {.name = "mentionableUsersLocalDataSource"});

// messageRepositoryProvider gets its pinned messages source by watching this provider. Code that
// clears pins has to do the same; a second instance made by hand would have its own counter and
// the repository would not notice the wipe.
const Provider<std::shared_ptr<PinnedMessagesLocalDataSource>>
    pinnedMessagesLocalDataSourceProvider(
        [](Ref& ref) {
            const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
            return std::make_shared<PinnedMessagesLocalDataSource>(db->cachedPinnedMessagesDao());
        },
        {.name = "pinnedMessagesLocalDataSource"});

const Provider<std::shared_ptr<CoreMemoryLocalDataSource>> coreMemoryLocalDataSourceProvider(
    [](Ref& ref) {
        const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
        return std::make_shared<CoreMemoryLocalDataSource>(db->cachedCoreMemoriesDao());
    },
    {.name = "coreMemoryLocalDataSource"});

// Takes the data source from its provider instead of making one, so the sweeps and the message
// repository work through the same MessageLocalDataSource instance.
const Provider<std::shared_ptr<MessageStoreExpiry>> messageStoreExpiryProvider(
    [](Ref& ref) {
        return std::make_shared<MessageStoreExpiry>(ref.watch(messageLocalDataSourceProvider));
    },
    {.name = "messageStoreExpiry"});

// The read builds the chain if nobody has yet: sweeper, message data source, database. A QCoro
// task starts at the call, so the sweep runs here up to its first suspension and control then
// returns. Dropping the task object does not cancel the coroutine, which goes on from the event
// loop.
void startMessageStoreBootSweep(ProviderContainer& container) {
    auto task = runBoot(container.read(messageStoreExpiryProvider));
    Q_UNUSED(task);
}

// Meant to be called on every resume: repeated calls are cheap to make at this level because the
// due check sits in the sweeper. It reads the same MessageStoreExpiry as the boot sweep, so both
// steps share whatever that object remembers.
void sweepAgedMessagesOnResume(ProviderContainer& container) {
    auto task = runIfDue(container.read(messageStoreExpiryProvider));
    Q_UNUSED(task);
}

// ---- remote data sources and repositories ----

const Provider<std::shared_ptr<MessageRemoteDataSource>> messageRemoteDataSourceProvider(
    [](Ref& ref) -> std::shared_ptr<MessageRemoteDataSource> {
        // The clock comes from the container through ref.timeSource(), so the data source and the
        // repository built on it tell time from the same source. The declared return type exposes
        // the interface, and readers never depend on the Impl class.
        return std::make_shared<MessageRemoteDataSourceImpl>(sharedApiService(), ref.timeSource());
    },
    {.name = "messageRemoteDataSource"});

const Provider<std::shared_ptr<ConversationRemoteDataSource>> conversationRemoteDataSourceProvider(
    [](Ref& ref) -> std::shared_ptr<ConversationRemoteDataSource> {
        return std::make_shared<ConversationRemoteDataSourceImpl>(sharedApiService(),
                                                                  ref.timeSource());
    },
    {.name = "conversationRemoteDataSource"});

// The widest link in the graph. It watches the socket service, so a new service gives a new
// repository, then new message use cases, and then a rebuild of each MessageListEntry that watches
// them.
const Provider<std::shared_ptr<MessageRepository>> messageRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<MessageRepository> {
        auto repository = std::make_shared<MessageRepositoryImpl>(
            ref.watch(messageRemoteDataSourceProvider), ref.watch(messageLocalDataSourceProvider),
            ref.watch(mentionableUsersLocalDataSourceProvider), ref.watch(reverbServiceProvider),
            ref.watch(pinnedMessagesLocalDataSourceProvider), ref.timeSource());
        // The hook holds its own shared_ptr, so the repository still exists when dispose() is
        // called, even if every other owner has let go. Conversely, an owner that keeps its
        // pointer past this moment holds a disposed repository, so take it from the provider again
        // instead of storing it for long.
        ref.onDispose([repository] { repository->dispose(); });
        return repository;
    },
    {.name = "messageRepository"});

// Follows the socket service like the message repository does, but registers no dispose hook:
// here, releasing the last shared_ptr is the whole teardown.
const Provider<std::shared_ptr<ConversationRepository>> conversationRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<ConversationRepository> {
        return std::make_shared<ConversationRepositoryImpl>(
            ref.watch(conversationRemoteDataSourceProvider),
            ref.watch(conversationLocalDataSourceProvider), ref.watch(reverbServiceProvider));
    },
    {.name = "conversationRepository"});

const Provider<std::shared_ptr<AttachmentAutoDownloadService>>
    attachmentAutoDownloadServiceProvider(
        [](Ref& ref) {
            // Taken as an owning copy because it is moved into the service below; moving from a
            // reference to the provider's value would empty what other readers see.
            std::shared_ptr<DataStorageRepository> settings =
                ref.watch(dataStorageRepositoryProvider);
            std::shared_ptr<AttachmentDownloadQueue> queue =
                ref.watch(attachmentDownloadQueueProvider);
            // The service is handed a function instead of the queue itself. The closure captures
            // the queue's shared_ptr by value, so the queue lives at least as long as the service
            // can still enqueue jobs.
            return std::make_shared<AttachmentAutoDownloadService>(
                [queue](AttachmentDownloadJob job) { return queue->enqueue(std::move(job)); },
                std::move(settings));
        },
        {.name = "attachmentAutoDownloadService"});

// Watches nothing, so no change elsewhere rebuilds it; the Ref parameter is unnamed for that
// reason. The address check in sharedApiService() therefore runs when this provider builds, not on
// each request.
const Provider<std::shared_ptr<MessageDraftRemoteDataSource>> messageDraftRemoteDataSourceProvider(
    [](Ref&) -> std::shared_ptr<MessageDraftRemoteDataSource> {
        return std::make_shared<MessageDraftRemoteDataSourceImpl>(sharedApiService());
    },
    {.name = "messageDraftRemoteDataSource"});

const Provider<std::shared_ptr<MessageDraftRepository>> messageDraftRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<MessageDraftRepository> {
        return std::make_shared<MessageDraftRepositoryImpl>(
            ref.watch(messageDraftRemoteDataSourceProvider));
    },
    {.name = "messageDraftRepository"});

// The refactor feature has its own source and repository, apart from the message repository. A
// rebuild of the message chain, such as after a socket service change, leaves this one untouched.
const Provider<std::shared_ptr<MessageRefactorRemoteDataSource>>
    messageRefactorRemoteDataSourceProvider(
        [](Ref&) -> std::shared_ptr<MessageRefactorRemoteDataSource> {
            return std::make_shared<MessageRefactorRemoteDataSourceImpl>(sharedApiService());
        },
        {.name = "messageRefactorRemoteDataSource"});

const Provider<std::shared_ptr<MessageRefactorRepository>> messageRefactorRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<MessageRefactorRepository> {
        return std::make_shared<MessageRefactorRepositoryImpl>(
            ref.watch(messageRefactorRemoteDataSourceProvider));
    },
    {.name = "messageRefactorRepository"});

// Has no dependencies, yet goes through a provider so that readers of one container share a single
// instance.
const Provider<std::shared_ptr<SubReportDraftPersistenceService>>
    subReportDraftPersistenceServiceProvider(
        [](Ref&) { return std::make_shared<SubReportDraftPersistenceService>(); },
        {.name = "subReportDraftPersistenceService"});

// ---- use cases ----

const Provider<std::shared_ptr<GetMessagesUseCase>> getMessagesUseCaseProvider =
    useCaseOver<GetMessagesUseCase>(messageRepositoryProvider, "getMessagesUseCase");
// To add a use case over an existing repository, follow this pattern: the class needs a
// constructor that accepts the repository's shared_ptr, and the provider needs an extern
// declaration in the header. The string is the provider's name and should match the variable.
const Provider<std::shared_ptr<SendMessageUseCase>> sendMessageUseCaseProvider =
    useCaseOver<SendMessageUseCase>(messageRepositoryProvider, "sendMessageUseCase");
const Provider<std::shared_ptr<EditMessageUseCase>> editMessageUseCaseProvider =
    useCaseOver<EditMessageUseCase>(messageRepositoryProvider, "editMessageUseCase");
const Provider<std::shared_ptr<CheckMessagesUseCase>> checkMessagesUseCaseProvider =
    useCaseOver<CheckMessagesUseCase>(messageRepositoryProvider, "checkMessagesUseCase");
const Provider<std::shared_ptr<SyncMessagesUseCase>> syncMessagesUseCaseProvider =
    useCaseOver<SyncMessagesUseCase>(messageRepositoryProvider, "syncMessagesUseCase");

// The conversation use cases from here on share the one instance of
// conversationRepositoryProvider, so a change made through one of them goes through the same
// repository object that the others read from.
const Provider<std::shared_ptr<GetConversationsUseCase>> getConversationsUseCaseProvider =
    useCaseOver<GetConversationsUseCase>(conversationRepositoryProvider, "getConversationsUseCase");
const Provider<std::shared_ptr<CreateConversationUseCase>> createConversationUseCaseProvider =
    useCaseOver<CreateConversationUseCase>(conversationRepositoryProvider,
                                           "createConversationUseCase");
const Provider<std::shared_ptr<SyncConversationsUseCase>> syncConversationsUseCaseProvider =
    useCaseOver<SyncConversationsUseCase>(conversationRepositoryProvider,
                                          "syncConversationsUseCase");
// Each build starts with no checks in flight.
const Provider<std::shared_ptr<CheckConversationsUseCase>> checkConversationsUseCaseProvider =
    useCaseOver<CheckConversationsUseCase>(conversationRepositoryProvider,
                                           "checkConversationsUseCase");
const Provider<std::shared_ptr<GetArchivedConversationsUseCase>>
    getArchivedConversationsUseCaseProvider = useCaseOver<GetArchivedConversationsUseCase>(
        conversationRepositoryProvider, "getArchivedConversationsUseCase");
const Provider<std::shared_ptr<GetForwardTargetsUseCase>> getForwardTargetsUseCaseProvider =
    useCaseOver<GetForwardTargetsUseCase>(conversationRepositoryProvider,
                                          "getForwardTargetsUseCase");
const Provider<std::shared_ptr<ArchiveConversationUseCase>> archiveConversationUseCaseProvider =
    useCaseOver<ArchiveConversationUseCase>(conversationRepositoryProvider,
                                            "archiveConversationUseCase");
const Provider<std::shared_ptr<UnarchiveConversationUseCase>> unarchiveConversationUseCaseProvider =
    useCaseOver<UnarchiveConversationUseCase>(conversationRepositoryProvider,
                                              "unarchiveConversationUseCase");
const Provider<std::shared_ptr<ActivateConfidentialityUseCase>>
    activateConfidentialityUseCaseProvider = useCaseOver<ActivateConfidentialityUseCase>(
        conversationRepositoryProvider, "activateConfidentialityUseCase");

// The draft use cases rest on their own repository, which has no socket or local data source among
// its dependencies.
const Provider<std::shared_ptr<GetMessageDraftsUseCase>> getMessageDraftsUseCaseProvider =
    useCaseOver<GetMessageDraftsUseCase>(messageDraftRepositoryProvider, "getMessageDraftsUseCase");
const Provider<std::shared_ptr<CreateMessageDraftUseCase>> createMessageDraftUseCaseProvider =
    useCaseOver<CreateMessageDraftUseCase>(messageDraftRepositoryProvider,
                                           "createMessageDraftUseCase");
const Provider<std::shared_ptr<UpdateMessageDraftUseCase>> updateMessageDraftUseCaseProvider =
    useCaseOver<UpdateMessageDraftUseCase>(messageDraftRepositoryProvider,
                                           "updateMessageDraftUseCase");
const Provider<std::shared_ptr<DeleteMessageDraftUseCase>> deleteMessageDraftUseCaseProvider =
    useCaseOver<DeleteMessageDraftUseCase>(messageDraftRepositoryProvider,
                                           "deleteMessageDraftUseCase");
const Provider<std::shared_ptr<SendMessageDraftUseCase>> sendMessageDraftUseCaseProvider =
    useCaseOver<SendMessageDraftUseCase>(messageDraftRepositoryProvider, "sendMessageDraftUseCase");
const Provider<std::shared_ptr<RefactorMessageUseCase>> refactorMessageUseCaseProvider =
    useCaseOver<RefactorMessageUseCase>(messageRefactorRepositoryProvider,
                                        "refactorMessageUseCase");

// ---- per-conversation message state ----

MessageListEntry::~MessageListEntry() = default;

// Runs on first read and again whenever a watched dependency changes. The order matters: drop the
// old notifier, gather dependencies, construct the new one, attach the state listener, subscribe
// to socket results, and return the state last.
MessageState MessageListEntry::build(Ref& ref) {
    // A rebuild replaces the notifier: the old one goes before the new one loads.
    notifier_.reset();
    MessageNotifier::Dependencies deps;
    // The five use cases and the repository below are all resolved from messageRepositoryProvider
    // within the same build, so the notifier never mixes objects of an old and a new repository.
    deps.getMessages = ref.watch(getMessagesUseCaseProvider);
    deps.sendMessage = ref.watch(sendMessageUseCaseProvider);
    deps.editMessage = ref.watch(editMessageUseCaseProvider);
    deps.checkMessages = ref.watch(checkMessagesUseCaseProvider);
    deps.syncMessages = ref.watch(syncMessagesUseCaseProvider);
    deps.repository = ref.watch(messageRepositoryProvider);
    deps.autoDownloader = ref.watch(attachmentAutoDownloadServiceProvider);
    deps.slug = slug_;
    // Read once: a session or company change does not rebuild the conversation.
    if (const std::optional<User>& user = ref.read(sessionProvider).state().user) {
        // Without a signed-in user these three fields keep the defaults of Dependencies. Since the
        // session is only read, the values stay as they were at build time until something watched
        // causes a rebuild.
        deps.currentUserId = user->id;
        deps.currentUserName = user->name;
        deps.currentUserAvatar = user->profilePhoto;
    }
    // The callbacks below run long after build() has returned, so they capture the container and
    // not the Ref, which is only borrowed for this call. The container has to outlive the
    // notifier; it does so as the owner of this entry.
    ProviderContainer* container = &ref.container();
    deps.autoDownloadAllowed = [container, slug = slug_] {
        // Evaluated at each call, so a permission change takes effect on the next download without
        // rebuilding the conversation. Watching the policy in build() instead would throw away the
        // notifier and its loaded messages on such a change.
        return container->read(conversationPermissionPolicyProvider(slug)).allowsDownload;
    };
    // The slug here is the notifier's argument, not the entry's captured one. The provider holds a
    // single slug, so a later announcement replaces an earlier one.
    deps.announcePendingCheck = [container](const QString& slug) {
        container->read(pendingMessageCheckSlugProvider).set(slug);
    };
    // A borrowed pointer: the container keeps ownership of the time source.
    deps.time = &ref.timeSource();

    building_ = true;
    // deps is moved away here and must not be used afterwards. The listener is attached only after
    // the constructor has finished, so changes made inside it cannot call setState() while this
    // build has no state to publish yet.
    notifier_ = std::make_unique<MessageNotifier>(std::move(deps));
    building_ = false;
    // Changes made while constructing are part of the state returned below.
    notifier_->setStateListener([this](const MessageState& next) {
        // Capturing this holds because the entry owns the notifier, and with it the listener. From
        // here on, each state the notifier reports becomes the entry's state and reaches its
        // observers.
        if (!building_) {
            setState(next);
        }
    });

    // The socket listener keeps this raw pointer, which is valid only until notifier_ is reset.
    // The subscription therefore belongs to this build's ref, and a rebuild has to subscribe again
    // with the new pointer.
    MessageNotifier* notifier = notifier_.get();
    ref.listen(messageSocketCheckResultProvider,
               [notifier, slug = slug_](const std::optional<MessageCheckPost>& post) {
                   // One provider carries the results for all conversations, so every live entry
                   // sees every post. With entries "a" and "b" alive, a post for "b" is skipped by
                   // the first and applied by the second; an empty optional is skipped by both.
                   if (post && post->slug == slug) {
                       // Runs on by itself: the notifier guards its own lifetime.
                       QCoro::Task<void> applying = notifier->applySocketCheckResult(post->result);
                       Q_UNUSED(applying);
                   }
               });
    return notifier_->state();
}

const NotifierProviderFamily<MessageListEntry, QString>
    messageListProvider({.name = "messageList"});

// ---- report side sheets ----

const NotifierProviderFamily<MessageDraftListNotifier, QString>
    messageDraftListProvider({.name = "messageDraftList", .autoDispose = true});
const NotifierProviderFamily<SubReportSideSheetNotifier, QString>
    subReportSideSheetProvider({.name = "subReportSideSheet", .autoDispose = true});
const NotifierProviderFamily<DraftTranslationNotifier, QString>
    draftTranslationProvider({.name = "draftTranslation", .autoDispose = true});
const NotifierProvider<MessageRefactorNotifier> messageRefactorProvider({.name = "messageRefactor",
                                                                         .autoDispose = true});
// Keyed by CommentThreadKey and not by a plain string like its neighbours, so two keys that
// compare equal share one notifier.
const NotifierProviderFamily<CommentNotifier, CommentThreadKey>
    commentListProvider({.name = "commentList", .autoDispose = true});
const NotifierProviderFamily<EditHistoryNotifier, QString>
    editHistoryProvider({.name = "editHistory"});
// The key is the body text itself. Equal bodies share one split result, and an edited body is a
// new key that is split afresh, so nothing has to be invalidated. autoDispose matters here:
// without it, each text ever shown would stay in the container as a key.
const ProviderFamily<ReportSplitSource, QString> reportSplitBodyProvider(
    [](Ref&, const QString& body) { return ReportDateLine::splitSource(body); },
    {.name = "reportSplitBody", .autoDispose = true});

// ---- session values and signals ----

const Provider<std::optional<Company>>
    companyProvider([](Ref& ref) { return ref.watch(currentCompanyProvider); },
                    {.name = "company"});

// Has no useful value; what counts is the subscription that lives as long as the provider does.
// Nothing is refreshed after a reconnect unless somebody keeps observing it.
const Provider<std::monostate> messageReconnectResyncProvider(
    [](Ref& ref) {
        // Watched, so a replaced service runs the dispose hook below and subscribes again on the
        // new one. With a plain read the subscription would stay on the old service.
        const std::shared_ptr<ReverbService> service = ref.watch(reverbServiceProvider);
        ProviderContainer* container = &ref.container();
        // Held by shared_ptr because it must survive this lambda: the dispose hook takes a copy
        // and becomes its owner. A plain local would be gone as soon as the provider was built.
        auto subscription =
            std::make_shared<ReverbStreamSubscription>(listenSocketReconnect(*service, [container] {
                devLog(QStringLiteral("Socket reconnected — refreshing the open chat"),
                       QStringLiteral("MessageReconnectResync"));
                // Looked up when the reconnect happens, not at build time. Incrementing gives a
                // new value each time, for instance 4 and then 5, so two reconnects in a row are
                // two distinct signals, which a flag set to true twice would not be.
                container->read(messageRefreshSignalProvider).increment();
            }));
        ref.onDispose([subscription] { subscription->cancel(); });
        return std::monostate{};
    },
    {.name = "messageReconnectResync"});

// ---- company memories made from reports ----

const Provider<std::shared_ptr<CoreMemoryRemoteDataSource>> coreMemoryRemoteDataSourceProvider(
    [](Ref&) -> std::shared_ptr<CoreMemoryRemoteDataSource> {
        return std::make_shared<CoreMemoryRemoteDataSourceImpl>(sharedApiService());
    },
    {.name = "coreMemoryRemoteDataSource"});

const Provider<std::shared_ptr<CoreMemoryRepository>> coreMemoryRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CoreMemoryRepository> {
        // The remote and local sources are watched, but the socket service is only read. A new
        // service alone does not rebuild this repository, which goes on with the instance it was
        // given; the message and conversation repositories behave differently here.
        return std::make_shared<CoreMemoryRepositoryImpl>(
            ref.watch(coreMemoryRemoteDataSourceProvider),
            ref.watch(coreMemoryLocalDataSourceProvider), ref.read(reverbServiceProvider));
    },
    {.name = "coreMemoryRepository"});

// The core memory use cases, here and below, share one repository. Since that repository doesn't
// watch the socket service, they too stay in place when the service is replaced.
const Provider<std::shared_ptr<CreateCoreMemoryUseCase>> createCoreMemoryUseCaseProvider =
    useCaseOver<CreateCoreMemoryUseCase>(coreMemoryRepositoryProvider, "createCoreMemoryUseCase");
const Provider<std::shared_ptr<GetCoreMemoriesUseCase>> getCoreMemoriesUseCaseProvider =
    useCaseOver<GetCoreMemoriesUseCase>(coreMemoryRepositoryProvider, "getCoreMemoriesUseCase");
const Provider<std::shared_ptr<DeleteCoreMemoryUseCase>> deleteCoreMemoryUseCaseProvider =
    useCaseOver<DeleteCoreMemoryUseCase>(coreMemoryRepositoryProvider, "deleteCoreMemoryUseCase");
const Provider<std::shared_ptr<UpdateCoreMemoryUseCase>> updateCoreMemoryUseCaseProvider =
    useCaseOver<UpdateCoreMemoryUseCase>(coreMemoryRepositoryProvider, "updateCoreMemoryUseCase");
const Provider<std::shared_ptr<SendCoreMemoryUseCase>> sendCoreMemoryUseCaseProvider =
    useCaseOver<SendCoreMemoryUseCase>(coreMemoryRepositoryProvider, "sendCoreMemoryUseCase");
const Provider<std::shared_ptr<GetAnnouncementsUseCase>> getAnnouncementsUseCaseProvider =
    useCaseOver<GetAnnouncementsUseCase>(coreMemoryRepositoryProvider, "getAnnouncementsUseCase");
const Provider<std::shared_ptr<MarkCoreMemorySeenUseCase>> markCoreMemorySeenUseCaseProvider =
    useCaseOver<MarkCoreMemorySeenUseCase>(coreMemoryRepositoryProvider,
                                           "markCoreMemorySeenUseCase");
const Provider<std::shared_ptr<GetPendingForcedCoreMemoriesUseCase>>
    getPendingForcedCoreMemoriesUseCaseProvider = useCaseOver<GetPendingForcedCoreMemoriesUseCase>(
        coreMemoryRepositoryProvider, "getPendingForcedCoreMemoriesUseCase");
const Provider<std::shared_ptr<GetCoreMemoryByIdUseCase>> getCoreMemoryByIdUseCaseProvider =
    useCaseOver<GetCoreMemoryByIdUseCase>(coreMemoryRepositoryProvider, "getCoreMemoryByIdUseCase");

const Provider<QString> coreMemoryDraftCompanyIdProvider(
    [](Ref& ref) {
        // Two cases end in the same empty key: no current company, and a company whose id is not
        // set. A company with id "c7" gives "c7", and because the company is watched, the key
        // changes with a company switch.
        const std::optional<Company>& company = ref.watch(currentCompanyProvider);
        return company ? company->id.value_or(QString()) : QString();
    },
    {.name = "coreMemoryDraftCompanyId"});

// Knows nothing of the current company and isn't rebuilt on a switch. The caller has to pair it
// with the key from coreMemoryDraftCompanyIdProvider to keep the drafts of different companies
// apart.
const Provider<std::shared_ptr<CoreMemoryDraftPersistenceService>> coreMemoryDraftServiceProvider(
    [](Ref&) { return std::make_shared<CoreMemoryDraftPersistenceService>(); },
    {.name = "coreMemoryDraftService"});
