/*
 * Puts a forwarding layer between callers and a tag source that implements the same interface. The
 * methods are not coroutines themselves: each returns the source's own task and moves its string
 * arguments on.
 */
#pragma once

#include "features/announcement/domain/repositories/announcement_tag_repository.h"

#include <memory>

// Hands every call to its data source unchanged.
class AnnouncementTagRepositoryImpl : public AnnouncementTagRepository {
public:
    // The source must not be null, since the methods dereference it without a check.
    explicit AnnouncementTagRepositoryImpl(std::shared_ptr<AnnouncementTagRepository> source)
        : source_(std::move(source)) {}

    QCoro::Task<Result<PaginatedAnnouncementTags>>
    getTags(std::optional<QString> name, bool onlyOwnTag, int page, bool paginate) override {
        return source_->getTags(std::move(name), onlyOwnTag, page, paginate);
    }
    QCoro::Task<Result<AnnouncementTag>> createTag(QString name) override {
        return source_->createTag(std::move(name));
    }
    QCoro::Task<Result<AnnouncementTag>> updateTag(QString id, QString name) override {
        return source_->updateTag(std::move(id), std::move(name));
    }
    QCoro::Task<Result<void>> deleteTag(QString id) override {
        return source_->deleteTag(std::move(id));
    }

private:
    // Shared ownership keeps the source alive at least as long as this repository.
    std::shared_ptr<AnnouncementTagRepository> source_;
};
