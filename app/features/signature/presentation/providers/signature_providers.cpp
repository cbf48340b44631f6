/*
 * Defines the providers through which the signature code shares its repository, list, upload map,
 * pictures and editor states. Those marked autoDispose lose their state with their last user; the
 * others keep it.
 */
#include "features/signature/presentation/providers/signature_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "common_widget/images/image_cache_provider.h"
#include "features/signature/data/datasources/signature_remote_datasource.h"
#include "features/signature/presentation/providers/signature_image_store.h"
#include "shared/env.h"

const Provider<std::shared_ptr<SignatureRepository>> signatureRepositoryProvider(
    [](Ref&) -> std::shared_ptr<SignatureRepository> {
        Env::defaultUrl();
        return std::make_shared<SignatureRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "signatureRepository"});

const AsyncNotifierProvider<SignatureListNotifier> signatureListProvider({.name = "signatureList"});

const NotifierProvider<ValueNotifier<std::optional<QString>>>
    selectedSignatureIdProvider({.name = "selectedSignatureId", .autoDispose = true});

const NotifierProvider<SignatureUploadCache>
    signatureUploadCacheProvider({.name = "signatureUploadCache"});

const NotifierProvider<ValueNotifier<bool>>
    signatureImageUploadingProvider({.name = "signatureImageUploading"});

const NotifierProvider<CreateSignatureNotifier> createSignatureProvider({.name = "createSignature",
                                                                         .autoDispose = true});

// The same notifier type as createSignatureProvider but a separate state, so the create sheet and
// the configuration panel do not share a draft.
const NotifierProvider<CreateSignatureNotifier> editSignatureProvider({.name = "editSignature",
                                                                       .autoDispose = true});

// Watching the picture cache ties the store to it, since a store holds the cache it was built
// with.
const Provider<std::shared_ptr<SignatureImageStore>> signatureImageProvider(
    [](Ref& ref) { return std::make_shared<SignatureImageStore>(ref.watch(imageCacheProvider)); },
    {.name = "signatureImage"});
