/*
 * Passes the sound calls to the remote data source, returning its tasks without awaiting them
 * here.
 */
#include "features/api_integration/data/repositories/call_sound_repository_impl.h"

#include "features/api_integration/data/datasources/call_sound_remote_datasource.h"

CallSoundRepositoryImpl::CallSoundRepositoryImpl(std::shared_ptr<CallSoundRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<CallSound>>> CallSoundRepositoryImpl::getSounds() {
    return remote_->getSounds();
}

QCoro::Task<Result<CallSound>> CallSoundRepositoryImpl::uploadSound(PbxAudioFile file,
                                                                    QString name) {
    // Both values were taken by copy or move from the caller and are moved on, so this layer adds
    // no further copy.
    return remote_->uploadSound(std::move(file), std::move(name));
}

QCoro::Task<Result<void>> CallSoundRepositoryImpl::removeSound(QString name) {
    return remote_->removeSound(std::move(name));
}

QCoro::Task<Result<QString>> CallSoundRepositoryImpl::downloadSound(QString name) {
    return remote_->downloadSound(std::move(name));
}

void CallSoundRepositoryImpl::clearDownloads() {
    // Runs before returning and gives no Result, unlike the task-based calls above.
    remote_->clearDownloads();
}
