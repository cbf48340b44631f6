/*
 * Declares the township repository, a thin layer over a remote data source that it shares with its
 * other owners.
 */
#pragma once

#include "features/contact_book/domain/repositories/township_repository.h"

#include <memory>

class TownshipRemoteDatasource;

class TownshipRepositoryImpl : public TownshipRepository {
public:
    explicit TownshipRepositoryImpl(std::shared_ptr<TownshipRemoteDatasource> remote);

    QCoro::Task<Result<QList<Township>>> getTownships() override;

private:
    std::shared_ptr<TownshipRemoteDatasource> remote_;
};
