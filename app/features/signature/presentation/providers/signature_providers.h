#pragma once

#include "features/signature/presentation/providers/create_signature_notifier.h"
#include "features/signature/presentation/providers/signature_list_notifier.h"
#include "features/signature/presentation/providers/signature_upload_cache.h"

#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QString>

#include <memory>
#include <optional>

class SignatureImageStore;
class SignatureRepository;

// A SignatureRemoteDatasource over the shared API service; kept for the session.
extern const Provider<std::shared_ptr<SignatureRepository>> signatureRepositoryProvider;
// Loads page 1 on its first read and keeps the list for the session.
extern const AsyncNotifierProvider<SignatureListNotifier> signatureListProvider;
// The template chosen in the settings section; dropped when the section goes.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> selectedSignatureIdProvider;
extern const NotifierProvider<SignatureUploadCache> signatureUploadCacheProvider;
// The decoded pictures of template images; kept for the session.
extern const Provider<std::shared_ptr<SignatureImageStore>> signatureImageProvider;
// True while an image upload started from any template editor runs.
extern const NotifierProvider<ValueNotifier<bool>> signatureImageUploadingProvider;
// The create sheet's and the configuration panel's editor states, each dropped with its host.
extern const NotifierProvider<CreateSignatureNotifier> createSignatureProvider;
extern const NotifierProvider<CreateSignatureNotifier> editSignatureProvider;
