/*
 * Declares the sound repository that works through one shared remote data source.
 */
#pragma once

#include "features/api_integration/domain/repositories/call_sound_repository.h"

#include <memory>

class CallSoundRemoteDatasource;

// Forwards every call to the data source unchanged.
class CallSoundRepositoryImpl final : public CallSoundRepository {
public:
    explicit CallSoundRepositoryImpl(std::shared_ptr<CallSoundRemoteDatasource> remote);

    QCoro::Task<Result<QList<CallSound>>> getSounds() override;
    QCoro::Task<Result<CallSound>> uploadSound(PbxAudioFile file, QString name) override;
    QCoro::Task<Result<void>> removeSound(QString name) override;
    QCoro::Task<Result<QString>> downloadSound(QString name) override;
    void clearDownloads() override;

private:
    // Shared ownership keeps the data source alive at least as long as this repository; it must
    // not be null, since the methods dereference it unchecked.
    std::shared_ptr<CallSoundRemoteDatasource> remote_;
};
