#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "features/announcement/domain/repositories/announcement_tag_repository.h"

// The "/core-company-memory-tags" endpoints, always for the member's own tags. Every call
// completes with a Result and never throws.
class AnnouncementTagRemoteDatasource : public BaseAPIRepo, public AnnouncementTagRepository {
public:
    static constexpr char logName[] = "AnnouncementTagRemoteDatasource";

    using BaseAPIRepo::BaseAPIRepo;

    QCoro::Task<Result<PaginatedAnnouncementTags>>
    getTags(std::optional<QString> name, bool onlyOwnTag, int page, bool paginate) override;
    QCoro::Task<Result<AnnouncementTag>> createTag(QString name) override;
    QCoro::Task<Result<AnnouncementTag>> updateTag(QString id, QString name) override;
    QCoro::Task<Result<void>> deleteTag(QString id) override;

    // The query of a fetch: the name only when it is not blank, trimmed.
    static QVariantMap tagQuery(const std::optional<QString>& name, bool onlyOwnTag, int page,
                                bool paginate);
};
