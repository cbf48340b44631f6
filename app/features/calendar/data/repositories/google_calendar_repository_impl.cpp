/*
 * Passes each call on to the remote datasource and awaits its Result. Only getStatus changes what
 * comes back, turning the data model into the domain entity; failures go through as they are.
 */
#include "features/calendar/data/repositories/google_calendar_repository_impl.h"

#include "features/calendar/data/datasources/google_calendar_remote_datasource.h"

GoogleCalendarRepositoryImpl::GoogleCalendarRepositoryImpl(
    std::shared_ptr<GoogleCalendarRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<GoogleCalendarConnection>> GoogleCalendarRepositoryImpl::getStatus() {
    // The copy lives in the coroutine frame, so the datasource outlasts the suspension even if
    // this repository is destroyed meanwhile.
    const std::shared_ptr<GoogleCalendarRemoteDatasource> remote = remote_;
    QCoro::Task<Result<GoogleCalendarConnectionModel>> reading = remote->getStatus();
    const Result<GoogleCalendarConnectionModel> result = co_await reading;
    if (const Failure* failure = result.failure()) {
        co_return *failure;
    }
    // The failure case has returned above, so success() holds a value here.
    co_return Success<GoogleCalendarConnection>{result.success()->data.toEntity()};
}

QCoro::Task<Result<QString>> GoogleCalendarRepositoryImpl::getConnectUrl() {
    const std::shared_ptr<GoogleCalendarRemoteDatasource> remote = remote_;
    QCoro::Task<Result<QString>> reading = remote->getConnectUrl();
    co_return co_await reading;
}

QCoro::Task<Result<void>> GoogleCalendarRepositoryImpl::disconnect() {
    const std::shared_ptr<GoogleCalendarRemoteDatasource> remote = remote_;
    QCoro::Task<Result<void>> sending = remote->disconnect();
    co_return co_await sending;
}
