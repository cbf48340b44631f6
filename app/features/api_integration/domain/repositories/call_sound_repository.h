#pragma once

#include "core/types/result.h"
#include "features/api_integration/domain/entities/call_sound.h"

#include <QCoroTask>
#include <QList>

// The PBX's sounds and their local previews.
class CallSoundRepository {
public:
    virtual ~CallSoundRepository() = default;

    virtual QCoro::Task<Result<QList<CallSound>>> getSounds() = 0;
    virtual QCoro::Task<Result<CallSound>> uploadSound(PbxAudioFile file, QString name) = 0;
    virtual QCoro::Task<Result<void>> removeSound(QString name) = 0;
    // The path of the downloaded preview.
    virtual QCoro::Task<Result<QString>> downloadSound(QString name) = 0;
    // Deletes every preview; never fails.
    virtual void clearDownloads() = 0;
};
