#pragma once

#include "core/types/result.h"
#include "features/tag/domain/entities/tag.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The user's note tags on the server. Every call completes with a Result and never throws.
class TagRepository {
public:
    virtual ~TagRepository() = default;

    // Dates as "yyyy-MM-dd", written by the caller; empty texts are not sent.
    virtual QCoro::Task<Result<QList<Tag>>> getTags(std::optional<QString> startDate,
                                                    std::optional<QString> endDate,
                                                    std::optional<QString> search) = 0;
    virtual QCoro::Task<Result<Tag>> createTag(QString name) = 0;
    virtual QCoro::Task<Result<Tag>> updateTag(QString id, QString name) = 0;
};
