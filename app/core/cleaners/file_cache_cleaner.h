#pragma once

#include "core/cleaners/local_data_cleaner.h"
#include "core/types/result.h"

#include <functional>

// Empties the downloaded-file cache through its use case. Never throws.
class FileCacheCleaner final : public LocalDataCleaner {
public:
    using ClearCache = std::function<QCoro::Task<Result<>>()>;

    // `clearCache`: ClearCacheUseCase; empty while the file cache is not part of the app.
    explicit FileCacheCleaner(ClearCache clearCache);

    QString name() const override { return QStringLiteral("file_cache"); }
    QCoro::Task<void> clear() override;

private:
    ClearCache clearCache_;
};
