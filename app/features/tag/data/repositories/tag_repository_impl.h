/*
 * Backs the TagRepository interface with a datasource held by shared_ptr.
 */
#pragma once

#include "features/tag/domain/repositories/tag_repository.h"

#include <memory>

// A forward declaration is enough for the shared_ptr member, so users of this header do not pull
// in the REST code.
class TagRemoteDatasource;

// Forwards every call to the REST client unchanged.
class TagRepositoryImpl final : public TagRepository {
public:
    explicit TagRepositoryImpl(std::shared_ptr<TagRemoteDatasource> remote);

    QCoro::Task<Result<QList<Tag>>> getTags(std::optional<QString> startDate,
                                            std::optional<QString> endDate,
                                            std::optional<QString> search) override;
    QCoro::Task<Result<Tag>> createTag(QString name) override;
    QCoro::Task<Result<Tag>> updateTag(QString id, QString name) override;

private:
    std::shared_ptr<TagRemoteDatasource> remote_;
};
