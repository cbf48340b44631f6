/*
 * Defines the AppDatabase getters for the message-side access objects. They forward to dao<T>(),
 * and including the DAO headers here makes each T complete at the point of instantiation.
 */
#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/db/audio_waveforms_dao.h"
#include "features/conversation/data/db/cached_messages_dao.h"
#include "features/conversation/data/db/message_expiries_dao.h"
#include "features/conversation/data/db/pending_messages_dao.h"

CachedMessagesDao& AppDatabase::cachedMessagesDao() {
    return dao<CachedMessagesDao>();
}

PendingMessagesDao& AppDatabase::pendingMessagesDao() {
    return dao<PendingMessagesDao>();
}

AudioWaveformsDao& AppDatabase::audioWaveformsDao() {
    return dao<AudioWaveformsDao>();
}

MessageExpiriesDao& AppDatabase::messageExpiriesDao() {
    return dao<MessageExpiriesDao>();
}
