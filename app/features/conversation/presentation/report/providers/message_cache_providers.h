#pragma once

#include "framework/state/provider.h"

#include <memory>

class AudioWaveformRepository;
class MessageExpiryRepository;
class MessageLocalDataSource;
class MessageStoreExpiry;
class ProviderContainer;

// Over the process-wide application database (appDatabaseProvider).
extern const Provider<std::shared_ptr<MessageLocalDataSource>> messageLocalDataSourceProvider;
extern const Provider<std::shared_ptr<AudioWaveformRepository>> audioWaveformRepositoryProvider;
extern const Provider<std::shared_ptr<MessageExpiryRepository>> messageExpiryRepositoryProvider;
// The sweep schedule of the message store.
extern const Provider<std::shared_ptr<MessageStoreExpiry>> messageStoreExpiryProvider;

// Start-up and resume steps of the message store; neither waits for the sweeps.
void startMessageStoreBootSweep(ProviderContainer& container);
void sweepAgedMessagesOnResume(ProviderContainer& container);
