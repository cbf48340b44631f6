/*
 * Declares the repository implementation that sits between the domain interface and the remote
 * datasource, sharing ownership of the latter. A forward declaration is enough for the shared
 * pointer held here.
 */
#pragma once

#include "features/calendar/domain/repositories/google_calendar_repository.h"

#include <memory>

class GoogleCalendarRemoteDatasource;

class GoogleCalendarRepositoryImpl final : public GoogleCalendarRepository {
public:
    explicit GoogleCalendarRepositoryImpl(std::shared_ptr<GoogleCalendarRemoteDatasource> remote);

    QCoro::Task<Result<GoogleCalendarConnection>> getStatus() override;
    QCoro::Task<Result<QString>> getConnectUrl() override;
    QCoro::Task<Result<void>> disconnect() override;

private:
    std::shared_ptr<GoogleCalendarRemoteDatasource> remote_;
};
