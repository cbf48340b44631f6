#pragma once

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QString>

#include <memory>
#include <optional>

class AddConversationToCollectionUseCase;
class ConversationBadgeOwner;
class ProviderContainer;
class CollectionLocalDataSource;
class CollectionRemoteDatasource;
class CollectionRepository;
class CreateCollectionUseCase;
class DeleteCollectionUseCase;
class GetCollectionDetailUseCase;
class GetCollectionsUseCase;
class RemoveConversationFromCollectionUseCase;
class UpdateCollectionUseCase;

// All kept for the session's container. Building the remote data source needs the
// DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<CollectionRemoteDatasource>>
    collectionRemoteDatasourceProvider;
// Over the application database's collection table; the logout cleaner reads it.
extern const Provider<std::shared_ptr<CollectionLocalDataSource>> collectionLocalDatasourceProvider;
extern const Provider<std::shared_ptr<CollectionRepository>> collectionRepositoryProvider;

extern const Provider<std::shared_ptr<GetCollectionsUseCase>> getCollectionsUseCaseProvider;
extern const Provider<std::shared_ptr<GetCollectionDetailUseCase>>
    getCollectionDetailUseCaseProvider;
extern const Provider<std::shared_ptr<CreateCollectionUseCase>> createCollectionUseCaseProvider;
extern const Provider<std::shared_ptr<UpdateCollectionUseCase>> updateCollectionUseCaseProvider;
extern const Provider<std::shared_ptr<DeleteCollectionUseCase>> deleteCollectionUseCaseProvider;
extern const Provider<std::shared_ptr<AddConversationToCollectionUseCase>>
    addConversationToCollectionUseCaseProvider;
extern const Provider<std::shared_ptr<RemoveConversationFromCollectionUseCase>>
    removeConversationFromCollectionUseCaseProvider;

// The current company's id, empty without one; follows a switch.
extern const Provider<QString> collectionCompanyIdProvider;
// The collection opened last, whose row the list highlights; released when unwatched.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> lastOpenedCollectionIdProvider;

// "collection:<id>", the conversation cache's list of one collection.
QString collectionListType(const QString& collectionId);

// Who keeps the unread badge of a conversation in that collection: its detail while one is
// shown, else an owner that marks the cached row read.
ConversationBadgeOwner* collectionBadgeOwner(ProviderContainer& container,
                                             const QString& collectionId);
