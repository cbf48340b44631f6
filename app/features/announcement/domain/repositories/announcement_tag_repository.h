#pragma once

#include "core/types/result.h"
#include "features/announcement/domain/entities/announcement_tag.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The member's own announcement tags on the server. Every call completes with a Result.
class AnnouncementTagRepository {
public:
    virtual ~AnnouncementTagRepository() = default;

    // `paginate`: page 1 of 30; otherwise every tag at once.
    virtual QCoro::Task<Result<PaginatedAnnouncementTags>>
    getTags(std::optional<QString> name = std::nullopt, bool onlyOwnTag = true, int page = 1,
            bool paginate = true) = 0;
    virtual QCoro::Task<Result<AnnouncementTag>> createTag(QString name) = 0;
    virtual QCoro::Task<Result<AnnouncementTag>> updateTag(QString id, QString name) = 0;
    virtual QCoro::Task<Result<void>> deleteTag(QString id) = 0;
};
