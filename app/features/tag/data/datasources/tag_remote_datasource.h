#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/tag/domain/entities/tag.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The "/note-tags" endpoints. Every call completes with a Result and never throws.
class TagRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "TagRemoteDatasource";

    using BaseAPIRepo::BaseAPIRepo;

    // The whole list; the reply's paging is not read.
    QCoro::Task<Result<QList<Tag>>> getTags(std::optional<QString> startDate,
                                            std::optional<QString> endDate,
                                            std::optional<QString> search);
    QCoro::Task<Result<Tag>> createTag(QString name);
    // Only 200 counts: a 201 here is a refusal.
    QCoro::Task<Result<Tag>> updateTag(QString id, QString name);
};
