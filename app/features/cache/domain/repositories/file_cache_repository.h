#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QString>

// Local copies of remote files, looked up by address.
class FileCacheRepository {
public:
    virtual ~FileCacheRepository() = default;

    // The local file's path. An address that does not parse throws CacheUrlFormatError;
    // every other failure is a Failure.
    virtual QCoro::Task<Result<QString>> getFile(QString url) = 0;
    virtual QCoro::Task<Result<>> enforceSizeCap() = 0;
    virtual QCoro::Task<Result<>> sweepStale() = 0;
    virtual QCoro::Task<Result<>> clearAll() = 0;
};
